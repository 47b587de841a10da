/*
 * Turns each event into one JSON line, appends it to a size-limited file and keeps the entry in
 * memory as well. Append does the work under a mutex: it writes and flushes the line, moves on to
 * a new file when the current one is full, then updates the in-memory queue and the set of names.
 * Losing the file never stops the memory side, so Entries and HasLogged answer the same way with
 * or without one. ToLine and FromLine are the two directions of the line format and touch no
 * shared state.
 */
#include "platform/services/EventJournal.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonDepth.h"
#include "platform/engine/Log.h"

namespace lumeko {

using Json = nlohmann::json;

// Takes no lock itself: Append calls it with mutex_ already held, and Open before anyone else has
// the journal.
void EventJournal::OpenFile() {
    // A journal of kRotateBytes becomes "<file>.1" (replacing the one before): two files at most.
    std::error_code ec;
    size_ = std::filesystem::file_size(path_, ec);
    // On an error, such as a missing file, file_size returns the largest possible value, which
    // would pass for a full journal below.
    if (ec) size_ = 0;
    if (size_ >= kRotateBytes) {
        std::filesystem::rename(path_, path_.string() + ".1", ec);
        // If the rename fails, size_ keeps the old length, so the same file grows on and the next
        // append tries to rotate again.
        if (!ec) size_ = 0;
    }
    file_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
    toFile_ = file_.is_open();
}

std::shared_ptr<EventJournal> EventJournal::Open(const std::filesystem::path& file) {
    std::shared_ptr<EventJournal> journal(new EventJournal());
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    journal->path_ = file;
    journal->OpenFile();
    if (!journal->toFile_)
        Log::Error("cannot open the event journal " + file.string() + ": events are kept in memory only");
    return journal;
}

std::shared_ptr<EventJournal> EventJournal::InMemory() { return std::shared_ptr<EventJournal>(new EventJournal()); }

void EventJournal::Append(const std::string& service, const std::string& name,
                          const std::optional<EventValueMap>& parameters) {
    JournalEntry entry{service, name, parameters};
    std::string line = ToLine(entry);
    std::lock_guard lock(mutex_);
    if (toFile_) {
        file_ << line << '\n';
        file_.flush();
        // The 1 is the newline. Rotation comes after the write, so no line is split: at 1048500
        // bytes, a line of 99 brings size_ to 1048600, past 1048576, and the next line starts a
        // new file.
        size_ += line.size() + 1;
        if (!file_) {
            toFile_ = false;
            Log::Error("the event journal could not be written: events are kept in memory only from now on");
        } else if (size_ >= kRotateBytes) {
            file_.close();
            OpenFile();
        }
    }
    if (logged_.size() < kMemoryNames) logged_.emplace(entry.service, entry.name);
    entries_.push_back(std::move(entry));
    if (entries_.size() > kMemoryEntries) entries_.pop_front();
}

std::vector<JournalEntry> EventJournal::Entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

bool EventJournal::HasLogged(const std::string& service, const std::string& name) const {
    std::lock_guard lock(mutex_);
    if (logged_.count({service, name})) return true;
    // Needed once logged_ is full: a newer pair is then found only here, until its entry is
    // dropped from the front.
    for (const JournalEntry& e : entries_)
        if (e.service == service && e.name == name) return true;
    return false;
}

std::string EventJournal::ToLine(const JournalEntry& entry) {
    // Ordered: a reader of the journal sees service, name, parameters, as the header shows.
    using Line = nlohmann::ordered_json;
    Line j = Line::object();
    j["service"] = entry.service;
    j["name"] = entry.name;
    if (entry.parameters) {
        Line list = Line::array();
        for (const auto& [key, value] : *entry.parameters)
            list.push_back(Line::array({key, value ? Line(*value) : Line(nullptr)}));
        j["parameters"] = std::move(list);
    } else {
        j["parameters"] = nullptr;
    }
    // Event texts come from the game, not from us: bytes that are not UTF-8 are replaced, never fatal.
    return j.dump(-1, ' ', false, Line::error_handler_t::replace);
}

std::optional<JournalEntry> EventJournal::FromLine(const std::string& line) {
    if (!JsonDepthWithin(line)) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which fails is_object below.
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("service") || !j["service"].is_string() || !j.contains("name") ||
        !j["name"].is_string())
        return std::nullopt;
    JournalEntry e{j["service"].get<std::string>(), j["name"].get<std::string>(), std::nullopt};
    const Json& p = j.contains("parameters") ? j["parameters"] : Json(nullptr);
    if (p.is_array()) {
        EventValueMap map;
        for (const Json& pair : p) {
            // One malformed pair rejects the whole line. An empty array still yields an empty map,
            // distinct from null.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) return std::nullopt;
            if (pair[1].is_string())
                map.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
            else if (pair[1].is_null())
                map.emplace_back(pair[0].get<std::string>(), std::nullopt);
            else
                return std::nullopt;
        }
        e.parameters = std::move(map);
    } else if (!p.is_null()) {
        return std::nullopt;
    }
    return e;
}

}  // namespace lumeko
