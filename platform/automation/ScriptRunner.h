// Automation scripts: a tester's or a test's list of commands that drive the real game, one line each.
//
//   # a comment
//   wait 2.5                 game seconds
//   frames 10
//   expect scene "Level 1"
//   dump out/tree.json       the scene tree as JSON
//
// Words are separated by spaces; a word with spaces is written in double quotes (\" and \\ inside).
// Other parts of the platform add commands (input, presses, screenshots) with AddCommand before Parse.
// The runner is a subsystem: it takes its turn at the input step of each frame, so what a command injects
// is seen by the same frame. Exit codes: 0 when every expectation held, 1 when one failed, 2 for a bad script.
#pragma once

#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace lumeko {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;  // words[0] is the command

    const std::string& arg(size_t i) const { return words.at(i + 1); }
    size_t argCount() const { return words.size() - 1; }
};

class ScriptRunner final : public Subsystem {
public:
    enum class Status { Running, Passed, Failed };

    /// What a command's step answers: done (go on with the next line), wait (call me again next frame),
    /// or a failure message.
    struct Step {
        enum Kind { Done, Wait, Fail } kind = Done;
        std::string message;
        static Step Ok() { return {Done, {}}; }
        static Step Again() { return {Wait, {}}; }
        static Step Failed(std::string m) { return {Fail, std::move(m)}; }
    };
    /// Per-line state, fresh for each line: whether this is the first call, when the line began, and room for
    /// a command's own state.
    struct LineState {
        bool first = true;
        double startTime = 0;
        std::int64_t startFrame = 0;
        std::any data;
    };
    struct Command {
        size_t minArgs = 0;
        size_t maxArgs = 0;
        /// Checks the arguments when the script is read; returns an error message or nothing.
        std::function<std::optional<std::string>(const ScriptLine&)> check;
        std::function<Step(const ScriptLine&, LineState&, ScriptRunner&)> run;
    };

    explicit ScriptRunner(Engine& engine);

    void AddCommand(std::string name, Command command);
    /// A kind of "expect KIND ARGS...": its arity and check count the words after KIND, and `arg(0)` of the
    /// line it runs on is KIND.
    void AddExpectation(std::string kind, Command command);

    /// Reads a script. On error returns "FILE:LINE: message" and the runner stays empty.
    std::optional<std::string> Parse(const std::string& text, const std::string& fileName);
    std::optional<std::string> ParseFile(const std::string& path);

    Status status() const { return status_; }
    /// "FILE:LINE: what was expected, what was seen" after a failure.
    const std::string& failure() const { return failure_; }
    /// 0, 1 or 2 as above (2 is only given by the program for a parse error).
    int exitCode() const { return status_ == Status::Failed ? 1 : 0; }
    Engine& engine() { return engine_; }

    void Input() override;
    /// A running script drives every frame.
    double IdleSeconds() const override { return status_ == Status::Running ? 0 : kIdleForever; }

    /// Splits one line into words; an error message for an unclosed quote.
    static std::optional<std::string> Tokenize(const std::string& line, std::vector<std::string>& words);

    /// Helpers for command checks.
    static bool ParseNumber(const std::string& text, double& out);
    static bool ParseInt(const std::string& text, long long& out);
    /// Lines that wait on the real clock take an optional timeout in seconds as their argument `index`: an
    /// error unless it is absent or a number above 0.
    static std::optional<std::string> CheckTimeout(const ScriptLine& line, size_t index);
    /// When such a line started now gives up: after its timeout, or `fallback` seconds without one.
    static std::chrono::steady_clock::time_point TimeoutDeadline(const ScriptLine& line, size_t index, double fallback);

private:
    Engine& engine_;
    std::map<std::string, Command, std::less<>> commands_;
    std::map<std::string, Command, std::less<>> expectations_;
    std::vector<ScriptLine> lines_;
    std::string fileName_;
    size_t pc_ = 0;
    LineState state_;
    Status status_ = Status::Running;
    std::string failure_;
};

}  // namespace lumeko
