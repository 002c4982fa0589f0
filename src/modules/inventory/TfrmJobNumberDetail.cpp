/*
 * Keeps the opening batches of one goods in one store: a list window and a form for a single
 * batch. Listing, adding, changing and deleting go through the same stored procedure, told apart
 * by a mode letter. A command fills the Conditions slots, from the form or from the current row,
 * and calls Load with its letter; Load puts it in m_mode and queries, and OpenQuery sends slots
 * and letter and takes the answer as the new list. OpenQuery sets the letter back to R after each
 * run, so a change is sent once.
 */
#include "modules/inventory/StockDrills.h"
#include "modules/inventory/TfrmJobNumberDetail.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/BatchOpening.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Orderid is bound under "金额1" but not shown. The change and delete commands read it from the
// current row to say which batch they mean.
forms::QueryDescription batchOpeningDescription()
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmJobNumberDetail");
    d.functionCaption = QStringLiteral("库存商品");
    d.title = QStringLiteral("商品批次详情");
    d.procedure = QStringLiteral("Suc_initKC_SP_BH");
    d.columns.bindings = {QStringLiteral("数量;Qty"),   QStringLiteral("到期日期;KC_SC_RQ"), QStringLiteral("批号;KC_SP_BH"),
                          QStringLiteral("单价;Price"), QStringLiteral("金额;Total"),        QStringLiteral("金额1;Orderid")};
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("批号"), QStringLiteral("到期日期"),
                       QStringLiteral("数量"),     QStringLiteral("单价"), QStringLiteral("金额")};
    return d;
}

// Finds a column's kind by its caption, so the captions passed here must match those bound in
// batchOpeningDescription.
int kind(const char16_t* caption)
{
    return grid::KindOfCaption(caption);
}

} // namespace

TfrmJobNumberDetail::TfrmJobNumberDetail(client::TdmClient& dm, const QString& store, const QString& goods, bool readOnly, QWidget* parent)
    : TfrmQueryWindow(dm, batchOpeningDescription(), parent)
    , m_dm(dm)
    , m_store(store)
    , m_goods(goods)
{
    Conditions.set(btKtype, store);
    Conditions.set(btPtype, goods);
    btnAdd = AddCommand(QStringLiteral("btnAdd"), QStringLiteral("新增"), gbtNew, [this] { btnAddClick(); });
    btnModify = AddCommand(QStringLiteral("btnModify"), QStringLiteral("修改"), gbtEdit, [this] { btnModifyClick(); });
    btnDel = AddCommand(QStringLiteral("btnDel"), QStringLiteral("删除"), gbtDelete, [this] { btnDelClick(); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    for (TGSpeedBtn* b : {btnAdd, btnModify, btnDel})
        b->setEnabled(!readOnly);
    // The default opens the real form; a replacement must likewise write the values back into the
    // slots and return true only on OK.
    inputBatch = [this](forms::TConditions& values, const QString& mode) { return InputJobNumber(m_dm, values, mode, this); };
}

// Reading and changing share this call, and the procedure's answer to a change is itself the list
// that replaces the grid's rows.
int TfrmJobNumberDetail::OpenQuery(controls::TParams*)
{
    // The answer goes into a separate data set first, so the window's own records are replaced
    // only when the code is 0.
    client::ClientDataSet rows(QStringLiteral("cdsBatches"));
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_initKC_SP_BH"),
                                       {QStringLiteral("@szccID"), QStringLiteral("@szscID"), QStringLiteral("@Goods_RQ"),
                                        QStringLiteral("@KC_SP_BH"), QStringLiteral("@Qty"), QStringLiteral("@Price"),
                                        QStringLiteral("@Total"), QStringLiteral("@Orderid"), QStringLiteral("@cMode")},
                                       {m_store, m_goods, Conditions.text(btCustom01), Conditions.text(btBlockNo),
                                        StrToFloat4(Conditions.text(btQty)), StrToFloat4(Conditions.text(btPrice)),
                                        StrToFloat4(Conditions.text(btTotal)), Conditions.integer(btCustom20), QString(m_mode)},
                                       rows);
    // Reset before the code is looked at, whether the run succeeded or not. Otherwise the next
    // plain Query() would send the same add, change or delete again.
    m_mode = u'R';
    // A negative code carries a message number: -5 shows server message 5 and is returned as -5. A
    // positive code shows no message here and becomes -1, so a caller needs to test only for
    // values below 0.
    if (code != 0) {
        if (code < 0)
            Inform(m_dm.GetServerMessage(-code));
        return code < 0 ? code : -1;
    }
    cdsGetRecordSet.open(rows.data());
    return 0;
}

// The letter reaches OpenQuery through m_mode, since Query() has no argument for it. A failed
// plain read is not repeated; only a refused change leads to a second run.
int TfrmJobNumberDetail::Load(QChar mode)
{
    m_mode = mode;
    const int code = Query();
    if (code < 0 && mode != u'R') {
        // A refused change changed nothing: the list as it stands, not the
        // empty answer of the refusal.
        m_mode = u'R';
        Query();
    }
    // This is the code of the first run, so a refused change is still reported as failed after the
    // list has been read back.
    return code;
}

// The blank mode is not "M", so the form opens empty apart from the goods and the store.
// Cancelling it sends nothing.
void TfrmJobNumberDetail::btnAddClick()
{
    Conditions.set(btKtype, m_store);
    Conditions.set(btPtype, m_goods);
    if (inputBatch(Conditions, QStringLiteral(" ")))
        Load(u'A');
}

void TfrmJobNumberDetail::btnModifyClick()
{
    if (GrdMain->Model().DataRowCount() == 0)
        return;
    // The form shows what is in the slots, so they are filled from the current row before it
    // opens.
    Conditions.set(btCustom01, CurrentCell(kind(u"到期日期")));
    Conditions.set(btBlockNo, CurrentCell(kind(u"批号")));
    Conditions.set(btQty, CurrentCell(kind(u"数量")));
    Conditions.set(btPrice, CurrentCell(kind(u"单价")));
    Conditions.set(btTotal, CurrentCell(kind(u"金额")));
    // Tells the procedure which batch to change. The form has no edit for it, but it comes back
    // with the other slots on OK.
    Conditions.set(btCustom20, CurrentCell(kind(u"金额1")).toLongLong());
    Conditions.set(btKtype, m_store);
    Conditions.set(btPtype, m_goods);
    // A row with no date, batch or quantity is treated as empty, and there is nothing to change.
    if (Conditions.text(btCustom01).isEmpty() && Conditions.text(btBlockNo).isEmpty() && Conditions.text(btQty).isEmpty())
        return;
    if (inputBatch(Conditions, QStringLiteral("M")))
        Load(u'M');
}

void TfrmJobNumberDetail::btnDelClick()
{
    if (GrdMain->Model().DataRowCount() == 0 || CurrentCell(kind(u"数量")).isEmpty())
        return;
    // Only OK goes on to the delete; a different answer leaves the batch in place.
    if (forms::ShowMsg(batchDeleteQuestion(GrdMain->GetCurrentRow()), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    // The batch to delete is named by the Orderid of the current row, read after the question has
    // been answered.
    Conditions.set(btCustom20, CurrentCell(kind(u"金额1")).toLongLong());
    Load(u'D');
}

TfrmInputJobNumber::TfrmInputJobNumber(client::TdmClient& dm, const forms::TConditions& values, bool modify, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmInputJobNumber"));
    // A change copies the whole set of slots, which keeps those without an edit, such as Orderid.
    // A new batch starts from an empty set, so values left by an earlier change do not show up in
    // the form.
    if (modify)
        Conditions = values;
    Conditions.set(btKtype, values.text(btKtype));
    Conditions.set(btPtype, values.text(btPtype));
    SetTitle(modify ? QStringLiteral("修改商品批次") : QStringLiteral("新增商品批次"));
    auto* form = new QFormLayout(pnlEntry);
    form->addRow(new QLabel(ConditionIdToName(btPtype, Conditions.text(btPtype)), pnlEntry));
    form->addRow(new QLabel(ConditionIdToName(btKtype, Conditions.text(btKtype)), pnlEntry));
    // Makes one edit, filled from its slot, and adds it to the form; the name identifies the
    // widget.
    auto edit = [&](const char* name, const QString& caption, int slot) {
        auto* e = new QLineEdit(Conditions.text(slot), pnlEntry);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, e);
        return e;
    };
    edtQty = edit("edtQty", QStringLiteral("数量"), btQty);
    edtJobNumber = edit("edtJobNumber", QStringLiteral("批号"), btBlockNo);
    // The library text decides the label of the date; the fixed wording is used only if that text
    // is empty.
    edtOutFactoryDate = edit("edtOutFactoryDate", dm.GetLibString(1462).isEmpty() ? QStringLiteral("到期日期") : dm.GetLibString(1462),
                             btCustom01);
    edtPrice = edit("edtPrice", QStringLiteral("单价"), btPrice);
    edtTotal = edit("edtTotal", QStringLiteral("金额"), btTotal);
    // The amount follows the quantity and the price, the price the amount.
    auto amount = [this] {
        if (!m_loading)
            edtTotal->setText(batchAmountText(edtQty->text(), edtPrice->text()));
    };
    // textEdited is emitted for typing but not for setText(), so the amount written by one handler
    // does not set off the other, and the two cannot chase each other.
    connect(edtQty, &QLineEdit::textEdited, this, amount);
    connect(edtPrice, &QLineEdit::textEdited, this, amount);
    connect(edtTotal, &QLineEdit::textEdited, this, [this] {
        // An empty result means that no price could be worked out, and the price typed before is
        // kept.
        if (const QString price = batchPriceText(edtTotal->text(), edtQty->text()); !m_loading && !price.isEmpty())
            edtPrice->setText(price);
    });
    addOkCancel(this, pnlBottom, QStringLiteral("btnOK"), [this] { btnOKClick(); });
    m_loading = false;
}

// Only quantity and price are checked. On a refusal the slots stay as they were and the form
// remains open for correction.
bool TfrmInputJobNumber::btnOKClick()
{
    if (const QString refusal = batchInputRefusal(edtQty->text(), edtPrice->text()); !refusal.isEmpty()) {
        forms::TfrmQueryWindow::Inform(refusal);
        return false;
    }
    // The slots take the edits' text as typed; OpenQuery turns quantity, price and amount into
    // numbers when it sends them.
    Conditions.set(btQty, edtQty->text());
    Conditions.set(btBlockNo, edtJobNumber->text());
    Conditions.set(btCustom01, edtOutFactoryDate->text());
    Conditions.set(btPrice, edtPrice->text());
    Conditions.set(btTotal, edtTotal->text());
    accept();
    return true;
}

bool ShowJobNumberDetail(client::TdmClient& dm, const QString& store, const QString& goods, const QString& mode)
{
    TfrmJobNumberDetail window(dm, store, goods, mode == u"R");
    window.setAttribute(Qt::WA_DeleteOnClose, false); // modal, owned here
    window.Load(u'R');
    window.EndSetup();
    return window.exec() == QDialog::Accepted;
}

// The caller's slots change only on OK, and then the whole set is replaced, not just the five
// values the form edits.
bool InputJobNumber(client::TdmClient& dm, forms::TConditions& values, const QString& mode, QWidget* parent)
{
    TfrmInputJobNumber dialog(dm, values, mode == u"M", parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.Conditions;
    return true;
}

} // namespace ledra::inventory
