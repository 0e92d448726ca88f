// The tray host driven through WM_COPYDATA commands, its answers read from the log file it appends to.
#include "support/win32/TrayHostRun.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

constexpr auto kPatience = std::chrono::milliseconds(20000);

}  // namespace

Record ParseRecord(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    auto word = [&bytes](std::size_t offset) {
        return std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
               std::uint32_t{bytes[offset + 2]} << 16 | std::uint32_t{bytes[offset + 3]} << 24;
    };
    Record record;
    record.size = bytes.size();
    if (bytes.size() < 88) {
        return record;
    }
    record.cbSize = word(0);
    record.hWnd = word(4);
    record.uID = word(8);
    record.uFlags = word(12);
    record.uCallbackMessage = word(16);
    record.hIcon = word(20);
    const char* tip = reinterpret_cast<const char*>(&bytes[24]);
    record.tipTerminated = std::memchr(tip, 0, 64) != nullptr;
    record.szTip.assign(tip, record.tipTerminated ? std::strlen(tip) : 64);
    return record;
}

TrayHostRun::TrayHostRun(const std::string& program)
    : logPath_(folder_.Path("tray.log")), host_(program, "\"" + logPath_ + "\"") {
    std::vector<std::string> ready = WaitForLines(1);
    std::istringstream words(ready.empty() ? "" : ready[0]);
    std::string word;
    words >> word >> control_ >> applicationWindow_ >> applicationIcon_ >> otherIcon_;
    if (word != "Ready") {
        throw std::runtime_error("the tray host did not report ready");
    }
}

std::vector<std::string> TrayHostRun::Send(TrayHostCommand command, const std::string& name,
                                           const std::string& argument) {
    std::string text = name + "\t" + argument;
    COPYDATASTRUCT data{static_cast<ULONG_PTR>(command), static_cast<DWORD>(text.size()), text.data()};
    DWORD_PTR result = 0;
    SendMessageTimeoutA(Window(control_), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                        static_cast<UINT>(kPatience.count()), &result);
    return TakeLines();
}

Record TrayHostRun::Create(const std::string& name) {
    Send(TrayHostCommand::kCreate, name);
    return RecordOf(name);
}

Record TrayHostRun::RecordOf(const std::string& name) {
    const std::string start = name + " Record ";
    for (const std::string& line : Send(TrayHostCommand::kRecord, name)) {
        if (line.starts_with(start)) {
            return ParseRecord(line.substr(start.size()));
        }
    }
    return {};
}

LRESULT TrayHostRun::Callback(std::uint32_t trayWindow, UINT mouseMessage) {
    return SendToTray(trayWindow, kTrayCallbackMessage, 0, mouseMessage);
}

LRESULT TrayHostRun::SendToTray(std::uint32_t trayWindow, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(Window(trayWindow), message, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(kPatience.count()),
                        &result);
    return static_cast<LRESULT>(result);
}

std::vector<std::string> TrayHostRun::TakeLines() {
    std::ifstream log(logPath_, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t number = 0; std::getline(log, line); ++number) {
        if (number >= taken_) {
            lines.push_back(line);
        }
    }
    taken_ += lines.size();
    return lines;
}

std::vector<std::string> TrayHostRun::WaitForLines(std::size_t count) {
    std::vector<std::string> lines;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (lines.size() < count && std::chrono::steady_clock::now() < end) {
        for (std::string& line : TakeLines()) {
            lines.push_back(std::move(line));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return lines;
}

}  // namespace testing_support
