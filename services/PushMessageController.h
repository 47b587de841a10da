// PushMessageController: a scene component that starts the cloud services early (its first frame reads
// ServicesInit), writes the promotion settings to the log, and logs the push messaging service's token and
// incoming messages. The token's value is never written. It drops its subscriptions when destroyed, so each
// start of its scene subscribes once. Notifications are handled on the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/IPushMessaging.h"

namespace lumeko {

class MainThreadRelay;

class PushMessageController : public Component {
public:
    void OnTokenReceived(Object* sender, const std::string& token);
    void OnMessageReceived(Object* sender, const PushMessage& e);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int tokenSubscription_ = 0;
    int messageSubscription_ = 0;
};

}  // namespace lumeko
