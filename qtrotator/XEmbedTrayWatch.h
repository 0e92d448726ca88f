// Follows the owner of the X display's tray selection: whether an XEmbed tray is there to dock in.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace qtrotator {

// The X server tells of every change of the selection's owner (XFixes selection events), so nothing is asked
// again between changes. Never present on a display other than X11.
class XEmbedTrayWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit XEmbedTrayWatch(QObject* parent);
    ~XEmbedTrayWatch() override;

    bool present() const { return present_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    // Queued: whoever follows it may make a tray icon, which is no work for the middle of Qt's event handling.
    void changed();

private:
    xcb_atom_t selection_ = XCB_NONE;
    // The response type of XFixes' selection events on this connection; 0 while they are not asked for.
    std::uint8_t selectionNotify_ = 0;
    bool present_ = false;
};

}  // namespace qtrotator
