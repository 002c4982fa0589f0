// The voucher search ("Pz_PzSearch"): the lines of the saved vouchers that
// meet a set of conditions, one row per line, the lines of a voucher
// together. Every condition is applied here, in the statement, so the list
// is read page by page: the rows go as a statement that a paging caller
// reads only as far as it shows (docs/vouchers.md).
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/system/SysValues.h"
#include "db/procedures/vouchers/VoucherLists.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kSearchRight = 3288; // 凭证查找
constexpr int kNoUpperNumber = 999999999;

// The comparisons the conditions offer on a line's debit or credit; any
// other text (and "任意数值") compares nothing.
QString comparisonOperator(const QString& text)
{
    static const QStringList allowed{QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("="), QStringLiteral(">="),
                                     QStringLiteral("<=")};
    const QString t = text.trimmed();
    return allowed.contains(t) ? t : QString();
}

// An id condition holds digits only (ids of base records); a class stands
// for the records under it.
QString idCondition(const ProcedureCall& call, QStringView name)
{
    const QString id = call.text(name).trimmed();
    if (id.isEmpty() || id == u"00000")
        return {};
    for (QChar ch : id)
        if (!ch.isDigit())
            throw DbError(QStringLiteral("参数 %1 的值 %2 不是编号。").arg(name, id));
    return id;
}

class SearchStatement {
public:
    explicit SearchStatement(ProcedureCall& call)
        : m_call(call)
        , m_postgres(call.connection().kind() == EngineKind::Postgres)
    {
    }

    ResultQuery build()
    {
        dateRange();
        numbers();
        headerStates();
        lineConditions();
        const QString from = QStringLiteral(" FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = l.dcode WHERE ") + m_where.join(u" AND ");
        const auto joined = [](const char* name) {
            const QString n = QString::fromLatin1(name);
            return QStringLiteral("CASE WHEN %1.wh_mc IS NULL THEN '' ELSE ' ' || %1.wh_mc END").arg(n);
        };
        ResultQuery rows(QStringLiteral("SELECT h.dcode, h.Date, h.pz_no, h.TS_type, h.ZY, '_' || l.Notes, '_' || LTRIM(") + joined("d")
                             + QStringLiteral(" || ") + joined("e") + QStringLiteral(" || ") + joined("p") + QStringLiteral(" || ")
                             + joined("m")
                             + QStringLiteral(
                                 "), h.ZDR, h.CHECKE, h.accte, h.Qxren_no, h.RED_Z, h.MS_zt, "
                                 "CASE WHEN h.SrcKind = 'K' THEN -1 ELSE 0 END, h.billstyle, h.Attach, l.acid, COALESCE(a.aCode, ''), "
                                 "COALESCE(a.Rec, 0), l.JF_TTotal, l.DF_TTotal, COALESCE(a.JC_BM, 0), COALESCE(a.JC_ZY, 0), "
                                 "COALESCE(a.JC_KH, 0), COALESCE(a.JC_DW, 0), COALESCE(a.JC_Mtion, 0), COALESCE(a.JC_jtion, 0), "
                                 "l.proctid, l.zcid, l.dcid, l.McID, l.jcid, l.JDate, l.J_djNo FROM Pz_sd l "
                                 "JOIN Pz_sd_lead h ON h.dcode = l.dcode LEFT JOIN ation_pz a ON a.dataid = l.acid "
                                 "LEFT JOIN department d ON d.dataid = l.proctid LEFT JOIN etion e ON e.dataid = l.zcid "
                                 "LEFT JOIN ction p ON p.dataid = l.dcid LEFT JOIN Mtion m ON m.dataid = l.McID WHERE ")
                             + m_where.join(u" AND ") + QStringLiteral(" ORDER BY l.Date, l.dcode, l.LineNo"),
                         {intField("dcode"),        textField("date", 10),   intField("number"),        intField("Ts_TYPE"),
                          textField("ZY", 250),     textField("Notes", 251), textField("Notes1", 255),  textField("ZDR", 25),
                          textField("checke", 25),  textField("accte", 25),  textField("Qxren_no", 25), textField("red_ndx", 1),
                          intField("MS_zt"),        intField("type"),        intField("billstyle"),     intField("ATTACH"),
                          textField("acid"),        textField("aCODE", 25),  intField("REC"),           decField("JF_Ttotal", 4),
                          decField("DF_Ttotal", 4), intField("JC_BM"),       intField("JC_ZY"),         intField("JC_KH"),
                          intField("JC_DW"),        intField("JC_Mtion"),    intField("JC_Jtion"),      textField("proctid", 25),
                          textField("zcid", 25),    textField("dcid", 25),   textField("McID"),         textField("JcID", 25),
                          textField("JDate", 10),   textField("J_djNo", 30)});
        // The count needs neither the names nor the account. The empty
        // condition set (the current period) reads the lines the period's
        // balance rows count (saved, not void), plus the lines of its void
        // vouchers (few: found through their own index first, which the
        // CROSS JOIN keeps SQLite to), so it costs the same however many
        // lines the period holds. Without a condition on the header it
        // reads the line index alone, less the lines of the unfinished
        // vouchers (found the same way).
        const QString lineWhere = m_where.size() > 1 ? m_where.mid(1).join(u" AND ") : QStringLiteral("1 = 1");
        const bool currentPeriodOnly = m_currentPeriod && m_headerConditions == 0 && m_where.size() == 3;
        rows.countSql = currentPeriodOnly
            ? QStringLiteral("SELECT CAST((SELECT COALESCE(SUM(Lines), 0) FROM Pz_AcBal WHERE Year = %1 AND Period = %2 AND Layer IN "
                             "('U', 'P')) + (SELECT COUNT(*) FROM Pz_sd_lead d CROSS JOIN Pz_sd l WHERE d.Qxren_no <> '' AND d.Draft = 2 "
                             "AND d.Date >= %3 AND d.Date <= %4 AND l.dcode = d.dcode) AS BIGINT)")
                  .arg(QString::number(m_periodYear), QString::number(m_periodNumber), m_fromBind, m_toBind)
            : m_headerConditions == 0 ? QStringLiteral("SELECT (SELECT COUNT(*) FROM Pz_sd l WHERE ") + lineWhere
                + QStringLiteral(") - (SELECT COUNT(*) FROM Pz_sd_lead d CROSS JOIN Pz_sd l WHERE d.Draft = 1 AND l.dcode = d.dcode AND ")
                + lineWhere + u')'
                                      : QStringLiteral("SELECT COUNT(*)") + from;
        for (auto it = m_binds.constBegin(); it != m_binds.constEnd(); ++it)
            rows.bind(it.key(), it.value());
        return rows;
    }

private:
    void add(const QString& condition) { m_where.append(condition); }
    void addHeader(const QString& condition)
    {
        add(condition);
        ++m_headerConditions;
    }
    QString bind(const QVariant& value)
    {
        const QString key = QStringLiteral("s%1").arg(m_binds.size() + 1);
        m_binds.insert(key, value);
        return u':' + key;
    }
    QString contains(const QString& column, const QString& needle)
    {
        return (m_postgres ? QStringLiteral("strpos(%1, %2) > 0") : QStringLiteral("instr(%1, %2) > 0")).arg(column, bind(needle));
    }

    // No dates: the current period, never the whole history.
    void dateRange()
    {
        QDate from = ledger::parseDate(m_call.text(u"@prm_STime"));
        QDate to = ledger::parseDate(m_call.text(u"@prm_ETime"));
        if (!from.isValid() && !to.isValid()) {
            Connection& c = m_call.connection();
            const ledger::Calendar calendar = ledger::Calendar::load(c);
            const ledger::BookState books = ledger::BookState::load(c, calendar);
            if (const ledger::PeriodRange* p = calendar.period(books.period)) {
                from = p->begin;
                to = p->end;
                m_currentPeriod = true;
                m_periodYear = books.year;
                m_periodNumber = books.period;
            }
        }
        add(QStringLiteral("h.Draft = 2"));
        if (from.isValid()) {
            m_fromBind = bind(ledger::dateText(from));
            add(QStringLiteral("l.Date >= ") + m_fromBind);
        }
        if (to.isValid()) {
            m_toBind = bind(ledger::dateText(to));
            add(QStringLiteral("l.Date <= ") + m_toBind);
        }
    }

    void numbers()
    {
        if (const qint64 type = m_call.integer(u"@Prm_TS_Type"); type != 0)
            addHeader(QStringLiteral("h.TS_type = ") + bind(type));
        if (const qint64 first = m_call.integer(u"@Prm_SNumber"); first > 0)
            addHeader(QStringLiteral("h.pz_no >= ") + bind(first));
        if (const qint64 last = m_call.integer(u"@Prm_ENumber"); last > 0 && last < kNoUpperNumber)
            addHeader(QStringLiteral("h.pz_no <= ") + bind(last));
    }

    // The conditions on the voucher itself: every line shares them.
    void headerStates()
    {
        const auto state = [&](QStringView name, const char* column) {
            const qint64 v = m_call.integer(name);
            if (v == 1)
                addHeader(QStringLiteral("h.%1 <> ''").arg(QString::fromLatin1(column)));
            else if (v == 2)
                addHeader(QStringLiteral("h.%1 = ''").arg(QString::fromLatin1(column)));
        };
        state(u"@Prm_Audit", "CHECKE");
        state(u"@Prm_Posted", "accte");
        if (const QString remark = m_call.text(u"@prm_Remark"); !remark.isEmpty())
            addHeader(contains(QStringLiteral("h.ZY"), remark));
        if (const qint64 red = m_call.integer(u"@Prm_Red"); red == 1)
            addHeader(QStringLiteral("h.RED_Z <> 'T'"));
        else if (red == 2)
            addHeader(QStringLiteral("h.RED_Z = 'T'"));
        if (const qint64 source = m_call.integer(u"@Prm_Source"); source == 1)
            addHeader(QStringLiteral("h.MS_zt IN (0, 5)"));
        else if (source == 2)
            addHeader(QStringLiteral("h.MS_zt NOT IN (0, 5)"));
        const std::pair<const char16_t*, const char*> people[] = {{u"@prm_Maker", "ZDR"},
                                                                  {u"@prm_Auditor", "CHECKE"},
                                                                  {u"@prm_Poster", "accte"}};
        for (const auto& [name, column] : people)
            if (const QString id = m_call.text(name).trimmed(); !id.isEmpty())
                addHeader(QStringLiteral("h.%1 = ").arg(QString::fromLatin1(column)) + bind(id));
    }

    // The conditions one line of the voucher must meet (the voucher is listed
    // with all its lines); the debit and the credit may be met by different lines.
    void lineConditions()
    {
        const auto exists = [&](const QString& condition, bool account) {
            add(QStringLiteral("EXISTS (SELECT 1 FROM Pz_sd x ")
                + (account ? QStringLiteral("JOIN ation_pz xa ON xa.dataid = x.acid ") : QString())
                + QStringLiteral("WHERE x.dcode = l.dcode AND ") + condition + u')');
        };
        if (const QString summary = m_call.text(u"@prm_Summary"); !summary.isEmpty())
            exists(contains(QStringLiteral("x.Notes"), summary), false);
        if (m_call.integer(u"@Prm_Incomplete") == 1) {
            exists(QStringLiteral("((xa.JC_BM = 1 AND x.proctid = '') OR (xa.JC_ZY = 1 AND x.zcid = '') "
                                  "OR ((xa.JC_KH = 1 OR xa.JC_DW = 1) AND x.dcid = '') OR (xa.JC_Mtion = 1 AND x.McID = '') "
                                  "OR (xa.JC_jtion = 1 AND (x.jcid = '' OR x.JDate = '' OR x.J_djNo = '')))"),
                   true);
        } else {
            QStringList items;
            const std::pair<const char16_t*, const char*> ids[] = {{u"@prm_Partner", "dcid"},
                                                                   {u"@prm_Employee", "zcid"},
                                                                   {u"@prm_Department", "proctid"},
                                                                   {u"@prm_Project", "McID"}};
            for (const auto& [name, column] : ids)
                if (const QString id = idCondition(m_call, name); !id.isEmpty())
                    items.append(QStringLiteral("x.%1 LIKE ").arg(QString::fromLatin1(column)) + bind(id + u'%'));
            if (!items.isEmpty())
                exists(items.join(u" AND "), false);
        }
        if (const QString acid = m_call.text(u"@prm_Account").trimmed(); !acid.isEmpty())
            exists(QStringLiteral("x.acid = ") + bind(acid), false);
        const std::tuple<const char16_t*, const char16_t*, const char*> sides[] = {{u"@prm_DebitOp", u"@prm_Debit", "JF_TTotal"},
                                                                                   {u"@prm_CreditOp", u"@prm_Credit", "DF_TTotal"}};
        for (const auto& [opName, amountName, column] : sides) {
            const QString op = comparisonOperator(m_call.text(opName));
            if (op.isEmpty())
                continue;
            const qint64 units = m_call.decimal(amountName).value_or(Decimal(0, Decimal::kMoneyScale)).unitsAt(Decimal::kMoneyScale);
            const QString col = QStringLiteral("x.") + QString::fromLatin1(column);
            exists(col + QStringLiteral(" <> 0 AND ") + col + u' ' + op + u' ' + bind(units), false);
        }
    }

    ProcedureCall& m_call;
    bool m_postgres;
    QStringList m_where;        // the first is "h.Draft = 2"
    int m_headerConditions = 0; // conditions on h beside it
    QHash<QString, QVariant> m_binds;
    // Empty dates: the books' current period, whose balance rows count its lines.
    bool m_currentPeriod = false;
    int m_periodYear = 0;
    int m_periodNumber = 0;
    QString m_fromBind, m_toBind;
};

void searchVouchers(ProcedureCall& call)
{
    call.setResult(SearchStatement(call).build());
    call.setReturnValue(0);
}

// The cashier's pick of a finance voucher: the saved, not void vouchers of
// the books' year and period "@nPeriod" with lines on account "@szdataID"
// (or an account below it), with the debit and credit of those lines.
// "@nChosen" 0 leaves out the vouchers the cash or bank journal has taken
// already on such an account; 1 lists them too.
void cashierVoucherList(ProcedureCall& call)
{
    Connection& c = call.connection();
    const ledger::BookState books = ledger::BookState::load(c);
    const QString acid = call.text(u"@szdataID").trimmed();
    const bool withChosen = call.integer(u"@nChosen") != 0;
    QString sql = QStringLiteral("SELECT h.Date, h.pz_no, h.ZY, SUM(l.JF_TTotal), SUM(l.DF_TTotal), h.billstyle, h.dcode "
                                 "FROM Pz_sd_lead h JOIN Pz_sd l ON l.dcode = h.dcode WHERE h.Draft = 2 AND h.Qxren_no = '' "
                                 "AND h.Year = :y AND h.Period = :p AND substr(l.acid, 1, length(:a)) = :a2 AND length(:a3) > 0 ");
    const char* journals[] = {"CAR_Cash_RJZ", "CAR_Bank_RJZ"};
    if (!withChosen)
        for (int k = 0; k < 2; ++k)
            sql += QStringLiteral("AND NOT EXISTS (SELECT 1 FROM %1 j WHERE j.dcode = h.dcode AND substr(j.acid, 1, length(:j%2)) = :k%2) ")
                       .arg(QString::fromLatin1(journals[k]))
                       .arg(k);
    SqlQuery q(c,
               sql
                   + QStringLiteral("GROUP BY h.Date, h.TS_type, h.pz_no, h.ZY, h.billstyle, h.dcode "
                                    "ORDER BY h.Date, h.TS_type, h.pz_no, h.dcode"));
    q.bind(QStringLiteral("y"), books.year)
        .bind(QStringLiteral("p"), call.integer(u"@nPeriod"))
        .bind(QStringLiteral("a"), acid)
        .bind(QStringLiteral("a2"), acid)
        .bind(QStringLiteral("a3"), acid);
    if (!withChosen)
        for (int k = 0; k < 2; ++k)
            q.bind(QStringLiteral("j%1").arg(k), acid).bind(QStringLiteral("k%1").arg(k), acid);
    q.exec();
    call.setResult(q.fetchPacket({textField("Date", 10), intField("pz_No"), textField("ZY", 250), decField("JF_TTotal", 4),
                                  decField("DF_TTotal", 4), intField("billstyle"), intField("dCode")}));
    call.setReturnValue(0);
}

// The contra account of the account's lines in a voucher: the largest line
// on the other side among the lines on other accounts (the largest of any
// side when the account's lines net to nothing).
void contraAccount(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString acid = call.text(u"@szdataID").trimmed();
    const qint64 dcode = leadingInteger(call.text(u"@szdCode"));
    SqlQuery net(c,
                 QStringLiteral(
                     "SELECT COALESCE(SUM(JF_TTotal - DF_TTotal), 0) FROM Pz_sd WHERE dcode = :d AND substr(acid, 1, length(:a)) = :a2"));
    net.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("a"), acid).bind(QStringLiteral("a2"), acid).exec();
    const qint64 own = net.scalar().toLongLong();
    const QString side = own > 0 ? QStringLiteral("l.DF_TTotal")
        : own < 0                ? QStringLiteral("l.JF_TTotal")
                                 : QStringLiteral("(l.JF_TTotal + l.DF_TTotal)");
    SqlQuery q(c,
               QStringLiteral("SELECT a.aCode, a.dataid, a.wh_mc FROM Pz_sd l JOIN ation_pz a ON a.dataid = l.acid WHERE l.dcode = :d "
                              "AND substr(l.acid, 1, length(:a)) <> :a2 ORDER BY abs(%1) DESC, l.LineNo LIMIT 1")
                   .arg(side));
    q.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("a"), acid).bind(QStringLiteral("a2"), acid).exec();
    DataPacket rows = q.fetchPacket({textField("aCode", 25), textField("dataid"), textField("wh_mc", 60)});
    call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(rows));
}

} // namespace

void registerVoucherSearch(Catalogues& c)
{
    // The first five are what every caller sends; the others (the advanced
    // conditions of the search dialog) are empty or 0 when not given.
    c.procedures.add({.name = QStringLiteral("Pz_PzSearch"),
                      .params = {text("@prm_STime", 10),
                                 text("@prm_ETime", 10),
                                 integer("@Prm_TS_Type"),
                                 integer("@Prm_SNumber"),
                                 integer("@Prm_ENumber"),
                                 integer("@Prm_Audit"),
                                 integer("@Prm_Posted"),
                                 text("@prm_Remark", 100),
                                 text("@prm_Summary", 100),
                                 integer("@Prm_Red"),
                                 integer("@Prm_Source"),
                                 integer("@Prm_Incomplete"),
                                 text("@prm_Partner", 25),
                                 text("@prm_Employee", 25),
                                 text("@prm_Department", 25),
                                 text("@prm_Project", 50),
                                 text("@prm_Maker", 25),
                                 text("@prm_Auditor", 25),
                                 text("@prm_Poster", 25),
                                 text("@prm_Account", 50),
                                 text("@prm_DebitOp", 10),
                                 text("@prm_CreditOp", 10),
                                 param::decimal("@prm_Debit", 4, param::In),
                                 param::decimal("@prm_Credit", 4, param::In)},
                      .body = searchVouchers,
                      .description = QStringLiteral("the lines of the saved vouchers that meet the search conditions (paged)"),
                      .readOnly = true,
                      .functionRight = kSearchRight});
    c.procedures.add({.name = QStringLiteral("N_HQ_PzLb"),
                      .params = {text("@szdataID", 50), integer("@nPeriod"), integer("@nChosen")},
                      .body = cashierVoucherList,
                      .description = QStringLiteral("the vouchers of a period with lines on an account, for the cashier's pick"),
                      .readOnly = true,
                      .functionRight = kSearchRight});
    c.procedures.add({.name = QStringLiteral("N_HQ_OtherSideSub;1"),
                      .params = {text("@szdataID", 50), text("@szdCode", 20)},
                      .body = contraAccount,
                      .description = QStringLiteral("the contra account of an account's lines in a voucher"),
                      .readOnly = true,
                      .functionRight = kSearchRight});
    // The search list names its accounts by record number: the path of a
    // level is its parent's, so the rows come parents first.
    c.statements.add({.name = QStringLiteral("VS_AccountPaths"),
                      .sql = QStringLiteral("SELECT dataid, lel, Rec, wh_mc, F_jlid FROM ation_pz WHERE lel > 1 ORDER BY lel, Rec"),
                      .description = QStringLiteral("the accounts below the classes with their parents' record numbers, by level"),
                      .readOnly = true});
    // Continuous printing: the saved vouchers of a period, type and number range.
    c.statements.add({.name = QStringLiteral("VS_BatchPrintVouchers"),
                      .sql = QStringLiteral("SELECT dcode FROM Pz_sd_lead WHERE Draft = 2 AND Period = :period AND TS_type = :type "
                                            "AND pz_no BETWEEN :first AND :last ORDER BY pz_no, dcode"),
                      .description = QStringLiteral("the saved vouchers of a period and type within a number range, in number order"),
                      .readOnly = true});
}

} // namespace ledra::db
