/*
 * Lists the stock counts of one store in a date range and opens, renames, re-remarks or deletes
 * them. Listing and changing share one stored procedure and one set of condition slots: the mode
 * slot holds R for reading, and runChange sets W or D just for its own call. Adding a count or
 * opening its details goes through openEntry, followed by a new query. A rename patches the
 * current grid row instead, while a delete queries again.
 */
#include "modules/inventory/TfrmCheckGoodsQtyNdx.h"

#include "controls/edits/Buttons.h"
#include "modules/inventory/StockDrills.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmDialogParent.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/inventory/TfrmCheckGoodsQtyDetail.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kStoreNameKind = 47, kIdKind = 78, kRemarkKind = 80;
// The two texts come from different places: 2105 is read with GetLibString, 2110 with
// GetServerMessage and then filled with a store name.
constexpr int kFailed = 2105, kDeleteQuestion = 2110;

} // namespace

forms::TCondition storeRangeConditions()
{
    auto date = [](TBasicType kind) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.ControlType = forms::TCondControl::Date;
        return i;
    };
    forms::TConditionItem store;
    store.BasicType = btKtype;
    store.ControlType = forms::TCondControl::ButtonEdit;
    // The store id is kept as text, so an id such as 00000 keeps its leading zeros for the
    // comparisons in the add and detail commands.
    store.DataType = forms::TCondDataType::dtString;
    store.Required = true;
    forms::TCondition c;
    c.TitleNo = 1008;
    c.ImageIndex = 3;
    c.Items = {date(btDateBegin), date(btDateEnd), store};
    return c;
}

forms::QueryDescription stockCountListDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmCheckGoodsQtyNdx");
    d.functionCaption = QStringLiteral("库存盘点");
    d.title = QStringLiteral("库存盘点");
    d.procedure = QStringLiteral("Suc_BB_KC_JC_spqty");
    d.helpTopic = QStringLiteral("业务查询/库存盘点");
    // R is the mode that runChange puts back after a change. The comment, name and count slots
    // start empty or 0, as no count is picked yet.
    d.presets = {{btCMode, QStringLiteral("R")}, {btComment, QString()}, {btFullName, QString()}, {btVchCode, 0}};
    d.columns.bindings = {QStringLiteral("日期;Date"),    QStringLiteral("仓库全名;Name"),     QStringLiteral("日期;ModiDate"),
                          QStringLiteral("记帐人;AName"), QStringLiteral("到期日期;ModiDate"), QStringLiteral("审核人;MName"),
                          QStringLiteral("备注;Remark"),  QStringLiteral("状态;UpdateTag"),    QStringLiteral("ID号;id")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("仓库全名"),
                       QStringLiteral("日期;修改日期"),
                       QStringLiteral("记帐人;") + dm.GetLibString(3347),
                       QStringLiteral("审核人;") + dm.GetLibString(1789),
                       QStringLiteral("备注")};
    return d;
}

TfrmCheckGoodsQtyNdx::TfrmCheckGoodsQtyNdx(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, stockCountListDescription(dm), parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnEdt"), QStringLiteral("修改"), gbtEdit, [this] { btnEdtClick(); });
    auto* detail = AddCommand(QStringLiteral("ToolButton3"), dm.GetLibString(1793), gbtCustom01, [this] { btnEdtDetailClick(); });
    detail->setObjectName(QStringLiteral("ToolButton3"));
    AddCommand(QStringLiteral("btnAdd"), QStringLiteral("新增"), gbtNew, [this] { btnAddClick(); });
    AddCommand(QStringLiteral("btnQryCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnDel"), QStringLiteral("删除"), gbtDelete, [this] { btnDelClick(); });
    // The print button is kept because its visibility is passed to the count entry as the print
    // flag.
    m_print = AddPrintAndHelp([this] { TemplatePrint(QStringLiteral("库存盘点表")); });
    openEntry = [this](int countId, const QString& store, bool printable) { OpenCheckGoodsQtyDetail(m_dm, countId, store, printable); };
}

// Cancelling the box returns false without a query, so the rows already listed stay as they are.
bool TfrmCheckGoodsQtyNdx::AskConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, storeRangeConditions(), UnitType))
        return false;
    Query();
    return true;
}

void TfrmCheckGoodsQtyNdx::btnAddClick()
{
    // The store comes from the list's conditions, not from the current row. An empty id or 00000
    // names no single store, and a count belongs to exactly one, so both are refused.
    const QString store = Conditions.text(btKtype).trimmed();
    if (store.isEmpty() || store == u"00000") {
        Inform(QStringLiteral("请选择一个仓库"));
        return;
    }
    // Count id 0 stands for a new count. The entry is modal, so the query below runs after it has
    // closed and picks up what was saved.
    openEntry(0, store, m_print->isVisible());
    Query();
}

void TfrmCheckGoodsQtyNdx::btnEdtDetailClick()
{
    // toInt gives 0 for an empty or non-numeric id, so the test below also covers a list without a
    // current count.
    const int id = CurrentId().trimmed().toInt();
    if (id <= 0)
        return;
    const QString store = Conditions.text(btKtype).trimmed();
    if (store.isEmpty() || store == u"00000") {
        Inform(QStringLiteral("请选择一个仓库"));
        return;
    }
    openEntry(id, store, m_print->isVisible());
    Query();
}

// A double click edits the name and remark of the count; the counted quantities are reached
// through the detail command.
void TfrmCheckGoodsQtyNdx::RowDoubleClicked()
{
    btnEdtClick();
}

// Runs the list's own procedure as a change to one count. Only code 0 counts as success; on any
// other code the message is shown and the caller gets false, so it must leave the grid alone. The
// id stays in btVchCode afterwards.
bool TfrmCheckGoodsQtyNdx::runChange(const QString& mode, const QString& id)
{
    Conditions.set(btCMode, mode);
    Conditions.set(btVchCode, id);
    const int code = ExecProc();
    // Put back on success and failure alike, before any later query: with W or D still in the
    // slot, the next listing would run the change again.
    Conditions.set(btCMode, QStringLiteral("R"));
    if (code != 0)
        Inform(m_dm.GetLibString(kFailed));
    return code == 0;
}

// Takes the new name and remark from the condition slots. With ask true they are first filled from
// the current row and edited in the dialog; with ask false the caller must have set them
// beforehand.
bool TfrmCheckGoodsQtyNdx::btnEdtClick(bool ask)
{
    const QString id = CurrentId().trimmed();
    if (id.isEmpty())
        return false;
    // The row is noted before the dialog and the server call, so the new texts go back to the row
    // the id was read from.
    const int row = GrdMain->GetCurrentRow();
    if (ask) {
        Conditions.set(btComment, CurrentCell(kRemarkKind));
        Conditions.set(btFullName, CurrentCell(kStoreNameKind));
        if (!ShowCheckGoodsModify(m_dm, Conditions)) {
            Conditions.set(btCMode, QStringLiteral("R"));
            return false;
        }
    }
    if (!runChange(QStringLiteral("W"), id))
        return false;
    // Reached only after the server accepted the change. The two cells are written in place, which
    // spares a new query and keeps the user's position in the list.
    GrdMain->SetCell(kRemarkKind, row, Conditions.text(btComment));
    GrdMain->SetCell(kStoreNameKind, row, Conditions.text(btFullName));
    return true;
}

bool TfrmCheckGoodsQtyNdx::btnDelClick()
{
    const QString id = CurrentId().trimmed();
    if (id.isEmpty())
        return false;
    // The question names the store of the current row; declining it leaves both the slots and the
    // server untouched.
    if (!Confirmed(forms::fillMessage(m_dm.GetServerMessage(kDeleteQuestion), {CurrentCell(kStoreNameKind)})))
        return false;
    if (!runChange(QStringLiteral("D"), id))
        return false;
    // runChange leaves the deleted id in the slot, so the preset value 0 is restored before the
    // list is read again.
    Conditions.set(btVchCode, QStringLiteral("0"));
    Query();
    return true;
}

bool ShowCheckGoodsModify(client::TdmClient& dm, forms::TConditions& conditions)
{
    forms::TfrmDialogParent dialog(dm);
    dialog.setObjectName(QStringLiteral("frmCheckGoodsModify"));
    dialog.SetTitle(QStringLiteral("修改盘点数据"));
    auto* form = new QFormLayout(dialog.pnlEntry);
    auto* edtName = new QLineEdit(conditions.text(btFullName), dialog.pnlEntry);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(100);
    auto* mmoMemo = new QPlainTextEdit(conditions.text(btComment), dialog.pnlEntry);
    mmoMemo->setObjectName(QStringLiteral("mmoMemo"));
    form->addRow(QStringLiteral("名称"), edtName);
    form->addRow(QStringLiteral("备注"), mmoMemo);
    auto* buttons = new QDialogButtonBox(dialog.pnlBottom);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // On cancel the slots have not been written, so the caller still finds the old texts in them.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    conditions.set(btFullName, edtName->text().left(100));
    // A plain text edit has no length limit of its own, so the remark is cut here: of 250 typed
    // characters the first 200 are kept. The name is already held to 100 by its edit.
    conditions.set(btComment, mmoMemo->toPlainText().left(200));
    return true;
}

void OpenCheckGoodsQtyNdx(client::TdmClient& dm)
{
    // Before the books are opened the user gets a message and no window is created.
    if (dm.IsNotIniOver()) {
        forms::ShowMsg(QStringLiteral("请开账后再使用！"), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return;
    }
    auto* window = new TfrmCheckGoodsQtyNdx(dm);
    // AskConditions is evaluated first as an argument, so a confirmed list has already been
    // queried when showWhenConfirmed receives the answer.
    showWhenConfirmed(window, window->AskConditions());
}

} // namespace ledra::inventory
