/*
 * Shows purchase or sales lines grouped by one letter, with subtotal rows inserted on the client.
 * Side and grouping are fixed at construction and choose the title, the columns, the partner slot
 * and the group fields. A query goes from the condition slots through id patterns to the
 * procedure, and its rows are then replaced by the subtotalled ones. The per-goods check box is
 * shared state: it decides the title suffix, the column set and the procedure's mode, so these
 * must change together. The entry routine asks the conditions before a window is shown.
 */
#include "modules/statistics/TfrmGoodsDetail.h"

#include "session/AreaContext.h"

#include "modules/statistics/StatisticsConditions.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/statistics/SubtotalPacket.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

// Column numbers that RowDoubleClicked reads from the current row: the bill's id and its type,
// both handed to openBill.
constexpr int kInnerNo = 97, kBillType = 98;

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// A side other than 'I' gets the sales titles. Brand 'H' has one title for both sides, and an
// unlisted letter falls back to the goods title, as groupFields falls back to the goods fields.
QString tableTitle(QChar side, QChar grouping)
{
    const bool buying = side == u'I';
    switch (grouping.unicode()) {
    case u'B':
        return buying ? s(u"供应商进货明细表") : s(u"客户销售明细表");
    case u'E':
        return buying ? s(u"职员进货明细表") : s(u"职员销售明细表");
    case u'K':
        return buying ? s(u"仓库进货明细表") : s(u"仓库销售明细表");
    case u'D':
        return buying ? s(u"部门进货明细表") : s(u"部门销售明细表");
    case u'H':
        return s(u"品牌销售明细表");
    default:
        return buying ? s(u"商品进货明细表") : s(u"商品销售明细表");
    }
}

// The group's id and name fields.
std::pair<QString, QString> groupFields(QChar grouping)
{
    // These names go to subtotalled as the group's key and label, so they must be fields of the
    // procedure's result; most are also bound in goodsDetailColumns.
    switch (grouping.unicode()) {
    case u'B':
        return {QStringLiteral("dcid"), QStringLiteral("bwh_mc")};
    case u'E':
        return {QStringLiteral("zcid"), QStringLiteral("ewh_mc")};
    case u'K':
        return {QStringLiteral("ccid"), QStringLiteral("kwh_mc")};
    case u'D':
        return {QStringLiteral("ddataid"), QStringLiteral("dwh_mc")};
    case u'H':
        return {QStringLiteral("brdataid"), QStringLiteral("brwh_mc")};
    default:
        return {QStringLiteral("scid"), QStringLiteral("pwh_mc")};
    }
}

} // namespace

// The trailing "%" makes an id match everything that starts with it: "00001" becomes "00001%",
// which also covers "0000100002". "00000" needs its own case, since "00000%" would match only ids
// beginning with those zeros instead of all.
QString idPattern(const QString& id)
{
    const QString t = id.trimmed();
    return t.isEmpty() || t == u"00000" ? QStringLiteral("%") : t + u'%';
}

forms::QueryColumns goodsDetailColumns(QChar side, QChar grouping, bool perGoods)
{
    forms::QueryColumns c;
    const bool sales = side == u'S';
    const QStringList product{s(u"商品编号"), s(u"商品全名"), s(u"规格"), s(u"型号"), s(u"产地")};
    QStringList amounts{s(u"单位"), s(u"数量"), s(u"单价"), s(u"金额"), s(u"含税单价"), s(u"价税合计")};
    if (sales)
        amounts.append(s(u"利润额;毛利率%"));
    // The margin is the quotient of two bound columns, 金额9 (field MaoLi) over 金额 (field Total): 20
    // over 100 gives 0.2. It is set for both sides, but only sales show the column.
    c.computed = {s(u"利润额;金额9/金额")};
    c.totals = false; // the rows carry 小计 and 合计
    if (side == u'I')
        c.costKinds = {361, 362, 385, 387}; // 单价, 含税单价, 金额, 价税合计: what the goods cost
    // A per-goods line stands for many bills, so no date, bill number or bill type is bound here,
    // and the grouping letter makes no difference to the columns.
    if (perGoods) {
        c.bindings = {s(u"单位;pUnit"),        s(u"数量;Qty"),    s(u"单价;price"),  s(u"金额;Total"),  s(u"含税单价;HS_PRICE"),
                      s(u"价税合计;CJ_total"), s(u"金额9;MaoLi"), s(u"利润额;Rate"), s(u"商品ID;scid"), s(u"商品编号;PACode"),
                      s(u"商品全名;Pwh_mc"),   s(u"规格;GG"),     s(u"型号;Type"),   s(u"产地;pArea")};
        c.shown = {s(u"行号;FIX"), s(u"商品编号"), s(u"商品全名"), s(u"单位"), s(u"规格"),     s(u"型号"),
                   s(u"产地"),     s(u"数量"),     s(u"单价"),     s(u"金额"), s(u"含税单价"), s(u"价税合计")};
        if (sales)
            c.shown.append(s(u"利润额;毛利率%"));
        return c;
    }
    // Every party's id and name is bound whatever the grouping; the switch below changes only
    // which of them are shown.
    c.bindings = {s(u"日期;Date"),       s(u"单据编号;Number"),  s(u"摘要;ZY"),         s(u"字符串;vwh_mc"),     s(u"单位;pUnit"),
                  s(u"数量;Qty"),        s(u"单价;price"),       s(u"金额;Total"),      s(u"含税单价;HS_PRICE"), s(u"价税合计;CJ_total"),
                  s(u"金额9;MaoLi"),     s(u"利润额;Rate"),      s(u"商品ID;scid"),     s(u"商品编号;PACode"),   s(u"商品全名;Pwh_mc"),
                  s(u"规格;GG"),         s(u"型号;Type"),        s(u"产地;pArea"),      s(u"单位ID;dcid"),       s(u"单位全名;bwh_mc"),
                  s(u"科目ID;Brdataid"), s(u"科目全名;Brwh_mc"), s(u"职员ID;zcid"),     s(u"职员全名;ewh_mc"),   s(u"部门ID;Ddataid"),
                  s(u"部门全名;dwh_mc"), s(u"仓库ID;ccid"),      s(u"仓库全名;kwh_mc"), s(u"单内编;dCode"),      s(u"单据类型;billstyle"),
                  s(u"红冲;RED_Z")};
    const QString partner = sales ? s(u"单位全名;客户全名") : s(u"单位全名;供应商全名");
    c.shown = {s(u"行号;FIX"), s(u"日期;单据日期"), s(u"单据编号"), s(u"摘要;单据摘要"), s(u"字符串;单据类型")};
    const QString dept = s(u"部门全名"), handler = s(u"职员全名;经办人"), store = s(u"仓库全名");
    // The party the table is grouped by is left out of its own columns, as it would repeat on each
    // line of the group: 'B' drops the partner, 'D' the department, 'E' the employee, 'K' the
    // store.
    switch (grouping.unicode()) {
    case u'B':
        c.shown += product + amounts + QStringList{dept, handler, store};
        break;
    case u'D':
        c.shown += QStringList{partner} + product + amounts + QStringList{handler, store};
        break;
    case u'E':
        c.shown += QStringList{partner} + product + amounts + QStringList{dept, store};
        break;
    case u'K':
        c.shown += QStringList{partner} + product + amounts + QStringList{dept, handler};
        break;
    default: // 'P', 'H'
        c.shown += QStringList{partner} + amounts + QStringList{dept, handler, store};
    }
    return c;
}

forms::TCondition goodsDetailConditions(client::TdmClient& dm, QChar side)
{
    forms::TCondition c;
    c.Title = dm.GetLibString(1008);
    c.ImageIndex = 1;
    // The item order is the order given here, with the partner first: the supplier slot for
    // purchases, the customer slot otherwise. OpenQuery reads the partner back from the same slot,
    // so the two choices must agree.
    for (TBasicType slot : {side == u'I' ? btStype : btCType, btPtype, btDtype, btEtype, btKtype})
        c.Items.append(pickItem(slot, classOrAll(), slot == btEtype ? 1473 : 0));
    addDateRange(c);
    return c;
}

// The lambda runs while the base class is being constructed, so it uses the parameters and not
// m_side or m_grouping, which are not set yet. m_side is reduced to 'I' or 'S' for the later
// tests.
TfrmGoodsDetail::TfrmGoodsDetail(client::TdmClient& dm, QChar side, QChar grouping, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmGoodsDetail");
            d.functionCaption = tableTitle(side, grouping);
            d.title = tableTitle(side, grouping);
            d.helpTopic = side == u'I' ? s(u"业务查询/进货明细表") : s(u"业务查询/销售明细表");
            d.procedure = QStringLiteral("Suc_BB_spmx1");
            const QString all = QStringLiteral("00000");
            // idPattern turns "00000" into "%", so a slot left at its preset does not narrow the
            // query.
            d.presets = {{btPtype, all}, {btStype, all}, {btCType, all}, {btEtype, all}, {btKtype, all}, {btDtype, all}};
            d.columns = goodsDetailColumns(side, grouping, false);
            return d;
        }(),
        parent)
    , m_dm(dm)
    , m_side(side == u'I' ? u'I' : u'S')
    , m_grouping(grouping)
{
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, goodsDetailConditions(m_dm, m_side), UnitType))
            Query();
    });
    // 单据配置: the bill types the operator chose for the table; a change queries again.
    AddCommand(QStringLiteral("btnVchConfig"), s(u"单据配置"), gbtVchConfig, [this] {
        // A result that does not convert to true leaves the present rows as they are.
        if (client::runAreaRoutine(QStringLiteral("ShowBillConfig"), {BillTypeFunction()}, s(u"单据配置")).toBool())
            Query();
    });
    // Kept in a member because SetPerGoods hides it while the rows are not single bills.
    BtnLookVch = AddCommand(QStringLiteral("BtnLookVch"), dm.GetLibString(1275), gbtViewBill, [this] { RowDoubleClicked(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
    // Created for the goods grouping too, though hidden there, because TitleText and OpenQuery
    // read its state without a null test.
    CheBoxPtypeHuiZong = new QCheckBox(s(u"按商品汇总"), ToolBar);
    CheBoxPtypeHuiZong->setObjectName(QStringLiteral("CheBoxPtypeHuiZong"));
    CheBoxPtypeHuiZong->setVisible(grouping != u'P');
    // In a toolbar a widget's visibility follows the action that addWidget returns, so hiding the
    // check box alone would not be enough.
    ToolBar->addWidget(CheBoxPtypeHuiZong)->setVisible(grouping != u'P');
    connect(CheBoxPtypeHuiZong, &QCheckBox::toggled, this, [this](bool on) { SetPerGoods(on); });
    // The groups' heading and blank rows stay in the rows but do not show.
    GrdMain->Model().SetDisplayZeroDataUse(true);
    GrdMain->Model().SetDisplayZeroData(false);
}

// The same 6 and 4 are sent as text in @zdy1 by OpenQuery; change both together, or the configured
// bill types and the queried ones would differ.
int TfrmGoodsDetail::BillTypeFunction() const
{
    return m_side == u'I' ? 6 : 4;
}

QString TfrmGoodsDetail::TitleText() const
{
    return tableTitle(m_side, m_grouping) + (CheBoxPtypeHuiZong->isChecked() ? s(u"(商品汇总)") : QString());
}

// Works in two passes when called from code: a differing value only ticks the box, whose toggled
// signal re-enters with the states equal and does the work once. A call with the value already set
// still queries again.
void TfrmGoodsDetail::SetPerGoods(bool on)
{
    if (CheBoxPtypeHuiZong->isChecked() != on) {
        CheBoxPtypeHuiZong->setChecked(on); // its signal comes back here
        return;
    }
    SetTitle(TitleText());
    BtnLookVch->setVisible(!on);
    // The columns are replaced before Query, so the new rows meet the layout made for them;
    // OpenQuery takes the mode from the check box, already switched by now.
    SetColumns(goodsDetailColumns(m_side, m_grouping, on));
    Query();
}

// Replaces the base class's call instead of extending it, because the ids have to become patterns
// and the rows need subtotals.
int TfrmGoodsDetail::OpenQuery(controls::TParams* outputs)
{
    const int partnerSlot = m_side == u'I' ? btStype : btCType;
    Conditions.set(btBtype, Conditions.value(partnerSlot));
    // Names and values pair by position, eleven of each, so a parameter must be added or moved in
    // both lists. Note the order after the goods: store, department, employee.
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_BB_spmx1"),
                                       {QStringLiteral("@lMode"), QStringLiteral("@cMode"), QStringLiteral("@dcID"),
                                        QStringLiteral("@scID"), QStringLiteral("@ccID"), QStringLiteral("@Ddataid"),
                                        QStringLiteral("@zcID"), QStringLiteral("@szStartDate"), QStringLiteral("@szStopDate"),
                                        QStringLiteral("@Oper_ID"), QStringLiteral("@zdy1")},
                                       {CheBoxPtypeHuiZong->isChecked() ? 1 : 0, QString(m_grouping), idPattern(Conditions.text(btBtype)),
                                        idPattern(Conditions.text(btPtype)), idPattern(Conditions.text(btKtype)),
                                        idPattern(Conditions.text(btDtype)), idPattern(Conditions.text(btEtype)),
                                        Conditions.text(btDateBegin), Conditions.text(btDateEnd), m_dm.login().LoginOperatorId,
                                        m_side == u'I' ? QStringLiteral("6") : QStringLiteral("4")},
                                       cdsGetRecordSet, outputs);
    // Only a negative code counts as failure and skips the subtotals; zero and positive codes go
    // on.
    if (code < 0)
        return code;
    const auto [id, name] = groupFields(m_grouping);
    // Reopens the same data set with the group rows worked in, so the grid shows them like
    // ordinary rows. Only amount, quantity and tax-inclusive total are summed: lines of 3 and 5
    // pieces give 8, while adding up unit prices would mean nothing.
    cdsGetRecordSet.open(
        subtotalled(cdsGetRecordSet.data(), id, name, {QStringLiteral("Total"), QStringLiteral("Qty"), QStringLiteral("CJ_total")}));
    return code;
}

void TfrmGoodsDetail::RowDoubleClicked()
{
    // An empty or non-numeric cell converts to 0, so a row without a bill id opens nothing.
    if (const int id = CurrentCell(kInnerNo).toInt(); id != 0)
        forms::drill::openBill(id, CurrentCell(kBillType).toInt());
}

// Each letter gets its own window and its own condition box, starting from "00000" every time:
// "PB" asks twice, and choices made for 'P' are not carried over to 'B'.
void ShowGoodsDetail(client::TdmClient& dm, QChar side, const QString& groupings)
{
    for (const QChar grouping : groupings) {
        forms::TConditions conditions;
        for (int slot : {btPtype, btStype, btCType, btEtype, btKtype, btDtype})
            conditions.set(slot, QStringLiteral("00000"));
        // Created before the box is shown because its BillTypeFunction and UnitType are needed
        // first. It has no parent, so a cancel has to delete it here; the loop then goes on to the
        // next letter.
        auto* window = new TfrmGoodsDetail(dm, side, grouping);
        client::runAreaRoutine(QStringLiteral("EnsureOperatorBillTypes"), {window->BillTypeFunction()}, QString());
        if (!forms::ShowCondBox(dm, conditions, goodsDetailConditions(dm, side), window->UnitType)) {
            delete window; // cancelled before it showed
            continue;
        }
        // The box edited a local set, so the accepted conditions must be copied in before Query
        // reads them.
        window->Conditions = conditions;
        forms::ShowMdiChild(window);
        window->Query();
        window->EndSetup();
    }
}

} // namespace ledra::statistics
