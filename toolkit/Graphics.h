// Icons: an image of the operating system that several icon objects can share.
#pragma once

#include <memory>

#include "toolkit/Types.h"

namespace toolkit {

// The sizes an icon file draws for: the large one of desktops and windows, the small one of the notification
// area and title bars (each as the system's metrics give it, so larger at a higher dpi).
enum class TIconSize { kLarge, kSmall };

// An icon object. Assigning one icon to another shares the image, and so the handle; the image is given back
// when the last icon that shares it is gone.
class TIcon {
public:
    TIcon() = default;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;
    ~TIcon();

    // Shares the image of source.
    void Assign(const TIcon& source);
    // Takes over an icon handle of the system, which this icon then destroys with its image.
    void SetHandle(THandle handle);
    // The program file's own icon, the first icon among its resources, in the image drawn for that size (the
    // nearest one) at dpi (0: the system's), which this icon then destroys with its image; false when it has none.
    bool LoadProgramIcon(TIconSize size = TIconSize::kLarge, int dpi = 0);
    // The system's plain application icon.
    void LoadDefault();

    THandle Handle() const;
    bool Empty() const { return !image_; }

private:
    struct Image;
    std::shared_ptr<const Image> image_;
};

}  // namespace toolkit
