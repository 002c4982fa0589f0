/*
 * Reads one account's lines and opening balance from the server and arranges them with running
 * balances. read fills m_lines and m_opening and then calls arrange, which rebuilds m_rows through
 * reconciliationRows without asking the server again. setGroup stores a line's group and reads
 * everything anew, so the rows shown come from what the server holds. The chosen order is kept in
 * m_order and survives a new read.
 */
#include "modules/analyses/AccountReconciliation.h"

#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <algorithm>

namespace ledra::analyses {

namespace {

// Values that are not a Decimal are parsed from their text; text that cannot be parsed counts as
// zero.
qint64 unitsOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().unitsAt(Decimal::kMoneyScale);
    return Decimal::parse(v.toString()).value_or(Decimal(0, 0)).unitsAt(Decimal::kMoneyScale);
}

} // namespace

// Works on a sorted copy, then walks it once to carry the balance from the opening. The running
// balance thus depends on the order, while the last one is the same in all four.
QList<ReconciliationRow> reconciliationRows(const QList<ReconciliationLine>& lines, ReconciliationOrder order, qint64 opening)
{
    QList<ReconciliationLine> sorted = lines;
    const auto byEntry = [](const ReconciliationLine& a, const ReconciliationLine& b) {
        return std::tie(a.dcode, a.lineId) < std::tie(b.dcode, b.lineId);
    };
    // Sorted by entry first, so that the stable sorts below leave lines with equal keys in entry
    // order and the result does not depend on the order received.
    std::stable_sort(sorted.begin(), sorted.end(), byEntry);
    switch (order) {
    case ReconciliationOrder::Entry:
        break;
    case ReconciliationOrder::Date:
        std::stable_sort(sorted.begin(), sorted.end(), [](const ReconciliationLine& a, const ReconciliationLine& b) {
            return std::tie(a.date, a.number) < std::tie(b.date, b.number);
        });
        break;
    case ReconciliationOrder::Group:
        // The grouped lines by group and date, then the lines without one.
        std::stable_sort(sorted.begin(), sorted.end(), [](const ReconciliationLine& a, const ReconciliationLine& b) {
            // false sorts before true, so the test for group 0 as first key moves the lines
            // without a group to the end.
            return std::make_tuple(a.group == 0, a.group, a.date) < std::make_tuple(b.group == 0, b.group, b.date);
        });
        break;
    case ReconciliationOrder::Amount:
        std::stable_sort(sorted.begin(), sorted.end(), [](const ReconciliationLine& a, const ReconciliationLine& b) {
            return std::tie(a.total, a.date) < std::tie(b.total, b.date);
        });
        break;
    }
    QList<ReconciliationRow> rows;
    qint64 balance = opening, groupBalance = 0;
    // Starting from -1, the first group gets band 0, the next 1, then 0 again.
    int band = -1, lastGroup = 0;
    for (const ReconciliationLine& l : sorted) {
        ReconciliationRow r;
        r.line = l;
        r.shownIncrease = l.red ? -l.increase : l.increase;
        r.shownDecrease = l.red ? -l.decrease : l.decrease;
        // A red reversal's figures are shown turned; the balance moves by
        // what the line books.
        balance += l.increase - l.decrease;
        r.balance = balance;
        if (order == ReconciliationOrder::Group && l.group >= 1) {
            // A new group restarts its balance and turns the band. Groups 4, 4, 7 get bands 0, 0,
            // 1, and the second line of group 4 is marked to show its balance.
            if (l.group != lastGroup) {
                groupBalance = 0;
                band = band == 0 ? 1 : 0;
                if (!rows.isEmpty() && rows.last().line.group == lastGroup)
                    rows.last().showsGroupBalance = true;
            }
            groupBalance += l.increase - l.decrease;
            r.groupBalance = groupBalance;
            r.band = band;
            lastGroup = l.group;
        } else if (order == ReconciliationOrder::Group && lastGroup != 0 && !rows.isEmpty() && rows.last().line.group == lastGroup) {
            // The first line without a group closes the last group. Later such lines find a
            // predecessor of group 0 and mark nothing.
            rows.last().showsGroupBalance = true;
        }
        rows.append(r);
    }
    // When the list ends inside a group, no following line closes it, so it is closed here.
    if (order == ReconciliationOrder::Group && !rows.isEmpty() && rows.last().line.group >= 1)
        rows.last().showsGroupBalance = true;
    return rows;
}

AccountReconciliation::AccountReconciliation(client::TdmClient& dm, QString acid, int scope, QString startDate, QString endDate)
    : m_dm(dm)
    , m_acid(std::move(acid))
    , m_start(std::move(startDate))
    , m_end(std::move(endDate))
    , m_scope(scope)
{
}

// Lines and rows are cleared before the code is checked, so after a refusal both are empty.
bool AccountReconciliation::read()
{
    client::ClientDataSet rows;
    controls::TParams out;
    const int code = m_dm.OpenProcData(QStringLiteral("Pz_AtypeWldz"),
                                       {QStringLiteral("@szAcID"), QStringLiteral("@StartDate"), QStringLiteral("@EndDate"),
                                        QStringLiteral("@Account"), QStringLiteral("@Debitqichu"), QStringLiteral("@Lendqichu"),
                                        QStringLiteral("@direction")},
                                       {m_acid, m_start, m_end, m_scope, 0, 0, QStringLiteral(" ")}, rows, &out);
    m_lines.clear();
    m_rows.clear();
    if (code < 0)
        return false;
    // An output parameter that is missing from the answer counts as zero.
    const auto outUnits = [&](const char* name) {
        const controls::TParam* p = out.FindParam(QString::fromLatin1(name));
        return p ? unitsOf(p->Value) : 0;
    };
    const controls::TParam* direction = out.FindParam(u"@direction");
    const bool debit = direction && direction->AsString().trimmed() == u"d";
    const qint64 dr = outUnits("@Debitqichu"), cr = outUnits("@Lendqichu");
    // The opening is signed on the account's own side. For a debit account an opening debit of 500
    // gives 500 and an opening credit of 300 gives -300; for other accounts the signs are turned.
    m_opening = 0;
    if (dr > 0)
        m_opening = debit ? dr : -dr;
    if (cr > 0)
        m_opening = debit ? -cr : cr;
    const DataPacket& d = rows.data();
    for (int r = 0; r < d.rowCount(); ++r) {
        const auto cell = [&](const char* name) { return d.value(r, d.fieldIndex(QString::fromLatin1(name))); };
        ReconciliationLine l;
        l.dcode = cell("dCODE").toLongLong();
        l.lineId = cell("dj_jlid").toLongLong();
        l.date = cell("DATE").toString();
        l.number = cell("cwpz_qm").toString() + QLatin1Char('-') + QString::number(cell("NUMBER").toInt());
        l.notes = cell("Notes").toString();
        l.tableTag = cell("table").toString().toLower();
        l.group = cell("MX_ZU").toInt();
        l.red = cell("RED_Z").toString() == u"T";
        l.increase = unitsOf(cell("JF_TTOTAL"));
        l.decrease = unitsOf(cell("DF_TTOTAL"));
        l.total = unitsOf(cell("TOTAL"));
        m_lines.append(l);
    }
    // Rebuilds the rows in the order last chosen, so a reread does not throw the user back to
    // entry order.
    arrange(m_order);
    return true;
}

// Needs no server call, as it works from the lines already read.
void AccountReconciliation::arrange(ReconciliationOrder order)
{
    m_order = order;
    m_rows = reconciliationRows(m_lines, order, m_opening);
}

QString AccountReconciliation::openingText() const
{
    return m_opening == 0 ? QStringLiteral("此前余额：0")
                          : QStringLiteral("此前余额：") + FormatNumberGrouped(Decimal(m_opening, Decimal::kMoneyScale).toDouble());
}

// row counts in the order now arranged, not in the order read. Blank or non-numeric text becomes
// 0, which means no group.
bool AccountReconciliation::setGroup(int row, const QString& text)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    const ReconciliationLine& l = m_rows[row].line;
    controls::TParams out;
    // The line id goes out negated, and an empty table tag is sent as "a". The reference l points
    // into m_rows, which read() replaces, so it must not be used after that call.
    const int code = m_dm.ExecProc(QStringLiteral("Pz_Save_wldzzuid"),
                                   {QStringLiteral("@ldj_jlid"), QStringLiteral("@lzu_ID"), QStringLiteral("@cTableTag")},
                                   {-l.lineId, text.trimmed().toInt(), l.tableTag.isEmpty() ? QStringLiteral("a") : l.tableTag}, &out);
    const bool stored = code >= 0;
    // read() stands first so that it runs even when storing was refused; with the operands
    // swapped, a refusal would skip the reload.
    return read() && stored;
}

} // namespace ledra::analyses
