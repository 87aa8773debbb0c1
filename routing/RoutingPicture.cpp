/*
 * Keeps an image of the routing page and redraws as little of it as it can. Update gets the
 * background from its own cache, turns the routing rows into twelve link slots and compares them
 * with those drawn last. Equal slots over an unchanged background return the image as it is;
 * otherwise either the whole page or just the rectangles of changed links are drawn again. The
 * line and curve items are shared working objects that LineOf and CurveOf set to a link's ends
 * before use, so old bounds have to be remembered separately.
 */
#include "routing/RoutingPicture.h"

#include "controls/BitmapHelpers.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace routing {

namespace {

QPoint ToQt(geometry::Point p)
{
    return {p.x, p.y};
}

// Line colours by their place in the profile's table.
enum ColourIndex
{
    kSpdifInColour,
    kBoxIn1,
    kBoxIn2,
    kBoxIn3,
    kBoxIn4,
    kMidi1Colour,
    kMidi2Colour,
    kSpdifOutColour,
    kOutPut1,
    kOutPut2,
    kOutPut3,
    kOutPut4,
};

} // namespace

// Returns the kept image, redrawn if needed. When nothing differs, the generation and the list of
// changes stay those of the last redraw, so a caller must compare generations before it uses the
// changes.
const QImage& RoutingPicture::Update(const PictureState& state, QSize size, qreal ratio)
{
    const QImage& background = background_.Update(
        state.background, size, ratio,
        [](QPainter& surface, const RoutingBackground& shown) { shown.Draw(surface); });
    const Links links = LinksOf(state);
    // On the first call the kept image is still empty, so its size differs from the background's
    // and the whole page is drawn.
    const bool changed = picture_.size() != background.size() ||
                         picture_.devicePixelRatio() != ratio ||
                         backgroundGeneration_ != background_.Generation();
    if (!changed && links == drawnLinks_)
        return picture_;
    // A line's part is drawn exactly as the whole line draws it there only
    // where a logical pixel is whole device pixels and while the page holds
    // the line whole.
    const bool whole = changed || ratio != std::floor(ratio) ||
                       std::any_of(links.begin(), links.end(), [this, size](const Link& link) {
                           return link.kind == Link::Kind::Line && !LineOf(link).FitsOn(size);
                       });
    // A new QImage starts with undefined pixels. That does no harm here, since a different size
    // also sets changed and so forces the whole page to be copied.
    if (picture_.size() != background.size())
        picture_ = QImage(background.size(), QImage::Format_RGB32);
    // Set before the painter is opened, so that the painter works in logical pixels; a newly made
    // image would otherwise have ratio 1.
    picture_.setDevicePixelRatio(ratio);
    QPainter surface(&picture_);
    changes_.clear();
    if (whole) {
        const QRect page(QPoint(0, 0), size);
        controls::CopyPictureRect(surface, background, page);
        DrawLinks(surface, links);
        changes_.push_back(page);
    } else {
        // Where a link left or arrived the background comes back, and every
        // link that passes there is drawn again there, in their order.
        for (std::size_t i = 0; i < links.size(); ++i) {
            if (links[i] == drawnLinks_[i])
                continue;
            // A link that moved adds two rectangles, its old and its new place. One that was added
            // or removed has an empty rectangle on the other side, which is skipped.
            for (const QRect& rect : {drawnBounds_[i], LinkBounds(links[i])})
                if (!rect.isEmpty())
                    changes_.push_back(rect);
        }
        // Rectangles may overlap: each one is restored from the background and gets its links
        // again, cut to that rectangle, so none is drawn outside the area just restored.
        for (const QRect& rect : changes_) {
            controls::CopyPictureRect(surface, background, rect);
            for (const Link& link : links)
                if (LinkBounds(link).intersects(rect))
                    DrawLink(surface, link, &rect);
        }
    }
    drawnLinks_ = links;
    // The bounds are stored because the items are set to the new ends by the next Update, after
    // which the old place could no longer be asked from them.
    for (std::size_t i = 0; i < links.size(); ++i)
        drawnBounds_[i] = LinkBounds(links[i]);
    backgroundGeneration_ = background_.Generation();
    ++generation_;
    return picture_;
}

// Gives every link a fixed slot: 0 to 4 for the outputs and 5 onwards for the inputs. A row
// without a link leaves its slot at Kind::None, so comparing two arrays slot by slot shows which
// links changed.
RoutingPicture::Links RoutingPicture::LinksOf(const PictureState& state)
{
    Links links{};
    const auto layout = geometry::LayoutForCardKind(state.background.cardKind);
    const RouteRows& rows = state.rows;
    const auto colour = [&state](int index) {
        return static_cast<uint32_t>(state.lineColors[static_cast<std::size_t>(index)]);
    };
    const auto line = [&](std::size_t slot, int port, int row, int colourIndex) {
        const int source = rows[static_cast<std::size_t>(row)];
        if (source != 0)
            links[slot] = {Link::Kind::Line, static_cast<int>(slot),
                           ToQt(geometry::CardJackCentre(layout, port)),
                           ToQt(geometry::CardJackCentre(layout, source)), colour(colourIndex)};
    };
    // Box links are numbered from kLinkBase + 1, so kLinkBase + 3 means slot 3, found at boxes[2].
    // A number outside the slots or a slot without a placed box gives null, and no curve is drawn.
    const auto placedBox = [&state](int link) -> const BoxView* {
        if (link <= kLinkBase || link > kLinkBase + geometry::kBoxSlots)
            return nullptr;
        const BoxView& box = state.background.boxes[static_cast<std::size_t>(link - kLinkBase - 1)];
        return box.IsPlaced() ? &box : nullptr;
    };
    const auto curve = [&](std::size_t slot, int curveRow, int port, const BoxView& box,
                           int jackIndex, int colourIndex) {
        const geometry::Rect& rect =
            jackIndex < 4 ? box.jacks.audio[static_cast<std::size_t>(jackIndex)] : box.jacks.midi;
        links[slot] = {Link::Kind::Curve, curveRow, ToQt(geometry::CardJackCentre(layout, port)),
                       ToQt(rect.Centre()), colour(colourIndex)};
    };

    line(0, jack::SpdifOutPort, SpdifOut, kSpdifOutColour);
    line(1, jack::Output12, Outpu1, kOutPut1);
    // The master's curve takes precedence over the line for Output 3/4. Both use slot 2, so at
    // most one of them is drawn; the curve takes its colour from kBoxIn2.
    if (const BoxView* master = rows[Outpu2B] != 0 ? placedBox(rows[Outpu2B]) : nullptr)
        curve(2, 0, jack::Output34, *master, kRearJackIndex, kBoxIn2);
    else
        line(2, jack::Output34, Outpu2, kOutPut2);
    line(3, jack::Output56, Outpu3, kOutPut3);
    line(4, jack::Output78, Outpu4, kOutPut4);

    // Without boxes there are no input curves, and the remaining slots stay empty.
    if (state.background.boxlessEdition)
        return links;
    // The colour of each input link, in the order of kInputLinks.
    static constexpr std::array<int, kInputLinks.size()> kInputColours{
        kSpdifInColour, kBoxIn1, kBoxIn2, kBoxIn3, kBoxIn4, kMidi1Colour, kMidi2Colour};
    for (std::size_t k = 0; k < kInputLinks.size(); ++k) {
        const InputLink& input = kInputLinks[k];
        const int link = rows[static_cast<std::size_t>(input.row)];
        // Curve 0 is taken by Output 3/4, so input k uses curve k + 1 and slot 5 + k: k = 0 gives
        // curve 1 in slot 5, k = 6 gives curve 7 in slot 11.
        if (const BoxView* box = link != 0 ? placedBox(link) : nullptr)
            curve(5 + k, static_cast<int>(k) + 1, input.port, *box, input.jackIndex,
                  kInputColours[k]);
    }
    return links;
}

// Sets the kept line to the link's ends and returns it. Call it for Kind::Line only: item counts
// lines and curves separately, and a curve's number can go past the five lines.
LineItem& RoutingPicture::LineOf(const Link& link)
{
    LineItem& item = linkLines_[static_cast<std::size_t>(link.item)];
    item.first = link.from;
    item.second = link.to;
    return item;
}

CurveItem& RoutingPicture::CurveOf(const Link& link)
{
    // Each curve row keeps its own curve, whose strips follow its two ends.
    CurveItem& item = linkCurves_[static_cast<std::size_t>(link.item)];
    item.start = link.from;
    item.end = link.to;
    return item;
}

QRect RoutingPicture::LinkBounds(const Link& link)
{
    switch (link.kind) {
    case Link::Kind::None:
        break;
    case Link::Kind::Line:
        return LineOf(link).Bounds();
    case Link::Kind::Curve:
        return CurveOf(link).Bounds();
    }
    // An empty rectangle for a slot without a link, which intersects nothing and is left out of
    // the changes.
    return {};
}

// A null rectangle draws the whole link. The colour is passed at each draw and not kept in the
// item, so a new colour alone makes the link differ and be drawn again.
void RoutingPicture::DrawLink(QPainter& surface, const Link& link, const QRect* within)
{
    switch (link.kind) {
    case Link::Kind::None:
        break;
    case Link::Kind::Line:
        if (within)
            LineOf(link).Draw(surface, link.colour, *within);
        else
            LineOf(link).Draw(surface, link.colour);
        break;
    case Link::Kind::Curve:
        if (within)
            CurveOf(link).Draw(surface, link.colour, *within);
        else
            CurveOf(link).Draw(surface, link.colour);
        break;
    }
}

void RoutingPicture::DrawLinks(QPainter& surface, const Links& links)
{
    for (const Link& link : links)
        DrawLink(surface, link, nullptr);
}

} // namespace routing
