/*
 * Matches a bank account's journal lines against its statement lines and settles the result
 * through server procedures. load fills the two lists; matchAutomatically, or toggle followed by
 * checkByHand, then marks lines in them while the server holds the same lines as pending. These
 * steps share m_balanced: a match that balances sets it, and loading, toggling, discarding or
 * cancelling clears it. save acts only while it is set, so a match or check has to come first. The
 * free function at the end reads the balance adjustment statement independently of that state.
 */
#include "modules/cashier/BankReconciliation.h"

#include "common/data/DataPacket.h"
#include "modules/cashier/MoneyValue.h"
#include "session/services/DataModuleCalls.h"

namespace ledra::cashier {

namespace {

// Line states sent as @if_Jc: matches and hand picks send kPending, save sends kReconciled, and
// unpicking, discard and cancel send kOpen.
constexpr int kOpen = 0, kReconciled = 1, kPending = 3;

QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

BankReconciliation::BankReconciliation(forms::DataModuleCalls& dm, const QString& accountId, const QDate& checkDate)
    : m_dm(dm)
    , m_account(accountId)
    , m_checkDate(checkDate)
{
}

// Every state change goes through here. Types 1 and 2 address one journal or statement line by its
// id; types 3 and 4 are sent with id 0, type 3 for the pending marks as a whole and type 4 for a
// date range.
int BankReconciliation::reconcile(int type, int state, int automatic, qint64 id, const QString& date, const QString& end)
{
    return m_dm.ExecProc(QStringLiteral("N_JC_YH"),
                         {QStringLiteral("@Type"), QStringLiteral("@if_Jc"), QStringLiteral("@if_zdjc"), QStringLiteral("@DailyAcntID"),
                          QStringLiteral("@JC_RQ"), QStringLiteral("@EndDate")},
                         {type, state, automatic, id, date, end});
}

void BankReconciliation::open(bool withReconciled)
{
    // Must precede load, otherwise the lists could be read with marks still pending from an
    // earlier session.
    discard();
    load(withReconciled);
}

void BankReconciliation::load(bool withReconciled)
{
    for (int type : {1, 2}) {
        DataPacket rows;
        m_dm.OpenProcData(QStringLiteral("N_HQ_JC_Mx"), {QStringLiteral("@Type"), QStringLiteral("@acID"), QStringLiteral("@Haveif_Jc")},
                          {type, m_account, withReconciled ? 1 : 0}, rows);
        // Type 1 fills the journal and type 2 the statement, the same numbering toggle and
        // reconcile use.
        QList<BankLine>& list = type == 1 ? m_journal : m_statement;
        list.clear();
        const int fMark = rows.fieldIndex(u"if_zdjc"), fDate = rows.fieldIndex(u"pzjs_Date"), fType = rows.fieldIndex(u"pzjs_Type"),
                  fNo = rows.fieldIndex(u"pzjs_No"), fDebit = rows.fieldIndex(u"JF_TTotal"), fCredit = rows.fieldIndex(u"DF_TTotal"),
                  fId = rows.fieldIndex(u"DailyAcntID"), fSummary = rows.fieldIndex(u"ZY"), fOn = rows.fieldIndex(u"JC_RQ"),
                  fReconciled = rows.fieldIndex(u"if_Jc");
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            list.append({rows.value(r, fId).toLongLong(), rows.value(r, fMark).toString(), moneyUnits(rows.value(r, fDebit)),
                         moneyUnits(rows.value(r, fCredit)), rows.value(r, fDate).toString(), rows.value(r, fType).toString(),
                         rows.value(r, fNo).toString(), rows.value(r, fSummary).toString(), rows.value(r, fOn).toString(),
                         rows.value(r, fReconciled).toInt() == 1});
    }
    // A balance found on the previous lists says nothing about the new ones.
    m_balanced = false;
}

bool BankReconciliation::matchAutomatically(unsigned conditions, const std::function<void()>& scanned)
{
    // The qualifier is needed because the member of the same name hides the free function. The
    // pairs hold indexes into the two lists, so neither list may be reordered before the loop
    // below has read the ids.
    const QList<MatchedPair> pairs = cashier::matchAutomatically(m_journal, m_statement, conditions, scanned);
    for (const MatchedPair& p : pairs) {
        reconcile(1, kPending, 1, m_journal[p.journal].id, dayText(m_checkDate));
        reconcile(2, kPending, 1, m_statement[p.statement].id, dayText(m_checkDate));
    }
    // Sums whatever carries the automatic mark in the lists, not just the pairs found by this
    // call. With nothing marked, m_balanced keeps its earlier value.
    const MarkedTotals t = sumMarkedLines(m_journal, m_statement, kAutoMark);
    if (t.allZero())
        return false;
    m_balanced = t.balanced();
    return true;
}

bool BankReconciliation::toggle(int list, int row)
{
    QList<BankLine>& lines = list == 1 ? m_journal : m_statement;
    if (row < 0 || row >= lines.size())
        return false;
    BankLine& l = lines[row];
    const QString mark = l.mark.trimmed();
    // Only unmarked lines and hand picks can be toggled; automatic marks and hand marks already
    // checked stay as they are.
    if (!mark.isEmpty() && mark != kPickedMark)
        return false;
    const bool pick = mark.isEmpty();
    // The server is asked first and the local mark follows only on code 0, so a refusal leaves the
    // list unchanged.
    if (reconcile(list, pick ? kPending : kOpen, 0, l.id, dayText(m_checkDate)) != 0)
        return false;
    l.mark = pick ? kPickedMark : QString();
    // Changing a pick invalidates the last check, so save answers -2 until the lines are matched
    // or checked again.
    m_balanced = false;
    return true;
}

MarkedTotals BankReconciliation::checkByHand()
{
    const MarkedTotals t = sumMarkedLines(m_journal, m_statement, kPickedMark);
    if (t.allZero())
        return t;
    m_balanced = t.balanced();
    // Turning picks into hand marks takes them out of toggle's reach and out of the next check's
    // sum. Unbalanced picks keep their mark and can still be changed.
    if (m_balanced)
        for (QList<BankLine>* list : {&m_journal, &m_statement})
            for (BankLine& l : *list)
                if (l.mark.trimmed() == kPickedMark)
                    l.mark = kHandMark;
    return t;
}

int BankReconciliation::save()
{
    // -2 is a local answer, given without calling the server.
    if (!m_balanced)
        return -2;
    const int code = reconcile(3, kReconciled, 0, 0, dayText(m_checkDate));
    // A second save then needs a new match; after a failure the balance stays set and the save can
    // be repeated.
    if (code == 0)
        m_balanced = false;
    return code;
}

int BankReconciliation::discard()
{
    m_balanced = false;
    return reconcile(3, kOpen, 0, 0, QString());
}

int BankReconciliation::cancel(const QDate& from, const QDate& to)
{
    m_balanced = false;
    return reconcile(4, kOpen, 0, 0, dayText(from), dayText(to));
}

AdjustmentStatement loadAdjustmentStatement(forms::DataModuleCalls& dm, const QString& accountId, const QDate& endDate)
{
    DataPacket rows;
    dm.OpenProcData(QStringLiteral("N_HQ_YHwl"), {QStringLiteral("@szacID"), QStringLiteral("@szEndDate")}, {accountId, dayText(endDate)},
                    rows);
    const int fCo = rows.fieldIndex(u"CoItem"), fCoTotal = rows.fieldIndex(u"CoTotal"), fBank = rows.fieldIndex(u"BankItem"),
              fBankTotal = rows.fieldIndex(u"BankTotal");
    AdjustmentStatement s;
    // Server order is kept because balanced() compares the two amounts of the last row.
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        s.rows.append({rows.value(r, fCo).toString(), moneyUnits(rows.value(r, fCoTotal)), rows.value(r, fBank).toString(),
                       moneyUnits(rows.value(r, fBankTotal))});
    return s;
}

} // namespace ledra::cashier
