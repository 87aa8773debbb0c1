/*
 * Fills the menu bar and four context menus from the menu tables, cuts away what a card edition
 * does without, and afterwards switches entries on, off or checked as the page, the boxes and the
 * options change. Build comes first and TrimForKind works on what it made; before Build the
 * lookups for the first menu, the second menu and the context menus answer null. No pointer to a
 * single entry is kept: each call finds its entry again by command id, by shown text or by
 * position, so labels and order in the tables matter here. The context menus belong to this
 * object, while the bar is only borrowed.
 */
#include "app/PanelMenus.h"

#include "card/Edition.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace app {

namespace menus = res::menus;

namespace {

// SubmenuAction compares with QAction::text(), which keeps the mnemonic's ampersand, so a label
// must be spelt here exactly as in the menu table; otherwise the lookup answers null and its
// caller quietly does nothing.
const QString kOptionsText = QStringLiteral("O&ptions");
const QString kAddInputsText = QStringLiteral("Add Inputs");
const QString kInputsText = QStringLiteral("&Inputs");

// Looks at the direct entries of the menu and does not descend. An entry counts when it opens a
// submenu and its text is equal; the first match wins, and null means none.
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
    // The positions below are worked out on this copy, and nothing is removed until the list is
    // complete, so no index shifts halfway.
    const QList<QAction*> actions = menu.actions();
    const int at = IndexOf(menu, add);
    QList<QAction*> doomed{add};
    if (at + 1 < actions.size() && actions[at + 1]->text().contains(QLatin1String("Remove Inputs")))
        doomed << actions[at + 1];
    // With "Add Inputs" at 4 and "Remove Inputs" at 5, the separator before is looked for at 3 and
    // the one after at 4 + 2 = 6. Without a "Remove Inputs" entry the latter is 5. A place outside
    // the menu, or one that holds no separator, leaves the separators alone.
    const int separator = separatorBefore ? at - 1 : at + static_cast<int>(doomed.size());
    if (separator >= 0 && separator < actions.size() && actions[separator]->isSeparator())
        doomed << actions[separator];
    // removeAction takes an entry off the menu without deleting it; its owner still does that.
    for (QAction* action : doomed)
        menu.removeAction(action);
}

} // namespace

PanelMenus::PanelMenus(QMenuBar& bar, MenuBuilder::Run run, StoredChecks storedChecks)
    : bar_(bar), run_(std::move(run)), storedChecks_(std::move(storedChecks))
{
}

PanelMenus::~PanelMenus()
{
    // These menus are created without a parent, so nobody else deletes them. Slots that Build
    // leaves unfilled are null, which delete accepts.
    for (QMenu* menu : contextMenus_)
        delete menu;
}

// Call this once per object, as the context menu slots are overwritten without deleting what they
// held.
void PanelMenus::Build(int cardKind)
{
    const menus::Menu* bar = menus::FindMenu(
        card::EditionOf(cardKind).outputMixerMenus ? menus::kMenuBarOutputMixer : menus::kMenuBar);
    MenuBuilder::Fill(bar_, bar->items, run_);
    // aboutToShow comes from the menu that opens, not from the bar, so each drop-down menu is
    // connected by itself.
    for (QAction* action : bar_.actions())
        if (action->menu())
            ConnectChecks(action->menu());
    // Four of the seven slots are filled, each at its own table position; the rest stay null,
    // which is why users of contextMenus_ test for it.
    for (int position : {menus::kWirefieldContext, menus::kMixerContext, menus::kOutputMixerContext,
                         menus::kOutputMixerWirefieldContext}) {
        auto* menu = new QMenu;
        MenuBuilder::Fill(*menu, menus::ContextMenu(position), run_);
        ConnectChecks(menu);
        contextMenus_[static_cast<std::size_t>(position)] = menu;
    }
}

// Needs the menus of Build and leaves everything as it is if the first menu or one of the two
// context menus is absent. Entries are taken out for good: nothing here puts them back for another
// card kind.
void PanelMenus::TrimForKind(int cardKind)
{
    QMenu* file = FirstMenu();
    QMenu* wirefield = ContextMenu(menus::kWirefieldContext);
    QMenu* mixer = ContextMenu(menus::kMixerContext);
    if (!file || !wirefield || !mixer)
        return;
    const card::Edition& edition = card::EditionOf(cardKind);
    if (!edition.hasInputsMenu) {
        // Taking an entry off the bar moves the later ones up, and SecondMenuAction counts
        // positions, so it answers by what is left.
        if (QAction* inputs = MenuBuilder::FindText(bar_.actions(), kInputsText))
            bar_.removeAction(inputs);
    }
    switch (edition.menuTrim) {
    case card::MenuTrim::OutputMixer:
        break;
    case card::MenuTrim::WithoutBoxes:
        MenuBuilder::Remove(*file, cmd::DvdPage);
        MenuBuilder::Remove(*wirefield, cmd::DvdPageWirefieldMenu);
        RemoveBoxItems(*wirefield, true);
        MenuBuilder::Remove(*mixer, cmd::DvdPageMixerMenu);
        break;
    case card::MenuTrim::Dvd:
        MenuBuilder::Remove(*file, cmd::WirefieldPage);
        MenuBuilder::Remove(*file, cmd::LineColour);
        MenuBuilder::Remove(*wirefield, cmd::WirefieldPage);
        RemoveBoxItems(*wirefield, true);
        MenuBuilder::Remove(*mixer, cmd::WirefieldPage);
        break;
    case card::MenuTrim::TopMost:
        MenuBuilder::Remove(*file, cmd::DvdPage);
        MenuBuilder::Remove(*wirefield, cmd::DvdPageWirefieldMenu);
        // Here the separator below the two box entries goes with them; the other cases that remove
        // these entries take the one above.
        RemoveBoxItems(*wirefield, false);
        MenuBuilder::Remove(*mixer, cmd::DvdPageMixerMenu);
        break;
    case card::MenuTrim::Standard:
        MenuBuilder::Remove(*file, cmd::DvdPage);
        MenuBuilder::Remove(*wirefield, cmd::DvdPageWirefieldMenu);
        MenuBuilder::Remove(*mixer, cmd::DvdPageMixerMenu);
        break;
    }
}

// Null both for an empty bar and for a first entry that opens no submenu.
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

// Page 1 starts from everything enabled, the others set named entries one by one. Page 2, for
// instance, has the file commands and the options on and HardwarePage off; page 4 has the file
// commands, the options and DvdPage off and HardwarePage on.
void PanelMenus::ApplyPageStates(int page)
{
    QMenu* file = FirstMenu();
    if (!file)
        return;
    const QList<QAction*> items = file->actions();
    const auto set = [&items](int id, bool enabled) {
        MenuBuilder::SetEnabled(items, id, enabled);
    };
    QAction* options = SubmenuAction(*file, kOptionsText);
    if (page == 1) {
        SetSecondMenuEnabled(true);
        // This also switches on what another page had switched off, such as LineColour. The two
        // exceptions below must follow it, or the loop would undo them.
        for (QAction* action : items)
            action->setEnabled(true);
        set(cmd::WirefieldPage, false);
        if (options)
            options->setEnabled(false);
        return;
    }
    const bool files = page == 2;
    for (int id : {cmd::Open, cmd::Save, cmd::SaveAs})
        set(id, files);
    set(cmd::MixerPage, true);
    set(cmd::HardwarePage, page == 4);
    set(cmd::WirefieldPage, true);
    set(cmd::DvdPage, page != 4);
    set(cmd::LineColour, false);
    if (options)
        options->setEnabled(page == 2);
}

void PanelMenus::SetSecondMenuEnabled(bool enabled)
{
    if (QAction* second = SecondMenuAction())
        second->setEnabled(enabled);
}

// Goes by position: the first entry of the second menu is taken without a look at its text, so the
// table has to keep "Add Inputs" in that place.
void PanelMenus::SetAddInputsEnabled(bool enabled)
{
    QAction* second = SecondMenuAction();
    if (!second || !second->menu() || second->menu()->actions().isEmpty())
        return;
    second->menu()->actions().first()->setEnabled(enabled);
}

void PanelMenus::SetContextAddInputsEnabled(bool enabled)
{
    if (QMenu* wirefield = ContextMenu(menus::kWirefieldContext))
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
    if (QMenu* wirefield = ContextMenu(menus::kWirefieldContext))
        ReplaceRemoveInputs(*wirefield, items);
}

// Swaps the whole submenu for a fresh one instead of editing it. The new one carries the same
// text, which is how the next call finds it again.
void PanelMenus::ReplaceRemoveInputs(QMenu& owner, const QList<RemoveItem>& items)
{
    const QString text = res::LoadString(res::kStrRemoveInputs);
    QAction* existing = MenuBuilder::FindText(owner.actions(), text);
    if (!existing)
        return;
    // With no box left the old entry stays, greyed out, and keeps the place for a later list.
    if (items.isEmpty()) {
        existing->setEnabled(false);
        return;
    }
    auto* submenu = new QMenu(text, &owner);
    for (const RemoveItem& item : items) {
        // Row 3 gives the text "&3" followed by the kind name, and the command FirstRemoveInputs +
        // 3.
        const int id = cmd::FirstRemoveInputs + item.row;
        QAction* action =
            submenu->addAction(QStringLiteral("&%1 %2").arg(item.row).arg(item.kindName));
        MenuBuilder::SetCommand(*action, id);
        connect(action, &QAction::triggered, this, [this, id] { run_(id); });
    }
    QAction* replacement = submenu->menuAction();
    // The old entry marks the place, so the new one goes in before the old one comes out.
    owner.insertAction(existing, replacement);
    owner.removeAction(existing);
    // Deletion waits for the event loop, since this can run while an item of the old submenu is
    // still handling its click.
    if (existing->menu())
        existing->menu()->deleteLater();
    replacement->setEnabled(true);
}

// Acts as a radio group over five consecutive command ids: port 2 checks MapperPort12 + 2 and
// unchecks the other four. A port outside 0 to 4 unchecks all five.
void PanelMenus::CheckMapper(int mapperPort)
{
    for (int port = 0; port <= 4; ++port)
        MenuBuilder::SetChecked(bar_.actions(), cmd::MapperPort12 + port, port == mapperPort);
    for (QMenu* menu : contextMenus_)
        if (menu)
            for (int port = 0; port <= 4; ++port)
                MenuBuilder::SetChecked(menu->actions(), cmd::MapperPort12 + port,
                                        port == mapperPort);
}

// The three start states use consecutive ids from StartAsShow on, so state 1 checks StartAsShow +
// 1 and clears its two neighbours.
void PanelMenus::CheckStartAs(int openState, QMenu* menu)
{
    if (!menu)
        return;
    for (int state = 0; state <= 2; ++state)
        MenuBuilder::SetChecked(menu->actions(), cmd::StartAsShow + state, state == openState);
}

void PanelMenus::CheckStartAsInBar(int openState)
{
    for (int state = 0; state <= 2; ++state)
        MenuBuilder::SetChecked(bar_.actions(), cmd::StartAsShow + state, state == openState);
}

void PanelMenus::ConnectChecks(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { ApplyStoredChecks(menu); });
}

void PanelMenus::ApplyStoredChecks(QMenu* menu)
{
    // The check marks come from the stored values, not from the members.
    const std::array<bool, 5> checks = storedChecks_();
    // The order is a contract with the function given to the constructor: its five answers are
    // matched to these ids by index alone.
    const std::array<int, 5> ids{cmd::AlwaysOnTop, cmd::VolBoth, cmd::ShowLevelMeter, cmd::Range72,
                                 cmd::Range144};
    for (std::size_t i = 0; i < ids.size(); ++i)
        MenuBuilder::SetChecked(menu->actions(), ids[i], checks[i]);
}

} // namespace app
