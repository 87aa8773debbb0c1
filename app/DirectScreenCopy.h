#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWindow>
#include <cstdint>
#include <span>
#include <vector>

class QWidget;
struct xcb_connection_t;
struct xcb_rectangle_t;

namespace app {

// Puts parts of an image straight onto a widget's pixels on the X server,
// outside Qt's paint cycle, as the level meters are drawn at every refresh
// tick. A paint through Qt's backing store waits for a round trip to the
// server before it starts and costs several times what a few bars cost; a
// put needs no reply.
//
// Where the server shares memory with the panel (MIT-SHM, by file
// descriptor: a local server), the rectangles' pixels go into a shared image
// and one request shows them all, clipped to them. Otherwise each rectangle
// carries its pixels in a request of its own, which costs the panel the
// copy into the request and the server's socket a few times more bytes.
// No completion is waited for: when the server reads the shared pixels
// after a later copy wrote them, it shows newer bars, and the later copy's
// request shows them again.
//
// What Qt's backing store holds of those pixels is left as it was: when the
// server asks the window to show again (an uncovered window), it shows them
// until the next tick draws the bars again, as the bars of the card maker's
// panel, drawn straight to the window, showed the background until then.
//
// What a copy needs of the widget (where it lies in its window, which
// widgets lie over it: its children, the widgets stacked above it and above
// its parents, whether it shows at one pixel per pixel) is kept between ticks
// and found again only after one of those widgets, or the widget or one of
// its parents, moved, changed size, showed, hid, came, went or changed
// screen: the page's controls are many, and going through them at every
// tick cost more than the bars.
class DirectScreenCopy : public QObject
{
public:
    enum class Transport
    {
        SharedMemoryWhereAvailable,
        Requests, // pixels in the requests only
    };
    explicit DirectScreenCopy(Transport transport = Transport::SharedMemoryWhereAvailable);
    ~DirectScreenCopy() override;
    DirectScreenCopy(const DirectScreenCopy&) = delete;
    DirectScreenCopy& operator=(const DirectScreenCopy&) = delete;

    // Whether Copy can show an RGB32 image at one pixel per pixel on the
    // widget now: on the X11 platform, with the widget shown on an exposed
    // window whose pixels are laid out as the image's (32 bits a pixel,
    // 8 bits a colour, least significant byte first).
    bool Available(const QWidget& widget);
    // The same answer without looking at the widget and its window again:
    // false until Available has looked, and after anything that could change
    // what it found.
    bool AvailableAsFound(const QWidget& widget) const;

    // Puts the image's pixels within the rectangles (in the widget's
    // coordinates, the image lying at the widget's top-left corner) on the
    // part of the widget that no other widget covers. Only after Available
    // said yes.
    void Copy(const QWidget& widget, const QImage& image, std::span<const QRect> rects);

    // Whether the last Copy went through memory shared with the server.
    bool SharedMemoryUsed() const { return sharedUsed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Prepare(uint32_t window);
    // Finds what a copy needs of the widget and watches what can change it.
    void Find(const QWidget& widget);
    // One piece of a copy: shown at once, or kept for the shared image's request.
    void Put(const QImage& image, const QRect& rect);
    void PutPieces(const QImage& image);
    // The shared image, made as large as the image; false where the server cannot share it.
    bool Share(QSize size);
    void Unshare();

    xcb_connection_t* connection_ = nullptr;
    bool noServer_ = false;      // the platform is not X11
    uint32_t window_ = 0;        // the X window the GC was made for
    uint32_t gc_ = 0;            // 0: none yet
    uint8_t depth_ = 0;          // the window's depth; 0: not one Copy can draw on
    std::size_t requestBytes_ = 0; // the most pixel bytes one request carries
    // Kept from copy to copy: one request's pixels, the covers near the
    // rectangles, the pieces shown.
    std::vector<uint32_t> pixels_;
    std::vector<QRect> near_;
    std::vector<QRect> pieces_;
    std::vector<xcb_rectangle_t> clip_;

    // The image shared with the server, and its segment there (0: none).
    Transport transport_;
    bool shareRefused_ = false; // the server cannot share memory
    uint32_t segment_ = 0;
    uchar* shared_ = nullptr;
    QSize sharedSize_;
    bool sharedUsed_ = false;

    // What was found of target_, valid until one of the watched widgets changes.
    QPointer<const QWidget> target_;
    bool found_ = false;
    QPointer<QWindow> handle_; // the window it shows in
    bool ready_ = false;       // shown, at one pixel per pixel, on a window Copy can draw on
    QRect within_;             // its rectangle within its parents, in its coordinates
    QPoint offset_;            // its top-left corner in its window
    std::vector<QRect> covers_; // where the widgets over it lie, in its coordinates
};

} // namespace app
