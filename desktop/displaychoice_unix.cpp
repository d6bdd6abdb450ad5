// Whether a Wayland compositor answers at its socket.
#include "displaychoice.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Finds out whether a compositor listens by connecting to its Unix socket and closing it at once,
// without exchanging any Wayland messages; a step that fails on the way gives false.
bool WaylandDisplayAnswers(const QByteArray& waylandDisplay) {
    if (waylandDisplay.isEmpty()) {
        return false;
    }
    QByteArray path = waylandDisplay;
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            return false;
        }
        path = runtime + '/' + waylandDisplay;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that exactly fills sun_path is refused too: the zeroed address must keep a zero byte
    // after the copied path.
    if (static_cast<size_t>(path.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socket);
    return answers;
}
