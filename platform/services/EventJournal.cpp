#include "platform/services/EventJournal.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonDepth.h"
#include "platform/engine/Log.h"

namespace lumeko {

using Json = nlohmann::json;

std::shared_ptr<EventJournal> EventJournal::Open(const std::filesystem::path& file) {
    std::shared_ptr<EventJournal> journal(new EventJournal());
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    journal->file_.open(file, std::ios::out | std::ios::app | std::ios::binary);
    journal->toFile_ = journal->file_.is_open();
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
        if (!file_) {
            toFile_ = false;
            Log::Error("the event journal could not be written: events are kept in memory only from now on");
        }
    }
    entries_.push_back(std::move(entry));
}

std::vector<JournalEntry> EventJournal::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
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
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("service") || !j["service"].is_string() || !j.contains("name") ||
        !j["name"].is_string())
        return std::nullopt;
    JournalEntry e{j["service"].get<std::string>(), j["name"].get<std::string>(), std::nullopt};
    const Json& p = j.contains("parameters") ? j["parameters"] : Json(nullptr);
    if (p.is_array()) {
        EventValueMap map;
        for (const Json& pair : p) {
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
