#pragma once

#include "app/MenuBuilder.h"

#include <memory>

class QMenu;
class QWidget;

namespace card {
struct CardContext;
}
namespace settings {
struct SavedOptions;
}

namespace app {

// The notification icon's context menu, built afresh at each right click
// from the edition's menu: "Open Wirefield" its default item, the output
// source items checked as the stored modes say.
class NotifyIconMenu
{
public:
    struct Context
    {
        QWidget& window;
        const card::CardContext& cards;
        const settings::SavedOptions& options;
        MenuBuilder::Run run;
    };

    explicit NotifyIconMenu(Context context);
    ~NotifyIconMenu();

    // Opens the menu at the pointer.
    void Show();
    // The menu last opened; null before the first.
    QMenu* Menu() const { return menu_.get(); }

private:
    Context ctx_;
    std::unique_ptr<QMenu> menu_;
};

} // namespace app
