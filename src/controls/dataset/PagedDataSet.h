#pragma once

#include "common/data/DataPacket.h"
#include "protocol/client/ServerConnection.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstddef>
#include <functional>
#include <map>

// The rows of a large result read in pages as a list grid scrolls: the
// server keeps the result of what OpenProc / OpenSQL prepared on a provider,
// this dataset asks for the page that holds a row when it is first shown and
// keeps only the last few pages it used, so memory stays bounded whatever the
// number of rows. Qt Core only.
namespace ledra::controls {

class PagedDataSet {
public:
    using RemoteCall = std::function<CallResult(QStringView method, const QVariantList& args)>;

    static constexpr int kDefaultPageRows = 500;
    static constexpr int kDefaultKeptPages = 8;

    explicit PagedDataSet(RemoteCall call, QString providerName = QStringLiteral("pv_sp_Open"), int pageRows = kDefaultPageRows,
                          int keptPages = kDefaultKeptPages);

    // Reads the first page (after OpenProc / OpenSQL on the provider): the
    // fields and the number of rows are known from then on.
    void open();
    void close();
    bool active() const { return m_active; }

    qsizetype rowCount() const { return m_total; }
    const QList<FieldInfo>& fields() const { return m_fields; }
    int fieldIndex(QStringView name) const;

    // A cell; reads the page that holds the row when it is not kept.
    QVariant value(qsizetype row, int column);
    QVariantList row(qsizetype row);
    // Reads ahead the pages of rows first..last that are not kept (the rows
    // a view is about to show).
    void prefetch(qsizetype first, qsizetype last);
    // The rows of page `index` (rows index * pageRows() ..), read when not kept.
    const DataPacket& page(qsizetype index);
    // The sums of the named numeric fields over every row of the result,
    // computed by the server (GetRecordTotals); null where a field has no
    // value or its cost is masked.
    QVariantList totals(const QStringList& fieldNames);
    // Every row in one packet (for a caller that needs them all), read page
    // by page; progress(done, total) after each page.
    DataPacket readAll(const std::function<void(qsizetype done, qsizetype total)>& progress = {});

    int pageRows() const { return m_pageRows; }
    int keptPages() const { return int(m_pages.size()); }
    std::size_t keptBytes() const;
    int pagesRead() const { return m_pagesRead; }

private:
    struct Page {
        DataPacket rows;
        quint64 lastUse = 0;
    };
    const Page& pageOf(qsizetype row);
    Page& readPage(qsizetype index);

    RemoteCall m_call;
    QString m_provider;
    int m_pageRows;
    int m_maxPages;
    bool m_active = false;
    qsizetype m_total = 0;
    QList<FieldInfo> m_fields;
    std::map<qsizetype, Page> m_pages; // by page index
    quint64 m_useClock = 0;
    int m_pagesRead = 0;
};

} // namespace ledra::controls
