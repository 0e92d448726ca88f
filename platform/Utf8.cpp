// UTF-8 checks, the same on every platform.
#include "platform/Utf8.h"

namespace platform {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the sequence that lead starts, or 0 where no well-formed sequence can start with it.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether the second byte fits the lead: this rules out overlong forms, surrogates and values above U+10FFFF.
bool SecondFits(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0 && second <= 0xBF;
        case 0xED:
            return second >= 0x80 && second <= 0x9F;
        case 0xF0:
            return second >= 0x90 && second <= 0xBF;
        case 0xF4:
            return second >= 0x80 && second <= 0x8F;
        default:
            return IsContinuation(second);
    }
}

// The length of the well-formed sequence at the start of text, or 0. With partialAtEnd, a sequence that is
// well-formed as far as text goes but runs past its end counts as its length too.
std::size_t WellFormedAt(std::string_view text, bool partialAtEnd) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = SequenceLength(lead);
    if (length <= 1) {
        return length;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) {
            return partialAtEnd ? length : 0;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (!(i == 1 ? SecondFits(lead, c) : IsContinuation(c))) {
            return 0;
        }
    }
    return length;
}

}  // namespace

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = WellFormedAt(text.substr(at), false);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::size_t WholeCharactersLength(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = WellFormedAt(text.substr(at), true);
        if (length == 0) {
            return text.size();
        }
        if (at + length > text.size()) {
            return at;
        }
        at += length;
    }
    return text.size();
}

}  // namespace platform
