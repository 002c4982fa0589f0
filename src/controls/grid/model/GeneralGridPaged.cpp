// The paged mode of the list grid: the rows of a long result held a few
// pages at a time in the data store, the view made from row numbers, the
// totals from the source.
#include "controls/grid/model/GeneralGridPaged.h"

#include "common/numeric/Decimal.h"
#include "common/routines/TrimText.h"

#include <algorithm>
#include <limits>

namespace ledra::controls {

using grid::TKindValueType;

void GeneralGridModel::AttachPages(std::shared_ptr<GridPageSource> source, int keptPages)
{
    m_store.clearRows();
    m_paged = std::make_unique<PagedRows>();
    m_paged->source = std::move(source);
    // Row numbers of the view are ints; a larger result shows its first rows.
    m_paged->total = std::min<qsizetype>(m_paged->source->rowCount(), std::numeric_limits<int>::max() - 4);
    m_paged->pageRows = std::max(1, m_paged->source->pageRows());
    m_paged->maxPages = std::max(2, keptPages);
    m_paged->kinds = fieldKinds(m_paged->source->fields());
    m_dataRowCount = int(m_paged->total);
    m_hasSnapshot = false;
}

bool GeneralGridModel::needsEveryRow() const
{
    if (m_displayZeroDataUse && !m_displayZeroData)
        return true; // zero rows are left out of the view
    if (m_displayRedWordUse && !m_displayRedWord)
        return true; // reversed rows are left out of the view
    if (m_gridDataType == TGridDataType::gdtTree)
        return true; // indentation follows the rows before
    for (const QString& line : std::as_const(m_fieldListCalc)) {
        const qsizetype semicolon = line.indexOf(u';');
        if (semicolon < 0)
            continue;
        if (QStringView(line).mid(semicolon + 1).contains(u"@@")
            || grid::KindValueType(grid::KindOfCaption(trimText(QStringView(line).left(semicolon)))) == TKindValueType::kvtRatio)
            return true;
    }
    return false;
}

int GeneralGridModel::HeldRowCount() const
{
    if (!m_paged)
        return m_dataRowCount;
    return int(m_paged->blockPage.size()) * m_paged->pageRows;
}

int GeneralGridModel::PagesRead() const
{
    return m_paged ? m_paged->pagesRead : 0;
}

int GeneralGridModel::storeRowOf(int dataRow) const
{
    if (!m_paged || dataRow <= 0)
        return dataRow;
    if (dataRow > m_paged->total)
        return -1;
    const qsizetype page = (dataRow - 1) / m_paged->pageRows;
    int block = -1;
    if (const auto it = m_paged->blockOf.find(page); it != m_paged->blockOf.end())
        block = it->second;
    else // the held pages are a cache of the source: reading one changes no value
        block = const_cast<GeneralGridModel*>(this)->loadPage(page);
    if (block < 0)
        return -1;
    m_paged->blockUse[std::size_t(block)] = ++m_paged->clock;
    return block * m_paged->pageRows + int((dataRow - 1) % m_paged->pageRows) + 1;
}

int GeneralGridModel::loadPage(qsizetype page)
{
    PagedRows& p = *m_paged;
    DataPacket rows;
    try {
        rows = p.source->readPage(page);
    } catch (const std::exception& e) {
        qCWarning(lcGrid) << "grid" << m_noteFileName << "could not read page" << page << ":" << e.what();
        return -1;
    }
    ++p.pagesRead;
    int block = 0;
    if (int(p.blockPage.size()) < p.maxPages) {
        block = int(p.blockPage.size());
        p.blockPage.push_back(page);
        p.blockUse.push_back(0);
    } else {
        block = int(std::min_element(p.blockUse.begin(), p.blockUse.end()) - p.blockUse.begin());
        p.blockOf.erase(p.blockPage[std::size_t(block)]);
        p.blockPage[std::size_t(block)] = page;
    }
    p.blockOf[page] = block;
    const int first = block * p.pageRows + 1;
    m_store.clearRows(first, first + p.pageRows - 1);
    storePacketRows(rows, p.kinds, first, true);
    if (rows.rowCount() > 0)
        applyCalcLines(first, first + int(rows.rowCount()) - 1, false);
    return block;
}

bool GeneralGridModel::readAllRows()
{
    if (!m_paged)
        return true;
    // Out of paged mode while the rows arrive: a paint between pages (the
    // progress window lets one happen) reads the store as it fills and
    // never pulls a page into it.
    std::unique_ptr<PagedRows> paged = std::move(m_paged);
    PagedRows& p = *paged;
    const qsizetype pages = (p.total + p.pageRows - 1) / p.pageRows;
    m_store.reset(int(p.total));
    m_view.resize(1);
    m_extras.clear();
    m_totalRow = 0;
    try {
        for (qsizetype page = 0; page < pages; ++page) {
            storePacketRows(p.source->readPage(page), p.kinds, int(page * p.pageRows) + 1, true);
            if (OnFetchProgress)
                OnFetchProgress(std::min(p.total, (page + 1) * p.pageRows), p.total);
        }
    } catch (const std::exception& e) {
        qCWarning(lcGrid) << "grid" << m_noteFileName << "could not read every row:" << e.what();
        m_store.clearRows();
        p.forgetPages();
        m_paged = std::move(paged); // still paged: pages are read again as shown
        renderPaged();
        emit message(QString::fromUtf8(e.what()), UiText(1036));
        return false;
    }
    m_hasSnapshot = false;
    return true;
}

bool GeneralGridModel::FetchAllRows()
{
    if (!m_paged)
        return true;
    if (!readAllRows())
        return false;
    ApplyCalcColumns();
    RenderView(-1, QString());
    return true;
}

int GeneralGridModel::pagedRowCount() const
{
    const int rows = int(m_paged->total) + 1 + (m_totalRow > 0 ? 1 : 0);
    return std::max(rows, m_needRowCount > 0 ? m_needRowCount + 1 : 2);
}

std::vector<double> GeneralGridModel::pagedColumnTotals() const
{
    std::vector<double> totals(m_visibleKinds.size(), 0.0);
    QStringList names;
    std::vector<std::size_t> columns;
    const QList<FieldInfo>& fields = m_paged->source->fields();
    for (std::size_t c = 0; c < m_visibleKinds.size(); ++c) {
        if (!isSummed(m_visibleKinds[c]))
            continue;
        const auto field = std::find(m_paged->kinds.begin(), m_paged->kinds.end(), m_visibleKinds[c]);
        if (field == m_paged->kinds.end()) {
            // A computed column: the source sums stored fields only, so its
            // total stays empty rather than wrong.
            totals[c] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        const QString& name = fields.at(int(field - m_paged->kinds.begin())).name;
        if (!m_paged->totals.contains(name) && !names.contains(name))
            names.append(name);
        columns.push_back(c);
    }
    // One call for the sums not asked yet: a result's totals do not change.
    if (!names.isEmpty()) {
        try {
            const QVariantList sums = m_paged->source->totals(names);
            for (qsizetype i = 0; i < names.size() && i < sums.size(); ++i) {
                const QVariant& v = sums.at(i);
                double sum = std::numeric_limits<double>::quiet_NaN(); // no rows, or a column the caller may not see
                if (v.metaType() == QMetaType::fromType<Decimal>())
                    sum = v.value<Decimal>().toDouble();
                else if (!v.isNull())
                    sum = v.toDouble();
                m_paged->totals.insert(names[i], sum);
            }
        } catch (const std::exception& e) {
            qCWarning(lcGrid) << "grid" << m_noteFileName << "could not read the totals:" << e.what();
        }
    }
    for (std::size_t c : columns) {
        const int field = int(std::find(m_paged->kinds.begin(), m_paged->kinds.end(), m_visibleKinds[c]) - m_paged->kinds.begin());
        totals[c] = m_paged->totals.value(fields.at(field).name, std::numeric_limits<double>::quiet_NaN());
    }
    return totals;
}

void GeneralGridModel::renderPaged()
{
    prepareViewColumns();
    m_extras.clear();
    m_view.assign(1, ViewRow{});
    m_totalRow = 0;
    if (m_needTotalRow) {
        ViewRow total;
        total.extra = 0;
        m_extras.emplace_back();
        m_view.push_back(total);
        m_totalRow = int(m_paged->total) + 1;
        fillTotalRow(m_view[1], pagedColumnTotals());
    }
    emitReset();
    emit sortMarkChanged();
}

GeneralGridModel::ViewRow GeneralGridModel::viewRowAt(int viewRow) const
{
    if (!m_paged)
        return m_view[std::size_t(viewRow)];
    if (viewRow > 0 && viewRow == m_totalRow)
        return m_view[1];
    ViewRow v;
    if (viewRow >= 1 && viewRow <= m_paged->total) {
        v.link = viewRow;
        v.number = viewRow;
        v.dots = m_gridDataType == TGridDataType::gdtList && isClassRow(viewRow);
    }
    return v;
}

GeneralGridModel::ViewRow* GeneralGridModel::storedViewRow(int viewRow)
{
    if (!m_paged)
        return viewRow >= 0 && std::size_t(viewRow) < m_view.size() ? &m_view[std::size_t(viewRow)] : nullptr;
    if (viewRow == 0)
        return &m_view[0];
    return viewRow == m_totalRow && m_totalRow > 0 ? &m_view[1] : nullptr;
}

} // namespace ledra::controls
