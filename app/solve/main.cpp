// lumeko-solve: proves the levels of the build. For each level it tries every placement that the slots and
// the coin budget allow, reports the winning ones (the best first) and checks the rules every shipped level
// keeps: a win and a perfect win exist, the empty placement loses, and the best runs replay bit for bit and
// do not depend on the moment Play is pressed.
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "app/solve/LevelSolver.h"
#include "app/solve/SolveCurve.h"
#include "app/solve/SolvePicture.h"
#include "level/GameControl.h"
#include "platform/config/ProgramFolders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using nlohmann::json;
using namespace lumeko;
using namespace lumeko::solve;

namespace {

// Settings from the command line. The three path defaults are looked up when the object is built,
// which happens before the parser is set up, so --help can show the real folders. An explicit
// option then overwrites them.
struct Options {
    std::vector<int> levels;
    std::vector<std::string> scenes;
    bool all = false;
    bool report = false;
    bool curveAdvisory = false;
    bool devContent = false;
    bool asJson = false;
    bool cardTimes = false;
    // Zero or less means one worker per core. main works out the real number and passes it on
    // separately, so this field keeps what the user typed.
    int jobs = 0;
    // Empty means no pictures. The same test also decides whether the session is opened with its
    // drawing argument on, so a picture folder has to be known before OpenSession is called.
    std::string pictureDir;
    std::string contentDir = FindProgramFolder("content", LUMEKO_CONTENT_FROM_BUILD).string();
    std::string configDir = FindProgramFolder("config", LUMEKO_CONFIG_FROM_BUILD).string();
    std::string ideasFile = (FindProgramFolder("docs", LUMEKO_DOCS_FROM_BUILD) / "levels.md").string();
};

// The frames before Play of the phase checks: with 1/60 s frames and 0.02 s physics steps, six
// consecutive values cover every way a press can fall between two steps.
constexpr int kPhases[] = {2, 3, 4, 5, 6, 7};

// A tap a little off a slot's centre: 0.3 units each way, 2 degrees each way.
const SlotNudge kNudges[] = {{0, {0.3f, 0}, 0},  {0, {-0.3f, 0}, 0}, {0, {0, 0.3f}, 0},
                             {0, {0, -0.3f}, 0}, {0, {0, 0}, 2},     {0, {0, 0}, -2}};

// Strict "a ranks before b", for sorting: a win first, then more keys, then less money, then more
// time left. A win with 3 keys for 40 coins ranks before one with 2 keys for 10. Two outcomes
// equal in all four give false both ways, as std::stable_sort requires, and keep the order of
// their placements.
bool Better(const Outcome& a, const Outcome& b) {
    if (a.win != b.win) return a.win;
    if (a.keys != b.keys) return a.keys > b.keys;
    if (a.cost != b.cost) return a.cost < b.cost;
    return a.timeLeft > b.timeLeft;
}

// Describes one attempt as JSON. `p` runs parallel to the survey's slots: p[i] is the code chosen
// for slot i. The item name is found by matching that code among the slot's choices, and stays
// empty when none carries it.
json OutcomeJson(const Survey& s, const Placement& p, const Outcome& o) {
    json slots = json::array();
    for (size_t i = 0; i < s.slots.size(); ++i) {
        std::string item;
        for (const Choice& c : s.slots[i].choices)
            if (c.code == p[i]) item = c.name;
        slots.push_back({{"slot", s.slots[i].path}, {"code", p[i]}, {"item", item}});
    }
    // Sixteen hex digits and the terminating zero. The hash goes out as text because many JSON
    // readers hold numbers as doubles, which are exact only up to 2^53 and would lose the low
    // bits.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(o.hash));
    return {{"placement", slots},     {"text", Describe(s, p)}, {"win", o.win},     {"keys", o.keys}, {"cost", o.cost},
            {"timeLeft", o.timeLeft}, {"frames", o.frames},     {"steps", o.steps}, {"stop", o.stop}, {"hash", hash}};
}

// How long a player waits from Play to the results card, with the settled end and with the timer's end
// alone, for the best placement, the cheapest win that misses a key and one losing placement (the cheapest
// that places something, else the empty one).
json CardTimes(Session& session, const Survey& survey, const std::vector<Placement>& placements,
               const std::vector<Outcome>& outcomes, const std::vector<size_t>& order) {
    // `order` is best first, so the first playable win is the best one. While the loop runs,
    // `picks` can hold nothing but that entry, which is why its being empty means "no win seen
    // yet". When no win gets every key, the same placement can be picked both as "best" and as
    // "partial".
    std::vector<std::pair<std::string, size_t>> picks;
    std::optional<size_t> partial, loss, emptyLoss;
    for (size_t i : order) {
        const Outcome& o = outcomes[i];
        if (!o.playable) continue;
        if (picks.empty() && o.win) picks.emplace_back("best", i);
        if (o.win && o.keys < survey.keys && (!partial || o.cost < outcomes[*partial].cost)) partial = i;
        const bool empty = std::all_of(placements[i].begin(), placements[i].end(), [](int c) { return c == 0; });
        // Kept apart from `loss` because it is only the fallback: a losing placement that puts
        // something down is preferred, even though the empty one costs less.
        if (!o.win && empty) emptyLoss = i;
        if (!o.win && !empty && (!loss || o.cost < outcomes[*loss].cost)) loss = i;
    }
    if (partial) picks.emplace_back("partial", *partial);
    if (loss || emptyLoss) picks.emplace_back("loss", loss ? *loss : *emptyLoss);
    json rows = json::array();
    for (const auto& [kind, i] : picks) {
        AttemptOptions run;
        run.runToResults = true;
        // settledEnd is a static switch shared by the whole process, so it is set before each of
        // the two runs. Running the timer-only case first leaves it true after the loop, for
        // whatever this process plays next, such as the picture's run.
        GameControl::settledEnd = false;
        const Outcome before = Attempt(session, survey, placements[i], run);
        GameControl::settledEnd = true;
        const Outcome after = Attempt(session, survey, placements[i], run);
        auto seconds = [](int frames) { return frames / 60.0; };
        // Win and keys come from the run with the settled end, and sameOutcome tells whether
        // ending early changed either of them. Frames become seconds at 60 a second: 600 frames
        // are 10 s. A negative settledFrame is written as null, which the table prints as "never".
        rows.push_back({{"kind", kind},
                        {"text", Describe(survey, placements[i])},
                        {"win", after.win},
                        {"keys", after.keys},
                        {"before", seconds(before.frames)},
                        {"after", seconds(after.frames)},
                        {"sameOutcome", before.win == after.win && before.keys == after.keys},
                        {"settled", after.settledFrame >= 0 ? json(seconds(after.settledFrame)) : json(nullptr)}});
    }
    return rows;
}

// Everything about one level, computed in a process of its own so that no level depends on another.
json SolveOne(Session& session, int level, const std::string& scene, const Options& options, int jobs) {
    json out = {{"level", level}, {"scene", scene}};
    std::string error;
    auto survey = SurveyLevel(session, out["scene"], error);
    // An answer with "error" has none of the figures below. The printers test for that key before
    // they read any figure, so a new early return here has to set it too.
    if (!survey) {
        out["error"] = error;
        out["problems"] = json::array({error});
        return out;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<Placement> placements = Placements(*survey);
    // outcomes[i] belongs to placements[i] from here on. Nothing may reorder one of the two alone,
    // which is why the ranking below sorts a list of indices and leaves both vectors as they are.
    std::vector<Outcome> outcomes = AttemptAll(session, *survey, placements, jobs, kPhases[0]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<size_t> order(placements.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Better(outcomes[a], outcomes[b]); });

    json problems = json::array();
    json wins = json::array();
    int playable = 0, won = 0, perfect = 0;
    std::int64_t steps = 0, frames = 0;
    // Indices into `placements`. Since the loop walks from best to worst, the first win it meets
    // is `best` and the first win with every key is `bestPerfect`.
    std::optional<size_t> best, bestPerfect, empty;
    for (size_t i : order) {
        const Outcome& o = outcomes[i];
        // Tested before the playable check, so that a crashed attempt is reported even when it
        // does not count as playable.
        if (o.stop.rfind("crashed", 0) == 0)
            problems.push_back("placement " + Describe(*survey, placements[i]) + " " + o.stop);
        // Unplayable attempts enter neither the counts nor the sums, so winShare, guess and the
        // averages per attempt are taken over playable ones only. "placements" still counts them
        // all.
        if (!o.playable) continue;
        ++playable;
        steps += o.steps;
        frames += o.frames;
        if (std::all_of(placements[i].begin(), placements[i].end(), [](int c) { return c == 0; })) empty = i;
        if (!o.win) continue;
        ++won;
        if (!best) best = i;
        if (o.keys == survey->keys) {
            ++perfect;
            if (!bestPerfect) bestPerfect = i;
        }
        wins.push_back(OutcomeJson(*survey, placements[i], o));
    }
    if (!best) problems.push_back("no placement wins");
    if (best && !bestPerfect) problems.push_back("no placement gets every key");
    if (empty && outcomes[*empty].win) problems.push_back("the empty placement wins");
    // A hint is only worth its gems when following it wins.
    if (!survey->hintError.empty()) problems.push_back(survey->hintError);
    // The hint is looked up among the placements already played, and its position there gives its
    // outcome without another run. It is written to the answer only when it wins; otherwise the
    // reason goes to the problems.
    if (survey->hint) {
        auto it = std::find(placements.begin(), placements.end(), *survey->hint);
        const std::string text = Describe(*survey, *survey->hint);
        if (it == placements.end())
            problems.push_back("the hint " + text + " is not a placement the slots and the budget allow");
        else if (!outcomes[it - placements.begin()].win)
            problems.push_back("the hint " + text + " does not win");
        else
            out["hint"] = text;
    }

    // The best runs again: twice the same way (bit for bit), and with Play pressed at every phase.
    std::vector<size_t> checked;
    if (best) checked.push_back(*best);
    // Keys rank before cost, so the best win is normally also the best perfect one. The comparison
    // keeps that placement from being checked twice.
    if (bestPerfect && bestPerfect != best) checked.push_back(*bestPerfect);
    for (size_t i : checked) {
        const Outcome& first = outcomes[i];
        std::vector<Placement> again(2, placements[i]);
        // Same placement, same frame of Play as the first run, so the hash must match too, not
        // just the result.
        for (const Outcome& o : AttemptAll(session, *survey, again, jobs, kPhases[0]))
            if (o.hash != first.hash || o.win != first.win || o.keys != first.keys)
                problems.push_back("placement " + Describe(*survey, placements[i]) + " does not replay bit for bit");
        // Six frames of 1/60 s last 0.1 s, exactly five steps of 0.02 s, so a seventh value would
        // repeat the first. Only win and keys are compared here: the run starts at another moment,
        // and its hash is not required to match.
        for (int phase : kPhases) {
            std::vector<Placement> one(1, placements[i]);
            Outcome o = AttemptAll(session, *survey, one, 1, phase).front();
            if (o.win != first.win || o.keys != first.keys)
                problems.push_back("placement " + Describe(*survey, placements[i]) +
                                   " changes its outcome when Play is pressed " + std::to_string(phase) +
                                   " frames after the start");
        }
    }

    // Every win must survive a tap a little off each slot it fills: a win that rests on a hair's breadth
    // breaks at the next edit of the level, and on a player's finger.
    json fragile = json::array();
    // Done only on request, because it multiplies the work: six nudges for each filled slot of
    // each win. Ten wins with three filled slots each make 180 more attempts.
    if (options.all || options.report) {
        // These three vectors grow together: attempt k plays nudged[k] with nudges[k] applied, and
        // what[k] says which placement and slot it tests. An entry added to one needs its partner
        // in the others.
        std::vector<Placement> nudged;
        std::vector<std::vector<SlotNudge>> nudges;
        std::vector<std::pair<size_t, size_t>> what;  // (placement, slot) of each nudged attempt
        for (size_t i : order) {
            if (!outcomes[i].playable || !outcomes[i].win) continue;
            for (size_t slot = 0; slot < placements[i].size(); ++slot) {
                // Code 0 leaves the slot empty, so there is no item to move.
                if (placements[i][slot] == 0) continue;
                for (const SlotNudge& n : kNudges) {
                    nudged.push_back(placements[i]);
                    // The slot number in kNudges is only a placeholder; the real one is filled in
                    // here.
                    nudges.push_back({SlotNudge{slot, n.shift, n.degrees}});
                    what.emplace_back(i, slot);
                }
            }
        }
        std::vector<Outcome> again = AttemptAll(session, *survey, nudged, jobs, kPhases[0], &nudges);
        // The last pair reported. The six nudges of one placement and slot sit next to each other,
        // so comparing with this one value is enough to give at most one line a pair, for the
        // first nudge that loses. It starts empty, which equals no pair.
        std::optional<std::pair<size_t, size_t>> last;
        for (size_t k = 0; k < again.size(); ++k) {
            if (again[k].win || what[k] == last) continue;
            last = what[k];
            const SlotNudge& n = nudges[k].front();
            const std::string& path = survey->slots[what[k].second].path;
            char moved[80];
            if (n.degrees != 0)
                std::snprintf(moved, sizeof moved, "turned %+.0f degrees", n.degrees);
            else
                std::snprintf(moved, sizeof moved, "moved (%+.1f, %+.1f)", n.shift.x, n.shift.y);
            // Only the part of the path after the last slash is shown. Without a slash rfind gives
            // npos, and npos + 1 wraps to 0, which keeps the whole path.
            fragile.push_back("placement " + Describe(*survey, placements[what[k].first]) + " loses when the slot " +
                              path.substr(path.rfind('/') + 1) + " is " + moved);
        }
        out["nudgedAttempts"] = again.size();
    }
    // Always present, and empty when the nudges were not run; "nudgedAttempts" exists only when
    // they were. These lines stay out of the problems, so by themselves they do not make the
    // program exit with 1: that is left to CheckCurve.
    out["nudge"] = fragile;

    // The figures of the level's curve: how much a player has to think rather than try.
    std::optional<int> perfectCost;
    // The cheapest perfect win. value_or starts the minimum with the first cost found, so costs of
    // 30 and then 25 give 25, and no perfect win leaves it empty.
    for (size_t i : order)
        if (outcomes[i].playable && outcomes[i].win && outcomes[i].keys == survey->keys)
            perfectCost = std::min(perfectCost.value_or(outcomes[i].cost), outcomes[i].cost);
    // Two shares with different bases. With 40 playable placements, 10 wins and 2 perfect ones,
    // perfectShare is 2/10 = 0.2, while guess is 2/40 = 0.05, printed as 1/20. A zero base gives 0
    // instead of a division by zero.
    out["perfectShare"] = won ? static_cast<double>(perfect) / won : 0.0;
    out["guess"] = playable ? static_cast<double>(perfect) / playable : 0.0;
    if (perfectCost) {
        out["perfectCost"] = *perfectCost;
        out["perfectCostsBudget"] = *perfectCost == survey->budget;
    }
    // Both keys are left out when nothing wins, and the report then prints a dash.
    if (const std::optional<size_t> shown = bestPerfect ? bestPerfect : best) {
        out["settle"] = outcomes[*shown].frames / 60.0;  // the headless game's frames of 1/60 s
        out["settleStop"] = outcomes[*shown].stop;
    }

    json slots = json::array();
    for (const Slot& s : survey->slots) {
        json choices = json::array();
        for (const Choice& c : s.choices) choices.push_back({{"code", c.code}, {"item", c.name}, {"price", c.price}});
        slots.push_back({{"slot", s.path}, {"necessary", s.necessary}, {"choices", choices}});
    }
    out["budget"] = survey->budget;
    out["time"] = survey->time;
    out["keys"] = survey->keys;
    out["boxes"] = survey->boxes;
    out["slots"] = slots;
    out["placements"] = placements.size();
    out["playable"] = playable;
    out["winning"] = won;
    out["perfect"] = perfect;
    out["winShare"] = playable ? static_cast<double>(won) / playable : 0.0;
    out["wins"] = wins;
    out["stepsPerAttempt"] = playable ? static_cast<double>(steps) / playable : 0.0;
    out["framesPerAttempt"] = playable ? static_cast<double>(frames) / playable : 0.0;
    out["seconds"] = seconds;
    out["problems"] = problems;
    if (options.cardTimes) out["cardTimes"] = CardTimes(session, *survey, placements, outcomes, order);

    // Without a win the designer still wants to see why the intended placement (the hint's) goes wrong.
    std::optional<Placement> drawn;
    if (bestPerfect || best)
        drawn = placements[bestPerfect ? *bestPerfect : *best];
    else if (survey->hint)
        drawn = survey->hint;
    else if (!order.empty())
        drawn = placements[order.front()];
    // `problems` was already copied into `out`, so a failed picture has to be added to
    // out["problems"]; pushing it to the local list would lose it.
    if (!options.pictureDir.empty() && drawn) {
        std::string file = options.pictureDir + "/" + scene + ".png";
        std::string err;
        if (!DrawBestRun(session, *survey, *drawn, file, err))
            out["problems"].push_back("picture: " + err);
        else
            out["picture"] = file;
    }
    return out;
}

// SolveOne in a child process of its own, which writes its answer to a file.
struct LevelChild {
    // Stays -1, with an empty file name, when no child could be started. SolveAll tests for a
    // negative pid.
    pid_t pid = -1;
    std::string file;
};

// Starts one level in a forked copy of this process and returns at once. The answer file is made
// before the fork, so that parent and child know the same name. The caller must wait for the child
// to end before it passes the result to FinishLevelChild.
LevelChild StartLevelChild(Session& session, int level, const std::string& scene, const Options& options, int jobs) {
    // mkstemp overwrites the X's in place, so this has to be a writable array and not a string
    // literal.
    char name[] = "/tmp/lumeko-solve-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return {};
    close(fd);
    pid_t pid = fork();
    if (pid == 0) {
        json result = SolveOne(session, level, scene, options, jobs);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. That must happen before _exit, which runs no destructors. _exit rather than
        // exit also keeps the child from writing out the parent's buffered output a second time.
        std::ofstream(name) << result.dump();
        _exit(0);
    }
    // No child exists to fill the file, and the caller gets an empty name, so it is removed here.
    if (pid < 0) std::remove(name);
    return {pid, pid < 0 ? std::string() : std::string(name)};
}

// Reads a finished child's answer and deletes its file. A child that died early leaves an empty or
// cut-off file; parsing that throws, and a problem for the level takes the answer's place. This is
// how a crash is noticed, since the exit status is not looked at.
json FinishLevelChild(const LevelChild& child, int level) {
    json result;
    std::ifstream in(child.file);
    try {
        in >> result;
    } catch (const json::exception&) {
        result = {{"level", level}, {"problems", json::array({"the level's solver process failed"})}};
    }
    std::remove(child.file.c_str());
    return result;
}

// Turns a share into odds, rounded to a whole number: 0.05 gives "1/20" and 0.3 gives "1/3". A
// share of zero has no odds and gives a dash, which also avoids dividing by it.
std::string OneIn(double share) {
    if (share <= 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "1/%.0f", 1 / share);
    return text;
}

// One line a level: the figures a designer reads to place it on the chapter's curve.
void PrintReport(const json& levels, const json& chapters) {
    std::printf("%-9s %6s %5s %8s %6s %6s %7s  %s\n", "level", "places", "win", "perfect", "guess", "exact", "settle",
                "idea");
    for (const json& l : levels) {
        if (l.contains("error")) continue;
        // Cut to four characters, not rounded: 3.456000 becomes "3.45s" and 12.345678 becomes
        // "12.3s".
        const std::string settle =
            l.contains("settle") ? std::to_string(l["settle"].get<double>()).substr(0, 4) + "s" : "-";
        std::printf("%-9s %6d %4.0f%% %7.0f%% %6s %6s %7s  %s\n", l["scene"].get<std::string>().c_str(),
                    l["playable"].get<int>(), 100 * l["winShare"].get<double>(), 100 * l["perfectShare"].get<double>(),
                    OneIn(l["guess"].get<double>()).c_str(), l.value("perfectCostsBudget", false) ? "yes" : "no",
                    settle.c_str(), l.value("idea", std::string("-")).c_str());
        for (const auto& p : l["problems"]) std::cout << "    PROBLEM: " << p.get<std::string>() << "\n";
        for (const auto& p : l.value("nudge", json::array()))
            std::cout << "    NUDGE: " << p.get<std::string>() << "\n";
        // CheckCurve adds "curve" to the level records, so these lines appear only when it ran
        // before this function. Levels without the key get an empty list.
        for (const auto& p : l.value("curve", json::array()))
            std::cout << "    CURVE: " << p.get<std::string>() << "\n";
    }
    // Empty without --all, and then no chapter lines are printed.
    for (const json& c : chapters) {
        std::printf(
            "chapter %d: %zu levels ruled, median win share %.0f%%, perfect costs the budget in %d (at most %d), "
            "guess at most 1/%.0f\n",
            c["chapter"].get<int>(), c["levels"].get<size_t>(), 100 * c["medianWinShare"].get<double>(),
            c["perfectCostsBudget"].get<int>(), c["perfectCostsBudgetLimit"].get<int>(),
            1 / c["guessLimit"].get<double>());
        for (const auto& p : c["problems"]) std::cout << "    CURVE: " << p.get<std::string>() << "\n";
    }
}

// Solves the targets, up to `jobs` levels at once, each in its own process forked from this one (so that no
// level depends on another, and all share what the warm-up read), and hands the answers to `done` in the
// targets' order. Levels have few placements: a level's own workers alone leave most of the cores idle.
void SolveAll(Session& session, const std::vector<std::pair<int, std::string>>& targets, const Options& options,
              int jobs, const std::function<void(json)>& done) {
    // Splits the workers between levels and within them. With 8 jobs and 3 levels, 3 run at once
    // with 8 / 3 = 2 workers each; with 8 jobs and 20 levels, 8 run with 1 each. The lower bound
    // of 1 keeps the division valid when there are no targets.
    const size_t parallel = std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(jobs), targets.size()));
    const int inner = std::max(1, jobs / static_cast<int>(parallel));
    // One place per target, filled in whatever order the children end. A place without a value
    // means that its level is still waiting or running.
    std::vector<std::optional<json>> results(targets.size());
    std::vector<std::pair<LevelChild, size_t>> running;
    // `next` is the next target to start and `handed` the next to give to `done`. If the third
    // level ends before the first, its answer waits in `results` until the two before it are
    // handed over.
    size_t next = 0, handed = 0;
    while (handed < targets.size()) {
        while (running.size() < parallel && next < targets.size()) {
            const auto& [level, scene] = targets[next];
            LevelChild child = StartLevelChild(session, level, scene, options, inner);
            // A level that cannot be started is answered on the spot and takes no place in
            // `running`, so it still comes out in its turn and the loop can end.
            if (child.pid < 0)
                results[next] = json{{"level", level}, {"problems", json::array({"cannot start a solver process"})}};
            else
                running.emplace_back(std::move(child), next);
            ++next;
        }
        if (!running.empty()) {
            int status = 0;
            // Waits for whichever child ends first, so that its place is refilled at once instead
            // of after the oldest one. A pid that is not in `running` matches nothing below, and
            // the loop simply waits again.
            const pid_t pid = waitpid(-1, &status, 0);
            for (auto it = running.begin(); it != running.end(); ++it) {
                if (it->first.pid != pid) continue;
                results[it->second] = FinishLevelChild(it->first, targets[it->second].first);
                // Erasing invalidates the iterator, so the loop has to stop here.
                running.erase(it);
                break;
            }
            // An interrupted wait (EINTR) is just tried again by the outer loop. After another
            // failure each remaining level is settled from its file, so that every target gets an
            // answer and the outer loop ends.
            if (pid < 0 && errno != EINTR) {  // no child left to wait for: none of them answered
                for (auto& [child, index] : running) results[index] = FinishLevelChild(child, targets[index].first);
                running.clear();
            }
        }
        while (handed < targets.size() && results[handed]) done(std::move(*results[handed++]));
    }
}

// Reads every template of the content once, before any level process is forked: each then starts with the
// templates, their animations and their sounds in memory instead of parsing them again. Nothing enters the
// world, so no level sees anything of it but the cache.
void WarmUp(Session& session) {
    Engine& engine = EngineOf(session);
    for (const std::string& name : engine.content().Names("resources")) {
        std::string error;
        engine.LoadTemplate(name, error);
    }
}

void PrintTable(const json& level) {
    std::cout << level["scene"].get<std::string>();
    if (level.contains("error")) {
        std::cout << ": " << level["error"].get<std::string>() << "\n";
        return;
    }
    std::printf(
        ": %d placements, %d playable, %d win (%.0f%%), %d perfect; budget %d, %d keys, %.1f s; %.2f s solving, "
        "%.0f steps an attempt\n",
        level["placements"].get<int>(), level["playable"].get<int>(), level["winning"].get<int>(),
        100 * level["winShare"].get<double>(), level["perfect"].get<int>(), level["budget"].get<int>(),
        level["keys"].get<int>(), level["time"].get<double>(), level["seconds"].get<double>(),
        level["stepsPerAttempt"].get<double>());
    int shown = 0;
    for (const auto& w : level["wins"]) {
        // The wins are stored best first, so these are the five best. The counter is compared
        // before it grows: the sixth win prints the dots and ends the loop.
        if (shown++ == 5) {
            std::cout << "    ...\n";
            break;
        }
        std::printf("    win  cost %4d  keys %d  time left %5.2f  %s\n", w["cost"].get<int>(), w["keys"].get<int>(),
                    w["timeLeft"].get<double>(), w["text"].get<std::string>().c_str());
    }
    if (level.contains("cardTimes"))
        for (const auto& c : level["cardTimes"])
            std::printf("    card %-7s %5.2f s, was %5.2f s; settled %s  %s\n", c["kind"].get<std::string>().c_str(),
                        c["after"].get<double>(), c["before"].get<double>(),
                        c["settled"].is_null() ? "never" : (std::to_string(c["settled"].get<double>()) + " s").c_str(),
                        c["text"].get<std::string>().c_str());
    for (const auto& p : level["problems"]) std::cout << "    PROBLEM: " << p.get<std::string>() << "\n";
    for (const auto& p : level.value("nudge", json::array()))
        std::cout << "    NUDGE: " << p.get<std::string>() << "\n";
}

}  // namespace

// Checks the arguments, opens the session, solves the targets in child processes and then judges
// the chapters over the collected answers. The exit code is 0 when all is well, 1 when a rule is
// broken or there is nothing to run on, and 2 when no target is given or the picture folder cannot
// be made; parser errors return the parser's own code.
int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Proves the levels of the build: every placement of their slots, played headless", "lumeko-solve"};
    cli.add_option("--level", options.levels, "A level number (repeatable)");
    cli.add_option("--scene", options.scenes, "A level scene by name, e.g. a designer's draft (repeatable)");
    cli.add_flag("--dev-content", options.devContent, "Add the development content set (test and draft scenes)");
    cli.add_flag("--all", options.all, "Every level of the build; exits 1 when one breaks a rule");
    cli.add_flag("--report", options.report,
                 "Per level: placements, win and perfect shares, the guess, whether the perfect placement costs the "
                 "budget, the best run's settle time and the level's idea; with --all, the chapters' curve");
    cli.add_flag("--curve-advisory", options.curveAdvisory,
                 "With --all: report the chapters' curve and the nudged slots without failing on them");
    cli.add_option("--ideas", options.ideasFile, "The levels' ideas table (docs/levels.md)")->capture_default_str();
    cli.add_flag("--json", options.asJson, "Write the results as JSON");
    cli.add_flag("--card-times", options.cardTimes,
                 "Also time Play to the results card for the best, a key-missing and a losing placement, with the "
                 "settled end and with the timer alone");
    cli.add_option("--jobs", options.jobs, "Worker processes (default: the machine's cores)");
    cli.add_option("--picture", options.pictureDir, "Draw each level's best run into this folder as a PNG");
    cli.add_option("--content", options.contentDir, "The content folder")->capture_default_str();
    cli.add_option("--config", options.configDir, "The folder of settings.json")->capture_default_str();
    CLI11_PARSE(cli, argc, argv);
    if (!options.all && options.levels.empty() && options.scenes.empty()) {
        std::cerr << "lumeko-solve: give --level N, --scene NAME or --all\n";
        return 2;
    }
    if (!options.pictureDir.empty()) {
        // Made before any solving, so that a folder that cannot be one stops the run at once, not after it.
        std::error_code ec;
        std::filesystem::create_directories(options.pictureDir, ec);
        // The folder itself is tested, not the error code, so one that already exists is accepted.
        // The code only serves the message.
        if (!std::filesystem::is_directory(options.pictureDir)) {
            std::cerr << "lumeko-solve: --picture " << options.pictureDir << ": cannot make that folder ("
                      << (ec ? ec.message() : "something else of that name is there") << ")\n";
            return 2;
        }
    }
    // hardware_concurrency may return 0 when the number of cores is unknown; the maximum with 1
    // keeps at least one worker.
    const int jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    Log::SetEcho(false);  // the levels' own log lines are not the report

    std::string error;
    const std::filesystem::path devContent =
        options.devContent ? FindProgramFolder("devcontent", LUMEKO_DEVCONTENT_FROM_BUILD) : std::filesystem::path();
    SessionPtr session =
        OpenSession(options.contentDir, devContent, options.configDir, !options.pictureDir.empty(), 540, 960, error);
    if (!session) {
        std::cerr << "lumeko-solve: " << error << "\n";
        return 1;
    }
    if (options.all) {
        // --all replaces any --level numbers, while scenes given by name are still solved after
        // them. Levels are counted up from 1 to the first missing scene: without a "Level 8" the
        // list ends at 7, even if a "Level 9" exists.
        options.levels.clear();
        for (int n = 1; EngineOf(*session).content().HasScene("Level " + std::to_string(n)); ++n)
            options.levels.push_back(n);
        if (options.levels.empty()) {
            std::cerr << "lumeko-solve: the build has no level scenes\n";
            return 1;
        }
    }

    json report = json::array();
    bool broken = false;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::pair<int, std::string>> targets;
    for (int level : options.levels) targets.emplace_back(level, "Level " + std::to_string(level));
    // Scenes given by name have no number and run as level 0.
    for (const std::string& scene : options.scenes) targets.emplace_back(0, scene);
    const std::map<int, std::string> ideas = ReadIdeas(options.ideasFile);
    // Has to come before SolveAll: a forked child sees only what its parent had in memory at the
    // fork.
    WarmUp(*session);
    // Runs in this process, one answer at a time and in the targets' order, so it can change
    // `broken` and `report` without a lock. The table is printed before the answer is moved into
    // the report, as it is not usable afterwards.
    SolveAll(*session, targets, options, jobs, [&](json result) {
        broken = broken || !result["problems"].empty();
        if (auto idea = ideas.find(result.value("level", 0)); idea != ideas.end()) result["idea"] = idea->second;
        if (!options.asJson && !options.report) PrintTable(result);
        report.push_back(std::move(result));
    });
    json chapters = json::array();
    if (options.all) {
        bool curveBroken = false;
        // Needs the answers of all levels, and writes into them, so it runs after SolveAll and
        // before anything prints or dumps the report.
        chapters = CheckCurve(report, curveBroken);
        // With --curve-advisory the broken rules are still printed, but only the levels' own
        // problems decide the exit code.
        broken = broken || (curveBroken && !options.curveAdvisory);
        if (!options.asJson && !options.report)
            for (const json& c : chapters)
                for (const auto& p : c["problems"])
                    std::cout << "chapter " << c["chapter"].get<int>() << ": CURVE: " << p.get<std::string>() << "\n";
        if (!options.asJson && !options.report)
            for (const json& l : report) {
                for (const auto& p : l.value("nudge", json::array()))
                    std::cout << l["scene"].get<std::string>() << ": NUDGE: " << p.get<std::string>() << "\n";
                for (const auto& p : l.value("curve", json::array()))
                    std::cout << l["scene"].get<std::string>() << ": CURVE: " << p.get<std::string>() << "\n";
            }
    }
    // --json wins over --report: standard output then holds one JSON document and nothing else, so
    // that another program can parse it.
    if (options.report && !options.asJson) PrintReport(report, chapters);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (options.asJson)
        std::cout << json{{"levels", report}, {"chapters", chapters}, {"seconds", seconds}, {"jobs", jobs}}.dump(1)
                  << "\n";
    else
        std::printf("%zu levels in %.1f s on %d workers%s\n", report.size(), seconds, jobs,
                    broken ? "; some break a rule" : "");
    return broken ? 1 : 0;
}
