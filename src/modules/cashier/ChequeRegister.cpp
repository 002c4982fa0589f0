/*
 * Reads, deletes and updates the cheques of the register through stored procedures. Both reading
 * calls return the same columns, which chequesOf turns into Cheque records. Deleting and saving
 * run their local checks first, show the refusal or the failure themselves, and return false, so a
 * caller needs no message of its own. The purchase day read here as text is what the use checks
 * later parse back into a date.
 */
#include "modules/cashier/ChequeRegister.h"

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "session/messages/Messages.h"
#include "session/services/DataModuleCalls.h"

#include <QtCore/QDateTime>

namespace ledra::cashier {
namespace {

void show(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

double number(const QVariant& v)
{
    return v.canConvert<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

QList<Cheque> chequesOf(const DataPacket& p)
{
    auto cell = [&](qsizetype r, const char* name) { return p.value(r, p.fieldIndex(QString::fromLatin1(name))); };
    auto text = [&](qsizetype r, const char* name) { return cell(r, name).toString().trimmed(); };
    QList<Cheque> out;
    for (qsizetype r = 0; r < p.rowCount(); ++r) {
        Cheque c;
        c.id = cell(r, "id").toLongLong();
        c.bankName = text(r, "Bank_mc");
        c.number = text(r, "jc_sl");
        // Ten characters keep the day and cut the time: "2024-03-05 00:00:00" becomes
        // "2024-03-05", the form chequeUseRefusal expects.
        c.bought = text(r, "b_rq").left(10);
        c.buyer = text(r, "b_ren");
        // Folds every non-zero type to 1, so the record holds just the two types its texts know.
        c.type = cell(r, "jc_lx").toInt() != 0 ? 1 : 0;
        c.status = cell(r, "status").toInt();
        c.user = text(r, "u_ren");
        c.useDay = text(r, "u_rq").left(10);
        c.limit = number(cell(r, "u_qx"));
        c.amount = number(cell(r, "u_ql"));
        c.payee = text(r, "gathereid");
        c.purpose = text(r, "used");
        c.closeDay = text(r, "bank_fcrq").left(10);
        c.closer = text(r, "hxr");
        out.append(c);
    }
    return out;
}

} // namespace

QString chequeStatusText(int status)
{
    static const char16_t* texts[] = {u"未使用", u"领用", u"核销", u"作废"};
    // The range test comes before the array is indexed; an unknown status gives an empty text.
    return status >= 0 && status <= 3 ? QString::fromUtf16(texts[status]) : QString();
}

QString chequeTypeText(int type)
{
    return type != 0 ? QStringLiteral("转账支票") : QStringLiteral("现金支票");
}

QList<Cheque> listCheques(forms::DataModuleCalls& dm, const QString& bankId, int status, QDate from, QDate to)
{
    DataPacket rows;
    dm.OpenProcData(QStringLiteral("N_HQ_JCxx"),
                    {QStringLiteral("@bankid"), QStringLiteral("@status"), QStringLiteral("@StartDate"), QStringLiteral("@EndDate")},
                    {bankId, status, from.toString(Qt::ISODate), to.toString(Qt::ISODate)}, rows);
    return chequesOf(rows);
}

std::optional<Cheque> readCheque(forms::DataModuleCalls& dm, qint64 id)
{
    DataPacket rows;
    // A failed read and a cheque that no longer exists look the same to the caller: both give no
    // value.
    if (dm.OpenProcData(QStringLiteral("N_HQ_JCdata"), {QStringLiteral("@id")}, {id}, rows) < 0)
        return std::nullopt;
    const QList<Cheque> cheques = chequesOf(rows);
    return cheques.isEmpty() ? std::nullopt : std::optional<Cheque>(cheques.first());
}

bool deleteCheque(forms::DataModuleCalls& dm, const Cheque& cheque)
{
    // Comes before the question, so the user is not asked to confirm a delete that would be
    // refused anyway.
    if (cheque.status != 0) {
        show(QStringLiteral("该支票已经使用，不能删除！"));
        return false;
    }
    if (forms::ShowMsg(QStringLiteral("真的要删除吗？"), QString(), forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return false;
    // Here any code but 0 is a failure, while saveChequeUse takes only negative codes as one.
    if (dm.ExecProc(QStringLiteral("N_Dele_JCxx"), {QStringLiteral("@id")}, {cheque.id}) != 0) {
        show(QStringLiteral("删除失败，请重试！"));
        return false;
    }
    return true;
}

// Returns the first rule broken, so the order decides which message the user sees. The checks
// compare days without their time: a cheque bought and used on the same day passes.
QString chequeUseRefusal(const ChequeUse& use, int status, const QString& boughtDay)
{
    // An empty or unreadable day gives an invalid QDate, which sorts before every valid date, so
    // the comparisons with the purchase day then pass.
    const QDate bought = QDate::fromString(boughtDay, Qt::ISODate);
    const QDate used = use.used.date(), closed = use.closed.date();
    if (status == 1 && bought > used)
        return QStringLiteral("支票领用日期不能小于支票购置日期！");
    // For a write-off (2) the closing day is not compared with the purchase day here. It follows
    // from the later checks: the closer must be filled in, and then the closing day may not be
    // before the use day.
    if ((status == 2 && bought > used) || (status == 3 && (bought > used || bought > closed)))
        return QStringLiteral("支票领用日期、核销日期或作废日期不能小于支票购置日期！");
    if (use.user.trimmed().isEmpty())
        return QStringLiteral("必须输入领用人！");
    if (status >= 2 && use.closer.trimmed().isEmpty())
        return QStringLiteral("必须输入核销或作废人！");
    // A blank limit is a limit of 0, not an unlimited cheque: an amount of 100 with no limit is
    // refused, while both left blank passes as 0 against 0.
    const double limit = use.limit.trimmed().isEmpty() ? 0 : use.limit.trimmed().toDouble();
    const double amount = use.amount.trimmed().isEmpty() ? 0 : use.amount.trimmed().toDouble();
    if (amount > limit)
        return QStringLiteral("对不起，由于您的使用金额大于该支票使用限额，不能进行领用或核销\r\n\r\n请重新输入您的使用金额数！");
    // Depends on the closer being filled in and not on the status, so a plain use (1) with a
    // closer entered has its closing day checked too.
    if (!use.closer.trimmed().isEmpty() && closed < used)
        return QStringLiteral("支票核销或作废日期不能小于支票购置及领用日期！");
    return {};
}

bool saveChequeUse(forms::DataModuleCalls& dm, qint64 id, const ChequeUse& use, int status, const QString& boughtDay)
{
    if (const QString refusal = chequeUseRefusal(use, status, boughtDay); !refusal.isEmpty()) {
        show(refusal);
        return false;
    }
    // Blank goes to the server as "0", in step with the check above that counts it as 0; other
    // input is sent as typed, without passing through a double.
    const auto money = [](const QString& typed) { return typed.trimmed().isEmpty() ? QStringLiteral("0") : typed.trimmed(); };
    const QString stamp = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // The names and the values pair up by position, so a change to one list needs the same change
    // in the other. The closing day is sent just for a write-off or a void and is empty for a use,
    // but the closer goes along with each status.
    const int code = dm.ExecProc(QStringLiteral("N_XG_JCxx"),
                                 {QStringLiteral("@id"), QStringLiteral("@status"), QStringLiteral("@u_ren"), QStringLiteral("@u_rq"),
                                  QStringLiteral("@u_qx"), QStringLiteral("@u_ql"), QStringLiteral("@gathereid"), QStringLiteral("@used"),
                                  QStringLiteral("@bank_fcrq"), QStringLiteral("@hxr")},
                                 {id, status, use.user.trimmed(), use.used.toString(stamp), money(use.limit), money(use.amount),
                                  use.payee.trimmed(), use.purpose.trimmed(), status >= 2 ? use.closed.toString(stamp) : QString(),
                                  use.closer.trimmed()});
    if (code < 0) {
        show(QStringLiteral("保存失败，请重试！"));
        return false;
    }
    return true;
}

} // namespace ledra::cashier
