#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::client {
class TdmClient;
}

// The multi-column ledger ("多栏账") without its window: the lines of a
// definition's index account in a date range, each spread over one column
// per account of the definition, with the opening row, a month total and
// a year-to-date row at every change of month and the running balance,
// from "PZ_HQ_soncolation" (the columns and two columns a pass) and
// "PZ_HQ_Qctotal" (the openings).
namespace ledra::analyses {

struct MultiColumnConditions {
    QString startDate, endDate; // "yyyy-mm-dd"
    int withUnposted = 0;       // 1: unposted vouchers count
    int showSubBalances = 0;    // 1: the columns show their openings, the ledger's opening is their sum
    int columnSetId = 0;        // the definition's ORDERID
    QString accountId;          // its index account
    QString bookDirection;      // "d" debit, else credit
    QString accountText;        // the index account's code and name, as the window shows them
    QString summaryFlags = QString(30, QLatin1Char('1'));

    // The auxiliary multi-column books: one item of a kind ("00000" in the
    // other kinds' slots). The lines and every opening are the item's, and
    // the opening row always shows the columns' openings on the book's side.
    bool itemBook = false;
    QString deptId, partnerId, employeeId, projectId;
};

struct MultiColumnRow {
    enum class Kind { Opening, Line, MonthTotal, YearTotal };
    Kind kind = Kind::Line;
    QString label; // "期初余额", the voucher number, "本月合计" / "当前合计", "本年累计" / "当前累计"
    int month = 0, day = 0;
    QString notes;
    qint64 voucher = 0; // the line's voucher
    bool posted = true;
    double debit = 0, credit = 0;
    QString direction; // "借" / "贷"
    double balance = 0;
    QList<double> columns; // one per column of the definition
};

class MultiColumnLedger {
public:
    explicit MultiColumnLedger(client::TdmClient& dm);
    // The query; false when the columns were refused or more than 200
    // ("您选择查询的多栏账簿的栏目不能超过200个！").
    bool run(const MultiColumnConditions& c);
    const QStringList& captions() const { return m_captions; }
    const QList<MultiColumnRow>& rows() const { return m_rows; }

private:
    struct Opening {
        double balance = 0, yearDebit = 0, yearCredit = 0;
    };
    Opening opening(const MultiColumnConditions& c, const QString& account, const QString& source, const QString& before) const;
    client::TdmClient& m_dm;
    QStringList m_captions;
    QList<MultiColumnRow> m_rows;
};

} // namespace ledra::analyses
