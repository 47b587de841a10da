// The local push messaging stand-in: a spool folder, `<data-dir>/push/`, stands for the service's server.
//
// A file dropped into the folder is delivered as one message, in order of file name:
//   {"from": "/topics/news", "messageId": "m-0042"}      (both optional: "" and the file's name)
// Delivered files move to push/delivered/, files that are not a message to push/rejected/ (with a log
// line). Only plain files directly in the folder are read, at most 64 KiB each; links and subfolders are
// left alone. Nothing in a file or its name can make us touch another path.
//
// The registration token is made once, on the first start, and kept in `<data-dir>/push-token` across
// runs; it is handed to listeners, never logged. Notifications come from the worker (a thread of its own,
// or the game-time worker of headless runs).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/IPushMessaging.h"
#include "platform/services/ServiceWorker.h"
#include "platform/services/ServicesConfig.h"

namespace lumeko {

/// A message from the text of a spool file; nothing (and `error` set) when it is not one. `fallbackId` is
/// the id of a message that names none (the file's name). Any text is safe to pass (fuzzed).
std::optional<PushMessage> ParsePushMessage(std::string_view text, const std::string& fallbackId, std::string& error);

class LocalPushMessaging final : public IPushMessaging, public std::enable_shared_from_this<LocalPushMessaging> {
public:
    LocalPushMessaging(std::shared_ptr<ServiceWorker> worker, std::filesystem::path dataDir,
                       ServicesConfig::Push config);

    /// Issues (or reloads) the token and starts watching the folder. Call once, after construction.
    void Start();

    int SubscribeTokenReceived(TokenListener listener) override;
    int SubscribeMessageReceived(MessageListener listener) override;
    void Unsubscribe(int subscription) override;

    /// Looks at the folder now and delivers what is there (tests; the worker calls it on its own).
    void Poll();
    const std::filesystem::path& spoolDir() const { return spool_; }

private:
    void IssueToken();
    void SchedulePoll();

    std::shared_ptr<ServiceWorker> worker_;
    std::filesystem::path spool_;
    std::filesystem::path tokenFile_;
    ServicesConfig::Push config_;

    std::mutex mutex_;
    int lastId_ = 0;
    std::map<int, TokenListener> tokenListeners_;
    std::map<int, MessageListener> messageListeners_;
    std::optional<std::string> token_;
};

}  // namespace lumeko
