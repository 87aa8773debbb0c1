#pragma once

#include "controls/ControlAccessibility.h"

namespace app {

class PageArea;

// The page area as a screen reader reads it: its controls (child windows),
// then the parts it paints itself, the keyboard's list (PageFocus::Parts):
// the header's page and card buttons and, on the Wirefield page, the jacks
// and the page's buttons. A part's press is its click, the steps the keys
// run; the part the keyboard focused is the focused one.
class PageAreaAccessible : public controls::PartOwnerAccessible
{
public:
    explicit PageAreaAccessible(PageArea* area);

    QString text(QAccessible::Text t) const override;
    std::vector<controls::AccessiblePart> Parts() const override;

    // Installs the page area's interface and the controls' (once per process).
    static void Install();

private:
    PageArea& Area() const;
};

} // namespace app
