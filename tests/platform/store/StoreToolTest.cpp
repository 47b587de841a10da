// lumeko-store run as support would run it, against a data folder and a settings folder of the test's own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/SecurePrefs.h"
#include "platform/crypto/SecureCipher.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/TempDir.h"

// Spawns the command-line tool as a separate process and checks its exit code, its captured output
// and what it leaves on disk. The fixture's Run puts the test's own folders in front of the
// arguments and hands over to RunTool, which does the spawning; a test that needs another folder
// calls RunTool directly. Tool runs share state only through the data folder, so a value set by
// one process has to be read back from disk by the next. Two tests also open that store inside the
// test process through SettingsStore::SetMain, and set it back to null before the tool runs again.
extern char** environ;

namespace lumeko {
namespace {

struct Result {
    // Stays -1 when the tool could not be started and becomes -1 when a signal ended it, so
    // neither is mistaken for a real exit status, which lies between 0 and 255.
    int exitCode = -1;
    std::string out, err;
};

// Runs the tool with these arguments; extraEnv entries ("NAME=value") are added to the environment.
Result RunTool(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    // Kept apart from the data folder, because one test demands that the data folder is still
    // empty after a run.
    testing::TempDir capture;
    const std::string outFile = (capture.path() / "out").string(), errFile = (capture.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Applied in the child only, so the test's own output is untouched. With files in place of
    // pipes the tool can print any amount while the parent just waits, and nothing has to be
    // drained meanwhile.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Holds borrowed pointers: the strings in args must outlive the spawn call, and the list must
    // end in a null pointer.
    std::vector<char*> argv = {const_cast<char*>(LUMEKO_STORE_TOOL)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        // An override inherited from the developer's shell would win over the fixture's
        // settings.json. rfind with position 0 matches at the start only: "LUMEKO_SETTING_a=1" is
        // dropped, "X_LUMEKO_SETTING_a=1" is kept. The entries in extraEnv are added after this
        // filter, so they do reach the tool.
        if (std::string_view(*e).rfind("LUMEKO_SETTING_", 0) != 0) env.push_back(*e);
    }
    for (const std::string& e : extraEnv) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    Result result;
    pid_t pid = -1;
    // posix_spawn returns an error number rather than setting errno; pid may be waited for only
    // when it returns 0.
    if (posix_spawn(&pid, LUMEKO_STORE_TOOL, &actions, nullptr, argv.data(), env.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream o(outFile), e(errFile);
    // The child has ended by now, so the files are complete. A file that was never created reads
    // as an empty string.
    result.out.assign(std::istreambuf_iterator<char>(o), {});
    result.err.assign(std::istreambuf_iterator<char>(e), {});
    return result;
}

class StoreToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The unnamed stream closes at the end of this statement, so the JSON is on disk before
        // any tool run. Tests that decrypt in their own process must use this same pass phrase.
        std::ofstream(config.path() / "settings.json") << R"({"securePrefsPass": "tooltestpass"})";
    }

    Result Run(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
        // These options go in front of the subcommand: {"get", "music"} becomes --data-dir D
        // --config C get music. That is why args is taken by value.
        args.insert(args.begin(), {"--data-dir", data.path().string(), "--config", config.path().string()});
        return RunTool(args, env);
    }

    testing::TempDir data, config;
};

TEST_F(StoreToolTest, PlainAndSecureEntriesRoundTrip) {
    // Values that a command line or an encoding could spoil: -1 looks like an option, "Café ★"
    // holds multi-byte characters, and an empty secure value must still count as an entry, printed
    // as a bare newline.
    const struct {
        std::vector<std::string> set, get;
        std::string printed;
    } cases[] = {
        {{"set", "music", "1", "--int"}, {"get", "music"}, "1\n"},
        {{"set", "todayDate", "-1", "--int"}, {"get", "todayDate"}, "-1\n"},
        {{"set", "name", "Café ★"}, {"get", "name"}, "Café ★\n"},
        {{"secure-set", "GemNumbers", "250"}, {"secure-get", "GemNumbers"}, "250\n"},
        {{"secure-set", "note", ""}, {"secure-get", "note"}, "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set[1]);
        const Result set = Run(c.set);
        ASSERT_EQ(set.exitCode, 0) << set.err;
        const Result get = Run(c.get);
        EXPECT_EQ(get.exitCode, 0) << get.err;
        EXPECT_EQ(get.out, c.printed);
    }
}

TEST_F(StoreToolTest, SecureEntriesAreTheGamesOwn) {
    // Written by the tool, read by the game's code, and the other way round.
    ASSERT_EQ(Run({"secure-set", "IsUserWinLevel12", "1"}).exitCode, 0);
    {
        // SecurePrefs takes no store argument and works on the main one, so the tool's folder has
        // to be made the main store first.
        SettingsStore::SetMain(SettingsStore::Open(data.path()));
        EXPECT_EQ(SecurePrefs::GetString("IsUserWinLevel12", "tooltestpass"), "1");
        SecurePrefs::SetString("LevelReceivedKeysNumber12", "3", "tooltestpass");
        SettingsStore::SetMain(nullptr);
    }
    const Result get = Run({"secure-get", "LevelReceivedKeysNumber12"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "3\n");
}

TEST_F(StoreToolTest, ListShowsLogicalNamesOfSecureEntries) {
    ASSERT_EQ(Run({"set", "sfx", "0", "--int"}).exitCode, 0);
    ASSERT_EQ(Run({"set", "TutorSection_0", "plain text"}).exitCode, 0);
    ASSERT_EQ(Run({"secure-set", "HintSpotUnlocked1509", "1"}).exitCode, 0);
    ASSERT_EQ(Run({"secure-set", "IsChapterUnlooked10", "1"}).exitCode, 0);
    ASSERT_EQ(Run({"secure-set", "customKey", "x"}).exitCode, 0);

    // Secure entries are stored under the MD5 of their name, which cannot be turned back. The tool
    // can only hash names it knows and compare, so customKey shows as "?" until --key supplies the
    // name.
    const std::string hint = SecurePrefs::GenerateMD5("HintSpotUnlocked1509");
    const std::string chapter = SecurePrefs::GenerateMD5("IsChapterUnlooked10");
    const std::string custom = SecurePrefs::GenerateMD5("customKey");
    {
        // Sealed again under an IV whose padding check the wrong pass phrase below fails: with the tool's
        // random IV it passes about once in 250 runs and the entry reads as stray bytes.
        const std::string sealed = SecureCipher().EncryptWithIv("1", "tooltestpass", "fixed iv");
        std::string plain;
        // Text, pass phrases and IV are all fixed here, so this check gives the same answer on
        // every run.
        ASSERT_FALSE(SecureCipher().TryDecrypt(sealed, "wrongpass", plain)) << "pick another IV";
        SettingsStore::SetMain(SettingsStore::Open(data.path()));
        // Goes through SettingsStore under the hashed key, because SecurePrefs would encrypt the
        // sealed text a second time.
        SettingsStore::Main().SetString(hint, sealed);
        SettingsStore::SetMain(nullptr);
    }
    const Result list = Run({"list"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("sfx\tint\t0\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("TutorSection_0\tstring\tplain text\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find(hint + "\tsecure HintSpotUnlocked1509\t1\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find(chapter + "\tsecure IsChapterUnlooked10\t1\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find(custom + "\tsecure ?\tx\n"), std::string::npos) << list.out;

    const Result named = Run({"list", "--key", "customKey"});
    EXPECT_NE(named.out.find(custom + "\tsecure customKey\tx\n"), std::string::npos) << named.out;

    // Under another pass phrase the entries are listed, but as what they are: undecryptable.
    const Result wrong = Run({"list"}, {"LUMEKO_SETTING_securePrefsPass=wrongpass"});
    ASSERT_EQ(wrong.exitCode, 0) << wrong.err;
    EXPECT_NE(wrong.out.find(hint + "\tsecure HintSpotUnlocked1509\t(not readable) "), std::string::npos) << wrong.out;
    // Without a name or a successful decryption nothing marks customKey as a secure entry, so no
    // row may carry the "secure ?" label now.
    EXPECT_EQ(wrong.out.find("\tsecure ?"), std::string::npos) << wrong.out;
}

TEST_F(StoreToolTest, PassPhraseComesFromTheEnvironmentOverride) {
    ASSERT_EQ(Run({"secure-set", "GemNumbers", "7"}, {"LUMEKO_SETTING_securePrefsPass=releasepass"}).exitCode, 0);
    // Run without the override, the tool falls back to the pass phrase in settings.json. Failing
    // here shows that the write above really used the one from the environment.
    const Result withFile = Run({"secure-get", "GemNumbers"});
    EXPECT_EQ(withFile.exitCode, 1);
    EXPECT_NE(withFile.err.find("cannot be decrypted"), std::string::npos) << withFile.err;
    // Neither pass phrase may turn up in the message, which a user could pass on to support.
    EXPECT_EQ(withFile.err.find("releasepass"), std::string::npos);
    EXPECT_EQ(withFile.err.find("tooltestpass"), std::string::npos);
    const Result withEnv = Run({"secure-get", "GemNumbers"}, {"LUMEKO_SETTING_securePrefsPass=releasepass"});
    EXPECT_EQ(withEnv.out, "7\n");
}

TEST_F(StoreToolTest, BadUseFailsClearlyAndCreatesNothing) {
    const std::string missingDir = (data.path() / "typo").string();
    // Called directly, since Run would put the fixture's existing folder in front.
    const Result noDir = RunTool({"--data-dir", missingDir, "list"});
    EXPECT_EQ(noDir.exitCode, 1);
    EXPECT_NE(noDir.err.find("does not exist"), std::string::npos) << noDir.err;
    EXPECT_FALSE(std::filesystem::exists(missingDir));

    // The two integer rows fail for different reasons: "12x" has trailing text, while 99999999999
    // is all digits but above the 32-bit maximum of 2147483647.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "subcommand is required"},
        {{"get"}, "KEY"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"set", "music", "12x", "--int"}, "not a 32-bit integer"},
        {{"set", "music", "99999999999", "--int"}, "not a 32-bit integer"},
        {{"get", "absent"}, "no entry \"absent\""},
        {{"secure-get", "absent"}, "no secure entry \"absent\""},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_NE(r.exitCode, 0) << c.message;
        // A tool that never started would also give a non-zero code, namely -1. Only the message
        // shows that it ran and refused.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    const Result noSettings = RunTool({"--data-dir", data.path().string(), "--config", missingDir, "secure-get", "x"});
    EXPECT_EQ(noSettings.exitCode, 1);
    EXPECT_NE(noSettings.err.find("settings.json"), std::string::npos) << noSettings.err;
}

TEST_F(StoreToolTest, ReadingAFolderWithoutAStoreCreatesNone) {
    const std::vector<std::vector<std::string>> reads = {{"list"}, {"get", "music"}, {"secure-get", "GemNumbers"}};
    for (const auto& read : reads) {
        const Result r = Run(read);
        EXPECT_EQ(r.out, "") << read[0];
        EXPECT_NE(r.err.find("holds no settings.sqlite3: nothing is saved there"), std::string::npos) << r.err;
        // Checked after each command, so a leftover file is blamed on the command that made it.
        EXPECT_TRUE(std::filesystem::is_empty(data.path())) << read[0] << " left files behind";
    }
    EXPECT_EQ(Run({"list"}).exitCode, 0) << "an empty listing is the truth";
}

TEST_F(StoreToolTest, SecureSetRefusesValuesTheGameWouldMisread) {
    // The rule depends on the key's name, including names that end in a level number. GemNumbers
    // takes 0 but not -5, IsUserWinLevel3 does not take 2, and customKey, which has no rule, takes
    // the same -5.
    const struct {
        const char* key;
        const char* value;
        bool accepted;
    } cases[] = {
        {"GemNumbers", "-5", false},      {"GemNumbers", "12x", false},      {"GemNumbers", "99999999999", false},
        {"GemNumbers", "0", true},        {"LevelKeysNumber3", "-1", false}, {"LevelReceivedKeysNumber3", "2", true},
        {"IsUserWinLevel3", "2", false},  {"IsChapterUnlooked2", "1", true}, {"HintSpotUnlocked12", "yes", false},
        {"placedItems", "0,3;1,2", true}, {"customKey", "-5", true},
    };
    for (const auto& c : cases) {
        const Result r = Run({"secure-set", c.key, c.value});
        EXPECT_EQ(r.exitCode, c.accepted ? 0 : 1) << c.key << " " << c.value << ": " << r.err;
        if (!c.accepted) {
            EXPECT_NE(r.err.find(c.value), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(Run({"secure-get", "GemNumbers"}).out, "0\n") << "only the accepted value was written";
}

TEST_F(StoreToolTest, ListKeepsEveryEntryOnOneLine) {
    ASSERT_EQ(Run({"set", "two\nlines", "tab\there\\"}).exitCode, 0);
    ASSERT_EQ(Run({"set", "music", "1", "--int"}).exitCode, 0);
    const Result list = Run({"list"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // Compared whole, so order counts too: music comes first although it was stored second. The
    // newline and tab become \n and \t, and the final backslash is doubled, so a real backslash
    // before an n cannot be read as a newline.
    EXPECT_EQ(list.out, "music\tint\t1\ntwo\\nlines\tstring\ttab\\there\\\\\n");
}

TEST_F(StoreToolTest, APseudoFileSystemIsNotCalledAFullDisk) {
    // /proc exists, so the check for a missing folder passes and the failure comes later, when the
    // store file cannot be created there.
    const Result r = RunTool({"--data-dir", "/proc", "set", "music", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.find("full"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists("/proc/settings.sqlite3"));
}

}  // namespace
}  // namespace lumeko
