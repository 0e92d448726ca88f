// Bounded line reading of the mail clients' settings files.
#include "mailcheck/ClientFile.h"

#include <chrono>
#include <vector>

#include "mailcheck/MailCheckTexts.h"
#include "platform/File.h"
#include "platform/System.h"

namespace mailcheck {

namespace {

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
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

FileRead ReadLines(const std::string& path,
                   const std::function<void(std::string_view line, std::size_t number)>& onLine,
                   std::uint64_t mostBytes, ReadBudget* budget) {
    FileRead read;
    // A FIFO may never give a byte, a device never end: neither is opened.
    if (platform::IsSpecialFile(path)) {
        read.error = platform::kReadFault;
        return read;
    }
    platform::File file = platform::File::OpenForSharedReading(path, read.error);
    if (read.error != platform::kNoError) {
        return read;
    }
    std::vector<char> buffer(1u << 16);
    std::string line;
    bool lineCut = false;
    std::size_t number = 0;
    std::uint64_t total = 0;
    bool stopped = false;
    auto endLine = [&] {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (budget && !budget->TakeLine()) {
            stopped = read.cut = true;
            return;
        }
        onLine(line, ++number);
        line.clear();
        lineCut = false;
    };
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
        for (std::size_t i = 0; i < got && !stopped; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                endLine();
            } else if (line.size() < kMostLineBytes) {
                line.push_back(c);
            } else {
                lineCut = true;
            }
        }
        if (read.cut || stopped) {
            break;
        }
    }
    if (!stopped && (!line.empty() || lineCut)) {
        endLine();
    }
    read.error = file.ReadError();
    return read;
}

}  // namespace mailcheck
