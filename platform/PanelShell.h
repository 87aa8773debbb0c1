#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// What a subsystem may ask of the main window. The subsystems never include
// the window's headers; the main window implements this and hands it down.
class PanelShell
{
public:
    virtual ~PanelShell() = default;

    // Invalidate the whole page area; it is painted again from the models.
    virtual void Redraw() = 0;
    // Size the window for the current page and card.
    virtual void SizeForPage() = 0;
    // The first item of the menu bar's second menu ("Add Inputs").
    virtual void SetAddInputsEnabled(bool enabled) = 0;
    // Rebuild the Remove Inputs submenu for the current card.
    virtual void RebuildRemoveInputs() = 0;
    // Check the mapper item of this port (0..4) and uncheck the others.
    virtual void CheckMapperItem(int mapperPort) = 0;
    // Post a command to the main window; it runs after the current event.
    virtual void PostCommand(uint16_t id) = 0;
    // Give the keyboard focus back to the main window, where the page keys act.
    virtual void ReturnFocusToPage() = 0;

    enum class Icon
    {
        Information,
        Warning, // the exclamation icon
    };
    // A message box with an OK button; returns when the user has closed it.
    virtual void ShowMessage(const QString& text, const QString& caption, Icon icon) = 0;
};

} // namespace platform
