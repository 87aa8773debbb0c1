/*
 * Supplies the desktop's way of opening addresses and showing messages; the companion functions
 * stay empty, so callers must test them before a call.
 */
#include "app/PanelSeams.h"

#include <QDesktopServices>
#include <QMessageBox>

namespace app {

PanelSeams PanelSeams::Desktop(QWidget& window)
{
    PanelSeams seams;
    seams.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // The window is held by reference, so these seams must not be used after it is gone.
    seams.showMessage = [&window](const QString& text, const QString& caption,
                                  platform::PanelShell::Icon icon) {
        const QMessageBox::Icon boxIcon = icon == platform::PanelShell::Icon::Warning
                                              ? QMessageBox::Warning
                                              : QMessageBox::Information;
        QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, &window);
        box.exec();
    };
    return seams;
}

} // namespace app
