#include "modules/cashier/BankBills.h"

#include "common/data/DataPacket.h"
#include "common/routines/NumberParsers.h"
#include "modules/cashier/MoneyValue.h"
#include "session/messages/Messages.h"
#include "session/services/DataModuleCalls.h"

namespace ledra::cashier {

namespace {

// `finish` is passed on its own and b.finished is not read. The total goes out as decimal text
// made from the scaled integer: at a scale of 4, 12345600 units stand for 1234.56.
int call(forms::DataModuleCalls& dm, QChar mode, const BankBill& b, int finish)
{
    return dm.ExecProc(QStringLiteral("N_HQ_PJGL"),
                       {QStringLiteral("@Mode"), QStringLiteral("@ID"), QStringLiteral("@PJGLNO"), QStringLiteral("@dcID"),
                        QStringLiteral("@Total"), QStringLiteral("@ToDate"), QStringLiteral("@Memo"), QStringLiteral("@Finish")},
                       {QString(mode), b.id, b.number, b.partner, Decimal(b.total, Decimal::kMoneyScale).toString(), b.dueDate, b.memo,
                        finish});
}

} // namespace

// Only the first failure is returned: with a blank number and an amount of 0, the answer names the
// number. Field::None with an empty message means that nothing is refused.
BankBillRefusal bankBillRefusal(const QString& number, const QString& partner, const QString& amountText, bool newBill, bool partnerPicked)
{
    using Field = BankBillRefusal::Field;
    if (number.trimmed().isEmpty())
        return {Field::Number, QStringLiteral("票据票号不能为空！")};
    if (partner.trimmed().isEmpty())
        return {Field::Partner, QStringLiteral("往来单位不能为空！")};
    if (StrToMoney(amountText) <= 0)
        return {Field::Amount, QStringLiteral("请填写正确的金额，金额不能为零和负数。")};
    if (newBill && !partnerPicked)
        return {Field::Partner, QStringLiteral("请选择正确的往来单位名称。")};
    return {};
}

QList<BankBill> loadBankBills(forms::DataModuleCalls& dm, const BankBillFilter& f)
{
    DataPacket rows;
    const int code = dm.OpenProcData(QStringLiteral("N_HQ_PJGL;1"),
                                     {QStringLiteral("@Mode"), QStringLiteral("@ID"), QStringLiteral("@PJGLNO"), QStringLiteral("@dcID"),
                                      QStringLiteral("@Total"), QStringLiteral("@ToDate"), QStringLiteral("@Memo"),
                                      QStringLiteral("@Finish")},
                                     {QStringLiteral("S"), 0, QString(), f.partner, 0, f.date, QString(), f.finished}, rows);
    QList<BankBill> bills;
    // A failed call and a filter without matches both give an empty list.
    if (code < 0)
        return bills;
    auto text = [&](qsizetype r, const char16_t* name) { return rows.value(r, rows.fieldIndex(name)).toString().trimmed(); };
    // The values fill BankBill by position, so their order must follow the struct's declaration. A
    // Finish other than 1 counts as open.
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        bills.append({rows.value(r, rows.fieldIndex(u"ID")).toLongLong(), text(r, u"PJGLNO"), text(r, u"ctionname"), text(r, u"ToDate"),
                      text(r, u"Memo"), moneyUnits(rows.value(r, rows.fieldIndex(u"Total"))),
                      rows.value(r, rows.fieldIndex(u"Finish")).toInt() == 1});
    return bills;
}

bool addBankBill(forms::DataModuleCalls& dm, const BankBill& bill)
{
    BankBill b = bill;
    b.id = 0;
    const int code = call(dm, u'I', b, 0);
    const QString refusal = code == -102 ? QStringLiteral("数据库中已有相同的票号，不能添加。")
        : code == -101                   ? QStringLiteral("新增票据错误，请重新添加。")
                                         : QString();
    // Only the two codes above have a message; for the others the sign decides, so 0 gives true.
    if (refusal.isEmpty())
        return code >= 0;
    forms::ShowMsg(refusal, QString(), forms::TMsgKind::mkInformation, forms::TMsgButtons(forms::TMsgButton::mbtOK));
    return false;
}

int changeBankBill(forms::DataModuleCalls& dm, const BankBill& bill)
{
    return call(dm, u'U', bill, 0);
}

// Only the ID is filled in; the texts go out blank and the total as 0.
int completeBankBill(forms::DataModuleCalls& dm, qint64 id)
{
    return call(dm, u'F', BankBill{id}, 1);
}

int deleteBankBill(forms::DataModuleCalls& dm, qint64 id)
{
    return call(dm, u'D', BankBill{id}, 1);
}

} // namespace ledra::cashier
