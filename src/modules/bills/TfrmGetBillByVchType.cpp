#include "modules/bills/TfrmGetBillByVchType.h"

#include "common/misc/BasicTypes.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/ConditionProcedures.h"
#include "modules/bills/BillSourcePick.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::bills {

namespace {

bool isWarehouseBill(int type)
{
    return type >= 46 && type <= 49;
}

// The inbound types, whose amount tells the cost.
bool isInbound(int type)
{
    static const QList<int> inbound{14, 27, 29, 30, 34, 45, 46, 126, 140, 161, 162, 163, 167, 169};
    return inbound.contains(type);
}

QStringList visibleColumns(int source, int target)
{
    if (isOrderSource(source))
        return {QStringLiteral("行号;FIX"), QStringLiteral("日期"),     QStringLiteral("单据编号"),
                QStringLiteral("摘要"),     QStringLiteral("单位全名"), QStringLiteral("仓库全名"),
                QStringLiteral("经手人"),   QStringLiteral("制单人"),   QStringLiteral("单据类型")};
    QStringList shown{QStringLiteral("行号;FIX"), QStringLiteral("日期"), QStringLiteral("单据编号"), QStringLiteral("单据类型")};
    // A warehouse bill and the assemblies carry no amount worth choosing by.
    if (!isWarehouseBill(source) && !isWarehouseBill(target) && source != 16 && source != 17 && source != 139)
        shown.append(QStringLiteral("金额"));
    shown += {QStringLiteral("摘要"), QStringLiteral("经手人"), QStringLiteral("制单人")};
    return shown;
}

QStringList fieldMap(int source)
{
    if (isOrderSource(source))
        return {QStringLiteral("单内编;Dcode"),  QStringLiteral("日期;Date"),       QStringLiteral("单据编号;Number"),
                QStringLiteral("摘要;ZY"),       QStringLiteral("单位全名;bwh_mc"), QStringLiteral("仓库全名;kwh_mc"),
                QStringLiteral("经手人;ewh_mc"), QStringLiteral("制单人;owh_mc"),   QStringLiteral("单据类型;billstyle")};
    return {QStringLiteral("日期;Date"),        QStringLiteral("单据编号;Number"), QStringLiteral("字符串1;cDjType"),
            QStringLiteral("金额;total"),       QStringLiteral("摘要;ZY"),         QStringLiteral("经手人;eType"),
            QStringLiteral("制单人;ZDR_name1"), QStringLiteral("红冲;Red_Z"),      QStringLiteral("单据类型;billstyle"),
            QStringLiteral("单内编;dCode")};
}

} // namespace

TfrmGetBillByVchType::TfrmGetBillByVchType(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent)
    : TfrmRowPicker(dm, QStringLiteral("单据选择:") + dm.tables().billStyleName(conditions.integer(btVchType)),
                    visibleColumns(conditions.integer(btVchType), conditions.integer(btCustom25)), fieldMap(conditions.integer(btVchType)),
                    parent)
{
    setObjectName(QStringLiteral("frmGetBillByVchType"));
    Conditions = conditions;
    btnCancel->setText(QStringLiteral("关闭"));
    onChoose = [this](int row) { m_chosen = cell(QStringLiteral("单内编"), row).toInt(); };
    canChoose = [this](int row) { return cell(QStringLiteral("单内编"), row).toInt() > 0; };
}

int TfrmGetBillByVchType::reload()
{
    const int source = Conditions.integer(btVchType);
    client::ClientDataSet rows;
    const int code = forms::runConditionQuery(services(), sourceListProcedure(source), Conditions, rows, forms::RefusalStyle::Dialog);
    if (code < 0)
        return code;
    if (isInbound(source))
        showRows(rows.data(), {385});
    else
        showRows(rows.data());
    return code;
}

int SelectSourceBill(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent)
{
    TfrmGetBillByVchType form(dm, conditions, parent);
    if (form.reload() < 0)
        return 0;
    if (form.exec() != QDialog::Accepted)
        return 0;
    return form.chosenDcode();
}

} // namespace ledra::bills
