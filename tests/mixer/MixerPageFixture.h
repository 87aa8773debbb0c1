/*
 * Puts a mixer page on a small host widget, backed by a recording card and a fake shell, so that
 * tests can look up controls by id, send commands and compare pictures or card calls. A Panel is
 * used in steps: the constructor fills in the edition's data, Build creates the page, and
 * ShowActive brings the area to the screen. Panel and PageArea share currentPage through a
 * pointer, so changing that one int switches both the picture painted and the routing of commands.
 * The page pointer is null until Build, which must therefore come before any painting or command.
 */
#pragma once

#include "card/Edition.h"
#include "controls/BitmapHelpers.h"
#include "controls/CDropDownSelector.h"
#include "controls/CSlider.h"
#include "controls/CToggleButton.h"
#include "mixer/MixerPage.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "tests/controls/ControlTestSupport.h"
#include "tests/support/FakeShell.h"
#include "tests/support/RecordingCard.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <memory>

// The Mixer and DVD Output page tests' panel: the page built as start-up
// builds it on a page area that plays the main window's part, and the
// pictures and card calls the tests compare with.
namespace mixertest {

// An id holds one number above the low 16 bits and another within them: kMasterRight is 10 * 65536
// + 2 = 655362.
constexpr int32_t kWave1Left = 0 * 65536 + 1;
constexpr int32_t kWave1Right = 0 * 65536 + 2;
constexpr int32_t kMasterLeft = 10 * 65536 + 1;
constexpr int32_t kMasterRight = 10 * 65536 + 2;

inline int PageWidth(int cardKind)
{
    // Wide leaves the switch for the return below it, so a layout without a case of its own also
    // gets the wide width.
    switch (card::EditionOf(cardKind).pageLayout) {
    case card::PageLayout::Compact:
        return geometry::kCompactMixerPageWidth;
    case card::PageLayout::Kind6:
        return geometry::kKind6MixerPageWidth;
    case card::PageLayout::Wide:
        break;
    }
    return geometry::kWidePageWidth;
}

// The main window's part: its page area paints the current page's kept
// picture, and its command handling gives every command to the page's
// buttons first, then, on the Mixer page, to the page's controls.
class PageArea : public QWidget, public platform::CommandTarget
{
public:
    void OnCommand(platform::Command command) override
    {
        // The page's controls are asked only when no button took the command, so one command is
        // never handled twice.
        bool taken = page->OnButtonCommand(command);
        if (!taken && *currentPage == page::Mixer)
            taken = page->OnControlCommand(command);
        // Both lists grow by one per command, taken or not, so handled[i] is the answer to
        // commands[i].
        commands << command;
        handled << taken;
    }

    mixer::MixerPage* page = nullptr;
    const int* currentPage = nullptr;
    QList<platform::Command> commands;
    QList<bool> handled;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const qreal ratio = devicePixelRatioF();
        const QImage& picture = *currentPage == page::Dvd ? page->DvdPicture(size(), ratio)
                                                          : page->MixerPicture(size(), ratio);
        // The picture is made for the whole area, but only the region being repainted is copied
        // from it.
        controls::CopyPictureArea(painter, picture, event->region());
    }
};

// One panel of an edition with the page built the way start-up builds it.
struct Panel
{
    // The page is not created here, so a test can still change the panel's members before it calls
    // Build.
    explicit Panel(int cardKind, int cardCount = 1) : card(cardCount)
    {
        cards.cardKind = cardKind;
        cards.outputMixerEdition = card::EditionOf(cardKind).outputMixerEdition;
        cards.dvdEdition = card::EditionOf(cardKind).hasDvdPage;
        cards.cardCount = cardCount;
        const mixer::ActiveCounts counts = mixer::ActiveEntryCounts(cardKind);
        model.faderCount = counts.faders;
        model.buttonCount = counts.buttons;
        area.resize(PageWidth(cardKind), geometry::kPageHeight);
        area.currentPage = &currentPage;
    }

    void Build()
    {
        page = std::make_unique<mixer::MixerPage>(
            mixer::MixerPage::Context{card.Api(), cards, model, files, area, shell, profile,
                                      selectedPreset, outputMode, spdifMode, speakerRear,
                                      speakerCenter, currentPage},
            area);
        area.page = page.get();
        page->BuildMixerStrip(geometry::kMasterStrip);
        // The bound is inclusive: ten strips, 0 to 9, follow the master strip.
        for (int strip = 0; strip <= 9; ++strip)
            page->BuildMixerStrip(strip);
        page->CreatePresetButtons();
        if (cards.dvdEdition)
            page->CreateSpeakerButtons();
    }

    // Returns false when the window has not become active before Qt's default timeout, so callers
    // should check the result.
    bool ShowActive()
    {
        area.show();
        area.activateWindow();
        return QTest::qWaitForWindowActive(&area);
    }

    // Searches the active entries only: an id that stands in the table beyond the active count
    // gives -1, like an unknown one.
    int FaderEntry(int id) const
    {
        const auto& faders = model.Faders();
        for (int i = 0; i < model.ActiveFaders(); ++i)
            if (faders[static_cast<std::size_t>(i)].id == id)
                return i;
        return -1;
    }
    int ButtonEntry(int id) const
    {
        for (int i = 0; i < model.ActiveButtons(); ++i)
            if (mixer::MixerButtonTable()[static_cast<std::size_t>(i)].id == id)
                return i;
        return -1;
    }
    // The cast gives null when the entry's window is not a CSlider.
    controls::CSlider* Fader(int id) const
    {
        return qobject_cast<controls::CSlider*>(page->FaderWindow(FaderEntry(id)));
    }
    controls::CToggleButton* Button(int id) const
    {
        return qobject_cast<controls::CToggleButton*>(page->ButtonWindow(ButtonEntry(id)));
    }
    controls::CDropDownSelector* Selector(int id) const
    {
        return qobject_cast<controls::CDropDownSelector*>(page->Control(id));
    }

    QStringList CallsNamed(const QStringList& names) const { return card.CallsNamed(names); }

    // Declaration order matters: model and files are initialised from card and cards, and page,
    // declared last, is destroyed before everything it was built with.
    testsupport::RecordingCard card;
    card::CardContext cards;
    mixer::MixerModel model{card.Api(), cards};
    mixer::MixerFile files{card.Api(), cards, model};
    testsupport::FakeShell shell;
    platform::Profile profile;
    int selectedPreset = 0;
    int outputMode = 0;
    int spdifMode = 0;
    bool speakerRear = true;
    bool speakerCenter = true;
    int currentPage = page::Mixer;
    PageArea area;
    std::unique_ptr<mixer::MixerPage> page;
};

// Strips every trailing slash, so "/a/b//" becomes "/a/b" and a lone "/" becomes empty.
inline QString ProgramFolder()
{
    QString folder = platform::folders::ProgramDataDir();
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

inline QImage Picture(int number)
{
    return controls::LoadBitmapResource(number);
}
inline QImage Picture(const char* name)
{
    return controls::LoadBitmapResource(QString::fromLatin1(name));
}

// Whether the button shows the picture over its whole rectangle.
inline bool ButtonShows(QWidget* button, const QImage& picture)
{
    return controltest::ShowsPicture(controltest::Grab(button), QPoint(0, 0), picture,
                                     QRect(QPoint(0, 0), button->size()));
}

// With three arguments the last number is the result, not a second argument: Call("Name", 3, 5)
// gives "Name 3 -> 5".
inline QString Call(const char* name, int argument, int result = 1)
{
    return QStringLiteral("%1 %2 -> %3").arg(QLatin1String(name)).arg(argument).arg(result);
}
// The result has no default here, which keeps the overloads apart: Call("Name", 3, 5, 1) gives
// "Name 3 5 -> 1".
inline QString Call(const char* name, int first, int second, int result)
{
    return QStringLiteral("%1 %2 %3 -> %4")
        .arg(QLatin1String(name))
        .arg(first)
        .arg(second)
        .arg(result);
}

} // namespace mixertest
