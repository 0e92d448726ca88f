#include "qtrotator/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace qtrotator {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A connection, and no more, kept open by the caller.
DisplayProbe SocketAnswers(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return {};
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    platform::Descriptor endpoint(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!endpoint.IsOpen() ||
        ::connect(endpoint.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return {};
    }
    return {true, std::move(endpoint)};
}

DisplayProbe XDisplayAnswers() {
    const std::string display = Variable("DISPLAY");
    if (display.empty()) {
        return {};
    }
    // A display of this machine, ":N" or "unix:N" with an optional ".SCREEN", has its socket in /tmp/.X11-unix;
    // any other (over the network, or a launcher's own path) is left to Qt.
    const std::string local = display.rfind("unix:", 0) == 0 ? display.substr(4) : display;
    if (local.empty() || local.front() != ':') {
        return {true, {}};
    }
    const std::string number = local.substr(1, local.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return {true, {}};
    }
    return SocketAnswers("/tmp/.X11-unix/X" + number);
}

DisplayProbe WaylandAnswers() {
    std::string socketPath = Variable("WAYLAND_DISPLAY");
    if (socketPath.empty()) {
        return {};
    }
    if (socketPath.front() != '/') {
        const std::string runtime = Variable("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            return {};
        }
        socketPath = runtime + '/' + socketPath;
    }
    return SocketAnswers(socketPath);
}

}  // namespace

DisplayProbe DisplayAnswers() {
    const std::string platform = Variable("QT_QPA_PLATFORM");
    // Qt takes the first of a list that loads; a platform named with options ("xcb:...") is the same platform.
    const std::string first = platform.substr(0, platform.find_first_of(";:"));
    if (first == "xcb") {
        return XDisplayAnswers();
    }
    if (first.rfind("wayland", 0) == 0) {
        return WaylandAnswers();
    }
    if (!first.empty()) {
        return {true, {}};
    }
    DisplayProbe wayland = WaylandAnswers();
    return wayland.answers ? std::move(wayland) : XDisplayAnswers();
}

}  // namespace qtrotator
