// A settings file of any bytes loads onto 1..4 in-process simulated cards, the
// configuration then saves, and the Wirefield page paints what was loaded.
// The first byte chooses the cards (fuzzsupport::ChooseCards); the rest is the file.
#include "fuzz/FuzzSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WirefieldPanel.h"

#include <QApplication>
#include <cstdint>
#include <cstdlib>

namespace {
const fuzzsupport::PanelFiles* g_files = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const QString root = fuzzsupport::MakeSandbox();
    fuzzsupport::MakeApplication<QApplication>(argc, argv);
    g_files = new fuzzsupport::PanelFiles(root, QStringLiteral("wf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return -1;
    g_files->Start(data + 1, size - 1);
    const fuzzsupport::CardChoice choice = fuzzsupport::ChooseCards(data[0]);
    testsupport::WirefieldPanel panel(choice.count, choice.kind);
    panel.cards.currentCard = choice.current;
    panel.file.LoadSettings(g_files->input);
    if (!panel.file.SaveSettings(g_files->output))
        abort();
    panel.Paint();
    return 0;
}
