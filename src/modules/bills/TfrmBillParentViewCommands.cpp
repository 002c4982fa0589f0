// The bill window's 功能 menu: the commands that open another area's window
// through the dispatcher's entry routines (the areas are not linked to each
// other): 单据查找, 批号, 序列号, the record views 单位, 经手人, 部门, 仓库, 商品,
// the bill statistics 单据统计 and the bill's account postings 科目详情.
#include "modules/bills/TfrmBillParent.h"

#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/bills/BillSourcePick.h"
#include "modules/bills/TfrmGetBillByVchType.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace ledra::bills {

namespace {

// The record kinds of the record dialogs.
constexpr int kGoodsRecord = 1, kCustomerRecord = 3, kSupplierRecord = 4, kWarehouseRecord = 10, kEmployeeRecord = 11,
              kDepartmentRecord = 13;
// These are cell kinds of the bill grids, passed to GetDataCell. They number differently from the
// record kinds above: 13 here is the goods id of a row, while record kind 13 is a department.
constexpr int kGoodsIdKind = 13, kRowWarehouseKind = 48;

} // namespace

// ToolBar, acFirst and both grids must exist before this runs, because the button is inserted in
// front of acFirst and the focus handler dereferences the grids. The action pointers set here are
// used unchecked by refreshViewCommands, so that may only run afterwards.
void TfrmBillParent::buildViewCommands()
{
    auto* menu = new QMenu(this);
    auto action = [&](const char* name, const QString& text, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1StringView(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    acLoadBill = action("acLoadBill", QStringLiteral("单据查找(&L)"), [this] { OpenBillFinder(); });
    menu->addSeparator();
    acBlockNo = action("acBlockNo", QStringLiteral("批号(&K)"), [this] { EditRowBatches(); });
    acSerialNo = action("acSerialNo", QStringLiteral("序列号(&S)"), [this] { EditRowSerials(); });
    menu->addSeparator();
    acBType = action("acBType", QStringLiteral("单位(&B)"), [this] { ViewRecord(RecordView::Partner); });
    acEType = action("acEType", QStringLiteral("经手人(&E)"), [this] { ViewRecord(RecordView::Employee); });
    acDType = action("acDType", QStringLiteral("部门(&D)"), [this] { ViewRecord(RecordView::Department); });
    acKType = action("acKType", QStringLiteral("仓库(&K)"), [this] { ViewRecord(RecordView::Warehouse); });
    acPType = action("acPType", QStringLiteral("商品(&P)"), [this] { ViewRecord(RecordView::Goods); });
    menu->addSeparator();
    // The inventory area's bill statistics (it asks the bill type itself).
    acBillStat = action("acBillStat", QStringLiteral("单据统计(&T)"), [this] {
        completeEdits();
        client::runAreaRoutine(QStringLiteral("ShowBillStat"), {0}, QStringLiteral("单据统计"));
    });
    menu->addSeparator();
    acAccountDetail = action("acAccountDetail", QStringLiteral("科目详情(&A)"), [this] { ViewBillPostings(); });
    auto* button = new QToolButton(ToolBar);
    button->setObjectName(QStringLiteral("btnFunctions"));
    button->setText(QStringLiteral("功能"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    ToolBar->insertWidget(acFirst, button);

    // The grid the row commands act on is the one that had the focus last.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus that moves to neither grid, or to no widget at all, leaves the flag as it was.
        // That is what lets a menu command still know its grid after the menu or a dialog has
        // taken the focus.
        if (now && (now == OtherGrid || OtherGrid->isAncestorOf(now)))
            m_otherGridLast = true;
        else if (now && (now == MainGrid || MainGrid->isAncestorOf(now)))
            m_otherGridLast = false;
    });
}

void TfrmBillParent::refreshViewCommands(const BillCommands& k)
{
    // Style 46 hides the batch command even when the computed command state would show it; the
    // enabled state is still taken over as computed.
    acBlockNo->setVisible(k.blockNo.visible && billstyle() != 46);
    acBlockNo->setEnabled(k.blockNo.enabled);
    acSerialNo->setVisible(k.serialNo.visible);
    acSerialNo->setEnabled(k.serialNo.enabled);
    acAccountDetail->setVisible(k.accountDetail.visible);
    acAccountDetail->setEnabled(k.accountDetail.enabled);
}

// A hidden second grid never counts, even if it had the focus last, so the row commands fall back
// to the main grid.
bool TfrmBillParent::otherGridLast() const
{
    return m_otherGridLast && OtherGrid->isVisibleTo(this);
}

// Returns the dcode of the bill now shown, or 0 when the window was not moved to another bill.
// Pending cell and field edits are completed first, so that the question about saving takes them
// into account; any answer but 0 from it ends the command.
int TfrmBillParent::OpenBillFinder()
{
    completeEdits();
    if (m_actions->AskSaveBeforeLeave() != 0)
        return 0;
    client::TdmClient& dm = services().dataModule();
    // The condition dialog fills this local variable, which feeds only the search below; nothing
    // here writes the answers back to Conditions.
    forms::TConditions asked = Conditions;
    if (!forms::ShowCondBox(dm, asked, forms::conditionSets().CondDates, forms::TUnitType::utJxc))
        return 0;
    // Style 16 is searched by its second warehouse field, other styles by the first.
    const int warehouseField = billstyle() == 16 ? hfWarehouse2 : hfWarehouse;
    const BillFinderHeader header{m_doc->headValue(hfPartner), m_doc->headValue(hfEmployee), m_doc->headValue(warehouseField),
                                  dm.login().LoginOperatorId};
    const int found = SelectSourceBill(dm, billFinderConditions(billstyle(), header, asked), this);
    // Picking the bill that is already open counts as no choice: it is not loaded again and the
    // result is 0, as after a cancel.
    if (found <= 0 || found == dcode())
        return 0;
    // ShowBill takes no argument, so the new dcode has to be in the document before the call.
    m_doc->setDcode(found);
    {
        forms::BusyCursor busy;
        if (!ShowBill())
            return 0;
    }
    return found;
}

bool TfrmBillParent::EditRowBatches()
{
    return editRowTracking(&BillTracking::enterRowBatches);
}

bool TfrmBillParent::EditRowSerials()
{
    return editRowTracking(&BillTracking::enterRowSerials);
}

// The batch or serial dialog of the current row of the grid that last had the focus.
bool TfrmBillParent::editRowTracking(bool (BillTracking::*enter)(bool other, int row))
{
    // Completing the edits comes before the current row is read. A read-only bill or a grid
    // without a current row (row 0 or less) ends with false and no dialog.
    completeEdits();
    const bool other = otherGridLast();
    const int row = (other ? OtherGrid : MainGrid)->Model().GetCurrentRow();
    if (m_doc->state().readOnly() || row <= 0)
        return false;
    // The caller passes the dialog as a member pointer, so batches and serials share the same
    // checks and the same choice of grid.
    return (m_rowFill->tracking().*enter)(other, row);
}

// Each case only works out a record kind and an id; the single call at the end opens the view. A
// case that finds no id therefore needs no exit of its own.
void TfrmBillParent::ViewRecord(RecordView which)
{
    completeEdits();
    client::TdmClient& dm = services().dataModule();
    int kind = 0;
    QString id;
    // A layout may lack a header field, so the pointer is tested before its visibility.
    auto shown = [&](int field) { return headField(field) && headField(field)->isVisibleTo(this); };
    switch (which) {
    case RecordView::Partner: {
        id = m_doc->headValue(hfPartner).trimmed();
        const int base = m_doc->formLayout().head[hfPartner].basicType;
        // Basic types 2, 3 and 8 don't settle whether the partner is a customer, so the data
        // module is asked: a positive answer gives kind 3, otherwise kind 4. Another basic type is
        // itself the record kind, and 0 ends at the check below.
        kind = base == 2 || base == 8 || base == 3 ? (!id.isEmpty() && dm.GetUnitIsClient(id) > 0 ? kCustomerRecord : kSupplierRecord)
                                                   : base;
        break;
    }
    case RecordView::Employee:
        kind = kEmployeeRecord;
        id = m_doc->headValue(shown(hfEmployee) ? hfEmployee : hfOtherEmployee).trimmed();
        break;
    case RecordView::Department:
        kind = kDepartmentRecord;
        id = m_doc->headValue(hfDepartment).trimmed();
        break;
    case RecordView::Warehouse:
        kind = kWarehouseRecord;
        // For style 11 with column 1 visible the warehouse of the current row wins. A blank cell
        // falls through to the header's warehouse, where the second field is preferred if it is
        // shown.
        if (billstyle() == 11 && m_doc->layout().Columns[1].Visible)
            id = MainGrid->Model().GetDataCell(kRowWarehouseKind, MainGrid->Model().GetCurrentRow()).trimmed();
        if (id.isEmpty())
            id = m_doc->headValue(shown(hfWarehouse2) ? hfWarehouse2 : hfWarehouse).trimmed();
        break;
    case RecordView::Goods: {
        kind = kGoodsRecord;
        // Like the batch and serial commands, this reads the current row of the grid that last had
        // the focus.
        const bool other = otherGridLast();
        auto& grid = (other ? OtherGrid : MainGrid)->Model();
        id = grid.GetDataCell(kGoodsIdKind, grid.GetCurrentRow()).trimmed();
        break;
    }
    }
    if (id.isEmpty() || kind <= 0)
        return; // nothing picked: nothing to show
    client::runAreaRoutine(QStringLiteral("ShowBaseInfoView"), {kind, id}, QStringLiteral("查看"));
}

// True means only that the postings routine was called; its outcome is not looked at.
bool TfrmBillParent::ViewBillPostings()
{
    completeEdits();
    const int bill = m_doc->dcode();
    if (bill <= 0)
        return false; // not stored yet: it has no postings
    client::runAreaRoutine(QStringLiteral("ShowBillPostings"), {bill}, QStringLiteral("科目详情"));
    return true;
}

} // namespace ledra::bills
