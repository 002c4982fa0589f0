/*
 * Checks and resets the ledger around the opening of the books, and keeps the opening columns of
 * ation_pz summed up the account tree. ledgerOpeningStep only asks and answers with a code, while
 * ledgerSystemRebuildStep deletes the ledger's rows and sets the period values back.
 * sumAuxOpenings fills one account from its auxiliary rows and then hands over to resumParents,
 * which climbs towards the top account.
 */
#include "db/ledger/Openings.h"

#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db::ledger {

namespace {

const char* kOpeningColumns[] = {"JF_T00",  "DF_T00",  "JF_PR00",  "DF_PR00",  "JFDF_T",
                                 "wJF_T00", "wDF_T00", "wJF_PR00", "wDF_PR00", "wJFDF_T"};

qint64 scalar(Connection& c, const QString& sql, int year = 0)
{
    SqlQuery q(c, sql);
    if (year)
        q.bind(QStringLiteral("y"), year);
    return q.exec().scalar().toLongLong();
}

} // namespace

int ledgerOpeningStep(Connection& c, int mode)
{
    if (mode == 0)
        return scalar(c, QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")) > 0 ? 3 : 0;
    // The checks run in order and the first that fails gives the code, so books that are out of
    // balance and also lack a rate answer 4. Without accounts COALESCE makes the sums 0, which
    // counts as balanced.
    if (scalar(c, QStringLiteral("SELECT COALESCE(SUM(JF_PR00 - DF_PR00), 0) FROM ation_pz WHERE child = 0 AND deled = 0")) != 0
        || scalar(c, QStringLiteral("SELECT COALESCE(SUM(JF_T00 - DF_T00), 0) FROM ation_pz WHERE child = 0 AND deled = 0")) != 0)
        return 4;
    // Income (5) and expense (6) classes hold for every account below the
    // account they are given to.
    if (scalar(c,
               QStringLiteral("SELECT COUNT(*) FROM ation_pz a WHERE a.child = 0 AND a.JF_PR00 <> a.DF_PR00 AND EXISTS (SELECT 1 FROM "
                              "Pz_szationlb s WHERE s.SX_ID IN (5, 6) AND substr(a.dataid, 1, length(s.acid)) = s.acid)"))
        > 0)
        return 5;
    const int openPeriod = std::max(1, leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance)));
    SqlQuery q(c,
               QStringLiteral("SELECT COUNT(*) FROM ation_pz a WHERE a.JC_WB = 1 AND a.deled = 0 AND NOT EXISTS (SELECT 1 FROM Pz_Wbrate r "
                              "WHERE r.Wbid = a.JC_WBid AND r.Year = :y AND r.Period = :p)"));
    // The year comes from the calendar and not straight from the system value, so the calendar's
    // fallback for an unusable year holds here too.
    q.bind(QStringLiteral("y"), Calendar::load(c).year()).bind(QStringLiteral("p"), openPeriod).exec();
    if (q.scalar().toLongLong() > 0)
        return 6;
    return 0;
}

void ledgerSystemRebuildStep(Connection& c, bool clearOpenings)
{
    for (const char* table :
         {"Pz_sdsup", "Pz_sd", "Pz_sd_lead", "Pz_PzHb", "pz_qsd", "pz_qsd_lead", "pz_sd_ql", "Pz_AcBal", "Pz_AuxBal", "Pz_VchSeq"})
        c.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
    // OpenPeriod itself stays. If it is 3, Period becomes 3 again, and BookState::isClosed is then
    // true for 1 and 2 only, as CheckOut12 is cleared as well.
    writeSysValue(c, QStringLiteral("Period"), readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance), SysValueSide::Finance);
    writeSysValue(c, QStringLiteral("CheckOut12"), QStringLiteral("0"), SysValueSide::Finance);
    c.execute(QStringLiteral("UPDATE B_Month_jc SET if_cw = 0"));
    if (!clearOpenings)
        return;
    QString sets;
    // Each piece ends in a comma, which the Qty00 assignment after the loop needs before it.
    for (const char* col : kOpeningColumns)
        sets += QStringLiteral("%1 = 0, ").arg(QLatin1StringView(col));
    c.execute(QStringLiteral("UPDATE ation_pz SET %1Qty00 = 0").arg(sets));
    c.execute(QStringLiteral("DELETE FROM Pz_qc"));
    clearCashFlowMonths(c);
}

void clearCashFlowMonths(Connection& c)
{
    QString months;
    // Month 1 gives "JF_PRT01 = 0, DF_PRT01 = 0"; later months put a comma in front, and the
    // number is padded to two digits to match the column names.
    for (int m = 1; m <= 12; ++m)
        months +=
            QStringLiteral("%1JF_PRT%2 = 0, DF_PRT%2 = 0").arg(m == 1 ? QString() : QStringLiteral(", ")).arg(m, 2, 10, QLatin1Char('0'));
    c.execute(QStringLiteral("UPDATE pz_ql_lx SET %1").arg(months));
}

void resumParents(Connection& c, const QString& acid)
{
    // Each column a sub-select over the children (one named value each).
    QString sets;
    int n = 0;
    for (const char* col : kOpeningColumns)
        sets += QStringLiteral("%1 = (SELECT COALESCE(SUM(k.%1), 0) FROM ation_pz k WHERE k.pid = :p%2), ")
                    .arg(QLatin1StringView(col))
                    .arg(n++);
    sets += QStringLiteral("Qty00 = (SELECT COALESCE(SUM(k.Qty00), 0) FROM ation_pz k WHERE k.pid = :p%1)").arg(n++);
    // Each level of an account id takes five characters: for an id of 15 the parents are its first
    // 10 and then its first 5. The deepest goes first, because each sum reads the rows just
    // updated below it. An id of five characters or fewer has no parent and changes nothing.
    for (qsizetype len = acid.size() - 5; len >= 5; len -= 5) {
        const QString parent = acid.left(len);
        SqlQuery q(c, QStringLiteral("UPDATE ation_pz SET %1 WHERE dataid = :parent").arg(sets));
        for (int i = 0; i < n; ++i)
            q.bind(QStringLiteral("p%1").arg(i), parent);
        q.bind(QStringLiteral("parent"), parent).exec();
    }
}

void sumAuxOpenings(Connection& c, const QString& acid)
{
    QString sets;
    int n = 0;
    for (const char* col : kOpeningColumns)
        sets +=
            QStringLiteral("%1 = (SELECT COALESCE(SUM(q.%1), 0) FROM Pz_qc q WHERE q.acid = :a%2), ").arg(QLatin1StringView(col)).arg(n++);
    // Qty00 stands outside the loop because its source column in Pz_qc has another name, qty. An
    // account without auxiliary rows gets 0 in all these columns.
    sets += QStringLiteral("Qty00 = (SELECT COALESCE(SUM(q.qty), 0) FROM Pz_qc q WHERE q.acid = :a%1)").arg(n++);
    SqlQuery q(c, QStringLiteral("UPDATE ation_pz SET %1 WHERE dataid = :account").arg(sets));
    for (int i = 0; i < n; ++i)
        q.bind(QStringLiteral("a%1").arg(i), acid);
    q.bind(QStringLiteral("account"), acid).exec();
    // The parents come last, since their sums read the row just written.
    resumParents(c, acid);
}

} // namespace ledra::db::ledger
