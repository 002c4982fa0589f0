/*
 * Holds one cashier journal: load reads the balance before the start date and the lines of the
 * conditions, rows lays them out with running balances and day totals, and removeLine deletes a
 * line and loads again. The kind chooses the procedure type, the id column and the sign of the
 * balance; a book of opening items has neither balances nor totals. load must run before the other
 * two have anything to work on. Lines are addressed by their index in the loaded list, which a
 * reload can change.
 */
#include "modules/cashier/JournalBook.h"

#include "common/data/DataPacket.h"
#include "common/error/UserError.h"
#include "common/numeric/Decimal.h"
#include "modules/cashier/MoneyValue.h"
#include "session/messages/Messages.h"
#include "session/TdmClient.h"
#include "session/services/SharedQuestions.h"

namespace ledra::cashier {

using namespace forms;

namespace {

constexpr int kDeleteFailedMessage = 2207;

void inform(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButtons(TMsgButton::mbtOK));
}

} // namespace

// removeLine passes its 18 values by position against this list, so adding or moving a name here
// means changing the values there as well.
QStringList lineChangeParameters()
{
    return {QStringLiteral("@Type"),           QStringLiteral("@UpdateType"), QStringLiteral("@DailyAcntID"), QStringLiteral("@Period"),
            QStringLiteral("@KH_RQ"),          QStringLiteral("@xlh_no"),     QStringLiteral("@dCode"),       QStringLiteral("@AcID"),
            QStringLiteral("@OtheracID"),      QStringLiteral("@zcID"),       QStringLiteral("@ZY"),          QStringLiteral("@JF_TTotal"),
            QStringLiteral("@DF_TTotal"),      QStringLiteral("@pzjs_Type"),  QStringLiteral("@pzjs_No"),     QStringLiteral("@pzjs_Date"),
            QStringLiteral("@OutDailyAcntID"), QStringLiteral("@Outxlh_no")};
}

QString journalMoney(qint64 units, bool showZero)
{
    // The test is on the exact units, so an amount too small to show in two decimals is still
    // printed and not left blank.
    if (units == 0 && !showZero)
        return {};
    return Decimal(units, Decimal::kMoneyScale).rescaled(2).toString();
}

JournalBook::JournalBook(client::TdmClient& dm, int kind, bool openingItems)
    : m_dm(dm)
    , m_services(dm)
    , m_kind(kind)
    , m_openingItems(openingItems)
{
}

void JournalBook::load(const DailyQueryCond& c)
{
    // Kept so that removeLine can repeat the same query. It passes m_conditions itself back in, so
    // c may be this very object, and the self-assignment does no harm.
    m_conditions = c;
    // Cleared before the server is asked: if the read throws, the book is empty and does not show
    // the lines of the earlier conditions.
    m_lines.clear();
    const QDate start = QDate::fromString(c.startDate, QStringLiteral("yyyy-MM-dd"));
    m_prior = 0;
    if (!m_openingItems) {
        controls::TParams outputs;
        // The opening balance is the one at the end of the day before the start: for 2024-03-01 it
        // is asked for 2024-02-29. Without the step back, the first day's lines would count twice,
        // once in the balance and once as lines.
        m_dm.ExecProc(QStringLiteral("N_HQ_SFWL"), {QStringLiteral("@Type"), QStringLiteral("@acID"), QStringLiteral("@EndDate")},
                      {m_kind, c.subjectId, start.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))}, &outputs);
        if (const controls::TParam* b = outputs.FindParam(u"@Balance"))
            m_prior = moneyUnits(b->Value);
    }
    DataPacket rows;
    // Opening items use the same procedure with 10 added to the type, so kinds 0, 1 and 2 are sent
    // as 10, 11 and 12. The total range is held in money units and converted to plain amounts for
    // the call.
    const int code = m_services.OpenProcData(QStringLiteral("N_HQ_Rjzlb"),
                                             {QStringLiteral("@Type"), QStringLiteral("@SubjectID"), QStringLiteral("@StartDate"),
                                              QStringLiteral("@EndDate"), QStringLiteral("@InState"), QStringLiteral("@RangeType"),
                                              QStringLiteral("@RangeStart"), QStringLiteral("@RangeEnd"), QStringLiteral("@pzjs_Type"),
                                              QStringLiteral("@Startpzjs_NO"), QStringLiteral("@Endpzjs_No"), QStringLiteral("@StartTotal"),
                                              QStringLiteral("@EndTotal"), QStringLiteral("@Direction")},
                                             {m_kind + (m_openingItems ? 10 : 0), c.subjectId, c.startDate, c.endDate, c.inState,
                                              c.rangeType, c.rangeStart, c.rangeEnd, c.settleType, c.settleNoFrom, c.settleNoTo,
                                              Decimal(c.startTotal, Decimal::kMoneyScale).toDouble(),
                                              Decimal(c.endTotal, Decimal::kMoneyScale).toDouble(), c.direction},
                                             rows);
    if (code != 0)
        throw UserError(QStringLiteral("出纳账读取失败（%1）。").arg(code));
    auto f = [&](const char16_t* name) { return rows.fieldIndex(name); };
    // The id column has another name for each kind, and this id is what removeLine later sends to
    // delete the line.
    const char16_t* idColumn = m_kind == 0 ? u"C_rjzid" : m_kind == 1 ? u"B_rjzid" : u"B_jcdjid";
    const int fId = f(idColumn), fDate = f(u"KH_RQ"), fSettleDate = f(u"pzjs_Date"), fMark = f(u"if_zdjc"), fSerial = f(u"xlh_no"),
              fPeriod = f(u"Period"), fSummary = f(u"ZY"), fNo = f(u"pz_no"), fWord = f(u"cwpz_jm"), fContra = f(u"OtheracID"),
              fSettleType = f(u"Jwh_mc"), fSettleNo = f(u"pzjs_No"), fDebit = f(u"JF_TTotal"), fCredit = f(u"DF_TTotal"),
              fHandler = f(u"Ewh_mc"), fVoucher = f(u"dcode"), fHandlerId = f(u"zcid"), fReconciled = f(u"if_Jc");
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        JournalLine l;
        l.id = rows.value(r, fId).toLongLong();
        l.date = rows.value(r, fDate).toString();
        l.settleDate = rows.value(r, fSettleDate).toString();
        l.mark = rows.value(r, fMark).toString();
        l.serial = rows.value(r, fSerial).toInt();
        l.period = rows.value(r, fPeriod).toInt();
        l.summary = rows.value(r, fSummary).toString();
        const QString number = rows.value(r, fNo).toString();
        // A line without a voucher number shows nothing, not the voucher word with a bare
        // underscore.
        l.voucherNo = number.isEmpty() ? QString() : rows.value(r, fWord).toString() + u'_' + number;
        l.contra = rows.value(r, fContra).toString();
        l.settleTypeName = rows.value(r, fSettleType).toString();
        l.settleNo = rows.value(r, fSettleNo).toString();
        l.debit = moneyUnits(rows.value(r, fDebit));
        l.credit = moneyUnits(rows.value(r, fCredit));
        l.handlerName = rows.value(r, fHandler).toString();
        l.voucherId = rows.value(r, fVoucher).toLongLong();
        l.handlerId = rows.value(r, fHandlerId).toString();
        l.reconciled = rows.value(r, fReconciled).toInt() == 1;
        m_lines.append(l);
    }
}

// Works from the loaded lines alone and changes nothing, so it can be called again at will. With
// 100 before the start, a day of 50 debit and 20 credit closes at 130; a next day of 30 credit
// closes at 100, and the total row shows 50, 50 and 100.
QList<JournalRow> JournalBook::rows() const
{
    QList<JournalRow> out;
    // Kind 2 runs the other way: debit lowers its balance and credit raises it, so the first day
    // of that example would close at 70.
    const int sign = m_kind == 2 ? -1 : 1;
    qint64 balance = m_prior, totalDebit = 0, totalCredit = 0, dayDebit = 0, dayCredit = 0;
    auto dayRow = [&] {
        // Day totals take a row number like the lines do, so numbering runs on through them. The
        // -1 stands where a line has its index, and removeLine turns that value down.
        out.append({JournalRow::Kind::DayTotal, int(out.size()) + 1, -1, dayDebit, dayCredit, balance});
        dayDebit = dayCredit = 0;
    };
    for (int i = 0; i < m_lines.size(); ++i) {
        const JournalLine& l = m_lines[i];
        // The closed day's total goes out before this line is added, while the balance is still
        // that day's. Only neighbours are compared, so the lines of a day must stand together; a
        // day split in two would get two totals.
        if (!m_openingItems && i > 0 && l.date != m_lines[i - 1].date)
            dayRow();
        totalDebit += l.debit;
        totalCredit += l.credit;
        dayDebit += l.debit;
        dayCredit += l.credit;
        balance += sign * (l.debit - l.credit);
        out.append({JournalRow::Kind::Line, int(out.size()) + 1, i, l.debit, l.credit, m_openingItems ? 0 : balance});
    }
    // The last day has no later line to trigger its total, so it is written here, ahead of the
    // grand total. A book without lines gives no rows at all, not even the opening balance.
    if (!m_openingItems && !m_lines.isEmpty()) {
        dayRow();
        out.append({JournalRow::Kind::Total, 0, -1, totalDebit, totalCredit, balance});
    }
    return out;
}

bool JournalBook::removeLine(int line)
{
    // Takes an index into the loaded lines, not a row number of the grid; a total row's -1 ends
    // here without a message.
    if (line < 0 || line >= m_lines.size())
        return false;
    const JournalLine& l = m_lines[line];
    if (l.reconciled) {
        inform(QStringLiteral("不能删除已勾兑单据！"));
        return false;
    }
    // Dates are compared as text and the closing day itself counts as closed: with a closing on
    // 2024-03-31, a line of that day is refused and one of 2024-04-01 may go.
    if (!(l.date > GetRPSettleDate(m_services))) {
        inform(QStringLiteral("该行单据已经轧账，不能删除！"));
        return false;
    }
    if (ConfirmDelete(m_services, QStringLiteral("删除的数据将不可恢复，是否确定删除该数据？")) != mrYes)
        return false;
    // The 2 is sent as @UpdateType, and apart from the kind and the line's id the remaining values
    // are zeros and empty texts that fill the shared parameter list.
    const int code = m_services.ExecProc(QStringLiteral("N_XG_Rjz"), lineChangeParameters(),
                                         {m_kind, 2, l.id, 0, QString(), 0, 0, QString(), QString(), QString(), QString(), 0, 0, 0,
                                          QString(), QString(), 0, 0});
    // The server applies the closing and reconciling rules itself, since either may have changed
    // after the lines were loaded; its two codes give the same texts as the checks above. Any
    // other code goes into the general message in place of %d.
    if (code == -107)
        inform(QStringLiteral("该行单据已经轧账，不能删除！"));
    else if (code == -106)
        inform(QStringLiteral("不能删除已勾兑单据！"));
    else if (code != 0)
        inform(m_services.GetServerMessage(kDeleteFailedMessage).replace(QStringLiteral("%d"), QString::number(code)));
    if (code != 0)
        return false;
    // Replaces m_lines, so the reference l must not be used after this. The load can throw a
    // UserError although the delete has already gone through.
    load(m_conditions);
    return true;
}

} // namespace ledra::cashier
