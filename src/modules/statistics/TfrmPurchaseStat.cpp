/*
 * Shows purchase quantities and amounts over the goods tree and opens three views from the current
 * row or the whole tree: a list, the purchase prices of one goods and its ledger. All three take
 * their date range from the main window's Conditions. The row's number of sons decides what is
 * possible: a row with sons can be listed as a class, a row without can have its prices analysed.
 * CheckBox chooses the procedure of the main query, and its state is passed on to the list and the
 * ledger.
 */
#include "modules/statistics/TfrmPurchaseStat.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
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

// 进货单价, 进货金额, 税额, 价税合计, 含税单价: what the goods cost.
const QList<int> kPurchaseCostKinds{366, 402, 386, 387, 362};

// Returns a changed copy of the shared date conditions, so the title stays local. The opening
// dialog and the query button both use it and thus ask the same.
forms::TCondition purchaseDates()
{
    forms::TCondition set = forms::conditionSets().CondDates;
    set.TitleNo = 1229;
    return set;
}

} // namespace

// Shared by the statistics and the list window, so a change here alters both. The number of sons
// and the id are bound but not shown; they belong to the row, not to the display.
forms::QueryColumns purchaseStatColumns()
{
    forms::QueryColumns c;
    c.bindings = {s(u"商品编号;ACode"), s(u"商品全名;wh_mc"), s(u"规格;GG"),           s(u"型号;TYPE"),
                  s(u"产地;AREA"),      s(u"单位;unit_mc1"),  s(u"辅助单位;unit_mc2"), s(u"单位关系;Unit_pec1"),
                  s(u"进货数量;QTY"),   s(u"进货金额;TOTAL"), s(u"税额;hs_TOTAL"),     s(u"价税合计;cj_TOTAL"),
                  s(u"儿子数;child"),   s(u"ID号;dataid")};
    c.shown =
        {s(u"行号;FIX"), s(u"商品编号"), s(u"商品全名"),          s(u"规格"),     s(u"型号"), s(u"产地"),     s(u"单位"),    s(u"辅助单位"),
         s(u"单位关系"), s(u"进货数量"), s(u"进货单价;进货均价"), s(u"进货金额"), s(u"税额"), s(u"含税单价"), s(u"价税合计")};
    // The averages are worked out from other columns of the row: an amount of 1200 for a quantity
    // of 100 gives 12, and 1356 with tax gives 13.56. The names in a formula have to be bound
    // columns.
    c.computed = {s(u"进货单价;进货金额/进货数量"), s(u"含税单价;价税合计/进货数量")};
    // Covers the two computed averages too, as they would otherwise show the cost that the masked
    // amounts hide.
    c.costKinds = kPurchaseCostKinds;
    return c;
}

TfrmPurchaseStat::TfrmPurchaseStat(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmPurchaseStat");
            d.functionCaption = s(u"进货统计");
            d.title = dm.GetLibString(1187);
            d.helpTopic = s(u"业务处理/业务查询/进货分析");
            d.procedure = QStringLiteral("Suc_BB_alldj;1");
            d.presets = {{btCMode, QStringLiteral("B")}, {btPtype, QStringLiteral("00000")}, {btOperator, dm.login().LoginOperatorId}};
            d.treeSlot = btPtype;
            d.columns = purchaseStatColumns();
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    // Kept as a replaceable function, apart from ShowList, which takes the finished choice. An
    // answer below 1 becomes 0, which ShowList turns away without a message.
    AskListChoice = [this] {
        const int choice = basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this);
        return choice < 1 ? 0 : choice;
    };
    AddCommand(QStringLiteral("btnSearch"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, purchaseDates(), UnitType))
            Query();
    });
    AddCommand(QStringLiteral("btnList"), QStringLiteral("列表"), gbtList, [this] { ShowList(AskListChoice()); });
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenLedger(); });
    AddCommand(QStringLiteral("btnAnalysis"), QStringLiteral("价格分析"), gbtCustom01, [this] { ShowPrices(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("退出"), gbtExit, [this] { CloseOrClimb(); });
    CheckBox = new QCheckBox(s(u"统计暂估入库单 "), ToolBar);
    CheckBox->setObjectName(QStringLiteral("CheckBox"));
    // Hides the action that addWidget returns, because in a toolbar the action, not the widget,
    // governs visibility.
    ToolBar->addWidget(CheckBox)->setVisible(false);
    connect(CheckBox, &QCheckBox::toggled, this, [this](bool ticked) {
        // The procedure has to change before Query runs; the conditions stay as they are.
        ProcName = ticked ? QStringLiteral("Suc_BB_alldj_gjrk;1") : QStringLiteral("Suc_BB_alldj;1");
        Query();
    });
}

QString TfrmPurchaseStat::estimateFlag() const
{
    return CheckBox->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

// The exit button goes up one level of the tree first and closes the window only when WalkUp
// reports there was none.
void TfrmPurchaseStat::CloseOrClimb()
{
    if (!WalkUp())
        close();
}

TfrmPurchaseStatList* TfrmPurchaseStat::ShowList(int choice)
{
    if (choice != 1 && choice != 2)
        return nullptr;
    // Choice 1 keeps this id, the one the main window starts from. Choice 2 replaces it with the
    // current row's, which must have sons.
    QString classId = QStringLiteral("00000");
    if (choice == 2) {
        if (CurrentSons() <= 0) {
            Inform(s(u"请选择一类商品进行列表！"));
            return nullptr;
        }
        classId = CurrentId();
    }
    // Dates and the estimate setting are passed at this moment, so later changes in the main
    // window do not affect an open list.
    auto* list = new TfrmPurchaseStatList(m_dm, classId, CheckBox->isChecked(), Conditions.text(btDateBegin), Conditions.text(btDateEnd));
    forms::ShowMdiChild(list);
    list->Query();
    list->EndSetup();
    return list;
}

TfrmPurchaseStatPrice* TfrmPurchaseStat::ShowPrices()
{
    const QString id = CurrentId();
    // Without a current id the call ends silently; a class of goods gets a message instead, since
    // prices are analysed for a single goods.
    if (id.isEmpty())
        return nullptr;
    if (CurrentSons() != 0) {
        Inform(s(u"不能对一类商品进行价格分析！"));
        return nullptr;
    }
    auto* prices = new TfrmPurchaseStatPrice(m_dm, id, Conditions.text(btDateBegin), Conditions.text(btDateEnd));
    forms::ShowMdiChild(prices);
    // A negative answer closes the window just shown, and the caller gets nullptr.
    if (prices->Query() < 0) {
        prices->close();
        return nullptr;
    }
    prices->EndSetup();
    return prices;
}

void TfrmPurchaseStat::OpenLedger()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    // The ledger reads its texts by position, so an index must not shift. The slots not set below
    // stay empty strings.
    std::array<QString, 13> texts;
    texts[0] = m_dm.AccountIdByNo(21);
    texts[1] = id;
    texts[4] = QStringLiteral("00000");
    texts[8] = Conditions.text(btDateBegin);
    texts[9] = Conditions.text(btDateEnd);
    texts[12] = estimateFlag();
    forms::drill::openLedger(u'I', 0, 0, texts);
}

TfrmPurchaseStatList::TfrmPurchaseStatList(client::TdmClient& dm, const QString& classId, bool withEstimates, const QString& begin,
                                           const QString& end, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&] {
            // The lambda may capture the constructor's arguments by reference because it runs at
            // once, while they still exist. The window does not query by itself; ShowList does
            // that after showing it.
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmPurchaseStatList");
            d.functionCaption = s(u"进货统计");
            d.title = s(u"进货统计列表");
            d.helpTopic = s(u"业务查询/进货分析/进货统计");
            d.procedure = QStringLiteral("Suc_BB_alldj_lb;1");
            d.presets = {{btLMode, QStringLiteral("I")},
                         {btPtype, classId},
                         {btDateBegin, begin},
                         {btDateEnd, end},
                         {btCMode, withEstimates ? QStringLiteral("Y") : QStringLiteral("N")},
                         {btOperator, dm.login().LoginOperatorId}};
            d.columns = purchaseStatColumns();
            return d;
        }(),
        parent)
{
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

TfrmPurchaseStatPrice::TfrmPurchaseStatPrice(client::TdmClient& dm, const QString& goods, const QString& begin, const QString& end,
                                             QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmPurchaseStatPrice");
            d.title = dm.GetLibString(1082);
            d.procedure = QStringLiteral("Suc_BB_zxprice");
            // Goods and dates are fixed by the caller, as this window has no button to change its
            // conditions.
            d.presets = {{btCMode, QStringLiteral("B")},
                         {btPtype, goods},
                         {btDateBegin, begin},
                         {btDateEnd, end},
                         {btOperator, dm.login().LoginOperatorId}};
            d.columns.bindings = {s(u"供应商全名;wh_mc"), s(u"日期;DATE"), s(u"进货单价;PRICE"), s(u"单内编;dCODE")};
            d.columns.shown = {s(u"行号;FIX"), s(u"供应商全名"), s(u"日期"), s(u"进货单价;进价")};
            d.columns.costKinds = {366};
            // The rows are single purchase prices, so a sum would mean nothing.
            d.columns.totals = false;
            return d;
        }(),
        parent)
{
    AddCommand(QStringLiteral("btnView"), QStringLiteral("调阅单据"), gbtViewBill, [this] {
        // Inner number 0 means there is no bill, and the window then stays open. The type is a
        // constant because this window's columns bind the inner number but no bill type. Once the
        // bill is opened the price window closes.
        if (const int id = CurrentBillId(); id != 0) {
            forms::drill::openBill(id, 34);
            close();
        }
    });
    AddCommand(QStringLiteral("btnOK"), QStringLiteral("确定"), gbtOk, [this] { close(); });
}

// The window comes first because the dialog works on its Conditions and UnitType. Cancelling
// closes it before any query has run.
void ShowPurchaseStat(client::TdmClient& dm)
{
    auto* window = new TfrmPurchaseStat(dm);
    forms::ShowMdiChild(window);
    if (!forms::ShowCondBox(dm, window->Conditions, purchaseDates(), window->UnitType)) {
        window->close();
        return;
    }
    window->Query();
    window->EndSetup();
}

} // namespace ledra::statistics
