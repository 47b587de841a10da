/*
 * Delivers messages from files dropped into a spool folder and hands out a registration token kept
 * between runs. Start queues two jobs on the worker: issuing the token, and a poll that queues its
 * successor after each pass. A polled file is parsed, moved aside as rejected or delivered, and in
 * the latter case announced. The listeners and the token are guarded by a mutex that is released
 * before any listener is called.
 */
#include "platform/services/LocalPushMessaging.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonDepth.h"
#include "platform/engine/Log.h"

namespace lumeko {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr std::uintmax_t kMaxMessageBytes = 64 * 1024;
constexpr size_t kMaxFieldLength = 256;
constexpr size_t kTokenBytes = 32;

std::string NewToken() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (size_t i = 0; i < kTokenBytes; ++i) {
        unsigned byte = device() & 0xffu;
        // High half first, always two digits: 0xa7 gives "a7" and 0x05 gives "05", so the 32 bytes
        // fill exactly the 64 characters IsToken expects.
        token += kHex[byte >> 4];
        token += kHex[byte & 0xf];
    }
    return token;
}

bool IsToken(const std::string& text) {
    return text.size() == 2 * kTokenBytes && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A spool file's name as a log line may show it: the tester's own text, but clipped and printable.
std::string Printable(std::string name) {
    if (name.size() > 60) name = name.substr(0, 60) + "...";
    // The cast matters where char is signed: bytes from 0x80 up would be negative, count as below
    // 0x20 and turn UTF-8 names into question marks.
    for (char& ch : name)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    return name;
}

// Moves a spool file aside; a clash with an earlier file of the same name replaces it.
void MoveInto(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::rename(file, folder / file.filename(), ec);
    if (ec) fs::remove(file, ec);  // never deliver the same file twice
}

}  // namespace

// A missing messageId takes `fallbackId`, and a missing sender stays empty; neither is an error.
// `error` is set only when the result is nullopt.
std::optional<PushMessage> ParsePushMessage(std::string_view text, const std::string& fallbackId, std::string& error) {
    if (!JsonDepthWithin(text)) {
        error = kJsonTooDeep;
        return std::nullopt;
    }
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "expected a JSON object such as {\"from\": \"/topics/news\", \"messageId\": \"m-1\"}";
        return std::nullopt;
    }
    PushMessage m{"", fallbackId};
    for (const auto& [key, value] : j.items()) {
        std::string* field = key == "from" ? &m.from : key == "messageId" ? &m.messageId : nullptr;
        if (!field) continue;  // a real message carries data we do not read
        // The type is tested first because get_ref throws on a value that is not a string.
        if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxFieldLength) {
            error = key + ": expected a text of at most 256 characters";
            return std::nullopt;
        }
        *field = value.get<std::string>();
    }
    return m;
}

LocalPushMessaging::LocalPushMessaging(std::shared_ptr<ServiceWorker> worker, fs::path dataDir,
                                       ServicesConfig::Push config)
    : worker_(std::move(worker)), spool_(dataDir / "push"), tokenFile_(dataDir / "push-token"), config_(config) {}

// Kept apart from the constructor because weak_from_this yields nothing until a shared_ptr owns
// the object; the queued tasks would then do nothing.
void LocalPushMessaging::Start() {
    std::error_code ec;
    fs::create_directories(spool_, ec);
    std::weak_ptr<LocalPushMessaging> weak = weak_from_this();
    worker_->After(config_.tokenSeconds, [weak] {
        if (auto self = weak.lock()) self->IssueToken();
    });
    SchedulePoll();
}

void LocalPushMessaging::IssueToken() {
    std::string token;
    {
        std::ifstream in(tokenFile_);
        std::getline(in, token);
    }
    // A missing, empty or damaged file fails this test and is overwritten with a new token; a
    // well-formed one is reused, so the token stays the same across runs.
    if (!IsToken(token)) {
        token = NewToken();
        std::ofstream out(tokenFile_, std::ios::trunc);
        out << token << '\n';
        std::error_code ec;
        fs::permissions(tokenFile_, fs::perms::owner_read | fs::perms::owner_write, ec);
        if (!out) Log::Error("push messaging: the registration token could not be kept; a new one comes next run");
    }
    std::vector<TokenListener> listeners;
    {
        // Storing the token and copying the listeners under one lock means a concurrent subscriber
        // is either in this copy or finds token_ set and is told by SubscribeTokenReceived, not
        // both and not neither.
        std::lock_guard lock(mutex_);
        token_ = token;
        for (const auto& [id, l] : tokenListeners_) listeners.push_back(l);
    }
    for (const auto& l : listeners) l(token);
}

void LocalPushMessaging::SchedulePoll() {
    std::weak_ptr<LocalPushMessaging> weak = weak_from_this();
    worker_->After(config_.pollSeconds, [weak] {
        if (auto self = weak.lock()) {
            self->Poll();
            // Queued only after the pass ends, so passes of this chain do not overlap.
            self->SchedulePoll();
        }
    });
}

void LocalPushMessaging::Poll() {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(spool_, ec), end; !ec && it != end; it.increment(ec)) {
        // symlink_status: a link is never followed, whatever it points at.
        fs::file_status st = it->symlink_status(ec);
        std::string name = it->path().filename().string();
        // The regular-file test also skips the rejected and delivered folders. Dotted names are
        // ignored, so a writer can fill a file under such a name and rename it when complete.
        if (ec || !fs::is_regular_file(st) || name.empty() || name.front() == '.') continue;
        files.push_back(it->path());
    }
    // Directory order is unspecified, so delivery follows the names as text: "m-10" comes before
    // "m-2".
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string name = file.filename().string();
        std::string error;
        std::optional<PushMessage> message;
        // Exactly 65536 bytes still passes. A file whose size cannot be read is rejected as well.
        if (fs::file_size(file, ec) > kMaxMessageBytes || ec) {
            error = "larger than 64 KiB";
        } else {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // The stem serves as the fallback id: "m-7.json" without a messageId is delivered as
            // "m-7".
            message = ParsePushMessage(text.str(), file.stem().string(), error);
        }
        if (!message) {
            Log::Error("push messaging: " + Printable(name) + " is not a message (" + error +
                       "); moved to push/rejected");
            MoveInto(file, spool_ / "rejected");
            continue;
        }
        // Moved before the listeners run, so a process that stops inside one does not deliver the
        // message again at the next start.
        MoveInto(file, spool_ / "delivered");
        std::vector<MessageListener> listeners;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [id, l] : messageListeners_) listeners.push_back(l);
        }
        // Called from the copy with the mutex free, so a listener may subscribe or unsubscribe
        // here; one removed meanwhile can still get this message.
        for (const auto& l : listeners) l(*message);
    }
}

int LocalPushMessaging::SubscribeTokenReceived(TokenListener listener) {
    std::lock_guard lock(mutex_);
    // Both kinds of listener draw on one counter, so an id occurs in at most one map and
    // Unsubscribe can erase from both without knowing the kind.
    int id = ++lastId_;
    tokenListeners_[id] = listener;
    if (token_) {
        std::string token = *token_;
        // Told from the worker, as every notification is, never on the subscriber's stack.
        worker_->After(0, [listener, token] { listener(token); });
    }
    return id;
}

int LocalPushMessaging::SubscribeMessageReceived(MessageListener listener) {
    std::lock_guard lock(mutex_);
    int id = ++lastId_;
    messageListeners_[id] = std::move(listener);
    return id;
}

void LocalPushMessaging::Unsubscribe(int subscription) {
    std::lock_guard lock(mutex_);
    tokenListeners_.erase(subscription);
    messageListeners_.erase(subscription);
}

}  // namespace lumeko
