/*
 * Logs promotion settings and push notifications. Start touches ServicesInit first, reads the
 * settings once, then subscribes to tokens and messages. Each notification is posted through a
 * shared relay to the main thread, where the handler runs if the component still exists. OnDestroy
 * ends both subscriptions.
 */
#include "services/PushMessageController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/MainThreadRelay.h"
#include "platform/services/ServiceLocator.h"
#include "services/RemoteConfigController.h"
#include "services/ServicesInit.h"

namespace lumeko {

namespace {

// A message's fields come from outside: they may hold anything, but they must not start log lines of
// their own.
std::string OneLine(std::string text) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
    // negative and count as below 0x20. "a\nb" becomes "a?b".
    for (char& ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    return text;
}

}  // namespace

void PushMessageController::Start() {
    Log::Info(ServicesInit::Instance().gameObject().name());

    RemoteConfigController& remote = RemoteConfigController::Instance();
    Log::Info("productId");
    Log::Info(remote.productId());
    Log::Info("productName");
    Log::Info(remote.productName());
    Log::Info("promoDescription");
    Log::Info(remote.promoDescription());
    Log::Info("promoUntil");
    Log::Info(remote.promoUntil());
    Log::Info("promoEnable");
    Log::Info(remote.promoEnable() ? "True" : "False");

    std::shared_ptr<MainThreadRelay> relay = MainThreadRelay::Create();
    // The callbacks hold this reference instead of a bare pointer, because a posted call may run
    // after the component is gone; Get() is checked for null at that moment. The handlers receive
    // a null sender, so they must not use it.
    Ref<PushMessageController> self(this);
    IPushMessaging& push = ServiceLocator::Push();
    tokenSubscription_ = push.SubscribeTokenReceived([relay, self](const std::string& token) {
        relay->Post([self, token] {
            if (auto* c = self.Get()) c->OnTokenReceived(nullptr, token);
        });
    });
    messageSubscription_ = push.SubscribeMessageReceived([relay, self](const PushMessage& message) {
        relay->Post([self, message] {
            if (auto* c = self.Get()) c->OnMessageReceived(nullptr, message);
        });
    });
}

void PushMessageController::OnDestroy() {
    // Zero stands for no subscription, so a component destroyed before Start skips both calls.
    // Resetting the ids below makes a repeated call harmless.
    if (tokenSubscription_) ServiceLocator::Push().Unsubscribe(tokenSubscription_);
    if (messageSubscription_) ServiceLocator::Push().Unsubscribe(messageSubscription_);
    tokenSubscription_ = messageSubscription_ = 0;
}

void PushMessageController::OnTokenReceived(Object*, const std::string&) { Log::Info("received Registration Token: "); }

void PushMessageController::OnMessageReceived(Object*, const PushMessage& e) {
    Log::Info("received a new message from : " + OneLine(e.from));
    Log::Info("Message ID: " + OneLine(e.messageId));
}

}  // namespace lumeko
