/*
 * Checks the hand-written number conversions against the standard library at run time, so the
 * expected results come from std::from_chars and std::to_chars and not from a table. One test
 * parses a list of texts both ways and compares acceptance first, then value. The other formats a
 * list of doubles both ways and compares the characters.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/engine/NumberText.h"

namespace lumeko::test {
namespace {

// The portable forms stand in for the standard library's where it lacks them: they must take, refuse and
// write exactly what std::from_chars and std::to_chars do.
TEST(NumberTextTest, PortableParseAcceptsAndRefusesWhatFromCharsDoes) {
    // Besides plain numbers the list holds values too large or too small for a double, words for
    // infinity and NaN, and texts with a leading space, a plus sign, a hex prefix or trailing
    // characters.
    const char* texts[] = {"0",        "-0",    "1",     "-2.5",   ".5",       "5.",     "1e3",    "1E-3", "123.456e+7",
                           "0.1",      "1e308", "1e309", "-1e309", "4.9e-324", "1e-400", "inf",    "-INF", "nan",
                           "Infinity", "",      " 1",    "1 ",     "+1",       "0x10",   "-0x1p3", "1e",   "e5",
                           "--1",      "1..2",  "-",     ".",      "12abc",    "1,5",    "\t2"};
    for (const char* text : texts) {
        const std::string_view t(text);
        double expected = -7, got = -7;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), expected);
        // from_chars succeeds on a valid prefix: for "12abc" it reads 12 and stops at "a".
        // Requiring the end pointer to reach the end of the text turns that into a refusal, which
        // is the whole-text rule ParseDoublePortable follows.
        const bool standardOk = ec == std::errc() && p == t.data() + t.size();
        const bool portableOk = ParseDoublePortable(t, got);
        EXPECT_EQ(portableOk, standardOk) << '"' << text << '"';
        // A NaN is unequal even to itself, so for it only the acceptance is compared.
        if (standardOk && portableOk && !std::isnan(expected)) {
            EXPECT_EQ(got, expected) << '"' << text << '"';
        }
    }
}

TEST(NumberTextTest, PortableFormatWritesWhatToCharsDoes) {
    const double values[] = {0.0,    -0.0,    1.0,         -3.0,     0.5,
                             0.1,    1.0 / 3, 2.0 / 3,     10,       100,
                             1000,   10000,   100000,      1e15,     1e16,
                             1e20,   1e22,    123456789,   1.5e-7,   1e-5,
                             0.001,  2.5e-3,  1e300,       4.9e-324, std::numeric_limits<double>::max(),
                             -1e-10, 3.14159, 299792458.0, 7.0e10};
    for (double v : values) {
        char text[64];
        auto [end, ec] = std::to_chars(text, text + sizeof text, v);
        ASSERT_EQ(ec, std::errc());
        // Comparing text is stricter than comparing numbers: -0.0 equals 0.0 as a double, but "-0"
        // and "0" differ here.
        EXPECT_EQ(FormatDoublePortable(v), std::string(text, end)) << v;
    }
    EXPECT_EQ(FormatDoublePortable(std::numeric_limits<double>::infinity()), "inf");
}

}  // namespace
}  // namespace lumeko::test
