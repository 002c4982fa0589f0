/*
 * Shows two payroll catalogues, work kinds and work orders, each as a list window with a modal
 * dialog for adding or changing a record. The shared window base builds the grid, the actions and
 * the printing, and passes row numbers to the derived windows, which own the record lists. A
 * dialog edits a copy of its record and checks it before it accepts; the window then gives that
 * copy to its list's save and refills the grid. Grid rows are filled in the order of the record
 * list, so one index serves both and a refill must follow each change.
 */
#include "modules/payroll/TFrmGZWork.h"

#include "common/error/UserError.h"
#include "common/misc/CellGridRoutines.h"
#include "forms/base/ToolButtons.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"

#include <QtGui/QAction>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

// The edit is created with its text before the limit is set, and Qt cuts text that exceeds a new
// limit, so a longer value passed in is shortened to length characters.
QLineEdit* box(QFormLayout* form, const QString& label, int length, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setMaxLength(length);
    form->addRow(label, edit);
    return edit;
}

} // namespace

TAddWorkKform::TAddWorkKform(QChar mode, const WorkKind& kind, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("AddWorkKform"));
    setWindowTitle(mode == u'A' ? QStringLiteral("增加工种") : QStringLiteral("修改工种信息"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtWorkID = box(form, QStringLiteral("工种编号"), 50, kind.code, this);
    edtname = box(form, QStringLiteral("工种名称"), 100, kind.name, this);
    edtmemo = box(form, QStringLiteral("工种简介"), 100, kind.memo, this);
    layout->addLayout(form);
    addOkCancel(*this, layout);
}

// Starts from the record passed to the constructor, so fields without an edit keep their values
// and an update still refers to the same record. The edits' text is trimmed, which makes a code of
// blanks count as empty in done().
WorkKind TAddWorkKform::kind() const
{
    WorkKind k = m_kind;
    k.code = edtWorkID->text().trimmed();
    k.name = edtname->text().trimmed();
    k.memo = edtmemo->text().trimmed();
    return k;
}

// Both buttons of a QDialog end here, so this is the one place that can hold back an OK. Returning
// without calling the base keeps the dialog open with the user's input; a cancel skips the check.
void TAddWorkKform::done(int result)
{
    if (result == Accepted) {
        const QString refusal = workKindRefusal(kind());
        if (!refusal.isEmpty()) {
            // The focus goes to the code when it is empty, and to the name for any other refusal.
            inform(refusal);
            (kind().code.isEmpty() ? edtWorkID : edtname)->setFocus();
            return;
        }
    }
    QDialog::done(result);
}

TAddWorkOform::TAddWorkOform(QChar mode, const WorkOrder& order, const QList<WorkKind>& kinds, QWidget* parent)
    : QDialog(parent)
    , m_order(order)
{
    setObjectName(QStringLiteral("AddWorkOform"));
    setWindowTitle(mode == u'A' ? QStringLiteral("增加工序") : QStringLiteral("修改工序信息"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtID = box(form, QStringLiteral("工序编号"), 50, order.code, this);
    edtname = box(form, QStringLiteral("工序名称"), 50, order.name, this);
    edtcost = box(form, QStringLiteral("单件工价"), 10, order.cost, this);
    // Digits and one "." only.
    edtcost->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), edtcost));
    // The cost is normalised when the edit is left or Return is pressed, so the user sees the text
    // that order() will deliver. order() applies the same conversion again and does not depend on
    // this signal.
    connect(edtcost, &QLineEdit::editingFinished, this, [this] { edtcost->setText(workOrderCostText(edtcost->text())); });
    cobWorkK = new QComboBox(this);
    // Each entry carries the kind's id as item data, which is what findData below searches to
    // preselect the kind of an existing order.
    for (const WorkKind& k : kinds)
        cobWorkK->addItem(k.name, k.id);
    const int current = cobWorkK->findData(order.kindId);
    // A new order starts on the first kind. So does a changed order whose kind is no longer in the
    // list, because findData then returns -1. With no kinds at all the box stays without a
    // selection and its text is empty.
    cobWorkK->setCurrentIndex(mode == u'A' || current < 0 ? 0 : current);
    form->addRow(QStringLiteral("工种名称"), cobWorkK);
    layout->addLayout(form);
    addOkCancel(*this, layout);
}

// Overlays the edited fields on the record passed in. The chosen kind is handed over by its name,
// while kindId keeps the value it came with.
WorkOrder TAddWorkOform::order() const
{
    WorkOrder o = m_order;
    o.code = edtID->text().trimmed();
    o.name = edtname->text().trimmed();
    o.cost = workOrderCostText(edtcost->text());
    o.kindName = cobWorkK->currentText();
    return o;
}

// Works as the work kind dialog does: a refusal on OK keeps the dialog open, and a cancel passes
// unchecked.
void TAddWorkOform::done(int result)
{
    if (result == Accepted) {
        const QString refusal = workOrderRefusal(order());
        if (!refusal.isEmpty()) {
            inform(refusal);
            (order().code.isEmpty() ? edtID : edtname)->setFocus();
            return;
        }
    }
    QDialog::done(result);
}

// Builds everything the two windows have in common but does not fill the grid: fill() is pure
// virtual here and the derived lists do not exist yet, so each derived constructor loads and fills
// for itself.
TFrmGZWorkList::TFrmGZWorkList(client::TdmClient& dm, const QString& caption, const QStringList& captions, const QString& printName,
                               QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_printName(printName)
{
    setWindowTitle(caption);
    SetTitle(caption);
    // The window is destroyed when it closes, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    MainGrid = new forms::TextListGrid(captions, pnlEntry);
    btnConfig = forms::makeConfigButton(pnlEntry, MainGrid);
    btnPrint = new QToolButton(pnlEntry);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setText(QStringLiteral("打  印"));
    forms::attachPrintMenu(btnPrint, *this);
    ToolBar->addWidget(btnConfig);
    ToolBar->addWidget(btnPrint);
    layout->addWidget(MainGrid);
    // Creates an action in the member given by reference, so the member is set before the action
    // can be triggered. The action is added to the window as well as to the toolbar, so that its
    // shortcuts do not depend on the toolbar alone.
    const auto action = [this](QAction*& a, const char* caption, const QList<QKeySequence>& keys, auto slot) {
        a = new QAction(QString::fromUtf8(caption), this);
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, slot);
        ToolBar->addAction(a);
        addAction(a);
    };
    action(AcAdd, "增加(&A)", {QKeySequence(QStringLiteral("Ctrl+A")), QKeySequence(Qt::Key_Insert)}, [this] {
        // The dialog comes up again after each saved record. The loop ends when addOne() returns
        // false, which happens on a cancel and also when the list does not save the record.
        while (addOne()) {}
    });
    action(AcUpd, "修改(&U)", {QKeySequence(QStringLiteral("Ctrl+U")), QKeySequence(Qt::Key_Return)}, [this] {
        // Without a chosen row recordRow() is -1, and updateRow() would index the list with it.
        if (recordRow() >= 0)
            updateRow(recordRow());
    });
    action(AcDel, "删除(&D)", {QKeySequence(QStringLiteral("Ctrl+D")), QKeySequence(Qt::Key_Delete)}, [this] {
        if (recordRow() >= 0)
            deleteRow(recordRow());
    });
    action(AcPrint, "打印(&P)", {QKeySequence(QStringLiteral("Ctrl+P"))}, [this] { AcPrintExecute(); });
    // The help topic is picked by comparing the window's caption, so a changed caption of the work
    // kinds window must be changed here too, or it gets the topic of the work orders.
    action(AcHelp, "帮助(&H)", {QKeySequence(QStringLiteral("Ctrl+H"))}, [this, caption] {
        forms::ShowHelp(services().GetFunctionHelp(caption == u"工资工种" ? QStringLiteral("计件工种") : QStringLiteral("计件工序")));
    });
    action(AcExit, "退出(&E)", {QKeySequence(QStringLiteral("Ctrl+E")), QKeySequence(Qt::Key_Escape)}, [this] { close(); });
    // Activating a row goes through the action, so it takes the same path and the same row check
    // as the menu key. AcUpd must therefore exist before this connection.
    connect(MainGrid, &forms::TextListGrid::activated, AcUpd, &QAction::trigger);
}

int TFrmGZWorkList::recordRow() const
{
    return MainGrid->currentIndex();
}

void TFrmGZWorkList::fillRows(const QList<QStringList>& rows)
{
    MainGrid->setRows(rows);
}

// Head and body are handed over first, and PrintReport then prints them under the template name. A
// UserError from any of these steps ends the printing and is shown as a message.
void TFrmGZWorkList::AcPrintExecute()
{
    try {
        forms::SetPrintHead(1, {{QStringLiteral("表名"), 20, m_printName}});
        forms::PrintBodyFromFinanceGrid(RowsCellGrid(MainGrid->shownTable()));
        forms::PrintReport(m_printName);
    } catch (const UserError& e) {
        inform(e.message());
    }
}

// The title asked for is ignored; the window prints under its own m_printName.
void TFrmGZWorkList::TemplatePrint(const QString&)
{
    AcPrintExecute();
}

// The base is constructed before m_list, which is why services() can be used to initialise it. The
// list must be loaded before fill() reads it.
TFrmGZWorkKNew::TFrmGZWorkKNew(client::TdmClient& dm, QWidget* parent)
    : TFrmGZWorkList(dm, QStringLiteral("工资工种"), {QStringLiteral("工种编号"), QStringLiteral("工种名称"), QStringLiteral("工种简介")},
                     QStringLiteral("工种资料"), parent)
    , m_list(services())
{
    setObjectName(QStringLiteral("FrmGZWorkKNew"));
    m_list.load();
    fill();
}

// Appends one row per record without skipping or sorting, since updateRow() and deleteRow() use
// the row number as an index into the same list.
void TFrmGZWorkKNew::fill()
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < m_list.kinds().size(); ++i) {
        const WorkKind& k = m_list.kinds().at(i);
        rows.append({k.code, k.name, k.memo});
    }
    fillRows(rows);
}

bool TFrmGZWorkKNew::addOne()
{
    TAddWorkKform dialog(u'A', {}, this);
    // The short-circuit keeps save from running after a cancel. The grid is refilled before the
    // next round of the add loop, so the new record is already visible behind the dialog.
    if (dialog.exec() != QDialog::Accepted || !m_list.save(u'A', dialog.kind()))
        return false;
    fill();
    return !m_list.kinds().isEmpty();
}

// Expects a valid index, because at() does not accept one out of range; the action checks for a
// missing selection beforehand.
void TFrmGZWorkKNew::updateRow(int row)
{
    TAddWorkKform dialog(u'U', m_list.kinds().at(row), this);
    if (dialog.exec() == QDialog::Accepted && m_list.save(u'U', dialog.kind()))
        fill();
}

// The grid is refilled only when the list reports the removal, which brings row numbers and list
// indexes back in step.
void TFrmGZWorkKNew::deleteRow(int row)
{
    if (m_list.remove(row))
        fill();
}

TFrmGZWorkONew::TFrmGZWorkONew(client::TdmClient& dm, QWidget* parent)
    : TFrmGZWorkList(dm, QStringLiteral("工资工序"),
                     {QStringLiteral("工序编号"), QStringLiteral("工序名称"), QStringLiteral("工种名称"), QStringLiteral("单件工价")},
                     QStringLiteral("工序资料"), parent)
    , m_list(services())
{
    setObjectName(QStringLiteral("FrmGZWorkONew"));
    m_list.load();
    fill();
}

void TFrmGZWorkONew::fill()
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < m_list.orders().size(); ++i) {
        const WorkOrder& o = m_list.orders().at(i);
        rows.append({o.code, o.name, o.kindName, o.cost});
    }
    fillRows(rows);
}

bool TFrmGZWorkONew::addOne()
{
    // The kinds are read anew for each dialog, so a kind added in the other window meanwhile can
    // be chosen without reopening this one.
    WorkKindList kinds(services());
    kinds.load();
    TAddWorkOform dialog(u'A', {}, kinds.kinds(), this);
    if (dialog.exec() != QDialog::Accepted || !m_list.save(u'A', dialog.order()))
        return false;
    fill();
    return !m_list.orders().isEmpty();
}

void TFrmGZWorkONew::updateRow(int row)
{
    WorkKindList kinds(services());
    kinds.load();
    TAddWorkOform dialog(u'U', m_list.orders().at(row), kinds.kinds(), this);
    if (dialog.exec() == QDialog::Accepted && m_list.save(u'U', dialog.order()))
        fill();
}

void TFrmGZWorkONew::deleteRow(int row)
{
    if (m_list.remove(row))
        fill();
}

// The window is created without a parent and deletes itself on closing. The caller gets the
// pointer for use while it is open and must not delete it.
TFrmGZWorkKNew* ShowGZWorkK(client::TdmClient& dm)
{
    auto* window = new TFrmGZWorkKNew(dm);
    forms::ShowMdiChild(window);
    return window;
}

TFrmGZWorkONew* ShowGZWorkO(client::TdmClient& dm)
{
    auto* window = new TFrmGZWorkONew(dm);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::payroll
