// Outlook's Signatures folder: the version keys newest first, the registry's value as a folder name or a full path.
#include "platform/SignaturesFolder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(OfficeVersions, AreTheVersionKeysNewestFirst) {
    EXPECT_EQ(platform::OfficeVersionsNewestFirst(
                  {"8.0", "14.0", "Common", "16.0", "ClickToRun", "15.0", "16", ".0", "16.0.1", "9.x"}),
              (std::vector<std::string>{"16.0", "15.0", "14.0", "8.0"}));
}

TEST(SignaturesFolder, IsAFolderNameInsideMicrosoftOrAFullPath) {
    const std::string appData = "C:\\Users\\j\\AppData\\Roaming";
    EXPECT_EQ(platform::SignaturesFolderOf("Signaturen", appData), appData + "\\Microsoft\\Signaturen");
    EXPECT_EQ(platform::SignaturesFolderOf("Signatures", appData + "\\"), appData + "\\Microsoft\\Signatures");
    EXPECT_EQ(platform::SignaturesFolderOf("D:\\Roaming\\Sigs", appData), "D:\\Roaming\\Sigs");
    EXPECT_EQ(platform::SignaturesFolderOf("\\\\server\\sigs", appData), "\\\\server\\sigs");
}

#ifdef _WIN32
// One "Signatures" value under a version's Common\General key, removed again when it goes; the keys stay, empty, as
// an Office install that never localized the folder leaves them.
class SignaturesValue {
public:
    SignaturesValue(const std::wstring& version, const std::wstring& value, DWORD type) : key_(KeyOf(version)) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        if (!value.empty()) {
            EXPECT_EQ(RegSetValueExW(key, L"Signatures", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
    }
    SignaturesValue(const SignaturesValue&) = delete;
    SignaturesValue& operator=(const SignaturesValue&) = delete;
    ~SignaturesValue() { RegDeleteKeyValueW(HKEY_CURRENT_USER, key_.c_str(), L"Signatures"); }

private:
    static std::wstring KeyOf(const std::wstring& version) {
        return L"Software\\Microsoft\\Office\\" + version + L"\\Common\\General";
    }
    std::wstring key_;
};

TEST(OutlookSignaturesFolder, IsTheNewestVersionsValueElseTheEnglishFolder) {
    const std::string microsoft = std::string(std::getenv("APPDATA")) + "\\Microsoft\\";
    EXPECT_EQ(platform::OutlookSignaturesFolder(), microsoft + "Signatures");
    {
        const SignaturesValue older(L"15.0", L"Firmas", REG_SZ);
        EXPECT_EQ(platform::OutlookSignaturesFolder(), microsoft + "Firmas");
        const SignaturesValue newerWithout(L"16.0", L"", REG_SZ);
        EXPECT_EQ(platform::OutlookSignaturesFolder(), microsoft + "Firmas");
        const SignaturesValue newer(L"16.0", L"Signaturen", REG_SZ);
        EXPECT_EQ(platform::OutlookSignaturesFolder(), microsoft + "Signaturen");
    }
    {
        const SignaturesValue fullPath(L"16.0", L"%APPDATA%\\Roamed Sigs", REG_EXPAND_SZ);
        EXPECT_EQ(platform::OutlookSignaturesFolder(), std::string(std::getenv("APPDATA")) + "\\Roamed Sigs");
    }
    EXPECT_EQ(platform::OutlookSignaturesFolder(), microsoft + "Signatures");
}
#else
TEST(OutlookSignaturesFolder, IsNoneNatively) { EXPECT_EQ(platform::OutlookSignaturesFolder(), std::nullopt); }
#endif

}  // namespace
