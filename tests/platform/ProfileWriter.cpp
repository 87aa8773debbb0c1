#include "tests/platform/ProfileWriter.h"

#include <QCoreApplication>
#include <QLockFile>
#include <csignal>
#include <cstdio>

// A panel process that dies at a point of its profile writes (quillon_profile_writer MODE):
//   values  writes the values through the profile, then kills itself
//   lock    takes the profile's lock file as a write does, then kills itself
//   loop    writes the loop's two versions in turn until it is killed
namespace {

void Say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString mode = QCoreApplication::arguments().value(1);
    platform::Profile profile;
    if (mode == QLatin1String("values")) {
        for (const profilewriter::Value& value : profilewriter::kValues)
            profile.WriteInt(QLatin1String(value.section), QLatin1String(value.key), value.number);
        profile.WriteText(QStringLiteral("Options"), QStringLiteral("Last FileName"),
                          profilewriter::kText);
        Say("written");
        std::raise(SIGKILL);
    }
    if (mode == QLatin1String("lock")) {
        QLockFile lock(profile.FilePath() + QStringLiteral(".lock"));
        if (!lock.lock())
            return 1;
        Say("locked");
        std::raise(SIGKILL);
    }
    if (mode == QLatin1String("loop")) {
        QSettings store = profilewriter::Store();
        for (int round = 0;; ++round) {
            for (int key = 0; key < profilewriter::kLoopKeys; ++key)
                store.setValue(profilewriter::LoopKey(key),
                               profilewriter::LoopValue(round % 2 + 1, key));
            store.sync();
            Say("saved");
        }
    }
    return 2;
}
