/*
 * Finds the nearest known spelling for a mistyped name and ties errors and values in JSON text to
 * places in that text. Name matching runs an edit distance over the known names, then rejects a
 * winner that is too far off to be a slip. Parsing checks nesting depth first, lets nlohmann do
 * the work, and turns its exceptions into a ContentError with a position. Value offsets come from
 * a separate scanner that walks the text again and checks no syntax, so it needs text that has
 * already parsed.
 */
#include "platform/engine/ContentHints.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/engine/JsonDepth.h"

namespace lumeko {

namespace {

// std::tolower is undefined for negative values other than EOF, which a plain char can hold for
// bytes above 127, hence the cast to unsigned char.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edit distance with adjacent swaps, letters compared without case: "raduis" is one slip from "radius".
std::size_t Distance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size(), m = b.size();
    // d[i][j] is the cost of turning the first i letters of `a` into the first j of `b`; row and
    // column 0 are pure deletions and insertions.
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // For "raduis" and "radius", d[5][5] becomes d[3][3] + 1 = 1. Without this step the
            // swap would cost 2, more than NearestName allows for six letters.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

// A small recursive scanner over text that nlohmann has already accepted, recording where each value is.
class OffsetScanner {
public:
    OffsetScanner(std::string_view text, std::map<std::string, std::size_t>& out) : text_(text), out_(out) {}

    void Value(const std::string& pointer, std::size_t at) {
        // `at` is passed in because a member is recorded at its key, which the scanner has already
        // gone past.
        out_.emplace(pointer, at);
        Space();
        if (i_ >= text_.size()) return;
        char c = text_[i_];
        if (c == '{') {
            ++i_;
            Space();
            // An empty object must return here, since the loop below expects a key at once.
            if (Peek('}')) return;
            while (i_ < text_.size()) {
                Space();
                std::size_t keyAt = i_;
                std::string key = String();
                Space();
                ++i_;  // ':'
                Space();
                Value(pointer + "/" + Escape(key), keyAt);
                Space();
                // Takes the separator after a member: '}' ends the object, a comma goes round
                // again. Scalars stop in front of it so that it is still there to read.
                if (i_ < text_.size() && text_[i_++] == '}') return;
            }
        } else if (c == '[') {
            ++i_;
            Space();
            if (Peek(']')) return;
            for (std::size_t index = 0; i_ < text_.size(); ++index) {
                Space();
                Value(pointer + "/" + std::to_string(index), i_);
                Space();
                if (i_ < text_.size() && text_[i_++] == ']') return;
            }
        } else if (c == '"') {
            String();
        } else {
            while (i_ < text_.size() && !std::strchr(",]} \t\r\n", text_[i_])) ++i_;
        }
    }
    std::size_t position() const { return i_; }
    void Space() {
        while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t' || text_[i_] == '\r' || text_[i_] == '\n'))
            ++i_;
    }

private:
    // Moves past the character when it matches, so the caller must not skip it again.
    bool Peek(char c) {
        if (i_ < text_.size() && text_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    std::string String() {
        std::string s;
        ++i_;  // the opening quote
        while (i_ < text_.size() && text_[i_] != '"') {
            // Taking the character after a backslash here keeps an escaped quote from ending the
            // string.
            if (text_[i_] == '\\' && i_ + 1 < text_.size()) {
                char e = text_[++i_];
                s.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
            } else {
                s.push_back(text_[i_]);
            }
            ++i_;
        }
        ++i_;  // the closing quote
        return s;
    }
    // JSON Pointer reserves '~' and '/', so the key "a/b" becomes "a~1b" and cannot be mistaken
    // for two levels.
    static std::string Escape(const std::string& key) {
        std::string out;
        for (char c : key) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out.push_back(c);
        }
        return out;
    }

    std::string_view text_;
    std::map<std::string, std::size_t>& out_;
    std::size_t i_ = 0;
};

}  // namespace

std::string NearestName(std::string_view wrong, const std::vector<std::string>& known) {
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& k : known) {
        std::size_t d = Distance(wrong, k);
        // The first name is taken whatever its distance; after that only a strictly nearer one
        // wins, so ties go to the earlier name in `known`.
        if (best.empty() || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    // Close enough to be a slip: one letter in four at most (one for short names), never the whole word. In a
    // path only the last part counts: "Prefabs/Nope" is not a slip of "Prefabs/Loop".
    std::string_view last = wrong.substr(wrong.rfind('/') == std::string_view::npos ? 0 : wrong.rfind('/') + 1);
    std::size_t allowed = std::max<std::size_t>(1, std::min(last.size(), best.size()) / 4);
    // The last test rejects a one-letter name that differs from the best match, and an empty one,
    // which the minimum allowance of 1 could let through.
    if (best.empty() || bestDistance > allowed || bestDistance >= last.size()) return {};
    return best;
}

std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& known) {
    std::string near = NearestName(wrong, known);
    return near.empty() ? std::string() : " (did you mean \"" + near + "\"?)";
}

TextPosition PositionAt(std::string_view text, std::size_t offset) {
    TextPosition p{1, 1};
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::optional<ContentError> ParseContentJson(const std::string& text, const std::string& file, nlohmann::json& out) {
    if (!JsonDepthWithin(text)) return ContentError{file, "", "", kJsonTooDeep};
    try {
        // A throw leaves `out` as it was, because the assignment happens only after parsing
        // succeeds.
        out = nlohmann::json::parse(text);
        return std::nullopt;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points at the character the parser could not take.
        std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        ContentError err{file, "", "", "not valid JSON"};
        TextPosition p = PositionAt(text, at);
        err.line = p.line;
        err.column = p.column;
        // Tested before text[at] is read, as there is no character to quote at the end.
        if (at >= text.size())
            err.message += ": the text ends too early";
        else
            err.message += std::string(": unexpected '") + text[at] + "'";
        return err;
    } catch (const nlohmann::json::exception&) {
        // The text is well formed but holds what no JSON value can be: a number beyond any double.
        return ContentError{file, "", "", "not valid JSON: a number is out of range"};
    }
}

// For {"a":[5,7]} the result is "" at 0, "/a" at 1, "/a/0" at 6 and "/a/1" at 8.
std::map<std::string, std::size_t> JsonOffsets(std::string_view text) {
    std::map<std::string, std::size_t> out;
    OffsetScanner scanner(text, out);
    scanner.Space();
    scanner.Value("", scanner.position());
    return out;
}

}  // namespace lumeko
