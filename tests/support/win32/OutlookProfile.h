// Outlook's accounts laid out in the test prefix's registry as Outlook makes them, and read back with Wine's own
// reg export (UTF-16, as regedit's files are), never with the code under test.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "support/win32/ProcessStart.h"
#include "support/win32/UserRegistry.h"

namespace testing_support {

inline constexpr const wchar_t* kOfficeKey = L"Software\\Microsoft\\Office\\16.0";
inline const std::string kOutlookAccounts =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0\\Outlook\\Profiles\\Outlook\\"
    "9375CFF0413111d3B88A00104B2A6676\\";
// The binary value "Orvo" as Wine's export spells it: the name's UTF-16 bytes and their closing zero.
inline const std::string kOrvoBinary = "hex:4f,00,72,00,76,00,6f,00,00,00";

// Two accounts, with dir's Signatures folder as Outlook's, named by its full path as a roaming profile's is, so that
// the programs and the check both write and look there; Office's whole key goes again with this.
class OutlookAccounts {
public:
    explicit OutlookAccounts(const TempDir& dir) { Write(dir); }
    OutlookAccounts(const OutlookAccounts&) = delete;
    OutlookAccounts& operator=(const OutlookAccounts&) = delete;
    ~OutlookAccounts() { RegDeleteTreeW(HKEY_CURRENT_USER, kOfficeKey); }

private:
    static void Write(const TempDir& dir) {
        std::filesystem::create_directories(dir.Path("Signatures"));
        const std::wstring signatures = std::filesystem::path(dir.Path("Signatures")).wstring();
        SetUserValue(std::wstring(kOfficeKey) + L"\\Common\\General", L"Signatures", REG_SZ, signatures.c_str(),
                     (signatures.size() + 1) * sizeof(wchar_t));
        const std::wstring accounts =
            std::wstring(kOfficeKey) + L"\\Outlook\\Profiles\\Outlook\\9375CFF0413111d3B88A00104B2A6676\\";
        // Outlook's own layout: names as UTF-16 bytes with their closing zero in binary values; an account with no
        // signature for replies has no such value. The second account's text value is one an older script left.
        SetOutlookBinary(accounts + L"00000002", L"Account Name", L"ann@example.org");
        SetOutlookBinary(accounts + L"00000002", L"New Signature", L"Old");
        SetOutlookBinary(accounts + L"00000003", L"Account Name", L"bob@example.org");
        SetUserValue(accounts + L"00000003", L"New Signature", REG_SZ, L"Plain", sizeof L"Plain");
        SetOutlookBinary(accounts + L"00000003", L"Reply-Forward Signature", L"Old");
        const DWORD off = 1;
        SetUserValue(std::wstring(kOfficeKey) + L"\\Outlook\\Setup", L"DisableRoamingSignaturesTemporaryToggle",
                     REG_DWORD, &off, sizeof off);
    }
};

// Runs Wine's reg.exe with arguments until it ends; its exit code.
inline DWORD RunReg(const std::string& arguments) {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::string reg = std::filesystem::path(system).string() + "\\reg.exe";
    const ChildProcess process(reg, arguments);
    return process.WaitForExit(std::chrono::seconds(30)).value_or(~0u);
}

// ASCII text as the UTF-16 little-endian bytes of an exported file.
inline std::string Utf16Bytes(const std::string& text) {
    std::string wide;
    for (const char c : text) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

// Office's whole key as Wine's reg export writes it, through a file in dir.
inline std::string ExportedOffice(const TempDir& dir) {
    const std::string file = dir.Path("export.reg");
    EXPECT_EQ(RunReg("export \"HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0\" \"" + file + "\" /y"), 0u);
    return dir.Read("export.reg");
}

// The UTF-16 bytes of an exported line "NAME"=DATA under the account's key; empty where there is none.
inline std::string ExportedValue(const std::string& exported, const std::string& account, const std::string& name) {
    const std::string section = Utf16Bytes("[" + kOutlookAccounts + account + "]\r\n");
    const std::size_t begin = exported.find(section);
    if (begin == std::string::npos) {
        return "";
    }
    const std::size_t end = exported.find(Utf16Bytes("\r\n\r\n"), begin);
    const std::string body = exported.substr(begin, end - begin);
    const std::string line = Utf16Bytes("\r\n\"" + name + "\"=");
    const std::size_t at = body.find(line);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + line.size();
    const std::size_t stop = body.find(Utf16Bytes("\r\n"), start);
    return body.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

}  // namespace testing_support
