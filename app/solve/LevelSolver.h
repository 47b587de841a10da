// The level solver: plays a level headless through the game's own code (the slots' choices, the Play
// switch, the level controller's timer and objectives) for every placement its slots and coin budget
// allow, and reports which placements win, with which keys and how much time left.
//
// One attempt is one fresh scene: the level is loaded, each slot is given its item exactly as a palette
// choice gives it, Play is pressed, and fixed frames of 1/60 s run (as a headless game runs them) until the
// outcome is certain: the level ends (every key and box done), or the world has settled (the game's own
// settle test: nothing can move or happen any more), or the time runs out. Nothing is drawn unless a trace is asked
// for.
//
// Attempts are independent: `AttemptAll` runs them on worker processes forked from one prepared parent, each
// playing its share one after another in freshly loaded scenes, so the results are the same, bit for bit,
// whatever the number of workers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace lumeko {

class Engine;

namespace solve {

/// One item a slot offers: its palette code (1 and up, the position in the slot's list + 1), name, price.
struct Choice {
    int code = 0;
    std::string name;
    int price = 0;
};

struct Slot {
    std::string path;  ///< the slot's object path from its scene root ("World/Slot")
    bool necessary = false;
    std::vector<Choice> choices;
};

/// What a level offers, read from its scene after its first frame.
struct Survey {
    std::string scene;
    int budget = 0;
    float time = 0;
    int keys = 0;
    int boxes = 0;
    std::vector<Slot> slots;
    /// The placement the level's hint gives (each slot it names holding its item, the others empty), when
    /// the level keeps its hint as data; hintError says what in it names no slot or no item of a slot.
    std::optional<std::vector<int>> hint;
    std::string hintError;
};

/// One palette code per slot (0: left empty).
using Placement = std::vector<int>;

/// The placement a hint gives: each named slot (by path) holding the item of that name, the other slots
/// empty. A slot the level lacks, or an item the slot does not offer, is left out and said in `error`.
Placement HintPlacement(const std::vector<Slot>& slots, const std::vector<std::string>& hintSlots,
                        const std::vector<std::string>& hintItems, std::string& error);

struct Outcome {
    bool playable = true;  ///< false: Play refused it (a necessary slot empty) or the budget could not pay
    bool win = false;
    int keys = 0;
    int cost = 0;
    float timeLeft = 0;
    int frames = 0;          ///< frames run after Play
    std::int64_t steps = 0;  ///< physics steps run after Play
    std::uint64_t hash = 0;  ///< the physics state when the attempt stopped: replays must match it
    std::string stop;        ///< why it stopped: "ended", "still", "time"; with runToResults "settled"
    int settledFrame = -1;   ///< the first frame after Play (0 based) at which the world had settled; -1: never
};

/// Paths of the movable bodies over an attempt, in world units, one point a frame.
struct Trace {
    std::vector<std::vector<Vec2>> paths;
};

/// Sets up a headless engine with the game's types, an in-memory store and no outside services, for the
/// content in `contentDir` and the settings in `configDir`. Returns nullptr with `error` on failure.
/// `draw`: also a headless screen of `width` x `height` (for pictures).
struct Session;
void CloseSession(Session* session);
struct SessionDeleter {
    void operator()(Session* s) const { CloseSession(s); }
};
using SessionPtr = std::unique_ptr<Session, SessionDeleter>;
/// `devContentDir`: a development content set added to the content (empty: none).
SessionPtr OpenSession(const std::filesystem::path& contentDir, const std::filesystem::path& devContentDir,
                       const std::filesystem::path& configDir, bool draw, int width, int height, std::string& error);
Engine& EngineOf(Session& session);

/// Loads the level and reads its slots, budget, time and goals. Nothing with `error` when the scene does not
/// load or has no level controller.
std::optional<Survey> SurveyLevel(Session& session, const std::string& scene, std::string& error);

/// Every placement the slots and the budget allow, necessary slots filled, in a fixed order (the first slot
/// varies slowest, 0 before the item codes).
std::vector<Placement> Placements(const Survey& survey);

/// A slot moved a little before its item is placed: what a player's tap a little off the slot's centre
/// would make of the level.
struct SlotNudge {
    size_t slot = 0;  ///< index in the survey's slots
    Vec2 shift;       ///< world units
    float degrees = 0;
};

struct AttemptOptions {
    int framesBeforePlay = 2;       ///< frames between the scene's start and the press on Play
    bool runToResults = false;      ///< keep running until the results panel opens (the game's own verdict)
    Trace* trace = nullptr;         ///< when set, the movable bodies' paths are recorded
    std::string screenshotAtPlay;   ///< when set (and the session draws), a PNG of the level as Play is pressed
    std::vector<SlotNudge> nudges;  ///< slots moved before the items are placed
};

/// One attempt in this process (it loads the scene afresh).
Outcome Attempt(Session& session, const Survey& survey, const Placement& placement, const AttemptOptions& options);

/// Every placement of a level, run on `jobs` worker processes. The results are in the order of `placements`.
/// `nudges`, when given, holds one list of slot nudges for each placement.
std::vector<Outcome> AttemptAll(Session& session, const Survey& survey, const std::vector<Placement>& placements,
                                int jobs, int framesBeforePlay,
                                const std::vector<std::vector<SlotNudge>>* nudges = nullptr);

/// A placement as text: "Slot=Spring, Slot 2=-" in slot order.
std::string Describe(const Survey& survey, const Placement& placement);

}  // namespace solve
}  // namespace lumeko
