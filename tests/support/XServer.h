#pragma once

// An X server of the test's own (Xvfb), for the tests that look at what the
// panel puts on a real window, and the window's pixels as the server holds
// them.

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace testsupport {

// An xcb reply, freed with the reply's own free.
template <typename T> using XReply = std::unique_ptr<T, decltype(&std::free)>;

// The atom of this name; XCB_ATOM_NONE where the server does not answer.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    XReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A window's property, up to length 32-bit units of it; null where it has none.
inline XReply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* connection,
                                                    xcb_window_t window, xcb_atom_t property,
                                                    xcb_atom_t type, uint32_t length)
{
    return XReply<xcb_get_property_reply_t>(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, property, type, 0, length),
                               nullptr),
        &std::free);
}

class XServer
{
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The display's name, or nothing when Xvfb cannot run here. The screen
    // is WIDTHxHEIGHTxDEPTH.
    std::optional<std::string> Start(const char* screen = "1024x768x24")
    {
        int answer[2];
        if (pipe(answer) != 0)
            return std::nullopt;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(answer[0]);
            const std::string fd = std::to_string(answer[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(answer[1]);
        std::string number;
        char c = 0;
        while (read(answer[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(answer[0]);
        if (pid_ < 0 || number.empty())
            return std::nullopt;
        return ":" + number;
    }

    // Starts the server and points the application made next at it (the
    // xcb platform); false when it cannot run here.
    bool StartForThisProcess(const char* screen = "1024x768x24")
    {
        const std::optional<std::string> display = Start(screen);
        if (!display)
            return false;
        setenv("DISPLAY", display->c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("XAUTHORITY");
        return true;
    }

    // A window manager (openbox) on the server started last, as users run
    // the panel; true once it manages the screen. Without openbox, false.
    bool StartWindowManager()
    {
        const char* display = getenv("DISPLAY");
        if (pid_ <= 0 || display == nullptr)
            return false;
        wmPid_ = fork();
        if (wmPid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (wmPid_ < 0)
            return false;
        // The manager says it runs with a window named on the root window.
        xcb_connection_t* connection = xcb_connect(display, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_atom_t check = InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");
        bool managed = false;
        for (int attempt = 0; check != XCB_ATOM_NONE && attempt < 100 && !managed; ++attempt) {
            const auto property = GetProperty(connection, root, check, XCB_ATOM_WINDOW, 1);
            managed = property && xcb_get_property_value_length(property.get()) > 0;
            if (!managed) {
                int status = 0;
                if (waitpid(wmPid_, &status, WNOHANG) == wmPid_)
                    break;
                usleep(50 * 1000);
            }
        }
        managed = managed && FramesNewWindows(connection, root);
        xcb_disconnect(connection);
        return managed;
    }

    // Sets the X resources on the server's root window (RESOURCE_MANAGER, as
    // xrdb does), "Xft.dpi:\t192\n" for a screen that asks for a scale of 2.
    // Applications started after it read them.
    bool SetResources(const std::string& resources)
    {
        const char* display = getenv("DISPLAY");
        if (pid_ <= 0 || display == nullptr)
            return false;
        // Kept open: Xvfb resets its state, resources too, when its last client goes.
        resourceHolder_ = xcb_connect(display, nullptr);
        if (xcb_connection_has_error(resourceHolder_))
            return false;
        const xcb_window_t root =
            xcb_setup_roots_iterator(xcb_get_setup(resourceHolder_)).data->root;
        const xcb_void_cookie_t set = xcb_change_property_checked(
            resourceHolder_, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER,
            XCB_ATOM_STRING, 8, static_cast<uint32_t>(resources.size()), resources.data());
        XReply<xcb_generic_error_t> error(xcb_request_check(resourceHolder_, set), &std::free);
        return error == nullptr;
    }

    ~XServer()
    {
        if (resourceHolder_ != nullptr)
            xcb_disconnect(resourceHolder_);
        for (pid_t pid : {wmPid_, pid_})
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
    }

private:
    // Whether the manager frames a window mapped now. It names itself on the
    // root window a moment before it manages what maps; a window mapped in
    // that moment stays unmanaged, or is adopted as one already placed,
    // client where it stands. Probe windows are mapped until one is framed.
    static bool FramesNewWindows(xcb_connection_t* connection, xcb_window_t root)
    {
        bool framed = false;
        for (int probeNumber = 0; probeNumber < 20 && !framed; ++probeNumber) {
            const xcb_window_t probe = xcb_generate_id(connection);
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 16, 16, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_map_window(connection, probe);
            xcb_flush(connection);
            for (int look = 0; look < 10 && !framed; ++look) {
                usleep(50 * 1000);
                XReply<xcb_query_tree_reply_t> tree(
                    xcb_query_tree_reply(connection, xcb_query_tree(connection, probe), nullptr),
                    &std::free);
                framed = tree && tree->parent != root;
            }
            xcb_destroy_window(connection, probe);
            xcb_flush(connection);
        }
        return framed;
    }

    pid_t pid_ = -1;
    pid_t wmPid_ = -1;
    xcb_connection_t* resourceHolder_ = nullptr;
};

// The window's pixels as the server holds them, one to each of the
// screen's pixels (at a scale above 1, more than the window's logical size).
inline QImage ServerPixels(const QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    XReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry)
        return {};
    const uint16_t width = geometry->width;
    const uint16_t height = geometry->height;
    XReply<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, width, height, ~0u),
            nullptr),
        &std::free);
    if (!reply)
        return {};
    QImage image(xcb_get_image_data(reply.get()), width, height, QImage::Format_RGB32);
    return image.copy();
}

} // namespace testsupport
