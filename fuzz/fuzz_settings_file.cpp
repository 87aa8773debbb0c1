// A settings file of any bytes loads onto 1..4 in-process simulated cards and
// the configuration then saves. The first byte chooses the cards: bits 0-1 the
// count less one, bits 2-3 the edition (0, 2, 4 or 6); the rest is the file.
#include "fuzz/FuzzSupport.h"
#include "mixer/MixerButtonTable.h"
#include "mixer/MixerModel.h"
#include "platform/Profile.h"
#include "routing/RoutingModel.h"
#include "settings/SettingsFile.h"
#include "settings/UtilDir.h"
#include "tests/support/SettingsPanel.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <cstdint>
#include <cstdlib>

namespace {

QString g_input;
QString g_output;

using Panel = testsupport::SettingsPanel;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const QString root = fuzzsupport::MakeSandbox();
    fuzzsupport::MakeApplication(argc, argv);
    g_input = root + QStringLiteral("/data/input.wf");
    g_output = root + QStringLiteral("/data/output.wf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return -1;
    const int cardCount = 1 + (data[0] & 3);
    const int cardKind = 2 * ((data[0] >> 2) & 3);
    fuzzsupport::WriteBytes(g_input, data + 1, size - 1);
    // Each input starts from an empty profile, as a fresh user would.
    testsupport::ClearProfile();
    Panel panel(cardCount, cardKind);
    panel.file.LoadSettings(g_input);
    if (!panel.file.SaveSettings(g_output))
        abort();
    return 0;
}
