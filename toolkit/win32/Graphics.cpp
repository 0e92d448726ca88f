// Icons on Win32: a shared image that destroys its handle only when the icon was made for this program alone.
#include "toolkit/Graphics.h"

#include <windows.h>

namespace toolkit {

namespace {

// Names come in the order of the resource directory, the order in which the shell picks a file's icon.
BOOL CALLBACK TakeFirstIcon(HMODULE module, LPCSTR, LPSTR name, LONG_PTR found) {
    *reinterpret_cast<HICON*>(found) = LoadIconA(module, name);
    return FALSE;
}

}  // namespace

// Icons that LoadIcon gives out belong to the system and must not be destroyed.
struct TIcon::Image {
    Image(HICON icon, bool owned) : handle(icon), owned(owned) {}
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image() {
        if (owned && handle != nullptr) {
            DestroyIcon(handle);
        }
    }

    HICON handle;
    bool owned;
};

TIcon::~TIcon() = default;

void TIcon::Assign(const TIcon& source) { image_ = source.image_; }

void TIcon::SetHandle(THandle handle) {
    image_ = handle == 0 ? nullptr : std::make_shared<const Image>(reinterpret_cast<HICON>(handle), true);
}

bool TIcon::LoadProgramIcon() {
    HICON first = nullptr;
    EnumResourceNamesA(nullptr, reinterpret_cast<LPCSTR>(RT_GROUP_ICON), TakeFirstIcon,
                       reinterpret_cast<LONG_PTR>(&first));
    if (first == nullptr) {
        return false;
    }
    image_ = std::make_shared<const Image>(first, false);
    return true;
}

void TIcon::LoadDefault() {
    image_ = std::make_shared<const Image>(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)), false);
}

THandle TIcon::Handle() const { return image_ ? reinterpret_cast<THandle>(image_->handle) : 0; }

}  // namespace toolkit
