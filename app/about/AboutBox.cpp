/*
 * Builds the About box and runs it modally. The constructor places the credits, the links and the
 * OK button from one table in dialog units, converted with the dialog's font, and names each item
 * after its identifier. DialogItem and Link find the items again by that identifier. Run makes a
 * new dialog for each call and hands it to RunModal with the answer SetAnswerForTests stored last.
 */
#include "app/about/AboutBox.h"

#include "app/about/CreditsPanel.h"
#include "app/about/HyperLink.h"
#include "controls/DialogUnits.h"
#include "controls/ModalDialog.h"

#include <QFontMetrics>
#include <QPushButton>
#include <array>
#include <cmath>

namespace app {

// Split at the bars, the first line ends in ^ and so names a bitmap, the doubled bar leaves an
// empty line, and the carriage return makes its line a heading; the others end in ordinary
// characters and are plain.
const QString CAboutDialog::kCredits =
    QStringLiteral("KORVANE_LOGO^||Wirefield V8.1 Fennix by Korvane|"
                   "\u00A9 Korvane. All rights reserved.\r|"
                   "Wirefield and Fennix are trademarks|"
                   "of Korvane.");
const QString CAboutDialog::kHomeAddress = QStringLiteral("https://www.korvane.example/");
const QString CAboutDialog::kSupportAddress = QStringLiteral("https://help.korvane.example/");

namespace {

struct ItemRow
{
    int id;
    QRect units; // x, y, width, height in dialog units
};

constexpr int kLinkStyle =
    CHyperLink::StyleUnderline | CHyperLink::StyleAutoSize | CHyperLink::StyleGetFocusOnClick;

const std::array<ItemRow, 4> kItems{{
    {CAboutDialog::kOkId, QRect(132, 110, 50, 14)},
    {CAboutDialog::kCreditsId, QRect(7, 7, 175, 96)},
    {CAboutDialog::kHomeLinkId, QRect(7, 105, 77, 9)},
    {CAboutDialog::kSupportLinkId, QRect(7, 115, 77, 9)},
}};

// The dialog's own size: the items with a margin of 7 units.
const QRect kDialogUnits(0, 0, 189, 131);

// An identifier missing from kItems gives an empty rectangle.
QRect Place(const QFont& font, int id)
{
    for (const ItemRow& row : kItems) {
        if (row.id == id)
            return controls::DialogUnitsToPixels(font, row.units);
    }
    return {};
}

} // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("About Wirefield"));
    // Set before any item is placed, because the conversion from dialog units depends on the font.
    setFont(QFont(QStringLiteral("System"), 10));
    const QFont dialogFont = font();

    credits_ = new CreditsPanel(this);
    credits_->setObjectName(QString::number(kCreditsId));
    credits_->setGeometry(Place(dialogFont, kCreditsId));
    credits_->SetBackgroundColour(Qt::white);
    credits_->SetCredits(kCredits, u'|');

    const auto makeLink = [&](int id, const QString& address) {
        auto* link = new CHyperLink(this);
        link->setObjectName(QString::number(id));
        link->setGeometry(Place(dialogFont, id));
        link->SetText(address);
        link->SetStyle(kLinkStyle);
        return link;
    };
    homeLink_ = makeLink(kHomeLinkId, kHomeAddress);
    supportLink_ = makeLink(kSupportLinkId, kSupportAddress);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QString::number(kOkId));
    ok_->setGeometry(Place(dialogFont, kOkId));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    ok_->setFocus();

    setFixedSize(controls::DialogUnitsToPixels(dialogFont, kDialogUnits).size());
}

QWidget* CAboutDialog::DialogItem(int id) const
{
    switch (id) {
    case kOkId:
        return ok_;
    case kCreditsId:
        return credits_;
    case kHomeLinkId:
    case kSupportLinkId:
        return Link(id);
    default:
        return nullptr;
    }
}

CHyperLink* CAboutDialog::Link(int id) const
{
    return id == kHomeLinkId ? homeLink_ : id == kSupportLinkId ? supportLink_ : nullptr;
}

namespace {

// Shared by Run and SetAnswerForTests, and empty until a test sets it. As a local static it is
// built on first use, whatever the order in which other static objects are initialised.
AboutBox::Answer& TestAnswer()
{
    static AboutBox::Answer answer;
    return answer;
}

} // namespace

int AboutBox::Run(QWidget* parent, const ModalBusy& setModalBusy)
{
    CAboutDialog dialog(parent);
    // The dialog lives on the stack, so an answer must not keep pointers to it or its items after
    // Run returns.
    return controls::RunModal(dialog, setModalBusy, TestAnswer());
}

void AboutBox::SetAnswerForTests(Answer answer)
{
    TestAnswer() = std::move(answer);
}

} // namespace app
