#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace controls {

// A painted part of the page area: a header button, a Wirefield jack or
// button. The page area keeps the Qt focus and walks the enabled ones with
// Tab; a screen reader gets the same list (app::PageAreaAccessible): where
// the part lies, what it is, its name, what it says of itself and what
// pressing it does.
struct FocusPart
{
    enum class Kind
    {
        PageButton,
        CardButton,
        Button,
        Jack,
    };

    // The same part keeps its id while the list is built again around it.
    int id = 0;
    QRect rect; // in the page area's coordinates
    Kind kind = Kind::Button;
    QString name;
    // What a screen reader says as its name where that is another text: the
    // caption its picture prints ("Hardware" on Hardware Settings' button).
    QString caption;
    // What a screen reader says of it besides: a jack's links ("linked to
    // Veyra A 1 In 1,2", "not linked"), "the page shown", "the card shown".
    QString description;
    // Shown but taking no press (a card button past the cards there are,
    // MIDI 2, Master and Slave while ADAT is not selected): the keys pass it by.
    bool enabled = true;
    // A click on it: its own steps, which the keys run too.
    std::function<void()> press;
};

// The arrow keys' step: among the candidates (ids of parts), the part whose
// centre lies nearest the part from in the direction ((-1, 0) left, (0, 1)
// down, ...); one off to the side counts farther. None where no candidate
// lies that way. A part that is not enabled is never reached.
std::optional<int> NearestPart(const std::vector<FocusPart>& parts, int from, QPoint direction,
                               const std::vector<int>& candidates);
// The direction of an arrow key, or (0, 0) for any other key.
QPoint ArrowDirection(int key);

} // namespace controls
