// Thunderbird's preference files (prefs.js, user.js) read with the grammar its preference parser has for a user
// file: `user_pref("name", value);` statements (or pref, sticky_pref, lock_pref), any number on a line or one over
// several lines, `//`, `#` and `/* */` comments, and a statement with a syntax error dropped up to the next `;`. The
// text is taken in pieces as it is read, so that a file of any size costs a bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mailcheck {

// A string longer than this (a name or a value) is not kept; its statement counts as cut.
constexpr std::size_t kMostPrefString = 16u << 20;

// user_pref gives a user value; pref and sticky_pref a default one, which a user value outranks; lock_pref a
// default that outranks every user value.
enum class PrefKind { kUser, kDefault, kLocked };

struct Preference {
    PrefKind kind = PrefKind::kUser;
    std::string name;
    std::string value;  // a string's text, or true, false, or the number
    bool isString = false;
    std::size_t line = 0;  // where its statement starts
};

class PrefsParser {
public:
    explicit PrefsParser(std::function<void(Preference&&)> onPreference);
    // The next piece of the file; a NUL byte ends the file, as it ends it for Thunderbird.
    void Feed(std::string_view bytes);
    // The end of the file: a statement still open there is one Thunderbird drops.
    void Finish();
    // Statements dropped for a syntax error, and the line of the first.
    std::size_t Dropped() const { return dropped_; }
    std::size_t FirstDroppedLine() const { return firstDropped_; }
    // Statements not read because a string of theirs is longer than kMostPrefString.
    std::size_t Cut() const { return cut_; }

private:
    enum class Token { kUserPref, kPref, kLockPref, kTrue, kFalse, kOtherWord, kString, kNumber, kChar, kError, kEnd };
    void Char(unsigned char c);
    void Lexed(unsigned char c);
    void StringChar(unsigned char c);
    void Append(std::string_view bytes);
    void Emit(Token token, char c = 0);
    void Drop(Token token, char c);

    std::function<void(Preference&&)> onPreference_;
    // The lexer: which kind of token (or comment) the bytes are in.
    enum class Lex {
        kBetween,
        kWord,
        kNumber,
        kSlash,
        kLineComment,
        kBlockComment,
        kBlockStar,
        kString,
        kEscape,
        kHex,
        kLowBackslash,
        kLowU,
        kDone
    };
    Lex lex_ = Lex::kBetween;
    std::string word_;
    std::uint64_t number_ = 0;
    char quote_ = 0;
    std::string text_;  // the string being read
    bool textBad_ = false;
    bool textLong_ = false;
    bool wordLong_ = false;
    int hexLeft_ = 0;
    bool hexUnicode_ = false;
    std::uint32_t hex_ = 0;
    std::uint32_t high_ = 0;  // a high surrogate waiting for its low one
    bool afterCr_ = false;
    std::size_t line_ = 1;
    // The parser: how far into a statement the tokens are.
    enum class Step { kStart, kOpen, kName, kComma, kValue, kSigned, kClose, kSemicolon, kRecover };
    Step step_ = Step::kStart;
    Preference pref_;
    bool negative_ = false;
    bool long_ = false;
    std::size_t dropped_ = 0;
    std::size_t firstDropped_ = 0;
    std::size_t cut_ = 0;
};

// The preferences of a whole text, in order.
std::vector<Preference> ParsePrefs(std::string_view text);

}  // namespace mailcheck
