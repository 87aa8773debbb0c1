/*
 * Drives the line colour dialog and its colour buttons with clicks, pointer moves and keys, and
 * checks what they show and what ends up in the profile. Colours go from the profile into the
 * buttons when a dialog is built, change there through the palette or the Default button, and
 * return to the profile on OK. A test therefore stores its values before it builds the dialog. The
 * profile and the answer function that can stand in for the modal loop are shared between tests,
 * so init resets both. Tests of a single button use PickerFixture and need no dialog.
 */
#include "controls/DialogUnits.h"
#include "platform/Profile.h"
#include "routing/ColourPicker.h"
#include "routing/ConnectionLines.h"
#include "routing/LineColourDialog.h"
#include "settings/ProfileKeys.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using routing::CColourPalette;
using routing::CColourPicker;
using routing::CLineColourDialog;

namespace {

// No colour is negative, so this tells a key that was never written.
constexpr int kMissing = -1;

// init empties this same section, so the helpers below see only what the running test has written.
const QString kSection = QStringLiteral("LineColors");

// Keys are read as int, but the conversion takes an unsigned number. kMissing must not be passed
// in: its low three bytes are all 255, so it would look like white.
QColor ColourOf(int value)
{
    return routing::ColourFromProfile(static_cast<uint32_t>(value));
}

// Palette entries and the colour table count differently, so the number of the first swatch is
// subtracted. The entry has to be a swatch; the default and More entries have no place in the
// table.
QColor SwatchColour(int entry)
{
    return CColourPalette::kStandardColours[static_cast<std::size_t>(entry -
                                                                     CColourPalette::kFirstSwatch)]
        .colour;
}

// kMissing is given as the fallback, so a key that was never written can be told from one that
// holds its default.
int Stored(const platform::Profile& profile, const char* key)
{
    return profile.ReadInt(kSection, QLatin1String(key), kMissing);
}

// A snapshot in the order of kLineColors, with kMissing for absent keys. Comparing two of them
// shows a changed value as well as a key that was added.
QList<int> StoredColours(const platform::Profile& profile)
{
    QList<int> values;
    for (const auto& line : settings::profile::kLineColors)
        values << Stored(profile, line.key);
    return values;
}

// Renders the button and reads a corner of its colour area, since the button's black text may
// cover pixels further in. This checks the painting, where ShownColour checks only the state.
QRgb ShownPixel(CColourPicker& picker)
{
    return picker.grab().toImage().pixel(picker.ColourRect().topLeft());
}

void Click(QWidget* item)
{
    QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
}

// The palette is a widget of its own and the position is in its coordinates. It has to be open,
// since the pointer is used without a check.
void ClickEntry(CColourPicker& picker, int entry)
{
    QTest::mouseClick(picker.Palette(), Qt::LeftButton, {},
                      picker.Palette()->EntryRect(entry).center());
}

// A move to where the pointer already is reports nothing, so the pointer
// comes from one pixel aside.
void MoveTo(QWidget* widget, QPoint point)
{
    QTest::mouseMove(widget, point + QPoint(1, 0));
    QTest::mouseMove(widget, point);
}

void MoveOver(CColourPicker& picker, int entry)
{
    MoveTo(picker.Palette(), picker.Palette()->EntryRect(entry).center());
}

// One colour button on a window of its own, as the dialog sets it up.
struct PickerFixture
{
    // Tracking is switched on here, so hovering previews a colour unless a test turns it off.
    PickerFixture()
    {
        window.resize(300, 300);
        picker = new CColourPicker(&window);
        picker->setGeometry(20, 20, 90, 28);
        picker->setText(QStringLiteral("Input 4"));
        picker->SetColour(kStart);
        picker->SetDefaultColour(QColor(139, 0, 0));
        picker->SetDefaultText(QStringLiteral("Default"));
        picker->SetCustomText(QStringLiteral("More Colours..."));
        picker->SetTrackSelection(true);
        window.show();
    }

    // Differs from the default and from each colour the tests pick, so a button that shows it
    // again has really gone back. It is static because a data function needs it before any fixture
    // exists.
    static inline const QColor kStart = QColor(12, 34, 56);
    QWidget window;
    // Owned by the window as its child, so it is not deleted here and is valid as long as the
    // fixture.
    CColourPicker* picker = nullptr;
};

} // namespace

class TestLineColourDialog : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can build a new one after clearing the settings. Dialogs use
    // this object, so a dialog must not outlive the test that made it.
    std::unique_ptr<platform::Profile> profile_;

    void Set(const char* key, int value)
    {
        profile_->WriteInt(kSection, QLatin1String(key), value);
    }

private slots:
    // Runs before each test and before each data row, so no row sees the colours stored by the one
    // before.
    void init()
    {
        // This is the native per-user store, and only the one section is removed from it. The
        // temporary QSettings writes its change when it is destroyed at the end of the statement,
        // before the profile is created.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tarnwick Corp."),
                  QStringLiteral("WF"))
            .remove(kSection);
        profile_ = std::make_unique<platform::Profile>();
        // An answer function left over from an earlier test would hold references to that test's
        // finished local variables. It also has to be empty for
        // runWithoutAnAnswerRunsTheDialogModally.
        routing::SetLineColourAnswerForTests({});
    }

    void dialogIsLaidOutInDialogUnits()
    {
        CLineColourDialog dialog(*profile_);
        QCOMPARE(dialog.objectName(), QStringLiteral("168"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Line Color"));
        QCOMPARE(dialog.font().family(), QStringLiteral("System"));
        QCOMPARE(dialog.font().pointSize(), 10);

        // Four horizontal units are one average character, eight vertical
        // ones a character's height.
        const QFontMetrics metrics(dialog.font());
        QCOMPARE(controls::DialogUnitsToPixels(dialog.font(), QRect(4, 8, 8, 16)),
                 QRect(metrics.averageCharWidth(), metrics.height(), 2 * metrics.averageCharWidth(),
                       2 * metrics.height()));

        // Expected sizes are converted with the dialog's own font, so the test holds on machines
        // where that font has other measurements.
        const auto pixels = [&](const QRect& units) {
            return controls::DialogUnitsToPixels(dialog.font(), units);
        };
        QCOMPARE(dialog.size(), pixels(QRect(0, 0, 197, 133)).size());
        QCOMPARE(dialog.InnerLineGroup()->title(), QStringLiteral("Inner Line"));
        QCOMPARE(dialog.InnerLineGroup()->geometry(), pixels(QRect(7, 7, 62, 99)));
        QCOMPARE(dialog.BoxLineGroup()->title(), QStringLiteral("Box Line"));
        QCOMPARE(dialog.BoxLineGroup()->geometry(), pixels(QRect(73, 7, 117, 99)));
        QVERIFY(qobject_cast<QPushButton*>(dialog.DialogItem(1))->isDefault());
    }

    // Only positions are listed, since each button is 50 by 14 units. Output 4 at (13, 85) thus
    // ends at (63, 99), within the Inner Line box that reaches from (7, 7) to (69, 106). An empty
    // group marks the three buttons that belong to no line.
    void itemsSitAtTheirDialogUnits_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("units");
        QTest::addColumn<QString>("group");
        QTest::newRow("1000") << 1000 << "S/PDIF OUT" << QPoint(13, 17) << "Inner Line";
        QTest::newRow("1001") << 1001 << "Output 1" << QPoint(13, 34) << "Inner Line";
        QTest::newRow("1002") << 1002 << "Output 2" << QPoint(13, 51) << "Inner Line";
        QTest::newRow("1003") << 1003 << "Output 3" << QPoint(13, 68) << "Inner Line";
        QTest::newRow("1004") << 1004 << "Output 4" << QPoint(13, 85) << "Inner Line";
        QTest::newRow("1011") << 1011 << "S/PDIF IN" << QPoint(80, 17) << "Box Line";
        QTest::newRow("1012") << 1012 << "Input 1" << QPoint(80, 34) << "Box Line";
        QTest::newRow("1013") << 1013 << "Input 2" << QPoint(80, 51) << "Box Line";
        QTest::newRow("1014") << 1014 << "Input 3" << QPoint(80, 68) << "Box Line";
        QTest::newRow("1015") << 1015 << "Input 4" << QPoint(80, 85) << "Box Line";
        QTest::newRow("1016") << 1016 << "MIDI 1" << QPoint(135, 68) << "Box Line";
        QTest::newRow("1017") << 1017 << "MIDI 2" << QPoint(135, 85) << "Box Line";
        QTest::newRow("OK") << 1 << "OK" << QPoint(32, 110) << "";
        QTest::newRow("Default") << 1009 << "Default" << QPoint(86, 110) << "";
        QTest::newRow("Cancel") << 2 << "Cancel" << QPoint(140, 110) << "";
    }
    void itemsSitAtTheirDialogUnits()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QPoint, units);
        QFETCH(QString, group);
        CLineColourDialog dialog(*profile_);
        auto* button = qobject_cast<QPushButton*>(dialog.DialogItem(id));
        QVERIFY(button);
        QCOMPARE(button->objectName(), QString::number(id));
        QCOMPARE(button->text(), text);
        // The buttons are children of the dialog and not of the group boxes, so both geometries
        // are in the same coordinates and can be compared directly below.
        QCOMPARE(button->parentWidget(), &dialog);
        QCOMPARE(button->geometry(),
                 controls::DialogUnitsToPixels(dialog.font(), QRect(units, QSize(50, 14))));
        // Picker gives null for an item that is not a colour button, such as OK.
        QCOMPARE(dialog.Picker(id) != nullptr, !group.isEmpty());
        QVERIFY(dialog.rect().contains(button->geometry()));
        // Each button is tested against both boxes: it must lie in its own and outside the other.
        // With an empty group no title matches, so it must lie outside both.
        for (QGroupBox* box : {dialog.InnerLineGroup(), dialog.BoxLineGroup()})
            QCOMPARE(box->geometry().contains(button->geometry()), box->title() == group);
    }

    void eachButtonShowsItsLine_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("defaultValue");
        QTest::newRow("S/PDIF OUT") << 1000 << "m_rgbSPDIFOUT" << 2124031;
        QTest::newRow("Output 1") << 1001 << "m_rgbOutPut1" << 35723;
        QTest::newRow("Output 2") << 1002 << "m_rgbOutPut2" << 35723;
        QTest::newRow("Output 3") << 1003 << "m_rgbOutPut3" << 35723;
        QTest::newRow("Output 4") << 1004 << "m_rgbOutPut4" << 35723;
        QTest::newRow("S/PDIF IN") << 1011 << "SPDIFIN" << 55295;
        QTest::newRow("Input 1") << 1012 << "BoxIn1" << 12614523;
        QTest::newRow("Input 2") << 1013 << "BoxIn2" << 3329330;
        QTest::newRow("Input 3") << 1014 << "BoxIn3" << 55295;
        QTest::newRow("Input 4") << 1015 << "BoxIn4" << 139;
        QTest::newRow("MIDI 1") << 1016 << "m_rgbMidi1" << 13688896;
        QTest::newRow("MIDI 2") << 1017 << "m_rgbMidi2" << 10025880;
    }
    void eachButtonShowsItsLine()
    {
        QFETCH(int, id);
        QFETCH(QString, key);
        QFETCH(int, defaultValue);
        // Read as red 48, green 32, blue 16. The three parts differ, so a mix-up in their order
        // would show, and no line has this number as its default.
        const int stored = 0x102030;
        Set(qPrintable(key), stored);
        CLineColourDialog dialog(*profile_);
        CColourPicker* picker = dialog.Picker(id);
        QCOMPARE(picker->Colour(), ColourOf(stored));
        QCOMPARE(picker->DefaultColour(), ColourOf(defaultValue));
        QCOMPARE(picker->DefaultText(), QStringLiteral("Default"));
        QCOMPARE(picker->CustomText(), QStringLiteral("More Colours..."));
        QVERIFY(picker->TrackSelection());
        // Every other key is missing and reads as its default.
        for (const auto& row : CLineColourDialog::kLineButtons) {
            if (row.id != id)
                QCOMPARE(dialog.Picker(row.id)->Colour(), dialog.Picker(row.id)->DefaultColour());
        }
    }

    // Follows one colour through the whole round: a stored value, the palette's default entry, OK,
    // and the number written back. For Output 4, 35723 is shown as (139, 139, 0) and has to be
    // stored as 35723 again.
    void defaultEntryGivesTheLinesDefault_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("written");
        QTest::newRow("Output 4") << 1004 << "m_rgbOutPut4" << 35723;
        QTest::newRow("S/PDIF IN") << 1011 << "SPDIFIN" << 55295;
        QTest::newRow("Input 4") << 1015 << "BoxIn4" << 139;
    }
    void defaultEntryGivesTheLinesDefault()
    {
        QFETCH(int, id);
        QFETCH(QString, key);
        QFETCH(int, written);
        // Different from each default in the rows, so the final check cannot pass on the old
        // value.
        Set(qPrintable(key), 0xFF00FF);
        CLineColourDialog dialog(*profile_);
        dialog.show();
        CColourPicker* picker = dialog.Picker(id);
        Click(picker);
        QVERIFY(picker->IsPaletteOpen());
        ClickEntry(*picker, CColourPalette::kDefaultEntry);
        QVERIFY(!picker->IsPaletteOpen());
        QCOMPARE(picker->Colour(), ColourOf(written));
        Click(dialog.DialogItem(CLineColourDialog::kOkId));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Stored(*profile_, qPrintable(key)), written);
    }

    void cancelAfterChangingLeavesTheProfile()
    {
        Set("BoxIn2", 0x0000FF);
        Set("m_rgbOutPut3", 0x00FF00);
        // Taken after the two values are set and before the dialog exists, so writing at any
        // moment up to Cancel would be noticed.
        const QList<int> before = StoredColours(*profile_);
        CLineColourDialog dialog(*profile_);
        dialog.show();
        CColourPicker* picker = dialog.Picker(1013);
        Click(picker);
        // One button is changed through its palette and then all of them through Default, so
        // Cancel has both kinds of change to discard.
        ClickEntry(*picker, CColourPalette::kFirstSwatch + 20);
        QCOMPARE(picker->Colour(), SwatchColour(CColourPalette::kFirstSwatch + 20));
        Click(dialog.DialogItem(CLineColourDialog::kDefaultId));
        Click(dialog.DialogItem(CLineColourDialog::kCancelId));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(StoredColours(*profile_), before);
        // A missing key was shown with its default, and that default must not have been stored
        // either.
        QCOMPARE(Stored(*profile_, "BoxIn1"), kMissing);
    }

    void defaultThenOkWritesEveryDefault()
    {
        // Each key gets a value that is no line's default, so a button or key that Default passes
        // over is found.
        for (const auto& line : settings::profile::kLineColors)
            Set(line.key, 0x010203);
        const QList<int> before = StoredColours(*profile_);
        CLineColourDialog dialog(*profile_);
        dialog.show();
        Click(dialog.DialogItem(CLineColourDialog::kDefaultId));
        for (const auto& row : CLineColourDialog::kLineButtons) {
            CColourPicker* picker = dialog.Picker(row.id);
            QCOMPARE(picker->Colour(), picker->DefaultColour());
            // The painted pixel is checked too, since a button could take the new colour without
            // being repainted.
            QCOMPARE(ShownPixel(*picker), picker->DefaultColour().rgb());
        }
        // Nothing is written before OK.
        QCOMPARE(StoredColours(*profile_), before);
        Click(dialog.DialogItem(CLineColourDialog::kOkId));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        for (const auto& line : settings::profile::kLineColors)
            QCOMPARE(Stored(*profile_, line.key), line.defaultValue);
        // The loop compares with the table the program itself uses. This fixed number also catches
        // a wrong entry in that table.
        QCOMPARE(Stored(*profile_, "m_rgbOutPut1"), 35723);
    }

    void okWritesWhatTheButtonsShow()
    {
        CLineColourDialog dialog(*profile_);
        dialog.show();
        CColourPicker* midi2 = dialog.Picker(1017);
        Click(midi2);
        ClickEntry(*midi2, CColourPalette::kFirstSwatch + 5);
        // Blue is the highest byte in the profile, so 128 becomes 128 * 65536 = 0x800000 in the
        // check after OK.
        QCOMPARE(midi2->Colour(), QColor(0, 0, 128));
        Click(dialog.DialogItem(CLineColourDialog::kOkId));
        QCOMPARE(Stored(*profile_, "m_rgbMidi2"), 0x800000);
        // The keys that were missing are written with what their buttons showed.
        QCOMPARE(Stored(*profile_, "BoxIn1"), 12614523);
        QCOMPARE(Stored(*profile_, "m_rgbSPDIFOUT"), 2124031);
    }

    // The two left corners must have the plain colour. The start colour is not black, so black
    // pixels within the area do not come from the background.
    void pickerShowsItsColourWithBlackText()
    {
        PickerFixture fixture;
        const QImage image = fixture.picker->grab().toImage();
        const QRect area = fixture.picker->ColourRect();
        QCOMPARE(image.pixel(area.topLeft()), PickerFixture::kStart.rgb());
        QCOMPARE(image.pixel(area.bottomLeft()), PickerFixture::kStart.rgb());
        int black = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                black += image.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
        }
        // The limit is low because the number of fully black pixels depends on the font and its
        // smoothing.
        QVERIFY(black > 10);
    }

    void paletteOffersTheStandardColours()
    {
        PickerFixture fixture;
        Click(fixture.picker);
        CColourPalette* palette = fixture.picker->Palette();
        QVERIFY(palette && palette->isVisible());
        QCOMPARE(palette->ColourOf(CColourPalette::kDefaultEntry), QColor(139, 0, 0));
        // An invalid colour marks the entry that opens the colour chooser, as it has none to offer
        // itself.
        QVERIFY(!palette->ColourOf(CColourPalette::kMoreEntry).isValid());
        QList<QRgb> colours;
        QRect swatches;
        // Swatches are numbered without gaps from kFirstSwatch up to just before kMoreEntry. The
        // loop also proves that their colours are all different and that EntryAt finds each entry
        // from the middle of its rectangle.
        for (int entry = CColourPalette::kFirstSwatch; entry < CColourPalette::kMoreEntry;
             ++entry) {
            QVERIFY(!colours.contains(palette->ColourOf(entry).rgb()));
            colours << palette->ColourOf(entry).rgb();
            QCOMPARE(palette->EntryAt(palette->EntryRect(entry).center()), entry);
            swatches |= palette->EntryRect(entry);
        }
        QCOMPARE(colours.size(), 40);
        QVERIFY(palette->rect().contains(swatches));
        // The rectangles were united above, so these two checks place the default entry above all
        // swatches and the More entry below them.
        QVERIFY(palette->EntryRect(CColourPalette::kDefaultEntry).bottom() < swatches.top());
        QVERIFY(palette->EntryRect(CColourPalette::kMoreEntry).top() > swatches.bottom());
        QVERIFY(palette->rect().contains(palette->EntryRect(CColourPalette::kMoreEntry)));
        // It opens below the button, where the window system puts it.
        const QRect button(fixture.picker->mapToGlobal(QPoint(0, 0)), fixture.picker->size());
        QVERIFY(palette->geometry().top() > button.bottom());
        QVERIFY(palette->geometry().top() < button.bottom() + 10);
    }

    void previewFollowsThePointer_data()
    {
        QTest::addColumn<bool>("track");
        QTest::newRow("preview") << true;
        QTest::newRow("no preview") << false;
    }
    // Tracking affects only what the button shows. The highlight follows the pointer in both rows,
    // and Colour keeps the start colour because nothing is chosen.
    void previewFollowsThePointer()
    {
        QFETCH(bool, track);
        PickerFixture fixture;
        CColourPicker& picker = *fixture.picker;
        picker.SetTrackSelection(track);
        const QColor start = PickerFixture::kStart;
        Click(&picker);
        const int red = CColourPalette::kFirstSwatch + 16;
        QCOMPARE(SwatchColour(red), QColor(255, 0, 0));

        MoveOver(picker, red);
        QCOMPARE(picker.Palette()->Highlighted(), red);
        QCOMPARE(picker.ShownColour(), track ? QColor(255, 0, 0) : start);
        QCOMPARE(ShownPixel(picker), track ? qRgb(255, 0, 0) : start.rgb());
        QCOMPARE(picker.Colour(), start);

        MoveOver(picker, CColourPalette::kDefaultEntry);
        QCOMPARE(picker.ShownColour(), track ? QColor(139, 0, 0) : start);
        // Going back to red first gives the next step a preview to undo. Without it the button
        // might still show the start colour merely because nothing had changed.
        MoveOver(picker, red);
        MoveOver(picker, CColourPalette::kMoreEntry);
        QCOMPARE(picker.ShownColour(), start);
        MoveOver(picker, red);
        // The point (1, 1) is inside the palette but on no entry, so both highlight and preview
        // have to end.
        MoveTo(picker.Palette(), QPoint(1, 1));
        QCOMPARE(picker.Palette()->Highlighted(), CColourPalette::kNoEntry);
        QCOMPARE(picker.ShownColour(), start);
    }

    void cancellingPutsThePreviousColourBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("press elsewhere") << "press";
        QTest::newRow("release elsewhere") << "release";
    }
    void cancellingPutsThePreviousColourBack()
    {
        QFETCH(QString, how);
        PickerFixture fixture;
        CColourPicker& picker = *fixture.picker;
        QSignalSpy chosen(&picker, &CColourPicker::colourChosen);
        Click(&picker);
        // A preview has to be showing first, or there would be nothing to put back.
        MoveOver(picker, CColourPalette::kFirstSwatch + 26);
        QCOMPARE(picker.ShownColour(), QColor(255, 255, 0));
        CColourPalette* palette = picker.Palette();
        // In the palette's own coordinates, 30 pixels beyond its right edge. The events still go
        // to the palette, which has to recognise that they lie outside it.
        const QPoint outside(palette->width() + 30, palette->height() / 2);
        if (how == "Escape")
            QTest::keyClick(palette, Qt::Key_Escape);
        else if (how == "press")
            QTest::mousePress(palette, Qt::LeftButton, {}, outside);
        else
            QTest::mouseRelease(palette, Qt::LeftButton, {}, outside);
        QVERIFY(!picker.IsPaletteOpen());
        QCOMPARE(picker.ShownColour(), PickerFixture::kStart);
        QCOMPARE(ShownPixel(picker), PickerFixture::kStart.rgb());
        QCOMPARE(picker.Colour(), PickerFixture::kStart);
        // Cancelling must be silent, so that a listener never hears of a colour that was only
        // previewed.
        QCOMPARE(chosen.count(), 0);
    }

    // Hovering and then clicking the same entry must give one signal: the preview sends none and
    // the choice sends one, with the new colour.
    void choosingAColourKeepsIt()
    {
        PickerFixture fixture;
        CColourPicker& picker = *fixture.picker;
        QSignalSpy chosen(&picker, &CColourPicker::colourChosen);
        Click(&picker);
        const int lime = CColourPalette::kFirstSwatch + 18;
        MoveOver(picker, lime);
        ClickEntry(picker, lime);
        QVERIFY(!picker.IsPaletteOpen());
        QCOMPARE(picker.Colour(), QColor(153, 204, 0));
        QCOMPARE(ShownPixel(picker), qRgb(153, 204, 0));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).value<QColor>(), QColor(153, 204, 0));

        // Opened again, the palette starts from the colour chosen.
        Click(&picker);
        // The highlight is found from the button's colour, so it is on the chosen entry before the
        // pointer moves.
        QCOMPARE(picker.Palette()->Highlighted(), lime);
    }

    void keysMoveAndChoose()
    {
        PickerFixture fixture;
        CColourPicker& picker = *fixture.picker;
        // Black is the first swatch. Starting from it gives the keys a known position in the top
        // left corner of the swatches.
        picker.SetColour(QColor(0, 0, 0));
        Click(&picker);
        CColourPalette* palette = picker.Palette();
        QCOMPARE(palette->Highlighted(), CColourPalette::kFirstSwatch);
        QTest::keyClick(palette, Qt::Key_Up);
        QCOMPARE(palette->Highlighted(), CColourPalette::kDefaultEntry);
        QTest::keyClick(palette, Qt::Key_Down);
        QTest::keyClick(palette, Qt::Key_Right);
        QTest::keyClick(palette, Qt::Key_Down);
        // Right adds 1 and Down adds 8, one row of swatches, which leads to entry 9 after the
        // first. From the default entry, Down had only gone back to the first swatch.
        QCOMPARE(palette->Highlighted(), CColourPalette::kFirstSwatch + 9);
        QCOMPARE(picker.ShownColour(), QColor(255, 102, 0));
        QTest::keyClick(palette, Qt::Key_Return);
        QVERIFY(!picker.IsPaletteOpen());
        QCOMPARE(picker.Colour(), QColor(255, 102, 0));
    }

    void moreColoursAsksTheColourChooser_data()
    {
        QTest::addColumn<QColor>("answer");
        QTest::addColumn<QColor>("kept");
        // A valid colour is kept and signalled. The invalid QColor of the next row is how the
        // chooser reports that it was cancelled.
        QTest::newRow("a colour") << QColor(1, 2, 3) << QColor(1, 2, 3);
        QTest::newRow("cancelled") << QColor() << PickerFixture::kStart;
    }
    void moreColoursAsksTheColourChooser()
    {
        QFETCH(QColor, answer);
        QFETCH(QColor, kept);
        PickerFixture fixture;
        CColourPicker& picker = *fixture.picker;
        QSignalSpy chosen(&picker, &CColourPicker::colourChosen);
        QList<QColor> asked;
        QWidget* askedOver = nullptr;
        // Starts as true, so the check below fails if the chooser is never called.
        bool paletteOpen = true;
        QColor shownWhileAsked;
        // Stands in for the colour chooser and records the state at the moment of the call.
        // Afterwards it could no longer be seen whether the palette had closed before the question
        // or after it.
        picker.SetColourDialog([&](const QColor& initial, QWidget* parent) {
            asked << initial;
            askedOver = parent;
            paletteOpen = picker.IsPaletteOpen();
            shownWhileAsked = picker.ShownColour();
            return answer;
        });
        Click(&picker);
        MoveOver(picker, CColourPalette::kFirstSwatch);
        ClickEntry(picker, CColourPalette::kMoreEntry);
        // The chooser starts from the colour the button keeps and not from the previewed black.
        QCOMPARE(asked, QList<QColor>{PickerFixture::kStart});
        QCOMPARE(askedOver, &fixture.window);
        // The palette has closed, so the preview of black has ended.
        QVERIFY(!paletteOpen);
        QCOMPARE(shownWhileAsked, PickerFixture::kStart);
        QCOMPARE(picker.Colour(), kept);
        QCOMPARE(picker.ShownColour(), kept);
        QCOMPARE(chosen.count(), answer.isValid() ? 1 : 0);
    }

    void runSetsModalBusyAroundTheDialog_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("stored");
        QTest::newRow("OK") << int(CLineColourDialog::kOkId) << int(QDialog::Accepted) << 35723;
        QTest::newRow("Cancel") << int(CLineColourDialog::kCancelId) << int(QDialog::Rejected)
                                << kMissing;
    }
    // The answer function takes the place of the modal loop. It gets the dialog while it is
    // visible, clicks a button and returns the result, which RunLineColourDialog passes on.
    void runSetsModalBusyAroundTheDialog()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        QFETCH(int, stored);
        QList<bool> busy;
        QList<bool> busyWhileOpen;
        bool shown = false;
        routing::SetLineColourAnswerForTests([&](CLineColourDialog& dialog) {
            // The calls so far are copied while the dialog is open. The full list at the end could
            // not show whether false came before or after the dialog was answered.
            busyWhileOpen = busy;
            shown = dialog.isVisible();
            Click(dialog.DialogItem(button));
            return dialog.result();
        });
        QWidget parent;
        QCOMPARE(routing::RunLineColourDialog(&parent, *profile_, [&](bool b) { busy << b; }),
                 result);
        QVERIFY(shown);
        QCOMPARE(busyWhileOpen, QList<bool>{true});
        // Busy is set once and cleared once, for Cancel as well as for OK.
        QCOMPARE(busy, (QList<bool>{true, false}));
        // The key starts out missing, so OK stores the default its button showed, and Cancel
        // leaves it missing.
        QCOMPARE(Stored(*profile_, "m_rgbOutPut4"), stored);
    }

    void runWithoutAnAnswerRunsTheDialogModally()
    {
        bool found = false;
        QList<bool> busy;
        QList<bool> busyWhileOpen;
        // The timer is set before the call that blocks and fires inside the dialog's own event
        // loop. Set afterwards, it would never run, because the call returns only when the dialog
        // closes.
        QTimer::singleShot(0, this, [&] {
            if (auto* dialog =
                    qobject_cast<CLineColourDialog*>(QApplication::activeModalWidget())) {
                found = true;
                busyWhileOpen = busy;
                Click(dialog->DialogItem(CLineColourDialog::kCancelId));
            }
            // Never leave a dialog waiting for a user.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                // The dialog cancelled above may still be listed here. Rejecting it a second time
                // leaves its result as Rejected.
                if (auto* open = qobject_cast<CLineColourDialog*>(widget))
                    open->reject();
            }
        });
        QCOMPARE(routing::RunLineColourDialog(nullptr, *profile_, [&](bool b) { busy << b; }),
                 int(QDialog::Rejected));
        // Tells a dialog that really was the active modal one from a dialog that only the clean-up
        // loop closed.
        QVERIFY(found);
        QCOMPARE(busyWhileOpen, QList<bool>{true});
        QCOMPARE(busy, (QList<bool>{true, false}));
        // None of the twelve line colours was written, although all buttons showed their defaults.
        QCOMPARE(StoredColours(*profile_), QList<int>(12, kMissing));
    }
};

QTEST_MAIN(TestLineColourDialog)
#include "TestLineColourDialog.moc"
