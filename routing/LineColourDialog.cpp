/*
 * Builds and runs the modal dialog that edits the link-line colours. The constructor reads the
 * profile's colours into colours_ and shows each in a picker; from then on the pickers hold what
 * the user chooses, and colours_ is brought up to date only by OnDefault and OnOk. OnOk writes the
 * profile before it accepts, while Cancel closes without writing. Two orders meet here: pickers_
 * follows kLineButtons and colours_ follows the profile's key table, so each step between them
 * goes through LineOf.
 */
#include "routing/LineColourDialog.h"

#include "controls/DialogUnits.h"
#include "controls/ModalDialog.h"
#include "platform/Profile.h"
#include "resources/StringTable.h"
#include "routing/ColourPicker.h"
#include "routing/ConnectionLines.h"
#include "settings/ProfileKeys.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <cmath>
#include <cstring>

namespace routing {

namespace profilekey = settings::profile;

// The key, not the position, ties a row to its colour, so each key has to match one in
// profilekey::kLineColors. The position is the index into pickers_ and sets the order in which the
// pickers are created, and with it their tab order.
const std::array<CLineColourDialog::LineButton, 12> CLineColourDialog::kLineButtons{{
    {1000, "S/PDIF OUT", QPoint(13, 17), "m_rgbSPDIFOUT"},
    {1001, "Output 1", QPoint(13, 34), "m_rgbOutPut1"},
    {1002, "Output 2", QPoint(13, 51), "m_rgbOutPut2"},
    {1003, "Output 3", QPoint(13, 68), "m_rgbOutPut3"},
    {1004, "Output 4", QPoint(13, 85), "m_rgbOutPut4"},
    {1011, "S/PDIF IN", QPoint(80, 17), "SPDIFIN"},
    {1012, "Input 1", QPoint(80, 34), "BoxIn1"},
    {1013, "Input 2", QPoint(80, 51), "BoxIn2"},
    {1014, "Input 3", QPoint(80, 68), "BoxIn3"},
    {1015, "Input 4", QPoint(80, 85), "BoxIn4"},
    {1016, "MIDI 1", QPoint(135, 68), "m_rgbMidi1"},
    {1017, "MIDI 2", QPoint(135, 85), "m_rgbMidi2"},
}};

namespace {

const QSize kButtonUnits(50, 14);
const QRect kDialogUnits(0, 0, 197, 133);
// The frames are sized around the buttons: Inner Line spans x 7 to 69 and its buttons 13 to 63;
// Box Line spans 73 to 190 and its two columns 80 to 130 and 135 to 185.
const QRect kInnerLineUnits(7, 7, 62, 99);
const QRect kBoxLineUnits(73, 7, 117, 99);

struct PushButtonRow
{
    int id;
    const char* text;
    QPoint units;
};

// The constructor takes these by position, so the order has to stay OK, Default, Cancel.
const std::array<PushButtonRow, 3> kPushButtons{{
    {CLineColourDialog::kOkId, "OK", QPoint(32, 110)},
    {CLineColourDialog::kDefaultId, "Default", QPoint(86, 110)},
    {CLineColourDialog::kCancelId, "Cancel", QPoint(140, 110)},
}};

// Where a line's key sits in the profile key table.
std::size_t LineOf(const char* key)
{
    std::size_t line = 0;
    // The last entry is reached without being compared, so the result stays inside the table; a
    // key found nowhere would land on the last line.
    while (line + 1 < profilekey::kLineColors.size() &&
           std::strcmp(profilekey::kLineColors[line].key, key) != 0)
        ++line;
    return line;
}

QColor ColourOfValue(int value)
{
    // For example, 255 is 0x000000FF and gives pure red, while 0x00FF0000 gives pure blue.
    return ColourFromProfile(static_cast<uint32_t>(value));
}

} // namespace

CLineColourDialog::CLineColourDialog(platform::Profile& profile, QWidget* parent)
    : QDialog(parent), profile_(profile), colours_(profilekey::ReadLineColors(profile))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Change Line Color"));
    setFont(QFont(QStringLiteral("System"), 10));
    // Taken after setFont, since this font is the scale that turns the dialog units below into
    // pixels.
    const QFont dialogFont = font();

    const auto makeGroup = [&](const char* title, const QRect& units) {
        auto* group = new QGroupBox(QString::fromLatin1(title), this);
        group->setGeometry(controls::DialogUnitsToPixels(dialogFont, units));
        return group;
    };
    const auto place = [&](QWidget* item, int id, QPoint units) {
        item->setObjectName(QString::number(id));
        item->setGeometry(controls::DialogUnitsToPixels(dialogFont, QRect(units, kButtonUnits)));
    };

    // The group boxes only frame the buttons: every item is the dialog's own
    // child, placed in the dialog's coordinates.
    innerLine_ = makeGroup("Inner Line", kInnerLineUnits);
    boxLine_ = makeGroup("Box Line", kBoxLineUnits);

    const QString defaultText = res::LoadString(res::kStrDefault);
    const QString customText = res::LoadString(res::kStrMoreColours);
    for (std::size_t i = 0; i < kLineButtons.size(); ++i) {
        const LineButton& row = kLineButtons[i];
        const std::size_t line = LineOf(row.key);
        auto* picker = new CColourPicker(this);
        place(picker, row.id, row.units);
        picker->setText(QString::fromLatin1(row.text));
        picker->SetColour(ColourOfValue(colours_[line]));
        picker->SetDefaultColour(ColourOfValue(profilekey::kLineColors[line].defaultValue));
        picker->SetDefaultText(defaultText);
        picker->SetCustomText(customText);
        picker->SetTrackSelection(true);
        pickers_[i] = picker;
    }

    const auto makePush = [&](const PushButtonRow& row) {
        auto* button = new QPushButton(QString::fromLatin1(row.text), this);
        place(button, row.id, row.units);
        // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
        // would then take the Enter key away from OK.
        button->setAutoDefault(false);
        return button;
    };
    ok_ = makePush(kPushButtons[0]);
    default_ = makePush(kPushButtons[1]);
    cancel_ = makePush(kPushButtons[2]);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &CLineColourDialog::OnOk);
    connect(default_, &QPushButton::clicked, this, &CLineColourDialog::OnDefault);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(controls::DialogUnitsToPixels(dialogFont, kDialogUnits).size());
}

QWidget* CLineColourDialog::DialogItem(int id) const
{
    switch (id) {
    case kOkId:
        return ok_;
    case kDefaultId:
        return default_;
    case kCancelId:
        return cancel_;
    default:
        // Any other id is looked up among the pickers, which gives null when none has it.
        return Picker(id);
    }
}

CColourPicker* CLineColourDialog::Picker(int id) const
{
    for (std::size_t i = 0; i < kLineButtons.size(); ++i) {
        if (kLineButtons[i].id == id)
            return pickers_[i];
    }
    return nullptr;
}

void CLineColourDialog::OnDefault()
{
    // The copies are reset first and then shown; the profile keeps its colours until OK.
    for (std::size_t line = 0; line < colours_.size(); ++line)
        colours_[line] = profilekey::kLineColors[line].defaultValue;
    for (std::size_t i = 0; i < kLineButtons.size(); ++i)
        pickers_[i]->SetColour(ColourOfValue(colours_[LineOf(kLineButtons[i].key)]));
}

void CLineColourDialog::OnOk()
{
    // The pickers are read back here because a colour chosen in one does not reach colours_ by
    // itself.
    for (std::size_t i = 0; i < kLineButtons.size(); ++i)
        colours_[LineOf(kLineButtons[i].key)] =
            static_cast<int>(ProfileFromColour(pickers_[i]->Colour()));
    // Written before accept(), so that a caller reading the profile after the modal run finds the
    // new colours.
    profilekey::WriteLineColors(profile_, colours_);
    accept();
}

namespace {

LineColourAnswer& TestAnswer()
{
    // Built at first use and empty until a test sets it, which leaves the dialog to the user.
    static LineColourAnswer answer;
    return answer;
}

} // namespace

int RunLineColourDialog(QWidget* parent, platform::Profile& profile, const ModalBusy& setModalBusy)
{
    // The dialog lives on the stack, so it and its child widgets are gone on return; the result
    // and what OnOk wrote to the profile outlast it.
    CLineColourDialog dialog(profile, parent);
    return controls::RunModal(dialog, setModalBusy, TestAnswer());
}

void SetLineColourAnswerForTests(LineColourAnswer answer)
{
    TestAnswer() = std::move(answer);
}

} // namespace routing
