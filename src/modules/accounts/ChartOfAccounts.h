#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

// Row states of the chart list (its legend's colours).
enum ChartRowState { kParentState = 1, kAuxiliaryState = 2, kSealedState = 3, kDetailState = 5 };

// One row of the chart list as the grid shows it.
struct ChartRow {
    int level = 0;
    QString code, name, bareName, direction, currency, project, unit, auxiliary, path, dataid, pid;
    int child = 0;
    int state = kDetailState;
};

// One of the nine tab pages: caption, visibility, the class id it filters by.
struct ChartPage {
    QString caption;
    bool visible = false;
    QString classId;
};

// The chart of accounts window without its window: the class pages, the
// account rows of the page in view, the level lengths, and the delete
// with its messages. Tab changes refilter the last load.
class ChartOfAccounts {
public:
    explicit ChartOfAccounts(client::TdmClient& dm);

    // The class pages ("CALSS"); false when there are none.
    bool loadClasses();
    // The accounts of the whole chart ("00000").
    void reload();
    const QList<ChartPage>& pages() const { return m_pages; }
    void setPage(int index);
    int page() const { return m_page; }
    // The rows that pass the page's filter.
    const QList<ChartRow>& rows() const { return m_rows; }
    bool loadedEmpty() const { return m_all.rowCount() == 0; }
    QString levelText() const;
    QString countText() const { return QStringLiteral("科目个数：%1").arg(m_rows.size()); }
    static QString pathText(const ChartRow& row) { return QStringLiteral("    科目路径：") + row.path; }
    bool showsCurrency() const { return m_currencyOn; }
    // The row whose code is the code (-1 when none is in view).
    int rowOfCode(const QString& code) const;
    // What "打印" prints of the page in view: the heading row, then one row
    // per account (level, code, indented name, direction, currency,
    // project class, quantity unit, auxiliary accounting; a "0" prints empty).
    QList<QStringList> printRows() const;

    // The report-formula warning for a new account beside a first-level one.
    static bool warnsOfReports(const ChartRow& row) { return row.code.size() == 4; }

    // The delete: the question, then the server's answer as the message
    // to show; `deleted` says whether the list must be reloaded.
    static QString deleteQuestion(const ChartRow& row);
    QString deleteAccount(const ChartRow& row, bool& deleted);
    // The message of a delete answer (the table of results).
    QString deleteMessage(int result, const QString& serverText, const ChartRow& row);

private:
    void filter();

    client::TdmClient& m_dm;
    QString m_tradeAtype;
    bool m_currencyOn = false;
    QList<ChartPage> m_pages;
    int m_page = 0;
    DataPacket m_all;
    QList<ChartRow> m_rows;
};

} // namespace ledra::accounts
