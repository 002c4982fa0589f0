#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantList>

// Where a list grid in paged mode takes its rows: a result of known length
// read a page at a time, kept whole elsewhere (on the server). The grid
// holds only a bounded number of pages; totals come from the source, not
// from the rows. Qt Core only: the client's paged dataset stands behind it.
namespace ledra::controls {

class GridPageSource {
public:
    virtual ~GridPageSource() = default;
    virtual qsizetype rowCount() const = 0;
    virtual const QList<FieldInfo>& fields() const = 0;
    virtual int pageRows() const = 0;
    // Rows index * pageRows() .. (index + 1) * pageRows() - 1 (fewer at the end).
    virtual DataPacket readPage(qsizetype index) = 0;
    // The sums of the named fields over every row (null where unknown).
    virtual QVariantList totals(const QStringList& fieldNames) = 0;
};

} // namespace ledra::controls
