/*
 * Writes one version of a settings, mixer or preset file in a process of its own, so that a save
 * can be cut off midway. The arguments choose target, version and stage; a filled panel then
 * saves, and the save observer kills the process at that stage. It exits with 0 when saved, 1 when
 * the save failed and 2 on bad arguments.
 */
#include "tests/settings/KilledSave.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <optional>
#include <utility>

// Saves one version of a file and, given a stage, kills itself there:
//   quillon_save_and_die settings|mixer|preset 1|2 none|part|written|renamed
namespace {

// The observer captures nothing and reads its stage here, so this is set before the observer is
// installed.
platform::SaveStage g_killAt;

template <typename T, std::size_t N>
std::optional<T> Named(const QString& name, const std::pair<const char*, T> (&table)[N])
{
    for (const auto& [text, value] : table)
        if (name == QLatin1String(text))
            return value;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto target = Named(arguments.value(1), killedsave::kTargets);
    const int version = arguments.value(2).toInt();
    const auto stage = Named(arguments.value(3), killedsave::kStages);
    if (!target || version < 1 || (!stage && arguments.value(3) != QLatin1String("none")))
        return 2;

    testsupport::SettingsPanel panel(killedsave::kCards);
    killedsave::Fill(panel, version);
    if (stage) {
        g_killAt = *stage;
        platform::SetSaveObserver([](platform::SaveStage reached, const QString&) {
            if (reached == g_killAt)
                std::raise(SIGKILL);
        });
    }
    return killedsave::Save(panel, *target) ? 0 : 1;
}
