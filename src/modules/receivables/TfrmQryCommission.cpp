/*
 * Builds the consignment stock statistics as a goods tree and as a flat list, both fed by one
 * stored procedure. The mode (1, 4 or 5) decides the captions, the partner's condition slot, the
 * columns and the store whose ledger a goods opens. The tree window keeps its partner in
 * m_partnerId and mirrors it into both the mode's slot and btBtype before querying again; the list
 * window holds its partner in the conditions alone. The Show functions create a window, show it,
 * run the first query and then end the setup.
 */
#include "modules/receivables/TfrmQryCommission.h"

#include "common/misc/ConsignmentStores.h"
#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/BtnEdit.h"
#include "forms/base/core/FormRules.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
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

QString statCaption(int mode)
{
    return mode == 1 ? s(u"委托库存统计") : mode == 4 ? s(u"发货库存统计") : s(u"受托库存统计");
}

// Mode 5 deals with suppliers and keeps its partner in btStype, the other modes in btCType. Code
// that changes this slot copies the value to btBtype as well, so the two must stay equal.
TBasicType partnerSlot(int mode)
{
    return mode == 5 ? btStype : btCType;
}

forms::QueryDescription stockDescription(client::TdmClient& dm, int mode, bool list)
{
    forms::QueryDescription d;
    d.formName = list ? QStringLiteral("frmQryCommissionList") : QStringLiteral("frmQryCommission");
    d.functionCaption = statCaption(mode);
    d.title = list ? statCaption(mode) + s(u"列表") : dm.GetLibString(mode == 1 ? 1724 : mode == 4 ? 2880 : 2879);
    if (list)
        d.helpTopic = mode == 1 ? s(u"业务处理/业务处理/销售单据/委托代销业务")
            : mode == 4         ? s(u"业务处理/业务处理/销售单据/发货业务")
                                : s(u"业务处理/业务处理/进货单据/受托代销业务");
    d.procedure = QStringLiteral("Suc_BB_wstkccx");
    // The id "00000" stands for everything, so a new window covers all partners and all goods.
    // btLMode tells the procedure which shape is wanted: 2 for the list, 1 for the tree.
    d.presets = {{btLMode, list ? 2 : 1},
                 {btCustom01, mode},
                 {btBtype, QStringLiteral("00000")},
                 {btPtype, QStringLiteral("00000")},
                 {partnerSlot(mode), QStringLiteral("00000")},
                 {btCMode, 0},
                 {btOperator, dm.login().LoginOperatorId}};
    // Only the tree names a tree slot; the list leaves it unset and stays flat.
    if (!list)
        d.treeSlot = btPtype;
    d.columns = consignmentStockColumns(mode, list, dm);
    return d;
}

// The partner item of the condition dialog.
forms::TCondition partnerCondition(int mode, bool list)
{
    forms::TCondition c;
    if (!list)
        c.Title = s(u"请选择往来单位");
    forms::TConditionItem item;
    item.BasicType = partnerSlot(mode);
    item.ControlType = forms::TCondControl::ButtonEdit;
    item.DataType = forms::TCondDataType::dtString;
    // The tree may cover a whole class of partners, so its dialog allows picking a class; the
    // list's dialog keeps the default selection.
    if (!list)
        item.SelectOptions = TBaseSelectOption::bopSelectClass;
    c.Items = {item};
    return c;
}

// Dispatcher code 1038 in the consignment mode: the goods, the partner and the business store.
void openConsignmentLedger(int mode, const QString& goods, const QString& partner)
{
    // The position in the array is the meaning: 1 the goods, 2 the partner, 4 the store. The other
    // entries stay empty.
    std::array<QString, 13> texts;
    texts[1] = goods;
    texts[2] = partner;
    texts[4] = consignmentStoreOfMode(mode);
    // The mode travels as a digit character, 4 becoming '4', which works only while modes have a
    // single digit.
    forms::drill::openLedger(QChar(u'0' + mode), 0, 0, texts);
}

} // namespace

// A binding pairs a column with its field in the result, while a shown entry gives the column
// order and, after the semicolon, a caption. A column has to be bound before showing it makes
// sense.
forms::QueryColumns consignmentStockColumns(int mode, bool list, client::TdmClient& dm)
{
    forms::QueryColumns c;
    c.bindings = {s(u"商品编号;ACode"), s(u"商品全名;wh_mc"), s(u"规格;GG"),       s(u"型号;TYPE"),    s(u"产地;AREA"),
                  s(u"单位;UNIT_mc1"),  s(u"数量;数量"),      s(u"金额;结算金额"), s(u"儿子数;child"), s(u"ID号;dataid")};
    // The cost is bound except in the list of mode 5, but it is shown only in the tree of modes 1
    // and 4.
    if (mode != 5 || !list)
        c.bindings.append(s(u"成本金额;成本金额"));
    c.shown = {s(u"行号;FIX"), s(u"商品编号"), s(u"商品全名"), s(u"规格"), s(u"型号"), s(u"产地"), s(u"单位"), s(u"数量")};
    if (list) {
        c.bindings << s(u"数量2;辅助数量") << s(u"价差;CBPrice2") << s(u"数量3;Qty1") << s(u"数量4;Qty2") << s(u"有效期;cbsf");
        c.shown << s(u"数量2;") + dm.GetLibString(1709) << s(u"金额;") + dm.GetLibString(1676);
        c.costKinds = {367};
    } else {
        c.shown << s(u"金额;") + dm.GetLibString(1676);
        if (mode != 5)
            c.shown << s(u"成本金额");
    }
    return c;
}

TfrmQryCommission::TfrmQryCommission(client::TdmClient& dm, int mode, QWidget* parent)
    : TfrmQueryWindow(dm, stockDescription(dm, mode, false), parent)
    , m_dm(dm)
    , m_mode(mode)
{
    AskListRange = [this] { return basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this); };
    lbtnBtype = AddSlotEdit(partnerSlot(mode), mode == 5 ? s(u"供应商") : s(u"客户"),
                            TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect);
    // Changes made while the window is being set up are ignored, so filling the picker starts no
    // query. ControlsToConditions must run first, because SetPartner is given the id it has
    // written to the slot.
    lbtnBtype->OnChange = [this](QObject*) {
        if (SettingUp())
            return;
        ControlsToConditions();
        SetPartner(Conditions.text(partnerSlot(m_mode)));
    };
    // Ticked: goods whose quantity is zero are left out, whatever their amounts.
    GCheckBox1 = new QCheckBox(s(u"不显示数量为零的商品"), ToolBar);
    GCheckBox1->setObjectName(QStringLiteral("GCheckBox1"));
    GCheckBox1->setChecked(true);
    ToolBar->addWidget(GCheckBox1);
    // A toggle filters the rows already fetched; the procedure is not run again.
    connect(GCheckBox1, &QCheckBox::toggled, this, [this](bool) { AfterQuery(); });
    AddCommand(QStringLiteral("tlbCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskPartner(); });
    AddCommand(QStringLiteral("tlbList"), QStringLiteral("列表"), gbtList, [this] { OpenList(); });
    AddCommand(QStringLiteral("tlbDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("tlbExit"), QStringLiteral("退出"), gbtExit, [this] { LeaveLevel(); });
}

// A blank id becomes "00000". Choosing the partner already covered returns without a query, and
// btBtype then still agrees with m_partnerId.
void TfrmQryCommission::SetPartner(const QString& id)
{
    const QString partner = id.trimmed().isEmpty() ? QStringLiteral("00000") : id;
    if (partner == m_partnerId)
        return;
    m_partnerId = partner;
    Conditions.set(partnerSlot(m_mode), partner);
    Conditions.set(btBtype, partner);
    Query();
}

// Unlike SetPartner, a confirmed dialog queries even when the partner is unchanged. The dialog
// writes to the mode's slot only, hence the copies to m_partnerId and btBtype.
bool TfrmQryCommission::AskPartner()
{
    if (!forms::ShowCondBox(m_dm, Conditions, partnerCondition(m_mode, false), UnitType))
        return false;
    m_partnerId = Conditions.text(partnerSlot(m_mode));
    Conditions.set(btBtype, m_partnerId);
    Query();
    return true;
}

void TfrmQryCommission::AfterQuery()
{
    // The check for null covers a call before the constructor has made the box. An empty predicate
    // shows all rows.
    if (!GCheckBox1 || !GCheckBox1->isChecked()) {
        ShowRowsWhere({});
        return;
    }
    ShowRowsWhere([](const DataPacket& rows, qsizetype r) {
        // The quantity may arrive as a Decimal or as a plain number, and each is tested in its own
        // type. A quantity of -3 stays visible, 0 is hidden, and so is a missing value, which
        // reads as 0.
        const QVariant v = rows.value(r, rows.fieldIndex(QStringLiteral("数量")));
        return v.userType() == qMetaTypeId<Decimal>() ? !v.value<Decimal>().isZero() : v.toDouble() != 0;
    });
}

// A class opens its level; a goods opens its ledger if the ledger button's right is visible. When
// no right is recorded, value_or(true) lets the ledger open.
void TfrmQryCommission::RowDoubleClicked()
{
    if (CurrentId().isEmpty())
        return;
    if (CurrentSons() != 0)
        WalkDown();
    else if (forms::detailRightVisible(DetailRights, DetailRightFlags, gbtSubsidiaryLedger).value_or(true))
        OpenDetail();
}

void TfrmQryCommission::LeaveLevel()
{
    if (Tree().atTop())
        close();
    else
        WalkUp();
}

void TfrmQryCommission::OpenDetail()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    // The row "9999" is the price adjustment of shipped goods, which has no ledger, so the user
    // gets a message instead.
    if (id == u"9999") {
        Inform(s(u"不能查看发货调价商品的明细账！"));
        return;
    }
    openConsignmentLedger(m_mode, id, m_partnerId);
}

void TfrmQryCommission::OpenList()
{
    const int choice = AskListRange();
    QString goodsClass;
    if (choice == 1) {
        goodsClass = QStringLiteral("00000");
    } else if (choice == 2) {
        // A goods without sons cannot be listed as a class, so the choice is refused before a
        // window is made.
        if (CurrentSons() <= 0) {
            Inform(s(u"请选择一类商品进行列表！"));
            return;
        }
        goodsClass = CurrentId();
    } else {
        return;
    }
    ShowConsignmentStockList(m_dm, m_mode, goodsClass, m_partnerId);
}

TfrmQryCommissionList::TfrmQryCommissionList(client::TdmClient& dm, int mode, const QString& goodsClass, const QString& partner,
                                             QWidget* parent)
    : TfrmQueryWindow(dm, stockDescription(dm, mode, true), parent)
    , m_dm(dm)
    , m_mode(mode)
{
    // These replace the "00000" presets. The partner goes to both slots: btBtype is what
    // OpenDetail reads, the mode's slot is what the condition dialog edits.
    Conditions.set(btPtype, goodsClass);
    Conditions.set(btBtype, partner);
    Conditions.set(partnerSlot(mode), partner);
    AddCommand(QStringLiteral("ToolButton1"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskPartner(); });
    AddCommand(QStringLiteral("ToolButton2"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("ToolButton6"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

bool TfrmQryCommissionList::AskPartner()
{
    if (!forms::ShowCondBox(m_dm, Conditions, partnerCondition(m_mode, true), UnitType))
        return false;
    // Without this copy OpenDetail would open the ledger of the partner chosen before.
    Conditions.set(btBtype, Conditions.text(partnerSlot(m_mode)));
    Query();
    return true;
}

void TfrmQryCommissionList::RowDoubleClicked()
{
    Conditions.set(btParID, CurrentId());
    Query();
}

void TfrmQryCommissionList::OpenDetail()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    // The shipped goods' price adjustment has no ledger.
    if (m_mode == 4 && CurrentCell(2).trimmed() == s(u"发货调价") && StrToFloat3(CurrentCell(311)) == 0)
        return;
    openConsignmentLedger(m_mode, id, Conditions.text(btBtype));
}

TfrmQryCommission* ShowConsignmentStockStat(client::TdmClient& dm, int mode)
{
    // A mode without a business store gives nullptr before any window exists, so callers must
    // check the result.
    if (consignmentStoreOfMode(mode).isEmpty())
        return nullptr;
    auto* window = new TfrmQryCommission(dm, mode);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
    return window;
}

TfrmQryCommissionList* ShowConsignmentStockList(client::TdmClient& dm, int mode, const QString& goodsClass, const QString& partner)
{
    auto* window = new TfrmQryCommissionList(dm, mode, goodsClass, partner);
    forms::ShowMdiChild(window);
    // The query runs on the conditions set by the constructor. The mode is not checked here;
    // OpenList passes on the mode of a window that already exists.
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::receivables
