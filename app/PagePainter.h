#pragma once

#include "app/PanelFrame.h"
#include "controls/CachedPicture.h"

#include <QSize>

class QPainter;
class QRegion;

namespace card {
struct CardContext;
}
namespace mixer {
class LevelMeters;
}

namespace app {

class HeaderBar;
class PageFocus;
struct PanelPages;

// The page area's paint: it gathers the layers of the page shown (the page's
// own picture, the Wirefield page's rubber line, the meters while they show,
// the header buttons, the focus mark) and hands them to the back buffer. A paint that lies
// within the meters' bars and lamps draws only those.
class PagePainter
{
public:
    struct Context
    {
        const card::CardContext& cards;
        const int& currentPage;
        const int& showLevelMeter;
        const mixer::LevelMeters& meters;
        const PanelPages& pages;
        const HeaderBar& header;
        const PageFocus& focus;
    };

    explicit PagePainter(Context context);

    // Paints area of a page area of this size.
    void Paint(QPainter& target, const QRegion& area, QSize size);

private:
    Context ctx_;
    // The back buffer of every paint, kept with what it shows.
    PanelFrame frame_;
    controls::CachedPicture<QSize> blankPicture_;
};

} // namespace app
