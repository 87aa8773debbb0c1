/*
 * Lets the user pick a colour from a grid that drops down from a button. The first click creates
 * the palette and later clicks reopen it; it reads the colours, texts and font back from its
 * button and answers by signals. A new highlight may preview a colour, a choice ends in SetColour
 * and colourChosen, and hiding without a choice ends in cancelled. Layout, hit test, keys and
 * painting share one numbering: 0 is the default colour, 1 to 40 the swatches and 41 the colour
 * chooser.
 */
#include "routing/ColourPicker.h"

#include <QColorDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>

namespace routing {

// The order is the layout: entry n shows element n - 1, eight to a row.
const std::array<StandardColour, CColourPalette::kSwatchCount> CColourPalette::kStandardColours{{
    {QColor(0, 0, 0), "Black"},
    {QColor(153, 51, 0), "Brown"},
    {QColor(51, 51, 0), "Dark Olive Green"},
    {QColor(0, 51, 0), "Dark Green"},
    {QColor(0, 51, 102), "Dark Teal"},
    {QColor(0, 0, 128), "Dark Blue"},
    {QColor(51, 51, 153), "Indigo"},
    {QColor(51, 51, 51), "Dark Grey"},

    {QColor(128, 0, 0), "Dark Red"},
    {QColor(255, 102, 0), "Orange"},
    {QColor(128, 128, 0), "Dark Yellow"},
    {QColor(0, 128, 0), "Green"},
    {QColor(0, 128, 128), "Teal"},
    {QColor(0, 0, 255), "Blue"},
    {QColor(102, 102, 153), "Blue-Grey"},
    {QColor(128, 128, 128), "Grey - 40"},

    {QColor(255, 0, 0), "Red"},
    {QColor(255, 153, 0), "Light Orange"},
    {QColor(153, 204, 0), "Lime"},
    {QColor(51, 153, 102), "Sea Green"},
    {QColor(51, 204, 204), "Aqua"},
    {QColor(51, 102, 255), "Light Blue"},
    {QColor(128, 0, 128), "Violet"},
    {QColor(153, 153, 153), "Grey - 50"},

    {QColor(255, 0, 255), "Pink"},
    {QColor(255, 204, 0), "Gold"},
    {QColor(255, 255, 0), "Yellow"},
    {QColor(0, 255, 0), "Bright Green"},
    {QColor(0, 255, 255), "Turquoise"},
    {QColor(0, 204, 255), "Sky Blue"},
    {QColor(153, 51, 102), "Plum"},
    {QColor(192, 192, 192), "Grey - 25"},

    {QColor(255, 153, 204), "Rose"},
    {QColor(255, 204, 153), "Tan"},
    {QColor(255, 255, 153), "Light Yellow"},
    {QColor(204, 255, 204), "Light Green"},
    {QColor(204, 255, 255), "Light Turquoise"},
    {QColor(153, 204, 255), "Pale Blue"},
    {QColor(204, 153, 255), "Lavender"},
    {QColor(255, 255, 255), "White"},
}};

namespace {

constexpr int kMargin = 4;
constexpr int kGap = 4;
constexpr int kCell = 20;
// The division must leave no remainder, or the last swatches would land on the entry below the
// grid.
constexpr int kRows = CColourPalette::kSwatchCount / CColourPalette::kColumns;

// Open and EntryRect both size the text entries with this, so the window and its contents agree at
// any font size. A font 17 pixels high gives 25, a tiny one 22.
int TextEntryHeight(const QFontMetrics& metrics)
{
    return std::max(22, metrics.height() + 8);
}

} // namespace

// As a child of the picker, the palette is deleted along with it.
CColourPalette::CColourPalette(CColourPicker& picker) : QWidget(&picker, Qt::Popup), picker_(picker)
{
    // Without tracking, move events come only while a button is held and the highlight would not
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CColourPalette::Open(const QRect& button)
{
    // The font comes first because the text height below is measured from it.
    setFont(picker_.font());
    const int textHeight = TextEntryHeight(fontMetrics());
    // A text height of 25 gives 168 x 166 pixels. This sum must match the positions in EntryRect,
    // whose last entry then ends at 162, one margin above the bottom.
    setFixedSize(2 * kMargin + kColumns * kCell,
                 2 * kMargin + 2 * textHeight + 2 * kGap + kRows * kCell);
    QPoint topLeft(button.left(), button.bottom() + 1);
    if (const QScreen* screen = picker_.screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::bottom() is the last row inside, so + 1 gives the first row outside.
        if (topLeft.y() + height() > area.bottom() + 1)
            topLeft.setY(button.top() - height());
        // The inner max keeps the upper limit from falling below the lower one on a screen
        // narrower than the palette, which std::clamp does not allow.
        topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                std::max(area.left(), area.right() + 1 - width())));
    }
    // Must be reset before the palette shows: hideEvent takes false as a cancel.
    chosen_ = false;
    current_ = EntryOfColour(picker_.Colour());
    // Set directly rather than through Highlight, so opening emits no highlightChanged. A colour
    // outside the table leaves nothing highlighted.
    highlighted_ = current_;
    move(topLeft);
    show();
    setFocus(Qt::PopupFocusReason);
}

// Gives an entry's place in palette coordinates. Entry 10 has index 9, so it sits in column 1 of
// row 1, at x = 4 + 20 = 24. An unknown entry gets an empty rectangle.
QRect CColourPalette::EntryRect(int entry) const
{
    const int textHeight = TextEntryHeight(fontMetrics());
    const int fullWidth = kColumns * kCell;
    const int swatchTop = kMargin + textHeight + kGap;
    if (entry == kDefaultEntry)
        return QRect(kMargin, kMargin, fullWidth, textHeight);
    if (entry == kMoreEntry)
        return QRect(kMargin, swatchTop + kRows * kCell + kGap, fullWidth, textHeight);
    if (entry >= kFirstSwatch && entry < kFirstSwatch + kSwatchCount) {
        const int index = entry - kFirstSwatch;
        return QRect(kMargin + index % kColumns * kCell, swatchTop + index / kColumns * kCell,
                     kCell, kCell);
    }
    return {};
}

// Tests each entry's rectangle in turn; margins and gaps belong to none and give kNoEntry.
int CColourPalette::EntryAt(QPoint point) const
{
    for (int entry = kDefaultEntry; entry <= kMoreEntry; ++entry) {
        if (EntryRect(entry).contains(point))
            return entry;
    }
    return kNoEntry;
}

QColor CColourPalette::ColourOf(int entry) const
{
    if (entry == kDefaultEntry)
        return picker_.DefaultColour();
    if (entry >= kFirstSwatch && entry < kFirstSwatch + kSwatchCount)
        return kStandardColours[static_cast<std::size_t>(entry - kFirstSwatch)].colour;
    // The chooser entry and kNoEntry give an invalid colour, which callers test with isValid().
    return {};
}

int CColourPalette::EntryOfColour(const QColor& colour) const
{
    // The default goes first, so a default colour that is also a swatch marks the default entry.
    if (colour == picker_.DefaultColour())
        return kDefaultEntry;
    for (int entry = kFirstSwatch; entry < kFirstSwatch + kSwatchCount; ++entry) {
        if (ColourOf(entry) == colour)
            return entry;
    }
    return kNoEntry;
}

void CColourPalette::Highlight(int entry)
{
    // Moves within one entry stop here, so they cause neither a repaint nor a signal.
    if (entry == highlighted_)
        return;
    highlighted_ = entry;
    update();
    emit highlightChanged(entry);
}

void CColourPalette::Choose(int entry)
{
    // Must precede hide(), which runs hideEvent at once and would otherwise emit cancelled as
    // well. The signal comes last, so the palette is already gone when a colour dialog opens.
    chosen_ = true;
    hide();
    emit entryChosen(entry);
}

void CColourPalette::DrawTextEntry(QPainter& painter, int entry, const QString& text) const
{
    const QRect box = EntryRect(entry).adjusted(1, 1, -1, -1);
    if (entry == highlighted_)
        painter.fillRect(box, palette().color(QPalette::Highlight).lighter(170));
    painter.setPen(entry == current_ || entry == highlighted_ ? palette().color(QPalette::Dark)
                                                              : palette().color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence the
    // -1.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    QRect textRect = box;
    if (entry == kDefaultEntry) {
        // A small swatch tells which colour "Default" stands for.
        const QRect swatch(box.left() + 4, box.center().y() - 6, 12, 12);
        painter.fillRect(swatch, picker_.DefaultColour());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        // The text is centred in the space left beside the swatch.
        textRect.setLeft(swatch.right() + 1);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignCenter, text);
}

void CColourPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    DrawTextEntry(painter, kDefaultEntry, picker_.DefaultText());
    for (int entry = kFirstSwatch; entry < kFirstSwatch + kSwatchCount; ++entry) {
        const QRect cell = EntryRect(entry);
        // An entry both highlighted and current gets the highlight colour.
        if (entry == highlighted_ || entry == current_) {
            painter.setPen(entry == highlighted_ ? palette().color(QPalette::Highlight)
                                                 : palette().color(QPalette::Dark));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        // The 20-pixel cell leaves a 14-pixel swatch, so the outline around the cell stays
        // visible.
        const QRect swatch = cell.adjusted(3, 3, -3, -3);
        painter.fillRect(swatch, ColourOf(entry));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    DrawTextEntry(painter, kMoreEntry, picker_.CustomText());
}

bool CColourPalette::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int entry = EntryAt(help->pos());
        // Only swatches have a tip. Passing the entry's rectangle makes the tip vanish once the
        // pointer leaves it.
        if (entry >= kFirstSwatch && entry < kFirstSwatch + kSwatchCount)
            QToolTip::showText(
                help->globalPos(),
                QString::fromLatin1(
                    kStandardColours[static_cast<std::size_t>(entry - kFirstSwatch)].name),
                this, EntryRect(entry));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void CColourPalette::mouseMoveEvent(QMouseEvent* event)
{
    // Off the entries this passes kNoEntry, which clears the highlight and ends a preview.
    Highlight(EntryAt(event->position().toPoint()));
}

void CColourPalette::mousePressEvent(QMouseEvent* event)
{
    // A press outside closes the pop-up, which cancels.
    if (!rect().contains(event->position().toPoint()))
        QWidget::mousePressEvent(event);
}

// Choosing waits for the release, so the user can press on one entry and slide to another. A
// release on a margin or gap does nothing; one outside cancels.
void CColourPalette::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int entry = EntryAt(point);
    if (entry != kNoEntry)
        Choose(entry);
    else if (!rect().contains(point))
        close();
}

void CColourPalette::keyPressEvent(QKeyEvent* event)
{
    const int h = highlighted_;
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (h != kNoEntry)
            Choose(h);
        return;
    case Qt::Key_Right:
        // Left and Right walk the numbering and stop at its ends, without wrapping.
        Highlight(h == kNoEntry ? kDefaultEntry : std::min(h + 1, static_cast<int>(kMoreEntry)));
        return;
    case Qt::Key_Left:
        Highlight(h == kNoEntry ? kDefaultEntry : std::max(h - 1, static_cast<int>(kDefaultEntry)));
        return;
    case Qt::Key_Down:
        if (h == kNoEntry)
            Highlight(kDefaultEntry);
        else if (h == kDefaultEntry)
            Highlight(kFirstSwatch);
        else if (h != kMoreEntry)
            Highlight(h + kColumns < kMoreEntry ? h + kColumns : static_cast<int>(kMoreEntry));
        return;
    // From the chooser entry Up lands on 41 - 8 = 33, the first swatch of the last row. From the
    // first row, 1 to 8, it goes to the default entry.
    case Qt::Key_Up:
        if (h == kNoEntry || h == kMoreEntry)
            Highlight(h == kNoEntry ? kDefaultEntry : kMoreEntry - kColumns);
        else if (h != kDefaultEntry)
            Highlight(h - kColumns >= kFirstSwatch ? h - kColumns
                                                   : static_cast<int>(kDefaultEntry));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Every way of closing ends here, so this is the one place that reports a cancel.
void CColourPalette::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!chosen_)
        emit cancelled();
    // Keeps a further hide event from reporting a second cancel before the next Open.
    chosen_ = true;
}

CColourPicker::CColourPicker(QWidget* parent) : QPushButton(parent)
{
    // Return in a dialog should not open the palette by way of an automatic default button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &CColourPicker::OpenPalette);
}

// Sets the kept and the shown colour without emitting colourChosen, which is left to the user's
// own choices.
void CColourPicker::SetColour(const QColor& colour)
{
    colour_ = colour;
    Show(colour);
}

void CColourPicker::SetDefaultColour(const QColor& colour)
{
    defaultColour_ = colour;
}

void CColourPicker::SetDefaultText(const QString& text)
{
    defaultText_ = text;
}

void CColourPicker::SetCustomText(const QString& text)
{
    customText_ = text;
}

void CColourPicker::SetColourDialog(ColourDialog dialog)
{
    colourDialog_ = std::move(dialog);
}

QRect CColourPicker::ColourRect() const
{
    return rect().adjusted(3, 3, -3, -3);
}

bool CColourPicker::IsPaletteOpen() const
{
    return palette_ && palette_->isVisible();
}

void CColourPicker::OpenPalette()
{
    if (IsPaletteOpen())
        return;
    // Connecting only on creation keeps each signal from arriving twice after the palette is
    // reopened.
    if (!palette_) {
        palette_ = new CColourPalette(*this);
        connect(palette_, &CColourPalette::highlightChanged, this, &CColourPicker::OnHighlight);
        connect(palette_, &CColourPalette::entryChosen, this, &CColourPicker::OnChosen);
        connect(palette_, &CColourPalette::cancelled, this, [this] { Show(colour_); });
    }
    // The palette is a window of its own, so it needs the button's place in screen coordinates.
    palette_->Open(QRect(mapToGlobal(QPoint(0, 0)), size()));
}

// Changes only what is painted. colour_ stays as it was, which is what lets a cancel restore it.
void CColourPicker::Show(const QColor& colour)
{
    shown_ = colour;
    update();
}

void CColourPicker::OnHighlight(int entry)
{
    if (!trackSelection_)
        return;
    const QColor colour = palette_->ColourOf(entry);
    // Entries without a colour of their own show the kept colour again.
    Show(colour.isValid() ? colour : colour_);
}

void CColourPicker::OnChosen(int entry)
{
    QColor chosen = palette_->ColourOf(entry);
    if (entry == CColourPalette::kMoreEntry) {
        // Any preview is taken back before the chooser opens, since that starts from the kept
        // colour.
        Show(colour_);
        chosen = colourDialog_ ? colourDialog_(colour_, window())
                               : QColorDialog::getColor(colour_, window());
    }
    // An invalid colour means the chooser was cancelled: nothing changes and no signal goes out.
    if (!chosen.isValid()) {
        Show(colour_);
        return;
    }
    // Stored before the signal, so receivers that call Colour() get the new value.
    SetColour(chosen);
    emit colourChosen(chosen);
}

void CColourPicker::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect area = ColourRect();
    // Covers the bevel except for its 3-pixel rim, so the button still looks raised or pressed.
    painter.fillRect(area, shown_);

    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = area.adjusted(2, 2, -2, -2);
        focus.backgroundColor = shown_;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace routing
