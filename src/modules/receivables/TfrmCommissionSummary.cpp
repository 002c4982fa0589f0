/*
 * Summarises consignments of a period by goods or by partner, as a tree of classes or as a flat
 * list. The condition slots carry the state: the tree slot holds the open class and btLMode the
 * view, and RunQuery completes them before each query. AskConditions starts again at the top of
 * the tree, RowDoubleClicked and LevelUp move through it, and SwitchList leaves it and later
 * returns to the saved class. OpenDetail hands the current row and the period to a detail window.
 */
#include "modules/receivables/TfrmCommissionSummary.h"

#include "controls/edits/Buttons.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/receivables/TfrmCommissionDetail.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "session/TdmClient.h"

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

QString summaryCaption(bool byGoods, QChar side, QChar kind)
{
    // The kind matters only for goods on the customer side; the other summaries ignore it.
    if (!byGoods)
        return side == u'I' ? s(u"供应商受托汇总表") : s(u"客户委托代销汇总表");
    if (side == u'I')
        return s(u"商品受托汇总表");
    return kind == u'C' ? s(u"委托代销成本汇总表") : s(u"商品委托代销汇总表");
}

TBasicType partnerKind(QChar side)
{
    return side == u'I' ? btStype : btCType;
}

forms::QueryDescription summaryDescription(client::TdmClient& dm, bool byGoods, QChar side, QChar kind)
{
    forms::QueryDescription d;
    d.formName = byGoods ? QStringLiteral("frmCommissionPtypeHZ") : QStringLiteral("frmCommissionQueryByBtype");
    d.functionCaption = summaryCaption(byGoods, side, kind);
    d.title = d.functionCaption;
    d.helpTopic = byGoods && side == u'S' && kind == u'C' ? s(u"业务查询/委托代销成本汇总表") : s(u"业务查询/客户委托代销汇总表");
    d.procedure = byGoods ? QStringLiteral("Suc_BB_Wst_sphz") : QStringLiteral("Suc_BB_Wst_dwhzb");
    // G is the tree view and L the flat list; RunQuery rewrites this slot on each run. The tree
    // slot starts at 00000, the top level.
    d.presets = {{btCMode, QString(side)},
                 {btLMode, s(u"G")},
                 {btPtype, QStringLiteral("00000")},
                 {btBtype, QStringLiteral("00000")},
                 {partnerKind(side), QStringLiteral("00000")},
                 {btOperator, dm.login().LoginOperatorId}};
    // The brand is a condition of the goods summary only, as in summaryConditions.
    if (byGoods)
        d.presets.append({btPinPai, QStringLiteral("00000")});
    d.treeSlot = byGoods ? btPtype : btBtype;
    d.columns = consignmentSummaryColumns(byGoods, side, kind);
    return d;
}

forms::TConditionItem buttonEdit(TBasicType kind)
{
    forms::TConditionItem item;
    item.BasicType = kind;
    item.ControlType = forms::TCondControl::ButtonEdit;
    item.DataType = forms::TCondDataType::dtString;
    item.SelectOptions = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
    return item;
}

// By goods: the partner, the brand and the period; by partner: the goods and the period.
forms::TCondition summaryConditions(client::TdmClient& dm, bool byGoods, QChar side)
{
    forms::TCondition c;
    c.Title = dm.GetLibString(byGoods ? 1008 : 1230);
    // The dialog does not ask for what the summary lists, because that slot holds the position in
    // the tree and AskConditions resets it.
    c.Items = byGoods ? QList<forms::TConditionItem>{buttonEdit(partnerKind(side)), buttonEdit(btPinPai)}
                      : QList<forms::TConditionItem>{buttonEdit(btPtype)};
    for (TBasicType kind : {btDateBegin, btDateEnd}) {
        forms::TConditionItem date;
        date.BasicType = kind;
        date.ControlType = forms::TCondControl::Date;
        c.Items.append(date);
    }
    return c;
}

} // namespace

forms::QueryColumns consignmentSummaryColumns(bool byGoods, QChar side, QChar kind)
{
    forms::QueryColumns c;
    if (byGoods) {
        c.bindings = {s(u"ID号;scid"),
                      s(u"儿子数;child"),
                      s(u"商品编号;ACODE"),
                      s(u"商品全名;wh_mc"),
                      s(u"单位;unit_mc1"),
                      s(u"数量1;qcSendQty"),
                      s(u"数量2;SendQty"),
                      s(u"数量3;JSQty"),
                      s(u"数量4;BackQty"),
                      s(u"金额;qcSendcbTotal"),
                      s(u"金额1;qcSendHS_Total"),
                      s(u"金额2;SendcbTotal"),
                      s(u"金额3;SendHS_Total"),
                      s(u"金额4;JSCBTotal"),
                      s(u"金额5;JSHS_Total"),
                      s(u"金额6;BackSendCBTotal"),
                      s(u"金额7;BackSendHS_Total")};
        c.headings = {s(u"期初"), s(u"本期"), s(u"期末")};
        c.shown = {s(u"行号;FIX"), s(u"商品编号"), s(u"商品全名"), s(u"单位")};
        // Cost and price money are both bound, and the kind decides which is shown: 金额, 金额2, 金额4
        // and 金额6 for cost, 金额1, 金额3, 金额5 and 金额7 for price. The consigned and settled columns of
        // the period both carry #2 and so share the middle heading.
        if (side == u'S' && kind == u'C')
            c.shown << s(u"数量1;代销数量#1") << s(u"金额;代销成本#1") << s(u"数量2;代销数量#2") << s(u"金额2;代销金额#2")
                    << s(u"数量3;已结数量#2") << s(u"金额4;已结成本#2") << s(u"数量4;未结数量#3") << s(u"金额6;未结成本#3");
        else
            c.shown << s(u"数量1;代销数量#1") << s(u"金额1;代销金额#1") << s(u"数量2;代销数量#2") << s(u"金额3;代销金额#2")
                    << s(u"数量3;已结数量#2") << s(u"金额5;已结金额#2") << s(u"数量4;未结数量#3") << s(u"金额7;未结金额#3");
        return c;
    }
    c.bindings = {s(u"ID号;dcid"),        s(u"儿子数;child"),          s(u"单位编号;ACODE"),
                  s(u"单位全名;wh_mc"),   s(u"金额1;qcSendHS_Total"),  s(u"金额2;SendHS_Total"),
                  s(u"金额3;JSHS_Total"), s(u"金额4;BackSendHS_Total")};
    // There is one heading here, for the columns marked #1; the opening and closing amounts stand
    // outside it.
    c.headings = {s(u"本期")};
    c.shown = {s(u"行号;FIX"),
               side == u'I' ? s(u"单位编号;供应商编号") : s(u"单位编号;客户编号"),
               side == u'I' ? s(u"单位全名;供应商全名") : s(u"单位全名;客户全名"),
               s(u"金额1;期初代销金额"),
               s(u"金额2;代销金额#1"),
               s(u"金额3;结算金额#1"),
               s(u"金额5;结算差额#1"),
               s(u"金额4;期末未结算金额")};
    // This column has no result field. Goods consigned for 500 and settled for 320 show 180, the
    // difference within the period alone; the closing balance is a field of its own, 金额4.
    c.computed = {s(u"金额5;金额2-金额3")};
    // The consigned-in amounts are what the supplier is owed: cost.
    if (side == u'I')
        c.costKinds = {418, 419, 420, 421, 422};
    return c;
}

TfrmCommissionSummary::TfrmCommissionSummary(client::TdmClient& dm, bool byGoods, QChar side, QChar kind, QWidget* parent)
    : TfrmQueryWindow(dm, summaryDescription(dm, byGoods, side, kind), parent)
    , m_dm(dm)
    , m_byGoods(byGoods)
    , m_side(side == u'I' ? u'I' : u'S')
    , m_kind(kind)
{
    // SwitchList acts on the number that comes back: 1 lists everything, 2 only the class of the
    // current row, and any other number ends the switch.
    AskListRange = [this] { return basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this); };
    AddCommand(QStringLiteral("tblCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("tblDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    tblList = AddCommand(QStringLiteral("tblList"), QStringLiteral("列表"), gbtList, [this] { SwitchList(); });
    AddPrintAndHelp();
    tblPrior = AddCommand(QStringLiteral("tblPrior"), QStringLiteral("上一级"), gbtCustom20, [this] { LevelUp(); });
    // The window starts at the top level, so there is nowhere to go up until AfterQuery finds an
    // open class.
    tblPrior->setEnabled(false);
    AddCommand(QStringLiteral("tblClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

int TfrmCommissionSummary::treeSlot() const
{
    return m_byGoods ? btPtype : btBtype;
}

int TfrmCommissionSummary::partnerSlot() const
{
    return partnerKind(m_side);
}

bool TfrmCommissionSummary::AskConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, summaryConditions(m_dm, m_byGoods, m_side), UnitType))
        return false;
    // New conditions begin again in the tree view at the top level. The caption is set by hand
    // because it does not follow the flag. m_savedParent needs no reset, since SwitchList writes
    // it each time it enters the list.
    m_listMode = false;
    tblList->setText(QStringLiteral("列表"));
    Conditions.set(treeSlot(), QStringLiteral("00000"));
    RunQuery();
    return true;
}

int TfrmCommissionSummary::RunQuery()
{
    Conditions.set(btLMode, m_listMode ? s(u"L") : s(u"G"));
    // By goods, the dialog stores the partner in btStype or btCType, and this copies it to
    // btBtype, where OpenDetail also reads it. By partner, btBtype is the position in the tree,
    // and the copy would overwrite it.
    if (m_byGoods)
        Conditions.set(btBtype, Conditions.value(partnerSlot()));
    return Query();
}

void TfrmCommissionSummary::AfterQuery()
{
    // The flat list has no level to go up; SwitchList is the way out of it.
    tblPrior->setEnabled(!m_listMode && !Tree().atTop());
}

void TfrmCommissionSummary::RowDoubleClicked()
{
    // Classes open in the tree view only. A row without an id, such as the total row, or without
    // members is left alone.
    if (m_listMode || CurrentId().isEmpty() || CurrentSons() <= 0)
        return;
    // The class becomes the new tree position, and the query then fetches what lies under it.
    Conditions.set(treeSlot(), CurrentId());
    RunQuery();
}

void TfrmCommissionSummary::OpenDetail()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    if (CurrentSons() > 0) {
        Inform(m_byGoods            ? s(u"不能查看一类商品的明细账!")
                   : m_side == u'I' ? s(u"不能查看一类供应商的明细账!")
                                    : s(u"不能查看一类客户的明细账!"));
        return;
    }
    const QString begin = Conditions.text(btDateBegin), end = Conditions.text(btDateEnd);
    if (m_byGoods)
        ShowConsignmentGoodsDetailFor(m_dm, m_side == u'I' ? u'S' : m_kind == u'C' ? u'C' : u'T', Conditions.text(btBtype), id, begin, end);
    else
        ShowConsignmentPartnerDetailFor(m_dm, m_side, id, Conditions.text(btPtype), begin, end);
}

void TfrmCommissionSummary::LevelUp()
{
    // The query runs again only when the tree really moved up.
    if (Tree().up())
        RunQuery();
}

void TfrmCommissionSummary::SwitchList()
{
    if (!m_listMode) {
        const QString id = CurrentId();
        const int choice = AskListRange();
        // Nothing is changed while the choice is still being checked, so each early return leaves
        // the view, the caption and the tree position as they were.
        QString listParent;
        if (choice == 1) {
            listParent = QStringLiteral("00000");
        } else if (choice == 2) {
            if (id.isEmpty()) {
                Inform(s(u"请不要把光标选到“合计栏”上!"));
                return;
            }
            if (CurrentSons() <= 0) {
                Inform(m_byGoods            ? s(u"该商品不是一类商品，不能进行部分列表查询")
                           : m_side == u'I' ? s(u"只能对一类供应商进行部分列表查询!")
                                            : s(u"只能对一类客户进行部分列表查询!"));
                return;
            }
            listParent = id;
        } else {
            return;
        }
        // The open class is saved before its slot is overwritten. With class 00001 open, listing
        // everything stores 00001 and sets 00000; switching back restores 00001 and shows that
        // class again.
        m_savedParent = Conditions.text(treeSlot());
        Conditions.set(treeSlot(), listParent);
        m_listMode = true;
        tblList->setText(QStringLiteral("分组"));
    } else {
        Conditions.set(treeSlot(), m_savedParent);
        m_listMode = false;
        tblList->setText(QStringLiteral("列表"));
    }
    RunQuery();
}

void ShowConsignmentGoodsSummary(client::TdmClient& dm, QChar side, QChar kind)
{
    auto* window = new TfrmCommissionSummary(dm, true, side, kind);
    forms::ShowMdiChild(window);
    // The conditions are asked over the window already shown. A cancelled dialog closes it, and
    // EndSetup follows only after a first query.
    if (!window->AskConditions()) {
        window->close();
        return;
    }
    window->EndSetup();
}

void ShowConsignmentPartnerSummary(client::TdmClient& dm, QChar side)
{
    // A partner summary has no kind, so an empty character is passed; it matches none of the tests
    // for C.
    auto* window = new TfrmCommissionSummary(dm, false, side, QChar());
    forms::ShowMdiChild(window);
    if (!window->AskConditions()) {
        window->close();
        return;
    }
    window->EndSetup();
}

} // namespace ledra::receivables
