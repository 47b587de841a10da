// The ordered journal of the events that reach the local analytics and attribution stand-ins: one JSON
// object a line, appended and flushed line by line, so a tester can follow it while the game runs
// (`tail -f events.jsonl`) and a crash loses nothing already logged.
//
//   {"service":"analytics","name":"levelOpened","parameters":[["chapter","1"],["level","3"]]}
//   {"service":"attribution","name":"af_login","parameters":null}
//
// "parameters" keeps the caller's order as [name, value] pairs; an absent value is null, an absent map is
// null. The newest kMemoryEntries entries of this run are also kept in memory for tests and automation, and
// which service and event names were logged at all (a long session stays within a few megabytes).
// Threads: any thread; lines are written whole and in the order of the calls.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/EventValues.h"

namespace lumeko {

struct JournalEntry {
    std::string service;
    std::string name;
    std::optional<EventValueMap> parameters;  ///< nothing when the event had no map at all
};

class EventJournal {
public:
    /// Appends to `file` (created with its folder if missing). When it cannot be opened, an error line is
    /// logged and the journal keeps its entries in memory only. A file of kRotateBytes, at start or while
    /// writing, becomes "<file>.1" (replacing the previous one) and a fresh file begins.
    static std::shared_ptr<EventJournal> Open(const std::filesystem::path& file);
    static std::shared_ptr<EventJournal> InMemory();

    void Append(const std::string& service, const std::string& name, const std::optional<EventValueMap>& parameters);

    /// This run's newest entries (at most kMemoryEntries), oldest first.
    std::vector<JournalEntry> Entries() const;
    /// Whether an entry of `service` and `name` was appended in this run, however long ago (the first
    /// kMemoryNames distinct pairs are remembered; later new pairs only while among the newest entries).
    bool HasLogged(const std::string& service, const std::string& name) const;
    /// The journal line of an entry, as written to the file.
    static std::string ToLine(const JournalEntry& entry);
    /// An entry from a journal line; nothing when the line is not one.
    static std::optional<JournalEntry> FromLine(const std::string& line);

    static constexpr std::uintmax_t kRotateBytes = 1u << 20;
    static constexpr std::size_t kMemoryEntries = 4096;
    static constexpr std::size_t kMemoryNames = 4096;

private:
    EventJournal() = default;
    void OpenFile();

    mutable std::mutex mutex_;
    std::filesystem::path path_;
    std::ofstream file_;
    std::uintmax_t size_ = 0;
    bool toFile_ = false;
    std::deque<JournalEntry> entries_;
    std::set<std::pair<std::string, std::string>> logged_;  // service and name of every entry, bounded
};

}  // namespace lumeko
