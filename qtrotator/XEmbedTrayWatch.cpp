// XFixes' selection events for the system tray protocol's manager selection, on Qt's own X connection.
#include "qtrotator/XEmbedTrayWatch.h"

#include <xcb/xfixes.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace qtrotator {

namespace {

// The manager selection of the first screen, which is the one Qt docks on.
constexpr char kTraySelection[] = "_NET_SYSTEM_TRAY_S0";
// The first XFixes version with selection events.
constexpr std::uint32_t kXFixesMajor = 1;
constexpr std::uint32_t kXFixesMinor = 0;
constexpr std::uint8_t kSentEventBit = 0x80;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

}  // namespace

XEmbedTrayWatch::XEmbedTrayWatch(QObject* parent) : QObject(parent) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    const ReplyPointer<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kTraySelection - 1, kTraySelection), nullptr));
    if (!atom) {
        return;
    }
    selection_ = atom->atom;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    const ReplyPointer<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, kXFixesMajor, kXFixesMinor), nullptr));
    // Without XFixes (no X server of this century) only a tray that is there at the start is seen.
    if (xfixes != nullptr && xfixes->present && version) {
        selectionNotify_ = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_xfixes_select_selection_input(connection, root, selection_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        QGuiApplication::instance()->installNativeEventFilter(this);
    }
    // Asked after the events are, so that a tray coming in between is seen one way or the other.
    const ReplyPointer<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection_), nullptr));
    present_ = owner && owner->owner != XCB_NONE;
}

XEmbedTrayWatch::~XEmbedTrayWatch() {
    if (selectionNotify_ != 0) {
        QGuiApplication::instance()->removeNativeEventFilter(this);
    }
}

bool XEmbedTrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~kSentEventBit) != selectionNotify_) {
        return false;
    }
    const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    if (notify->selection != selection_) {
        return false;
    }
    // A window destroyed or a client gone leaves the selection without an owner.
    present_ = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_NONE;
    QMetaObject::invokeMethod(this, &XEmbedTrayWatch::changed, Qt::QueuedConnection);
    // Qt may want the event as well.
    return false;
}

}  // namespace qtrotator
