/*
 * Shows the open consignment amounts per partner as a tree of classes or as a flat list. Each view
 * has its own stored procedure; m_listMode remembers the chosen view, and ProcName is set before a
 * move in the tree or a change of view. AfterQuery filters the fetched rows by the check box, and
 * updateButtons keeps two captions in step with the tree level and the view. A class is walked
 * into, while a partner without members opens its ledger.
 */
#include "modules/receivables/TfrmCommissionQuery.h"

#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "forms/base/core/FormRules.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

const QString kTreeProcedure = QStringLiteral("Suc_BB_Wstdwcx");
const QString kListProcedure = QStringLiteral("Suc_BB_Wstdwcxlb");

forms::QueryDescription consignmentPartnerDescription(client::TdmClient& dm, bool customers)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmCommissionQuery");
    d.functionCaption = customers ? s(u"委托客户查询") : s(u"受托供应商查询");
    d.title = customers ? s(u"委托应收查询") : s(u"受托应付查询");
    d.helpTopic = customers ? s(u"业务处理/业务处理/销售单据/委托代销业务") : s(u"业务处理/业务处理/进货单据/受托代销业务");
    d.procedure = kTreeProcedure;
    // The side goes to the procedure twice, as the letter C or S and as 1 or 0 in btIsClient. Both
    // come from the same flag, so they agree.
    d.presets = {{btCMode, customers ? s(u"C") : s(u"S")},
                 {btBtype, QStringLiteral("00000")},
                 {btIsClient, customers ? 1 : 0},
                 {btOperator, dm.login().LoginOperatorId}};
    d.treeSlot = btBtype;
    d.columns = consignmentPartnerColumns(dm, customers);
    return d;
}

} // namespace

forms::QueryColumns consignmentPartnerColumns(client::TdmClient& dm, bool customers)
{
    forms::QueryColumns c;
    c.bindings = {s(u"单位编号;ACODE"), s(u"单位全名;wh_mc"), s(u"金额1;TOTAL1"), s(u"金额2;TOTAL2"),
                  s(u"数量;QTY"),       s(u"ID号;dataid"),    s(u"儿子数;child")};
    c.shown = {s(u"行号;FIX"), s(u"单位编号"), s(u"单位全名"), s(u"金额1;") + dm.GetLibString(1677)};
    // Suppliers get no column for TOTAL2, but the field stays bound, and the zero filter in
    // AfterQuery reads it for both sides.
    if (customers)
        c.shown.append(s(u"金额2;") + dm.GetLibString(1678));
    c.costKinds = {419};
    return c;
}

// A side other than C is taken as S, in the description and in m_side alike, so the two cannot
// disagree.
TfrmCommissionQuery::TfrmCommissionQuery(client::TdmClient& dm, QChar side, QWidget* parent)
    : TfrmQueryWindow(dm, consignmentPartnerDescription(dm, side == u'C'), parent)
    , m_dm(dm)
    , m_side(side == u'C' ? u'C' : u'S')
{
    // Ticked: partners whose amounts are all zero are left out.
    GCheckBox1 = new QCheckBox(dm.GetLibString(1705), ToolBar);
    GCheckBox1->setObjectName(QStringLiteral("GCheckBox1"));
    // The box is ticked before its signal is connected, so setting the start value does not run
    // the filter while there is no result.
    GCheckBox1->setChecked(true);
    ToolBar->addWidget(GCheckBox1);
    // The filter works on rows already fetched, so toggling the box needs no new query.
    connect(GCheckBox1, &QCheckBox::toggled, this, [this](bool) { AfterQuery(); });
    AddCommand(QStringLiteral("tbDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    btnList = AddCommand(QStringLiteral("ToolButton1"), QStringLiteral("列表"), gbtList, [this] { SwitchList(); });
    AddPrintAndHelp();
    btnClose = AddCommand(QStringLiteral("tbClose"), QStringLiteral("关闭"), gbtClose, [this] { CloseOrLeave(); });
}

void TfrmCommissionQuery::AfterQuery()
{
    // GCheckBox1 is null until the constructor has made it. Without the box, or with it unticked,
    // the empty predicate shows all rows.
    if (!GCheckBox1 || !GCheckBox1->isChecked()) {
        ShowRowsWhere({});
        return;
    }
    ShowRowsWhere([](const DataPacket& rows, qsizetype r) {
        // One figure other than zero is enough to keep the row: amounts of 0 and 0 with a quantity
        // of 5 stay, and so does a negative amount.
        for (const char* field : {"TOTAL1", "TOTAL2", "QTY"}) {
            const QVariant v = rows.value(r, rows.fieldIndex(QString::fromLatin1(field)));
            if (v.userType() == qMetaTypeId<Decimal>() ? !v.value<Decimal>().isZero() : v.toDouble() != 0)
                return true;
        }
        return false;
    });
}

void TfrmCommissionQuery::updateButtons()
{
    btnClose->setText(Tree().atTop() ? QStringLiteral("关闭") : QStringLiteral("退出"));
    btnList->setText(m_listMode ? QStringLiteral("分组") : QStringLiteral("列表"));
}

void TfrmCommissionQuery::RowDoubleClicked()
{
    if (CurrentId().isEmpty())
        return;
    // Only a row without members gets as far as the rights check, where no answer counts as
    // permission.
    if (CurrentSons() != 0) {
        // A class opens in the tree, also from the list.
        ProcName = kTreeProcedure;
        // m_listMode is left alone, so a class opened from the list still shows 分组 on the button,
        // and CloseOrLeave returns to the list procedure.
        WalkDown();
        updateButtons();
    } else if (forms::detailRightVisible(DetailRights, DetailRightFlags, gbtSubsidiaryLedger).value_or(true)) {
        OpenDetail();
    }
}

void TfrmCommissionQuery::CloseOrLeave()
{
    if (Tree().atTop()) {
        close();
        return;
    }
    // The procedure is chosen before the step up so that the upper level is fetched in the view
    // the user had picked.
    ProcName = m_listMode ? kListProcedure : kTreeProcedure;
    WalkUp();
    updateButtons();
}

void TfrmCommissionQuery::SwitchList()
{
    m_listMode = !m_listMode;
    ProcName = m_listMode ? kListProcedure : kTreeProcedure;
    updateButtons();
    Query();
}

void TfrmCommissionQuery::OpenDetail()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    // A ledger belongs to a single partner, so a class gets a message instead.
    if (CurrentSons() > 0) {
        Inform(m_dm.GetServerMessage(2101));
        return;
    }
    // Only entries 0 and 2 are filled, the marker text and the partner's id; the others stay
    // empty. The letter W opens the customer ledger and R the supplier one.
    std::array<QString, 13> texts;
    texts[0] = QStringLiteral("WTSTBTYPE");
    texts[2] = id;
    forms::drill::openLedger(customers() ? u'W' : u'R', 0, 0, texts);
}

TfrmCommissionQuery* ShowConsignmentARAPQuery(client::TdmClient& dm, QChar side)
{
    auto* window = new TfrmCommissionQuery(dm, side);
    forms::ShowMdiChild(window);
    // The presets of the description are enough for the first query, so no conditions are asked.
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::receivables
