#pragma once

// The paged mode's state of GeneralGridModel (shared by its sources only).
#include "controls/grid/model/GeneralGridModel.h"

#include <QtCore/QHash>

#include <unordered_map>

namespace ledra::controls {

// The pages held: block b of the data store (rows b * pageRows + 1 ..)
// holds page blockPage[b]; the least recently used block takes the next
// page read.
struct GeneralGridModel::PagedRows {
    std::shared_ptr<GridPageSource> source;
    qsizetype total = 0;
    int pageRows = 1;
    int maxPages = 2;
    std::vector<int> kinds; // the column kind of each field of the source
    std::vector<qsizetype> blockPage;
    std::vector<quint64> blockUse;
    std::unordered_map<qsizetype, int> blockOf; // page -> block
    quint64 clock = 0;
    int pagesRead = 0;
    QHash<QString, double> totals; // the source's sums asked so far, by field name

    void forgetPages()
    {
        blockPage.clear();
        blockUse.clear();
        blockOf.clear();
    }
};

} // namespace ledra::controls
