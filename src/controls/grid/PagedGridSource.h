#pragma once

#include "controls/dataset/PagedDataSet.h"
#include "controls/grid/model/GridPageSource.h"

#include <memory>

// The paged dataset as the rows of a list grid in paged mode: its pages and
// the server's totals of the result.
namespace ledra::controls {

class PagedGridSource final : public GridPageSource {
public:
    explicit PagedGridSource(std::shared_ptr<PagedDataSet> rows)
        : m_rows(std::move(rows))
    {
    }

    qsizetype rowCount() const override { return m_rows->rowCount(); }
    const QList<FieldInfo>& fields() const override { return m_rows->fields(); }
    int pageRows() const override { return m_rows->pageRows(); }
    DataPacket readPage(qsizetype index) override { return m_rows->page(index); }
    QVariantList totals(const QStringList& fieldNames) override { return m_rows->totals(fieldNames); }

private:
    std::shared_ptr<PagedDataSet> m_rows;
};

} // namespace ledra::controls
