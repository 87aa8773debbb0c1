#pragma once

#include "card/CardApi.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// An in-process simulated card whose every call is recorded as the line
// "NAME ARG ... -> RESULT", the same record the shared library writes to
// QUILLON_SIM_LOG. The exact calls and their order are what the panel's
// model rules are tested by.
class RecordingCard
{
public:
    explicit RecordingCard(int cards = 1, const QString& busyPath = QString());

    const card::CardApi& Api() const { return api_; }

    QStringList Calls() const;
    // The calls whose name is one of these, in order.
    QStringList CallsNamed(const QStringList& names) const;
    void Clear();

private:
    card::CardApi api_;
};

} // namespace testsupport
