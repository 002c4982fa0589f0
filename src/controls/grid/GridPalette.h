#pragma once

#include "common/grid/ColumnKindCatalogue.h"
#include "controls/grid/model/GridTypes.h"

#include <QtGui/QColor>
#include <QtGui/QPalette>

// The client's colour numbers on screen: plain colours 0x00BBGGRR, system
// colours from the widget's palette.
namespace ledra::controls {

inline QColor toQColor(TColor c, const QPalette& palette)
{
    if (c == clWindow)
        return palette.color(QPalette::Base);
    if (c == clBtnFace)
        return palette.color(QPalette::Button);
    if (isSystemColor(c))
        return palette.color(QPalette::Window);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A column kind's alignment as the views align cell text.
inline int toQtAlignment(grid::TMyAlign align)
{
    switch (align) {
    case grid::TMyAlign::alRight:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case grid::TMyAlign::alCenter:
        return int(Qt::AlignCenter);
    case grid::TMyAlign::alLeft:
        break;
    }
    return int(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace ledra::controls
