// Bounded line reading of the mail clients' settings files.
#include "mailcheck/ClientFile.h"

#include <vector>

#include "platform/File.h"

namespace mailcheck {

FileRead ReadLines(const std::string& path,
                   const std::function<void(std::string_view line, std::size_t number)>& onLine,
                   std::uint64_t mostBytes) {
    FileRead read;
    platform::File file = platform::File::OpenForSharedReading(path, read.error);
    if (read.error != platform::kNoError) {
        return read;
    }
    std::vector<char> buffer(1u << 16);
    std::string line;
    bool lineCut = false;
    std::size_t number = 0;
    std::uint64_t total = 0;
    auto endLine = [&] {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        onLine(line, ++number);
        line.clear();
        lineCut = false;
    };
    while (std::size_t got = file.Read(buffer.data(), buffer.size())) {
        if (total + got > mostBytes) {
            got = static_cast<std::size_t>(mostBytes - total);
            read.cut = true;
        }
        total += got;
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                endLine();
            } else if (line.size() < kMostLineBytes) {
                line.push_back(c);
            } else {
                lineCut = true;
            }
        }
        if (read.cut) {
            break;
        }
    }
    if (!line.empty() || lineCut) {
        endLine();
    }
    read.error = file.ReadError();
    return read;
}

}  // namespace mailcheck
