/*
 * Builds the journal window and turns the rows of one stored procedure into a list with subtotals.
 * The mode letter picks the title, the columns, the condition slot and the grouping fields.
 * AskConditions fills Conditions and starts the query; OpenQuery then calls the procedure, drops
 * partners of the other side and hands the grid a packet with subtotals. OpenQuery leaves m_empty
 * for AfterQuery, which reads it to tell the user that nothing was found.
 */
#include "modules/inventory/TfrmWaterAccount.h"

#include "common/grid/ColumnKindCatalogue.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmDialogParent.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/inventory/OrderTables.h"
#include "modules/inventory/StockDrills.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kBillKind = 97;
const int kBillTypeKind = grid::KindOfCaption(u"单据类型");
// Stands for "no restriction" in a record slot; OpenQuery also sends it for each dimension the
// mode does not use.
const QString kAll = QStringLiteral("00000");
const QString kNoData = QStringLiteral("系统没有查询到数据，请检查您的查询条件。");

QString titleOf(QChar mode)
{
    switch (mode.unicode()) {
    case u'C':
        return QStringLiteral("客户流水账");
    case u'S':
        return QStringLiteral("供应商流水账");
    case u'E':
        return QStringLiteral("职员流水账");
    case u'K':
        return QStringLiteral("仓库流水账");
    default:
        return QStringLiteral("部门流水账");
    }
}

// The grouping fields of the mode (id, name).
std::pair<QString, QString> groupOf(QChar mode)
{
    // Customers and suppliers are both partners and share the default here, while titleOf and
    // journalSlot default to the department. The mode therefore has to be one of C, S, E, K and D.
    switch (mode.unicode()) {
    case u'E':
        return {QStringLiteral("zcid"), QStringLiteral("ENAME")};
    case u'K':
        return {QStringLiteral("ccid"), QStringLiteral("KNAME")};
    case u'D':
        return {QStringLiteral("ddataid"), QStringLiteral("DNAME")};
    default:
        return {QStringLiteral("dcid"), QStringLiteral("BNAME")};
    }
}

forms::QueryDescription journalDescription(QChar mode)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmWaterAccount");
    d.functionCaption = titleOf(mode);
    d.title = titleOf(mode);
    d.procedure = QStringLiteral("Suc_BB_LSZ");
    d.helpTopic = QStringLiteral("业务查询/流水账");
    d.columns = journalColumns(mode);
    return d;
}

} // namespace

// The condition dialog writes the picked record to this slot and OpenQuery reads it back from
// there, so both must take the slot from here.
int journalSlot(QChar mode)
{
    switch (mode.unicode()) {
    case u'C':
        return btCType;
    case u'S':
        return btStype;
    case u'E':
        return btEtype;
    case u'K':
        return btKtype;
    default:
        return btDtype;
    }
}

forms::QueryColumns journalColumns(QChar mode)
{
    forms::QueryColumns c;
    c.bindings = {QStringLiteral("日期;DATE"),          QStringLiteral("单内编;dCODE"),
                  QStringLiteral("红冲;RED_Z"),         QStringLiteral("红冲旧行;RED_ndx"),
                  QStringLiteral("单据类型;billstyle"), QStringLiteral("单据编号;NUMBER"),
                  QStringLiteral("字符串;VCHNAME"),     QStringLiteral("摘要;ZY"),
                  QStringLiteral("金额;TOTAL"),         QStringLiteral("单位全名;BNAME"),
                  QStringLiteral("职员全名;ENAME"),     QStringLiteral("制单人;PNAME"),
                  QStringLiteral("部门全名;DNAME"),     QStringLiteral("仓库全名;KNAME")};
    // A column is named by its caption as in the bindings, with an optional heading after the
    // semicolon. The column of the mode's own record is left out because the rows are grouped by
    // it: 'K' drops 仓库全名 and keeps the other three, ten columns in all.
    c.shown = {QStringLiteral("行号;FIX"),        QStringLiteral("日期"),          QStringLiteral("单据编号"),
               QStringLiteral("字符串;单据类型"), QStringLiteral("摘要;单据摘要"), QStringLiteral("金额")};
    if (mode != u'C' && mode != u'S')
        c.shown.append(QStringLiteral("单位全名"));
    if (mode != u'E')
        c.shown.append(QStringLiteral("职员全名;经办人"));
    c.shown.append(QStringLiteral("制单人"));
    if (mode != u'D')
        c.shown.append(QStringLiteral("部门全名"));
    if (mode != u'K')
        c.shown.append(QStringLiteral("仓库全名"));
    c.totals = false; // the table carries its own 小计 and 合计
    return c;
}

forms::TCondition journalConditions(QChar mode)
{
    forms::TCondition c = pickAndDatesConditions(journalSlot(mode), TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect, 0);
    c.Title = QStringLiteral("请选择查询条件");
    c.ImageIndex = 1;
    return c;
}

TfrmWaterAccount::TfrmWaterAccount(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmQueryWindow(dm, journalDescription(mode), parent)
    , m_dm(dm)
    , m_mode(mode)
{
    for (int kind : {int(btStype), int(btCType), int(btEtype), int(btKtype), int(btDtype)})
        Conditions.set(kind, kAll);
    AddCommand(QStringLiteral("btnCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnBillView"), QStringLiteral("调阅单据"), gbtCustom01, [this] { btnBillViewClick(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(description().title); });
    AddCommand(QStringLiteral("btnHelp"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtExit, [this] { close(); });
    chkRed = new QCheckBox(QStringLiteral("显示红冲单据 "), ToolBar);
    chkRed->setObjectName(QStringLiteral("chkRed"));
    chkRed->setChecked(true);
    ToolBar->addWidget(chkRed);
    // The box was checked before its signal is connected, so the handler has not run and the grid
    // must be set to the same state by hand.
    GrdMain->Model().SetDisplayRedWordUse(true);
    GrdMain->Model().SetDisplayRedWord(true);
    connect(chkRed, &QCheckBox::toggled, this, [this](bool on) { GrdMain->Model().SetDisplayRedWord(on); });
}

bool TfrmWaterAccount::AskConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, journalConditions(m_mode), UnitType))
        return false;
    // Has to come before Query, since OpenQuery passes the slot's text to the procedure as it
    // stands.
    forms::emptyPicksToAll(journalConditions(m_mode), Conditions);
    Query();
    return true;
}

int TfrmWaterAccount::OpenQuery(controls::TParams*)
{
    // Only the mode's own record comes from the conditions; the others are all.
    const QString record = Conditions.text(journalSlot(m_mode));
    // Gives the record if the mode is among the letters, else kAll. For 'K' only @szccID gets the
    // record; @szdcID, @szDdataid and @szzcID get "00000". Names and values below are matched by
    // position.
    auto id = [&](QStringView modes) { return modes.contains(m_mode) ? record : kAll; };
    client::ClientDataSet rows(QStringLiteral("cdsJournal"));
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_BB_LSZ"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@szdcID"), QStringLiteral("@szDdataid"),
                                        QStringLiteral("@szzcID"), QStringLiteral("@szccID"), QStringLiteral("@szBeginDate"),
                                        QStringLiteral("@szEndDate"), QStringLiteral("@Oper_ID")},
                                       {QString(m_mode), id(u"CS"), id(u"D"), id(u"E"), id(u"K"), Conditions.text(btDateBegin),
                                        Conditions.text(btDateEnd), m_dm.login().LoginOperatorId},
                                       rows);
    // A failed call ends like an empty result: a packet without rows, with the fields if a set
    // came back, and m_empty set for the message.
    if (code < 0 || !rows.active()) {
        cdsGetRecordSet.open(DataPacket(rows.active() ? rows.data().fields() : QList<FieldInfo>{}));
        m_empty = true;
        return 0;
    }
    // The customer and supplier journals share one shape and differ by the partner's side.
    const DataPacket& all = rows.data();
    DataPacket kept(all.fields());
    const int side = all.fieldIndex(u"if_kh");
    for (qsizetype r = 0; r < all.rowCount(); ++r) {
        const int flag = all.value(r, side).toInt();
        // if_kh is 1 for a customer and 0 for a supplier; the other modes keep both. The rows are
        // dropped before the subtotals are built, so the sums cover only what is shown.
        if ((m_mode == u'C' && flag != 1) || (m_mode == u'S' && flag != 0))
            continue;
        kept.appendRow(all.row(r));
    }
    m_empty = kept.rowCount() == 0;
    const auto [idField, nameField] = groupOf(m_mode);
    // Without rows the grid gets the bare fields and no total lines are built; otherwise TOTAL is
    // summed per id of the group.
    cdsGetRecordSet.open(m_empty ? DataPacket(all.fields()) : packetWithSubtotals(kept, idField, nameField, {QStringLiteral("TOTAL")}));
    return 0;
}

void TfrmWaterAccount::AfterQuery()
{
    if (m_empty)
        Inform(kNoData);
}

void TfrmWaterAccount::btnBillViewClick()
{
    // toInt also gives 0 for a blank or non-numeric cell, so a row without a bill opens nothing.
    if (const int bill = CurrentCell(kBillKind).toInt(); bill != 0)
        forms::drill::openBill(bill, CurrentCell(kBillTypeKind).toInt());
}

void ShowJournal(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmWaterAccount(dm, mode);
    // The argument is evaluated first: the conditions are asked and the query has run before
    // showWhenConfirmed gets the window and the answer.
    showWhenConfirmed(window, window->AskConditions());
}

} // namespace ledra::inventory
