/*
 * Runs the window that maintains voucher abstract classes with their abstracts, and lets a caller
 * pick one abstract text. m_list holds the loaded rows and does the reading and writing; the grids
 * are filled from it. m_kindRow links the two sides: row 1 stands for all classes, and from row 2
 * on a row maps to kinds() at row - 2. Selecting a class row loads its abstracts, while the add
 * and change actions ask through the edit callback, write through m_list and then reload.
 * showKinds() has to run before selectKindRow(), because class ids are looked up in the loaded
 * list.
 */
#include "modules/accounts/TS_AbstractFm.h"

#include "common/text/Pinyin.h"
#include "session/messages/Messages.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {
namespace {

QString queryCodeOf(const QString& text)
{
    return PinyinConvert(text, PinyinOption::WholeSyllable | PinyinOption::KeepOthers, 60).trimmed();
}

// Only OK counts as yes; any other answer returns false.
bool confirmQuestion(const QString& text)
{
    return forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                          forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

} // namespace

// Builds the widgets and connects them but loads no data. The owner calls showKinds() and
// selectKindRow() before exec(), as SelectCommonAbstract() does.
TS_AbstractFm::TS_AbstractFm(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
    , m_list(dm)
{
    setObjectName(QStringLiteral("S_AbstractFm"));
    setWindowTitle(QStringLiteral("凭证摘要类别设置"));
    auto* layout = new QGridLayout(this);
    gridKinds = new QTableWidget(this);
    gridKinds->setObjectName(QStringLiteral("gridKinds"));
    gridKinds->setColumnCount(1);
    gridAbstracts = new QTableWidget(this);
    gridAbstracts->setObjectName(QStringLiteral("gridAbstracts"));
    gridAbstracts->setColumnCount(3);
    // The abstracts grid writes its titles as cells of row 0, so the real headers stay hidden. The
    // event filter shows this window the Enter and arrow keys before the tables act on them.
    for (QTableWidget* g : {gridKinds, gridAbstracts}) {
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->horizontalHeader()->setStretchLastSection(true);
        g->installEventFilter(this);
    }
    layout->addWidget(gridKinds, 0, 0);
    layout->addWidget(gridAbstracts, 0, 1);
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto* kindButtons = new QHBoxLayout;
    btnKindAdd = button("btnKindAdd", QStringLiteral("增加"));
    btnKindChange = button("btnKindChange", QStringLiteral("修改"));
    btnKindDelete = button("btnKindDelete", QStringLiteral("删除"));
    for (QPushButton* b : {btnKindAdd, btnKindChange, btnKindDelete})
        kindButtons->addWidget(b);
    layout->addLayout(kindButtons, 1, 0);
    auto* buttons = new QHBoxLayout;
    btnAdd = button("btnAdd", QStringLiteral("增加"));
    btnChange = button("btnChange", QStringLiteral("修改"));
    btnDelete = button("btnDelete", QStringLiteral("删除"));
    btnOk = button("btnOk", QStringLiteral("确定"));
    btnCancel = button("btnCancel", QStringLiteral("取消"));
    for (QPushButton* b : {btnAdd, btnChange, btnDelete})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons, 1, 1);
    resize(700, 460);

    // The names are gathered on each call, so index i in the dialog's class box is kinds() at i as
    // last loaded. The actions rely only on the returned flag and on the reference arguments,
    // which lets another function take this place.
    edit = [this](bool kindMode, int& kindRow, QString& code, QString& queryCode, QString& text, const QString& kindName) {
        QStringList names;
        for (const AbstractRow& k : m_list.kinds())
            names.append(k.text);
        return EditAbstractEntry(kindMode, names, kindRow, code, queryCode, text, kindName, this);
    };
    connect(gridKinds, &QTableWidget::currentCellChanged, this, [this](int row) { selectKindRow(row); });
    connect(btnKindAdd, &QPushButton::clicked, this, &TS_AbstractFm::addKind);
    connect(btnKindChange, &QPushButton::clicked, this, &TS_AbstractFm::changeKind);
    connect(btnKindDelete, &QPushButton::clicked, this, &TS_AbstractFm::DeleteKind);
    connect(btnAdd, &QPushButton::clicked, this, &TS_AbstractFm::addAbstract);
    connect(btnChange, &QPushButton::clicked, this, &TS_AbstractFm::EditAbstract);
    connect(btnDelete, &QPushButton::clicked, this, &TS_AbstractFm::DeleteAbstract);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TS_AbstractFm::notice(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Reloads the classes and refills the left grid. If loading fails, the grid and the buttons stay
// as they were.
void TS_AbstractFm::showKinds()
{
    if (!m_list.loadKinds())
        return;
    const QStringList rows = m_list.kindRows();
    // Changing the row count can move the current cell, and that signal would enter
    // selectKindRow() and overwrite m_kindRow in the middle of the refill.
    const QSignalBlocker block(gridKinds);
    gridKinds->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        gridKinds->setItem(r, 0, new QTableWidgetItem(rows.at(r)));
    // Row 1 is not a class, so there is nothing to change or delete and no class to add an
    // abstract to. The test uses m_kindRow, so callers that move the selection set it first or
    // call selectKindRow() afterwards.
    const bool all = m_kindRow <= 1;
    btnKindChange->setEnabled(!all);
    btnKindDelete->setEnabled(!all);
    btnAdd->setEnabled(!all);
}

// Maps the selected grid row to a class id: with three classes, rows 2 to 4 give indexes 0 to 2,
// while row 1 gives index -1 and so the result -1. Callers treat a negative id as no class
// selected.
int TS_AbstractFm::currentKindId() const
{
    const int k = m_kindRow - 2;
    return k >= 0 && k < m_list.kinds().size() ? m_list.kinds().at(k).id : -1;
}

void TS_AbstractFm::selectKindRow(int row)
{
    // Row 0, or the -1 the table reports when it has no current cell, falls back to the row for
    // all classes.
    if (row < 1)
        row = 1;
    m_kindRow = row;
    {
        // setCurrentCell() emits currentCellChanged, which is connected to this very method;
        // without the blocker it would be entered again.
        const QSignalBlocker block(gridKinds);
        gridKinds->setCurrentCell(row, 0);
    }
    const bool all = row == 1;
    btnKindChange->setEnabled(!all);
    btnKindDelete->setEnabled(!all);
    // currentKindId() reads m_kindRow, so the row must already be stored above. A row beyond the
    // loaded classes yields -1 and keeps the button off.
    btnAdd->setEnabled(!all && currentKindId() >= 0);
    RefreshAbstracts();
}

// Loads with mode B and class 0 for the all row, or with mode S and the class id for a class row,
// then redraws. The actions on abstracts end here so that the grid and m_list.abstracts() stay in
// step.
void TS_AbstractFm::RefreshAbstracts()
{
    if (m_kindRow <= 1)
        m_list.loadAbstracts(0, 0, QStringLiteral("B"), QString());
    else
        m_list.loadAbstracts(0, currentKindId(), QStringLiteral("S"), QString());
    showAbstracts();
}

// Row 0 carries the titles, so abstract r sits in grid row r + 1; three abstracts fill rows 1 to
// 3. abstractGridRows() has to leave room for that extra row, as cells set outside the row count
// are not shown.
void TS_AbstractFm::showAbstracts()
{
    const QList<AbstractRow>& rows = m_list.abstracts();
    gridAbstracts->setRowCount(m_list.abstractGridRows());
    gridAbstracts->clearContents();
    const QStringList heads{QStringLiteral(" 编码"), QStringLiteral("            摘要内容"), QStringLiteral("  查询码")};
    for (int c = 0; c < 3; ++c)
        gridAbstracts->setItem(0, c, new QTableWidgetItem(heads.at(c)));
    for (int r = 0; r < rows.size(); ++r) {
        gridAbstracts->setItem(r + 1, 0, new QTableWidgetItem(rows.at(r).code));
        gridAbstracts->setItem(r + 1, 1, new QTableWidgetItem(rows.at(r).text));
        gridAbstracts->setItem(r + 1, 2, new QTableWidgetItem(rows.at(r).queryCode));
    }
    // Starts on the first abstract, so Enter can pick it at once. With an empty list chosenText()
    // still returns an empty string because it checks the index.
    gridAbstracts->setCurrentCell(1, 1);
}

QString TS_AbstractFm::chosenText() const
{
    // The title row gives -1 and a grid without a current row gives -2; both fail the range check.
    const int r = gridAbstracts->currentRow() - 1;
    return r >= 0 && r < m_list.abstracts().size() ? m_list.abstracts().at(r).text : QString();
}

void TS_AbstractFm::addKind()
{
    int row = m_kindRow;
    QString code, py, name;
    if (edit(true, row, code, py, name, QString()) && m_list.writeKind(0, name, py, code) == CommonAbstracts::kFailed) {
        notice(QStringLiteral("数据写入错误！"));
        return;
    }
    showKinds();
    // The last class sits in row size + 1: with four classes they fill rows 2 to 5, and row 5 is
    // selected.
    selectKindRow(int(m_list.kinds().size()) + 1);
}

void TS_AbstractFm::changeKind()
{
    const int k = m_kindRow - 2;
    if (k < 0 || k >= m_list.kinds().size())
        return;
    // The dialog writes into this copy, so the loaded list keeps its old values until showKinds()
    // reads it again.
    AbstractRow kind = m_list.kinds().at(k);
    int row = m_kindRow;
    if (edit(true, row, kind.code, kind.queryCode, kind.text, kind.text)
        && m_list.writeKind(kind.id, kind.text, kind.queryCode, kind.code) == CommonAbstracts::kFailed) {
        notice(QStringLiteral("数据写入错误！"));
        return;
    }
    showKinds();
    selectKindRow(m_kindRow);
}

// Deletes the selected class, asking first when it still has abstracts. Nothing happens on the row
// for all classes, where the id is -1.
void TS_AbstractFm::DeleteKind()
{
    const int id = currentKindId();
    if (id < 0)
        return;
    // The check loads into a copy, which leaves the abstracts held by m_list in line with the
    // right grid if the user cancels.
    CommonAbstracts probe = m_list;
    probe.loadAbstracts(0, id, QStringLiteral("S"), QString());
    int result = 0;
    if (probe.abstracts().isEmpty()) {
        result = m_list.deleteRow(id);
    } else {
        if (!confirmQuestion(QStringLiteral("该类型下已有摘要项，确定删除吗？")))
            return;
        // The abstracts go first and the class follows only if that worked, so a failure here does
        // not leave abstracts without their class.
        result = m_list.deleteAbstractsOf(id);
        if (result != CommonAbstracts::kFailed)
            result = m_list.deleteRow(id);
    }
    if (result == CommonAbstracts::kFailed) {
        notice(QStringLiteral("从数据库删数据错误！"));
        return;
    }
    // Reset before showKinds(), which sets the buttons from m_kindRow; the old row may no longer
    // exist or may now belong to another class.
    m_kindRow = 1;
    showKinds();
    selectKindRow(1);
}

void TS_AbstractFm::addAbstract()
{
    const int id = currentKindId();
    if (id < 0)
        return;
    int row = m_kindRow;
    QString code, py, text;
    if (edit(false, row, code, py, text, m_list.kindName(id))) {
        // The dialog can choose a different class than the selected one. Taking over its row makes
        // currentKindId() below return the chosen class, and the reload then shows that class. Row
        // 3, for example, is kinds() at 1.
        m_kindRow = row;
        if (m_list.writeAbstract(0, currentKindId(), text, py, code) == CommonAbstracts::kFailed) {
            notice(QStringLiteral("数据写入错误！"));
            return;
        }
    }
    RefreshAbstracts();
}

void TS_AbstractFm::EditAbstract()
{
    const int r = gridAbstracts->currentRow() - 1;
    if (r < 0 || r >= m_list.abstracts().size())
        return;
    AbstractRow a = m_list.abstracts().at(r);
    // In the view of all classes m_kindRow names no class, so the name comes from the abstract's
    // own parent id.
    const QString kindName = m_list.kindName(m_kindRow <= 1 ? a.pid : currentKindId());
    int row = m_kindRow;
    if (!edit(false, row, a.code, a.queryCode, a.text, kindName))
        return;
    const int k = row - 2;
    // Moves the abstract to the class chosen in the dialog. If the returned row maps to no loaded
    // class, the abstract keeps its present parent.
    const int kindId = k >= 0 && k < m_list.kinds().size() ? m_list.kinds().at(k).id : a.pid;
    if (m_list.writeAbstract(a.id, kindId, a.text, a.queryCode, a.code) == CommonAbstracts::kFailed) {
        notice(QStringLiteral("数据写入错误！"));
        return;
    }
    RefreshAbstracts();
}

void TS_AbstractFm::DeleteAbstract()
{
    const int r = gridAbstracts->currentRow() - 1;
    if (r < 0 || r >= m_list.abstracts().size())
        return;
    if (m_list.deleteRow(m_list.abstracts().at(r).id) == CommonAbstracts::kFailed) {
        notice(QStringLiteral("从数据库删数据错误！"));
        return;
    }
    RefreshAbstracts();
}

// Handles the keys that move between the grids or pick an abstract. Returning true keeps the table
// from acting on the same key; other events go on to the base class.
bool TS_AbstractFm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == gridKinds && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) && m_kindRow >= 1) {
            gridAbstracts->setFocus();
            return true;
        }
        if (watched == gridAbstracts) {
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !chosenText().isEmpty()) {
                accept();
                return true;
            }
            // Whole rows are selected, so sideways keys are free to switch back to the class grid.
            if (key == Qt::Key_Left || key == Qt::Key_Right) {
                gridKinds->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Edits one entry in a modal dialog; kindMode leaves out the class, query code and code rows. The
// reference arguments are filled only after OK, so on Cancel the caller's values are untouched.
bool EditAbstractEntry(bool kindMode, const QStringList& kindNames, int& kindRow, QString& code, QString& queryCode, QString& text,
                       const QString& kindName, QWidget* parent)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("S_AbsEditFm"));
    d.setWindowTitle(QStringLiteral("摘要--编辑"));
    auto* grid = new QGridLayout(&d);
    auto* kinds = new QComboBox(&d);
    kinds->setObjectName(QStringLiteral("cbKinds"));
    auto* textEdit = new QLineEdit(text, &d);
    textEdit->setObjectName(QStringLiteral("edtText"));
    textEdit->setMaxLength(60);
    auto* codeEdit = new QLineEdit(code, &d);
    codeEdit->setObjectName(QStringLiteral("edtCode"));
    codeEdit->setMaxLength(66);
    auto* pyEdit = new QLineEdit(queryCode, &d);
    pyEdit->setObjectName(QStringLiteral("edtQueryCode"));
    pyEdit->setMaxLength(60);
    if (!kindMode) {
        grid->addWidget(new QLabel(QStringLiteral("摘要类别:"), &d), 0, 0);
        grid->addWidget(kinds, 0, 1);
        kinds->addItems(kindNames);
        // A known class name wins over the row. Otherwise kindRow 4 selects index 2, and kindRow 1
        // gives -1, which leaves the box empty and makes the user choose.
        const int named = kindName.isEmpty() ? -1 : int(kindNames.indexOf(kindName));
        kinds->setCurrentIndex(named >= 0 ? named : kindRow - 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("摘   要:"), &d), 1, 0);
    grid->addWidget(textEdit, 1, 1);
    if (!kindMode) {
        grid->addWidget(new QLabel(QStringLiteral("查 询 码:"), &d), 2, 0);
        grid->addWidget(pyEdit, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("编   码:"), &d), 3, 0);
        grid->addWidget(codeEdit, 3, 1);
    }
    auto* ok = new QPushButton(QStringLiteral("确定"), &d);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), &d);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    grid->addWidget(ok, 4, 0);
    grid->addWidget(cancel, 4, 1);
    // Proposes a query code only while the field is blank, so a code typed by the user or stored
    // earlier survives a change of the text.
    const auto fillQueryCode = [&] {
        if (pyEdit->text().trimmed().isEmpty())
            pyEdit->setText(queryCodeOf(textEdit->text()));
    };
    QObject::connect(textEdit, &QLineEdit::editingFinished, &d, fillQueryCode);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &d, [&] {
        // Runs again on OK because the query code may have been cleared after the text field was
        // left.
        fillQueryCode();
        if (kindMode) {
            if (textEdit->text().trimmed().isEmpty()) {
                // The answer is not used; either button leads back to the open dialog.
                confirmQuestion(QStringLiteral("摘要输入框不能为空，请确认！"));
                return;
            }
        } else if (kinds->currentIndex() < 0 || textEdit->text().trimmed().isEmpty()) {
            forms::ShowMsg(QStringLiteral("摘要类型和摘要内容都不能为空！"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                           forms::TMsgButton::mbtOK);
            return;
        }
        d.accept();
    });
    if (d.exec() != QDialog::Accepted)
        return false;
    // A class name is stored trimmed, whereas an abstract keeps its spaces as typed. kindRow is
    // set only for an abstract, and turns box index 1 back into grid row 3.
    if (kindMode) {
        text = textEdit->text().trimmed();
        queryCode = pyEdit->text().trimmed();
        code = codeEdit->text().trimmed();
    } else {
        text = textEdit->text();
        queryCode = pyEdit->text();
        code = codeEdit->text();
        kindRow = kinds->currentIndex() + 2;
    }
    return true;
}

// Completes a typed text or lets the user choose one. A text that is not empty never opens the
// window and always returns true: it is replaced only when the lookup reports exactly one match,
// and otherwise stays as typed. With an empty text the result is false if the window is cancelled,
// and text is left alone.
bool SelectCommonAbstract(client::TdmClient& dm, QString& text)
{
    if (!text.isEmpty()) {
        CommonAbstracts list(dm);
        if (list.loadAbstracts(0, 0, QStringLiteral("Q"), text) == 1 && !list.found().isEmpty())
            text = list.found();
        return true;
    }
    TS_AbstractFm window(dm);
    window.showKinds();
    window.selectKindRow(1);
    if (window.exec() != QDialog::Accepted)
        return false;
    text = window.chosenText();
    return true;
}

} // namespace ledra::accounts
