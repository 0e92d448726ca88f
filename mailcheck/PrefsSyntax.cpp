// The lexer and the parser of Thunderbird's user preference files, one byte at a time.
#include "mailcheck/PrefsSyntax.h"

#include "engine/forms/Letters.h"

namespace mailcheck {

namespace {

bool IsWordChar(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int HexDigit(unsigned char c) {
    return IsDigit(c) ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

constexpr std::uint64_t kMostInt = 2147483647;
// Longer than any word the grammar has (sticky_pref); a longer one is no word of it either way.
constexpr std::size_t kMostWord = 16;

}  // namespace

PrefsParser::PrefsParser(std::function<void(Preference&&)> onPreference) : onPreference_(std::move(onPreference)) {}

void PrefsParser::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (lex_ == Lex::kDone) {
            return;
        }
        Char(static_cast<unsigned char>(c));
    }
}

void PrefsParser::Finish() {
    if (lex_ != Lex::kDone) {
        Char(0);
    }
}

void PrefsParser::Char(unsigned char c) {
    Lexed(c);
    // CR, LF and CR LF each end one line, in strings and comments as well.
    if (c == '\r' || (c == '\n' && !afterCr_)) {
        ++line_;
    }
    afterCr_ = c == '\r';
}

void PrefsParser::Append(std::string_view bytes) {
    if (text_.size() + bytes.size() > kMostPrefString) {
        textLong_ = true;
    } else {
        text_ += bytes;
    }
}

void PrefsParser::Lexed(unsigned char c) {
    switch (lex_) {
        case Lex::kBetween:
            if (c == 0) {
                Emit(Token::kEnd);
                lex_ = Lex::kDone;
            } else if (c == '(' || c == ')' || c == '+' || c == ',' || c == '-' || c == ';') {
                Emit(Token::kChar, static_cast<char>(c));
            } else if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\n' || c == '\r') {
            } else if (IsWordChar(c)) {
                word_.assign(1, static_cast<char>(c));
                wordLong_ = false;
                lex_ = Lex::kWord;
            } else if (c == '"' || c == '\'') {
                quote_ = static_cast<char>(c);
                text_.clear();
                textBad_ = textLong_ = false;
                lex_ = Lex::kString;
            } else if (c == '/') {
                lex_ = Lex::kSlash;
            } else if (IsDigit(c)) {
                number_ = c - '0';
                lex_ = Lex::kNumber;
            } else if (c == '#') {
                lex_ = Lex::kLineComment;
            } else {
                Emit(Token::kError);
            }
            break;
        case Lex::kWord:
            if (IsWordChar(c)) {
                wordLong_ = wordLong_ || word_.size() == kMostWord;
                if (!wordLong_) {
                    word_ += static_cast<char>(c);
                }
                break;
            }
            lex_ = Lex::kBetween;
            Emit(wordLong_                                   ? Token::kOtherWord
                 : word_ == "user_pref"                      ? Token::kUserPref
                 : word_ == "pref" || word_ == "sticky_pref" ? Token::kPref
                 : word_ == "lock_pref"                      ? Token::kLockPref
                 : word_ == "true"                           ? Token::kTrue
                 : word_ == "false"                          ? Token::kFalse
                                                             : Token::kOtherWord);
            Lexed(c);
            break;
        case Lex::kNumber:
            if (IsDigit(c)) {
                // Past what an int holds it stays past it: the statement is dropped either way.
                number_ = number_ > kMostInt + 1 ? number_ : number_ * 10 + (c - '0');
                break;
            }
            lex_ = Lex::kBetween;
            // "12abc" is no number; the letters then start a word.
            Emit(IsWordChar(c) ? Token::kError : Token::kNumber);
            Lexed(c);
            break;
        case Lex::kSlash:
            lex_ = c == '/' ? Lex::kLineComment : c == '*' ? Lex::kBlockComment : Lex::kBetween;
            if (lex_ == Lex::kBetween) {
                Emit(Token::kError);
                // The byte after a lone "/" goes with it, but for a line end (and the file's end).
                if (c == '\n' || c == '\r' || c == 0) {
                    Lexed(c);
                }
            }
            break;
        case Lex::kLineComment:
            if (c == '\n' || c == '\r' || c == 0) {
                lex_ = Lex::kBetween;
                Lexed(c);
            }
            break;
        case Lex::kBlockComment:
        case Lex::kBlockStar:
            if (c == 0) {
                Emit(Token::kError);
                lex_ = Lex::kBetween;
                Lexed(c);
            } else if (lex_ == Lex::kBlockStar && c == '/') {
                lex_ = Lex::kBetween;
            } else {
                lex_ = c == '*' ? Lex::kBlockStar : Lex::kBlockComment;
            }
            break;
        default:
            StringChar(c);
            break;
    }
}

void PrefsParser::StringChar(unsigned char c) {
    // Each malformed escape marks the string bad, and what follows it is read on as Thunderbird reads it.
    auto bad = [this, c] {
        textBad_ = true;
        high_ = 0;
        lex_ = Lex::kString;
    };
    switch (lex_) {
        case Lex::kString:
            if (c == static_cast<unsigned char>(quote_) || c == 0) {
                textBad_ = textBad_ || c == 0;
                lex_ = Lex::kBetween;
                Emit(Token::kString);
                if (c == 0) {
                    Lexed(c);
                }
            } else if (c == '\\') {
                lex_ = Lex::kEscape;
            } else {
                const char byte = static_cast<char>(c);
                Append(std::string_view(&byte, 1));
            }
            break;
        case Lex::kEscape: {
            lex_ = Lex::kString;
            const char plain = c == 'n' ? '\n' : c == 'r' ? '\r' : c == '"' || c == '\'' || c == '\\' ? c : 0;
            if (plain) {
                Append(std::string_view(&plain, 1));
            } else if (c == 'x' || c == 'u') {
                hexLeft_ = c == 'x' ? 2 : 4;
                hexUnicode_ = c == 'u';
                hex_ = 0;
                lex_ = Lex::kHex;
            } else {
                bad();
                // A line end after the backslash stays in the string as it is.
                if (c == '\n' || c == '\r' || c == 0) {
                    StringChar(c);
                }
            }
            break;
        }
        case Lex::kHex: {
            const int digit = HexDigit(c);
            if (digit < 0) {
                bad();
                StringChar(c);
                break;
            }
            hex_ = hex_ * 16 + static_cast<std::uint32_t>(digit);
            if (--hexLeft_ > 0) {
                break;
            }
            lex_ = Lex::kString;
            std::string letter;
            if (!hexUnicode_) {
                letter.assign(1, static_cast<char>(hex_));
            } else if (high_) {
                if ((hex_ & 0xfc00) == 0xdc00) {
                    engine::AppendUtf8(letter, 0x10000 + ((high_ - 0xd800) << 10) + (hex_ - 0xdc00));
                }
                high_ = 0;
            } else if ((hex_ & 0xfc00) == 0xd800) {
                high_ = hex_;
                lex_ = Lex::kLowBackslash;
                break;
            } else if ((hex_ & 0xfc00) != 0xdc00 && hex_ != 0) {
                engine::AppendUtf8(letter, hex_);
            }
            if (letter.empty() || letter[0] == 0) {
                bad();
            } else {
                Append(letter);
            }
            break;
        }
        case Lex::kLowBackslash:
        case Lex::kLowU:
            if (lex_ == Lex::kLowBackslash && c == '\\') {
                lex_ = Lex::kLowU;
            } else if (lex_ == Lex::kLowU && c == 'u') {
                hexLeft_ = 4;
                hex_ = 0;
                lex_ = Lex::kHex;
            } else {
                bad();
                StringChar(c);
            }
            break;
        default:
            break;
    }
}

void PrefsParser::Drop(Token token, char c) {
    ++dropped_;
    if (dropped_ == 1) {
        firstDropped_ = line_;
    }
    // Thunderbird skips to the next ";", which may be the token that broke the statement.
    step_ = token == Token::kChar && c == ';' ? Step::kStart : Step::kRecover;
}

void PrefsParser::Emit(Token token, char c) {
    const bool goodString = token == Token::kString && !textBad_;
    switch (step_) {
        case Step::kRecover:
            step_ = token == Token::kChar && c == ';' ? Step::kStart : step_;
            return;
        case Step::kStart:
            if (token == Token::kUserPref || token == Token::kPref || token == Token::kLockPref) {
                pref_ = Preference{};
                pref_.kind = token == Token::kUserPref ? PrefKind::kUser
                             : token == Token::kPref   ? PrefKind::kDefault
                                                       : PrefKind::kLocked;
                pref_.line = line_;
                long_ = false;
                step_ = Step::kOpen;
            } else if (token != Token::kEnd) {
                Drop(token, c);
            }
            return;
        case Step::kOpen:
            return token == Token::kChar && c == '(' ? void(step_ = Step::kName) : Drop(token, c);
        case Step::kName:
            if (!goodString) {
                return Drop(token, c);
            }
            pref_.name = std::move(text_);
            long_ = textLong_;
            step_ = Step::kComma;
            return;
        case Step::kComma:
            return token == Token::kChar && c == ',' ? void(step_ = Step::kValue) : Drop(token, c);
        case Step::kValue:
            if (token == Token::kTrue || token == Token::kFalse) {
                pref_.value = token == Token::kTrue ? "true" : "false";
            } else if (goodString) {
                pref_.value = std::move(text_);
                pref_.isString = true;
                long_ = long_ || textLong_;
            } else if (token == Token::kNumber && number_ <= kMostInt) {
                pref_.value = std::to_string(number_);
            } else if (token == Token::kChar && (c == '-' || c == '+')) {
                negative_ = c == '-';
                step_ = Step::kSigned;
                return;
            } else {
                return Drop(token, c);
            }
            step_ = Step::kClose;
            return;
        case Step::kSigned:
            if (token != Token::kNumber || number_ > kMostInt + (negative_ ? 1 : 0)) {
                return Drop(token, c);
            }
            pref_.value = (negative_ && number_ ? "-" : "") + std::to_string(number_);
            step_ = Step::kClose;
            return;
        case Step::kClose:
            return token == Token::kChar && c == ')' ? void(step_ = Step::kSemicolon) : Drop(token, c);
        case Step::kSemicolon:
            if (!(token == Token::kChar && c == ';')) {
                return Drop(token, c);
            }
            if (long_) {
                ++cut_;
            } else {
                onPreference_(std::move(pref_));
            }
            step_ = Step::kStart;
            return;
    }
}

std::vector<Preference> ParsePrefs(std::string_view text) {
    std::vector<Preference> found;
    PrefsParser parser([&found](Preference&& pref) { found.push_back(std::move(pref)); });
    parser.Feed(text);
    parser.Finish();
    return found;
}

}  // namespace mailcheck
