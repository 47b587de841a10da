/*
 * Runs a text script against the engine, one command per line. Parse splits and checks the whole
 * text up front, using the command table; Input then works through the parsed lines, staying on
 * one that asks to wait and stopping for good at the first failure. Expectations sit in a second
 * table, reached through the "expect" command. Commands and expectations must be added before a
 * script that uses them is parsed, since Parse refuses unknown names.
 */
#include "platform/automation/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/SceneDump.h"

namespace lumeko {

namespace {
// Refuses negative numbers but allows 0, with which "wait" finishes on its first try.
std::optional<std::string> NonNegativeNumber(const ScriptLine& l) {
    double v;
    if (!ScriptRunner::ParseNumber(l.arg(0), v) || v < 0)
        return "expected a number of seconds, got \"" + Log::Excerpt(l.arg(0)) + "\"";
    return std::nullopt;
}
}  // namespace

ScriptRunner::ScriptRunner(Engine& engine) : engine_(engine) {
    AddCommand("wait", {1, 1, NonNegativeNumber, [](const ScriptLine& l, LineState& s, ScriptRunner& r) {
                            double seconds = 0;
                            ParseNumber(l.arg(0), seconds);
                            // Counted from the line's own first try, not from the script's start.
                            // The 1e-9 absorbs rounding in the clock: for "wait 0.1", an elapsed
                            // 0.0999999999 already counts as done.
                            return r.engine().unscaledTime() - s.startTime + 1e-9 >= seconds ? Step::Ok()
                                                                                             : Step::Again();
                        }});
    AddCommand("frames", {1, 1,
                          [](const ScriptLine& l) -> std::optional<std::string> {
                              long long n;
                              if (!ParseInt(l.arg(0), n) || n < 0)
                                  return "expected a number of frames, got \"" + Log::Excerpt(l.arg(0)) + "\"";
                              return std::nullopt;
                          },
                          [](const ScriptLine& l, LineState& s, ScriptRunner& r) {
                              long long n = 0;
                              ParseInt(l.arg(0), n);
                              // "frames 2" first tried at frame 10 is done once the count reaches
                              // 12; "frames 0" never waits.
                              return r.engine().frameCount() - s.startFrame >= n ? Step::Ok() : Step::Again();
                          }});
    AddCommand("expect", {1, 16,
                          [this](const ScriptLine& l) -> std::optional<std::string> {
                              auto it = expectations_.find(l.arg(0));
                              if (it == expectations_.end())
                                  return "unknown expectation \"" + Log::Excerpt(l.arg(0)) + "\"";
                              // The kind itself is not counted: "expect scene Menu" has two
                              // arguments, so n is 1. Parse checks the count before calling this,
                              // so there is at least one argument and the subtraction cannot wrap.
                              size_t n = l.argCount() - 1;
                              if (n < it->second.minArgs || n > it->second.maxArgs)
                                  return "\"expect " + Log::Excerpt(l.arg(0)) + "\" takes " +
                                         std::to_string(it->second.minArgs) +
                                         (it->second.minArgs == it->second.maxArgs
                                              ? std::string()
                                              : " to " + std::to_string(it->second.maxArgs)) +
                                         " argument(s)";
                              // The expectation gets the whole line, so its own arguments start at
                              // arg(1).
                              return it->second.check ? it->second.check(l) : std::nullopt;
                          },
                          [this](const ScriptLine& l, LineState& s, ScriptRunner& r) {
                              return expectations_.at(l.arg(0)).run(l, s, r);
                          }});
    // Compares once and never waits: a scene change still under way fails the script, so a script
    // has to wait for it first.
    AddExpectation("scene",
                   {1, 1, nullptr, [](const ScriptLine& l, LineState&, ScriptRunner& r) {
                        const std::string& seen = r.engine().activeSceneName();
                        if (seen == l.arg(1)) return Step::Ok();
                        return Step::Failed("expected scene \"" + Log::Excerpt(l.arg(1)) + "\", saw \"" + seen + "\"");
                    }});
    AddCommand("dump", {1, 1, nullptr, [](const ScriptLine& l, LineState&, ScriptRunner& r) {
                            // Replaces a file already there; a relative path starts from the
                            // process's working directory.
                            std::ofstream out(l.arg(0));
                            if (!out) return Step::Failed("cannot write " + Log::Excerpt(l.arg(0)));
                            out << DumpWorld(r.engine()).dump(2) << "\n";
                            return out ? Step::Ok() : Step::Failed("cannot write " + Log::Excerpt(l.arg(0)));
                        }});
}

void ScriptRunner::AddCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

void ScriptRunner::AddExpectation(std::string kind, Command command) {
    expectations_[std::move(kind)] = std::move(command);
}

// Splits a line at spaces, tabs and carriage returns; the last lets files with CRLF endings work,
// as ParseFile reads them in binary. Quotes matter only at the start of a word: "Main Menu" in
// quotes is one word and "" is an empty one, while ab"c keeps its quote as a plain character.
std::optional<std::string> ScriptRunner::Tokenize(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash; before anything else it
                // stays, so "a\b" keeps all three characters.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                word.push_back(c);
            }
            if (!closed) return "a quoted word is not closed";
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                return "a quoted word must be followed by a space";
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.push_back(line[i++]);
        }
        words.push_back(std::move(word));
    }
    return std::nullopt;
}

// Infinity and NaN are refused, so callers can compare and convert the result. After false, out
// may have been overwritten.
bool ScriptRunner::ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    return ParseDouble(text, out) && std::isfinite(out);
}

// For commands with an optional timeout at index: a missing one passes, as TimeoutDeadline then
// uses its fallback.
std::optional<std::string> ScriptRunner::CheckTimeout(const ScriptLine& line, size_t index) {
    double seconds = 0;
    if (line.argCount() > index && (!ParseNumber(line.arg(index), seconds) || seconds <= 0))
        return "expected a number of seconds above 0, got \"" + Log::Excerpt(line.arg(index)) + "\"";
    return std::nullopt;
}

// Ignores a failed parse, so the line must have passed CheckTimeout. The deadline is in real time,
// not engine time, and whole milliseconds: 1.5 gives 1500, and a smaller fraction is dropped.
std::chrono::steady_clock::time_point ScriptRunner::TimeoutDeadline(const ScriptLine& line, size_t index,
                                                                    double fallback) {
    double seconds = fallback;
    if (line.argCount() > index) ParseNumber(line.arg(index), seconds);
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

bool ScriptRunner::ParseInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // The number must fill the whole text: "12x" stops before the end and is refused, as are "+5",
    // " 5" and values too large for long long.
    return ec == std::errc() && p == end;
}

// Starts over from a clean state, whatever ran before. Lines are gathered in a local list and
// stored only when all of them pass, so after an error lines_ is empty and no part of the script
// can run.
std::optional<std::string> ScriptRunner::Parse(const std::string& text, const std::string& fileName) {
    lines_.clear();
    fileName_ = fileName;
    pc_ = 0;
    state_ = {};
    status_ = Status::Running;
    std::vector<ScriptLine> parsed;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so that messages give the line an editor shows.
        ++number;
        std::vector<std::string> words;
        auto where = fileName + ":" + std::to_string(number) + ": ";
        // A comment is skipped before it is split into words: its text need not be a well-formed line.
        const size_t first = line.find_first_not_of(" \t\r");
        // Only a # that begins the line makes a comment: "wait 1 # pause" is refused for having
        // three arguments.
        if (first == std::string::npos || line[first] == '#') continue;
        if (auto err = Tokenize(line, words)) return where + *err;
        if (words.empty()) continue;
        auto it = commands_.find(words[0]);
        if (it == commands_.end()) return where + "unknown command \"" + Log::Excerpt(words[0]) + "\"";
        ScriptLine sl{number, std::move(words)};
        const Command& c = it->second;
        if (sl.argCount() < c.minArgs || sl.argCount() > c.maxArgs) {
            return where + "\"" + Log::Excerpt(sl.words[0]) + "\" takes " +
                   (c.minArgs == c.maxArgs ? std::to_string(c.minArgs)
                                           : std::to_string(c.minArgs) + " to " + std::to_string(c.maxArgs)) +
                   " argument(s), got " + std::to_string(sl.argCount());
        }
        // Runs after the count check, so a check may read its required arguments without testing
        // for them.
        if (c.check)
            if (auto err = c.check(sl)) return where + *err;
        parsed.push_back(std::move(sl));
    }
    lines_ = std::move(parsed);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot read the script";
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

// Runs lines until one waits or fails, or the script ends, so several instant lines finish in a
// single call. When the bound is reached the status stays Running and the next call goes on from
// the same place.
void ScriptRunner::Input() {
    if (status_ != Status::Running) return;
    // Bounded, so that a script of many instant lines cannot stall a frame forever.
    for (int guard = 0; guard < 10000; ++guard) {
        // Reached in the same call that finishes the last line, if the bound allows; an empty
        // script passes at the first call.
        if (pc_ >= lines_.size()) {
            status_ = Status::Passed;
            return;
        }
        const ScriptLine& line = lines_[pc_];
        // Taken once per line and kept while it waits, so that elapsed time and frames are
        // measured from the first try.
        if (state_.first) {
            state_.startTime = engine_.unscaledTime();
            state_.startFrame = engine_.frameCount();
        }
        // The lookup cannot miss, as Parse checked the name. A command must not call Parse on this
        // runner: that would clear lines_ while line still refers into it.
        Step step = commands_.at(line.words[0]).run(line, state_, *this);
        // Cleared after the run, so a command can tell its first try from later ones.
        state_.first = false;
        // pc_ and state_ are left alone, so the next call tries this same line again.
        if (step.kind == Step::Wait) return;
        if (step.kind == Step::Fail) {
            status_ = Status::Failed;
            failure_ = fileName_ + ":" + std::to_string(line.number) + ": " + step.message;
            Log::Error("script: " + failure_);
            return;
        }
        ++pc_;
        state_ = {};
    }
}

}  // namespace lumeko
