#pragma once

#include "app/MenuBuilder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QMainWindow;
class QMenu;
class QMenuBar;

namespace app {

// The menu bar and the context menus of the main window, built from the menu
// tables and trimmed for the edition; the item states the page commands,
// options and boxes change.
class PanelMenus : public QObject
{
    Q_OBJECT
public:
    struct RemoveItem
    {
        int row;
        QString kindName;
    };
    // The stored option values the check marks follow when a menu opens.
    using StoredChecks = std::function<std::array<bool, 5>()>;

    PanelMenus(QMenuBar& bar, MenuBuilder::Run run, StoredChecks storedChecks);
    ~PanelMenus() override;

    // Menu bar 458 on card kind 2, else 128; and context menus of 2145.
    void Build(int cardKind);
    // The edition's own menus: what start-up removes by card kind.
    void TrimForKind(int cardKind);

    QMenuBar& Bar() { return bar_; }
    QMenu* FirstMenu() const;
    QAction* SecondMenuAction() const;
    QMenu* ContextMenu(int position) const;

    // The item states after a page command (1..4).
    void ApplyPageStates(int page);
    void SetSecondMenuEnabled(bool enabled);
    void SetAddInputsEnabled(bool enabled);
    void SetContextAddInputsEnabled(bool enabled);
    void BuildRemoveInputs(const QList<RemoveItem>& items);
    void BuildContextRemoveInputs(const QList<RemoveItem>& items);
    void CheckMapper(int mapperPort);
    void CheckStartAs(int openState, QMenu* menu);
    void CheckStartAsInBar(int openState);

private:
    void ConnectChecks(QMenu* menu);
    void ApplyStoredChecks(QMenu* menu);
    void ReplaceRemoveInputs(QMenu& owner, const QList<RemoveItem>& items);

    QMenuBar& bar_;
    MenuBuilder::Run run_;
    StoredChecks storedChecks_;
    std::array<QMenu*, 7> contextMenus_{};
};

} // namespace app
