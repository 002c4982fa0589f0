#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

// The head bar of the two-part grid: entries "first,last#caption" span body
// view columns first..last under a caption; their widths follow the body.
namespace ledra::controls {

struct HeadBarCell {
    int width = -1; // -1: hidden
    QString caption;
    bool hasCaption = false;
};

struct HeadBarInput {
    QStringList colToCol;        // "first,last#caption" per head column
    std::vector<int> bodyWidths; // width of each body view column
    int rendered = 0;            // rendered body columns
    int fixedCols = 0;
    int leftCol = 0; // first scrollable body column shown
    int lineWidth = 1;
    int barColCount = 0;
};

// One cell per entry, then the filler cell at BarColCount (1000 wide); cells
// between the entries and the filler stay hidden.
std::vector<HeadBarCell> layoutHeadBar(const HeadBarInput& in);

} // namespace ledra::controls
