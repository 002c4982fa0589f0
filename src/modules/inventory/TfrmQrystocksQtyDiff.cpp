/*
 * Provides two stock queries, one for goods whose book and warehouse quantities differ and one for
 * shelf life. Each window is driven by a description that names its procedure, start values and
 * columns; the commands then change Conditions and call Query again. The difference window
 * switches between a goods tree and a flat list and remembers where in the tree it was. The shelf
 * life window asks for its conditions before its first query and shows a line with the date and a
 * count taken from the answer. The openers refuse to start where warehouse stock is required but
 * not kept.
 */
#include "modules/inventory/TfrmQrystocksQtyDiff.h"

#include "common/data/DataPacket.h"
#include "common/format/NumberRead.h"
#include "common/numeric/Decimal.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

forms::QueryDescription differenceDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQrystocksQtyDiff");
    d.functionCaption = QStringLiteral("仓库库存差异表");
    d.title = dm.GetLibString(1784);
    d.procedure = QStringLiteral("Suc_Kczmcy");
    d.presets = {{btPtype, QStringLiteral("00000")},
                 {btKtype, QStringLiteral("00000")},
                 {btCMode, QStringLiteral("G")},
                 {btOperator, dm.login().LoginOperatorId}};
    // The goods slot doubles as the position in the tree. That is why btnListClick has to save the
    // current class before it puts something else there.
    d.treeSlot = btPtype;
    d.columns.bindings = {QStringLiteral("ID号;dataid"),    QStringLiteral("儿子数;child"),  QStringLiteral("商品编号;Acode"),
                          QStringLiteral("商品全名;wh_mc"), QStringLiteral("规格;GG"),       QStringLiteral("型号;type"),
                          QStringLiteral("数量1   ;gQTY"),  QStringLiteral("数量2   ;fQTY"), QStringLiteral("数量3   ;gQTY")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("规格"),
                       QStringLiteral("型号"),
                       QStringLiteral("数量1   ;账面数量"),
                       QStringLiteral("数量2   ;") + dm.GetLibString(2873),
                       QStringLiteral("数量3   ;差异数量")};
    // 数量3 is bound to gQTY like 数量1, but its value comes from this formula. A book quantity of 10
    // and a warehouse quantity of 7 give 3; a negative result means the warehouse has more than
    // the books.
    d.columns.computed = {QStringLiteral("数量3;数量1-数量2")};
    return d;
}

// Mode "1" gives the warehouse alarm its captions, and any other mode gets those of the goods
// query. The mode is also sent to the procedure, so it affects more than the titles.
forms::QueryDescription shelfLifeDescription(client::TdmClient& dm, const QString& mode)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryPTypeUsePeriod");
    d.functionCaption = mode == u"1" ? QStringLiteral("仓库保质期报警") : QStringLiteral("商品保质期查询");
    d.title = mode == u"1" ? QStringLiteral("仓库库存保质期报警") : QStringLiteral("商品保质期查询");
    d.procedure = QStringLiteral("Suc_BJQ");
    // btLMode starts at 0 and is read back after the query, when it holds the procedure's count
    // for the date line.
    d.presets = {{btCMode, mode},
                 {btKtype, QStringLiteral("00000")},
                 {btDate, QString()},
                 {btLMode, 0},
                 {btOperator, dm.login().LoginOperatorId}};
    // The expiry date fills the visible kind 到期日期 (captioned "生产日期").
    d.columns.bindings = {QStringLiteral("商品编号;Acode"),   QStringLiteral("商品全名;wh_mc"), QStringLiteral("仓库全名;kwh_mc"),
                          QStringLiteral("数量;qty"),         QStringLiteral("成本单价;Price"), QStringLiteral("预设售价1;ifallday"),
                          QStringLiteral("到期日期;KC_SC_RQ")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("仓库全名"),
                       QStringLiteral("数量;") + dm.GetLibString(1780),
                       QStringLiteral("预设售价1;") + dm.GetLibString(2861),
                       QStringLiteral("到期日期;生产日期")};
    return d;
}

} // namespace

// Returns true when the user has been refused, so callers must stop on true. The message is shown
// here and should not be repeated by them.
bool RefusedWithoutWarehouseStock(client::TdmClient& dm)
{
    if (!dm.IsNotFactStocks())
        return false;
    forms::TfrmQueryWindow::Inform(QStringLiteral("没有启用仓库库存,不能使用该模块!"));
    return true;
}

TfrmQrystocksQtyDiff::TfrmQrystocksQtyDiff(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, differenceDescription(dm), parent)
    , m_dm(dm)
{
    LblKtype = AddSlotEdit(btKtype, QStringLiteral("仓     库 "), TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect);
    LblKtype->setObjectName(QStringLiteral("LblKtype"));
    tbList = AddCommand(QStringLiteral("tbList"), QStringLiteral("列表"), gbtList, [this] { btnListClick(); });
    AddCommand(QStringLiteral("btnHelp"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QString()); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { btnExitClick(); });
    chkDispalyZero = new QCheckBox(dm.GetLibString(3390), ToolBar);
    chkDispalyZero->setObjectName(QStringLiteral("chkDispalyZero"));
    ToolBar->addWidget(chkDispalyZero);
    // The box is worded as hiding, so its state is the opposite of what ShowZeroRows expects.
    connect(chkDispalyZero, &QCheckBox::toggled, this, [this](bool hide) { ShowZeroRows(!hide); });
}

// The button names the view it leads to, not the present one. The row filter is applied again
// because a query brings in a new set of rows.
void TfrmQrystocksQtyDiff::AfterQuery()
{
    tbList->setText(IsTree() ? QStringLiteral("列表") : QStringLiteral("分组"));
    if (chkDispalyZero->isChecked())
        ShowZeroRows(false);
}

// An empty test lets all rows through. "Zero" refers to the difference: 5 in both columns is
// hidden, while 5 against 0 stays. Comparing as Decimal avoids binary rounding making equal
// quantities look different.
void TfrmQrystocksQtyDiff::ShowZeroRows(bool shown)
{
    ShowRowsWhere(shown ? forms::RowTest() : [](const DataPacket& rows, qsizetype r) {
        const QVariant book = rows.value(r, rows.fieldIndex(u"gQTY")), fact = rows.value(r, rows.fieldIndex(u"fQTY"));
        return book.value<Decimal>() != fact.value<Decimal>();
    });
}

// From the list it goes straight back to the tree at the remembered class. From the tree a
// negative choice asks the user, while 1 lists all goods and 2 those below the current row.
void TfrmQrystocksQtyDiff::btnListClick(int choice)
{
    if (!IsTree()) {
        Conditions.set(btCMode, QStringLiteral("G"));
        Conditions.set(btPtype, m_treeClass);
        Query();
        return;
    }
    if (choice < 0)
        choice = basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this);
    // Must be read before btPtype is overwritten below, or the way back to this place in the tree
    // would be lost.
    m_treeClass = Tree().current();
    Conditions.set(btCMode, QStringLiteral("L"));
    if (choice == 1) {
        Conditions.set(btPtype, forms::kAllRecordsId);
    } else if (choice == 2) {
        if (CurrentSons() <= 0) {
            Inform(QStringLiteral("只能对一类商品进行部分列表"));
            // No query runs in this case and the tree stays on screen, so the mode is put back to
            // match it.
            Conditions.set(btCMode, QStringLiteral("G"));
            return;
        }
        Conditions.set(btPtype, CurrentId());
    }
    Query();
}

// Inside the tree, exit climbs one level at a time and returns false while the window stays open.
// It closes from the top level or from the flat list.
bool TfrmQrystocksQtyDiff::btnExitClick()
{
    if (IsTree() && !Tree().atTop()) {
        WalkUp();
        return false;
    }
    close();
    return true;
}

TfrmQryPTypeUsePeriod::TfrmQryPTypeUsePeriod(client::TdmClient& dm, const QString& mode, QWidget* parent)
    : TfrmQueryWindow(dm, shelfLifeDescription(dm, mode), parent)
    , m_dm(dm)
{
    lblDate = new QLabel(ToolBar);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    ToolBar->addWidget(lblDate);
    AddCommand(QStringLiteral("btnDays"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

bool TfrmQryPTypeUsePeriod::AskConditions()
{
    // A warehouse (or a class of them) and the date.
    const forms::TCondition& set = forms::conditionSets().CondWarehouseDate;
    if (!forms::ShowCondBox(m_dm, Conditions, set, UnitType))
        return false;
    // Comes between the box and the query, so that a pick left empty is sent as all records
    // instead of as an empty id.
    forms::emptyPicksToAll(set, Conditions);
    QueryWithDateLine();
    return true;
}

int TfrmQryPTypeUsePeriod::QueryWithDateLine()
{
    // The query has to come first, as the count in btLMode is part of its answer. The label is
    // written whatever the code, and the code is passed on to the caller.
    const int code = Query();
    // The procedure answers in slot 21 how many rows have expired by the date.
    lblDate->setText(
        forms::fillMessage(m_dm.GetLibString(2862),
                           {QStringLiteral("  ") + Conditions.text(btDate), QString::number(StrToIntSafe(Conditions.text(btLMode)))})
        + QStringLiteral("  "));
    return code;
}

void ShowStockQtyDiff(client::TdmClient& dm)
{
    if (RefusedWithoutWarehouseStock(dm))
        return;
    auto* window = new TfrmQrystocksQtyDiff(dm);
    forms::ShowMdiChild(window);
    window->Query();
    // The preset gives the slot an id but no words for the edit, so the text is written by hand
    // after the first query.
    window->LblKtype->SetText(QStringLiteral("全部仓库"));
    window->EndSetup();
}

// Only the warehouse alarm depends on warehouse stock being kept; the other mode opens regardless.
// The window is shown before the conditions are asked, so a cancel has to close it again.
void ShowShelfLifeQuery(client::TdmClient& dm, const QString& mode)
{
    if (mode == u"1" && RefusedWithoutWarehouseStock(dm))
        return;
    auto* window = new TfrmQryPTypeUsePeriod(dm, mode);
    forms::ShowMdiChild(window);
    if (!window->AskConditions())
        window->close();
    window->EndSetup();
}

} // namespace ledra::inventory
