// The screen copied with BitBlt, and a minimal PNG encoder: chunks with their CRC-32, one zlib stream of stored
// deflate blocks with its Adler-32.
#include "support/win32/Screenshot.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace testing_support {
namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kLongestStoredBlock = 65535;

std::uint32_t Crc32(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < table.size(); ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::string& bytes) {
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    AppendBigEndian(out, Crc32(typed));
}

// A zlib stream (no compression) of data: its header, stored deflate blocks, its Adler-32.
std::string StoredZlib(const std::string& data) {
    std::string out = "\x78\x01";
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(kLongestStoredBlock, data.size() - at);
        const bool last = at + length == data.size();
        out.push_back(last ? '\x01' : '\x00');
        const auto length16 = static_cast<std::uint16_t>(length);
        const auto complement = static_cast<std::uint16_t>(~length16);
        out.push_back(static_cast<char>(length16 & 0xFF));
        out.push_back(static_cast<char>(length16 >> 8));
        out.push_back(static_cast<char>(complement & 0xFF));
        out.push_back(static_cast<char>(complement >> 8));
        out.append(data, at, length);
        at += length;
    } while (at < data.size());
    AppendBigEndian(out, Adler32(data));
    return out;
}

}  // namespace

std::string EncodePng(std::uint32_t width, std::uint32_t height, const std::string& rgbRows) {
    std::string header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits per sample, RGB, deflate, no filter, no interlace

    // Each row goes with filter type 0: its bytes as they are.
    std::string filtered;
    const std::size_t rowBytes = std::size_t{width} * 3;
    for (std::uint32_t row = 0; row < height; ++row) {
        filtered.push_back('\0');
        filtered.append(rgbRows, row * rowBytes, rowBytes);
    }

    std::string png(kPngSignature, sizeof kPngSignature - 1);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", StoredZlib(filtered));
    AppendChunk(png, "IEND", "");
    return png;
}

bool SaveScreenArea(const RECT& area, const std::string& path) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) {
        return false;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != FALSE;
    SelectObject(memory, old);

    // Rows of blue, green and red bytes, top row first, each padded to four bytes.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    format.bmiHeader.biCompression = BI_RGB;
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t{3};
    std::string bgr(stride * std::size_t(height), '\0');
    const bool read = copied && GetDIBits(memory, bitmap, 0, height, bgr.data(), &format, DIB_RGB_COLORS) == height;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!read) {
        return false;
    }

    std::string rgb;
    rgb.reserve(std::size_t(width) * 3 * std::size_t(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const char* pixel = bgr.data() + std::size_t(row) * stride + std::size_t(column) * 3;
            rgb += {pixel[2], pixel[1], pixel[0]};
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string png = EncodePng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), rgb);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace testing_support
