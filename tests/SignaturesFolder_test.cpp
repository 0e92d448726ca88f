// Outlook's Signatures folder: the version keys newest first, the registry's value as a folder name or a full path.
#include "platform/SignaturesFolder.h"

#include <gtest/gtest.h>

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

#ifndef _WIN32
TEST(SignaturesFolder, IsNoneNatively) { EXPECT_EQ(platform::OutlookSignaturesFolder(), std::nullopt); }
#endif

}  // namespace
