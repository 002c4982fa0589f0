/*
 * Shows one of the asset base lists, chosen by a kind letter (C categories, A addition and
 * reduction modes, U usage states, N the assets themselves), either to maintain it or to pick from
 * it. FixBaseList loads, checks and stores the records; the window mirrors them in a grid where
 * row i is record i, and refills the grid after a change. Adding and modifying go through
 * TfrmFixBasicEdit, which works on a copy and hands it back by record(). SelectFixBase runs the
 * window as a picker, and FixBaseField puts that picker behind a field of a card.
 */
#include "modules/assets/TfrmFixBasic.h"

#include "controls/edits/PickOnTyping.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/assets/AssetMessages.h"
#include "modules/assets/AssetPrint.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QKeyEvent>

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ledra::assets {

// The dialog edits its own copy, so a cancelled edit leaves the caller's record untouched; the
// caller fetches the entries by record() once the dialog is accepted. The list supplies the kind
// and the check.
TfrmFixBasicEdit::TfrmFixBasicEdit(client::TdmClient& dm, const FixBaseList& list, const FixBaseList::Record& record, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_list(list)
    , m_record(record)
{
    setObjectName(QStringLiteral("frmFixBasicEdit"));
    setWindowTitle(FixBaseList::caption(list.kind()));
    auto* form = new QFormLayout(this);
    edtName = new QLineEdit(record.name, this);
    edtName->setMaxLength(50);
    const QChar kind = list.kind();
    form->addRow(kind == u'C'       ? QStringLiteral("类别名称:")
                     : kind == u'A' ? QStringLiteral("增减方式名称:")
                                    : QStringLiteral("使用情况名称:"),
                 edtName);
    // The two buttons share a parent and so exclude each other. Flag 0 stands for an increase, any
    // other value for a decrease.
    rbAdd = new QRadioButton(QStringLiteral("固定资产增加"), this);
    rbDecrease = new QRadioButton(QStringLiteral("固定资产减少"), this);
    (record.flag != 0 ? rbDecrease : rbAdd)->setChecked(true);
    auto* direction = new QHBoxLayout;
    direction->addWidget(rbAdd);
    direction->addWidget(rbDecrease);
    edtAccount = new QLineEdit(record.accountName, this);
    edtAccount->setReadOnly(true);
    btnAccount = new QPushButton(QStringLiteral("..."), this);
    auto* account = new QHBoxLayout;
    account->addWidget(edtAccount);
    account->addWidget(btnAccount);
    if (kind == u'A') {
        form->addRow(QStringLiteral("增减方式"), direction);
        form->addRow(QStringLiteral("增减科目:"), account);
    } else {
        // These widgets are children of the dialog for every kind. Outside the form layout they
        // would be drawn over its corner, so they are hidden.
        rbAdd->hide();
        rbDecrease->hide();
        edtAccount->hide();
        btnAccount->hide();
    }
    // Only an increase carries an account. Switching to a decrease also clears the id and name
    // held, so switching back starts with no account.
    const auto showAccount = [this, kind] {
        const bool addition = kind == u'A' && rbAdd->isChecked();
        edtAccount->setVisible(addition);
        btnAccount->setVisible(addition);
        if (!addition) {
            m_record.accountId.clear();
            m_record.accountName.clear();
            edtAccount->clear();
        }
    };
    // Since the buttons exclude each other, rbAdd toggles at every change of direction and one
    // connection is enough.
    connect(rbAdd, &QRadioButton::toggled, this, showAccount);
    connect(btnAccount, &QPushButton::clicked, this, [this] { pickAccount(edtAccount->text()); });
    // The field is read-only, so what is typed goes to the picker as its search text.
    controls::openPickerOnTyping(edtAccount, [this](const QString& typed) { pickAccount(typed); });
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("确 定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    // textChanged reports later changes only, so the state for the initial name is set by hand: an
    // empty name keeps OK disabled.
    btnOk->setEnabled(!record.name.isEmpty());
    connect(edtName, &QLineEdit::textChanged, this, [this](const QString& t) { btnOk->setEnabled(!t.isEmpty()); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmFixBasicEdit::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Name and direction come from the widgets. The account and the remaining members come from
// m_record, which pickAccount and the direction switch keep up to date.
FixBaseList::Record TfrmFixBasicEdit::record() const
{
    FixBaseList::Record r = m_record;
    r.name = edtName->text();
    // A mode gets 1 for a decrease and 0 for an increase. A usage state keeps the flag it came
    // with, since the dialog does not offer it, and the other kinds get 0.
    r.flag = m_list.kind() == u'A' && rbDecrease->isChecked() ? 1 : (m_list.kind() == u'U' ? m_record.flag : 0);
    return r;
}

// Id and name are replaced together, so they belong to the same account. A cancelled picker
// changes neither.
void TfrmFixBasicEdit::pickAccount(const QString& search)
{
    accounts::TAtypeBase chosen;
    if (!accounts::SelectAccount(m_dm, QStringLiteral("0000000000"), search, chosen, 0, false, false, QString(), false, this))
        return;
    m_record.accountId = chosen.dataid;
    m_record.accountName = chosen.wh_mc;
    edtAccount->setText(chosen.wh_mc);
}

// The check runs before the dialog may close. An empty text from it means the record can pass; any
// other text is shown, and the dialog stays open with the entries.
void TfrmFixBasicEdit::accept()
{
    const QString refusal = m_list.check(record());
    if (!refusal.isEmpty()) {
        inform(refusal);
        return;
    }
    QDialog::accept();
}

TfrmFixBasic::TfrmFixBasic(client::TdmClient& dm, QChar kind, QWidget* parent)
    : TfrmFixBasic(dm, kind, false, -1, parent)
{
}

// The filter counts only for a picker; a maintenance window passes -1 to the list whatever was
// given.
TfrmFixBasic::TfrmFixBasic(client::TdmClient& dm, QChar kind, bool picker, int filter, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_list(services(), kind, picker ? filter : -1)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("frmFixBasic"));
    setWindowTitle(FixBaseList::caption(kind));
    SetTitle(FixBaseList::caption(kind));
    auto* layout = new QVBoxLayout(pnlEntry);
    const QChar k = kind.toUpper();
    // The columns must match the cells written by fill, in number and order: for modes these are
    // row number, name, direction and account.
    QStringList columns = {QStringLiteral("行号")};
    columns += k == u'C' ? QStringList{QStringLiteral("类别名称")}
        : k == u'A'      ? QStringList{QStringLiteral("名称"), QStringLiteral("方式"), QStringLiteral("科目")}
        : k == u'N'      ? QStringList{QStringLiteral("资产编号"), QStringLiteral("资产名称")}
                         : QStringList{QStringLiteral("名称")};
    grid = new QTableWidget(0, int(columns.size()), pnlEntry);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels(columns);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    layout->addWidget(grid);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, pnlEntry);
        b->setToolTip(hint);
        // A focused auto-default button would take Enter as a click. Without that, the key passes
        // on to keyPressEvent, which acts on the current row.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = button(QStringLiteral("添加(&A)"), QStringLiteral("新建基本信息"));
    btnModify = button(QStringLiteral("修改(&M)"), QStringLiteral("修改基本信息"));
    btnDelete = button(QStringLiteral("删除(&D)"), QStringLiteral("删除基本信息"));
    btnPrint = button(QStringLiteral("打印(&P)"), QStringLiteral("打印"));
    btnSelect = button(QStringLiteral("选中(&S)"), QStringLiteral("选择当前记录"));
    btnExit = button(QStringLiteral("退出(&X)"), QStringLiteral("退出"));
    layout->addLayout(buttons);
    btnPrint->setVisible(!picker);
    btnSelect->setVisible(picker);
    // The assets are listed to be picked, never kept here.
    for (QPushButton* b : {btnAdd, btnModify, btnDelete})
        b->setVisible(k != u'N');
    connect(btnAdd, &QPushButton::clicked, this, &TfrmFixBasic::addClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmFixBasic::modifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmFixBasic::deleteClick);
    connect(btnPrint, &QPushButton::clicked, this, [this] { printClick(); });
    connect(btnSelect, &QPushButton::clicked, this, &TfrmFixBasic::selectClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click does the same as Enter: it selects in a picker and modifies otherwise.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { m_picker ? selectClick() : modifyClick(); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { enableRowButtons(); });
    m_list.load();
    fill();
    // currentCellChanged is already connected, so moving to the first record also enables the
    // buttons that need one.
    if (!m_list.records().isEmpty())
        grid->setCurrentCell(0, 0);
    storeWidths(u"R");
    grid->installEventFilter(this);
}

// Called with "R" once the window is built and with "W" when it closes. Pickers and the asset list
// take no part and keep no widths.
void TfrmFixBasic::storeWidths(QStringView mode)
{
    const QChar k = m_list.kind().toUpper();
    // Each of the three kept lists has its own record number, so their different columns do not
    // share widths. 0 marks a kind without one.
    const int record = k == u'C' ? 501 : k == u'A' ? 502 : k == u'U' ? 503 : 0;
    if (m_picker || record == 0)
        return;
    forms::StoreGridColWidthsWhereKept({[this] { return grid->columnCount() - 1; }, [this](int c) { return grid->columnWidth(c); },
                                        [this](int c, int w) { grid->setColumnWidth(c, w); }},
                                       record, mode);
}

// About fifteen rows to the grid's height, whatever the window's size.
bool TfrmFixBasic::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grid && e->type() == QEvent::Resize) {
        grid->verticalHeader()->setMinimumSectionSize(1);
        // A grid 400 high gives floor(26.36) = 26 for each row. max keeps the size at 1 or more
        // when the grid is very low. The event still goes on to the base class.
        grid->verticalHeader()->setDefaultSectionSize(std::max(1, int(std::floor(grid->height() * 0.0658914728682))));
    }
    return TfrmDialogParent::eventFilter(watched, e);
}

void TfrmFixBasic::done(int result)
{
    // Accepting, rejecting and closing a dialog all end in done, so the widths are written in this
    // one place whichever way the user leaves.
    storeWidths(u"W");
    TfrmDialogParent::done(result);
}

// The grid has more rows than the list has records, so the current row may be a blank one, or -1
// when there is none. Code that uses the row as an index must check it first.
bool TfrmFixBasic::onRecord() const
{
    const int row = grid->currentRow();
    return row >= 0 && row < m_list.records().size();
}

// fill calls this as well as the cell change, because a refill can change the records while the
// current cell stays put.
void TfrmFixBasic::enableRowButtons()
{
    for (QPushButton* b : {btnModify, btnDelete, btnSelect})
        b->setEnabled(onRecord());
}

void TfrmFixBasic::fill()
{
    const QList<FixBaseList::Record>& records = m_list.records();
    // There are at least 20 rows, and at least one blank row follows the last record: 5 records
    // give 20 rows, 25 give 26.
    grid->setRowCount(std::max<int>(20, int(records.size()) + 1));
    // The loop writes only the rows that have a record, so cells left from a longer list have to
    // be dropped first.
    grid->clearContents();
    for (int i = 0; i < records.size(); ++i) {
        const FixBaseList::Record& r = records.at(i);
        QStringList cells = {QString::number(i + 1)};
        cells += m_list.kind() == u'N' ? QStringList{r.code, r.name} : QStringList{r.name};
        if (m_list.kind() == u'A')
            cells += {FixBaseList::directionText(r.flag), r.accountName};
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    enableRowButtons();
}

void TfrmFixBasic::printClick(QChar mode)
{
    printAssetGrid(FixBaseList::printTemplate(m_list.kind()), captionHead(FixBaseList::caption(m_list.kind())), *grid, mode);
}

void TfrmFixBasic::selectClick()
{
    // Enter and a double click reach this on blank rows too, so the disabled button alone would
    // not be enough.
    if (!m_picker || !onRecord())
        return;
    const FixBaseList::Record& r = m_list.records().at(grid->currentRow());
    // The id is handed over as text, and FixBaseField::pick reads an empty one as nothing chosen.
    m_choice = {r.code, r.name, QString::number(r.id)};
    accept();
}

void TfrmFixBasic::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter is used up even when the row is blank, so it does not reach the base class and its
    // default button.
    if (enter) {
        m_picker ? selectClick() : modifyClick();
        return;
    }
    // Insert and Delete work only where records are maintained; a picker and the asset list pass
    // them on.
    if (!m_picker && m_list.kind() != u'N' && (e->key() == Qt::Key_Insert || e->key() == Qt::Key_Delete)) {
        e->key() == Qt::Key_Insert ? addClick() : deleteClick();
        return;
    }
    TfrmDialogParent::keyPressEvent(e);
}

// A row below 0 adds a record, any other modifies the record at that row. The result is true only
// when the record was stored, which is what keeps addClick going.
bool TfrmFixBasic::edit(FixBaseList::Record record, int row)
{
    // A refused name opens the dialog once more.
    for (int round = 0; round < 2; ++round) {
        TfrmFixBasicEdit dialog(m_dm, m_list, record, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const FixBaseList::Outcome o = row < 0 ? m_list.add(dialog.record()) : m_list.modify(row, dialog.record());
        // Any outcome but AskAgain ends the edit, and the grid is refilled whether or not the
        // record was stored. After a second AskAgain the loop runs out and the result is false.
        if (o != FixBaseList::Outcome::AskAgain) {
            fill();
            return o == FixBaseList::Outcome::Stored;
        }
        record = {};
    }
    return false;
}

void TfrmFixBasic::addClick()
{
    // A new empty dialog follows each stored record until one is cancelled or not stored. Each
    // time the last record of the list becomes the current one.
    while (edit({}, -1))
        grid->setCurrentCell(int(m_list.records().size()) - 1, 0);
}

void TfrmFixBasic::modifyClick()
{
    const int row = grid->currentRow();
    // Blank rows can get here by Enter or a double click and are passed over.
    if (row >= 0 && row < m_list.records().size())
        edit(m_list.records().at(row), row);
}

void TfrmFixBasic::deleteClick()
{
    const int row = grid->currentRow();
    if (m_list.remove(row)) {
        fill();
        // The record above becomes current: after removing row 3 it is row 2, and after removing
        // row 0 it stays 0.
        grid->setCurrentCell(std::max(0, row - 1), 0);
    }
}

void ShowFixBasic(client::TdmClient& dm, QChar kind)
{
    TfrmFixBasic window(dm, kind);
    window.exec();
}

TFixBaseChoice SelectFixBase(client::TdmClient& dm, QChar kind, int filter, QWidget* parent)
{
    TfrmFixBasic window(dm, kind, true, filter, parent);
    // The value of exec is not looked at. A window closed without a selection has set no choice,
    // and the caller sees that by the empty id.
    window.exec();
    return window.choice();
}

// Holds an id next to the text shown for it. The button, a double click and Enter all open the
// picker through pick.
FixBaseField::FixBaseField(client::TdmClient& dm, QChar kind, int filter, QWidget* parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_kind(kind)
    , m_filter(filter)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(this);
    edit->setReadOnly(true); // only the picker fills it
    button = new QPushButton(QStringLiteral("..."), this);
    // A dialog may use an auto-default button as its default, and Enter in another field would
    // then open this picker.
    button->setAutoDefault(false);
    row->addWidget(edit, 1);
    row->addWidget(button);
    edit->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this] { pick(); });
}

QString FixBaseField::name() const
{
    return edit->text();
}

// Id and text are set together and no signal is sent, so filling a card does not look like a
// choice by the user.
void FixBaseField::set(qint64 id, const QString& name)
{
    m_id = id;
    edit->setText(name);
}

void FixBaseField::setPickable(bool pickable)
{
    // The state is kept as well as put on the button, because a double click and Enter reach pick
    // without the button.
    m_pickable = pickable;
    button->setEnabled(pickable);
}

bool FixBaseField::pick()
{
    if (!m_pickable)
        return false;
    const TFixBaseChoice c = SelectFixBase(m_dm, m_kind, m_filter, this);
    // The picker was left without a choice: the field keeps its value and chosen is not emitted.
    if (c.id.isEmpty())
        return false;
    set(c.id.toLongLong(), m_kind == u'N' ? c.code : c.name); // an asset shows its code
    // Emitted after set, so a receiver already reads the new id and name.
    emit chosen();
    return true;
}

// The double click and Enter are used up even when pick refuses or nothing is chosen. Otherwise
// Enter would go on to the surrounding dialog and could press its default button.
bool FixBaseField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            pick();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                pick();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ledra::assets
