// The primitives against the published test vectors of their standards, and the strictness of the checks
// that stand between an altered entry and the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/crypto/Base64.h"
#include "platform/crypto/DesCbc.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/crypto/Utf8.h"

namespace lumeko {
namespace {

std::string Hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

TEST(Md5, MatchesRfc1321TestSuiteInUppercase) {
    const struct {
        std::string text, name;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases) EXPECT_EQ(Md5HexUpper(c.text), c.name) << '"' << c.text << '"';
}

TEST(Base64, EncodesRfc4648ExamplesAndDecodesThemBack) {
    const struct {
        std::string bytes, text;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {std::string("\0\xff\xfe", 3), "AP/+"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, DecodeRefusesAnythingItWouldNotHaveWritten) {
    const char* cases[] = {
        "Zg",            // padding missing
        "Zg=",           // length not a multiple of 4
        "Zm9v\n",        // line break
        " Zm9v",         // leading space
        "Zm 9v",         // inner space
        "Zh==",          // non-zero bits in the unused tail
        "Zm9=",          // the same, one padding character
        "Z===",          // three padding characters
        "====",          // padding only
        "Zm=v",          // padding inside
        "Zm9vYg==Zm9v",  // data after padding
        "Zm9-",          // URL-safe alphabet
        "Zm9_",
        "Zm9\xc3\xa9",  // non-ASCII
    };
    for (const char* text : cases) EXPECT_FALSE(Base64Decode(text).has_value()) << '"' << text << '"';
}

TEST(Pbkdf2HmacSha1, MatchesRfc6070) {
    const struct {
        std::string password, salt;
        unsigned iterations;
        std::size_t length;
        std::string key;
    } cases[] = {
        {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
        // A key longer than a SHA-1 block is hashed first; a salt past 55 bytes spills into a second block;
        // a key of exactly one block is used as it is.
        {std::string(65, 'p') + "longer than one block", std::string(60, 's'), 3, 45,
         "cef01aa2412c51ec2bc782c3ee212aa301a668e3f409ccd150c9fbaa7e50e3b526740cf61c2b988bd73339c4ed"},
        {std::string(64, 'x'), "", 1000, 8, "0ecfd4e9ed18d0af"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(Pbkdf2HmacSha1(c.password, c.salt, c.iterations, c.length)), c.key) << c.iterations;
    }
    EXPECT_THROW(Pbkdf2HmacSha1("p", "s", 0, 8), std::invalid_argument);
    EXPECT_THROW(Pbkdf2HmacSha1("p", "s", 1, 0), std::invalid_argument);
}

// In CBC the first plain block is D(C1) xor IV, so changing IV byte i changes plain byte i to order:
// a one-block cipher text decrypts to any padding we like without knowing how to encrypt it.
std::string IvGiving(const std::string& iv, const std::string& plainBlock, const std::string& wanted) {
    std::string result = iv;
    for (std::size_t i = 0; i < 8; ++i) result[i] = static_cast<char>(iv[i] ^ plainBlock[i] ^ wanted[i]);
    return result;
}

TEST(DesCbc, PaddingRemovalIsStrict) {
    const std::string key = "8bytekey", iv = "initvect";
    const std::string cipher = DesCbcPkcs7Encrypt(key, iv, "ABCDE");  // one block: "ABCDE\3\3\3"
    ASSERT_EQ(cipher.size(), 8u);
    const std::string padded = "ABCDE\3\3\3";
    ASSERT_EQ(DesCbcPkcs7Decrypt(key, iv, cipher), "ABCDE");

    const struct {
        const char* what;
        std::string block;
        std::optional<std::string> plain;
    } cases[] = {
        {"last byte 0", std::string("ABCDEFG\0", 8), std::nullopt},
        {"last byte 9", "ABCDEFG\x09", std::nullopt},
        {"last byte 255", "ABCDEFG\xff", std::nullopt},
        {"pad bytes differ", "ABCDE\2\3\3", std::nullopt},
        {"pad of 8 with one 7", "\x08\x08\x08\x07\x08\x08\x08\x08", std::nullopt},
        {"pad of 1", "ABCDEFG\1", "ABCDEFG"},
        {"pad of 2", "ABCDEF\2\2", "ABCDEF"},
        {"whole block of padding", std::string(8, '\x08'), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesCbcPkcs7Decrypt(key, IvGiving(iv, padded, c.block), cipher), c.plain) << c.what;
    }
}

TEST(DesCbc, RefusesCipherTextsThatAreNotWholeBlocks) {
    const std::string key = "8bytekey", iv = "initvect";
    const std::string cipher = DesCbcPkcs7Encrypt(key, iv, "0123456789");
    ASSERT_EQ(cipher.size(), 16u);
    EXPECT_FALSE(DesCbcPkcs7Decrypt(key, iv, "").has_value());
    EXPECT_FALSE(DesCbcPkcs7Decrypt(key, iv, cipher.substr(0, 15)).has_value());
    EXPECT_FALSE(DesCbcPkcs7Decrypt(key, iv, cipher + "x").has_value());
}

TEST(DesCbc, KeyAndIvMustBeEightBytes) {
    EXPECT_THROW(DesCbcPkcs7Encrypt("short", "initvect", "x"), std::invalid_argument);
    EXPECT_THROW(DesCbcPkcs7Decrypt("8bytekey", "nine byte", "12345678"), std::invalid_argument);
}

TEST(DesCbc, WeakKeysAreUsedAsTheyAre) {
    // 0101...01 is weak: nettle says so, but PBKDF2 may produce such a key and the entry must still be
    // readable. A weak key makes DES its own inverse, so encrypting the first cipher block again (with a
    // zero IV and no chaining) gives the first plain block back: proof the key was used unchanged.
    const std::string weak(8, '\x01'), iv(8, '\0');
    const std::string cipher = DesCbcPkcs7Encrypt(weak, iv, "weak key");
    EXPECT_EQ(DesCbcPkcs7Decrypt(weak, iv, cipher), "weak key");
    EXPECT_EQ(DesCbcPkcs7Encrypt(weak, iv, cipher.substr(0, 8)).substr(0, 8), "weak key");
}

TEST(Utf8, AcceptsWellFormedTextOnly) {
    const struct {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ASCII with NUL", std::string("a\0b", 3), true},
        {"accents and star", "Caf\xc3\xa9 \xe2\x98\x85", true},
        {"four bytes (U+1F600)", "\xf0\x9f\x98\x80", true},
        {"U+10FFFF", "\xf4\x8f\xbf\xbf", true},
        {"stray continuation", "\x80", false},
        {"truncated star", "\xe2\x98", false},
        {"overlong slash", "\xc0\xaf", false},
        {"overlong three bytes", "\xe0\x80\xaf", false},
        {"surrogate U+D800", "\xed\xa0\x80", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lead byte F5", "\xf5\x80\x80\x80", false},
        {"lead without continuation", "\xc3(", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
}

TEST(RandomBytes, GivesTheCountAskedForAndDiffersBetweenDraws) {
    EXPECT_EQ(RandomBytes(0), "");
    const std::string a = RandomBytes(16), b = RandomBytes(16);
    EXPECT_EQ(a.size(), 16u);
    EXPECT_NE(a, b);  // equal 128-bit draws would mean a broken source, not bad luck
    // The generator serves at most 256 bytes a call: a longer draw is filled to its end, block by block.
    const std::string big = RandomBytes(600);
    ASSERT_EQ(big.size(), 600u);
    EXPECT_NE(big.substr(0, 256), big.substr(256, 256));
    EXPECT_NE(big.substr(512), std::string(88, '\0'));
}

}  // namespace
}  // namespace lumeko
