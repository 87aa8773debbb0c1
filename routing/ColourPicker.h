#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

namespace routing {

class CColourPicker;

// One of the standard colours of the palette, with the name its tool tip shows.
struct StandardColour
{
    QColor colour;
    const char* name;
};

// The palette a colour button drops down: an entry for the button's default
// colour, five rows of eight standard colours and an entry that opens the
// full colour chooser. It follows the pointer and the arrow keys; a release
// on an entry or Return chooses it; Escape, a press outside or anything else
// that closes it cancels.
class CColourPalette : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNoEntry = -1;
    static constexpr int kDefaultEntry = 0;
    static constexpr int kFirstSwatch = 1; // 1..40, the standard colours in order
    static constexpr int kSwatchCount = 40;
    static constexpr int kColumns = 8;
    static constexpr int kMoreEntry = kFirstSwatch + kSwatchCount;

    static const std::array<StandardColour, kSwatchCount> kStandardColours;

    explicit CColourPalette(CColourPicker& picker);

    // Shows the palette below the button (a rectangle in screen
    // coordinates), or above it where the screen ends, the entry of the
    // button's colour highlighted.
    void Open(const QRect& button);

    QRect EntryRect(int entry) const;
    int EntryAt(QPoint point) const;
    // The colour an entry stands for; none for "More Colours..." or no entry.
    QColor ColourOf(int entry) const;
    int Highlighted() const { return highlighted_; }

signals:
    void highlightChanged(int entry);
    void entryChosen(int entry);
    void cancelled();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Highlight(int entry);
    void Choose(int entry);
    int EntryOfColour(const QColor& colour) const;
    void DrawTextEntry(QPainter& painter, int entry, const QString& text) const;

    CColourPicker& picker_;
    int highlighted_ = kNoEntry;
    int current_ = kNoEntry; // the entry of the colour the button had when it opened
    bool chosen_ = false;
};

// A push button that shows a colour as its background, with black text, and
// drops down a CColourPalette when clicked. While the palette is open and
// preview is on, the button shows the colour under the pointer; choosing
// keeps it, cancelling shows the previous colour again.
class CColourPicker : public QPushButton
{
    Q_OBJECT

public:
    // The full colour chooser: the colour to start from and the window to
    // stay over; gives an invalid colour when the user cancels.
    using ColourDialog = std::function<QColor(const QColor& initial, QWidget* parent)>;

    explicit CColourPicker(QWidget* parent = nullptr);

    QColor Colour() const { return colour_; }
    void SetColour(const QColor& colour);
    QColor DefaultColour() const { return defaultColour_; }
    void SetDefaultColour(const QColor& colour);
    QString DefaultText() const { return defaultText_; }
    void SetDefaultText(const QString& text);
    QString CustomText() const { return customText_; }
    void SetCustomText(const QString& text);
    // Preview: show the colour under the pointer while the palette is open.
    bool TrackSelection() const { return trackSelection_; }
    void SetTrackSelection(bool track) { trackSelection_ = track; }

    // The colour the button shows now.
    QColor ShownColour() const { return shown_; }
    // The part of the button filled with the colour.
    QRect ColourRect() const;

    // QColorDialog unless replaced; tests answer it.
    void SetColourDialog(ColourDialog dialog);

    void OpenPalette();
    // Made on the first click and kept; null before.
    CColourPalette* Palette() const { return palette_; }
    bool IsPaletteOpen() const;

signals:
    // The user chose a colour (from the palette or the colour chooser).
    void colourChosen(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Show(const QColor& colour);
    void OnHighlight(int entry);
    void OnChosen(int entry);

    QColor colour_ = Qt::black;
    QColor defaultColour_ = Qt::black;
    QColor shown_ = Qt::black;
    QString defaultText_;
    QString customText_;
    bool trackSelection_ = false;
    ColourDialog colourDialog_;
    CColourPalette* palette_ = nullptr;
};

} // namespace routing
