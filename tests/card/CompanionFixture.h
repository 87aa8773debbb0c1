#pragma once

// What the companion tests share: the handler's seams recording what it asks
// of the main window, and the meter values read in the card's record.
#include "card/CompanionMessages.h"
#include "card/KernelDevice.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace companiontest {

struct Posted
{
    quintptr target;
    platform::ChannelMessage message;
};

// The handler with seams that record what it asks of the main window.
struct Fixture
{
    explicit Fixture(int cardCount, int current = 0) : card(cardCount)
    {
        context.cardCount = cardCount;
        context.currentCard = current;
        card.Clear();
    }
    card::CompanionMessages::Seams Seams()
    {
        return {[this](const QString& className) -> std::optional<platform::Companion> {
                    if (className == QLatin1String("MBby5range") && forwardCompanion)
                        return forwardCompanion;
                    return std::nullopt;
                },
                [this](quintptr target, const platform::ChannelMessage& message) {
                    posted.append({target, message});
                    return true;
                },
                [this](int periodMs) { periods.append(periodMs); }};
    }
    // The calls without their results.
    QStringList Calls() const
    {
        QStringList calls;
        for (const QString& call : card.Calls())
            calls << call.section(QStringLiteral(" -> "), 0, 0);
        return calls;
    }

    testsupport::RecordingCard card;
    card::CardContext context;
    std::optional<platform::Companion> forwardCompanion;
    QList<Posted> posted;
    QList<int> periods;
};

// The 24 values of each meter read in the card's record.
inline QList<QList<qint64>> MeterReads(const QStringList& calls)
{
    QList<QList<qint64>> reads;
    for (const QString& call : calls) {
        if (!call.startsWith(QLatin1String("_GetPeakMeter")))
            continue;
        // The buffer is shown as "[v0,v1,...]" after the call.
        const QString contents = call.section(u'[', 1).section(u']', 0, 0);
        QList<qint64> values;
        for (const QString& value : contents.split(u','))
            values << value.toLongLong();
        reads << values;
    }
    return reads;
}

// The kernel device the handler opens is a path in the sandbox with nothing
// there, so the kernel message finds no device.
inline void PointAtNoKernelDevice()
{
    qputenv(card::kKernelDeviceVariable,
            QFile::encodeName(QDir(testsupport::SandboxRoot()).filePath("no-device")));
}

} // namespace companiontest
