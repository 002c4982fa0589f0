/*
 * Lists the bill lines of a batch, for book stock or warehouse stock depending on the kind given
 * at creation. The condition dialog fills the shared conditions, and OpenQuery turns the kind and
 * the whole-number check box into one mode number just before the base class runs the procedure.
 * Reversed lines are fetched with the rest and hidden or shown in the grid, so that choice needs
 * no new query.
 */
#include "modules/inventory/TfrmQryBlockNo.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/inventory/StockDrills.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kBillKind = 97;

forms::QueryDescription batchTrackDescription(client::TdmClient& dm, const QString& kind)
{
    // Anything but "2" counts as book stock; the constructor reduces the kind by the same test, so
    // captions and query mode agree.
    const bool book = kind != u"2";
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryBlockNo");
    d.functionCaption = book ? QStringLiteral("商品批号跟踪") : QStringLiteral("仓库批号跟踪");
    d.title = book ? QStringLiteral("商品批号跟踪") : dm.GetLibString(2870);
    d.procedure = QStringLiteral("p_jxc_GetProductTrack");
    d.helpTopic = book ? QStringLiteral("进销存管理/库存/商品批号管理") : QStringLiteral("仓库管理(n)/业务查询/仓库库存查询");
    d.presets = {{btPtype, QString()},
                 {btCustom01, QString()},
                 {btDateBegin, dm.GetCurPeriodBegin()},
                 {btDateEnd, dm.GetCurPeriodEnd()},
                 {btOperator, dm.login().LoginOperatorId}};
    d.columns.bindings = {QStringLiteral("日期;Date"),         QStringLiteral("单据编号;Number"),   QStringLiteral("摘要;ZY"),
                          QStringLiteral("单据备注;DetailZY"), QStringLiteral("单位全名;Bwh_mc"),   QStringLiteral("数量;Qty"),
                          QStringLiteral("批号;KC_SP_BH"),     QStringLiteral("生产日期;KC_SC_RQ"), QStringLiteral("仓库全名;Kwh_mc"),
                          QStringLiteral("单内编;dCode"),      QStringLiteral("红冲;red_ndx")};
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("单据编号"), QStringLiteral("摘要"),
                       QStringLiteral("单据备注"), QStringLiteral("单位全名"), QStringLiteral("数量"),
                       QStringLiteral("批号"),     QStringLiteral("生产日期"), QStringLiteral("仓库全名;仓库全名")};
    return d;
}

} // namespace

forms::TCondition batchTrackConditions()
{
    forms::TCondition c = pickAndDatesConditions(btPtype, TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect, 1008);
    c.ImageIndex = 1;
    forms::TConditionItem batch;
    batch.BasicType = btCustom01;
    batch.ControlType = forms::TCondControl::PlainEdit;
    batch.DataType = forms::TCondDataType::dtString;
    batch.CustomCaptionNo = 1410;
    // Position 1 puts the batch number right behind the goods pick, ahead of the items that
    // followed it.
    c.Items.insert(1, batch);
    forms::TConditionItem whole;
    whole.BasicType = btCMode;
    whole.ControlType = forms::TCondControl::CheckBox;
    whole.DataType = forms::TCondDataType::dtString;
    whole.CustomCaptionNo = 2863;
    c.Items.append(whole);
    return c;
}

TfrmQryBlockNo::TfrmQryBlockNo(client::TdmClient& dm, const QString& kind, QWidget* parent)
    : TfrmQueryWindow(dm, batchTrackDescription(dm, kind), parent)
    , m_dm(dm)
    , m_kind(kind == u"2" ? QStringLiteral("2") : QStringLiteral("1"))
{
    AddCommand(QStringLiteral("btnQueryCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnViewVoucher"), QStringLiteral("查看"), gbtCustom01, [this] { btnViewVoucherClick(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    chkFilter = new QCheckBox(dm.GetLibString(3291), ToolBar);
    chkFilter->setObjectName(QStringLiteral("chkFilter"));
    ToolBar->addWidget(chkFilter);
    GrdMain->Model().SetDisplayRedWordUse(true);
    GrdMain->Model().SetDisplayRedWord(true);
    // The box means "hide", so its state is inverted; unticked at the start, it matches the red
    // rows switched on above.
    connect(chkFilter, &QCheckBox::toggled, this, [this](bool hide) { GrdMain->Model().SetDisplayRedWord(!hide); });
}

// False means cancelled: nothing is queried and the rows already listed stay. ShowBatchTrack uses
// the result to decide about showing the window.
bool TfrmQryBlockNo::AskConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, batchTrackConditions(), UnitType))
        return false;
    Query();
    return true;
}

// Deriving the mode here, and not in AskConditions, keeps it in step with the conditions whenever
// the query is opened.
int TfrmQryBlockNo::OpenQuery(controls::TParams* outputs)
{
    // The check box asks for the whole batch number: the kind written twice.
    const QString ticked = Conditions.text(btCMode).trimmed();
    // The box's value arrives as text: empty, "0" and "false" in any case count as unticked, and
    // other text as ticked.
    const bool whole = !ticked.isEmpty() && ticked != u"0" && ticked.compare(u"false", Qt::CaseInsensitive) != 0;
    // Doubling joins the text before it becomes a number: kind "1" gives 1 unticked and 11 ticked,
    // kind "2" gives 2 and 22.
    Conditions.set(btLMode, (whole ? m_kind + m_kind : m_kind).toInt());
    return TfrmQueryWindow::OpenQuery(outputs);
}

void TfrmQryBlockNo::AfterQuery()
{
    // An empty result is reported here, after the query, so the user can tell it from a query that
    // did not run.
    if (GrdMain->Model().DataRowCount() == 0)
        Inform(QStringLiteral("没找到你想要的数据。"));
}

void TfrmQryBlockNo::btnViewVoucherClick()
{
    // A row without a bill gives 0 here, and the command then does nothing.
    if (const int bill = CurrentCell(kBillKind).toInt(); bill > 0)
        forms::drill::openBill(bill, 0);
}

void ShowBatchTrack(client::TdmClient& dm, const QString& kind)
{
    auto* window = new TfrmQryBlockNo(dm, kind);
    // The dialog runs while the window is still hidden, and its answer is passed on.
    showWhenConfirmed(window, window->AskConditions());
}

} // namespace ledra::inventory
