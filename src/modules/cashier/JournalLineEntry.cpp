/*
 * Proposes, reads, checks and saves single lines of a cashier book through server queries and
 * procedures, and turns each refusal into a message. A new line can take its date from
 * defaultEntryDate and pass it to nextSerial, while loadLine fills the values of an existing one.
 * Both end in saveLine, which runs checkLine itself and asks about the serial number of a new line
 * before it writes. Period 0 stands for the opening items throughout.
 */
#include "modules/cashier/JournalLineEntry.h"

#include "common/data/DataPacket.h"
#include "common/error/UserError.h"
#include "common/format/NumberRead.h"
#include "modules/cashier/MoneyValue.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/SharedQuestions.h"

namespace ledra::cashier {

using namespace forms;

namespace {

void inform(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButtons(TMsgButton::mbtOK));
}
// Each pass replaces the leftmost placeholder of either kind, so the values must follow the order
// of the text: "%d, %s" with 7 and "A" becomes "7, A". Surplus values are dropped and surplus
// placeholders stay.
QString filled(QString text, std::initializer_list<QString> values)
{
    // The server's texts carry %s and %d placeholders in their order.
    for (const QString& v : values) {
        const qsizetype s = text.indexOf(QStringLiteral("%s")), d = text.indexOf(QStringLiteral("%d"));
        // indexOf gives -1 for a missing placeholder, which would win a plain min; the smaller
        // position is taken only when both kinds are present.
        const qsizetype at = s < 0 ? d : d < 0 ? s : std::min(s, d);
        if (at < 0)
            break;
        text.replace(at, 2, v);
    }
    return text;
}
// Units carry four decimals, so 12500 units go out as the amount 1.25.
QString moneyParam(qint64 units)
{
    return Decimal(units, Decimal::kMoneyScale).toString();
}

} // namespace

JournalLineEntry::JournalLineEntry(client::TdmClient& dm, int kind, bool openingItems, const DailyQueryCond& conditions)
    : m_dm(dm)
    , m_services(dm)
    , m_kind(kind)
    , m_openingItems(openingItems)
    , m_conditions(conditions)
{
}

// Tries periods 1 to 12 until one encloses the date, both ends included. Text comparison is enough
// because "yyyy-mm-dd" sorts in date order. A date outside every period gives 0, the same value
// that the callers pass for opening items.
int JournalLineEntry::periodOf(const QString& date)
{
    for (int p = 1; p <= 12; ++p) {
        QString begin, end;
        if (m_services.GetPeriodDates(p, begin, end) && begin.replace(u'/', u'-').left(10) <= date
            && date <= end.replace(u'/', u'-').left(10))
            return p;
    }
    return 0;
}

QString JournalLineEntry::defaultEntryDate()
{
    const int period = m_openingItems ? 0 : periodOf(m_conditions.endDate);
    const QString latest = m_services
                               .SQLFirstValue(QStringLiteral("CashierJournal.LatestDate%1").arg(m_kind),
                                              {{QStringLiteral("period"), period}})
                               .toString()
                               .trimmed();
    if (!latest.isEmpty()) {
        // The latest of three dates wins, again compared as text: a last entry on 2024-03-10, a
        // start of 2024-03-01 and a closing date of 2024-03-15 give 2024-03-16. A closing date
        // that does not parse turns into an empty text, which loses the comparison.
        QString date = std::max(latest, m_conditions.startDate);
        const QDate dayAfterClosing = QDate::fromString(GetRPSettleDate(m_services), QStringLiteral("yyyy-MM-dd")).addDays(1);
        return std::max(date, dayAfterClosing.toString(QStringLiteral("yyyy-MM-dd")));
    }
    // With no entry yet and no period, as for opening items, the month in RPOpenMonth supplies the
    // first day; if that fails too, the start of the conditions is used.
    const int first = period == 0 ? StrToIntSafe(m_services.ReadSysValueCW(QStringLiteral("RPOpenMonth"))) : period;
    QString begin, end;
    if (first > 0 && m_services.GetPeriodDates(first, begin, end))
        return begin.replace(u'/', u'-').left(10);
    return m_conditions.startDate;
}

int JournalLineEntry::nextSerial(const QString& date)
{
    // Opening items are numbered under their own types, ten above the book's kind, so a bank
    // journal asks with 1 or 11. A negative answer becomes 0, which checkLine accepts.
    const int next = m_services.ExecProc(QStringLiteral("N_HQ_Currentxlh_no"), {QStringLiteral("@Type"), QStringLiteral("@szDate")},
                                         {m_kind + (m_openingItems ? 10 : 0), date});
    return std::max(next, 0);
}

bool JournalLineEntry::loadLine(qint64 id, JournalLineValues& v)
{
    DataPacket rows;
    const int code = m_services.OpenProcData(QStringLiteral("N_HQ_RJZdata"), {QStringLiteral("@Type"), QStringLiteral("@DailyAcntID")},
                                             {m_kind, id}, rows);
    // A failing procedure and an empty result get the same message, and the caller's values are
    // left untouched.
    if (code != 0 || rows.rowCount() == 0) {
        inform(m_services.GetServerMessage(2212));
        return false;
    }
    auto cell = [&](const char16_t* name) { return rows.value(0, rows.fieldIndex(name)); };
    v.date = cell(u"KH_RQ").toString();
    v.serial = cell(u"xlh_no").toInt();
    v.voucherId = cell(u"dCode").toLongLong();
    v.contra = cell(u"OtherAcID").toString();
    v.handlerText = cell(u"ewh_mc").toString();
    v.handlerId = cell(u"zcID").toString();
    v.summary = cell(u"ZY").toString();
    v.debit = moneyUnits(cell(u"JF_TTotal"));
    v.credit = moneyUnits(cell(u"DF_TTotal"));
    v.settleType = cell(u"pzjs_Type1").toString();
    v.settleNo = cell(u"pzjs_No").toString();
    v.settleDate = cell(u"pzjs_Date").toString();
    return true;
}

// Stops at the first failed rule, so one message appears at a time. Serial number 0 passes, and so
// does a negative amount, since the amounts are only compared with 0.
bool JournalLineEntry::checkLine(const JournalLineValues& v)
{
    if (v.serial < 0) {
        inform(m_services.GetServerMessage(2209));
        return false;
    }
    if (v.debit == 0 && v.credit == 0) {
        inform(m_services.GetServerMessage(2210));
        return false;
    }
    if (v.debit != 0 && v.credit != 0) {
        inform(m_services.GetServerMessage(2211));
        return false;
    }
    return true;
}

bool JournalLineEntry::saveLine(qint64 id, const JournalLineValues& v)
{
    if (!checkLine(v))
        return false;
    if (id == 0) {
        controls::TParams outputs;
        m_dm.ExecProc(QStringLiteral("N_JC_RJZ"),
                      {QStringLiteral("@vAcntDate"), QStringLiteral("@vPeriod"), QStringLiteral("@vSerNo"), QStringLiteral("@vType")},
                      {u'\'' + v.date + u'\'', QString::number(m_openingItems ? 0 : periodOf(v.date)), QString::number(v.serial), m_kind},
                      &outputs);
        // A missing output counts as 0 or as not taken, so the question below depends only on what
        // the procedure returned.
        const controls::TParam* greatest = outputs.FindParam(u"@vMaxNo");
        const controls::TParam* taken = outputs.FindParam(u"@vTaken");
        const int max = greatest ? greatest->AsInteger() : 0;
        // With a greatest number of 7, serial 8 saves at once, while 9 asks and names 8 as the
        // next one. OK keeps the number entered; it is not replaced by the suggestion.
        if (v.serial > max + 1 || (taken && taken->AsInteger() != 0)) {
            const QString question = filled(m_services.GetServerMessage(2199), {QString::number(v.serial), QString::number(max + 1)});
            if (ShowMsg(question, QString(), TMsgKind::mkConfirmation, TMsgButton::mbtOK | TMsgButton::mbtCancel) != mrOk)
                return false;
        }
    }
    const QString accountLabel = m_conditions.subjectCode + QStringLiteral(" - ") + m_conditions.subjectName;
    int code = 0;
    try {
        // The values run parallel to lineChangeParameters(), so both lists must change together.
        // The second value is 0 for a new line and 1 for a change. Only the cash book sends its
        // own settlement date; the bank books repeat the line's date there.
        code = m_services.ExecProc(QStringLiteral("N_XG_RjzNew"), lineChangeParameters(),
                                   {m_kind, id == 0 ? 0 : 1, id, m_openingItems ? 0 : periodOf(v.date), v.date, v.serial, v.voucherId,
                                    m_conditions.subjectId, v.contra, v.handlerId, v.summary, moneyParam(v.debit), moneyParam(v.credit),
                                    v.settleType, v.settleNo, m_kind == 0 ? v.settleDate : v.date, id, 0});
    } catch (const UserError& e) {
        // A UserError ends the save here with its text put into message 2208; other exceptions
        // pass on to the caller.
        ShowMsg(filled(m_services.GetServerMessage(2208), {e.message()}), QString(), TMsgKind::mkWarning, TMsgButtons(TMsgButton::mbtOK));
        return false;
    }
    const QString closing =
        QDate::fromString(GetRPSettleDate(m_services), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("yyyy年MM月dd日"));
    // Only 0 means saved. Codes without a case of their own are reported by number, so a new
    // server answer still reaches the user.
    switch (code) {
    case 0:
        return true;
    case -101:
        inform(filled(m_services.GetServerMessage(2200), {accountLabel}));
        break;
    case -102:
        inform(filled(m_services.GetServerMessage(2201), {accountLabel}));
        break;
    case -103:
        inform(filled(m_services.GetServerMessage(2202), {v.handlerText}));
        break;
    case -104:
        inform(filled(m_services.GetServerMessage(2203), {v.handlerText}));
        break;
    case -105:
        inform(filled(m_services.GetServerMessage(2204), {QString::number(v.serial)}));
        break;
    case -106:
        inform(filled(m_services.GetServerMessage(2205), {m_conditions.subjectName}));
        break;
    case -107:
        inform(filled(m_services.GetServerMessage(2206), {closing}));
        break;
    case -112:
        inform(QStringLiteral("这张凭证已经登记到%1的出纳账中，不能重复登记。").arg(accountLabel));
        break;
    default:
        inform(filled(m_services.GetServerMessage(2207), {QString::number(code)}));
    }
    return false;
}

} // namespace ledra::cashier
