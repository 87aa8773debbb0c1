#pragma once

#include "platform/LocalChannel.h"
#include "platform/PanelShell.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

namespace app {

// Where the main window reaches beyond itself. The application fills the
// companion ones; tests replace the others so that nothing blocks.
struct PanelSeams
{
    // Whether a companion window with this title is open (the external
    // mixers that show the meters themselves).
    std::function<bool(const QString& title)> companionTitled;
    std::function<std::optional<platform::Companion>(const QString& className)> companionByClass;
    std::function<bool(quintptr companionId, const platform::ChannelMessage& message)>
        postToCompanion;
    // Opens the help page and web addresses; false: the desktop has no program for them.
    std::function<bool(const QUrl&)> openUrl;
    std::function<void(const QString& text, const QString& caption,
                       platform::PanelShell::Icon icon)>
        showMessage;

    // The desktop's: the address opened by its program, a modal message box
    // over the window; no companion.
    static PanelSeams Desktop(QWidget& window);
};

} // namespace app
