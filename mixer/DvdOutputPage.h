#pragma once

#include "card/CardApi.h"
#include "controls/CachedPicture.h"
#include "mixer/SpeakerOutput.h"
#include "platform/Command.h"

#include <QImage>
#include <QPointer>
#include <QSize>
#include <cstdint>

class QPainter;
class QWidget;

namespace controls {
class CBitmapButton;
}

namespace platform {
class PanelShell;
class Profile;
class StepRecorder;
} // namespace platform

namespace mixer {

// The DVD Output page of the DVD edition: the speaker picture of the two
// speaker flags, and the centre and rear speaker buttons over it. A button
// toggles its flag and sends the speaker mode to the card; the notification
// menu's speaker modes only set the flags (SpeakerOutput). The buttons are children of the
// page area, created once at start-up, hidden.
class DvdOutputPage
{
public:
    struct Context
    {
        const card::CardApi& ctl;
        platform::CommandTarget& target;
        platform::PanelShell& shell;
        platform::Profile& profile;
        bool& speakerRear;
        bool& speakerCenter;
        // The undo history the speaker changes are recorded in.
        platform::StepRecorder* const& steps;
    };

    DvdOutputPage(Context context, QWidget& pageArea);

    // Start-up on the DVD edition: the buttons, then the stored mode applied.
    void CreateSpeakerButtons();
    // The flags from the stored mode (0..3); any other value leaves them.
    void TakeStoredSpeakerMode();
    // The buttons show the flags; the card and the stored mode take them.
    void ApplySpeakerMode();
    void ShowSpeakerButtons(bool visible);
    // The flags and the mode the card takes, for the undo history.
    SpeakerOutput& Speakers() { return speakers_; }

    // A speaker button's click; true when the command was one.
    bool OnButtonCommand(int id);
    // The notification menu's speaker modes (cmd::FrontOnly .. cmd::AllSpeakers).
    bool OnMenuCommand(int id);

    // What the page draws under its buttons, kept and drawn again only when
    // the size or a flag differs; the buttons follow the flags first, as at
    // every paint. The generation counts the redraws.
    const QImage& Picture(QSize size, qreal ratio);
    uint64_t PictureGeneration() const { return picture_.Generation(); }

    // The speaker buttons, for tests: null off the DVD edition.
    QWidget* Control(int id) const;

private:
    // The buttons show the pictures of the flags; only a change loads them.
    void ShowSpeakerPictures();
    // The buttons and the page's picture show the flags at once.
    void ShowFlags();

    struct Look
    {
        QSize size;
        bool rear = false;
        bool centre = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    static void Draw(QPainter& surface, const Look& look);

    Context ctx_;
    SpeakerOutput speakers_;
    QWidget& pageArea_;
    QPointer<controls::CBitmapButton> centre_;
    QPointer<controls::CBitmapButton> rear_;
    // The flags whose pictures the buttons show, -1 when not known.
    int shownRear_ = -1;
    int shownCentre_ = -1;
    controls::CachedPicture<Look> picture_;
};

} // namespace mixer
