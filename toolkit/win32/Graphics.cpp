// Icons on Win32: a shared image that destroys its handle only when the icon was made for this program alone.
#include "toolkit/Graphics.h"

#include <windows.h>

namespace toolkit {

namespace {

struct IconSearch {
    int width;
    int height;
    HICON found;
};

// Names come in the order of the resource directory, the order in which the shell picks a file's icon. Not shared:
// a shared load hands back the first image the system cached under the name, whatever size is asked for, so the
// small icon, or one for another dpi, would be the large one shrunk.
BOOL CALLBACK TakeFirstIcon(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR search) {
    auto* wanted = reinterpret_cast<IconSearch*>(search);
    wanted->found = static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, wanted->width, wanted->height, 0));
    return FALSE;
}

// A system metric at dpi: GetSystemMetricsForDpi, which Windows has since 10 1607 and is looked up by name so that
// the program still starts without it; the metric at the system's dpi for dpi 0 and on older systems.
int MetricAt(int index, int dpi) {
    using MetricForDpi = int(WINAPI*)(int, UINT);
    auto metricForDpi = reinterpret_cast<MetricForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    return dpi > 0 && metricForDpi ? metricForDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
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

bool TIcon::LoadProgramIcon(TIconSize size, int dpi) {
    const bool small = size == TIconSize::kSmall;
    IconSearch search{MetricAt(small ? SM_CXSMICON : SM_CXICON, dpi), MetricAt(small ? SM_CYSMICON : SM_CYICON, dpi),
                      nullptr};
    EnumResourceNamesW(nullptr, reinterpret_cast<LPCWSTR>(RT_GROUP_ICON), TakeFirstIcon,
                       reinterpret_cast<LONG_PTR>(&search));
    if (search.found == nullptr) {
        return false;
    }
    image_ = std::make_shared<const Image>(search.found, true);
    return true;
}

void TIcon::LoadDefault() {
    image_ = std::make_shared<const Image>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION)), false);
}

THandle TIcon::Handle() const { return image_ ? reinterpret_cast<THandle>(image_->handle) : 0; }

}  // namespace toolkit
