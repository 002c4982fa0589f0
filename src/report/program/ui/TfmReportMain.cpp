#include "report/program/ui/TfmReportMain.h"

#include "report/program/ui/SheetTableModel.h"
#include "report/engine/file/XlsxFileWriter.h"
#include "report/program/ClientLedger.h"
#include "report/program/ui/FormulaDialogs.h"
#include "report/program/ui/PasswordDialogs.h"
#include "session/messages/Messages.h"

#include "session/TdmClient.h"
#include "common/error/UserError.h"

#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace ledra::report {

namespace {

const QString kCaption = QStringLiteral("提示");

// The progress window of a page calculation.
class TfmProgressor : public ProgressSink {
public:
    explicit TfmProgressor(QWidget* parent)
        : m_dialog(QStringLiteral("系统正在处理中，请等待..."), QString(), 0, 100, parent)
    {
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(300);
        m_dialog.setCancelButton(nullptr);
    }
    void Start(const QString& text) override
    {
        m_dialog.setLabelText(text);
        QApplication::processEvents();
    }
    void SetMax(int n) override
    {
        if (n != m_dialog.maximum())
            m_dialog.setMaximum(std::max(n, 1));
    }
    void SetPosition(int n) override
    {
        if (n == m_dialog.value() || n <= 0 || n > m_dialog.maximum())
            return;
        // Every cell would repaint the window: a step of one per cent is enough.
        if (n % std::max(1, m_dialog.maximum() / 100) == 0 || n == m_dialog.maximum())
            m_dialog.setValue(n);
    }
    void Finish() override
    {
        m_dialog.setValue(m_dialog.maximum());
        m_dialog.hide();
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

TfmReportMain::TfmReportMain(client::TdmClient& dm, QWidget* parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_ledger(std::make_unique<ClientLedger>(dm))
    , m_book(std::make_unique<TlcSheetBook>())
{
    setWindowTitle(QApplication::applicationDisplayName());
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QTableView(central);
    m_model = new SheetTableModel(*m_book, this);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_model->onEdit = [this](int col, int row, const QString& text) { typeText(col, row, text); };
    m_view->verticalHeader()->setDefaultSectionSize(20);
    m_view->verticalHeader()->setFixedWidth(40);
    m_tabs = new QTabBar(central);
    m_tabs->setShape(QTabBar::RoundedSouth);
    layout->addWidget(m_view);
    layout->addWidget(m_tabs);
    setCentralWidget(central);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int page) {
        if (page >= 0)
            turnToPage(page);
    });
    enterPassword = [this](ReportPassword kind, const QString& file) { return EnterPasswordDialog(this, kind, file); };
    newPassword = [this](ReportPassword kind, bool has) { return SetPasswordDialog(this, kind, has); };
    formulaEditor = [this](const QString& reference, const QString& formula) {
        return EditCellFormula(*m_book, m_dm, reference, formula, this);
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(QStringLiteral("打开(&O)..."), QKeySequence::Open, this, [this] { openFromDialog(); });
    file->addAction(QStringLiteral("保存(&S)"), QKeySequence::Save, this, [this] {
        if (!m_fileName.isEmpty())
            saveAs(m_fileName);
        else if (const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("保存报表"), QString(),
                                                                   QStringLiteral("报表文件 (*.exl)"));
                 !name.isEmpty())
            saveAs(name);
    });
    file->addAction(QStringLiteral("另存为(&A)..."), this, [this] {
        const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("另存为"), QString(),
                                                          QStringLiteral("报表文件 (*.exl);;Excel 97-2003 (*.xls);;Excel (*.xlsx)"));
        if (!name.isEmpty())
            saveAs(name);
    });
    file->addSeparator();
    file->addAction(QStringLiteral("文件口令(&R)..."), QKeySequence(Qt::CTRL | Qt::Key_R), this, [this] { setFilePassword(); });
    m_lockFormat = file->addAction(QStringLiteral("格式加锁(&L)..."), this, [this] { lockFormat(); });
    m_unlockFormat = file->addAction(QStringLiteral("格式解锁(&U)..."), this, [this] { unlockFormat(); });
    file->addSeparator();
    file->addAction(QStringLiteral("退出(&X)"), this, [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    m_undo = edit->addAction(QStringLiteral("撤消(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z), this, [this] { undo(); });
    m_redo = edit->addAction(QStringLiteral("重做(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y), this, [this] { redo(); });
    m_undo->setObjectName(QStringLiteral("actUndo"));
    m_redo->setObjectName(QStringLiteral("actRedo"));
    edit->addSeparator();
    m_formatOnly << edit->addAction(QStringLiteral("清除(&D)"), this, [this] { clearSelection(); });
    QMenu* insert = edit->addMenu(QStringLiteral("插入(&I)"));
    m_formatOnly << insert->addAction(QStringLiteral("行(&R)..."), this, [this] { insertRows(); });
    QMenu* remove = edit->addMenu(QStringLiteral("删除(&E)"));
    m_formatOnly << remove->addAction(QStringLiteral("行(&R)"), this, [this] { deleteRows(); });
    QMenu* format = menuBar()->addMenu(QStringLiteral("格式(&O)"));
    m_formatOnly << format->addAction(QStringLiteral("编辑公式(&F)..."), this, [this] { editFormula(); });
    m_formatOnly << format->addAction(QStringLiteral("合并单元格(&M)"), this, [this] { mergeSelection(true); });
    m_formatOnly << format->addAction(QStringLiteral("拆分单元格(&S)"), this, [this] { mergeSelection(false); });
    m_formatOnly << format->addAction(QStringLiteral("粗体"), this, [this] { boldSelection(true); });
    QMenu* data = menuBar()->addMenu(QStringLiteral("数据(&D)"));
    data->addAction(QStringLiteral("计算当前表页"), QKeySequence(Qt::Key_F5), this, [this] { calculate(false); });
    data->addAction(QStringLiteral("计算全部表页"), this, [this] { calculate(true); });
    QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    system->addAction(QStringLiteral("重新登录"), this, [this] {
        if (m_loginAgain && m_loginAgain())
            UpdateStatusBar();
    });

    for (QLabel*& panel : m_panels) {
        panel = new QLabel(this);
        panel->setFixedWidth(200);
        statusBar()->addWidget(panel);
    }
    rebuildTabs();
    resize(1000, 700);
}

TfmReportMain::~TfmReportMain() = default;

bool TfmReportMain::openBook(const QString& fileName, bool quiet)
{
    auto book = std::make_unique<TlcSheetBook>();
    book->loginDate = m_dm.login().LoginDate.isValid() ? m_dm.login().LoginDate : QDate::currentDate();
    book->ledger = m_ledger.get();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        book->LoadFromFile(fileName);
        QApplication::restoreOverrideCursor();
    } catch (const UserError& e) {
        QApplication::restoreOverrideCursor();
        if (!quiet)
            QMessageBox::warning(this, kCaption, e.message());
        return false;
    }
    // The file password before anything shows; a report without data pages
    // asks its format password at once, one with data pages opens on page 1.
    if (!passwordEntered(ReportPassword::File, *book, fileName))
        return false;
    bool unlocked = !HasPassword(*book, ReportPassword::Format);
    if (!unlocked && book->pageCount() < 2) {
        if (!passwordEntered(ReportPassword::Format, *book, fileName))
            return false;
        unlocked = true;
    }
    if (!unlocked)
        book->setActivePage(1);
    m_formatUnlocked = unlocked;
    m_fileName = fileName;
    m_model->setBook(book.get());
    m_book = std::move(book);
    rebuildTabs();
    setWindowTitle(QApplication::applicationDisplayName() + QStringLiteral(" - ") + fileName);
    return true;
}

bool TfmReportMain::saveAs(const QString& fileName)
{
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (fileName.endsWith(u".xlsx", Qt::CaseInsensitive)) {
            ExportToXlsx(*m_book, fileName);
        } else if (fileName.endsWith(u".xls", Qt::CaseInsensitive)) {
            m_book->SaveToFile(fileName, true);
        } else {
            m_book->SaveToFile(fileName);
            m_fileName = fileName;
            setWindowTitle(QApplication::applicationDisplayName() + QStringLiteral(" - ") + fileName);
        }
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const UserError& e) {
        QApplication::restoreOverrideCursor();
        forms::SystemMessageBox(e.message(), kCaption, forms::SystemIcon::Warning);
        return false;
    }
}

bool TfmReportMain::passwordEntered(ReportPassword kind, const TlcCustomSheetBook& book, const QString& fileName)
{
    if (!HasPassword(book, kind))
        return true;
    const std::optional<QString> entered = enterPassword(kind, fileName);
    if (!entered)
        return false; // cancelled: no message
    if (PasswordMatches(book, kind, *entered))
        return true;
    forms::SystemMessageBox(QStringLiteral("您输入的口令不正确，请输入正确的口令。"), kCaption, forms::SystemIcon::Warning);
    return false;
}

bool TfmReportMain::turnToPage(int page)
{
    if (page == 0 && page != m_book->activePage() && !m_formatUnlocked && HasPassword(*m_book, ReportPassword::Format)) {
        if (!passwordEntered(ReportPassword::Format, *m_book, m_fileName)) {
            const QSignalBlocker block(m_tabs);
            m_tabs->setCurrentIndex(m_book->activePage());
            return false;
        }
        m_formatUnlocked = true;
    }
    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(page);
    }
    showPage(page);
    return true;
}

void TfmReportMain::setFilePassword()
{
    const std::optional<QString> password = newPassword(ReportPassword::File, HasPassword(*m_book, ReportPassword::File));
    if (!password)
        return;
    SetPassword(*m_book, ReportPassword::File, *password);
    forms::SystemMessageBox(QStringLiteral("文件口令设置成功。"), kCaption, forms::SystemIcon::Information);
}

void TfmReportMain::lockFormat()
{
    if (m_book->activePage() != 0)
        return;
    const std::optional<QString> password = newPassword(ReportPassword::Format, HasPassword(*m_book, ReportPassword::Format));
    if (!password)
        return;
    SetPassword(*m_book, ReportPassword::Format, *password);
    m_formatUnlocked = true;
    updateCommands();
    forms::SystemMessageBox(QStringLiteral("报表文件的格式密码设置成功。"), kCaption, forms::SystemIcon::Information);
}

void TfmReportMain::unlockFormat()
{
    if (m_book->activePage() != 0 || !HasPassword(*m_book, ReportPassword::Format))
        return;
    SetPassword(*m_book, ReportPassword::Format, QString());
    updateCommands();
}

CellRange TfmReportMain::selection() const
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

void TfmReportMain::select(const CellRange& range)
{
    m_view->clearSelection();
    m_view->setCurrentIndex(m_model->index(range.top, range.left));
    m_view->selectionModel()->select(QItemSelection(m_model->index(range.top, range.left), m_model->index(range.bottom, range.right)),
                                     QItemSelectionModel::Select);
}

void TfmReportMain::typeText(int col, int row, const QString& text)
{
    const int page = m_book->activePage();
    if (page == 0)
        SetCellText(m_book->history, col, row, text);
    else
        m_book->sheet(page).setText(col, row, text);
    edited();
}

void TfmReportMain::undo(int steps)
{
    if (m_book->activePage() != 0)
        return;
    m_book->history.Undo(steps);
    edited();
}

void TfmReportMain::redo(int steps)
{
    if (m_book->activePage() != 0)
        return;
    m_book->history.Redo(steps);
    edited();
}

void TfmReportMain::clearSelection()
{
    if (m_book->activePage() != 0)
        return;
    ClearCells(m_book->history, selection());
    edited();
}

void TfmReportMain::mergeSelection(bool merge)
{
    if (m_book->activePage() != 0)
        return;
    MergeCells(m_book->history, selection(), merge);
    edited();
}

void TfmReportMain::boldSelection(bool bold)
{
    if (m_book->activePage() != 0)
        return;
    ApplyCellStyle(m_book->history, selection(), CellStyleChanges{.bold = bold});
    edited();
}

void TfmReportMain::insertRows()
{
    if (m_book->activePage() != 0)
        return;
    InsertRows(m_book->history, selection());
    edited();
}

void TfmReportMain::deleteRows()
{
    if (m_book->activePage() != 0)
        return;
    const CellRange r = selection();
    const QString rows = r.top == r.bottom ? QString::number(r.top + 1) : QStringLiteral("%1-%2").arg(r.top + 1).arg(r.bottom + 1);
    if (forms::SystemQuestionBox(QStringLiteral("您是否要删除 %1 %2？").arg(rows, QStringLiteral("行")), kCaption,
                                 forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo)
        != forms::mrYes)
        return;
    DeleteRows(m_book->history, r);
    edited();
}

void TfmReportMain::editFormula()
{
    if (m_book->activePage() != 0)
        return;
    const CellRange r = selection();
    const ReportCell* cell = m_book->sheet(0).cell(r.left, r.top);
    const QString current = cell && cell->kind == ckFormula ? cell->text : QString();
    const QString reference = TcxSpreadSheetBook::columnLetters(r.left) + QString::number(r.top + 1);
    const QString formula = formulaEditor(reference, current);
    if (formula.isEmpty() || formula == current)
        return;
    m_book->history.Do(QStringLiteral("定义公式"), [&](TcxSSBookSheet&) { m_book->SetFormula(r.left, r.top, formula); });
    edited();
}

void TfmReportMain::edited()
{
    const CellRange kept = selection(); // the reload resets the view's selection
    m_model->reload();
    showPage(m_book->activePage());
    select(kept);
}

void TfmReportMain::updateCommands()
{
    const bool formatPage = m_book->activePage() == 0;
    for (QAction* a : m_formatOnly)
        a->setEnabled(formatPage);
    m_undo->setEnabled(formatPage && m_book->history.CanUndo());
    m_redo->setEnabled(formatPage && m_book->history.CanRedo());
    m_lockFormat->setEnabled(formatPage);
    m_unlockFormat->setEnabled(formatPage && HasPassword(*m_book, ReportPassword::Format));
}

void TfmReportMain::rebuildTabs()
{
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (int i = 0; i < m_book->pageCount(); ++i)
        m_tabs->addTab(m_book->sheet(i).caption());
    m_tabs->setCurrentIndex(m_book->activePage());
    showPage(m_book->activePage());
}

void TfmReportMain::showPage(int page)
{
    m_book->setActivePage(page);
    m_model->setPage(page);
    const TcxSSBookSheet& sheet = m_book->sheet(page);
    for (int col = 0; col < m_model->columnCount(); ++col) {
        m_view->setColumnWidth(col, sheet.columnWidth(col));
        m_view->setColumnHidden(col, sheet.columns().count(col) && !sheet.columns().at(col).visible);
    }
    for (const auto& [row, item] : sheet.rows()) {
        m_view->setRowHeight(row, item.size);
        m_view->setRowHidden(row, !item.visible);
    }
    m_view->setShowGrid(sheet.showGrid);
    updateCommands();
    m_view->clearSpans();
    for (const CellRange& r : sheet.mergedRanges())
        if (r.right > r.left || r.bottom > r.top)
            m_view->setSpan(r.top, r.left, r.bottom - r.top + 1, r.right - r.left + 1);
}

void TfmReportMain::openFromDialog()
{
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("打开报表"), QString(), QStringLiteral("报表文件 (*.exl)"));
    if (!name.isEmpty())
        openBook(name);
}

void TfmReportMain::calculate(bool allPages)
{
    if (m_book->pageCount() < 2) {
        QMessageBox::information(this, kCaption, QStringLiteral("报表还没有数据页，没有可以计算的公式。"));
        return;
    }
    const int page = std::max(1, m_book->activePage());
    TfmProgressor progress(this);
    m_book->setProgressSink(&progress);
    setEnabled(false); // the progress window lets messages through: nothing else may run meanwhile
    std::vector<CalcError> errors;
    try {
        errors = allPages ? m_book->CalcAllPages() : m_book->CalcPage(page);
    } catch (const UserError& e) {
        ShowAppError(e.message());
    }
    setEnabled(true);
    m_book->setProgressSink(nullptr);
    rebuildTabs();
    if (!errors.empty()) {
        QStringList lines;
        for (std::size_t i = 0; i < errors.size() && i < 10; ++i)
            lines << QStringLiteral("%1 %2%3：%4")
                         .arg(m_book->sheet(errors[i].page).caption(), TcxSpreadSheetBook::columnLetters(errors[i].col))
                         .arg(errors[i].row + 1)
                         .arg(errors[i].message);
        if (errors.size() > 10)
            lines << QStringLiteral("……共%1个公式出错").arg(errors.size());
        QMessageBox::warning(this, kCaption, QStringLiteral("下列公式不能计算：\n") + lines.join(u'\n'));
    }
}

void TfmReportMain::UpdateStatusBar()
{
    const client::LoginValues& login = m_dm.login();
    // The period numbers need the server's calendar, which the report windows bring.
    m_panels[0]->setText(QStringLiteral("登录时间：") + login.LoginDateText);
    m_panels[1]->setText(QStringLiteral("登录账套：") + login.CurrentAccountSetName);
    m_panels[2]->setText(QStringLiteral("当前期间："));
    m_panels[3]->setText(QStringLiteral("登录期间："));
    m_panels[4]->setText(QStringLiteral("操作员：") + login.LoginOperatorName);
}

void TfmReportMain::ShowAppError(const QString& message)
{
    QApplication::beep();
    QMessageBox::warning(this, kCaption, QStringLiteral("错误: %1 ").arg(message));
}

} // namespace ledra::report
