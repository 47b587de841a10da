// The real programs on bad input, one table: broken content, a corrupt store, altered secure entries, a bad
// services.json, bad command lines and bad scripts. Each must say what was wrong, exit with a sensible
// code, never show the pass phrase, and lose nothing that was saved before.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/SecurePrefs.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/quality/Process.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

namespace fs = std::filesystem;

// Wheel comes from the Spinner template, so a case that replaces only the template file still
// reaches it through this scene.
constexpr const char* kGoodScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10]},
  {"name": "Board", "components": [{"type": "Rotator", "degreesPerSecond": 45}],
   "children": [{"template": "Prefabs/Spinner", "name": "Wheel"}]}
]})";
// Home is the one scene listed, which is why the UnknownScene case expects its name in the
// message.
constexpr const char* kGoodManifest = R"({"scenes": [{"name": "Home", "file": "scenes/Home.json"}]})";
constexpr const char* kGoodTemplate = R"({"name": "Spinner", "components": [{"type": "Rotator"}]})";
// Stands in a case's content list where the new text would be, and makes the test remove the good
// file.
constexpr const char* kDelete = "<delete>";

// The folders of one test. data and content lie inside root, and cases put their scripts directly
// into root.
struct Paths {
    fs::path root, data, content, config;
};

// Reads in binary so that bytes can be compared exactly. A file that cannot be opened gives an
// empty string, so a run that left no log simply adds nothing to the searched text.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, since opening a stream does not. The temporary stream closes at
// the end of the statement, so the text is on file before a program is started to read it.
void WriteAll(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Reads the phrase from the build's own settings, so that entries seeded here can be decrypted by
// the programs. If it cannot be had the result is empty, which the test body reports as a failure.
std::string Pass() {
    auto loaded = BuildSettings::Load(fs::path(LUMEKO_CONFIG_DIR) / "settings.json");
    return loaded ? loaded.settings->Get("securePrefsPass").value_or("") : "";
}

// What the data folder must still hold after the case.
enum class Kept {
    Everything,  // every value seeded before the run reads back the same
    AllButGems,  // the altered GemNumbers entry is left as it was (still altered, not deleted); others read
    MovedAside,  // the store file was unusable: it is kept aside byte for byte, and a fresh store works
    Played,      // the run played and saved progress: the plain entries it never writes read back the same
};

// One row of the table. The defaults expect exit code 0 and every seeded value intact, so a row
// that leaves out `kept` also claims that the failed run changed none of them.
struct Case {
    const char* name;
    enum { Game, StoreTool } program = Game;
    std::vector<std::pair<std::string, std::string>> content;  // files over the good content, or kDelete
    std::vector<std::string> args;                             // {data}, {content}, {root} are replaced
    std::function<void(const Paths&)> prepare;                 // after the store is seeded
    int exitCode = 0;
    std::vector<std::string> says;  // each must appear in stderr or the log
    Kept kept = Kept::Everything;
};

// Three frames without a window, enough to load the scene and end. The braces stay in the text
// because the table is made before any test has its folder; Expand fills them in later.
std::vector<std::string> GameArgs(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--frames", "3", "--data-dir", "{data}", "--content", "{content}"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Hands `change` the stored, encrypted text and not the number. The store is local, so it is
// closed again before the program under test opens the same file.
void AlterGems(const Paths& p, const std::function<std::string(std::string)>& change) {
    auto store = SettingsStore::Open(p.data);
    const std::string name = SecurePrefs::GenerateMD5("GemNumbers");
    store->SetString(name, change(store->GetString(name)));
}

// The real game from the home scene, its script at {root}/s.txt written by the case.
std::vector<std::string> PlayArgs() {
    // No --content is given, so the small scene and manifest written by SetUp play no part. The
    // fixed seed keeps the run repeatable, which the exact gem counts expected by the cases rely
    // on.
    return {"--headless", "--seed", "7", "--scene", "Home", "--data-dir", "{data}", "--script", "{root}/s.txt"};
}

// Level 1 won with both of its keys (the ramp in the slot), then checks.
std::string WinLevel1(const std::string& checks) {
    // The checks come last, once the results screen is up, so that they see the counts after the
    // win. If the level was not won, the line about the results fails first and tells that apart
    // from a wrong count.
    return "launch 1\nwait 2.5\ntap 126 408\nwait 0.1\npress Level/Canvas/Palette/Sheet/Buttons/Ramp\nwait 0.4\n"
           "press Level/Canvas/Play\nwait 7\nexpect active Level/Canvas/Results true\n" +
           checks;
}

// Fills the store for a case that really plays. `plain` holds whole numbers stored as they are,
// `secure` holds text to be encrypted. Values that SetUp saved stay unless they are named here, so
// a case that gives no GemNumbers starts from 250.
void SeedForPlay(const Paths& p, const std::vector<std::pair<std::string, int>>& plain,
                 const std::vector<std::pair<std::string, std::string>>& secure, const std::string& script) {
    // SecurePrefs takes no store as an argument and works on the main one, so the case's store has
    // to be the main store while the entries are written.
    SettingsStore::SetMain(SettingsStore::Open(p.data));
    // A player who has seen the tutorials, at home and on the first level.
    SettingsStore::Main().SetInt("TutorSection_0", 1);
    SettingsStore::Main().SetInt("TutorSection_1_1", 1);
    for (const auto& [key, value] : plain) SettingsStore::Main().SetInt(key, value);
    for (const auto& [key, value] : secure) SecurePrefs::SetString(key, value, Pass());
    // Lets go of the store so that the game, a separate process, does not find it held open by the
    // test.
    SettingsStore::SetMain(nullptr);
    WriteAll(p.root / "s.txt", script);
}

// Made by formula, so the file set aside can be compared with it byte for byte. The loop stops at
// the size and not at a count: after the 15 letters and the zero byte, 8176 more bytes follow,
// beginning with 11, 48 and 85.
const std::string kCorruptBytes = [] {
    std::string s = "SQLite format 3";  // the right magic, then nothing a database would hold
    // Added by hand because assigning the literal stops before its closing zero.
    s.push_back('\0');
    for (int i = 0; s.size() < 8192; ++i) s.push_back(static_cast<char>(i * 37 + 11));
    return s;
}();

// An object nesting `levels` children deep, with `leaf` as the innermost object.
std::string Nested(int levels, const std::string& leaf = R"({"name": "Leaf"})") {
    // Nested(2) gives an object holding an object holding the leaf. Each level opens one object
    // and one array, so the depth of the JSON grows by two for each level of objects.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
    text += leaf;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}
// Adds the outer object and its array. With 40 levels that is 2 + 80 + 1 = 83 levels of JSON,
// under the limit of 128, and 41 objects deep, under 64. A template of the same depth in place of
// the leaf takes the objects past 64 while each file alone stays within both limits.
std::string NestedScene(int levels, const std::string& leaf = R"({"name": "Leaf"})") {
    return R"({"objects": [)" + Nested(levels, leaf) + "]}";
}

// Runs while the tests are being registered, before a fixture exists, so rows hold placeholders
// and functions that receive the real paths later. A new row should follow the exit codes in use:
// 2 for a command line or script that cannot be understood, 1 for input that is understood but
// fails, 0 where the game reports the trouble and carries on.
std::vector<Case> Cases() {
    std::vector<Case> c;
    // Content.
    c.push_back({"SceneNotJson",
                 Case::Game,
                 {{"scenes/Home.json", R"({"objects": [{"name": "Board",)"}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"content/scenes/Home.json", "not valid JSON"}});
    // The message has to lead to the spot, so the file, the object and the type are each looked
    // for.
    c.push_back({"UnknownComponent",
                 Case::Game,
                 {{"scenes/Home.json", R"({"objects": [{"name": "Board", "components": [{"type": "Sprocket"}]}]})"}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"content/scenes/Home.json", "Board", "Sprocket", "unknown component type"}});
    // The faulty object is a child, so the message must give its path, Board/Wheel, and name the
    // field together with its component.
    c.push_back({"BadFieldType",
                 Case::Game,
                 {{"scenes/Home.json",
                   R"({"objects": [{"name": "Board", "children": [{"name": "Wheel", "components": [
                        {"type": "Rotator", "degreesPerSecond": "fast"}]}]}]})"}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"content/scenes/Home.json", "Board/Wheel", "Rotator.degreesPerSecond"}});
    // This is 2^64 - 1, a valid whole number in JSON that fits no int. It must be reported; a
    // plain conversion could turn it into -1 and let it pass.
    c.push_back(
        {"WholeNumberOutOfRange",
         Case::Game,
         {{"scenes/Home.json",
           R"({"objects": [{"name": "Label", "components": [{"type": "Text", "fontSize": 18446744073709551615}]}]})"}},
         GameArgs({}),
         nullptr,
         1,
         {"Label", "Text.fontSize", "out of range"}});
    // A misspelt key is refused and not skipped, otherwise the object would quietly stay at its
    // default position.
    c.push_back({"UnknownObjectKey",
                 Case::Game,
                 {{"scenes/Home.json", R"({"objects": [{"name": "Board", "postion": [1, 2]}]})"}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"Board", "postion", "unknown key"}});
    // The key is 1,048,576 letters long. The message may quote only its beginning, marked by the
    // dots.
    c.push_back(
        {"HugeUnknownObjectKey",
         Case::Game,
         {{"scenes/Home.json", R"({"objects": [{"name": "Board", ")" + std::string(1 << 20, 'k') + R"(": 1}]})"}},
         GameArgs({}),
         nullptr,
         1,
         {"Board", "kkkkkkkk...", "unknown key"}});
    c.push_back({"MissingTemplate",
                 Case::Game,
                 {{"scenes/Home.json", R"({"objects": [{"template": "Prefabs/Nowhere"}]})"}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"content/scenes/Home.json", "Prefabs/Nowhere"}});
    // A missing manifest and a malformed one, in the next case, have different messages, so each
    // is matched by its own words.
    c.push_back({"MissingManifest",
                 Case::Game,
                 {{"manifest.json", kDelete}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"manifest.json", "cannot read"}});
    c.push_back({"ManifestNotJson",
                 Case::Game,
                 {{"manifest.json", R"({"scenes": [)"}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"manifest.json", "not a valid JSON object"}});
    // The manifest still lists the scene, so the failure must name the scene file and not the
    // manifest.
    c.push_back({"ListedSceneFileMissing",
                 Case::Game,
                 {{"scenes/Home.json", kDelete}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"content/scenes/Home.json", "cannot read the file"}});
    // Nesting: about 7,000 levels (260 KB) once ran the loader's stack out.
    c.push_back({"DeepScene",
                 Case::Game,
                 {{"scenes/Home.json", NestedScene(7000)}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"content/scenes/Home.json", "nested deeper than 128 levels"}});
    // The scene is the good one; the depth is met only when Wheel's template is loaded, and the
    // message must name that template's file.
    c.push_back({"DeepTemplate",
                 Case::Game,
                 {{"resources/Prefabs/Spinner.json", Nested(7000)}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"content/resources/Prefabs/Spinner.json", "nested deeper than 128 levels"}});
    // Each file shallow enough, the objects of a scene and its template together too deep.
    c.push_back({"DeepObjectsAcrossTemplates",
                 Case::Game,
                 {{"scenes/Home.json", NestedScene(40, R"({"template": "Prefabs/Spinner"})")},
                  {"resources/Prefabs/Spinner.json", Nested(40)}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"content/scenes/Home.json", "objects nested deeper than 64 levels"}});
    // The brackets balance, so the text is valid JSON and its depth is the only thing to object
    // to.
    const std::string deepJson = "{\"curves\": " + std::string(7000, '[') + std::string(7000, ']') + "}";
    // A clip is read because a component asks for it, so the scene is replaced too: without the
    // Animation on Panel, nothing here would refer to the deep file.
    c.push_back({"DeepAnimation",
                 Case::Game,
                 {{"scenes/Home.json", R"({"objects": [{"name": "Panel", "components": [
                      {"type": "Animation", "clip": "Deep"}]}]})"},
                  {"anims/Deep.json", deepJson}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"content/anims/Deep.json", "nested deeper than 128 levels"}});
    // The same clip name as in the case above must lead to the sounds folder here, since it is an
    // AudioSource that asks.
    c.push_back({"DeepSound",
                 Case::Game,
                 {{"scenes/Home.json", R"({"objects": [{"name": "Speaker", "components": [
                      {"type": "AudioSource", "clip": "Deep"}]}]})"},
                  {"sounds/Deep.json", deepJson}},
                 GameArgs({}),
                 nullptr,
                 1,
                 {"content/sounds/Deep.json", "nested deeper than 128 levels"}});
    c.push_back({"DeepServicesJson",
                 Case::Game,
                 {},
                 GameArgs({}),
                 [](const Paths& p) {
                     // Written by the function because entries in `content` go only to the content
                     // folder, while this file belongs in the data folder.
                     WriteAll(p.data / "services.json",
                              "{\"ads\": " + std::string(7000, '[') + std::string(7000, ']') + "}");
                 },
                 0,
                 {"services.json", "nested deeper than 128 levels"}});
    // The store.
    c.push_back({"CorruptStoreFile",
                 Case::Game,
                 {},
                 GameArgs({}),
                 [](const Paths& p) { WriteAll(p.data / SettingsStore::kFileName, kCorruptBytes); },
                 0,
                 {"settings.sqlite3", "moved aside"},
                 Kept::MovedAside});
    // Saved counts that no play writes, read by the game. A forged best of -2,000,000,000 keys once made
    // this win pay 2,000,000,002 gems.
    c.push_back(
        {"ForgedReceivedKeysCount",
         Case::Game,
         {},
         PlayArgs(),
         [](const Paths& p) {
             // The 250 gems come from SetUp. With the forged best read as 0, the 2 keys are 2 new
             // ones and pay 2 gems, 250 + 2 = 252; taken as stored it would be 2 -
             // (-2,000,000,000) = 2,000,000,002. The new best of 2 must then replace the forged
             // entry.
             SeedForPlay(
                 p, {},
                 {{"IsUserWinLevel1", "1"}, {"LevelKeysNumber1", "2"}, {"LevelReceivedKeysNumber1", "-2000000000"}},
                 WinLevel1("expect gems 252\nexpect secure LevelReceivedKeysNumber1 2\n"));
         },
         0,
         {"\"LevelReceivedKeysNumber1\" is out of range; read as 0"},
         Kept::Played});
    // Counters at the largest int, one increment from overflowing (undefined behaviour, which the
    // sanitizer build stops at): each stays at the largest int.
    c.push_back({"CountersAtTheLargestInt",
                 Case::Game,
                 {},
                 PlayArgs(),
                 [](const Paths& p) {
                     // tm_yday counts from 0, so the stored day is one more: 1 January is 1. With
                     // today's number seeded, the largest int in todayWin is a count for the
                     // current day, the one this win would raise.
                     const std::time_t now = std::time(nullptr);
                     std::tm local{};
                     localtime_r(&now, &local);
                     const std::string top = std::to_string(INT_MAX);
                     SeedForPlay(p,
                                 {{"tryNumbers", INT_MAX},
                                  {"tryInLevel", INT_MAX},
                                  {"lastTryLevelNumber", 1},
                                  {"winWithoutLoos", INT_MAX},
                                  {"todayDate", local.tm_yday + 1},
                                  {"todayWin", INT_MAX},
                                  {"CumulativeNumberOfGems", INT_MAX}},
                                 {{"GemNumbers", top}, {"placedItems", top}, {"LevelKeysNumber1", "2"}},
                                 WinLevel1("expect gems " + top + "\nexpect secure placedItems " + top +
                                           "\nexpect stored tryNumbers " + top + "\nexpect stored tryInLevel " + top +
                                           "\nexpect stored winWithoutLoos " + top + "\nexpect stored todayWin " + top +
                                           "\nexpect stored CumulativeNumberOfGems " + top + "\n"));
                 },
                 0,
                 {},
                 Kept::Played});
    // A balance and a total edited below 0 read as 0: a win of 4 gems leaves 4.
    c.push_back({"NegativeGemCounts",
                 Case::Game,
                 {},
                 PlayArgs(),
                 [](const Paths& p) {
                     // Nothing says that level 1 was won before, so this is a first win and pays 4
                     // gems, not the 2 of the repeated win above. Counting on from the stored
                     // values would leave -7 + 4 = -3 and -50 + 4 = -46.
                     SeedForPlay(p, {{"CumulativeNumberOfGems", -50}},
                                 {{"GemNumbers", "-7"}, {"LevelKeysNumber1", "2"}},
                                 WinLevel1("expect gems 4\nexpect stored CumulativeNumberOfGems 4\n"));
                 },
                 0,
                 {"\"GemNumbers\" is out of range; read as 0", "\"CumulativeNumberOfGems\" is out of range; read as 0"},
                 Kept::Played});
    // Secure entries, read by the support tool.
    c.push_back({"TamperedSecureEntry",
                 Case::StoreTool,
                 {},
                 {"--data-dir", "{data}", "secure-get", "GemNumbers"},
                 [](const Paths& p) {
                     // Swaps one character in the middle for another Base64 letter. Choosing B
                     // when an A is already there makes sure that the text changes, and length and
                     // alphabet stay valid, so the failure comes from decrypting and not from
                     // decoding.
                     AlterGems(p, [](std::string s) {
                         s[s.size() / 2] = s[s.size() / 2] == 'A' ? 'B' : 'A';
                         return s;
                     });
                 },
                 1,
                 {"GemNumbers", "cannot be decrypted"},
                 Kept::AllButGems});
    // What remains still consists of Base64 characters but is too short for a whole encrypted
    // value, so the message is about decrypting.
    c.push_back({"TruncatedSecureEntry",
                 Case::StoreTool,
                 {},
                 {"--data-dir", "{data}", "secure-get", "GemNumbers"},
                 [](const Paths& p) { AlterGems(p, [](std::string s) { return s.substr(0, 10); }); },
                 1,
                 {"GemNumbers", "cannot be decrypted"},
                 Kept::AllButGems});
    // A percent sign is outside the Base64 alphabet, so this entry fails a step earlier than the
    // two above and has its own message.
    c.push_back({"SecureEntryNotBase64",
                 Case::StoreTool,
                 {},
                 {"--data-dir", "{data}", "secure-get", "GemNumbers"},
                 [](const Paths& p) { AlterGems(p, [](std::string s) { return "%%" + s; }); },
                 1,
                 {"GemNumbers", "not Base64"},
                 Kept::AllButGems});
    // services.json is a tester's file: a bad one is refused whole, named, and the game runs on defaults.
    c.push_back({"BadServicesJson",
                 Case::Game,
                 {},
                 GameArgs({}),
                 [](const Paths& p) { WriteAll(p.data / "services.json", R"({"ads": {"videoSeconds": "long"}})"); },
                 0,
                 {"services.json", "ads.videoSeconds"}});
    // Command lines.
    c.push_back({"BadSize", Case::Game, {}, GameArgs({"--size", "12by7"}), nullptr, 2, {"--size", "12by7"}});
    // The arguments are written out because GameArgs already passes a good --frames.
    c.push_back({"BadFrames",
                 Case::Game,
                 {},
                 {"--headless", "--data-dir", "{data}", "--frames", "ten"},
                 nullptr,
                 2,
                 {"--frames", "ten"}});
    c.push_back({"UnknownOption", Case::Game, {}, GameArgs({"--bogus"}), nullptr, 2, {"--bogus"}});
    // The message must also list the scenes that can be chosen, hence the search for Home.
    c.push_back({"UnknownScene",
                 Case::Game,
                 {},
                 GameArgs({"--scene", "Nowhere"}),
                 nullptr,
                 2,
                 {"no scene named \"Nowhere\"", "\"Home\""}});
    c.push_back({"MissingScriptFile",
                 Case::Game,
                 {},
                 GameArgs({"--script", "{root}/none.txt"}),
                 nullptr,
                 2,
                 {"--script", "none.txt"}});
    // A number stands where text is needed. Only the game is pointed at this folder; Pass still
    // reads the build's own settings, so the checks on the store after the run keep working.
    c.push_back({"BadBuildSettings",
                 Case::Game,
                 {},
                 GameArgs({"--config", "{root}/config"}),
                 [](const Paths& p) { WriteAll(p.root / "config" / "settings.json", "{\"securePrefsPass\": 7}"); },
                 1,
                 {"settings.json"}});
    // The first value is the right phrase, so only the repetition can be the reason for refusing.
    // The file also holds the real phrase next to the error, which gives the check for a shown
    // pass phrase something to catch.
    c.push_back({"DuplicateBuildSetting",
                 Case::Game,
                 {},
                 GameArgs({"--config", "{root}/config"}),
                 [](const Paths& p) {
                     WriteAll(p.root / "config" / "settings.json",
                              "{\"securePrefsPass\": \"" + Pass() + "\",\n \"securePrefsPass\": \"other\"}");
                 },
                 1,
                 {"settings.json", "\"securePrefsPass\" is given twice"}});
    c.push_back({"StoreToolNoCommand", Case::StoreTool, {}, {"--data-dir", "{data}"}, nullptr, 2, {"subcommand"}});
    c.push_back({"StoreToolUnknownCommand",
                 Case::StoreTool,
                 {},
                 {"--data-dir", "{data}", "frobnicate"},
                 nullptr,
                 2,
                 {"frobnicate"}});
    // A folder that is not there is an error and not an empty list, so a mistyped path is noticed.
    c.push_back({"StoreToolMissingDataDir",
                 Case::StoreTool,
                 {},
                 {"--data-dir", "{root}/nowhere", "list"},
                 nullptr,
                 1,
                 {"nowhere", "does not exist"}});
    // The default `kept` matters here: the balance must still read 250, which shows that the
    // refused number was not stored.
    c.push_back({"StoreToolSecureSetNegativeGems",
                 Case::StoreTool,
                 {},
                 {"--data-dir", "{data}", "secure-set", "GemNumbers", "-5"},
                 nullptr,
                 1,
                 {"GemNumbers", "\"-5\" is not a whole number"}});
    // Written out because GameArgs fills in a real data folder. The empty text is passed on as an
    // argument of its own, so the option does have a value, only an empty one.
    c.push_back({"EmptyDataDir",
                 Case::Game,
                 {},
                 {"--headless", "--frames", "3", "--data-dir", "", "--content", "{content}"},
                 nullptr,
                 2,
                 {"--data-dir names no folder"}});
    // A full disk: the picture is not reported as taken, and no truncated file stands for it.
    c.push_back({"ScreenshotToAFullDisk",
                 Case::Game,
                 {},
                 GameArgs({"--screenshot", "/dev/full"}),
                 nullptr,
                 1,
                 {"screenshot: cannot write /dev/full", "No space left on device"}});
    // A malformed value for the tool's set command gives 1, whereas a malformed --size or --frames
    // of the game gives 2.
    c.push_back({"StoreToolBadInt",
                 Case::StoreTool,
                 {},
                 {"--data-dir", "{data}", "set", "--int", "LevelReached", "7x"},
                 nullptr,
                 1,
                 {"--int", "7x"}});
    // Scripts.
    const auto script = [](const char* text) { return [text](const Paths& p) { WriteAll(p.root / "s.txt", text); }; };
    c.push_back({"ScriptUnknownCommand",
                 Case::Game,
                 {},
                 GameArgs({"--script", "{root}/s.txt"}),
                 script("frames 2\njump 3\n"),
                 2,
                 {"s.txt:2", "unknown command \"jump\""}});
    c.push_back({"ScriptUnclosedQuote",
                 Case::Game,
                 {},
                 GameArgs({"--script", "{root}/s.txt"}),
                 script("expect scene \"Home\n"),
                 2,
                 {"s.txt:1", "not closed"}});
    c.push_back({"ScriptBadArgument",
                 Case::Game,
                 {},
                 GameArgs({"--script", "{root}/s.txt"}),
                 // Comments, with or without a space after the mark, whatever they hold, are skipped.
                 script("# wait a while\n#then \"soon\n  #indented\n\nwait soon\n"),
                 2,
                 {"s.txt:5", "expected a number of seconds", "soon"}});
    // The command is known and both numbers are valid; only their count is wrong, and the message
    // says how many it got.
    c.push_back({"ScriptWrongArity",
                 Case::Game,
                 {},
                 GameArgs({"--script", "{root}/s.txt"}),
                 script("frames 1 2\n"),
                 2,
                 {"s.txt:1", "frames", "got 2"}});
    // A bad line of a megabyte is quoted by its start only (every case checks the length of lines).
    c.push_back({"ScriptHugeUnknownCommand",
                 Case::Game,
                 {},
                 GameArgs({"--script", "{root}/s.txt"}),
                 [](const Paths& p) { WriteAll(p.root / "s.txt", "frames 1\n" + std::string(1 << 20, 'j') + "\n"); },
                 2,
                 {"s.txt:2", "unknown command \"jjjjjjjjjj", "jjj...\""}});
    // Only the final x keeps this from being a number, so the whole megabyte has to be looked at
    // while just its start is quoted.
    c.push_back({"ScriptHugeArgument",
                 Case::Game,
                 {},
                 GameArgs({"--script", "{root}/s.txt"}),
                 [](const Paths& p) { WriteAll(p.root / "s.txt", "wait " + std::string(1 << 20, '7') + "x\n"); },
                 2,
                 {"s.txt:1", "expected a number of seconds", "777..."}});
    // The script itself is sound, so the failed write gives 1 and not 2, and the message still
    // points at the script line that asked for the picture.
    c.push_back({"ScriptScreenshotToAFullDisk",
                 Case::Game,
                 {},
                 GameArgs({"--script", "{root}/s.txt"}),
                 script("frames 1\nscreenshot /dev/full\n"),
                 1,
                 {"s.txt:2", "cannot write /dev/full"}});
    // Exit code 1 tells a check that did not hold from a script that could not be read, which
    // gives 2.
    c.push_back({"ScriptFailedExpectation",
                 Case::Game,
                 {},
                 GameArgs({"--script", "{root}/s.txt"}),
                 script("frames 1\nexpect scene Other\n"),
                 1,
                 {"s.txt:2", "expected scene \"Other\", saw \"Home\""}});
    return c;
}

// Test names and failure messages show the case by its name, not as bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Gives each case its own folder with good content and a seeded store. The test then spoils one
// thing, runs the real program as a separate process, and opens the store again to see what
// survived.
class BadInputTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // Silences the log of the test process only. The program under test has its own output,
        // which is captured with the result.
        Log::SetEcho(false);
        p.root = dir.path();
        p.data = dir.path() / "data";
        p.content = dir.path() / "content";
        fs::create_directories(p.data);
        WriteAll(p.content / "manifest.json", kGoodManifest);
        WriteAll(p.content / "scenes" / "Home.json", kGoodScene);
        WriteAll(p.content / "resources" / "Prefabs" / "Spinner.json", kGoodTemplate);

        SettingsStore::SetMain(SettingsStore::Open(p.data));
        // One plain number, one plain text with a character beyond ASCII and two secure entries.
        // The checks after the run look for exactly these values, so change both places together.
        SettingsStore::Main().SetInt("LevelReached", 7);
        SettingsStore::Main().SetString("PlayerName", "Ada \xe2\x98\x85");
        SecurePrefs::SetString("GemNumbers", "250", pass);
        SecurePrefs::SetString("placedItems", "0,3;1,2", pass);
        // Closes the store before the program opens the same file; the case's own preparation
        // opens it again if needed.
        SettingsStore::SetMain(nullptr);
    }
    void TearDown() override {
        // The test body leaves the main store open on a file in the temporary folder. It is closed
        // here because members, the folder among them, are destroyed only after TearDown.
        SettingsStore::SetMain(nullptr);
        Log::SetEcho(true);
    }

    // Replaces the first occurrence of each placeholder, so "{root}/s.txt" becomes the script's
    // full path. An argument without one comes back unchanged.
    std::string Expand(std::string arg) const {
        for (const auto& [token, path] : {std::pair{"{data}", p.data}, {"{content}", p.content}, {"{root}", p.root}})
            if (auto at = arg.find(token); at != std::string::npos) arg.replace(at, std::strlen(token), path.string());
        return arg;
    }

    lumeko::testing::TempDir dir;
    Paths p;
    const std::string pass = Pass();
};

TEST_P(BadInputTest, SaysWhatIsWrongAndKeepsWhatWasSaved) {
    const Case& c = GetParam();
    // The content is spoiled first, then `prepare` works on the seeded store, and only then does
    // the program start.
    for (const auto& [file, text] : c.content) {
        if (text == std::string(kDelete))
            fs::remove(p.content / file);
        else
            WriteAll(p.content / file, text);
    }
    if (c.prepare) c.prepare(p);
    std::string gemsBefore;
    if (c.kept != Kept::MovedAside) {  // opening an unusable file would move it aside before the program runs
        auto store = SettingsStore::Open(p.data);
        // Taken after `prepare`, so for an altered entry this is the altered text, which the run
        // must leave in place.
        gemsBefore = store->GetString(SecurePrefs::GenerateMD5("GemNumbers"));
    }

    std::vector<std::string> argv = {c.program == Case::Game ? LUMEKO_GAME : LUMEKO_STORE_TOOL};
    for (const std::string& a : c.args) argv.push_back(Expand(a));
    // The dummy drivers of SDL let the game run on a machine without a screen or sound device.
    const quality::ProcessResult r =
        quality::RunProcess(argv, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    const std::string log = ReadAll(p.data / "lumeko.log");
    // Joined so that a message counts wherever it was written. The log file lies in the data
    // folder, so it is this run's own.
    const std::string said = r.err + log;

    // Checked apart from the exit code, so that a crash, such as a stack running out on deep
    // nesting, is not mistaken for an ordinary refusal.
    EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal << "\n" << r.err;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    for (const std::string& words : c.says)
        EXPECT_NE(said.find(words), std::string::npos) << "no \"" << words << "\" in:\n" << said;
    // Messages quote bad input by its start: no line may grow with the input.
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 600u) << "a line of " << line.size() << " bytes: " << line.substr(0, 200);
    // Empty text is found in every string, so without a phrase the search below would tell
    // nothing.
    EXPECT_FALSE(pass.empty());
    for (const std::string* text : {&r.out, &r.err, &log})
        EXPECT_EQ(text->find(pass), std::string::npos) << "the pass phrase was shown";

    // What was saved before the run.
    if (c.kept == Kept::MovedAside) {
        int aside = 0;
        for (const auto& item : fs::directory_iterator(p.data)) {
            // Only the beginning of the name is fixed. The count must come to exactly one: none
            // would mean that the old bytes were lost, two that the file was set aside twice.
            if (item.path().filename().string().starts_with("settings.sqlite3.corrupt")) {
                ++aside;
                EXPECT_EQ(ReadAll(item.path()), kCorruptBytes) << "the unusable file was not kept as it was";
            }
        }
        EXPECT_EQ(aside, 1);
    }
    // Opened afresh after the program has ended, so the checks read what is on disk and not what
    // this process remembers.
    SettingsStore::SetMain(SettingsStore::Open(p.data));
    SettingsStore& store = SettingsStore::Main();
    EXPECT_EQ(store.File(), p.data / SettingsStore::kFileName);
    // These two plain values must survive in the Played cases as well; only a store that was
    // replaced by a fresh one cannot have them.
    if (c.kept != Kept::MovedAside) {
        EXPECT_EQ(store.GetInt("LevelReached"), 7);
        EXPECT_EQ(store.GetString("PlayerName"), "Ada \xe2\x98\x85");
    }
    // Played cases are left out, because a win pays gems and may place items, so both secure
    // entries can rightly differ.
    if (c.kept == Kept::Everything || c.kept == Kept::AllButGems) {
        EXPECT_EQ(SecurePrefs::GetString("placedItems", pass), "0,3;1,2");
        // An altered entry has no readable number, so for AllButGems only the stored text is
        // compared, below.
        if (c.kept == Kept::Everything) {
            EXPECT_EQ(SecurePrefs::GetString("GemNumbers", pass), "250");
        }
        EXPECT_EQ(store.GetString(SecurePrefs::GenerateMD5("GemNumbers")), gemsBefore) << "a read changed the entry";
    }
    EXPECT_TRUE(store.SetInt("AfterTheRun", 1)) << "the store takes writes after the run";
}

// The case's name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must differ from the others in the table.
INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumeko
