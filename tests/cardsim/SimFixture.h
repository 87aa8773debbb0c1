#pragma once

#include "cardsim/SimLibrary.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace cardsimtest {

using Getter = int32_t (*)();
using Setter = int32_t (*)(int32_t);

// The state file the sandbox chose for this test (QUILLON_SIM_STATE).
inline QString StatePath()
{
    return qEnvironmentVariable("QUILLON_SIM_STATE");
}

inline QString BusyPath()
{
    return testsupport::SandboxRoot() + "/busy";
}

// Configures the card from whatever the state file holds, as a restarted
// process does; the calls are logged into lines when given.
inline void Restart(int cards, std::vector<std::string>* lines = nullptr)
{
    quillonsim::Options options;
    options.cards = cards;
    options.statePath = StatePath().toStdString();
    options.busyPath = BusyPath().toStdString();
    if (lines != nullptr)
        options.log = [lines](const std::string& line) { lines->push_back(line); };
    quillonsim::Configure(options);
}

// Freshly powered cards.
inline void StartFresh(int cards, std::vector<std::string>* lines = nullptr)
{
    QFile::remove(StatePath());
    QFile::remove(BusyPath());
    Restart(cards, lines);
}

} // namespace cardsimtest

Q_DECLARE_METATYPE(cardsimtest::Getter)
Q_DECLARE_METATYPE(cardsimtest::Setter)
