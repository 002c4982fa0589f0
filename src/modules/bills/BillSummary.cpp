// The bill's summary and date: the default summary (the type's summary
// template with the header's and the first rows' names put in for its
// markers) and the new number a changed date gives.
#include "modules/bills/BillDocument.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillReceiptTypes.h"
#include "modules/bills/BillRowFill.h"
#include "modules/bills/BillTypeSets.h"
#include "session/TdmClient.h"

namespace ledra::bills {
namespace {

constexpr int kGoodsNameKind = 2;    // 商品全名
constexpr int kAccountNameKind = 55; // 科目全名
constexpr int kGoodsNameColumn = 9;
constexpr int kAccountNameColumn = 5;
constexpr int kDefaultSummaryOption = 6;

bool receiptOrPayment(int billstyle)
{
    return billstyle == 4 || billstyle == 66;
}

} // namespace

// Looks from row 1 down for the first row whose filledKind cell is not blank, then gives the text
// of columnNo in that row. Only the first cell is tested, so the text itself may be empty; with no
// filled row the result is empty.
QString BillDocument::firstRowText(int filledKind, int columnNo) const
{
    for (int r = 1; r < m_main.RowCount(); ++r)
        if (!m_main.GetCell(filledKind, r).trimmed().isEmpty())
            return columnValueText(false, r, columnNo);
    return {};
}

QString BillDocument::defaultSummary() const
{
    // Without a template number the text starts empty, and only the order prefix below can still
    // add to it.
    QString text = m_layout.zyno > 0 ? m_dm.GetServerMessage(m_layout.zyno) : QString();
    const int b = m_billstyle;
    // Decides which warehouse #stion# stands for: the second when its field is visible, except in
    // bills 17 and 48, which use the first.
    const bool secondStore = m_form.head[hfWarehouse2].visible && b != 17 && b != 48;
    QString total;
    QString detailType;
    // Bills 4 and 66 take the total from the header's account total and look up the detail type by
    // its number; the others compute the footer.
    if (receiptOrPayment(b)) {
        total = formatFloat(u"0.00", StrToMoney(headValue(hfAccountTotal)));
        if (m_form.head[hfDetailType].visible)
            for (const ReceiptType& t : LoadDetailTypes(m_dm, b))
                if (t.no == receiptType())
                    detailType = t.name;
    } else {
        // What the footer's 合计 shows.
        FooterInputs in;
        in.oddment = StrToMoney(headValue(hfOddment));
        in.accountTotal = StrToMoney(headValue(hfAccountTotal));
        in.settledReceivable = StrToMoney(m_settledReceivable);
        total = RoundTo4Str(computeFooter(*this, in).total);
    }
    // Bills 4, 66 and 77 name the account in the header; for the others it comes from the first
    // row with an account.
    const QString account = receiptOrPayment(b) || b == 77 ? headText(hfAccount) : firstRowText(kAccountNameKind, kAccountNameColumn);
    const std::pair<const char16_t*, QString> markers[] = {
        {u"#ction#", headText(hfPartner)},
        {u"#etype#", headText(hfEmployee)},
        {u"#stion#", headText(secondStore ? hfWarehouse2 : hfWarehouse)},
        {u"#dtype#", headText(hfDepartment)},
        {u"#gtion#", firstRowText(kGoodsNameKind, kGoodsNameColumn)},
        {u"#total#", total},
        {u"#atype#", account},
        {u"#TS_type#", receiptOrPayment(b) ? detailType : QString()},
    };
    // A marker with an empty value is simply removed from the text.
    for (const auto& [marker, value] : markers)
        text.replace(QString::fromUtf16(marker), value, Qt::CaseInsensitive);
    // Added after the markers are replaced, so the relation number is not searched for markers.
    if (inSet(m_sourceBillstyle, BillTypeSet::Order))
        text = QStringLiteral("订单号:【") + headValue(hfRelationNo) + QStringLiteral("】") + text;
    return text;
}

// A typed summary wins; the default one needs both a blank field and the system option. With the
// option off, the field is returned as it stands.
QString BillDocument::summaryText() const
{
    const QString typed = headValue(hfSummary);
    if (typed.trimmed().isEmpty() && m_dm.SysOption(kDefaultSummaryOption))
        return defaultSummary();
    return typed;
}

// Returns true only if a new number was assigned. Leaving the field with the same date, or in a
// bill that is neither new nor a draft, keeps the number.
bool BillDocument::billDateLeft()
{
    const BillStatus status = m_state.billStatus();
    if ((status != bsNew && status != bsDraft) || headValue(hfBillDate).trimmed() == m_enteredBillDate)
        return false;
    m_enteredBillDate = headValue(hfBillDate).trimmed();
    assignBillNumber();
    return true;
}

void BillDocument::billDatePicked(const QDate& day)
{
    const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
    setHeadValue(hfBillDate, text, text);
    // Remembering the picked date makes a later billDateLeft see no change, so one pick doesn't
    // assign a second number.
    m_enteredBillDate = text;
    assignBillNumber();
}

} // namespace ledra::bills
