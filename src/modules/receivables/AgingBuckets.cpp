/*
 * Handles the age buckets of the receivables analysis and the rows shown under them. The buckets
 * are consecutive day ranges built from their widths, starting at day 1, with the last one
 * open-ended. They are read, retitled and stored through one server procedure whose mode letter
 * selects the action. agingRow() places a server answer into the buckets by title, totalRow() adds
 * such rows up, and shareRow() turns that total into percentages.
 */
#include "modules/receivables/AgingBuckets.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "common/numeric/DecimalCell.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::receivables {

namespace {

// Fills the "%d" marks from left to right: "%d-%d天" with 31 and 60 gives "31-60天". Numbers without
// a mark left are dropped.
QString formatted(QString text, const QList<int>& numbers)
{
    for (int n : numbers) {
        const qsizetype at = text.indexOf(u"%d");
        if (at < 0)
            break;
        text.replace(at, 2, QString::number(n));
    }
    return text;
}

double number(const QVariant& v)
{
    return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

} // namespace

AgeBuckets retitledBuckets(const std::array<int, kAgeBuckets>& widths, const AgeBuckets& stored, const QString& rangeText,
                           const QString& openText)
{
    AgeBuckets out;
    int first = 1;
    for (int k = 0; k < kAgeBuckets; ++k) {
        AgeBucket& b = out[std::size_t(k)];
        // A width of zero or less means "not given" and keeps the stored one.
        b.width = widths[std::size_t(k)] > 0 ? widths[std::size_t(k)] : stored[std::size_t(k)].width;
        b.first = first;
        // Both ends are included: widths 30 and 30 give 1 to 30, then 31 to 60. The last bucket
        // has no upper end and carries 0 instead.
        b.last = k < kAgeBuckets - 1 ? first + b.width - 1 : 0;
        if (k == 0)
            b.title = QString::number(b.width) + QStringLiteral("天以内");
        else if (k < kAgeBuckets - 1)
            b.title = formatted(rangeText, {b.first, b.last});
        else
            b.title = formatted(openText, {b.first});
        first += b.width;
    }
    return out;
}

AgeBuckets loadBuckets(client::TdmClient& dm)
{
    AgeBuckets out;
    client::ClientDataSet read;
    if (dm.OpenProcData(QStringLiteral("Suc_HQ_ZlfxGrid;1"),
                        {QStringLiteral("@cMode"), QStringLiteral("@szStrings"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"),
                         QStringLiteral("@zdy3")},
                        {QStringLiteral("R"), QString(), 0, 0, 0}, read)
        < 0)
        return out;
    const DataPacket& rows = read.data();
    // The bounds are worked out again from the widths, by the same rule as in retitledBuckets(),
    // while titles stay as stored. Rows beyond kAgeBuckets are ignored, and missing ones leave
    // their bucket at its defaults.
    int first = 1;
    for (qsizetype r = 0; r < rows.rowCount() && r < kAgeBuckets; ++r) {
        AgeBucket& b = out[std::size_t(r)];
        b.title = rows.value(r, 0).toString();
        b.width = rows.value(r, 1).toInt();
        b.first = first;
        b.last = r < kAgeBuckets - 1 ? first + b.width - 1 : 0;
        first += b.width;
    }
    return out;
}

bool saveBuckets(client::TdmClient& dm, const AgeBuckets& buckets)
{
    const QStringList names{QStringLiteral("@cMode"), QStringLiteral("@szStrings"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"),
                            QStringLiteral("@zdy3")};
    // The "D" call and the "I" call for each bucket form one transaction, so a negative code at
    // any step takes back the earlier ones too and the set is never left half written.
    dm.ServerBeginTrans();
    bool ok = dm.ExecProc(QStringLiteral("Suc_HQ_ZlfxGrid;1"), names, {QStringLiteral("D"), QString(), 0, 0, 0}) >= 0;
    for (const AgeBucket& b : buckets) {
        if (!ok)
            break;
        ok = dm.ExecProc(QStringLiteral("Suc_HQ_ZlfxGrid;1"), names, {QStringLiteral("I"), b.title, b.width, b.first, b.last}) >= 0;
    }
    if (ok)
        dm.ServerCommitTrans();
    else
        dm.ServerRollbackTrans();
    return ok;
}

AgingRow agingRow(const QString& code, const QString& name, const DataPacket& answer, const QStringList& titles)
{
    AgingRow row;
    row.code = code;
    row.name = name;
    if (answer.rowCount() == 0)
        return row;
    const int title = answer.fieldIndex(u"TITLE"), amount = answer.fieldIndex(u"SKTOTAL"), limit = answer.fieldIndex(u"SK_LMT"),
              total = answer.fieldIndex(u"SKTOTALHJ");
    // Limit and total are taken from the first row of the answer; the other rows serve only for
    // their bucket amounts.
    row.limit = RoundTo4Str(number(answer.value(0, limit)));
    row.total = number(answer.value(0, total));
    row.hasTotal = true;
    // Titles are the only link between answer and columns. A column whose title finds no row keeps
    // its "has" flag unset, and with duplicate titles the first row wins.
    for (int k = 0; k < kAgeBuckets && k < titles.size(); ++k)
        for (qsizetype r = 0; r < answer.rowCount(); ++r)
            if (answer.value(r, title).toString().trimmed() == titles[k].trimmed()) {
                row.amounts[std::size_t(k)] = number(answer.value(r, amount));
                row.has[std::size_t(k)] = true;
                break;
            }
    return row;
}

AgingRow totalRow(const QList<AgingRow>& rows, const QString& caption)
{
    AgingRow t;
    t.name = caption;
    double buckets = 0;
    for (const AgingRow& r : rows) {
        for (int k = 0; k < kAgeBuckets; ++k)
            t.amounts[std::size_t(k)] += r.amounts[std::size_t(k)];
        t.total += r.total;
    }
    for (double a : t.amounts)
        buckets += a;
    // When the rows' own totals add up to zero, the sum of the buckets stands in: bucket sums of
    // 100 and 50 then give 150.
    if (isZeroAmount(t.total))
        t.total = buckets;
    t.has.fill(true);
    t.hasTotal = true;
    return t;
}

AgingRow shareRow(const AgingRow& total)
{
    AgingRow s;
    s.name = QStringLiteral("占全部金额的比例");
    // A bucket of 25 in a total of 200 gives 12.5. With a zero total nothing is divided, and each
    // column shows 100.
    for (int k = 0; k < kAgeBuckets; ++k)
        s.amounts[std::size_t(k)] = isZeroAmount(total.total) ? 100 : total.amounts[std::size_t(k)] / total.total * 100;
    s.has.fill(true);
    return s;
}

} // namespace ledra::receivables
