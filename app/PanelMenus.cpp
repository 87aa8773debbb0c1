/*
 * Builds the menu bar and four context menus from the menu tables, cuts the items a card kind does
 * not have, and keeps enabled states and check marks in step with page, boxes and options. Build
 * has to come first, because the other methods change the menus it made, and TrimForKind then
 * removes items in place. The commands leave through the one run_ callback as plain ids. Some
 * items are found by id, others by their text or their position, so captions and order in the
 * tables matter to this code.
 */
#include "app/PanelMenus.h"

#include "resources/StringTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace app {

namespace menus = res::menus;

namespace {

// Item ids the page states and the trimming refer to.
constexpr int kOpen = 32802;
constexpr int kSave = 32801;
constexpr int kSaveAs = 32807;
constexpr int kMixerPage = 32771;
constexpr int kHardwarePage = 32772;
constexpr int kWirefieldPage = 32798;
constexpr int kDvdPage = 32826;
constexpr int kLineColor = 32789;
constexpr int kAlwaysOnTop = 32799;
constexpr int kVolBoth = 32800;
constexpr int kShowLevelMeter = 32803;
constexpr int kRange72 = 32804;
constexpr int kRange144 = 32805;
// Base of five consecutive ids, one per mapper port: port 3 is 32850.
constexpr int kFirstMapper = 32847;
// Base of three consecutive ids, one per open state: state 2 is 32792.
constexpr int kFirstStartAs = 32790;
// Base plus the box's row gives the id: row 1 is 32774.
constexpr int kFirstRemoveItem = 32773;

// SubmenuAction compares whole captions, ampersand included, so these have to match the tables
// letter for letter.
const QString kOptionsText = QStringLiteral("O&ptions");
const QString kAddInputsText = QStringLiteral("Add Inputs");
const QString kInputsText = QStringLiteral("&Inputs");

// Looks at the menu's direct entries only and skips plain items with the same text. Null means no
// such submenu, for instance after trimming.
QAction* SubmenuAction(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->menu() && action->text() == text)
            return action;
    return nullptr;
}

int IndexOf(QMenu& menu, QAction* action)
{
    return static_cast<int>(menu.actions().indexOf(action));
}

// Removes "Add Inputs", "Remove Inputs" and one separator beside them: the
// one before (before = true) or the one after.
void RemoveBoxItems(QMenu& menu, bool separatorBefore)
{
    QAction* add = SubmenuAction(menu, kAddInputsText);
    if (!add)
        return;
    // The list is a copy, so the positions worked out from it hold while the menu itself changes
    // below.
    const QList<QAction*> actions = menu.actions();
    const int at = IndexOf(menu, add);
    QList<QAction*> doomed{add};
    if (at + 1 < actions.size() && actions[at + 1]->text().contains(QLatin1String("Remove Inputs")))
        doomed << actions[at + 1];
    // With "Add Inputs" at 5 and "Remove Inputs" at 6 this looks at 4 or at 7; without "Remove
    // Inputs" the one after is 6. The bounds test covers box items at either end of the menu.
    const int separator = separatorBefore ? at - 1 : at + static_cast<int>(doomed.size());
    if (separator >= 0 && separator < actions.size() && actions[separator]->isSeparator())
        doomed << actions[separator];
    for (QAction* action : doomed)
        menu.removeAction(action);
}

} // namespace

PanelMenus::PanelMenus(QMenuBar& bar, MenuBuilder::Run run, StoredChecks storedChecks)
    : bar_(bar), run_(std::move(run)), storedChecks_(std::move(storedChecks))
{
}

// The context menus have no parent widget, so they are deleted here. Slots that were not filled
// are null, which delete accepts.
PanelMenus::~PanelMenus()
{
    for (QMenu* menu : contextMenus_)
        delete menu;
}

// To be called once: the slots are overwritten with new menus, and earlier ones are not freed.
void PanelMenus::Build(int cardKind)
{
    const menus::Menu* bar = menus::FindMenu(cardKind == 2 ? menus::kMenuBarOutputMixer : menus::kMenuBar);
    MenuBuilder::Fill(bar_, bar->items, run_);
    for (QAction* action : bar_.actions())
        if (action->menu())
            ConnectChecks(action->menu());
    // Slots 1, 2 and 3 stay null, so ContextMenu gives null for them.
    for (int position : {0, 4, 5, 6}) {
        auto* menu = new QMenu;
        MenuBuilder::Fill(*menu, menus::ContextMenu(position), run_);
        ConnectChecks(menu);
        contextMenus_[static_cast<std::size_t>(position)] = menu;
    }
}

// Needs the menus from Build. Nothing puts a removed item back, so a second call with another kind
// cannot restore what the first one took.
void PanelMenus::TrimForKind(int cardKind)
{
    QMenu* file = FirstMenu();
    QMenu* wirefield = ContextMenu(0);
    QMenu* mixer = ContextMenu(4);
    if (!file || !wirefield || !mixer)
        return;
    // SecondMenuAction counts by position, so what it returns can change once this entry is gone.
    if (cardKind == 2 || cardKind == 3 || cardKind == 4 || cardKind == 6 || cardKind == 7) {
        if (QAction* inputs = MenuBuilder::FindText(bar_.actions(), kInputsText))
            bar_.removeAction(inputs);
    }
    switch (cardKind) {
    // Kind 2 got a menu bar of its own in Build.
    case 2:
        break;
    case 3:
    case 6:
        MenuBuilder::Remove(*file, kDvdPage);
        MenuBuilder::Remove(*wirefield, 32842);
        RemoveBoxItems(*wirefield, true);
        MenuBuilder::Remove(*mixer, 32841);
        break;
    // The one kind that keeps the DVD page entry; it gives up the Wirefield page and the line
    // colour instead.
    case 4:
        MenuBuilder::Remove(*file, kWirefieldPage);
        MenuBuilder::Remove(*file, kLineColor);
        MenuBuilder::Remove(*wirefield, kWirefieldPage);
        RemoveBoxItems(*wirefield, true);
        MenuBuilder::Remove(*mixer, kWirefieldPage);
        break;
    // As kinds 3 and 6, except that the separator after the box items goes, not the one before.
    case 7:
        MenuBuilder::Remove(*file, kDvdPage);
        MenuBuilder::Remove(*wirefield, 32842);
        RemoveBoxItems(*wirefield, false);
        MenuBuilder::Remove(*mixer, 32841);
        break;
    default:
        MenuBuilder::Remove(*file, kDvdPage);
        MenuBuilder::Remove(*wirefield, 32842);
        MenuBuilder::Remove(*mixer, 32841);
        break;
    }
}

// Null for an empty bar and also when the first entry opens no menu.
QMenu* PanelMenus::FirstMenu() const
{
    const QList<QAction*> actions = bar_.actions();
    return actions.isEmpty() ? nullptr : actions.first()->menu();
}

QAction* PanelMenus::SecondMenuAction() const
{
    const QList<QAction*> actions = bar_.actions();
    return actions.size() < 2 ? nullptr : actions[1];
}

QMenu* PanelMenus::ContextMenu(int position) const
{
    if (position < 0 || position >= static_cast<int>(contextMenus_.size()))
        return nullptr;
    return contextMenus_[static_cast<std::size_t>(position)];
}

// Page 1 enables the whole first menu and then takes two entries out; the other pages set entries
// one by one by id. The file commands are on for pages 1 and 2 only.
void PanelMenus::ApplyPageStates(int page)
{
    QMenu* file = FirstMenu();
    if (!file)
        return;
    const QList<QAction*> items = file->actions();
    const auto set = [&items](int id, bool enabled) { MenuBuilder::SetEnabled(items, id, enabled); };
    // The submenu is looked up by its caption, and may be absent.
    QAction* options = SubmenuAction(*file, kOptionsText);
    if (page == 1) {
        SetSecondMenuEnabled(true);
        // Undoes what another page switched off, so it has to run before the two entries are
        // disabled.
        for (QAction* action : items)
            action->setEnabled(true);
        set(kWirefieldPage, false);
        if (options)
            options->setEnabled(false);
        return;
    }
    const bool files = page == 2;
    for (int id : {kOpen, kSave, kSaveAs})
        set(id, files);
    set(kMixerPage, true);
    set(kHardwarePage, page == 4);
    set(kWirefieldPage, true);
    set(kDvdPage, page != 4);
    set(kLineColor, false);
    if (options)
        options->setEnabled(page == 2);
}

void PanelMenus::SetSecondMenuEnabled(bool enabled)
{
    if (QAction* second = SecondMenuAction())
        second->setEnabled(enabled);
}

// Takes the first item of the second menu to be "Add Inputs".
void PanelMenus::SetAddInputsEnabled(bool enabled)
{
    QAction* second = SecondMenuAction();
    if (!second || !second->menu() || second->menu()->actions().isEmpty())
        return;
    second->menu()->actions().first()->setEnabled(enabled);
}

// Here the entry is found by text; where TrimForKind removed it, nothing happens.
void PanelMenus::SetContextAddInputsEnabled(bool enabled)
{
    if (QMenu* wirefield = ContextMenu(0))
        if (QAction* add = SubmenuAction(*wirefield, kAddInputsText))
            add->setEnabled(enabled);
}

void PanelMenus::BuildRemoveInputs(const QList<RemoveItem>& items)
{
    QAction* second = SecondMenuAction();
    if (second && second->menu())
        ReplaceRemoveInputs(*second->menu(), items);
}

void PanelMenus::BuildContextRemoveInputs(const QList<RemoveItem>& items)
{
    if (QMenu* wirefield = ContextMenu(0))
        ReplaceRemoveInputs(*wirefield, items);
}

// Swaps the entry for a fresh submenu with one item per box. The new submenu carries the same
// text, so the next call finds it again. With no items the old entry stays and is only disabled.
void PanelMenus::ReplaceRemoveInputs(QMenu& owner, const QList<RemoveItem>& items)
{
    const QString text = res::LoadString(res::kStrRemoveInputs);
    QAction* existing = MenuBuilder::FindText(owner.actions(), text);
    if (!existing)
        return;
    if (items.isEmpty()) {
        existing->setEnabled(false);
        return;
    }
    auto* submenu = new QMenu(text, &owner);
    for (const RemoveItem& item : items) {
        // Row 3 gives id 32776 and a text starting "&3", which makes the digit its access key.
        const int id = kFirstRemoveItem + item.row;
        QAction* action = submenu->addAction(QStringLiteral("&%1 %2").arg(item.row).arg(item.kindName));
        MenuBuilder::SetCommand(*action, id);
        connect(action, &QAction::triggered, this, [this, id] { run_(id); });
    }
    QAction* replacement = submenu->menuAction();
    // The old entry marks the place, so it may only go after the insertion; otherwise Qt would
    // append the new one at the end.
    owner.insertAction(existing, replacement);
    owner.removeAction(existing);
    if (existing->menu())
        existing->menu()->deleteLater();
    replacement->setEnabled(true);
}

// Works like a radio group: a port outside 0 to 4 clears all five marks.
void PanelMenus::CheckMapper(int mapperPort)
{
    for (int port = 0; port <= 4; ++port)
        MenuBuilder::SetChecked(bar_.actions(), kFirstMapper + port, port == mapperPort);
    for (QMenu* menu : contextMenus_)
        if (menu)
            for (int port = 0; port <= 4; ++port)
                MenuBuilder::SetChecked(menu->actions(), kFirstMapper + port, port == mapperPort);
}

void PanelMenus::CheckStartAs(int openState, QMenu* menu)
{
    if (!menu)
        return;
    for (int state = 0; state <= 2; ++state)
        MenuBuilder::SetChecked(menu->actions(), kFirstStartAs + state, state == openState);
}

void PanelMenus::CheckStartAsInBar(int openState)
{
    for (int state = 0; state <= 2; ++state)
        MenuBuilder::SetChecked(bar_.actions(), kFirstStartAs + state, state == openState);
}

// The marks are set just before the menu shows, so a changed option need not be pushed to the
// menus.
void PanelMenus::ConnectChecks(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { ApplyStoredChecks(menu); });
}

void PanelMenus::ApplyStoredChecks(QMenu* menu)
{
    // The check marks come from the stored values, not from the members.
    const std::array<bool, 5> checks = storedChecks_();
    // Paired by index with what storedChecks_ returns, so both orders have to change together.
    const std::array<int, 5> ids{kAlwaysOnTop, kVolBoth, kShowLevelMeter, kRange72, kRange144};
    for (std::size_t i = 0; i < ids.size(); ++i)
        MenuBuilder::SetChecked(menu->actions(), ids[i], checks[i]);
}

} // namespace app
