/*
 * Shows sales totals per region or per customer of one region, in one query window that switches
 * between the two levels. SetMode stores the mode and region, resets the option to 0, swaps
 * titles, buttons and columns, and then runs the query. OpenQuery copies these three members into
 * Conditions just before the base class opens the procedure. ShowCustomers goes down a level, and
 * ShowAreas, reached by the close button, comes back up. The dates stay in Conditions, which
 * SetMode leaves alone.
 */
#include "modules/statistics/TfrmAreaSaleStatusQuery.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

constexpr int kSoldKind = 401, kAreaNameKind = 61;

// Queries only after the dialog is accepted. ShowAreaSaleReport takes the false of a cancelled
// dialog as the sign to drop the new window.
bool chooseDates(TfrmAreaSaleStatusQuery& w, client::TdmClient& dm)
{
    if (!forms::ShowCondBox(dm, w.Conditions, forms::conditionSets().CondDates, w.UnitType))
        return false;
    w.Query();
    return true;
}

} // namespace

// Both modes bind the same server fields; the code and name columns and some headings differ. A
// binding pairs a grid column with a result field.
forms::QueryColumns areaSalesColumns(QChar mode)
{
    forms::QueryColumns c;
    const bool areas = mode == u'G';
    const QString code = areas ? s(u"地区编号") : s(u"客户编号"), name = areas ? s(u"地区全名") : s(u"客户全名");
    c.bindings = {code + s(u";ACODE"),     name + s(u";wh_mc"),    s(u"销售数量;QTY"),       s(u"销售金额;TOTAL"), s(u"税额;HS_TOTAL"),
                  s(u"价税合计;CJ_TOTAL"), s(u"成本金额;CBTOTAL"), s(u"利润额;PROFITTOTAL"), s(u"ID号;dataid")};
    c.shown = {s(u"行号;FIX"), code, name, s(u"销售数量")};
    if (areas)
        c.shown += {s(u"销售金额"), s(u"税额"), s(u"价税合计"), s(u"成本金额"), s(u"利润额;毛利")};
    else
        c.shown += {s(u"销售金额;销售收入"), s(u"税额;销项税额"), s(u"价税合计"), s(u"成本金额;销售成本"), s(u"利润额;销售毛利")};
    c.shown += {s(u"字符串1;毛利率%"), s(u"利润比重;毛利贡献比重")};
    // The rate is profit / sales * 100: a profit of 30 on sales of 120 gives 25.
    c.computed = {s(u"利润比重;利润额"), s(u"字符串1;利润额/销售金额*100")};
    c.costKinds = {393, 172, 157}; // the margin, its rate and its share
    return c;
}

TfrmAreaSaleStatusQuery::TfrmAreaSaleStatusQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmAreaSaleStatusQuery");
            d.functionCaption = s(u"地区销售报表");
            d.title = s(u"地区销售报表");
            d.procedure = QStringLiteral("Suc_BB_DQsaleZk");
            d.presets = {{btOperator, dm.login().LoginOperatorId}};
            // Must agree with the initial m_mode, since the constructor does not go through
            // SetMode.
            d.columns = areaSalesColumns(u'G');
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    // Shifts the answer to the option's numbering: 1 becomes 0, 2 becomes 1, and 0 or less becomes
    // -1, which ChooseOption takes as no choice.
    AskOption = [this] {
        const int chosen = basedata::SelectOneOf(m_dm, m_dm.GetLibString(1367), {1370, 1371}, 1, this);
        return chosen <= 0 ? -1 : chosen - 1;
    };
    btnView = AddCommand(QStringLiteral("btnView"), s(u"客户销售汇总"), gbtCustom01, [this] { ShowCustomers(); });
    btnQCond = AddCommand(QStringLiteral("btnQCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { ChooseOption(); });
    AddCommand(QStringLiteral("btnDate"), QStringLiteral("日期选择"), gbtDate, [this] { chooseDates(*this, m_dm); });
    // The stock tracking's sales summary by customer over the same dates, unfiltered.
    AddCommand(QStringLiteral("btnPtype"), QStringLiteral("销售汇总表"), gbtCustom02, [this] {
        // The end date stands before the begin date in the arguments. Both are read at the click,
        // so they follow the latest date choice.
        client::runAreaRoutine(QStringLiteral("OpenSaleArrangeMentPostFiltered"),
                               {QStringLiteral("B"), Conditions.text(btDateEnd), Conditions.text(btDateBegin)},
                               QStringLiteral("销售汇总表"));
    });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] {
        if (m_mode == u'L')
            ShowAreas();
        else
            close();
    });
    chkFilterZero = new QCheckBox(s(u"显示所有地区"), ToolBar);
    chkFilterZero->setObjectName(QStringLiteral("chkFilterZero"));
    chkFilterZero->setChecked(true);
    ToolBar->addWidget(chkFilterZero);
    GrdMain->Model().SetDisplayZeroDataUse(true);
    // Set by hand to match the checked box: the signal is connected afterwards, so the setChecked
    // above does not reach the grid.
    GrdMain->Model().SetDisplayZeroData(true);
    connect(chkFilterZero, &QCheckBox::toggled, this, [this](bool on) { GrdMain->Model().SetDisplayZeroData(on); });
    btnQCond->setVisible(false);
}

// Going through here resets the option, so a choice made for one region does not carry over to the
// next.
void TfrmAreaSaleStatusQuery::SetMode(QChar mode, const QString& area)
{
    m_mode = mode;
    m_area = area;
    m_option = 0;
    const bool areas = mode == u'G';
    SetTitle(areas ? s(u"地区销售报表") : s(u"客户销售汇总表"));
    FunctionCaption = areas ? s(u"地区销售报表") : s(u"地区销售报表(客户销售汇总)");
    btnView->setVisible(areas);
    btnQCond->setVisible(!areas);
    chkFilterZero->setText(areas ? s(u"显示所有地区") : s(u"显示所有客户"));
    // The columns change before the query, so the new rows load under the headings of their own
    // mode.
    SetColumns(areaSalesColumns(mode));
    Query();
}

bool TfrmAreaSaleStatusQuery::ShowCustomers()
{
    const QString id = CurrentId();
    if (m_mode != u'G' || id.isEmpty())
        return false;
    const QString sold = CurrentCell(kSoldKind).trimmed();
    // An empty cell and "0.00" both count as no sales. A negative quantity passes, so a region
    // with more returned than sold still opens.
    if (sold.isEmpty() || sold.toDouble() == 0) {
        Inform(s(u"地区：%1 没有销售数据，请选择其它地区！").arg(CurrentCell(kAreaNameKind)));
        return false;
    }
    SetMode(u'L', id);
    return true;
}

void TfrmAreaSaleStatusQuery::ShowAreas()
{
    SetMode(u'G', QString());
}

// The query also runs when nothing was picked, with m_option unchanged; the result tells only
// whether an option was picked.
bool TfrmAreaSaleStatusQuery::ChooseOption()
{
    const int option = AskOption ? AskOption() : -1;
    if (option >= 0)
        m_option = option;
    Query();
    return option >= 0;
}

// Writes the members on every opening, so mode, option and region do not depend on what a dialog
// left in Conditions.
int TfrmAreaSaleStatusQuery::OpenQuery(controls::TParams* outputs)
{
    Conditions.set(btCMode, QString(m_mode));
    Conditions.set(btLMode, m_option);
    Conditions.set(btArea, m_area);
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    return TfrmQueryWindow::OpenQuery(outputs);
}

// The window is shown before the dates are asked for. Cancelling closes it and returns nullptr, so
// callers must allow for that.
TfrmAreaSaleStatusQuery* ShowAreaSaleReport(client::TdmClient& dm)
{
    auto* window = new TfrmAreaSaleStatusQuery(dm);
    forms::ShowMdiChild(window);
    if (!chooseDates(*window, dm)) {
        window->close();
        return nullptr;
    }
    window->EndSetup();
    return window;
}

} // namespace ledra::statistics
