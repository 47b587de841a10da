// The secure entry format against vectors written independently with pycryptodome (gen_vectors.py), and
// what reaches the game when an entry is altered or read under another pass phrase.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/crypto/Base64.h"
#include "platform/crypto/DesCbc.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/SecureCipher.h"
#include "platform/crypto/Utf8.h"
#include "platform/engine/Log.h"

namespace lumeko {
namespace {

// Takes two digits at a time, so "0a1f" gives the bytes 0x0A and 0x1F. The `i + 1` bound drops a
// single digit left over at the end, and std::stoi throws on a pair in which it finds no hex
// digit.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A missing or damaged file makes json::parse throw, so the test that asked for the vectors fails
// instead of running on none.
nlohmann::json Vectors() {
    std::ifstream in(LUMEKO_TEST_DIR "/platform/crypto/vectors.json");
    return nlohmann::json::parse(in);
}

// Failed reads log a line each; the sweeps below would flood the test output.
class SecureCipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Echo and capture are switched on Log itself, not on an object of this test, so TearDown
        // has to put both back or later tests would run with them changed.
        Log::SetEcho(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetEcho(true);
    }
    const SecureCipher cipher{};
};

TEST_F(SecureCipherTest, ReadsAndWritesTheIndependentVectors) {
    const nlohmann::json vectors = Vectors();
    // The loop below would pass without checking anything if the list were empty.
    ASSERT_GE(vectors["cipher"].size(), 30u);
    for (const auto& v : vectors["cipher"]) {
        const std::string password = v["password"], value = v["value"], text = v["text"];
        const std::string iv = FromHex(v["iv"]);
        SCOPED_TRACE("password \"" + password + "\", value \"" + value + "\"");
        // The IV doubles as the salt, and 8 bytes is the DES key length. Checking the key by
        // itself tells a derivation error from one in the cipher or the text format.
        EXPECT_EQ(Pbkdf2HmacSha1(password, iv, SecureCipher::kIterations, 8), FromHex(v["key"]));
        std::string plain = "not cleared";
        EXPECT_TRUE(cipher.TryDecrypt(text, password, plain));
        EXPECT_EQ(plain, value);
        // With the IV given there is one possible result, so the whole text can be compared.
        EXPECT_EQ(cipher.EncryptWithIv(value, password, iv), text);
    }
    for (const auto& v : vectors["md5"]) EXPECT_EQ(Md5HexUpper(v["text"].get<std::string>()), v["name"]);
}

TEST_F(SecureCipherTest, EveryWriteDrawsAFreshIv) {
    const std::string a = cipher.Encrypt("25", "pass"), b = cipher.Encrypt("25", "pass");
    EXPECT_NE(a, b);
    const std::optional<std::string> bytesA = Base64Decode(a), bytesB = Base64Decode(b);
    ASSERT_TRUE(bytesA && bytesB);
    // The IV is stored as the first 8 bytes, so this compares the two IVs themselves.
    EXPECT_NE(bytesA->substr(0, 8), bytesB->substr(0, 8));
    std::string plain;
    EXPECT_TRUE(cipher.TryDecrypt(a, "pass", plain));
    EXPECT_EQ(plain, "25");
    EXPECT_TRUE(cipher.TryDecrypt(b, "pass", plain));
    EXPECT_EQ(plain, "25");
}

TEST_F(SecureCipherTest, EmptyPassPhraseIsRefusedEmptyValueIsNot) {
    EXPECT_THROW(cipher.Encrypt("1", ""), std::invalid_argument);
    // The string is seven characters long, one short of the 8-byte DES block an IV has to fill.
    EXPECT_THROW(cipher.EncryptWithIv("1", "pass", "7 bytes"), std::invalid_argument);
    std::string plain = "x";
    // PKCS#7 pads an empty value to one full block, so it is a real entry: reading it succeeds,
    // and the success flag is what sets it apart from a failure, which also leaves "".
    EXPECT_TRUE(cipher.TryDecrypt(cipher.Encrypt("", "pass"), "pass", plain));
    EXPECT_EQ(plain, "");
    plain = "x";
    // Writing under an empty pass phrase throws, but reading under one reports false and clears
    // the output.
    EXPECT_FALSE(cipher.TryDecrypt(cipher.Encrypt("1", "pass"), "", plain));
    EXPECT_EQ(plain, "");
}

TEST_F(SecureCipherTest, AlteredEntriesReadAsEmptyAndSayWhyWithoutSecrets) {
    // A fixed IV keeps the garbled decryptions the same on every run.
    const std::string password = "hunter2hunter2", value = "Secret 1234 ★ and more!";
    const std::string good = cipher.EncryptWithIv(value, password, "fixed iv");
    const std::optional<std::string> decoded = Base64Decode(good);
    ASSERT_TRUE(decoded);
    const std::string bytes = *decoded;  // IV + 4 blocks
    // The value is 25 bytes, as the star takes three in UTF-8; 7 bytes of padding bring it to 32,
    // with the 8-byte IV in front.
    ASSERT_EQ(bytes.size(), 8u + 32u);
    auto flipped = [&](std::size_t at) {
        std::string b = bytes;
        b[at] = static_cast<char>(b[at] ^ 0x01);
        return Base64Encode(b);
    };

    // CBC decides which check catches a change. Flipping byte 8 garbles the first plain block and
    // one bit of the second but leaves the padding intact, so the UTF-8 check has to refuse it.
    // Without its last block the plain text ends in the "e" of "more", which is no padding count.
    // Cutting four Base64 characters drops one byte, leaving 31 bytes of cipher text.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty text"},
        {"not Base64", "this is not base64!", "not Base64"},
        {"line break added", good + "\n", "not Base64"},
        {"IV only", Base64Encode(bytes.substr(0, 8)), "wrong length"},
        {"IV and half a block", Base64Encode(bytes.substr(0, 12)), "wrong length"},
        {"last block cut off", Base64Encode(bytes.substr(0, 32)), "bad padding"},
        {"last Base64 group cut off", good.substr(0, good.size() - 4), "wrong length"},
        {"flipped bit in the last block", flipped(bytes.size() - 1), "bad padding"},
        {"flipped bit in the first block", flipped(8), "not UTF-8 text"},
        {"extra block", Base64Encode(bytes + bytes.substr(8, 8)), "bad padding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts a new capture for each case, since the check below expects exactly one line.
        Log::StartCapture();
        std::string plain = "not cleared";
        EXPECT_FALSE(cipher.TryDecrypt(c.text, password, plain));
        EXPECT_EQ(plain, "");
        const std::vector<std::string> lines = Log::Captured();
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 matches at the start only, so the line may go on after the reason.
        EXPECT_EQ(lines[0].rfind(std::string("secure entry not readable: ") + c.reason, 0), 0u) << lines[0];
        EXPECT_EQ(lines[0].find(password), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("Secret"), std::string::npos) << lines[0];
    }
}

TEST_F(SecureCipherTest, WrongPassPhraseNeverYieldsGarbage) {
    // With a wrong key about one cipher text in 250 still ends in valid padding; those decryptions are the
    // ones that could hand random bytes to the game. Count them with the raw primitives so the test shows it
    // really met some, and check that TryDecrypt turned every one into "" unless it happened to be UTF-8.
    int paddingPassed = 0, readAsText = 0;
    for (int i = 0; i < 2500; ++i) {
        std::string iv(8, '\0');
        // Spreads the counter over the first four bytes, lowest first: 258 gives 2, 1, 0, 0. Each
        // round thus has its own IV, and through the salt its own wrong key, yet the sweep is the
        // same on every run.
        for (int b = 0; b < 4; ++b) iv[b] = static_cast<char>((i >> (8 * b)) & 0xFF);
        // The largest product, 2499 * 7919 = 19789581, fits an int. From i = 1263 on the value has
        // eight digits and needs a second block for its padding.
        const std::string value = std::to_string(i * 7919);
        const std::string text = cipher.EncryptWithIv(value, "right pass phrase", iv);

        const std::string wrongKey = Pbkdf2HmacSha1("wrong pass phrase", iv, SecureCipher::kIterations, 8);
        const std::optional<std::string> stored = Base64Decode(text);
        ASSERT_TRUE(stored) << i;
        // Skips the stored IV, which is passed separately. A set result means that the padding
        // check passed.
        const std::optional<std::string> raw = DesCbcPkcs7Decrypt(wrongKey, iv, stored->substr(8));
        std::string plain = "not cleared";
        const bool ok = cipher.TryDecrypt(text, "wrong pass phrase", plain);
        if (raw) ++paddingPassed;
        if (ok) {
            ++readAsText;
            ASSERT_TRUE(raw.has_value());
            EXPECT_EQ(plain, *raw);
            EXPECT_TRUE(IsValidUtf8(plain));
        } else {
            EXPECT_EQ(plain, "");
            if (raw) {
                EXPECT_FALSE(IsValidUtf8(*raw)) << "valid padding and UTF-8, yet refused: " << i;
            }
        }
    }
    // About ten of the 2500 rounds should pass the padding check by chance.
    EXPECT_GE(paddingPassed, 3) << "the sweep met too few wrong-key paddings to test anything";
    // Strictly less, so the UTF-8 check must have refused at least one of them.
    EXPECT_LT(readAsText, paddingPassed);
}

}  // namespace
}  // namespace lumeko
