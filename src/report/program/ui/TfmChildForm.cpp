/*
 * Shows one workbook in a table view, a page at a time, and turns menu, keyboard and mouse
 * commands into changes of it. A command on the format page, page 0, typically checks that this
 * page is active, takes its range from selection(), works through m_book->history and ends in
 * edited(), which reloads the model, lays the page out again and restores the selection. Book,
 * model and tab bar each hold a current page, and these must agree. turnToPage() checks the format
 * password before showPage(); rebuildTabs() shows the book's active page without that check. The
 * history also marks unsaved work: closeEvent() asks only while it can undo.
 */
#include "report/program/ui/TfmChildForm.h"

#include "common/error/UserError.h"
#include "report/engine/file/XlsxFileWriter.h"
#include "report/program/ui/EditingDialogs.h"
#include "report/program/ui/SheetTableModel.h"
#include "session/messages/Messages.h"

#include <QtCore/QFileInfo>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace ledra::report {
namespace {

const QString kCaption = QStringLiteral("提示");

// The cells as the grid shows them: the page view's boundaries (a cell
// edge without a border of its own is drawn dotted where a printed page
// ends), and the cell editor's opening and closing told to the window.
class SheetCellDelegate : public QStyledItemDelegate {
public:
    // Book and page come as callables, asked again at each paint, because load() replaces the
    // window's book while the delegate lives on. A stored pointer would then refer to a deleted
    // book.
    SheetCellDelegate(std::function<const TcxSpreadSheetBook*()> book, std::function<int()> page, std::function<void(bool)> editing,
                      QObject* parent)
        : QStyledItemDelegate(parent)
        , m_book(std::move(book))
        , m_page(std::move(page))
        , m_editing(std::move(editing))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only an editor that was really created is reported, so that each true is answered by the
        // false from destroyEditor().
        if (editor)
            m_editing(true);
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        QStyledItemDelegate::destroyEditor(editor, index);
        m_editing(false);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cell itself is painted first; the dotted boundaries would otherwise disappear under
        // its background.
        QStyledItemDelegate::paint(painter, option, index);
        const TcxSpreadSheetBook* book = m_book();
        const TcxSSBookSheet& sheet = book->sheet(m_page());
        if (!sheet.showPage)
            return;
        const int col = index.column(), row = index.row();
        const ReportCell* cell = sheet.cell(col, row);
        // A position without a stored cell has no border. Line style 0 and kLineNone both count as
        // no border too, so the dotted line may be drawn there.
        const auto hasEdge = [&](EdgeIndex e) {
            if (!cell)
                return false;
            const int ls = book->styleOf(*cell).edges[e].lineStyle;
            return ls != 0 && ls != kLineNone;
        };
        painter->save();
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A boundary belongs to the column or row that follows it: it is drawn on the left or top
        // side of this cell, and only that side's own border suppresses it.
        if (sheet.pageBoundaryInColumn(col) && !hasEdge(edgeLeft))
            painter->drawLine(option.rect.topLeft(), option.rect.bottomLeft());
        if (sheet.pageBoundaryInRow(row) && !hasEdge(edgeTop))
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
        painter->restore();
    }

private:
    std::function<const TcxSpreadSheetBook*()> m_book;
    std::function<int()> m_page;
    std::function<void(bool)> m_editing;
};

} // namespace

// Replaces only the last suffix. With ".exl", "report.xls" has 10 characters and a suffix of 3, so
// the first 10 - 3 - 1 = 6 are kept and the result is "report.exl"; "a.b.xls" becomes "a.b.exl". A
// name without a suffix just gets the extension added.
QString WithExtension(const QString& fileName, const QString& extension)
{
    const QFileInfo chosen(fileName);
    const QString suffix = chosen.suffix();
    return (suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1)) + extension;
}

// The ending is compared without regard to case and a spreadsheet name is returned unchanged:
// "A.XLSX" stays, while "a.txt" and "a" both become "a.exl". saveAs() later picks the format by
// this ending.
QString ReportFileName(const QString& chosen)
{
    for (const char* form : {".xls", ".xlsx"})
        if (chosen.endsWith(QLatin1String(form), Qt::CaseInsensitive))
            return chosen;
    return WithExtension(chosen, QStringLiteral(".exl"));
}

// The book exists before the body runs because the model is built on it. Of the questions,
// enterPassword, newPassword and formulaEditor are called without a test and must be set; saveName
// and cellFormat may be empty.
TfmChildForm::TfmChildForm(TReportLedger* ledger, const QDate& loginDate, const ReportQuestions& questions, QWidget* parent)
    : QWidget(parent)
    , m_questions(questions)
    , m_book(std::make_unique<TlcSheetBook>())
{
    m_book->ledger = ledger;
    m_book->loginDate = loginDate;
    setWindowTitle(QStringLiteral("'"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QTableView(this);
    m_model = new SheetTableModel(*m_book, this);
    m_view->setModel(m_model);
    setFocusProxy(m_view); // the window's focus is its grid's
    // The lambdas read m_book and the model's page when called, so they stay right after load()
    // has put another book in place.
    m_view->setItemDelegate(new SheetCellDelegate([this] { return m_book.get(); }, [this] { return m_model->page(); },
                                                  [this](bool on) {
                                                      m_editing = on;
                                                      notify();
                                                  },
                                                  m_view));
    // Typing any character opens a cell editor, except the formula character on the format page,
    // which eventFilter() takes before the view sees it.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_model->onEdit = [this](int col, int row, const QString& text) { typeText(col, row, text); };
    m_view->verticalHeader()->setDefaultSectionSize(20);
    m_view->verticalHeader()->setFixedWidth(kRowHeaderWidth);
    m_view->horizontalHeader()->setFixedHeight(kColumnHeaderHeight);
    m_tabs = new QTabBar(this);
    m_tabs->setShape(QTabBar::RoundedSouth);
    layout->addWidget(m_view);
    layout->addWidget(m_tabs);
    // The tab bar reports -1 when it has no current tab left, and that is no page to turn to.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int page) {
        if (page >= 0)
            turnToPage(page);
    });
    connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this](int page) { renameTabInPlace(page); });
    // The formula character typed into a cell of the format page and a
    // double click on a formula cell open the formula definition; the page
    // popup (eventFilter).
    m_view->installEventFilter(this);
    // Key presses arrive at the view but mouse events at its viewport, so the filter has to watch
    // both.
    m_view->viewport()->installEventFilter(this);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (selectionMoved)
            selectionMoved();
    });
    // Comes last because it ends in showPage(), which needs the model, the view and the tab bar in
    // place.
    rebuildTabs();
}

TfmChildForm::~TfmChildForm()
{
    // The grid and its editor go while the book and the hooks they call are alive.
    changed = nullptr;
    // Members are destroyed before the QWidget base deletes its children. Left to the base, the
    // view would outlive m_book, which its delegate reads; and deleting it may close an open
    // editor, which calls notify(), hence the emptied hook above.
    delete m_view;
}

// Reads and checks a separate book, so an exception or a refused password leaves the shown report,
// its name and its flags as they were. A UserError from reading goes on to the caller once the
// cursor is restored; false is returned only for a password that was wrong or cancelled.
bool TfmChildForm::load(const QString& fileName)
{
    auto book = std::make_unique<TlcSheetBook>();
    book->ledger = m_book->ledger;
    book->loginDate = m_book->loginDate;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        book->LoadFromFile(fileName);
        QApplication::restoreOverrideCursor();
    } catch (const UserError&) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    // The file password before anything shows; a report without data pages
    // asks its format password at once, one with data pages opens on page 1.
    if (!passwordEntered(ReportPassword::File, *book, fileName))
        return false;
    bool unlocked = !HasPassword(*book, ReportPassword::Format);
    // The page count includes the format page, so fewer than 2 means there is no data page to open
    // on instead, and the format password can't be put off.
    if (!unlocked && book->pageCount() < 2) {
        if (!passwordEntered(ReportPassword::Format, *book, fileName))
            return false;
        unlocked = true;
    }
    // Here the book has at least two pages, so page 1 exists. It must be made active before
    // rebuildTabs(), which would otherwise show the locked format page without asking.
    if (!unlocked)
        book->setActivePage(1);
    m_formatUnlocked = unlocked;
    m_fileName = fileName;
    // The model must let go of the old book first, since the assignment on the next line deletes
    // it. The new book's address stays the same when its ownership moves.
    m_model->setBook(book.get());
    m_book = std::move(book);
    m_book->history.Clear();
    setWindowTitle(fileName);
    rebuildTabs();
    return true;
}

// Reads into the book the window already holds and asks no password; a format password only leaves
// m_formatUnlocked false, so that turnToPage() asks later. A UserError from reading goes to the
// caller. With m_fileName empty, closeEvent() asks for a name when saving.
void TfmChildForm::loadTemplate(const QString& path)
{
    m_book->LoadFromFile(path);
    m_book->history.Clear();
    m_book->resetDataPageCounter();
    m_fileName.clear();
    m_formatUnlocked = !HasPassword(*m_book, ReportPassword::Format);
    m_model->setBook(m_book.get());
    rebuildTabs();
}

bool TfmChildForm::loadFromCommandLine(const QString& path)
{
    if (!load(path))
        return false;
    m_book->resetDataPageCounter();
    m_fileName.clear();
    return true;
}

void TfmChildForm::insertRowsByCount()
{
    int count = 1;
    if (m_book->activePage() != 0 || !AskInsertCount(0, count, this))
        return;
    CellRange r = selection();
    // The count replaces the height of the selection: from top 4, a count of 3 gives bottom 4 + 3
    // - 1 = 6, whatever number of rows was selected.
    r.bottom = r.top + count - 1;
    InsertRows(m_book->history, r);
    edited();
}

// Works from any page, unlike inserting rows or columns. The tabs are rebuilt once after the loop,
// because a tab's index has to equal its page number in the book.
void TfmChildForm::insertPages()
{
    int count = 1;
    if (!AskInsertCount(2, count, this))
        return;
    for (int i = 0; i < count; ++i)
        m_book->AddDataPage();
    rebuildTabs();
    notify();
}

// Kind 0 is the row height, any other value the column width. The dialog starts from the size of
// the first selected row or column, and the answer is applied to the whole selection. Row indexes
// start at 0, so top 2 and bottom 4 appear in the reference as 3 and 5.
void TfmChildForm::setRowHeightOrWidth(int kind)
{
    if (m_book->activePage() != 0)
        return;
    const CellRange r = selection();
    const TcxSSBookSheet& page = m_book->sheet(0);
    int value = kind == 0 ? page.rowHeight(r.top) : page.columnWidth(r.left);
    const QString reference = QStringLiteral("%1%2:%3%4")
                                  .arg(TcxSpreadSheetBook::columnLetters(r.left))
                                  .arg(r.top + 1)
                                  .arg(TcxSpreadSheetBook::columnLetters(r.right))
                                  .arg(r.bottom + 1);
    if (!AskRowColSize(kind, value, reference, this))
        return;
    if (kind == 0)
        SetRowHeight(m_book->history, r, value);
    else
        SetColumnWidth(m_book->history, r, value);
    edited();
}

void TfmChildForm::setPageCaption()
{
    const int page = m_book->activePage();
    if (page == 0)
        return;
    QString caption = m_book->sheet(page).caption();
    if (!AskText(QStringLiteral("表页标题"), caption, this))
        return;
    m_book->sheet(page).setCaption(caption);
    rebuildTabs();
}

// A data page's tab renamed in place: an editor over the tab, its text the
// caption once it loses the focus or Enter is pressed (an empty text keeps
// the old caption). The format page's tab keeps its name.
void TfmChildForm::renameTabInPlace(int page)
{
    // The tab bar sends -1 for a double click beside the tabs, and 0 is the format page. The
    // search for a line edit among the tab bar's children keeps a second editor from opening over
    // the first.
    if (page <= 0 || page != m_book->activePage() || m_tabs->findChild<QLineEdit*>())
        return;
    auto* editor = new QLineEdit(m_book->sheet(page).caption(), m_tabs);
    editor->setGeometry(m_tabs->tabRect(page));
    editor->selectAll();
    editor->show();
    editor->setFocus();
    connect(editor, &QLineEdit::textChanged, editor, [this, editor, page] {
        // The tab grows with its text.
        m_tabs->setTabText(page, editor->text());
        editor->setGeometry(m_tabs->tabRect(page));
    });
    connect(editor, &QLineEdit::editingFinished, this, [this, editor, page] {
        const QString caption = editor->text().trimmed();
        // The editor is deleted later because this runs inside its own signal. Cutting its
        // connection to the window keeps a second editingFinished, such as the loss of focus after
        // Enter, from running this again.
        editor->deleteLater();
        editor->disconnect(this);
        // The page may have been deleted while the editor was open, so its number is tested again.
        if (page < m_book->pageCount() && !caption.isEmpty())
            m_book->sheet(page).setCaption(caption);
        // Needed even when the caption is unchanged: typing has already altered the tab's text,
        // and this brings the book's caption back.
        rebuildTabs();
    });
}

void TfmChildForm::editKeys(int mode)
{
    const CellRange r = selection();
    // Returns when mode and page don't fit. Mode 2 on page 0 compares false with true and returns;
    // mode 2 on page 1 compares false with false and goes on; mode 0 or 1 goes on only on page 0.
    if ((mode != 2) != (m_book->activePage() == 0))
        return; // keys are defined on the format page and filled on data pages
    TfmSetRptKey dialog(*m_book, mode, this);
    // apply() runs only after OK and may still refuse; in both cases the view is left alone.
    if (dialog.exec() != QDialog::Accepted || !dialog.apply(r.left, r.top))
        return;
    edited();
}

void TfmChildForm::showFormulaList()
{
    TfmFormulaList(*m_book, this).exec();
}

void TfmChildForm::notify()
{
    if (changed)
        changed();
}

// The history decides whether there is anything to save. No closes without saving, and any answer
// other than Yes or No keeps the window open.
void TfmChildForm::closeEvent(QCloseEvent* event)
{
    if (m_book->history.CanUndo()) {
        const int answer = forms::SystemQuestionBox(QStringLiteral("您已经对文件作了修改，将改动保存？"), kCaption,
                                                    forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo | forms::TMsgButton::mbtCancel);
        if (answer != forms::mrYes && answer != forms::mrNo) {
            event->ignore();
            return;
        }
        if (answer == forms::mrYes) {
            QString name = m_fileName;
            // saveName may be unset, and calling an empty std::function throws.
            if (name.isEmpty() && m_questions.saveName) {
                name = m_questions.saveName();
                if (!name.isEmpty())
                    name = WithExtension(name, QStringLiteral(".exl"));
            }
            if (!name.isEmpty())
                saveAs(name);
        }
    }
    event->accept();
}

bool TfmChildForm::saveAs(const QString& fileName)
{
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (fileName.endsWith(u".xlsx", Qt::CaseInsensitive)) {
            ExportToXlsx(*m_book, fileName);
        } else if (fileName.endsWith(u".xls", Qt::CaseInsensitive)) {
            m_book->SaveToFile(fileName, true);
        } else {
            m_book->SaveToFile(fileName);
            // Name, title and history change only after SaveToFile() has returned. If it throws a
            // UserError, the window keeps its old name and its undo steps.
            m_fileName = fileName;
            setWindowTitle(fileName);
            // Saved: closing asks nothing until the next step. An export to
            // a spreadsheet form keeps the steps, as the report file still
            // lacks them.
            m_book->history.Clear();
            notify();
        }
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const UserError& e) {
        // The wait cursor goes before the message, or it would stay over the box while the user
        // reads it.
        QApplication::restoreOverrideCursor();
        forms::SystemMessageBox(e.message(), kCaption, forms::SystemIcon::Warning);
        return false;
    }
}

// One attempt per call: a wrong password gets a message and false, not another question. The book
// is a parameter because load() checks one that is not yet the window's.
bool TfmChildForm::passwordEntered(ReportPassword kind, const TlcCustomSheetBook& book, const QString& fileName)
{
    if (!HasPassword(book, kind))
        return true;
    const std::optional<QString> entered = m_questions.enterPassword(kind, fileName);
    if (!entered)
        return false; // cancelled: no message
    if (PasswordMatches(book, kind, *entered))
        return true;
    forms::SystemMessageBox(QStringLiteral("您输入的口令不正确，请输入正确的口令。"), kCaption, forms::SystemIcon::Warning);
    return false;
}

bool TfmChildForm::turnToPage(int page)
{
    // Asks only on the way to the format page from another page, and not again once
    // m_formatUnlocked is set.
    if (page == 0 && page != m_book->activePage() && !m_formatUnlocked && HasPassword(*m_book, ReportPassword::Format)) {
        if (!passwordEntered(ReportPassword::Format, *m_book, m_fileName)) {
            // A click has already moved the tab bar, so it is set back to the page still shown.
            // Signals are blocked, as currentChanged would call turnToPage() again.
            const QSignalBlocker block(m_tabs);
            m_tabs->setCurrentIndex(m_book->activePage());
            return false;
        }
        m_formatUnlocked = true;
    }
    {
        // Callers such as showPeriodPage() arrive without a click, so the tab is moved here too,
        // again without a signal that would re-enter this method.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(page);
    }
    showPage(page);
    return true;
}

// Data pages start at 1, so a smaller result means there is no page for the period. The tabs are
// rebuilt before turning, since a new page has no tab yet. The result of turnToPage() can be
// ignored because only page 0 asks for a password.
int TfmChildForm::showPeriodPage(int year, int month)
{
    const int page = m_book->PreparePeriodPage(year, month);
    if (page < 1)
        return 0;
    rebuildTabs();
    turnToPage(page);
    return page;
}

void TfmChildForm::setFilePassword()
{
    const std::optional<QString> password = m_questions.newPassword(ReportPassword::File, HasPassword(*m_book, ReportPassword::File));
    if (!password)
        return;
    SetPassword(*m_book, ReportPassword::File, *password);
    forms::SystemMessageBox(QStringLiteral("文件口令设置成功。"), kCaption, forms::SystemIcon::Information);
}

void TfmChildForm::lockFormat()
{
    if (m_book->activePage() != 0)
        return;
    const std::optional<QString> password = m_questions.newPassword(ReportPassword::Format, HasPassword(*m_book, ReportPassword::Format));
    if (!password)
        return;
    SetPassword(*m_book, ReportPassword::Format, *password);
    // Whoever has just set the password is not asked for it again in this window.
    m_formatUnlocked = true;
    notify();
    forms::SystemMessageBox(QStringLiteral("报表文件的格式密码设置成功。"), kCaption, forms::SystemIcon::Information);
}

void TfmChildForm::unlockFormat()
{
    if (m_book->activePage() != 0 || !HasPassword(*m_book, ReportPassword::Format))
        return;
    SetPassword(*m_book, ReportPassword::Format, QString());
    notify();
}

// Gives the smallest rectangle around all selected cells, including cells between them that were
// not picked: column 1, row 2 together with column 3, row 5 gives left 1, top 2, right 3, bottom
// 5. With nothing selected it is the current cell, and without a current cell a default CellRange.
CellRange TfmChildForm::selection() const
{
    const QModelIndexList picked = m_view->selectionModel() ? m_view->selectionModel()->selectedIndexes() : QModelIndexList();
    const QModelIndex current = m_view->currentIndex();
    if (picked.isEmpty())
        return current.isValid() ? CellRange{current.column(), current.row(), current.column(), current.row()} : CellRange{};
    CellRange r{picked.first().column(), picked.first().row(), picked.first().column(), picked.first().row()};
    for (const QModelIndex& i : picked) {
        r.left = std::min(r.left, i.column());
        r.right = std::max(r.right, i.column());
        r.top = std::min(r.top, i.row());
        r.bottom = std::max(r.bottom, i.row());
    }
    return r;
}

void TfmChildForm::select(const CellRange& range)
{
    m_view->clearSelection();
    // The current cell is set before the range is selected, because setting it can replace the
    // selection. The model's index() takes the row first, while CellRange starts with the column.
    m_view->setCurrentIndex(m_model->index(range.top, range.left));
    m_view->selectionModel()->select(QItemSelection(m_model->index(range.top, range.left), m_model->index(range.bottom, range.right)),
                                     QItemSelectionModel::Select);
}

// Reached from the model's onEdit when a cell editor commits. Only text on the format page goes
// through the history; on a data page it is set directly on the sheet.
void TfmChildForm::typeText(int col, int row, const QString& text)
{
    const int page = m_book->activePage();
    if (page == 0)
        SetCellText(m_book->history, col, row, text);
    else
        m_book->sheet(page).setText(col, row, text);
    edited();
}

void TfmChildForm::undo(int steps)
{
    if (m_book->activePage() != 0)
        return;
    m_book->history.Undo(steps);
    edited();
}

void TfmChildForm::redo(int steps)
{
    if (m_book->activePage() != 0)
        return;
    m_book->history.Redo(steps);
    edited();
}

// Empties the selected cells; the view's selection itself remains, as edited() restores it.
void TfmChildForm::clearSelection()
{
    if (m_book->activePage() != 0)
        return;
    ClearCells(m_book->history, selection());
    edited();
}

void TfmChildForm::copySelection()
{
    // A data page copies nothing; the format page puts the book's own form
    // (for this program) and the text (for others) on the clipboard.
    const TcxSSBookSheet& page = m_book->sheet(m_book->activePage());
    if (page.dataPage())
        return;
    auto* data = new QMimeData;
    data->setText(CopyCells(page, selection()));
    data->setData(QString::fromLatin1(kBookClipboardFormat), CopyCellsForm(page, selection()));
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void TfmChildForm::cutSelection()
{
    // Copying has to come first, since the next call empties the cells it reads.
    copySelection();
    clearSelection();
}

void TfmChildForm::paste()
{
    if (m_book->activePage() != 0)
        return;
    const CellRange r = selection();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString bookForm = QString::fromLatin1(kBookClipboardFormat);
    // The book's own form is preferred because it comes from this program's copy; plain text is
    // used only when that form is absent. Just the top-left corner of the selection matters, and
    // the size comes from the clipboard. An empty clipboard may give a null pointer, which is
    // tested first.
    if (data && data->hasFormat(bookForm)) {
        if (PasteCellsForm(m_book->history, r.left, r.top, data->data(bookForm)) == PasteOutcome::OverMergedArea)
            forms::SystemMessageBox(QStringLiteral("合并单元格不能复制格式。"), kCaption, forms::SystemIcon::Information);
    } else if (data) {
        PasteCells(m_book->history, r.left, r.top, data->text());
    }
    edited();
}

void TfmChildForm::mergeSelection(bool merge)
{
    if (m_book->activePage() != 0)
        return;
    MergeCells(m_book->history, selection(), merge);
    edited();
}

void TfmChildForm::boldSelection(bool bold)
{
    if (m_book->activePage() != 0)
        return;
    // Only bold is named; the other members keep their defaults, which formatCells() treats as no
    // change.
    ApplyCellStyle(m_book->history, selection(), CellStyleChanges{.bold = bold});
    edited();
}

void TfmChildForm::applyStyle(const CellStyleChanges& changes)
{
    if (m_book->activePage() != 0)
        return;
    ApplyCellStyle(m_book->history, selection(), changes);
    edited();
}

void TfmChildForm::formatCells()
{
    if (m_book->activePage() != 0 || !m_questions.cellFormat)
        return;
    const CellRange range = selection();
    const ReportCell* cell = m_book->sheet(0).cell(range.left, range.top);
    // The dialog starts from the top-left cell's style, or from the book's default style when no
    // cell is stored there.
    const std::optional<CellStyleChanges> changes = m_questions.cellFormat(cell ? m_book->styleOf(*cell) : *m_book->defaultStyle());
    if (!changes || *changes == CellStyleChanges{})
        return; // nothing changed: no step
    FormatCells(m_book->history, range, *changes);
    edited();
}

void TfmChildForm::applyBorder(int preset)
{
    if (m_book->activePage() != 0)
        return;
    ApplyBorderPreset(m_book->history, selection(), preset);
    edited();
}

void TfmChildForm::insertRows()
{
    if (m_book->activePage() != 0)
        return;
    InsertRows(m_book->history, selection());
    edited();
}

namespace {

// Both values are filled in by a single arg() call, so a page caption that itself contains "%2" is
// not replaced a second time. deletePage() passes an empty word.
bool confirmDeletion(const QString& object, const QString& word)
{
    return forms::SystemQuestionBox(QStringLiteral("您是否要删除 %1 %2？").arg(object, word), QStringLiteral("提示"),
                                    forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo)
        == forms::mrYes;
}

} // namespace

void TfmChildForm::deleteRows()
{
    if (m_book->activePage() != 0)
        return;
    const CellRange r = selection();
    // Shown as the user counts: indexes 2 to 4 become "3-5", and a single row 2 becomes "3". The
    // range is read before the question, so the rows named are the ones deleted.
    const QString rows = r.top == r.bottom ? QString::number(r.top + 1) : QStringLiteral("%1-%2").arg(r.top + 1).arg(r.bottom + 1);
    if (!confirmDeletion(rows, QStringLiteral("行")))
        return;
    DeleteRows(m_book->history, r);
    edited();
}

void TfmChildForm::deleteColumns()
{
    if (m_book->activePage() != 0)
        return;
    const CellRange r = selection();
    const QString left = TcxSpreadSheetBook::columnLetters(r.left);
    const QString cols = r.left == r.right ? left : left + u'-' + TcxSpreadSheetBook::columnLetters(r.right);
    if (!confirmDeletion(cols, QStringLiteral("列")))
        return;
    DeleteColumns(m_book->history, r);
    edited();
}

void TfmChildForm::insertColumnsByCount()
{
    int count = 1;
    if (m_book->activePage() != 0 || !AskInsertCount(1, count, this))
        return;
    CellRange r = selection();
    // As with rows, the count sets the width: from left 2, a count of 3 gives right 4.
    r.right = r.left + count - 1;
    InsertColumns(m_book->history, r);
    edited();
}

void TfmChildForm::modifyCells(bool insert)
{
    int mode = 0;
    if (m_book->activePage() != 0 || !AskModifyMode(insert, mode, this))
        return;
    if (insert)
        InsertCells(m_book->history, selection(), mode);
    else
        DeleteCells(m_book->history, selection(), mode);
    edited();
}

void TfmChildForm::deletePage()
{
    const int page = m_book->activePage();
    if (page == 0 || !confirmDeletion(m_book->sheet(page).caption(), QString()))
        return;
    // The count includes the format page, so 2 means that a single data page is left.
    if (m_book->pageCount() <= 2) {
        forms::SystemMessageBox(QStringLiteral("报表文件至少应有一个数据页！"), kCaption, forms::SystemIcon::Warning);
        return;
    }
    m_book->deleteSheet(page);
    rebuildTabs();
    notify();
}

void TfmChildForm::editFormula()
{
    if (m_book->activePage() != 0)
        return;
    const CellRange r = selection();
    const ReportCell* cell = m_book->sheet(0).cell(r.left, r.top);
    // A position without a stored cell passes and gets its first formula; so does a normal cell.
    if (cell && cell->kind != ckFormula && cell->kind != ckNormal)
        return; // a key or other typed cell takes no formula
    const QString current = cell && cell->kind == ckFormula ? cell->text : QString();
    const QString reference = TcxSpreadSheetBook::columnLetters(r.left) + QString::number(r.top + 1);
    const QString formula = m_questions.formulaEditor(reference, current);
    // An empty or unchanged answer returns before history.Do(), so no empty undo step is made.
    if (formula.isEmpty() || formula == current)
        return;
    m_book->history.Do(QStringLiteral("定义公式"), [&](TcxSSBookSheet&) { m_book->SetFormula(r.left, r.top, formula); });
    edited();
}

// The context menu is handled first, so it works on each page and while a cell editor is open; the
// event counts as handled even if no popup hook is set. The formula character and the double click
// apply only on the format page with no editor open, so that the character can still be typed
// inside a cell's text.
bool TfmChildForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && (watched == m_view || watched == m_view->viewport())) {
        // The page popup at the mouse, or at the window's top-left corner
        // when the keyboard asks for it.
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        if (popup)
            popup(menu->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0)) : menu->globalPos());
        return true;
    }
    if (m_book->activePage() != 0 || m_editing)
        return QWidget::eventFilter(watched, event);
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QString(m_book->sheet(0).formulaChar)) {
            editFormula();
            // Handled here, so the view doesn't also open a cell editor with this character.
            return true;
        }
    }
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex at = m_view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const ReportCell* cell = at.isValid() ? m_book->sheet(0).cell(at.column(), at.row()) : nullptr;
        if (cell && cell->kind == ckFormula) {
            // editFormula() works on selection(), so the clicked cell has to become the selection
            // first. A double click on any other cell goes on to the view and opens its editor.
            select({at.column(), at.row(), at.column(), at.row()});
            editFormula();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The order matters: the selection is read before the reload loses it, and put back only after
// showPage() has set sizes and merged areas.
void TfmChildForm::edited()
{
    const CellRange kept = selection(); // the reload resets the view's selection
    m_model->reload();
    showPage(m_book->activePage());
    select(kept);
}

void TfmChildForm::rebuildTabs()
{
    // Removing and adding tabs moves the current index. Unblocked, each move would call
    // turnToPage(), change the active page and perhaps ask for the format password.
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (int i = 0; i < m_book->pageCount(); ++i)
        m_tabs->addTab(m_book->sheet(i).caption());
    m_tabs->setCurrentIndex(m_book->activePage());
    showPage(m_book->activePage());
}

// Checks no password, so a caller must have settled that the page may be shown. It sets the page
// in the book and in the model; the tab bar is left to the caller.
void TfmChildForm::showPage(int page)
{
    m_book->setActivePage(page);
    m_model->setPage(page);
    const TcxSSBookSheet& sheet = m_book->sheet(page);
    for (int col = 0; col < m_model->columnCount(); ++col) {
        m_view->setColumnWidth(col, sheet.columnWidth(col));
        // A column without an entry of its own counts as visible. The count() test comes first
        // because at() throws for a missing key.
        m_view->setColumnHidden(col, sheet.columns().count(col) && !sheet.columns().at(col).visible);
    }
    for (const auto& [row, item] : sheet.rows()) {
        m_view->setRowHeight(row, item.size);
        m_view->setRowHidden(row, !item.visible);
    }
    m_view->setShowGrid(sheet.showGrid);
    notify();
    // Spans belong to the view, not to the page, so those of the page shown before must go first.
    m_view->clearSpans();
    // A range of one cell needs no span and is skipped. setSpan() takes row, column and then
    // sizes: left 1, top 2, right 3, bottom 2 becomes row 2, column 1, 1 row, 3 columns.
    for (const CellRange& r : sheet.mergedRanges())
        if (r.right > r.left || r.bottom > r.top)
            m_view->setSpan(r.top, r.left, r.bottom - r.top + 1, r.right - r.left + 1);
}

void TfmChildForm::setPageView(bool on)
{
    m_book->SetShowPage(on);
    // A repaint is enough, since the delegate reads the sheet's showPage each time it paints a
    // cell.
    m_view->viewport()->update();
}

} // namespace ledra::report
