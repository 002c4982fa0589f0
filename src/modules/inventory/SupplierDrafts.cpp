/*
 * Turns lines with confirmed quantities into purchase drafts, one per supplier. confirmQuantity
 * keeps a line's text and amount in step when a quantity is entered; makeSupplierDrafts later
 * checks the lines, asks for warehouse, kind and confirmation, and walks the suppliers found by
 * draftSuppliers. For each one fillSupplierDraft builds the header and rows, then the draft is
 * numbered and saved. Suppliers and quantities are trimmed wherever they are tested, so stray
 * blanks neither split a supplier nor count as a quantity.
 */
#include "modules/inventory/SupplierDrafts.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "modules/bills/BillStorage.h"
#include "modules/bills/BillStyle.h"
#include "session/TdmClient.h"

#include <QtCore/QDateTime>

#include <cmath>

namespace ledra::inventory {

namespace {

constexpr double kDraftTax = 17;
constexpr int kMaxConfirmedLength = 10;
constexpr int kMaxSuppliers = 3001;

double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

// The text is kept as typed apart from outer blanks, while the amount comes from its parsed value:
// "12" at price 2.5 gives 30, "-3" gives "0" and amount 0. Clearing is not the same as zero: an
// empty text takes the line out of the drafts, "0" leaves it in.
void confirmQuantity(SupplierDraftLine& line, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        line.confirmed.clear();
        line.amount.clear();
        return;
    }
    const double qty = StrToFloat4B(text.trimmed());
    if (qty < 0) {
        line.confirmed = QStringLiteral("0");
        line.amount = RoundTo4Str(0);
        return;
    }
    line.confirmed = text.trimmed();
    line.amount = RoundTo4Str(round4(qty * line.price));
}

// The ids are returned trimmed, the form fillSupplierDraft compares with, so its supplier argument
// must come from here or be trimmed too. Once kMaxSuppliers are collected, further ones are left
// out without a notice.
QStringList draftSuppliers(const QList<SupplierDraftLine>& lines)
{
    QStringList out;
    for (const SupplierDraftLine& l : lines)
        if (const QString s = l.supplier.trimmed(); !s.isEmpty() && !out.contains(s) && out.size() < kMaxSuppliers)
            out.append(s);
    return out;
}

int draftableRows(const QList<SupplierDraftLine>& lines)
{
    int n = 0;
    for (const SupplierDraftLine& l : lines)
        n += !l.supplier.trimmed().isEmpty() && !l.confirmed.trimmed().isEmpty() ? 1 : 0;
    return n;
}

bool confirmedTooLong(const QList<SupplierDraftLine>& lines)
{
    for (const SupplierDraftLine& l : lines)
        if (l.confirmed.trimmed().size() > kMaxConfirmedLength)
            return true;
    return false;
}

int supplierDraftBillType(int choice)
{
    // Anything but 2 gives 34; makeSupplierDrafts lets only 1 and 2 get this far.
    return choice == 2 ? 150 : 34;
}

bool fillSupplierDraft(const SupplierDraftHead& head, const QString& supplier, const QList<SupplierDraftLine>& lines,
                       bills::TBillTitleData& title, bills::TBillDetailDatas& details)
{
    // Both outputs are reset first, so nothing of an earlier draft survives in them; a false
    // result leaves a filled header without rows.
    details.Clear();
    title = bills::TBillTitleData{};
    title.billstyle = head.billType;
    title.Date = head.date;
    title.dcid = supplier;
    title.zcid = head.operatorId;
    title.ccid = head.store;
    title.ZDR = head.operatorId;
    title.ZY = head.summary;
    title.BZ = 0;
    title.Red_Z = QStringLiteral("F");
    title.proctid = head.department;
    title.Period = head.period;
    for (const SupplierDraftLine& l : lines) {
        if (l.supplier.trimmed() != supplier || l.confirmed.trimmed().isEmpty())
            continue;
        bills::TBillDetailData& row = *details.Add();
        row.dcode = 0;
        row.billstyle = head.billType;
        row.Date = head.rowDate;
        row.Period = head.period;
        row.dcid = supplier;
        row.ccid = head.store;
        row.scid = l.goods.trimmed();
        row.Unit = 1;
        row.Qty = StrToFloat4B(l.confirmed.trimmed());
        row.Price = l.price;
        row.Total = round4(row.Qty * row.Price);
        row.agi = 1;
        row.agiPrice = row.Price;
        row.agiTotal = row.Total;
        row.Tax = kDraftTax;
        // The tax of the row's amount and the amount with tax.
        row.HS_Price = round4(row.Price * (1 + kDraftTax / 100));
        // For quantity 3 at price 10: Total 30, HS_Price 11.7, HS_Total 5.1 (the tax alone) and
        // CJ_Total 35.1.
        row.HS_Total = round4(row.Total * kDraftTax / 100);
        row.CJ_Total = round4(row.Total * (1 + kDraftTax / 100));
        row.UsedType = 1;
    }
    return details.Count() > 0;
}

int makeSupplierDrafts(client::TdmClient& dm, const QList<SupplierDraftLine>& lines, const SupplierDraftQuestions& ask,
                       const QString& billSummary, const QString& orderSummary)
{
    const QString department = dm.SQLFirstValue(QStringLiteral("BillEntry.EmployeeDepartment"),
                                                {{QStringLiteral("id"), dm.login().LoginOperatorId}})
                                   .toString()
                                   .trimmed();
    if (confirmedTooLong(lines)) {
        ask.inform(QStringLiteral("数量超出范围，请输入正确的确认数量！"));
        return -1;
    }
    const QString store = ask.store();
    if (store.isEmpty())
        return -1;
    // Asked only once a warehouse is given; any answer but 1 or 2 ends the run with nothing saved.
    const int choice = ask.kind();
    if (choice != 1 && choice != 2)
        return -1;
    const QStringList suppliers = draftSuppliers(lines);
    if (draftableRows(lines) == 0) {
        ask.inform(QStringLiteral("请确保至少一行数据的“供应商全名”和“确认数量”不同时为空。"));
        return -1;
    }
    // This number includes suppliers without a confirmed line, so it can exceed the drafts made;
    // the question's second sentence tells the user so.
    const QString n = QString::number(suppliers.size());
    const int billType = supplierDraftBillType(choice);
    if (!ask.confirm(QStringLiteral("表格中有") + n + QStringLiteral("家供应商，系统将尝试生成") + n
                     + (billType == 150 ? QStringLiteral("张进货订单草稿。") : QStringLiteral("张进货单草稿。")) + u'\r'
                     + QStringLiteral("但其中只有“供应商全名”和“确认数量”都不为空的才能成功，确认吗?")))
        return -1;
    bills::TBills layout;
    layout.billstyle = billType;
    bills::LoadBillStyle(dm, layout);
    // Filled by position: the order must follow SupplierDraftHead. Two swapped texts, such as
    // store and operator, would still compile.
    const SupplierDraftHead head{dm.login().LoginDateText,
                                 dm.login().LoginDateText,
                                 billType,
                                 store,
                                 dm.login().LoginOperatorId,
                                 department,
                                 billType == 150 ? orderSummary : billSummary,
                                 dm.GetAccPeriod()};
    int saved = 0;
    for (const QString& supplier : suppliers) {
        bills::TBillTitleData title;
        bills::TBillDetailDatas details;
        // A supplier without a confirmed line has nothing to save (the save would refuse it).
        if (!fillSupplierDraft(head, supplier, lines, title, details))
            continue;
        // With both options on, a false answer here ends the whole loop, not just this supplier;
        // drafts already saved stay and are counted.
        if (dm.SysOption(13) && dm.SysOption(72) && !dm.GetVchNumber3(billType, dm.login().LoginDateText))
            break;
        title.Number = bills::MakeBillNumber(dm, layout, QDateTime(dm.login().LoginDate, QTime::currentTime()));
        // A failed save (negative) is only left out of the count, and the next supplier is still
        // tried. So 0 means the run finished without a draft, -1 that it stopped before the loop.
        if (bills::SaveBillDraftNotOrder(bills::processBillOf(dm), title, details) >= 0)
            ++saved;
    }
    ask.inform(QStringLiteral("总共有") + QString::number(saved) + QStringLiteral("张草稿成功生成，请检查。"));
    return saved;
}

} // namespace ledra::inventory
