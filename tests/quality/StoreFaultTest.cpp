// A data folder whose store cannot be written, through the real game and the real support tool: a broken
// companion file, a companion or a folder of another owner, a read-only mount, a full disk. The player must
// see the saved progress and one alert, the log must name the reason, every file of the store must stay as
// it was, the tool must fail a write it could not save, and once the fault is gone saving works again.
//
// The fixtures are made by the test. Root ignores file permissions, so when the suite runs as root the
// programs of the "another owner" cases run as the unprivileged uid 65534 (setpriv); mounts need root and
// are skipped with a message otherwise.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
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

constexpr const char* kAlert =
    "Your progress cannot be saved right now. What you have saved before is safe, and the game keeps trying.";
constexpr const char* kSetpriv = "/usr/bin/setpriv";
constexpr uid_t kOtherUid = 65534;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Pass() {
    auto loaded = BuildSettings::Load(fs::path(LUMEKO_CONFIG_DIR) / "settings.json");
    return loaded ? loaded.settings->Get("securePrefsPass").value_or("") : "";
}

bool IsRoot() { return geteuid() == 0; }

std::string OtherUserCannotReachThePrograms() {
    return quality::OtherUserCannotRead(
        {LUMEKO_GAME, LUMEKO_STORE_TOOL, LUMEKO_CONFIG_DIR "/settings.json", LUMEKO_CONTENT_DIR "/manifest.json"});
}

// What the store's files are: kind, link target, bytes. Files the game keeps beside them are not compared.
std::map<std::string, std::string> StoreFiles(const fs::path& data) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(data, ec)) {
        const std::string name = item.path().filename().string();
        if (!name.starts_with(SettingsStore::kFileName)) continue;
        const fs::file_status status = fs::symlink_status(item.path(), ec);
        if (fs::is_symlink(status))
            files[name] = "link " + fs::read_symlink(item.path(), ec).string();
        else if (fs::is_directory(status))
            files[name] = "folder";
        else
            files[name] = "file " + ReadAll(item.path());
    }
    return files;
}

struct Fixture {
    fs::path root, data;
    bool otherUser = false;  // run the programs as kOtherUid
    std::vector<fs::path> mounts;
};

struct Fault {
    const char* name;
    // Makes the fault; returns why it cannot be made here, or "".
    std::function<std::string(Fixture&)> make;
    std::function<void(Fixture&)> undo;
    const char* reason;  // what the log line must say; nullptr: no fault, no alert
};

std::string Mount(Fixture& f, const std::string& source, const char* type, const fs::path& at, const char* options,
                  unsigned long flags) {
    if (!IsRoot()) return "mounting needs root";
    if (mount(source.c_str(), at.c_str(), type, flags, options) != 0)
        return std::string("cannot mount here: ") + std::strerror(errno);
    f.mounts.push_back(at);
    return "";
}

void Seed(const fs::path& data, const std::string& pass) {
    SettingsStore::SetMain(SettingsStore::Open(data));
    ASSERT_TRUE(SettingsStore::Main().SetInt("LevelReached", 7));
    ASSERT_TRUE(SecurePrefs::SetString("GemNumbers", "250", pass));
    SettingsStore::SetMain(nullptr);
}

void ChownTree(const fs::path& dir, uid_t uid) {
    ASSERT_EQ(chown(dir.c_str(), uid, uid), 0);
    for (const auto& item : fs::recursive_directory_iterator(dir))
        ASSERT_EQ(lchown(item.path().c_str(), uid, uid), 0) << item.path();
}

std::vector<Fault> Faults() {
    const auto file = [](const Fixture& f, const char* companion) {
        return f.data / (std::string(SettingsStore::kFileName) + companion);
    };
    std::vector<Fault> c;
    c.push_back({"Healthy", [](Fixture&) { return std::string(); }, [](Fixture&) {}, nullptr});
    c.push_back({"WalLinkToNothing",
                 [file](Fixture& f) {
                     fs::create_symlink("/nonexistent/x", file(f, "-wal"));
                     return std::string();
                 },
                 [file](Fixture& f) { fs::remove(file(f, "-wal")); }, "settings.sqlite3-wal is a link to nothing"});
    c.push_back({"WalIsAFolder",
                 [file](Fixture& f) {
                     fs::create_directory(file(f, "-wal"));
                     return std::string();
                 },
                 [file](Fixture& f) { fs::remove(file(f, "-wal")); }, "settings.sqlite3-wal is a folder"});
    c.push_back({"ShmOfAnotherOwner",
                 [file](Fixture& f) {
                     // The data folder is the player's; the -shm belongs to someone else and is closed to them.
                     std::ofstream(file(f, "-shm")) << "";
                     fs::permissions(file(f, "-shm"), fs::perms::none);
                     if (IsRoot()) {
                         ChownTree(f.data, kOtherUid);
                         EXPECT_EQ(lchown(file(f, "-shm").c_str(), 0, 0), 0);
                         f.otherUser = true;
                     }
                     return std::string();
                 },
                 [file](Fixture& f) { fs::remove(file(f, "-shm")); }, "settings.sqlite3-shm cannot be read"});
    c.push_back({"FolderOfAnotherOwner",
                 [](Fixture& f) {
                     if (IsRoot())
                         f.otherUser = true;  // the folder stays root's, open to read only
                     else
                         fs::permissions(f.data, fs::perms::owner_read | fs::perms::owner_exec);
                     return std::string();
                 },
                 [](Fixture& f) {
                     f.otherUser = false;
                     fs::permissions(f.data, fs::perms::owner_all);
                 },
                 "the folder cannot be written (Permission denied)"});
    c.push_back({"ReadOnlyMount",
                 [](Fixture& f) {
                     std::string why = Mount(f, f.data.string(), nullptr, f.data, nullptr, MS_BIND);
                     if (why.empty() &&
                         mount("none", f.data.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                         why = std::string("cannot remount read-only: ") + std::strerror(errno);
                     return why;
                 },
                 [](Fixture& f) {
                     umount2(f.data.c_str(), 0);
                     f.mounts.clear();
                 },
                 "Read-only file system"});
    c.push_back({"FullDisk",
                 [](Fixture& f) {
                     // A small volume of its own, seeded, then filled to the last block.
                     fs::path moved = f.root / "seeded";
                     fs::rename(f.data, moved);
                     fs::create_directory(f.data);
                     if (std::string why = Mount(f, "tmpfs", "tmpfs", f.data, "size=512k", 0); !why.empty()) {
                         fs::remove(f.data);
                         fs::rename(moved, f.data);
                         return why;
                     }
                     for (const auto& item : fs::directory_iterator(moved))
                         fs::copy(item.path(), f.data / item.path().filename());
                     std::ofstream fill(f.data / "fill", std::ios::binary);
                     const std::string block(4096, 'f');
                     while (fill.write(block.data(), block.size())) fill.flush();
                     return std::string();
                 },
                 [](Fixture& f) { fs::remove(f.data / "fill"); }, "the disk is full"});
    return c;
}

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class StoreFaultTest : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        f.root = dir.path();
        f.data = dir.path() / "data";
        fs::permissions(f.root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        fs::create_directories(f.data);
        std::ofstream(f.root / "alert.txt")
            << "frames 2\nexpect text Canvas/Alert/Window/Message \"" << kAlert << "\"\n";
        std::ofstream(f.root / "no-alert.txt") << "frames 2\nexpect missing Canvas/Alert\n";
        Seed(f.data, pass);
    }
    void TearDown() override {
        for (const fs::path& at : f.mounts) umount2(at.c_str(), MNT_DETACH);
        Log::SetEcho(true);
    }

    quality::ProcessResult Run(std::vector<std::string> argv) const {
        if (f.otherUser) {
            const std::string id = std::to_string(kOtherUid);
            argv.insert(argv.begin(), {kSetpriv, "--reuid=" + id, "--regid=" + id, "--clear-groups"});
        }
        return quality::RunProcess(argv, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    }
    quality::ProcessResult Tool(std::vector<std::string> args) const {
        args.insert(args.begin(), {LUMEKO_STORE_TOOL, "--data-dir", f.data.string()});
        return Run(args);
    }

    lumeko::testing::TempDir dir;
    Fixture f;
    const std::string pass = Pass();
};

TEST_P(StoreFaultTest, ProgressIsShownTheFileIsKeptAndSavingResumes) {
    const Fault& fault = GetParam();
    if (const std::string why = fault.make(f); !why.empty()) GTEST_SKIP() << fault.name << ": " << why;
    if (f.otherUser && access(kSetpriv, X_OK) != 0) GTEST_SKIP() << "no " << kSetpriv << " to run as another user";
    if (f.otherUser) {
        if (const std::string why = OtherUserCannotReachThePrograms(); !why.empty()) GTEST_SKIP() << why;
    }
    const std::map<std::string, std::string> before = StoreFiles(f.data);

    // The game: the saved progress is read, the player is told once, and nothing of the store changes.
    const quality::ProcessResult game = Run({LUMEKO_GAME, "--headless", "--data-dir", f.data.string(), "--script",
                                             (f.root / (fault.reason ? "alert.txt" : "no-alert.txt")).string()});
    const std::string said = game.err + ReadAll(f.data / "lumeko.log");
    EXPECT_EQ(game.signal, 0) << game.err;
    EXPECT_EQ(game.exitCode, 0) << said;
    if (fault.reason) {
        EXPECT_NE(said.find("settings store " + (f.data / SettingsStore::kFileName).string() + ": cannot be written ("),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(fault.reason), std::string::npos) << "the reason is not named:\n" << said;
    }
    EXPECT_EQ(said.find("moved aside"), std::string::npos) << said;

    // The tool reads what the game reads and refuses to report a write it could not save.
    const quality::ProcessResult get = Tool({"get", "LevelReached"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "7\n");
    const quality::ProcessResult gems = Tool({"secure-get", "GemNumbers"});
    EXPECT_EQ(gems.out, "250\n") << gems.err;
    const quality::ProcessResult list = Tool({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("LevelReached\tint\t7"), std::string::npos) << list.out;
    for (const char* command : {"set", "secure-set"}) {
        const quality::ProcessResult set = Tool({command, command == std::string("set") ? "Music" : "GemNumbers", "9"});
        if (fault.reason) {
            EXPECT_EQ(set.exitCode, 1) << command << " reported a write it could not save";
            EXPECT_NE(set.err.find(fault.reason), std::string::npos) << command << ":\n" << set.err;
        } else {
            EXPECT_EQ(set.exitCode, 0) << set.err;
        }
    }

    if (fault.reason) {
        // Every file of the store as it was: none moved, none written. SQLite may add a -shm of its own.
        std::map<std::string, std::string> after = StoreFiles(f.data);
        if (!before.count("settings.sqlite3-shm")) after.erase("settings.sqlite3-shm");
        if (const auto wal = after.find("settings.sqlite3-wal");
            !before.count("settings.sqlite3-wal") && wal != after.end() && wal->second == "file ")
            after.erase(wal);
        std::string names;
        for (const auto& [name, what] : after)
            names += " " + name + (before.count(name) && before.at(name) == what ? "" : "*");
        EXPECT_TRUE(after == before) << "the store's files changed (* changed or new):" << names;
    }

    // With the fault gone, saving works again and the earlier progress is still there.
    fault.undo(f);
    const quality::ProcessResult set = Tool({"set", "LevelReached", "8", "--int"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(Tool({"get", "LevelReached"}).out, "8\n");
    EXPECT_EQ(Tool({"secure-get", "GemNumbers"}).out, fault.reason ? "250\n" : "9\n");
}

TEST_F(StoreFaultTest, AStoreThatCannotBeReadIsAnErrorForEveryCommand) {
    const fs::path file = f.data / SettingsStore::kFileName;
    fs::permissions(file, fs::perms::none);
    if (IsRoot()) {
        if (access(kSetpriv, X_OK) != 0) GTEST_SKIP() << "no " << kSetpriv << " to run as another user";
        if (const std::string why = OtherUserCannotReachThePrograms(); !why.empty()) GTEST_SKIP() << why;
        ChownTree(f.data, kOtherUid);
        ASSERT_EQ(chown(file.c_str(), 0, 0), 0);
        f.otherUser = true;
    }
    const std::map<std::string, std::string> before = StoreFiles(f.data);
    const std::vector<std::vector<std::string>> commands = {{"list"},
                                                            {"get", "LevelReached"},
                                                            {"secure-get", "GemNumbers"},
                                                            {"set", "Music", "1"},
                                                            {"secure-set", "GemNumbers", "1"}};
    for (const std::vector<std::string>& command : commands) {
        const quality::ProcessResult r = Tool(command);
        EXPECT_EQ(r.exitCode, 1) << command[0] << ":\n" << r.out << r.err;
        EXPECT_EQ(r.out, "") << command[0];
        EXPECT_NE(r.err.find("settings.sqlite3 cannot be"), std::string::npos) << command[0] << ":\n" << r.err;
    }
    EXPECT_TRUE(StoreFiles(f.data) == before) << "the store's files changed";
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, ::testing::ValuesIn(Faults()),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumeko
