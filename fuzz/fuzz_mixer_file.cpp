// A mixer file of any bytes loads onto the current card of 1..4 in-process
// simulated cards, saves, and its save loads back to the same save: what a
// load takes in is what the panel keeps. The Mixer page then paints what was
// loaded, through its kept picture and the main window's frame. The first
// byte chooses the cards (fuzzsupport::ChooseCards) and, in bit 7, the fader
// range; the rest is the file.
#include "app/PanelFrame.h"
#include "card/Edition.h"
#include "fuzz/FuzzSupport.h"
#include "mixer/MixerPage.h"
#include "platform/Command.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "tests/support/SettingsPanel.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <cstdlib>

namespace {

const fuzzsupport::PanelFiles* g_files = nullptr;
QImage* g_picture = nullptr;

// The main window's part: its page area paints the Mixer page's picture
// through the window's frame under the page's controls, and takes their
// commands.
class PageArea : public QWidget, public platform::CommandTarget
{
public:
    void OnCommand(platform::Command command) override
    {
        if (!page->OnButtonCommand(command))
            page->OnControlCommand(command);
    }
    mixer::MixerPage* page = nullptr;
    int cardKind = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const qreal ratio =
            painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
        app::PanelFrame::Layers layers;
        layers.cardKind = cardKind;
        layers.picture = &page->MixerPicture(size(), ratio);
        layers.pictureGeneration = page->MixerPictureGeneration();
        frame_.Paint(painter, event->region(), layers);
    }

private:
    app::PanelFrame frame_;
};

// The panel with its Mixer page, built the way start-up builds it.
struct Panel : testsupport::SettingsPanel
{
    explicit Panel(const fuzzsupport::CardChoice& choice, int selectRange)
        : SettingsPanel(choice.count, choice.kind),
          page({card.Api(), cards, mixer, mixerFile, area, shell, profile, options.selectedPreset,
                options.outputMode, options.spdifMode, speakerRear, speakerCenter, currentPage},
               area)
    {
        cards.currentCard = choice.current;
        card.Api().WFSetCardNumber(choice.current);
        area.page = &page;
        area.cardKind = cards.cardKind;
        area.resize(g_picture->size());
        page.CreatePresetButtons();
        page.BuildMixerStrip(geometry::kMasterStrip);
        for (int strip = 0; strip <= 9; ++strip)
            page.BuildMixerStrip(strip);
        mixer.SetControls(&page);
        if (card::EditionOf(choice.kind).hasDvdPage) {
            page.CreateSpeakerButtons();
            page.ApplySpeakerMode();
        }
        mixer.SelectRange(selectRange);
        page.Show(true);
    }

    bool speakerRear = false;
    bool speakerCenter = false;
    int currentPage = page::Mixer;
    PageArea area; // owns the page's controls
    mixer::MixerPage page;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const QString root = fuzzsupport::MakeSandbox();
    fuzzsupport::MakeApplication<QApplication>(argc, argv);
    g_files = new fuzzsupport::PanelFiles(root, QStringLiteral("env"));
    g_picture = new QImage(geometry::kWidePageWidth, geometry::kPageHeight, QImage::Format_RGB32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return -1;
    g_files->Start(data + 1, size - 1);
    Panel panel(fuzzsupport::ChooseCards(data[0]), data[0] >> 7);
    panel.mixerFile.LoadMixerFile(g_files->input);
    if (!panel.mixerFile.SaveMixerFile(g_files->output))
        abort();
    panel.mixerFile.LoadMixerFile(g_files->output);
    if (!panel.mixerFile.SaveMixerFile(g_files->again))
        abort();
    if (testsupport::ReadFile(g_files->output) != testsupport::ReadFile(g_files->again))
        abort();

    panel.area.render(g_picture);
    return 0;
}
