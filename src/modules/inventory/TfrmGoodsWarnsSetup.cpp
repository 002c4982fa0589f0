/*
 * Lets the user set the upper and lower stock limits of one goods in one warehouse.
 * TfrmGoodsWarnsSetup lists the goods tree with the present limits, and its edit command or a
 * double click on a leaf hands the current row to TfrmGoodsWarnsInput. That dialog checks the two
 * numbers, saves them through a stored procedure and reports through Saved() whether it did; the
 * list queries again only after a save.
 */
#include "modules/inventory/StockDrills.h"
#include "modules/inventory/TfrmGoodsWarnsSetup.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "modules/inventory/StockWarnings.h"
#include "session/TdmClient.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Kinds of the grid columns from which btnSetupClick reads the present limits.
constexpr int kUpperKind = 331, kLowerKind = 332;
// Longest text, in characters, that either limit edit accepts.
constexpr int kLimitLength = 14;

} // namespace

TfrmGoodsWarnsSetup::TfrmGoodsWarnsSetup(client::TdmClient& dm, const QString& warehouse, QWidget* parent)
    : TfrmQueryWindow(dm, stockLimitsDescription(warehouse), parent)
    , m_dm(dm)
{
    edtKtype = AddSlotEdit(btKtype, QStringLiteral("仓      库"),
                           TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect | TBaseSelectOption::bopAllStrock);
    edtKtype->setObjectName(QStringLiteral("edtKtype"));
    AddCommand(QStringLiteral("btnSetup"), QStringLiteral("修改"), gbtEdit, [this] { btnSetupClick(); });
    AddCommand(QStringLiteral("btnHelp"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QStringLiteral("库存报警设置")); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    btnReturn = AddCommand(QStringLiteral("btnReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { WalkUp(); });
}

void TfrmGoodsWarnsSetup::AfterQuery()
{
    btnReturn->setEnabled(!Tree().atTop());
}

// Without a current goods nothing happens; a class opens its next level and a leaf goes straight
// to the limits dialog.
void TfrmGoodsWarnsSetup::RowDoubleClicked()
{
    if (CurrentId().isEmpty())
        return;
    if (CurrentSons() > 0)
        WalkDown();
    else
        btnSetupClick();
}

// Limits belong to exactly one goods in one warehouse. The warehouse is checked first, then that a
// row is current, then that the row is not a class, so the user is told of one obstacle at a time.
void TfrmGoodsWarnsSetup::btnSetupClick(const LimitsInput& input)
{
    const QString warehouse = Conditions.text(btKtype).trimmed();
    // The slot alone cannot tell a warehouse from a class of warehouses; the child count in the
    // edit's binding does.
    const bool classOrAll = warehouse.isEmpty() || warehouse == forms::kAllRecordsId || edtKtype->Binding().Sonnum > 0;
    if (classOrAll)
        return Inform(limitsTargetRefusal(true, false));
    const QString goods = CurrentId();
    if (goods.isEmpty())
        return;
    if (const QString refusal = limitsTargetRefusal(false, CurrentSons() > 0); !refusal.isEmpty())
        return Inform(refusal);
    const double upper = StrToFloat4B(CurrentCell(kUpperKind)), lower = StrToFloat4B(CurrentCell(kLowerKind));
    // Both routes take the lower limit before the upper one. The two are plain doubles, so
    // swapping them would compile without complaint.
    const bool saved = input ? input(warehouse, goods, lower, upper) : InputWarnLimits(m_dm, warehouse, goods, lower, upper, this);
    if (saved)
        Query();
}

TfrmGoodsWarnsInput::TfrmGoodsWarnsInput(client::TdmClient& dm, const QString& warehouse, const QString& goods, double lower, double upper,
                                         QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmGoodsWarnsInput"));
    SetTitle(dm.GetLibString(1701));
    ProcName = QStringLiteral("Suc_insertwar");
    // Goods and warehouse are fixed for the life of the dialog; btnOkClick adds just the two
    // limits to these slots before the procedure runs.
    Conditions.set(btPtype, goods);
    Conditions.set(btKtype, warehouse);
    auto* form = new QFormLayout(pnlEntry);
    form->addRow(new QLabel(ConditionIdToName(btKtype, warehouse), pnlEntry));
    form->addRow(new QLabel(ConditionIdToName(btPtype, goods), pnlEntry));
    // The edits start from rounded text, and btnOkClick parses that text again, so an untouched
    // limit is saved as it is displayed.
    lbeUp = new QLineEdit(RoundTo4Str(upper), pnlEntry);
    lbeUp->setObjectName(QStringLiteral("lbeUp"));
    lbeDown = new QLineEdit(RoundTo4Str(lower), pnlEntry);
    lbeDown->setObjectName(QStringLiteral("lbeDown"));
    for (QLineEdit* e : {lbeUp, lbeDown})
        e->setMaxLength(kLimitLength);
    form->addRow(dm.GetLibString(2846), lbeUp);
    form->addRow(dm.GetLibString(2848), lbeDown);
    addOkCancel(this, pnlBottom, QStringLiteral("btnOk"), [this] { btnOkClick(); });
}

// Checks, fills the slots, runs the procedure and accepts, in that order. A refusal leaves the
// slots untouched and puts the focus on the upper limit, whichever limit caused it.
bool TfrmGoodsWarnsInput::btnOkClick()
{
    const double upper = StrToFloat4B(lbeUp->text()), lower = StrToFloat4B(lbeDown->text());
    if (const QString refusal = limitsRefusal(upper, lower); !refusal.isEmpty()) {
        forms::TfrmQueryWindow::Inform(refusal);
        lbeUp->setFocus();
        return false;
    }
    Conditions.set(btCustom01, upper);
    Conditions.set(btCustom02, lower);
    // A negative code is a failure; 0 and positive codes count as saved.
    if (ExecProc() < 0)
        return false; // reported by the run; the dialog stays open
    // Set only after the procedure has succeeded, so Saved() stays false when the dialog is
    // cancelled, even after a failed attempt.
    m_saved = true;
    accept();
    return true;
}

// The dialog lives on the stack and exec() blocks until it closes, so Saved() is read while the
// object still exists.
bool InputWarnLimits(client::TdmClient& dm, const QString& warehouse, const QString& goods, double lower, double upper, QWidget* parent)
{
    TfrmGoodsWarnsInput dialog(dm, warehouse, goods, lower, upper, parent);
    dialog.exec();
    return dialog.Saved();
}

// The list is queried before the window appears, and exec() holds the caller until the user leaves
// it.
void ShowStockWarnSetup(client::TdmClient& dm, const QString& warehouse)
{
    auto* window = new TfrmGoodsWarnsSetup(dm, warehouse);
    window->Query();
    window->InitControls();
    window->EndSetup();
    window->exec();
}

} // namespace ledra::inventory
