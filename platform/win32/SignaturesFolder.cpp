// Outlook's Signatures folder in the user's application data folder, whose name localized Office installs translate.
#include "platform/SignaturesFolder.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

std::optional<std::string> OutlookSignaturesFolder() {
    wchar_t appData[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
        return std::nullopt;
    }
    return SignaturesFolderIn(Narrow(appData));
}

}  // namespace platform
