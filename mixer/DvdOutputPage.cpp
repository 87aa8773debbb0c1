#include "mixer/DvdOutputPage.h"

#include "controls/BitmapButton.h"
#include "controls/BitmapHelpers.h"
#include "controls/ControlSupport.h"
#include "platform/PanelShell.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "settings/ProfileKeys.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace mixer {
namespace {

namespace profilekey = settings::profile;

const QColor kPageColour(0xCC, 0xCC, 0xCC);

// The speaker mode the card and the profile take: rear 1, centre 2.
int SpeakerMode(bool rear, bool centre)
{
    return (rear ? 1 : 0) + (centre ? 2 : 0);
}

QString RearButtonPicture(bool down)
{
    return QString::fromLatin1(down ? res::kRearButtonDown : res::kRearButtonUp);
}

QString CentreButtonPicture(bool down)
{
    return QString::fromLatin1(down ? res::kCentreButtonDown : res::kCentreButtonUp);
}

} // namespace

DvdOutputPage::DvdOutputPage(Context context, QWidget& pageArea)
    : ctx_(context), pageArea_(pageArea)
{
}

void DvdOutputPage::CreateSpeakerButtons()
{
    const auto make = [this](const QString& picture, int id, const geometry::Rect& rect,
                             const char* name) {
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
    shownCentre_ = 0;
    shownRear_ = 0;
}

void DvdOutputPage::TakeStoredSpeakerMode()
{
    const int mode = profilekey::Read(ctx_.profile, profilekey::kDvd);
    if (mode < 0 || mode > SpeakerMode(true, true))
        return;
    ctx_.speakerRear = (mode & SpeakerMode(true, false)) != 0;
    ctx_.speakerCenter = (mode & SpeakerMode(false, true)) != 0;
}

void DvdOutputPage::ApplySpeakerMode()
{
    shownRear_ = -1;
    shownCentre_ = -1;
    ShowSpeakerPictures();
    const int mode = SpeakerMode(ctx_.speakerRear, ctx_.speakerCenter);
    // The page's picture shows the speakers of the flags.
    ctx_.shell.Redraw();
    ctx_.ctl.SetOutput(mode);
    profilekey::Write(ctx_.profile, profilekey::kDvd, mode);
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
    if (id == controlid::CentreSpeaker && centre_) {
        ctx_.speakerCenter = !ctx_.speakerCenter;
        ApplySpeakerMode();
        return true;
    }
    if (id == controlid::RearSpeaker && rear_) {
        ctx_.speakerRear = !ctx_.speakerRear;
        ApplySpeakerMode();
        return true;
    }
    return false;
}

bool DvdOutputPage::OnMenuCommand(int id)
{
    if (id < cmd::FrontOnly || id > cmd::AllSpeakers)
        return false;
    // The card and the stored mode follow at the next speaker button press.
    ctx_.speakerRear = id == cmd::FrontRear || id == cmd::AllSpeakers;
    ctx_.speakerCenter = id == cmd::FrontCentre || id == cmd::AllSpeakers;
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
    shownRear_ = rear;
    shownCentre_ = centre;
}

const QImage& DvdOutputPage::Picture(QSize size, qreal ratio)
{
    ShowSpeakerPictures();
    return picture_.Update({size, ctx_.speakerRear, ctx_.speakerCenter}, size, ratio, Draw);
}

void DvdOutputPage::Draw(QPainter& surface, const Look& look)
{
    surface.fillRect(QRect(QPoint(0, 0), look.size), kPageColour);
    controls::DrawBitmapAt(surface, res::kCompactBanner, 0, 0);
    controls::DrawBitmapAt(
        surface,
        res::kSpeakerPictures[static_cast<std::size_t>(SpeakerMode(look.rear, look.centre))],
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
