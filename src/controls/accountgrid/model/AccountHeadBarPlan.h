#pragma once

#include "controls/accountgrid/model/AccountHeadLayout.h"

#include <QtCore/QString>

#include <utility>
#include <vector>

// What the head bar draws over its cells, computed without a window: the
// year cell over month and day, the separators that join a group's upper
// band into one cell, the stacked direction captions, the captions and the
// group captions. Coordinates are the head bar's, texts are placed by their
// top-left corner.
namespace ledra::controls {

enum class HeadLineColor { White, Grey, Black };

struct HeadPaintLine {
    int x1, y1, x2, y2;
    HeadLineColor color;
};

struct HeadPaintText {
    int x, y;
    QString text;
};

struct HeadBarPaintInput {
    const TAccountHeadLayout* layout = nullptr; // the head bar's copy
    std::vector<int> widths;                    // head bar column widths (-1 hidden)
    int fixedCols = 0;
    int leftCol = 0;
    int barWidth = 0;
    int lineWidth = 1;
    QString accountYear;
    TAccountGridMode mode = TAccountGridMode::agmQtyAndTotal;
};

struct HeadBarPaintPlan {
    std::vector<HeadPaintLine> lines;
    std::vector<HeadPaintText> texts;
    // Grouped columns narrower than their caption: (head column, new width).
    // The texts are already placed with the new widths.
    std::vector<std::pair<int, int>> widened;
};

// The estimate the head uses for a caption: 10 pixels per two bytes.
int headCaptionWidth(const QString& caption);
// The last head column that fits the bar from LeftCol on (at most the last).
int lastVisibleColumn(const std::vector<int>& widths, int fixedCols, int leftCol, int barWidth);
HeadBarPaintPlan planHeadBar(const HeadBarPaintInput& in);

} // namespace ledra::controls
