// Bounded line reading of the mail clients' settings files.
#include "mailcheck/ClientFile.h"

#include <chrono>
#include <vector>

#include "mailcheck/MailCheckTexts.h"
#include "platform/File.h"

namespace mailcheck {

namespace {

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string_view WithoutCarriageReturn(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

}  // namespace

ReadBudget::ReadBudget() : deadline_(NowMilliseconds() + kMostSeconds * 1000) {}

void ReadBudget::Spend(std::string_view bound) {
    if (why_.empty()) {
        why_ = std::string(kBudgetSpent) + std::string(bound) + std::string(kBudgetSpentEnd);
    }
}

bool ReadBudget::OpenFile() {
    if (Spent()) {
        return false;
    }
    if (++files_ > kMostFiles) {
        Spend(std::to_string(kMostFiles) + std::string(kBudgetFiles));
    }
    return !Spent();
}

bool ReadBudget::TakeLine() {
    if (!Spent() && ++lines_ > kMostLines) {
        Spend(std::to_string(kMostLines) + std::string(kBudgetLines));
    }
    return !Spent();
}

bool ReadBudget::TakeBytes(std::size_t bytes) {
    if (Spent()) {
        return false;
    }
    bytes_ += bytes;
    if (bytes_ > kMostTotalBytes) {
        Spend(std::to_string(kMostTotalBytes >> 20) + std::string(kBudgetBytes));
    } else if (NowMilliseconds() > deadline_) {
        Spend(std::to_string(kMostSeconds) + std::string(kBudgetSeconds));
    }
    return !Spent();
}

bool ReadBudget::Keep(std::size_t bytes) {
    if (Spent()) {
        return false;
    }
    kept_ += bytes;
    if (kept_ > kMostKeptBytes) {
        Spend(std::to_string(kMostKeptBytes >> 20) + std::string(kBudgetKept));
    }
    return !Spent();
}

FileRead ReadPieces(const std::string& path, const std::function<bool(std::string_view piece)>& onPiece,
                    std::uint64_t mostBytes, ReadBudget* budget) {
    FileRead read;
    platform::File file = platform::File::OpenForSharedReading(path, read.error);
    if (read.error != platform::kNoError) {
        return read;
    }
    std::vector<char> buffer(1u << 16);
    std::uint64_t total = 0;
    while (std::size_t got = file.Read(buffer.data(), buffer.size())) {
        if (budget && !budget->TakeBytes(got)) {
            read.cut = true;
            break;
        }
        if (total + got > mostBytes) {
            got = static_cast<std::size_t>(mostBytes - total);
            read.cut = true;
        }
        total += got;
        if (!onPiece(std::string_view(buffer.data(), got))) {
            read.cut = true;
            break;
        }
        if (read.cut) {
            break;
        }
    }
    read.error = file.ReadError();
    return read;
}

FileRead ReadLines(const std::string& path,
                   const std::function<void(std::string_view line, std::size_t number)>& onLine,
                   std::uint64_t mostBytes, ReadBudget* budget) {
    std::string line;
    bool lineCut = false;
    std::size_t number = 0;
    bool stopped = false;
    auto endLine = [&] {
        line.resize(WithoutCarriageReturn(line).size());
        if (budget && !budget->TakeLine()) {
            stopped = true;
            return;
        }
        onLine(line, ++number);
        line.clear();
        lineCut = false;
    };
    FileRead read = ReadPieces(
        path,
        [&](std::string_view piece) {
            for (std::size_t i = 0; i < piece.size() && !stopped; ++i) {
                const char c = piece[i];
                if (c == '\n') {
                    endLine();
                } else if (line.size() < kMostLineBytes) {
                    line.push_back(c);
                } else {
                    lineCut = true;
                }
            }
            return !stopped;
        },
        mostBytes, budget);
    if (!stopped && (!line.empty() || lineCut)) {
        endLine();
    }
    read.cut = read.cut || stopped;
    return read;
}

std::vector<ClientLine> SplitClientLines(std::string_view contents) {
    std::vector<ClientLine> lines;
    std::size_t start = 0;
    while (start < contents.size()) {
        const std::size_t newline = contents.find('\n', start);
        const std::size_t next = newline == std::string_view::npos ? contents.size() : newline + 1;
        const std::string_view text =
            WithoutCarriageReturn(contents.substr(start, (newline == std::string_view::npos ? next : newline) - start));
        lines.push_back({start, start + text.size(), next, text});
        start = next;
    }
    return lines;
}

std::string LineEndOf(std::string_view contents) {
    const std::size_t first = contents.find('\n');
    return first != std::string_view::npos && first > 0 && contents[first - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace mailcheck
