// The push messaging service: a registration token, and incoming messages with their sender and id.
//
// Threads: subscribing and unsubscribing happen on the main thread; notifications come on any thread.
#pragma once

#include <functional>
#include <string>

namespace lumeko {

struct PushMessage {
    std::string from;
    std::string messageId;
};

class IPushMessaging {
public:
    virtual ~IPushMessaging() = default;

    using TokenListener = std::function<void(const std::string& token)>;
    using MessageListener = std::function<void(const PushMessage& message)>;

    /// Returns an id for Unsubscribe. A new token listener is told the current token once it is known.
    virtual int SubscribeTokenReceived(TokenListener listener) = 0;
    virtual int SubscribeMessageReceived(MessageListener listener) = 0;
    /// Stops the listener; a notification already under way on another thread may still arrive, so a
    /// listener must tolerate one late call. Unknown ids are ignored.
    virtual void Unsubscribe(int subscription) = 0;
};

}  // namespace lumeko
