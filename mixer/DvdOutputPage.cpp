/*
 * Shows two speaker flags as a pair of toggle buttons over a cached picture, and passes changes on
 * to SpeakerOutput. The flags live outside the page and are reached through references in the
 * context; the page itself remembers only which button pictures it last loaded. A button press
 * toggles a flag, refreshes the display and asks for a redraw, while a menu command sets both
 * flags and leaves the buttons to catch up at the next call of Picture.
 */
#include "mixer/DvdOutputPage.h"

#include "controls/BitmapButton.h"
#include "controls/BitmapHelpers.h"
#include "controls/ControlSupport.h"
#include "platform/PanelShell.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace mixer {
namespace {

const QColor kPageColour(0xCC, 0xCC, 0xCC);

QString RearButtonPicture(bool down)
{
    return QString::fromLatin1(down ? res::kRearButtonDown : res::kRearButtonUp);
}

QString CentreButtonPicture(bool down)
{
    return QString::fromLatin1(down ? res::kCentreButtonDown : res::kCentreButtonUp);
}

} // namespace

// The context holds references, among them one to the history pointer, so what they refer to must
// outlive the page.
DvdOutputPage::DvdOutputPage(Context context, QWidget& pageArea)
    : ctx_(context), speakers_(context.ctl, context.profile, context.speakerRear,
                               context.speakerCenter, context.steps),
      pageArea_(pageArea)
{
}

void DvdOutputPage::CreateSpeakerButtons()
{
    const auto make = [this](const QString& picture, int id, const geometry::Rect& rect,
                             const char* name) {
        // The page area becomes the parent in Create and owns the button from then on. The page
        // keeps a QPointer, which turns null if the button is destroyed first.
        auto* button = new controls::CBitmapButton;
        // A toggle of its flag, named by what its picture shows.
        button->ShowToggleState(false);
        button->setAccessibleName(QString::fromLatin1(name));
        button->LoadBitmaps(picture);
        button->Create(&pageArea_, ctx_.target, id, controls::RectFromLtrb(rect));
        button->hide();
        return button;
    };
    centre_ = make(CentreButtonPicture(false), controlid::CentreSpeaker,
                   geometry::kCentreSpeakerButton, "Centre Speaker and Woofer");
    rear_ = make(RearButtonPicture(false), controlid::RearSpeaker, geometry::kRearSpeakerButton,
                 "Rear Speakers");
    // Both buttons were just loaded with their up pictures, which stand for a cleared flag.
    shownCentre_ = 0;
    shownRear_ = 0;
}

void DvdOutputPage::TakeStoredSpeakerMode()
{
    speakers_.TakeStoredMode();
}

void DvdOutputPage::ApplySpeakerMode()
{
    ShowFlags();
    speakers_.Apply();
}

void DvdOutputPage::ShowFlags()
{
    // -1 equals neither 0 nor 1, so both pictures are loaded again even if the flags did not
    // change.
    shownRear_ = -1;
    shownCentre_ = -1;
    ShowSpeakerPictures();
    // The page's picture shows the speakers of the flags.
    ctx_.shell.Redraw();
}

void DvdOutputPage::ShowSpeakerButtons(bool visible)
{
    if (centre_)
        centre_->setVisible(visible);
    if (rear_)
        rear_->setVisible(visible);
}

bool DvdOutputPage::OnButtonCommand(int id)
{
    // An id counts as a button press only if its button exists. Before CreateSpeakerButtons both
    // ids are therefore left for other handlers.
    const bool rear = id == controlid::RearSpeaker && rear_;
    if (!rear && !(id == controlid::CentreSpeaker && centre_))
        return false;
    speakers_.Toggle(rear);
    ShowFlags();
    return true;
}

bool DvdOutputPage::OnMenuCommand(int id)
{
    // The range test relies on the speaker mode ids lying together between FrontOnly and
    // AllSpeakers. FrontOnly clears both flags, AllSpeakers sets both, and the other two set one
    // each.
    if (id < cmd::FrontOnly || id > cmd::AllSpeakers)
        return false;
    // The card and the stored mode follow at the next speaker button press.
    speakers_.SetFlags(id == cmd::FrontRear || id == cmd::AllSpeakers,
                       id == cmd::FrontCentre || id == cmd::AllSpeakers);
    // Only a redraw is requested; the button pictures follow when Picture calls
    // ShowSpeakerPictures.
    ctx_.shell.Redraw();
    return true;
}

void DvdOutputPage::ShowSpeakerPictures()
{
    const int rear = ctx_.speakerRear ? 1 : 0;
    const int centre = ctx_.speakerCenter ? 1 : 0;
    if (rear_ && shownRear_ != rear) {
        rear_->LoadBitmaps(RearButtonPicture(rear != 0));
        rear_->ShowToggleState(rear != 0);
    }
    if (centre_ && shownCentre_ != centre) {
        centre_->LoadBitmaps(CentreButtonPicture(centre != 0));
        centre_->ShowToggleState(centre != 0);
    }
    // Recorded even while a button is missing; ShowFlags resets both values, which forces a load
    // later.
    shownRear_ = rear;
    shownCentre_ = centre;
}

const QImage& DvdOutputPage::Picture(QSize size, qreal ratio)
{
    // The buttons are brought up to date on each call, even when the cached picture can be reused.
    ShowSpeakerPictures();
    return picture_.Update({size, ctx_.speakerRear, ctx_.speakerCenter}, size, ratio, Draw);
}

// Draws from the look alone, without access to the page. Anything new that affects the picture
// must become a field of Look, or the cache would keep showing the old one.
void DvdOutputPage::Draw(QPainter& surface, const Look& look)
{
    surface.fillRect(QRect(QPoint(0, 0), look.size), kPageColour);
    controls::DrawBitmapAt(surface, res::kCompactBanner, 0, 0);
    // Mode turns the two flags into the index of the speaker picture, so kSpeakerPictures must be
    // ordered by mode number.
    controls::DrawBitmapAt(surface,
                           res::kSpeakerPictures[static_cast<std::size_t>(
                               SpeakerOutput::Mode(look.rear, look.centre))],
                           geometry::kSpeakerPictureOrigin.x, geometry::kSpeakerPictureOrigin.y);
}

QWidget* DvdOutputPage::Control(int id) const
{
    switch (id) {
    case controlid::CentreSpeaker:
        return centre_.data();
    case controlid::RearSpeaker:
        return rear_.data();
    default:
        return nullptr;
    }
}

} // namespace mixer
