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

    // From now on the operation (named as in QuillonCtl.h, "_GetPan") answers
    // value, whatever the card holds, and writes it into every entry of the
    // buffers it fills; the call still reaches the card and the record.
    // A new RecordingCard answers as the card does again.
    void Answer(const char* symbol, int32_t value);

    QStringList Calls() const;
    // The calls whose name is one of these, in order.
    QStringList CallsNamed(const QStringList& names) const;
    void Clear();

private:
    card::CardApi api_;
};

} // namespace testsupport
