/*
 * Builds three linked query windows on goods received at an estimated price: an open list, a
 * summary by supplier or goods, and a detail with running balances. Each window takes its columns
 * from a description function and fills cdsGetRecordSet in its OpenQuery. The summary and the
 * detail call their procedures with the same five parameters, read from the condition slots, so
 * dates and ids must be in place before Query runs. The summary opens a detail by copying its
 * dates and passing the current row's id. The detail fetches openings and postings separately and
 * has estimateDetailRows merge them.
 */
#include "modules/inventory/EstimatedStockWindows.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/inventory/EstimatedStock.h"
#include "modules/inventory/StockDrills.h"
#include "session/TdmClient.h"

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// An id of a tree as the procedures take it: "00000" for none.
QString treeId(const QString& id)
{
    // Blank, "0" and " 0 " all become "00000"; any other id is passed on trimmed.
    const QString t = id.trimmed();
    return t.isEmpty() || t == u"0" ? QStringLiteral("00000") : t;
}

// Both OpenQuery methods that use this list build their values in exactly this order; a new
// parameter has to be added in the same position in each.
const QStringList kParamNames{QStringLiteral("@dcid"), QStringLiteral("@scid"), QStringLiteral("@szStartDate"),
                              QStringLiteral("@szStopDate"), QStringLiteral("@cMode")};

// No procedure is set here, because the list's OpenQuery runs a named statement instead.
forms::QueryDescription listDescription()
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmGoodestimateLay");
    d.functionCaption = QStringLiteral("在估入库一览表");
    d.title = QStringLiteral("估价入库一览表");
    d.helpTopic = QStringLiteral("业务查询/估价入库余额表");
    d.columns.bindings = {s(u"单据编号;NUMBER"), s(u"制单日期;Date"),   s(u"商品编号;pACode"), s(u"商品全名;Pwh_mc"),
                          s(u"仓库全名;Swh_mc"), s(u"部门全名;dwh_mc"), s(u"字符串1;Bwh_mc"),  s(u"单位;Unit_mc1"),
                          s(u"数量;Qty"),        s(u"金额;agitotal"),   s(u"单内编;dcode")};
    d.columns.shown = {s(u"行号;FIX"),
                       s(u"单据编号"),
                       s(u"制单日期;开单日期"),
                       s(u"商品编号;"),
                       s(u"商品全名;商品名称"),
                       s(u"仓库全名;仓库名称"),
                       s(u"部门全名"),
                       s(u"字符串1;供应商名称"),
                       s(u"单位"),
                       s(u"数量"),
                       s(u"金额")};
    d.columns.costKinds = {385};
    return d;
}

// Anything other than 'B' yields the goods variant; the window's constructor has already reduced
// the mode to 'B' or 'P'.
forms::QueryDescription summaryDescription(QChar mode)
{
    const bool b = mode == u'B';
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmGoodsestimate");
    d.functionCaption = b ? s(u"供应商估价入库汇总表") : s(u"商品估价入库汇总表");
    d.title = d.functionCaption;
    d.procedure = QStringLiteral("Suc_BB_KC_gjrkhz");
    d.helpTopic = QStringLiteral("业务查询/估价入库汇总表");
    d.presets = {{btStype, QStringLiteral("00000")}, {btPtype, QStringLiteral("00000")}, {btCMode, QString(mode)}};
    // Names the slot of the tree this mode shows. OpenQuery sends both tree slots, and the other
    // one starts at "00000" from the presets.
    d.treeSlot = b ? btStype : btPtype;
    if (b) {
        d.columns.bindings = {s(u"商品编号;ACode"),    s(u"商品全名;wh_mc"), s(u"金额;Initagitotal"), s(u"金额1;Inagitotal"),
                              s(u"金额2;redagitotal"), s(u"ID号;dcid"),      s(u"儿子数;child")};
        d.columns.shown = {s(u"行号;FIX"),           s(u"商品编号;供应商编码"), s(u"商品全名;供应商名称"), s(u"金额;期初金额"),
                           s(u"金额1;本期估入金额"), s(u"金额2;本期冲回金额"),  s(u"金额3;结存金额")};
        // The balance is not among the fields bound above but worked out from them: opening 100,
        // received 40 and reversed 15 give 125. The reversed amount is subtracted, so it has to
        // arrive as a positive figure, unlike in the detail's postings.
        d.columns.computed = {s(u"金额3;金额+金额1-金额2")};
    } else {
        d.columns.bindings = {s(u"商品编号;ACode"), s(u"商品全名;wh_mc"),   s(u"数量;InitQty"), s(u"金额;Initagitotal"),
                              s(u"数量1;InQty"),    s(u"金额1;Inagitotal"), s(u"数量2;redQty"), s(u"金额2;redagitotal"),
                              s(u"ID号;scid"),      s(u"儿子数;child")};
        d.columns.shown = {s(u"行号;FIX"),           s(u"商品编号;商品编码"),  s(u"商品全名;商品名称"),  s(u"数量;期初数量"),
                           s(u"金额;期初金额"),      s(u"数量1;本期估入数量"), s(u"金额1;本期估入金额"), s(u"数量2;本期冲回数量"),
                           s(u"金额2;本期冲回金额"), s(u"数量3;结存数量"),     s(u"金额3;结存金额")};
        // By goods the quantity is balanced by the same rule as the amount.
        d.columns.computed = {s(u"数量3;数量+数量1-数量2"), s(u"金额3;金额+金额1-金额2")};
    }
    d.columns.costKinds = {385, 418, 419, 420};
    return d;
}

forms::QueryDescription detailDescription(QChar mode)
{
    const bool b = mode == u'B';
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmestimateDetail");
    d.functionCaption = b ? s(u"供应商估价入库明细表") : s(u"商品估价入库明细表");
    d.title = d.functionCaption;
    d.procedure = QStringLiteral("Suc_BB_KC_gjrkmx");
    d.helpTopic = QStringLiteral("业务查询/估价入库汇总表");
    // This is the plain letter; OpenQuery does not send it but a two-character mode, such as "B1"
    // or "B2".
    d.presets = {{btCMode, QString(mode)}};
    // The grid reads the rows made by estimateDetailRows, not the procedure's own result, so the
    // bindings come from there.
    d.columns.bindings = estimateDetailBindings();
    d.columns.shown = {s(u"行号;FIX"),
                       b ? s(u"商品全名;商品名称") : s(u"商品全名;供应商名称"),
                       b ? s(u"商品编号;商品编码") : s(u"商品编号;供应商编码"),
                       s(u"制单日期;单据日期"),
                       s(u"单据编号"),
                       s(u"摘要"),
                       s(u"单位"),
                       s(u"数量;估入数量"),
                       s(u"金额;估入金额"),
                       s(u"数量1;冲回数量"),
                       s(u"金额1;冲回金额")};
    // By supplier estimateDetailRows leaves the quantity balance blank, so that column is shown
    // for goods only.
    if (!b)
        d.columns.shown.append(s(u"数量2;结存数量"));
    d.columns.shown.append(s(u"金额2;结存金额"));
    d.columns.costKinds = {385, 418, 419};
    // The balance columns hold running figures, and a column total would add the same amounts
    // again for each row.
    d.columns.totals = false;
    return d;
}

// The current year's first and last day into the date slots.
void presetYear(client::TdmClient& dm, forms::TConditions& conditions)
{
    // The year is joined as text: "2024" gives 2024-01-01 to 2024-12-31. The constructors call
    // this, so the values are only a start that a dialog or caller can replace.
    const QString year = dm.GetCurrentYear();
    conditions.set(btDateBegin, year + QStringLiteral("-01-01"));
    conditions.set(btDateEnd, year + QStringLiteral("-12-31"));
}

// 调单 and the double click: the bill of the current row, read-only.
void openCurrentBill(const forms::TfrmQueryWindow& w)
{
    // Headings, openings, closings and blank rows of the detail have an empty dCode; the test
    // keeps anything without a positive id from reaching openBill.
    if (const int bill = w.CurrentBillId(); bill > 0)
        forms::drill::openBill(bill, 0);
}

void addOpenBill(forms::TfrmQueryWindow& w)
{
    // The handler keeps a reference to the window, so the command must not be run after the window
    // is gone.
    w.AddCommand(QStringLiteral("btnLoadBill"), QStringLiteral("调单"), gbtViewBill, [&w] { openCurrentBill(w); });
}

} // namespace

// ---- the list ---------------------------------------------------------------------------------

TfrmGoodestimateLay::TfrmGoodestimateLay(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, listDescription(), parent)
    , m_dm(dm)
{
    addOpenBill(*this);
    AddPrintAndHelp();
    AddCommand(QStringLiteral("BbtnExit"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

int TfrmGoodestimateLay::OpenQuery(controls::TParams*)
{
    // The list keeps its rows when the statement answers none.
    client::ClientDataSet rows;
    // The answer goes into a local set first, so that a false result can leave the rows on screen
    // alone. Only when nothing has been opened yet is the local data used anyway, which gives the
    // grid a set to stand on. Type 161 is the estimated receipt that noDraftTypeRefusal also
    // names.
    if (m_dm.OpenSQLData(QStringLiteral("EstimatedStock.Open"), rows,
                         {{QStringLiteral("billstyle"), 161},
                          {QStringLiteral("flag"), QStringLiteral("F")},
                          {QStringLiteral("flag2"), QStringLiteral("F")}}))
        cdsGetRecordSet.open(rows.data());
    else if (!cdsGetRecordSet.active())
        cdsGetRecordSet.open(rows.data());
    return 0;
}

void TfrmGoodestimateLay::RowDoubleClicked()
{
    openCurrentBill(*this);
}

// ---- the summary ------------------------------------------------------------------------------

TfrmGoodsestimate::TfrmGoodsestimate(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmQueryWindow(dm, summaryDescription(mode == u'P' ? u'P' : u'B'), parent)
    , m_dm(dm)
    , m_mode(mode == u'P' ? u'P' : u'B')
{
    // Both modes share one form name, so the suffix is what tells their layouts apart.
    LayoutSuffix = QString(m_mode);
    // Needed before the first query, since ShowEstimatedStockSummary runs one without showing the
    // dialog.
    presetYear(dm, Conditions);
    // Reads the conditions and UnitType when called, not now, so the box opens with the values
    // then current.
    askDates = [this] { return forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType); };
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskDates(); });
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    // The button is kept because AfterQuery uses it without a null check; it has to exist before
    // any Query.
    tbtReturn = AddCommand(QStringLiteral("btnReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { WalkUp(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

bool TfrmGoodsestimate::AskDates()
{
    // Cancelling returns before Query, so the rows on screen stay.
    if (!askDates())
        return false;
    Query();
    return true;
}

int TfrmGoodsestimate::OpenQuery(controls::TParams*)
{
    // The tree slots pick the level to show, and a blank one is sent as "00000". The procedure's
    // own result code is returned here, whereas the list and the detail return 0.
    return m_dm.OpenProcData(description().procedure, kParamNames,
                             {treeId(Conditions.text(btStype)), treeId(Conditions.text(btPtype)), Conditions.text(btDateBegin),
                              Conditions.text(btDateEnd), QString(m_mode)},
                             cdsGetRecordSet);
}

void TfrmGoodsestimate::AfterQuery()
{
    // Set after each query, because walking the tree changes the level: at the top there is no
    // level above to return to.
    tbtReturn->setEnabled(!Tree().atTop());
}

TfrmestimateDetail* TfrmGoodsestimate::OpenDetail()
{
    const QString id = CurrentId();
    // Without a current id there is nothing to detail, so no window is created.
    if (id.isEmpty())
        return nullptr;
    // The detail's date dialog starts from the summary's dates.
    const QString begin = Conditions.text(btDateBegin), end = Conditions.text(btDateEnd);
    // The id fills the supplier argument in mode 'B' and the goods argument in mode 'P'; the empty
    // other one becomes "00000" through treeId. The callback may capture local variables by
    // reference because it runs before this call returns.
    return ShowEstimatedStockDetail(m_dm, m_mode, false, m_mode == u'B' ? id : QString(), m_mode == u'B' ? QString() : id,
                                    [&](TfrmestimateDetail& detail) {
                                        detail.Conditions.set(btDateBegin, begin);
                                        detail.Conditions.set(btDateEnd, end);
                                        // Runs after the dates are copied, so it can still replace
                                        // them.
                                        if (prepareDetail)
                                            prepareDetail(detail);
                                    });
}

// ---- the detail -------------------------------------------------------------------------------

TfrmestimateDetail::TfrmestimateDetail(client::TdmClient& dm, QChar mode, bool fromMenu, QWidget* parent)
    : TfrmQueryWindow(dm, detailDescription(mode == u'P' ? u'P' : u'B'), parent)
    , m_dm(dm)
    , m_mode(mode == u'P' ? u'P' : u'B')
    , m_fromMenu(fromMenu)
{
    LayoutSuffix = QString(m_mode);
    // Records in the conditions how the window was opened, beside m_fromMenu, which picks the
    // dialog below.
    Conditions.set(btLMode, fromMenu ? QStringLiteral("1") : QStringLiteral("0"));
    presetYear(dm, Conditions);
    // From the menu the box also asks for goods and supplier; from the summary these are already
    // fixed and only the dates are asked.
    askConditions = [this] {
        const forms::ConditionSets& sets = forms::conditionSets();
        return forms::ShowCondBox(m_dm, Conditions, m_fromMenu ? sets.CondProductSupplierDates : sets.CondDates, UnitType);
    };
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] { Requery(); });
    addOpenBill(*this);
    AddPrintAndHelp();
    AddCommand(QStringLiteral("BbtnExit"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

bool TfrmestimateDetail::AskConditions()
{
    return askConditions();
}

bool TfrmestimateDetail::Requery()
{
    // The dialog goes through the replaceable askConditions, and the procedures are called again
    // only after it is confirmed.
    if (!AskConditions())
        return false;
    Query();
    return true;
}

int TfrmestimateDetail::OpenQuery(controls::TParams*)
{
    const bool b = m_mode == u'B';
    // Both calls share these ids and dates and differ only in the mode, so the openings and the
    // postings cover the same selection.
    auto values = [&](const char16_t* mode) -> QVariantList {
        return {treeId(Conditions.text(btStype)), treeId(Conditions.text(btPtype)), Conditions.text(btDateBegin),
                Conditions.text(btDateEnd), QString::fromUtf16(mode)};
    };
    // The first call brings one record per group with its opening, the second the single postings.
    // The openings stay in the member cdsInit after the query, while the postings live only in
    // this method.
    m_dm.OpenProcData(description().procedure, kParamNames, values(b ? u"B1" : u"P1"), cdsInit);
    client::ClientDataSet rows;
    m_dm.OpenProcData(description().procedure, kParamNames, values(b ? u"B2" : u"P2"), rows);
    QList<EstimateGroup> groups;
    for (cdsInit.first(); !cdsInit.eof(); cdsInit.next()) {
        EstimateGroup g;
        g.code = cdsInit.fieldByName(u"ACODE").asString().trimmed();
        g.name = cdsInit.fieldByName(u"wh_mc").asString().trimmed();
        // The id field depends on the mode, and the postings below take their group from the same
        // field. Both are trimmed, since estimateDetailRows compares them as exact text.
        g.id = cdsInit.fieldByName(b ? u"dcid" : u"scid").asString().trimmed();
        // By supplier only an opening amount is read; the unit and the opening quantity keep their
        // defaults.
        if (b) {
            g.openingAmount = cdsInit.fieldByName(u"InItagitotal").asFloat();
        } else {
            g.unit = cdsInit.fieldByName(u"unit_mc1").asString().trimmed();
            g.openingQty = cdsInit.fieldByName(u"InitQty").asFloat();
            g.openingAmount = cdsInit.fieldByName(u"InitTotal").asFloat();
        }
        groups.append(g);
    }
    QList<EstimateLine> lines;
    for (rows.first(); !rows.eof(); rows.next()) {
        EstimateLine l;
        l.code = rows.fieldByName(u"ACODE").asString().trimmed();
        l.name = rows.fieldByName(u"wh_mc").asString().trimmed();
        l.date = rows.fieldByName(u"Date").asString().trimmed();
        l.number = rows.fieldByName(u"Number").asString().trimmed();
        l.summary = rows.fieldByName(u"ZY").asString().trimmed();
        // Used only by supplier, where one group can mix goods; by goods the group's unit is shown
        // instead.
        l.unit = rows.fieldByName(u"Unit_mc1").asString().trimmed();
        l.group = rows.fieldByName(b ? u"dcid" : u"scid").asString().trimmed();
        l.bill = rows.fieldByName(u"dCode").asInteger();
        l.qty = rows.fieldByName(u"Qty").asFloat();
        l.amount = rows.fieldByName(u"Total").asFloat();
        // Any value other than "F", even a blank one, marks a reversal. Quantity and amount keep
        // their posted sign here, and estimateDetailRows turns it for display.
        l.reversal = rows.fieldByName(u"Red_Z").asString().trimmed() != u"F";
        lines.append(l);
    }
    // The packet is built completely before it replaces the rows shown.
    cdsGetRecordSet.open(estimateDetailRows(b, groups, lines));
    return 0;
}

void TfrmestimateDetail::RowDoubleClicked()
{
    openCurrentBill(*this);
}

// ---- entry routines ---------------------------------------------------------------------------

void ShowEstimatedStockList(client::TdmClient& dm)
{
    auto* window = new TfrmGoodestimateLay(dm);
    // The query runs before the window is shown, and no condition is asked first.
    window->Query();
    showWhenConfirmed(window, true);
}

void ShowEstimatedStockSummary(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmGoodsestimate(dm, mode);
    window->Query();
    // The summary starts at the top of its tree, where there is no level to go back to.
    window->tbtReturn->setEnabled(false);
    showWhenConfirmed(window, true);
}

TfrmestimateDetail* ShowEstimatedStockDetail(client::TdmClient& dm, QChar mode, bool fromMenu, const QString& supplier,
                                             const QString& goods, const std::function<void(TfrmestimateDetail&)>& prepare)
{
    auto* window = new TfrmestimateDetail(dm, mode, fromMenu);
    // Must come before the dialog, which starts from the values this puts into the conditions.
    if (prepare)
        prepare(*window);
    const bool asked = window->AskConditions();
    // The ids are set after the dialog, so neither `prepare` nor the dialog can change what the
    // summary chose. From the menu the two arguments are ignored and the dialog's picks stand.
    if (asked && !fromMenu) {
        window->Conditions.set(btStype, treeId(supplier));
        window->Conditions.set(btPtype, treeId(goods));
    }
    if (asked)
        window->Query();
    // A cancelled window is passed on as well, with false and without having run a query. The
    // caller then gets null and has no window to work with.
    showWhenConfirmed(window, asked);
    return asked ? window : nullptr;
}

} // namespace ledra::inventory
