/*
 * Builds a routing table for a test from a short text of name=value changes applied to a copy of
 * routing::kInitialRows.
 */
#pragma once

#include "routing/RouteTable.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// "Inpu1=146 Outpu2B=146" -> the rows changed from the initial table.
inline routing::RouteRows RowsFrom(const QString& changes)
{
    routing::RouteRows rows = routing::kInitialRows;
    for (const QString& change : changes.split(' ', Qt::SkipEmptyParts)) {
        const QString name = change.section('=', 0, 0);
        // A name that matches no row changes nothing, and a value toInt() cannot read becomes 0.
        for (int row = 0; row < routing::kRowCount; ++row)
            if (name == QLatin1String(routing::kRowNames[static_cast<std::size_t>(row)]))
                rows[static_cast<std::size_t>(row)] = change.section('=', 1).toInt();
    }
    return rows;
}

} // namespace testsupport
