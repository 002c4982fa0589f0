/*
 * Builds the window of unsettled goods and reruns its query whenever the bill kind or the
 * conditions change. Both ways of changing it, SetBillKind and AskConditions, update the shared
 * Conditions first and call Query afterwards. ShowUnsettledGoodsDetail shows the window, asks for
 * the conditions and closes it again when they are cancelled.
 */
#include "modules/receivables/TfrmPNotBalanceQuery.h"

#include "controls/edits/Buttons.h"
#include "forms/conditions/TfrmCondBox.h"
#include "session/TdmClient.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

forms::QueryDescription unsettledDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmPNotBalanceQuery");
    d.functionCaption = s(u"未结算商品明细");
    d.title = dm.GetLibString(1672);
    d.procedure = QStringLiteral("Suc_BB_wjsspmx");
    // btLMode and btCustom01 start at 0, in step with m_billKind and the first entry of the box,
    // so the first query needs no call of SetBillKind.
    d.presets = {{btBtype, QStringLiteral("00000")},
                 {btEtype, QStringLiteral("00000")},
                 {btDtype, QStringLiteral("00000")},
                 {btLMode, 0},
                 {btCustom01, 0},
                 {btOperator, dm.login().LoginOperatorId}};
    // Pairs a column name with a field of the result. ID号 is bound to scid but is left out of the
    // shown list below.
    d.columns.bindings = {s(u"商品编号;ACODE"), s(u"商品全名;wh_mc"), s(u"型号;TYPE"),        s(u"规格;GG"),
                          s(u"产地;AREA"),      s(u"数量;QTY"),       s(u"成本金额;CBTOTAL"), s(u"成本单价;CBPRICE"),
                          s(u"单价;Hs_PRICE"),  s(u"金额;CJ_TOTAL"),  s(u"ID号;scid")};
    d.columns.shown = {s(u"行号;FIX"), s(u"商品编号"), s(u"商品全名"), s(u"型号"), s(u"规格"), s(u"产地"),
                       s(u"数量"),     s(u"成本金额"), s(u"成本单价"), s(u"单价"), s(u"金额")};
    return d;
}

// Partner, employee and department (button edits), then the period.
forms::TCondition unsettledConditions(client::TdmClient& dm)
{
    forms::TCondition c;
    c.Title = dm.GetLibString(1008);
    for (TBasicType kind : {btBtype, btEtype, btDtype}) {
        forms::TConditionItem item;
        item.BasicType = kind;
        item.ControlType = forms::TCondControl::ButtonEdit;
        item.DataType = forms::TCondDataType::dtString;
        c.Items.append(item);
    }
    for (TBasicType kind : {btDateBegin, btDateEnd}) {
        forms::TConditionItem item;
        item.BasicType = kind;
        item.ControlType = forms::TCondControl::Date;
        c.Items.append(item);
    }
    return c;
}

} // namespace

TfrmPNotBalanceQuery::TfrmPNotBalanceQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, unsettledDescription(dm), parent)
    , m_dm(dm)
{
    ToolBar->addWidget(new QLabel(dm.GetLibString(1668), ToolBar));
    // The entries are added before the signal is connected, because adding the first one moves the
    // index from -1 to 0 and would start a query during construction.
    lblBillType = new QComboBox(ToolBar);
    lblBillType->setObjectName(QStringLiteral("lblBillType"));
    lblBillType->addItems({dm.GetLibString(1669), dm.GetLibString(1670)});
    ToolBar->addWidget(lblBillType);
    connect(lblBillType, &QComboBox::currentIndexChanged, this, [this](int index) { SetBillKind(index); });
    AddCommand(QStringLiteral("tbnDate"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("tbnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

void TfrmPNotBalanceQuery::SetBillKind(int kind)
{
    // Also turns away the -1 that the box reports when it has no current entry.
    if (kind != 0 && kind != 1)
        return;
    // Keeps the box and the query in step with one run. SetBillKind(1) with the box at 0 moves the
    // box, its signal calls SetBillKind(1) again, and that inner call finds them equal and
    // queries; the outer call just returns.
    if (lblBillType->currentIndex() != kind) {
        lblBillType->setCurrentIndex(kind); // comes back here
        return;
    }
    m_billKind = kind;
    // Both conditions carry the kind and must change together.
    Conditions.set(btLMode, kind);
    Conditions.set(btCustom01, kind);
    Query();
}

bool TfrmPNotBalanceQuery::AskConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, unsettledConditions(m_dm), UnitType))
        return false;
    Query();
    return true;
}

void ShowUnsettledGoodsDetail(client::TdmClient& dm)
{
    auto* window = new TfrmPNotBalanceQuery(dm);
    forms::ShowMdiChild(window);
    // A cancelled dialog closes the window before any query has run.
    if (!window->AskConditions()) {
        window->close();
        return;
    }
    window->EndSetup();
}

} // namespace ledra::receivables
