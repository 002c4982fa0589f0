/*
 * Reads what a custom bill type needs from the database: its header settings, and the items a row
 * can take. SelectCustomBillItem runs the picker form modally, which loads its rows while it is
 * constructed and keeps the taken row in `chosen`; that record reaches the caller only when the
 * form is accepted. loadCustomBill works on its own, with one query by bill type.
 */
#include "modules/bills/BillCustomItems.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::bills {

TfrmSelectCustomVch::TfrmSelectCustomVch(client::TdmClient& dm, int billstyle, const QString& direct, QWidget* parent)
    : TfrmRowPicker(dm, QStringLiteral("自定义单据选择"),
                    {QStringLiteral("行号;FIX"), QStringLiteral("字符串1;项目编号"), QStringLiteral("字符串2;项目名称"),
                     QStringLiteral("科目全名")},
                    {QStringLiteral("单据类型;billstyle"), QStringLiteral("字符串1;PrjaCode"), QStringLiteral("字符串2;Prjwh_mc"),
                     QStringLiteral("科目全名;ationname"), QStringLiteral("科目ID;acid")},
                    parent)
{
    setObjectName(QStringLiteral("frmSelectCustomVch"));
    client::ClientDataSet rows(QStringLiteral("cdsCustomItems"));
    dm.OpenSQLData(QStringLiteral("SelectCustomBillItem"), rows,
                   {{QStringLiteral("billstyle"), billstyle}, {QStringLiteral("direct"), direct}});
    showRows(rows.data());
    // An item without an account cannot be taken.
    canChoose = [this](int row) { return !cell(QStringLiteral("科目ID"), row).isEmpty(); };
    // The braces fill TCustomBillDetail by position, so this order must follow the struct's
    // fields: type 0, empty direction, code, name, account ID, account name.
    onChoose = [this](int row) {
        chosen = {0,
                  QString(),
                  cell(QStringLiteral("字符串1"), row),
                  cell(QStringLiteral("字符串2"), row),
                  cell(QStringLiteral("科目ID"), row),
                  cell(QStringLiteral("科目全名"), row)};
    };
}

bool SelectCustomBillItem(client::TdmClient& dm, TCustomBillDetail& detail, QWidget* parent)
{
    TfrmSelectCustomVch form(dm, detail.BillStyle, detail.Direct, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The whole record is replaced, type and direction included, so a caller reusing `detail` for
    // another pick must set those two again. A cancelled form leaves it untouched.
    detail = form.chosen;
    return true;
}

TCustomBill loadCustomBill(client::TdmClient& dm, int billstyle)
{
    TCustomBill c;
    c.BillStyle = billstyle;
    client::ClientDataSet rows(QStringLiteral("cdsCustomBill"));
    dm.OpenSQLData(QStringLiteral("BillEntry.CustomHeader"), rows, {{QStringLiteral("billstyle"), billstyle}});
    // Without a settings record the result carries just the bill type, with its text fields still
    // empty.
    if (rows.data().rowCount() == 0)
        return c;
    rows.first();
    c.Direct = rows.fieldByName(u"ZDR_name2").asString().trimmed();
    c.AcID = rows.fieldByName(u"ZDR_name3").asString().trimmed();
    c.AcName = rows.fieldByName(u"AcName").asString().trimmed();
    c.Summary = rows.fieldByName(u"ZY").asString().trimmed();
    return c;
}

} // namespace ledra::bills
