#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace controls {

// A painted part of the page area that takes the keyboard focus: a header
// button, a Wirefield jack or button. The page area keeps the Qt focus and
// walks these with Tab; a reader of the page (accessibility) gets the same
// list: where the part lies, what it is, its name and what pressing it does.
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
    // What Space or Enter does: the click's own steps.
    std::function<void()> press;
};

// The arrow keys' step: among the candidates (ids of parts), the part whose
// centre lies nearest the part from in the direction ((-1, 0) left, (0, 1)
// down, ...); one off to the side counts farther. None where no candidate
// lies that way.
std::optional<int> NearestPart(const std::vector<FocusPart>& parts, int from, QPoint direction,
                               const std::vector<int>& candidates);
// The direction of an arrow key, or (0, 0) for any other key.
QPoint ArrowDirection(int key);

} // namespace controls
