#include "tests/platform/SaveLoop.h"

#include <QCoreApplication>
#include <cstdio>

// Saves the two versions of the file in turn until it is killed.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString target = QCoreApplication::arguments().value(1);
    for (int round = 0;; ++round) {
        platform::IniFile file(target);
        saveloop::Fill(file, round % 2 + 1);
        file.Save();
        // Tells the test a whole save is done, so it kills the next one.
        std::printf("saved\n");
        std::fflush(stdout);
    }
}
