/*
 * Serves the rows of a server-held result by number while holding no more than m_maxPages pages of
 * it. Cell, row, page and prefetch requests go through pageOf, which finds the page in m_pages or
 * has readPage fetch it. Each use stamps the page from a growing counter, and the stamps decide
 * which page gives way. Until open succeeds, and again after close, these readers return empty
 * values without calling the server.
 */
#include "controls/dataset/PagedDataSet.h"

#include <algorithm>

namespace ledra::controls {

// At least one row per page keeps the divisions by m_pageRows valid. At least two kept pages let a
// view that straddles a page border move between both without a new call.
PagedDataSet::PagedDataSet(RemoteCall call, QString providerName, int pageRows, int keptPages)
    : m_call(std::move(call))
    , m_provider(std::move(providerName))
    , m_pageRows(std::max(1, pageRows))
    , m_maxPages(std::max(2, keptPages))
{
}

void PagedDataSet::open()
{
    close();
    if (!m_call)
        throw ConnectionError(QStringLiteral("数据集没有连接到服务器。"));
    // The active flag is set only after the first page has arrived, so a call that throws leaves
    // the dataset closed.
    readPage(0);
    m_active = true;
}

void PagedDataSet::close()
{
    m_active = false;
    m_total = 0;
    m_fields.clear();
    m_pages.clear();
}

int PagedDataSet::fieldIndex(QStringView name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Row numbers are derived from the page index: with 500 rows per page, index 3 asks for 500 rows
// from row 1500. The returned reference holds until that page is evicted or the dataset is closed.
PagedDataSet::Page& PagedDataSet::readPage(qsizetype index)
{
    const CallResult r = m_call(u"GetRecordPage", {m_provider, int(index * m_pageRows), m_pageRows, QVariant()});
    ++m_pagesRead;
    const DataPacket rows = r.result.value<DataPacket>();
    // The fourth argument goes out empty and comes back as the total row count; an answer with
    // fewer arguments makes this page's own row count the total.
    m_total = r.args.size() > 3 ? r.args[3].toLongLong() : rows.rowCount();
    if (index == 0 || m_fields.isEmpty())
        m_fields = rows.fields();
    // Keep the most recently used pages only.
    while (int(m_pages.size()) >= m_maxPages) {
        // Eviction follows the server call, so a call that throws costs no kept page. With a limit
        // of 8 and 8 pages kept, the one with the lowest stamp goes before the new one is added.
        auto oldest = std::min_element(m_pages.begin(), m_pages.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        m_pages.erase(oldest);
    }
    Page& page = m_pages[index];
    page.rows = rows;
    page.lastUse = ++m_useClock;
    return page;
}

const PagedDataSet::Page& PagedDataSet::pageOf(qsizetype row)
{
    const qsizetype index = row / m_pageRows;
    auto it = m_pages.find(index);
    if (it != m_pages.end()) {
        it->second.lastUse = ++m_useClock;
        return it->second;
    }
    return readPage(index);
}

QVariant PagedDataSet::value(qsizetype row, int column)
{
    if (!m_active || row < 0 || row >= m_total || column < 0 || column >= m_fields.size())
        return {};
    const Page& page = pageOf(row);
    // Row 1234 at 500 rows per page is row 234 of page 2. A page shorter than expected gives a
    // null value.
    const qsizetype at = row % m_pageRows;
    return at < page.rows.rowCount() ? page.rows.value(at, column) : QVariant();
}

QVariantList PagedDataSet::row(qsizetype row)
{
    if (!m_active || row < 0 || row >= m_total)
        return {};
    const Page& page = pageOf(row);
    const qsizetype at = row % m_pageRows;
    return at < page.rows.rowCount() ? page.rows.row(at) : QVariantList();
}

void PagedDataSet::prefetch(qsizetype first, qsizetype last)
{
    if (!m_active || m_total == 0)
        return;
    // first is clamped before last because it is the lower bound of the second clamp, which must
    // not exceed the upper one.
    first = std::clamp<qsizetype>(first, 0, m_total - 1);
    last = std::clamp<qsizetype>(last, first, m_total - 1);
    for (qsizetype index = first / m_pageRows; index <= last / m_pageRows; ++index)
        pageOf(index * m_pageRows);
}

const DataPacket& PagedDataSet::page(qsizetype index)
{
    // A lasting empty packet, so that the returned reference stays valid for an index out of range
    // too.
    static const DataPacket none;
    if (!m_active || index < 0 || index * m_pageRows >= m_total)
        return none;
    return pageOf(index * m_pageRows).rows;
}

QVariantList PagedDataSet::totals(const QStringList& fieldNames)
{
    if (!m_active || fieldNames.isEmpty())
        return {};
    QVariantList names;
    for (const QString& name : fieldNames)
        names.append(name);
    return m_call(u"GetRecordTotals", {m_provider, names}).result.toList();
}

DataPacket PagedDataSet::readAll(const std::function<void(qsizetype done, qsizetype total)>& progress)
{
    DataPacket all(m_fields);
    if (!m_active)
        return all;
    all.reserveRows(m_total);
    for (qsizetype index = 0; index * m_pageRows < m_total; ++index) {
        // The rows are copied out before the next page is requested, since that request may evict
        // this one.
        const DataPacket& rows = page(index);
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            all.appendRow(rows.row(r));
        if (progress)
            progress(std::min(m_total, (index + 1) * m_pageRows), m_total);
    }
    return all;
}

std::size_t PagedDataSet::keptBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [index, page] : m_pages)
        bytes += page.rows.storageBytes();
    return bytes;
}

} // namespace ledra::controls
