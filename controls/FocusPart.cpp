/*
 * Picks the part an arrow key moves to by scoring the candidates' centres against the direction
 * that ArrowDirection gives for the key.
 */
#include "controls/FocusPart.h"

#include <algorithm>
#include <cstdlib>

namespace controls {

std::optional<int> NearestPart(const std::vector<FocusPart>& parts, int from, QPoint direction,
                               const std::vector<int>& candidates)
{
    const auto at = [&parts](int id) { return std::ranges::find(parts, id, &FocusPart::id); };
    const auto origin = at(from);
    if (origin == parts.end())
        return std::nullopt;
    const QPoint start = origin->rect.center();
    std::optional<int> best;
    long bestScore = 0;
    for (int id : candidates) {
        const auto part = at(id);
        if (id == from || part == parts.end() || !part->enabled)
            continue;
        const QPoint d = part->rect.center() - start;
        const long along = d.x() * direction.x() + d.y() * direction.y();
        const long across = std::abs(d.x() * direction.y() - d.y() * direction.x());
        // Drops parts behind or exactly beside the start. A (0, 0) direction makes along 0 for
        // each candidate, so it finds none.
        if (along <= 0)
            continue;
        // Sideways distance counts double: going right, an offset of (30, 10) scores 30 + 20 = 50
        // and loses to (45, 0) with 45. On a tie the earlier candidate stays.
        const long score = along + 2 * across;
        if (!best || score < bestScore) {
            best = id;
            bestScore = score;
        }
    }
    return best;
}

QPoint ArrowDirection(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return {-1, 0};
    case Qt::Key_Right:
        return {1, 0};
    case Qt::Key_Up:
        return {0, -1};
    case Qt::Key_Down:
        return {0, 1};
    default:
        return {0, 0};
    }
}

} // namespace controls
