#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace e2e {

// One run of qlnmsg: its exit status and what it printed; -1 when it did
// not end by itself within waitMs.
struct QlnmsgRun
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

inline QlnmsgRun RunQlnmsg(const QString& program, const QStringList& arguments, int waitMs)
{
    QProcess qlnmsg;
    qlnmsg.start(program, arguments);
    if (!qlnmsg.waitForFinished(waitMs) || qlnmsg.exitStatus() != QProcess::NormalExit) {
        qlnmsg.kill();
        qlnmsg.waitForFinished();
        return {};
    }
    return {qlnmsg.exitCode(), qlnmsg.readAllStandardOutput(), qlnmsg.readAllStandardError()};
}

} // namespace e2e
