// The setup's registry file: one key, its values in hex so that every type and byte comes back as it was.
#include "mailsetup/RegistryFile.h"

#include "engine/forms/Letters.h"
#include "engine/forms/TextCharset.h"
#include "mailcheck/ClientFile.h"

namespace mailsetup {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kBinary = "hex:";
constexpr std::string_view kTyped = "hex(";
constexpr std::string_view kRemoved = "-";

// A value's name between quotes, its quote and backslash signs escaped as regedit escapes them.
std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The bytes of "xx,xx,..."; nothing where it is not that.
std::optional<std::string> Bytes(std::string_view hex) {
    std::string bytes;
    for (std::size_t at = 0; at < hex.size(); at += 3) {
        if (at + 2 > hex.size() || HexDigit(hex[at]) < 0 || HexDigit(hex[at + 1]) < 0 ||
            (at + 2 < hex.size() && hex[at + 2] != ',')) {
            return std::nullopt;
        }
        bytes += static_cast<char>(HexDigit(hex[at]) << 4 | HexDigit(hex[at + 1]));
    }
    return bytes;
}

// One value line; nothing where it is not one RegistryFileText writes.
std::optional<KeptValue> ValueOf(std::string_view line) {
    if (!line.starts_with('"')) {
        return std::nullopt;
    }
    KeptValue kept;
    std::size_t at = 1;
    for (; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\' && ++at == line.size()) {
            return std::nullopt;
        }
        kept.name += line[at];
    }
    if (at + 1 >= line.size() || line[at + 1] != '=') {
        return std::nullopt;
    }
    std::string_view data = line.substr(at + 2);
    if (data == kRemoved) {
        return kept;
    }
    platform::RawRegistryValue value;
    if (data.starts_with(kBinary)) {
        value.type = platform::kRegistryBinary;
        data.remove_prefix(kBinary.size());
    } else if (data.starts_with(kTyped)) {
        const std::size_t close = data.find("):");
        if (close == std::string_view::npos || close == kTyped.size()) {
            return std::nullopt;
        }
        for (const char c : data.substr(kTyped.size(), close - kTyped.size())) {
            if (HexDigit(c) < 0 || value.type > 0x0FFFFFFFu) {
                return std::nullopt;
            }
            value.type = value.type << 4 | static_cast<unsigned>(HexDigit(c));
        }
        data.remove_prefix(close + 2);
    } else {
        return std::nullopt;
    }
    std::optional<std::string> bytes = Bytes(data);
    if (!bytes) {
        return std::nullopt;
    }
    value.bytes = std::move(*bytes);
    kept.value = value;
    return kept;
}

}  // namespace

std::string RegistryFileText(const std::string& key, const std::vector<KeptValue>& values) {
    // UTF-16 with its mark, as regedit writes its files: Wine's reg import reads the bytes of a text value's hex(1)
    // as the ANSI code page's in a file of 8-bit text.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = std::string(kHeader) + "\r\n\r\n[" + key + "]\r\n";
    for (const KeptValue& kept : values) {
        text += Quoted(kept.name) + "=";
        if (!kept.value) {
            text += std::string(kRemoved) + "\r\n";
            continue;
        }
        if (kept.value->type == platform::kRegistryBinary) {
            text += kBinary;
        } else {
            std::string type;
            for (std::uint32_t rest = kept.value->type; type.empty() || rest; rest >>= 4) {
                type.insert(type.begin(), kDigits[rest & 15]);
            }
            text += std::string(kTyped) + type + "):";
        }
        for (std::size_t i = 0; i < kept.value->bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(kept.value->bytes[i]);
            text += (i ? "," : "") + std::string{kDigits[byte >> 4], kDigits[byte & 15]};
        }
        text += "\r\n";
    }
    std::string wide(engine::ByteOrderMarkOf(engine::TextCharset::kUtf16));
    for (const char32_t letter : engine::LettersOf(text)) {
        engine::AppendUtf16Le(wide, letter);
    }
    return wide;
}

std::optional<std::vector<KeptValue>> ReadRegistryFileText(std::string_view file) {
    const std::string_view mark = engine::ByteOrderMarkOf(engine::TextCharset::kUtf16);
    if (!file.starts_with(mark)) {
        return std::nullopt;
    }
    const std::string text = engine::Utf8OfUtf16Le(file.substr(mark.size()));
    const std::vector<mailcheck::ClientLine> lines = mailcheck::SplitClientLines(text);
    if (lines.size() < 3 || lines[0].text != kHeader || !lines[1].text.empty() || !lines[2].text.starts_with('[')) {
        return std::nullopt;
    }
    std::vector<KeptValue> values;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        std::optional<KeptValue> kept = ValueOf(lines[i].text);
        if (!kept) {
            return std::nullopt;
        }
        values.push_back(std::move(*kept));
    }
    return values;
}

}  // namespace mailsetup
