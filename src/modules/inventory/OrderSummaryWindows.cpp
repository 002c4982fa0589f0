/*
 * Shows purchase or sales orders summed along a tree of goods, partners or employees, or as a
 * detail table with subtotals. The entry functions at the end ask for a grouping, build the window
 * and let it ask its conditions. In the summary the Conditions slots hold both the filter and the
 * place in the tree; DrillDown and btnReturnClick move that place together with m_depth, then Load
 * runs the query. The list and ledger start from a copy of these slots, while the detail table
 * calls its procedure itself and regroups the rows.
 */
#include "modules/inventory/OrderSummaryWindows.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/inventory/OrderTables.h"
#include "modules/inventory/StockDrills.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kIdKind = 78, kSonsKind = 77, kBillKind = 97;
// Root id of the goods, partner and employee trees; as a filter it stands for everything.
const QString kAll = QStringLiteral("00000");

int partnerSlot(QChar side)
{
    return side == u'I' ? btStype : btCType;
}

// For 'I' and 订单汇总表 this gives 业务查询/进货订单汇总表.
QString helpTopic(QChar side, const char16_t* what)
{
    return QStringLiteral("业务查询/") + (side == u'I' ? QStringLiteral("进货") : QStringLiteral("销售")) + QString::fromUtf16(what);
}

// The box asks for the two dimensions the summary is not grouped by. The grouped one is left out
// because its slot holds the place in the tree: by partner (mode 1) the box offers goods and
// employee.
forms::TCondition summaryConditions(QChar side, int mode)
{
    forms::TCondition c;
    c.Title = QStringLiteral("请选择查询条件");
    if (mode == 0)
        c.Items = {orderPickItem(partnerSlot(side)), orderPickItem(btEtype)};
    else if (mode == 1)
        c.Items = {orderPickItem(btPtype), orderPickItem(btEtype)};
    else
        c.Items = {orderPickItem(btPtype), orderPickItem(partnerSlot(side))};
    c.Items += {orderDateItem(btDateBegin), orderDateItem(btDateEnd)};
    return c;
}

forms::QueryDescription summaryDescription(QChar side, int mode)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmVchOrderStat");
    d.functionCaption = orderSummaryTitle(side, mode);
    d.title = d.functionCaption;
    d.procedure = orderSummaryProcedure(mode);
    d.helpTopic = helpTopic(side, u"订单汇总表");
    d.columns = orderSummaryColumns(side, mode);
    return d;
}

// A list or ledger window of a summary: a query window of its own procedure and columns, loaded at once.
class OrderSummaryPart : public forms::TfrmQueryWindow {
public:
    OrderSummaryPart(client::TdmClient& dm, forms::QueryDescription d, const forms::TConditions& conditions)
        : TfrmQueryWindow(dm, std::move(d))
    {
        const QString procedure = ProcName;
        Conditions = conditions;
        ProcName = procedure;
        // Just the ledger gets this button, recognised by its procedure name; the literal must
        // stay equal to the one in btnBDetailClick.
        if (description().procedure == u"Suc_BB_jhddmxtj1")
            AddCommand(QStringLiteral("btnBillView"), QStringLiteral("调阅单据"), gbtViewBill, [this] { RowDoubleClicked(); });
        AddPrintAndHelp();
    }

protected:
    void RowDoubleClicked() override
    {
        // An empty or non-numeric cell reads as 0, which opens nothing.
        if (const int bill = CurrentCell(kBillKind).toInt(); bill != 0)
            forms::drill::openOrder(bill);
    }
};

} // namespace

TfrmVchOrderStat::TfrmVchOrderStat(client::TdmClient& dm, QChar side, int mode, const forms::TConditions& conditions, QWidget* parent)
    : TfrmQueryWindow(dm, summaryDescription(side, mode), parent)
    , m_dm(dm)
    , m_side(side)
    , m_mode(mode)
{
    Conditions = conditions;
    // Blank slots become the root id, so that the first query starts from everything. The dates
    // are not touched.
    for (int kind : {btPtype, btBtype, btStype, btCType, btEtype})
        if (Conditions.text(kind).trimmed().isEmpty())
            Conditions.set(kind, kAll);
    Conditions.set(btOperator, dm.login().LoginOperatorId);
    AddCommand(QStringLiteral("btnQCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnList"), QStringLiteral("列表"), gbtCustom01, [this] {
        if (CurrentId().isEmpty())
            return;
        const int chosen = basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this);
        if (chosen > 0)
            forms::ShowMdiChild(btnListClick(chosen == 1));
    });
    AddCommand(QStringLiteral("btnBDetail"), QStringLiteral("明细账"), gbtCustom02, [this] {
        if (auto* w = btnBDetailClick())
            forms::ShowMdiChild(w);
    });
    tlbPHuiZong = AddCommand(QStringLiteral("btnPHuiZong"), QStringLiteral("按商品汇总"), gbtCustom03, [this] {
        if (TfrmVchOrderStat* w = btnPHuiZongClick())
            forms::ShowMdiChild(w);
    });
    tlbPHuiZong->setVisible(mode != 0);
    tbtReturn = AddCommand(QStringLiteral("tbtReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { btnReturnClick(); });
    AddPrintAndHelp();
}

// By partner btBtype is read whichever side is shown, which works because setDimension writes the
// same id to all three partner slots.
QString TfrmVchOrderStat::DimensionId() const
{
    const int kind = m_mode == 0 ? btPtype : m_mode == 1 ? btBtype : btEtype;
    return Conditions.text(kind).trimmed();
}

// An empty id means the root and is stored as 00000; btnReturnClick relies on this when it reaches
// the top.
void TfrmVchOrderStat::setDimension(const QString& id)
{
    const QString value = id.isEmpty() ? kAll : id;
    if (m_mode == 0)
        Conditions.set(btPtype, value);
    else if (m_mode == 1)
        for (int kind : {btBtype, btStype, btCType})
            Conditions.set(kind, value);
    else
        Conditions.set(btEtype, value);
}

int TfrmVchOrderStat::Load()
{
    Conditions.set(btCMode, QString(m_side));
    Conditions.set(btLMode, m_mode);
    // By goods or employee the box fills btStype or btCType, so the choice is copied to btBtype,
    // the slot common to both sides. By partner this is skipped, as btBtype already holds the
    // place in the tree.
    if (m_mode != 1)
        Conditions.set(btBtype, Conditions.text(partnerSlot(m_side)));
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    return Query();
}

bool TfrmVchOrderStat::AskConditions()
{
    // A cancelled box loads nothing. After a confirmed one m_depth still fits, because the box
    // does not offer the grouped dimension.
    if (!forms::ShowCondBox(m_dm, Conditions, summaryConditions(m_side, m_mode), UnitType))
        return false;
    Load();
    return true;
}

void TfrmVchOrderStat::AfterQuery()
{
    const QString id = DimensionId();
    tbtReturn->setEnabled(!id.isEmpty() && id != kAll);
}

void TfrmVchOrderStat::DrillDown()
{
    const QString id = CurrentCell(kIdKind).trimmed();
    if (id.isEmpty() || CurrentCell(kSonsKind).toInt() <= 0)
        return;
    setDimension(id);
    // The depth must move in step with the id, one per level, as btnReturnClick cuts the id by it.
    ++m_depth;
    Load();
}

bool TfrmVchOrderStat::btnReturnClick()
{
    if (m_depth == 0) {
        close();
        return false;
    }
    --m_depth;
    // Each level takes 5 characters of the id. From 0000100002 at depth 2 the first step back
    // keeps 00001; the next keeps no characters, and setDimension turns the empty id into 00000.
    setDimension(DimensionId().left(5 * m_depth));
    if (m_mode == 1)
        Conditions.set(partnerSlot(m_side), DimensionId());
    Load();
    return true;
}

// Builds and loads the window but leaves showing it to the caller. The result is nullptr without a
// current row, or when a class list is asked for a row that has no children.
forms::TfrmQueryWindow* TfrmVchOrderStat::btnListClick(bool all)
{
    const QString id = CurrentCell(kIdKind).trimmed();
    if (id.isEmpty())
        return nullptr;
    if (!all && CurrentCell(kSonsKind).toInt() <= 0) {
        Inform(QStringLiteral("只能对一类进行部分列表"));
        return nullptr;
    }
    forms::QueryDescription d = summaryDescription(m_side, m_mode);
    d.formName = QStringLiteral("frmVchOrderStatList");
    d.title = d.functionCaption + QStringLiteral("列表");
    d.procedure = QStringLiteral("Suc_BB_Orderlb");
    // A copy, so narrowing the list leaves the summary's own place alone. It also carries the side
    // and mode that Load stored.
    forms::TConditions c = Conditions;
    auto* list = new OrderSummaryPart(m_dm, d, c);
    const QString listed = all ? kAll : id;
    if (m_mode == 0)
        list->Conditions.set(btPtype, listed);
    else if (m_mode == 1)
        for (int kind : {btBtype, btStype, btCType})
            list->Conditions.set(kind, listed);
    else
        list->Conditions.set(btEtype, listed);
    list->Query();
    list->EndSetup();
    return list;
}

forms::TfrmQueryWindow* TfrmVchOrderStat::btnBDetailClick()
{
    const QString id = CurrentCell(kIdKind).trimmed();
    if (id.isEmpty())
        return nullptr;
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmVchOrderStatDetail");
    d.functionCaption = m_side == u'I' ? QStringLiteral("进货订单汇总表明细账") : QStringLiteral("销售订单汇总表明细账");
    d.title = d.functionCaption;
    d.procedure = QStringLiteral("Suc_BB_jhddmxtj1");
    d.helpTopic = helpTopic(m_side, u"订单汇总表");
    d.columns = orderLedgerColumns(m_side);
    forms::TConditions c = Conditions;
    // The row's id replaces the slot of the grouping; the other slots keep the filter, with
    // btBtype as Load filled it.
    if (m_mode == 0)
        c.set(btPtype, id);
    else if (m_mode == 1)
        c.set(btBtype, id);
    else
        c.set(btEtype, id);
    // The summary's box does not ask for these two, so they are opened to everything.
    c.set(btDtype, kAll);
    c.set(btKtype, kAll);
    auto* ledger = new OrderSummaryPart(m_dm, d, c);
    ledger->Query();
    ledger->EndSetup();
    return ledger;
}

TfrmVchOrderStat* TfrmVchOrderStat::btnPHuiZongClick()
{
    const QString id = CurrentCell(kIdKind).trimmed();
    if (m_mode == 0 || id.isEmpty())
        return nullptr;
    // By employee with 00003 as the current row, the partner becomes 00000 and the employee 00003;
    // by partner it is the other way round.
    const QString partner = m_mode == 1 ? id : kAll;
    const QString employee = m_mode == 2 ? id : kAll;
    return OpenVchOrderStatByGoods(m_dm, m_side, kAll, partner, employee, Conditions.text(btDateBegin), Conditions.text(btDateEnd));
}

TfrmVchOrderStat* OpenVchOrderStatByGoods(client::TdmClient& dm, QChar side, const QString& goods, const QString& partner,
                                          const QString& employee, const QString& begin, const QString& end)
{
    forms::TConditions c;
    c.set(btPtype, goods);
    // With the same id in all three slots, the one Load copies from is right for either side.
    for (int kind : {btBtype, btStype, btCType})
        c.set(kind, partner);
    c.set(btEtype, employee);
    c.set(btDateBegin, begin);
    c.set(btDateEnd, end);
    auto* window = new TfrmVchOrderStat(dm, side, 0, c);
    window->Load();
    window->EndSetup();
    return window;
}

TfrmVchOrderStatBillDetail::TfrmVchOrderStatBillDetail(client::TdmClient& dm, QChar side, int method, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&] {
            // The base class needs its description before the members of this class are
            // initialised, so the lambda must use the constructor's parameters, not m_side or
            // m_method.
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmVchOrderStatBillDetail");
            d.functionCaption = orderDetailTitle(side, method);
            d.title = d.functionCaption;
            d.procedure = QStringLiteral("Suc_BB_dd_mx");
            d.helpTopic = helpTopic(side, u"订单明细表");
            d.columns = orderDetailColumns(side, method);
            return d;
        }(),
        parent)
    , m_dm(dm)
    , m_side(side)
    , m_method(method)
{
    for (int kind : {partnerSlot(side), int(btPtype), int(btDtype), int(btEtype), int(btKtype)})
        Conditions.set(kind, kAll);
    AddCommand(QStringLiteral("btnCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnBillDetail"), QStringLiteral("调阅单据"), gbtViewBill, [this] { btnBillDetailClick(); });
    AddPrintAndHelp();
}

bool TfrmVchOrderStatBillDetail::AskConditions()
{
    forms::TCondition c;
    c.Title = QStringLiteral("请选择查询条件");
    // Unlike the summary's box this one offers the grouped dimension too, since the table is flat
    // and keeps no place in a tree.
    c.Items = {orderPickItem(partnerSlot(m_side)),
               orderPickItem(btPtype),
               orderPickItem(btDtype),
               orderPickItem(btEtype),
               orderPickItem(btKtype),
               orderDateItem(btDateBegin),
               orderDateItem(btDateEnd)};
    if (!forms::ShowCondBox(m_dm, Conditions, c, UnitType))
        return false;
    Query();
    return true;
}

// Replaces the base query because the rows must be regrouped before the grid gets them. It returns
// 0 even when the server refuses.
int TfrmVchOrderStatBillDetail::OpenQuery(controls::TParams*)
{
    client::ClientDataSet rows(QStringLiteral("cdsOrderRows"));
    // Names and values pair by position. m_method goes to the server as @lMode and later chooses
    // the group field of the subtotals, so both must use the same numbering.
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_BB_dd_mx"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@lMode"), QStringLiteral("@szdcid"),
                                        QStringLiteral("@szscid"), QStringLiteral("@szDataid"), QStringLiteral("@szzcid"),
                                        QStringLiteral("@szccid"), QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"),
                                        QStringLiteral("@Oper_id")},
                                       {QString(m_side), m_method, Conditions.text(partnerSlot(m_side)), Conditions.text(btPtype),
                                        Conditions.text(btDtype), Conditions.text(btEtype), Conditions.text(btKtype),
                                        Conditions.text(btDateBegin), Conditions.text(btDateEnd), m_dm.login().LoginOperatorId},
                                       rows);
    // A refusal leaves an empty table without a message.
    cdsGetRecordSet.open(code < 0 ? DataPacket(rows.data().fields()) : orderDetailWithSubtotals(rows.data(), m_method));
    return 0;
}

void TfrmVchOrderStatBillDetail::btnBillDetailClick()
{
    if (const int bill = CurrentCell(kBillKind).toInt(); bill != 0)
        forms::drill::openOrder(bill);
}

void OpenOrderStat(client::TdmClient& dm, QChar side)
{
    const int chosen = basedata::SelectOneOf(dm, QStringLiteral("请选择查询方式"), {1070, 1072, 1074}, 1);
    // The answers count from 1 and the modes from 0: the second answer, by partner, becomes mode
    // 1. Below 1 nothing was chosen.
    if (chosen < 1)
        return;
    forms::TConditions conditions;
    auto* window = new TfrmVchOrderStat(dm, side, chosen - 1, conditions);
    // The argument is evaluated first, so the box and the first query are done before
    // showWhenConfirmed is entered.
    showWhenConfirmed(window, window->AskConditions());
}

void OpenVchOrderStatBillDetail(client::TdmClient& dm, QChar side)
{
    const int chosen = basedata::SelectOneOf(dm, QStringLiteral("请选择查询方式"), {1070, 1072, 1074}, 1);
    if (chosen < 1)
        return;
    // The window must exist before the box opens, because it holds the conditions the box fills.
    auto* window = new TfrmVchOrderStatBillDetail(dm, side, chosen - 1);
    showWhenConfirmed(window, window->AskConditions());
}

} // namespace ledra::inventory
