#include "app/DirectScreenCopy.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace app {

namespace {

xcb_connection_t* X11Connection()
{
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Whether two rectangles share a pixel, as QRect::intersects tells, inline:
// a tick asks it for every changed rectangle against every cover near them.
bool Overlap(const QRect& a, const QRect& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.left() <= b.right() && b.left() <= a.right() &&
           a.top() <= b.bottom() && b.top() <= a.bottom();
}

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The visual's pixels are an RGB32 image's: true colour, 8 bits for each of
// red, green and blue where the image keeps them.
bool LikeRgb32(const xcb_setup_t* setup, uint32_t root, uint8_t depth, xcb_visualid_t visual)
{
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool formatFits = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem != 0;
         xcb_format_next(&format))
        if (format.data->depth == depth)
            formatFits = format.data->bits_per_pixel == 32 && format.data->scanline_pad == 32;
    if (!formatFits)
        return false;
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem != 0; xcb_screen_next(&screen)) {
        if (screen.data->root != root)
            continue;
        for (auto depths = xcb_screen_allowed_depths_iterator(screen.data); depths.rem != 0;
             xcb_depth_next(&depths)) {
            if (depths.data->depth != depth)
                continue;
            for (auto type = xcb_depth_visuals_iterator(depths.data); type.rem != 0;
                 xcb_visualtype_next(&type))
                if (type.data->visual_id == visual)
                    return type.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           type.data->red_mask == 0xFF0000u && type.data->green_mask == 0xFF00u &&
                           type.data->blue_mask == 0xFFu;
        }
    }
    return false;
}

} // namespace

DirectScreenCopy::DirectScreenCopy(Transport transport) : transport_(transport)
{
}

DirectScreenCopy::~DirectScreenCopy()
{
    Unshare();
    if (gc_ != 0 && connection_ != nullptr && X11Connection() == connection_) {
        xcb_free_gc(connection_, gc_);
        xcb_flush(connection_);
    }
}

bool DirectScreenCopy::Share(QSize size)
{
    if (segment_ != 0 && size == sharedSize_)
        return true;
    Unshare();
    if (shareRefused_)
        return false;
    // Refused for good on any failure: the server, or this system, cannot share.
    shareRefused_ = true;
    // Descriptors pass only over a local socket: a server reached over the
    // network (ssh's forwarding, a TCP display) never receives one and could
    // not map the memory if it did.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(xcb_get_file_descriptor(connection_), reinterpret_cast<sockaddr*>(&address),
                    &length) != 0 ||
        address.ss_family != AF_UNIX)
        return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (extension == nullptr || extension->present == 0)
        return false;
    // Memory goes to the server by file descriptor from version 1.2 on.
    const ReplyPtr<xcb_shm_query_version_reply_t> version(xcb_shm_query_version_reply(
        connection_, xcb_shm_query_version(connection_), nullptr));
    if (!version || version->major_version < 1 ||
        (version->major_version == 1 && version->minor_version < 2))
        return false;
    const std::size_t bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    const int fd = memfd_create("quillon-meters", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(bytes)) == 0)
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    const uint32_t segment = xcb_generate_id(connection_);
    // The library closes the descriptor once it has sent it; asked once, so
    // a server that cannot attach it (a remote one) is known at once.
    const ReplyPtr<xcb_generic_error_t> error(xcb_request_check(
        connection_, xcb_shm_attach_fd_checked(connection_, segment, fd, 1)));
    if (error) {
        munmap(memory, bytes);
        return false;
    }
    shareRefused_ = false;
    segment_ = segment;
    shared_ = static_cast<uchar*>(memory);
    sharedSize_ = size;
    return true;
}

void DirectScreenCopy::Unshare()
{
    if (segment_ == 0)
        return;
    if (X11Connection() == connection_)
        xcb_shm_detach(connection_, segment_);
    munmap(shared_, std::size_t(sharedSize_.width()) * std::size_t(sharedSize_.height()) * 4);
    segment_ = 0;
    shared_ = nullptr;
    sharedSize_ = {};
}

bool DirectScreenCopy::Prepare(uint32_t window)
{
    // The application keeps one connection to the server for its life.
    if (connection_ != nullptr && window == window_)
        return depth_ != 0;
    if (connection_ == nullptr && noServer_)
        return false;
    xcb_connection_t* connection = connection_ != nullptr ? connection_ : X11Connection();
    noServer_ = connection == nullptr;
    if (connection == nullptr)
        return false;
    if (gc_ != 0 && connection == connection_)
        xcb_free_gc(connection_, gc_);
    connection_ = connection;
    window_ = window;
    gc_ = 0;
    depth_ = 0;
    // Asked once for each window the panel shows in.
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!geometry || !attributes ||
        !LikeRgb32(xcb_get_setup(connection), geometry->root, geometry->depth, attributes->visual))
        return false;
    depth_ = geometry->depth;
    // A request carries at most this many bytes of pixels after its 24-byte head.
    requestBytes_ = std::size_t(xcb_get_maximum_request_length(connection)) * 4 - 24;
    gc_ = xcb_generate_id(connection);
    const uint32_t noExposures = 0;
    xcb_create_gc(connection, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return true;
}

bool DirectScreenCopy::Available(const QWidget& widget)
{
    if (!found_ || target_ != &widget)
        Find(widget);
    return AvailableAsFound(widget);
}

bool DirectScreenCopy::AvailableAsFound(const QWidget& widget) const
{
    // A window that is minimised or covered whole is no longer exposed,
    // which no event to the widgets tells.
    return found_ && target_ == &widget && ready_ && handle_ && handle_->isExposed();
}

void DirectScreenCopy::Find(const QWidget& widget)
{
    target_ = &widget;
    found_ = true;
    covers_.clear();
    const QWidget* top = widget.window();
    handle_ = top != nullptr ? top->windowHandle() : nullptr;
    ready_ = handle_ && widget.isVisible() && widget.devicePixelRatioF() == 1.0 &&
             Prepare(static_cast<uint32_t>(top->internalWinId()));
    within_ = widget.rect();
    for (const QWidget* w = &widget; !w->isWindow() && w->parentWidget() != nullptr;
         w = w->parentWidget())
        within_ &= QRect(widget.mapFrom(w->parentWidget(), QPoint()), w->parentWidget()->size());
    offset_ = widget.mapTo(top, QPoint(0, 0));
    // Every widget that could lie over it is watched, shown or not: showing
    // it changes what it covers.
    // (Installing a filter again moves it to the front; it stays installed once.)
    const auto watch = [this](const QWidget& other) {
        const_cast<QWidget&>(other).installEventFilter(this);
    };
    const auto add = [&](const QObjectList& widgets, QObjectList::const_iterator from,
                         QPoint offset) {
        for (auto it = from; it != widgets.end(); ++it) {
            if (!(*it)->isWidgetType())
                continue;
            const auto* other = static_cast<const QWidget*>(*it);
            if (other->isWindow())
                continue;
            watch(*other);
            if (other->isVisible())
                covers_.push_back(other->geometry().translated(-offset));
        }
    };
    watch(widget);
    add(widget.children(), widget.children().begin(), QPoint());
    for (const QWidget* below = &widget; !below->isWindow() && below->parentWidget() != nullptr;
         below = below->parentWidget()) {
        const QWidget* parent = below->parentWidget();
        watch(*parent);
        const QObjectList& siblings = parent->children();
        const auto self = std::find(siblings.begin(), siblings.end(), below);
        if (self != siblings.end())
            add(siblings, self + 1, widget.mapTo(parent, QPoint()));
    }
}

void DirectScreenCopy::Copy(const QWidget& widget, const QImage& image,
                            std::span<const QRect> rects)
{
    if (!found_ || target_ != &widget)
        Find(widget);
    if (!ready_ || image.format() != QImage::Format_RGB32)
        return;
    // Only what the widget shows itself: within its parents and the image,
    // under none of its children or of the widgets stacked above it. The
    // covers are sifted once for all the rectangles, which lie close
    // together, as widgets rarely lie there.
    const QRect within = within_ & image.rect();
    QRect bounds;
    for (const QRect& rect : rects)
        bounds |= rect;
    bounds &= within;
    near_.clear();
    for (const QRect& cover : covers_)
        if (Overlap(cover, bounds))
            near_.push_back(cover);
    pieces_.clear();
    for (const QRect& rect : rects) {
        const QRect part = rect & within;
        if (part.isEmpty())
            continue;
        if (std::none_of(near_.begin(), near_.end(),
                         [&part](const QRect& cover) { return Overlap(cover, part); })) {
            pieces_.push_back(part);
            continue;
        }
        QRegion shown(part);
        for (const QRect& cover : near_)
            shown -= cover;
        pieces_.insert(pieces_.end(), shown.begin(), shown.end());
    }
    PutPieces(image);
    xcb_flush(connection_);
}

void DirectScreenCopy::PutPieces(const QImage& image)
{
    if (pieces_.empty())
        return;
    const bool wasShared = sharedUsed_;
    sharedUsed_ = transport_ == Transport::SharedMemoryWhereAvailable && Share(image.size());
    if (!sharedUsed_) {
        if (wasShared) {
            // The pieces' clip stays on the GC from the last shared copy.
            const uint32_t noClip = XCB_NONE;
            xcb_change_gc(connection_, gc_, XCB_GC_CLIP_MASK, &noClip);
        }
        for (const QRect& piece : pieces_)
            Put(image, piece);
        return;
    }
    // The pieces go to their places in the shared image; the server shows
    // their bounds clipped to them.
    const std::size_t stride = std::size_t(sharedSize_.width()) * 4;
    QRect bounds;
    clip_.clear();
    for (const QRect& piece : pieces_) {
        const std::size_t bytes = std::size_t(piece.width()) * 4;
        for (int y = piece.top(); y <= piece.bottom(); ++y)
            std::memcpy(shared_ + std::size_t(y) * stride + std::size_t(piece.left()) * 4,
                        image.constScanLine(y) + std::size_t(piece.left()) * 4, bytes);
        bounds |= piece;
        clip_.push_back(xcb_rectangle_t{static_cast<int16_t>(piece.x()),
                                        static_cast<int16_t>(piece.y()),
                                        static_cast<uint16_t>(piece.width()),
                                        static_cast<uint16_t>(piece.height())});
    }
    xcb_set_clip_rectangles(connection_, XCB_CLIP_ORDERING_UNSORTED, gc_,
                            static_cast<int16_t>(offset_.x()), static_cast<int16_t>(offset_.y()),
                            static_cast<uint32_t>(clip_.size()), clip_.data());
    xcb_shm_put_image(connection_, window_, gc_, static_cast<uint16_t>(sharedSize_.width()),
                      static_cast<uint16_t>(sharedSize_.height()),
                      static_cast<uint16_t>(bounds.x()), static_cast<uint16_t>(bounds.y()),
                      static_cast<uint16_t>(bounds.width()), static_cast<uint16_t>(bounds.height()),
                      static_cast<int16_t>(bounds.x() + offset_.x()),
                      static_cast<int16_t>(bounds.y() + offset_.y()), depth_,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
}

bool DirectScreenCopy::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
    case QEvent::WinIdChange:
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        found_ = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DirectScreenCopy::Put(const QImage& image, const QRect& rect)
{
    const int width = rect.width();
    const int rowsPerRequest =
        std::max(1, int(requestBytes_ / (std::size_t(width) * sizeof(uint32_t))));
    for (int top = rect.top(); top <= rect.bottom(); top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, rect.bottom() + 1 - top);
        pixels_.resize(std::size_t(width) * std::size_t(rows));
        for (int j = 0; j < rows; ++j)
            std::memcpy(pixels_.data() + std::size_t(j) * std::size_t(width),
                        image.constScanLine(top + j) + std::size_t(rect.left()) * 4,
                        std::size_t(width) * 4);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(rows),
                      static_cast<int16_t>(rect.left() + offset_.x()),
                      static_cast<int16_t>(top + offset_.y()), 0, depth_,
                      static_cast<uint32_t>(pixels_.size() * sizeof(uint32_t)),
                      reinterpret_cast<const uint8_t*>(pixels_.data()));
    }
}

} // namespace app
