/*
 * Runs bill statistics per goods for a chosen bill type, as a tree window and as a flat list
 * opened from it. The type number selects a row of the table in billStatTypes, and that row
 * together with the helpers here decides titles, columns, condition dialog and whether a ledger
 * can be opened. ShowBillStat asks for the type, creates the window and asks its conditions; a
 * confirmed dialog fills the procedure's slots through prepareQuery before Query runs. The list
 * takes over the tree window's conditions, so both report on the same selection, and both open
 * ledgers through openBillStatLedger.
 */
#include "modules/inventory/TfrmQryStocksDly.h"

#include "controls/edits/Buttons.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "forms/base/TfrmDialogParent.h"
#include "session/TdmClient.h"

#include <array>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

const QString kAll = QStringLiteral("00000");
constexpr int kAmount1 = 418, kAmount2 = 419, kAmount3 = 420, kTax = 386, kTaxIncluded = 387, kTaxPrice = 362;

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The types that have a partner: this test decides the partner slot, the contents of btBtype and
// the availability of the ledger. They are also the ones with condition set A in the table, and
// the two must agree.
bool isTrade(int billstyle)
{
    return billstyle == 34 || billstyle == 6 || billstyle == 11 || billstyle == 45;
}
bool isOneSidedStock(int billstyle)
{
    return billstyle == 9 || billstyle == 14 || billstyle == 140 || billstyle == 141;
}
bool isTwoWarehouse(int billstyle)
{
    return billstyle == 21 || billstyle == 16;
}

// The slot of the partner of a type with one (supplier or customer).
int partnerSlot(int billstyle)
{
    // Any type other than 34 and 6 gets the customer slot, even one without a partner, so callers
    // first make sure that the type has one.
    return billstyle == 34 || billstyle == 6 ? btStype : btCType;
}

// The type must be in the table of billStatTypes, since its row is used without a test for null.
forms::QueryDescription billStatDescription(client::TdmClient& dm, int billstyle)
{
    const BillStatType* t = billStatType(billstyle);
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryStocksDly");
    d.functionCaption = s(t->functionCaption);
    // Type 34 has text number 1623 and takes its title from the library; type 21 has 0 and uses
    // the literal in its row.
    d.title = t->titleText ? dm.GetLibString(t->titleText) : s(t->title);
    d.procedure = QStringLiteral("Suc_BB_alldj;1");
    d.helpTopic = QStringLiteral("业务查询/单据统计");
    d.presets = {{btPtype, kAll},       {btCMode, QStringLiteral("A")}, {btLMode, QString::number(billstyle)},   {btBtype, QString()},
                 {btPeriod, QString()}, {btKType2, QString()},          {btOperator, dm.login().LoginOperatorId}};
    for (int slot : {int(btKtype), int(btEtype), int(btDtype)})
        d.presets.append({slot, kAll});
    if (isTrade(billstyle))
        d.presets.append({partnerSlot(billstyle), kAll});
    if (isTwoWarehouse(billstyle))
        d.presets.append({btKType2, kAll});
    d.treeSlot = btPtype;
    d.columns = billStatColumns(dm, billstyle, false);
    return d;
}

// After a confirmed dialog: the partner into the slot the procedure reads,
// the account and the operator.
void prepareQuery(client::TdmClient& dm, int billstyle, forms::TConditions& conditions)
{
    // Type 34 copies btStype and type 11 copies btCType. Other types clear the slot. The ledger
    // reads btBtype as well, so this has to run before either a query or a drill-down.
    conditions.set(btBtype, isTrade(billstyle) ? conditions.text(partnerSlot(billstyle)) : QString());
    conditions.set(btAtype, dm.AccountIdByNo(8));
    conditions.set(btOperator, dm.login().LoginOperatorId);
    conditions.set(btPeriod, QString());
}

} // namespace

QList<BillStatType> billStatTypes(bool withPriceAdjustment)
{
    // Each row gives the type, its entry text, its title number, the literal title, the function
    // caption and the condition set. ShowBillStat turns the user's choice back into a row by
    // position, so the entries shown must come from the same list.
    QList<BillStatType> types{
        {34, 1825, 1623, u"", u"进货单统计", 'A'},
        {6, 1805, 1624, u"", u"进货退货单统计", 'A'},
        {11, 1808, 1625, u"", u"销售单统计", 'A'},
        {45, 1829, 1626, u"", u"销售退货单统计", 'A'},
        {9, 1806, 1617, u"", u"报损单统计", 'C'},
        {14, 1811, 1618, u"", u"报溢单统计", 'C'},
        {21, 3491, 0, u"调拨单统计", u"调拨单统计", 'D'},
        {16, 1812, 0, u"组装与拆分单统计", u"生产组装单统计", 'D'},
        {140, 1862, 0, u"其他入库单统计", u"其他入库单统计", 'B'},
        {141, 1863, 0, u"其他出库单统计", u"其他出库单统计", 'B'},
    };
    if (withPriceAdjustment)
        types.append({57, 1835, 1615, u"", u"调价单统计", 'C'});
    return types;
}

const BillStatType* billStatType(int billstyle)
{
    // The list is built once and stays constant, so the returned pointers remain valid. It
    // includes 57 whatever the system setting, which affects only what ShowBillStat offers; an
    // unknown type gives null.
    static const QList<BillStatType> all = billStatTypes(true);
    for (const BillStatType& t : all)
        if (t.billstyle == billstyle)
            return &t;
    return nullptr;
}

bool billStatHasLedger(int billstyle)
{
    return isTrade(billstyle);
}

QString billStatListTitle(int billstyle)
{
    // The rule below would build this title from the row's function caption, which has a different
    // wording for 16. For 34 it gives "进货单统计列表", and for an unknown type an empty string.
    if (billstyle == 16)
        return QStringLiteral("组装与拆分单统计列表");
    const BillStatType* t = billStatType(billstyle);
    return t ? s(t->functionCaption) + QStringLiteral("列表") : QString();
}

// Bindings tie column names to result fields, shown picks and orders the visible columns, and
// computed derives columns from others by name. The tree and the list run different procedures, so
// a field name can depend on both the type and the window. A name used in shown or computed has to
// match its binding or formula exactly.
forms::QueryColumns billStatColumns(client::TdmClient& dm, int billstyle, bool list)
{
    auto text = [&dm](const char* kind, int number) { return QString::fromUtf8(kind) + u';' + dm.GetLibString(number); };
    const bool lossOrGain = billstyle == 9 || billstyle == 14;
    forms::QueryColumns c;
    // Types 16 and 57 deliver the specification in a field called standard, the others in GG.
    const bool standard = billstyle == 16 || billstyle == 57;
    c.bindings = {s(u"商品编号;Acode"),
                  s(u"商品全名;wh_mc"),
                  standard ? s(u"规格;standard") : s(u"规格;GG"),
                  s(u"型号;type"),
                  s(u"产地;area"),
                  s(u"单位关系;Unit_pec1"),
                  s(u"数量1;qtyin"),
                  s(u"数量3;QtyOut"),
                  billstyle == 57 ? s(u"金额1;total") : s(u"金额1;totalin"),
                  billstyle == 57 ? s(u"金额2;totalback") : s(u"金额2;totalout"),
                  s(u"ID号;dataid"),
                  s(u"儿子数;child")};
    // In the tree, types 9 and 14 bind the unit under 基本单位, and the shown columns below give it
    // the heading 单位; elsewhere the column itself is called 单位.
    c.bindings.append(lossOrGain && !list ? s(u"基本单位;unit_mc1") : s(u"单位;unit_mc1"));
    // Type 16 reads unit_mc3 in both windows, type 9 only in the list.
    c.bindings.append(billstyle == 16 || (billstyle == 9 && list) ? s(u"辅助单位;unit_mc3") : s(u"辅助单位;unit_mc2"));
    if (isOneSidedStock(billstyle) || billstyle == 57)
        c.bindings.append(s(u"数量4;QtyOut2"));
    if (isOneSidedStock(billstyle))
        c.bindings += {s(u"税额;hs_total"), s(u"含税单价;agitotal"), s(u"价税合计;cj_total")};
    // The same amount has a different field name in the two result sets.
    if (billstyle == 45)
        c.bindings.append(list ? s(u"金额3;cbtotal") : s(u"金额3;costtotal"));

    c.shown = {s(u"行号;FIX"), s(u"商品编号"), s(u"商品全名"), s(u"规格"), s(u"型号"), s(u"产地")};
    if (lossOrGain && list)
        c.shown.append(s(u"单位"));
    else if (lossOrGain)
        c.shown += {s(u"基本单位;单位"), s(u"辅助单位"), s(u"单位关系")};
    else
        c.shown += {s(u"单位"), s(u"辅助单位"), s(u"单位关系")};
    // The auxiliary quantity is the base quantity divided by the unit relation: 24 with a relation
    // of 12 gives 2.
    const QString toAux1 = s(u"数量2;数量1/单位关系"), toAux3 = s(u"数量4;数量3/单位关系");
    // For 字符串2 and 数量1 this builds "字符串2;MZW:单位;辅助单位;数量1;单位关系". The target column must be the one
    // listed in shown.
    auto mixed = [](const char* kind, const char* quantity) {
        return QString::fromUtf8(kind) + s(u";MZW:单位;辅助单位;") + QString::fromUtf8(quantity) + s(u";单位关系");
    };
    switch (billstyle) {
    case 34:
    case 45:
        // Type 34 puts the mixed quantity in 字符串2 and type 45 in 字符串1, so the choice is repeated
        // in computed to keep both lists on the same column.
        c.shown += {text("数量1", 1673), billstyle == 34 ? text("字符串2", 3129) : text("字符串1", 3129), text("金额1", 2929)};
        c.computed = {toAux1, toAux3, billstyle == 34 ? mixed("字符串2", "数量1") : mixed("字符串1", "数量1")};
        break;
    case 6:
        c.shown += {text("数量3", 1674), text("字符串2", 3128), text("金额2", 2930)};
        c.computed = {toAux1, toAux3, mixed("字符串2", "数量3")};
        break;
    case 11:
        c.shown += {text("数量3", 1674), s(u"字符串1;出库数量(辅助数量)"), text("金额2", 2930)};
        c.computed = {toAux1, toAux3, mixed("字符串1", "数量3")};
        break;
    case 9:
    case 14: {
        const int aux = billstyle == 9 ? 3133 : 3132, base = billstyle == 9 ? 2902 : 2903, amount = billstyle == 9 ? 2927 : 2928;
        // The list shows the base quantity before the auxiliary one, the tree the other way round.
        if (list)
            c.shown += {text("数量1", base), text("数量2", aux), text("金额1", amount)};
        else
            c.shown += {text("数量2", aux), text("数量1", base), text("金额1", amount)};
        c.computed = {toAux1};
        break;
    }
    case 21:
    case 16:
        c.shown += {text("数量1", 1673), text("数量2", 3129), text("数量3", 1674),
                    text("数量4", 3128), text("金额1", 2929), text("金额2", 2930)};
        c.computed = {toAux1, toAux3};
        break;
    case 140:
        c.shown += {text("数量1", 1673), text("数量2", 3129), text("金额1", 2929)};
        c.computed = {toAux1};
        break;
    case 141:
        // The quantity and amount of this type are read from 数量1 and 金额1, yet carry the heading
        // numbers that types 16 and 21 use for 数量3, 数量4 and 金额2.
        c.shown += {text("数量1", 1674), text("数量2", 3128), text("金额1", 2930)};
        c.computed = {toAux1};
        break;
    case 57:
        c.shown += {s(u"金额1;调价前金额"), s(u"金额2;调价后金额"), s(u"金额3;调价差额")};
        // 金额3 has no field for this type and exists only through this formula: 100 before and 120
        // after give 20.
        c.computed = {s(u"金额3;金额2-金额1"), toAux1};
        break;
    default:
        break;
    }
    // What shows "****" without the cost right.
    if (list) {
        // Types 6, 9, 11, 57 and 141 are given no cost kinds in the list.
        if (QList<int>{14, 16, 21, 34, 45, 140}.contains(billstyle))
            c.costKinds = {kAmount1, kTax, kTaxIncluded, kTaxPrice};
    } else {
        c.costKinds = billstyle == 57 ? QList<int>{kAmount1, kAmount2, kAmount3} : QList<int>{kAmount1};
    }
    return c;
}

forms::TCondition billStatConditions(int billstyle)
{
    auto pick = [](int slot, int caption) {
        forms::TConditionItem item;
        item.BasicType = TBasicType(slot);
        item.CustomCaptionNo = caption;
        item.ControlType = forms::TCondControl::ButtonEdit;
        item.DataType = forms::TCondDataType::dtString;
        item.SelectOptions = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
        return item;
    };
    auto date = [](int slot) {
        forms::TConditionItem item;
        item.BasicType = TBasicType(slot);
        item.ControlType = forms::TCondControl::Date;
        return item;
    };
    forms::TCondition c;
    c.TitleNo = 1008;
    const BillStatType* t = billStatType(billstyle);
    // Set C has no case of its own and is handled by the default branch, which also serves an
    // unknown type.
    switch (t ? t->conditionSet : 'C') {
    case 'A':
        c.Items = {pick(btKtype, 1124), partnerSlot(billstyle) == btStype ? pick(btStype, 1120) : pick(btCType, 1121), pick(btEtype, 0),
                   pick(btDtype, 0)};
        break;
    case 'B':
        c.Items = {pick(btKtype, 1124), pick(btEtype, 1123), pick(btDtype, 0)};
        break;
    case 'D':
        c.Items = {pick(btKtype, 1882), pick(btKType2, 1881), pick(btEtype, 0), pick(btDtype, 0)};
        break;
    default:
        c.Items = {pick(btEtype, 1123), pick(btDtype, 1125)};
        break;
    }
    // Added after the switch, so each set ends with the date range.
    c.Items += {date(btDateBegin), date(btDateEnd)};
    return c;
}

void openBillStatLedger(client::TdmClient& dm, int billstyle, const QString& rowId, const forms::TConditions& conditions)
{
    // A type without a ledger or a missing row ends the call silently; only a class in the
    // conditions is reported to the user.
    if (!billStatHasLedger(billstyle) || rowId.isEmpty())
        return;
    const struct {
        int slot;
        const char* letter;
    } filters[] = {{btBtype, "S"}, {btEtype, "E"}, {btKtype, "K"}, {btDtype, "D"}};
    for (const auto& f : filters) {
        const QString id = conditions.text(f.slot);
        // An empty slot and the all id skip the lookup. For any other id, a true answer is taken
        // to mean that the slot names a class, and the first such slot ends the call.
        if (!id.isEmpty() && id != kAll && dm.BaseRecordExists(id, QString::fromLatin1(f.letter))) {
            forms::TfrmQueryWindow::Inform(QStringLiteral("对不起，查询条件中含有类，不能查看明细账。"));
            return;
        }
    }
    // The ledger receives its texts by position, so the indexes must not shift. Entries not set
    // below stay empty, and number 12 is filled only for type 45.
    std::array<QString, 13> texts;
    texts[0] = dm.AccountIdByNo(21);
    texts[1] = rowId;
    texts[2] = conditions.text(btBtype);
    texts[3] = conditions.text(btEtype);
    texts[4] = conditions.text(btKtype);
    texts[5] = conditions.text(btDtype);
    if (billstyle == 45)
        texts[12] = QStringLiteral("销售退货明细账");
    // Purchases and their returns open ledger I; the remaining ledger types, 11 and 45, open S.
    forms::drill::openLedger(billstyle == 34 || billstyle == 6 ? u'I' : u'S', billstyle, 0, texts);
}

TfrmQryStocksDly::TfrmQryStocksDly(client::TdmClient& dm, int billstyle, QWidget* parent)
    : TfrmQueryWindow(dm, billStatDescription(dm, billstyle), parent)
    , m_dm(dm)
    , m_billstyle(billstyle)
{
    AskListChoice = [this] {
        const int choice = basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this);
        // Any answer below 1 becomes 0, which ShowList ignores, so a cancelled choice opens
        // nothing.
        return choice < 1 ? 0 : choice;
    };
    AddCommand(QStringLiteral("btnQueryCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnList"), QStringLiteral("列表"), gbtList, [this] { ShowList(AskListChoice()); });
    tbtnDetail = AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenLedger(); });
    tbtnDetail->setEnabled(billStatHasLedger(billstyle));
    tbtnDetail->setVisible(billStatHasLedger(billstyle));
    tblReturn = AddCommand(QStringLiteral("btnReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { WalkUp(); });
    // Nothing has been queried yet, so there is no level to go up to; AfterQuery sets the state
    // again after each query.
    tblReturn->setEnabled(false);
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("关闭"), gbtExit, [this] { close(); });
}

bool TfrmQryStocksDly::AskConditions()
{
    const forms::TCondition set = billStatConditions(m_billstyle);
    if (m_dm.ReadSysValueCW(QStringLiteral("usesamecostmode")) == u"0" && !isTwoWarehouse(m_billstyle))
        Conditions.set(btKType2, kAll);
    if (!forms::ShowCondBox(m_dm, Conditions, set, UnitType))
        return false;
    forms::emptyPicksToAll(set, Conditions);
    // Runs after emptyPicksToAll, so that an empty partner has already become the all id when it
    // is copied to btBtype. Both must come before Query.
    prepareQuery(m_dm, m_billstyle, Conditions);
    Query();
    return true;
}

void TfrmQryStocksDly::AfterQuery()
{
    tblReturn->setEnabled(!Tree().atTop());
}

TfrmQryStocksDlyList* TfrmQryStocksDly::ShowList(int choice)
{
    if (choice != 1 && choice != 2)
        return nullptr;
    QString classId = kAll;
    if (choice == 2) {
        // The row must have children to be listed as a class, otherwise the user is told and null
        // is returned.
        if (CurrentSons() <= 0) {
            Inform(QStringLiteral("只能对一类商品进行部分列表"));
            return nullptr;
        }
        classId = CurrentId();
    }
    auto* list = new TfrmQryStocksDlyList(m_dm, m_billstyle, classId, Conditions);
    forms::ShowMdiChild(list);
    list->Query();
    list->EndSetup();
    return list;
}

void TfrmQryStocksDly::OpenLedger()
{
    openBillStatLedger(m_dm, m_billstyle, CurrentId(), Conditions);
}

TfrmQryStocksDlyList::TfrmQryStocksDlyList(client::TdmClient& dm, int billstyle, const QString& classId,
                                           const forms::TConditions& conditions, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&] {
            // Built inside the initializer because the base class needs the finished description
            // before this class's members exist. It starts from the tree window's description and
            // replaces what differs; tree slot -1 leaves the list without levels.
            forms::QueryDescription d = billStatDescription(dm, billstyle);
            d.formName = QStringLiteral("frmQryStocksDlyList");
            d.title = billStatListTitle(billstyle);
            d.procedure = QStringLiteral("Suc_BB_alldj_lb;1");
            d.columns = billStatColumns(dm, billstyle, true);
            d.treeSlot = -1;
            return d;
        }(),
        parent)
    , m_dm(dm)
    , m_billstyle(billstyle)
{
    // The tree window's conditions go in first, then the class replaces its goods slot. In the
    // other order the chosen class would be lost.
    Conditions = conditions;
    Conditions.set(btPtype, classId);
    Conditions.set(btLMode, QString::number(billstyle));
    if (billStatHasLedger(billstyle))
        AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenLedger(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("关闭"), gbtExit, [this] { close(); });
}

void TfrmQryStocksDlyList::OpenLedger()
{
    openBillStatLedger(m_dm, m_billstyle, CurrentId(), Conditions);
}

void TfrmQryStocksDlyList::RowDoubleClicked()
{
    // A class row switches the list to the tree rows of that class.
    if (CurrentSons() <= 0)
        return;
    Conditions.set(btPtype, CurrentId());
    // ProcName is not set back, so later queries of this window keep using the tree procedure.
    ProcName = QStringLiteral("Suc_BB_alldj;1");
    Query();
}

void ShowBillStat(client::TdmClient& dm)
{
    const QList<BillStatType> types = billStatTypes(dm.ReadSysValue(QStringLiteral("usesamecostmode")) == u"0");
    QList<int> entries;
    for (const BillStatType& t : types)
        entries.append(t.entryText);
    const int choice = basedata::SelectOneOf(dm, QStringLiteral("请选择单据类型"), entries, 1, nullptr);
    // The choice counts from 1, so 3 selects index 2, type 11. Values outside the list, including
    // a cancel, open no window.
    if (choice < 1 || choice > types.size())
        return;
    auto* window = new TfrmQryStocksDly(dm, types.at(choice - 1).billstyle);
    forms::ShowMdiChild(window);
    // The window is already on screen while its conditions are asked; a cancel closes it again and
    // skips EndSetup.
    if (!window->AskConditions()) {
        window->close();
        return;
    }
    window->EndSetup();
}

} // namespace ledra::inventory
