/*
 * Keeps the settings a voucher change reads with the connection, so that one voucher after another
 * need not query them again. of() hands out the object and empties it when the connection's data
 * stamp differs from the one held. Each getter then fills its own member on first use and answers
 * from it afterwards. settle() takes a new stamp without emptying anything, so it belongs after
 * the caller's own writes and before the next of().
 */
#include "db/ledger/LedgerSettings.h"

#include "db/engine/SqlQuery.h"

namespace ledra::db::ledger {

CashClasses::CashClasses(Connection& c)
{
    SqlQuery q(c, QStringLiteral("SELECT acid, SX_ID FROM Pz_szationlb WHERE SX_ID IN (1, 2)"));
    q.exec();
    while (q.next())
        m_rows.append({q.value(0).toString().trimmed(), q.value(1).toInt()});
}

bool CashClasses::has(const QString& acid, int sx) const
{
    // A row "1001" with SX_ID 1 covers "1001" and "100101" alike. An empty prefix is skipped
    // because every text starts with it, which would put all accounts into the class.
    for (const auto& [prefix, id] : m_rows)
        if (id == sx && !prefix.isEmpty() && acid.startsWith(prefix))
            return true;
    return false;
}

LedgerSettings& LedgerSettings::of(Connection& c)
{
    LedgerSettings& s = c.sessionState<LedgerSettings>("ledger.settings");
    s.m_c = &c;
    const Connection::DataStamp now = c.dataStamp();
    // On first use there is no stamp yet, which counts as changed. The stamp is stored before
    // anything is read, so a change that comes later makes the next call differ.
    if (!s.m_stamp || *s.m_stamp != now) {
        s.clear();
        s.m_stamp = now;
    }
    return s;
}

void LedgerSettings::settle()
{
    // The members stay as they are, so the writes settled here must not alter the rows they were
    // read from.
    m_stamp = m_c->dataStamp();
}

// Every cached member has to be emptied here, or it would outlive a change of the data. References
// handed out earlier by the getters end with this call.
void LedgerSettings::clear()
{
    m_calendar.reset();
    m_books.reset();
    m_options.clear();
    m_cash.reset();
    m_types.clear();
    m_stockAccounts.reset();
    m_accounts.clear();
}

const Calendar& LedgerSettings::calendar()
{
    if (!m_calendar)
        m_calendar = Calendar::load(*m_c);
    return *m_calendar;
}

const BookState& LedgerSettings::books()
{
    // Passing the kept calendar saves a second read and gives both the same year.
    if (!m_books)
        m_books = BookState::load(*m_c, calendar());
    return *m_books;
}

bool LedgerSettings::option(int conid)
{
    auto it = m_options.constFind(conid);
    if (it == m_options.constEnd())
        it = m_options.insert(conid, optionOn(*m_c, conid));
    return *it;
}

const CashClasses& LedgerSettings::cashClasses()
{
    if (!m_cash)
        m_cash = CashClasses(*m_c);
    return *m_cash;
}

std::optional<QString> LedgerSettings::voucherTypeName(int type)
{
    auto it = m_types.constFind(type);
    if (it == m_types.constEnd()) {
        SqlQuery q(*m_c, QStringLiteral("SELECT cwpz_qm FROM B_cwpz_lx WHERE cwpzid = :t"));
        q.bind(QStringLiteral("t"), type).exec();
        // A type without a row is kept as nullopt, so a missing type is not queried again either.
        it = m_types.insert(type, q.next() ? std::optional<QString>(q.value(0).toString()) : std::nullopt);
    }
    return *it;
}

const QStringList& LedgerSettings::stockAccounts()
{
    if (!m_stockAccounts) {
        QStringList accounts;
        SqlQuery q(*m_c, QStringLiteral("SELECT DISTINCT Pacid FROM xb_sp_pro WHERE Pacid <> ''"));
        q.exec();
        while (q.next())
            accounts.append(q.value(0).toString().trimmed());
        m_stockAccounts = accounts;
    }
    return *m_stockAccounts;
}

QHash<QString, AccountFacts> LedgerSettings::accounts(const QStringList& acids)
{
    // The accounts not known yet are read in blocks of a fixed size, so
    // that one prepared statement serves every voucher.
    constexpr int kBlock = 16;
    static const QString sql = [] {
        QStringList marks;
        for (int i = 0; i < kBlock; ++i)
            marks.append(QStringLiteral(":a%1").arg(i));
        return QStringLiteral("SELECT dataid, deled, child, SUK, JC_BM, JC_DW, JC_KH, JC_ZY, JC_Mtion FROM ation_pz WHERE dataid IN (%1)")
            .arg(marks.join(QStringLiteral(", ")));
    }();
    static const QStringList names = [] {
        QStringList out;
        for (int i = 0; i < kBlock; ++i)
            out.append(QStringLiteral("a%1").arg(i));
        return out;
    }();
    QStringList missing;
    for (const QString& acid : acids)
        if (!m_accounts.contains(acid) && !missing.contains(acid))
            missing.append(acid);
    for (qsizetype from = 0; from < missing.size(); from += kBlock) {
        // The defaults go in before the query: an account that no row answers stays known as
        // unusable and is not asked for again, and the row loop below finds its entry to fill.
        for (qsizetype i = from; i < std::min(from + kBlock, missing.size()); ++i)
            m_accounts.insert(missing.at(i), AccountFacts{});
        SqlQuery q(*m_c, sql);
        for (int i = 0; i < kBlock; ++i) { // the last block repeats its first id
            // With 18 missing accounts the second block starts at 16, binds the ids 16 and 17 and
            // then id 16 fourteen times more. A repeated id in an IN list adds no rows.
            const QString& acid = missing.at(from + i < missing.size() ? from + i : from);
            q.bind(names.at(i), acid.isNull() ? QStringLiteral("") : acid);
        }
        q.exec();
        while (q.next()) {
            auto it = m_accounts.find(q.value(0).toString());
            if (it == m_accounts.end())
                continue;
            AccountFacts& f = *it;
            f.usable = q.value(1).toInt() == 0 && q.value(2).toInt() == 0 && q.value(3).toInt() == 0;
            f.dept = q.value(4).toInt() == 1;
            f.partner = q.value(5).toInt() == 1;
            f.client = q.value(6).toInt() == 1;
            f.employee = q.value(7).toInt() == 1;
            f.project = q.value(8).toInt() == 1;
        }
    }
    QHash<QString, AccountFacts> out;
    for (const QString& acid : acids)
        out.insert(acid, m_accounts.value(acid));
    return out;
}

} // namespace ledra::db::ledger
