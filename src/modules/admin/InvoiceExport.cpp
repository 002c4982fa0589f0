/*
 * Lists the bills of a date range and appends chosen ones, as cp936 text, to one file in the
 * program folder. load() fills the public rows list, and exportRows() walks a 0-based range of it,
 * so load() has to run first. Each sales bill goes to exportBill(), which gathers the header data
 * with several queries, checks it, then writes the header and the goods lines. Its Outcome steers
 * the loop: Exported counts the bill, BillError asks whether to go on, Stop ends the run.
 */
#include "modules/admin/InvoiceExport.h"

#include "common/error/UserError.h"
#include "common/exchange/BillTextFile.h"
#include "common/exchange/InvoiceFile.h"
#include "common/format/FileRoutines.h"
#include "common/numeric/Decimal.h"
#include "common/text/Cp936.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QFile>

namespace ledra::admin {
namespace {

constexpr int kSalesBill = 11;

// The refusals of the export. The old program's message numbers for them
// (2254 to 2260) are other areas' messages in this system.
const QString kCannotCreate = QStringLiteral("不能建立文件。");
const QString kCannotOpen = QStringLiteral("不能打开文件写入。");
const QString kWrongTaxRate = QStringLiteral("商品的税率只能是 17%、13% 或 6%。");
const QString kNoBankAccount = QStringLiteral("客户没有银行账号。");
const QString kNoAddress = QStringLiteral("客户没有地址和电话。");
const QString kNoTaxNumber = QStringLiteral("客户没有税号。");
const QString kNoShortNumber = QStringLiteral("单据编号不能作为发票的单据号。");

void notice(const QString& text)
{
    forms::ShowMsg(text, {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// True for the OK button alone; whatever else ShowMsg returns counts as a no.
bool goOn(const QString& text)
{
    return forms::ShowMsg(text, {}, forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// A string goes through Decimal::parse even if Qt could convert it itself. Text that does not
// parse becomes the default Decimal, so a bad cell raises no error here.
Decimal decimalOf(const QVariant& v)
{
    return v.canConvert<Decimal>() && v.typeId() != QMetaType::QString ? v.value<Decimal>()
                                                                       : Decimal::parse(v.toString()).value_or(Decimal());
}

} // namespace

InvoiceExport::InvoiceExport(client::TdmClient& dm)
    : m_dm(dm)
{
}

QString InvoiceExport::filePath()
{
    return GetExeDir() + QStringLiteral("/bill.txt");
}

bool InvoiceExport::load(const QString& beginDate, const QString& endDate)
{
    // The list is emptied before the call, so after a refusal it stays empty and shows no bills of
    // an earlier date range.
    rows.clear();
    client::ClientDataSet list;
    try {
        m_dm.OpenProcData(QStringLiteral("Suc_Querysd_lead_0001"),
                          {QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"), QStringLiteral("@Draft")}, {beginDate, endDate, 3},
                          list);
    } catch (const UserError& e) {
        notice(e.message());
        return false;
    }
    const DataPacket& d = list.data();
    const auto t = [&](qsizetype r, const char16_t* f) { return d.value(r, d.fieldIndex(f)).toString().trimmed(); };
    // The values are matched to the members of InvoiceListRow by position, so a new member there
    // needs its value at the same place here. Fields are found by name in the packet, which leaves
    // the column order of the procedure free.
    for (qsizetype r = 0; r < d.rowCount(); ++r)
        rows.append({t(r, u"Date"), t(r, u"Number"), t(r, u"CDJtype"), billfile::cellText(d.value(r, d.fieldIndex(u"Total"))), t(r, u"ZY"),
                     t(r, u"eType"), t(r, u"ZDR_name1"), d.value(r, d.fieldIndex(u"dcode")).toLongLong(),
                     int(d.value(r, d.fieldIndex(u"billstyle")).toLongLong()), t(r, u"Red_ndx")});
    return true;
}

int InvoiceExport::exportRows(int first, int last)
{
    // An empty list ends here too: with no rows, last = 0 is already not below the size of 0. No
    // question and no closing message appear then.
    if (first < 0 || last >= rows.size() || first > last)
        return 0;
    if (!goOn(QStringLiteral("确认要导出选中的单据吗？")))
        return 0;
    const QString goOnText = QStringLiteral("按确定将继续，取消将退出。");
    int exported = 0;
    // With rows 0 to 2 where row 1 is not a sales bill, row 0 is exported, row 1 brings a
    // question, and OK there leads on to row 2, giving a count of 2. Cancel would end the loop
    // with 1. Bills already written stay in the file either way.
    for (int i = first; i <= last; ++i) {
        const InvoiceListRow& row = rows.at(i);
        if (row.billstyle != kSalesBill) {
            if (!goOn(QStringLiteral("单据：") + row.number + QStringLiteral("不是销售单,无法导出。") + goOnText))
                break;
            continue;
        }
        const Outcome o = exportBill(row);
        if (o == Outcome::Stop)
            break;
        if (o == Outcome::Exported) {
            ++exported;
            continue;
        }
        const QString failed = QStringLiteral("单据：") + row.number + QStringLiteral("导出错误，错误原因如前所示。");
        // With a single row there is nothing to go on with, so the failure is told without a
        // question.
        if (first == last) {
            notice(failed);
            break;
        }
        if (!goOn(failed + goOnText))
            break;
    }
    if (exported > 0)
        notice(QStringLiteral("成功导出%1张单据，文件名称：%2").arg(exported).arg(filePath()));
    else
        notice(QStringLiteral("成功导出0张单据。"));
    return exported;
}

InvoiceExport::Outcome InvoiceExport::exportBill(const InvoiceListRow& row)
{
    const QString name = filePath();
    QFile file(name);
    // Opening with WriteOnly alone truncates, so it is done just when the file does not exist yet,
    // to create it. The second open below uses Append, which keeps the bills of earlier exports.
    // The QFile closes itself on every return.
    if (!file.exists() && !file.open(QIODevice::WriteOnly)) {
        notice(u'<' + name + u'>' + kCannotCreate);
        return Outcome::Stop;
    }
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        notice(u'<' + name + u'>' + kCannotOpen);
        return Outcome::Stop;
    }
    const auto append = [&](const QString& text) { file.write(cp936::encode(text)); };
    append(invoicefile::billMarker());

    // The header record from the bill, its partner, employees, goods and the system text.
    invoicefile::Header h;
    try {
        client::ClientDataSet bill, partner, goods, systemText;
        if (!m_dm.OpenSQLData(QStringLiteral("InvoiceExport.Bill"), bill, {{QStringLiteral("dcode"), row.dcode}}))
            return Outcome::Stop;
        // The columns of these queries are read by position. For the bill they are number, date,
        // partner id, accountant id and employee id, so changing the order in the stored SQL would
        // mix up the header without any error.
        const DataPacket& b = bill.data();
        h.shortNumber = invoicefile::shortNumber(b.value(0, 0).toString());
        h.billDate = b.value(0, 1).toString();
        if (!m_dm.OpenSQLData(QStringLiteral("InvoiceExport.Partner"), partner, {{QStringLiteral("id"), b.value(0, 2).toString()}}))
            return Outcome::Stop;
        const DataPacket& p = partner.data();
        h.partnerName = p.value(0, 0).toString();
        h.taxNumber = p.value(0, 1).toString();
        h.addressAndPhone = p.value(0, 2).toString() + p.value(0, 3).toString();
        h.bankAccount = p.value(0, 4).toString();
        h.partnerNote = p.value(0, 5).toString();
        // An employee query that returns false does not stop the export: a single space stands in
        // for the name.
        const auto employee = [&](const QString& id) {
            client::ClientDataSet e;
            return m_dm.OpenSQLData(QStringLiteral("InvoiceExport.Employee"), e, {{QStringLiteral("id"), id}})
                ? e.data().value(0, 0).toString()
                : QStringLiteral(" ");
        };
        h.accountant = employee(b.value(0, 3).toString());
        h.employee = employee(b.value(0, 4).toString());
        if (!m_dm.OpenSQLData(QStringLiteral("InvoiceExport.GoodsNames"), goods, {{QStringLiteral("dcode"), row.dcode}}))
            return Outcome::Stop;
        QStringList names;
        for (qsizetype r = 0; r < goods.data().rowCount(); ++r)
            names << goods.data().value(r, 0).toString();
        // The count comes from the names query because the header is written before the goods
        // lines are loaded.
        h.rowCount = int(names.size());
        h.goodsNames = names.join(u',');
        if (!m_dm.OpenSQLData(QStringLiteral("InvoiceExport.SystemText"), systemText))
            return Outcome::Stop;
        h.systemText = systemText.data().value(0, 0).toString();
    } catch (const UserError& e) {
        notice(e.message());
        return Outcome::Stop;
    }
    QString reason;
    // The first missing item decides the message, so a partner lacking both tax number and bank
    // account is told about the tax number. Address and phone were joined above, so one of the two
    // is enough to pass.
    if (h.shortNumber.isEmpty())
        reason = kNoShortNumber;
    else if (h.taxNumber.isEmpty())
        reason = QStringLiteral("错误原因：") + kNoTaxNumber;
    else if (h.addressAndPhone.isEmpty())
        reason = QStringLiteral("错误原因：") + kNoAddress;
    else if (h.bankAccount.isEmpty())
        reason = QStringLiteral("错误原因：") + kNoBankAccount;
    if (!reason.isEmpty()) {
        notice(reason);
        return Outcome::BillError;
    }
    append(invoicefile::headerLine(h) + QStringLiteral("\r\n"));

    client::ClientDataSet lines;
    try {
        // Here a negative return code also ends the run, besides a thrown UserError.
        if (m_dm.OpenProcData(QStringLiteral("Suc_Load_djForJS"), {QStringLiteral("@zdy1"), QStringLiteral("@dcode")},
                              {QStringLiteral("dly"), row.dcode}, lines)
            < 0)
            return Outcome::Stop;
    } catch (const UserError& e) {
        notice(e.message());
        return Outcome::Stop;
    }
    const DataPacket& d = lines.data();
    const auto v = [&](qsizetype r, const char16_t* f) { return d.value(r, d.fieldIndex(f)); };
    for (qsizetype r = 0; r < d.rowCount(); ++r) {
        // Rows with a blank scid produce no line and skip the tax check as well.
        if (v(r, u"scid").toString().trimmed().isEmpty())
            continue;
        // The values follow the member order of invoicefile::Row. UNIT 1 takes the name in
        // unit_mc1; any other value, such as 0 or 2, takes unit_mc2.
        invoicefile::Row line{v(r, u"Pwh_mc").toString(),
                              v(r, u"UNIT").toLongLong() != 1 ? v(r, u"unit_mc2").toString() : v(r, u"unit_mc1").toString(),
                              v(r, u"GG").toString(),
                              decimalOf(v(r, u"QTY")),
                              decimalOf(v(r, u"TOTAL")),
                              decimalOf(v(r, u"TAX")),
                              decimalOf(v(r, u"HS_TOTAL")),
                              decimalOf(v(r, u"Agi")),
                              decimalOf(v(r, u"AgiPRICE"))};
        // The rate is checked before its line is written, and the first rate refused ends this
        // bill as a BillError, which lets exportRows() offer the next one.
        if (!invoicefile::isInvoiceTaxRate(line.taxRate)) {
            notice(kWrongTaxRate);
            return Outcome::BillError;
        }
        append(invoicefile::rowLine(line) + QStringLiteral("\r\n"));
    }
    return Outcome::Exported;
}

} // namespace ledra::admin
