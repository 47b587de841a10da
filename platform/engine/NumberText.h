// Decimal text of floating-point numbers, as std::from_chars and std::to_chars give it: the C locale's
// form whatever the process locale, and the shortest text that reads back as the same number.
//
// A few standard libraries (the web build's among them) lack the floating-point overloads of those two;
// these calls are the same on every target, and use the standard ones wherever they exist.
#pragma once

#include <string>
#include <string_view>

namespace lumeko {

/// Reads all of `text` as a number in from_chars' general form (no leading blank or '+'); false when some
/// of it is not part of the number or the number is out of range.
bool ParseDouble(std::string_view text, double& out);

/// The shortest decimal text that reads back as `value` (to_chars' plain form: "0.5", "1e+20", "-3").
std::string FormatDouble(double value);

/// The same two without the standard library's floating-point text functions: what the calls above use
/// where those are missing. Exposed so that tests hold them to the standard's results.
bool ParseDoublePortable(std::string_view text, double& out);
std::string FormatDoublePortable(double value);

}  // namespace lumeko
