/*
 * Stands in for the main window by noting each call and doing nothing else: no command runs and no
 * message appears. The notes keep the order of the calls.
 */
#pragma once

#include "platform/PanelShell.h"

#include <QStringList>

namespace testsupport {

// Records what a model asked of the main window.
class FakeShell : public platform::PanelShell
{
public:
    QStringList requests;
    int redraws = 0;

    // Counted apart, so that repaints do not clutter the list of requests.
    void Redraw() override { ++redraws; }
    void SizeForPage() override { requests << QStringLiteral("SizeForPage"); }
    void SetAddInputsEnabled(bool enabled) override
    {
        requests << QStringLiteral("AddInputs %1").arg(enabled ? 1 : 0);
    }
    void RebuildRemoveInputs() override { requests << QStringLiteral("RebuildRemoveInputs"); }
    void CheckMapperItem(int port) override
    {
        requests << QStringLiteral("CheckMapper %1").arg(port);
    }
    void PostCommand(uint16_t id) override { requests << QStringLiteral("Post %1").arg(id); }
    void ReturnFocusToPage() override { requests << QStringLiteral("ReturnFocus"); }
    void ShowMessage(const QString& text, const QString& caption, Icon) override
    {
        // The caption is written before the text, the reverse of the parameters, and the icon is
        // dropped.
        requests << QStringLiteral("Message %1: %2").arg(caption, text);
    }
};

} // namespace testsupport
