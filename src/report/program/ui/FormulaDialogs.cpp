/*
 * Lets the user write a cell formula, with help that assembles function calls. EditCellFormula()
 * opens the formula dialog, whose guide button calls RunFunctionGuide(); the guide in turn opens a
 * parameter dialog chosen by the function's kind. Each layer hands its text back to the one that
 * opened it, and an empty string stands for a cancelled dialog, so callers test for it before they
 * overwrite anything. The function lists come from an INI file, the currencies and cash flow items
 * from statements run through the client, which must outlive the dialogs that keep a reference to
 * it.
 */
#include "report/program/ui/FormulaDialogs.h"

#include "common/config/IniFile.h"
#include "common/error/UserError.h"
#include "report/engine/formula/FormulaAnalyzer.h"
#include "report/program/FormulaWizard.h"
#include "report/program/ui/TFormExpCw.h"
#include "report/engine/workbook/SheetBook.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::report {
namespace {

const QString kCaption = QStringLiteral("提示");

// Both buttons close the dialog at once. TFormExpDialog builds its own because its OK has to pass
// the syntax check first.
QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The chosen caption itself is passed on to the function call, so these texts are data as well as
// labels. Four relative periods come first and then the months, which puts month 1 at index 4. The
// whole year is added for the cash flow dialog only.
QComboBox* periodList(QWidget* parent, bool wholeYear)
{
    auto* box = new QComboBox(parent);
    box->addItems({QStringLiteral("当前月"), QStringLiteral("当前上月"), QStringLiteral("关键字月"), QStringLiteral("关键字上月")});
    for (int m = 1; m <= 12; ++m)
        box->addItem(QString::number(m));
    if (wholeYear)
        box->addItem(QStringLiteral("全年"));
    return box;
}

// Runs a statement by name and collects its rows in a list, because the data set is local and ends
// with this function.
QList<QVariantList> statementRows(client::TdmClient& dm, const QString& statement)
{
    client::ClientDataSet set;
    dm.OpenSQLData(statement, set);
    QList<QVariantList> rows;
    for (qsizetype r = 0; r < set.data().rowCount(); ++r)
        rows.append(set.data().row(r));
    return rows;
}

} // namespace

// ---- the formula definition ----------------------------------------------------

TFormExpDialog::TFormExpDialog(TlcCustomSheetBook& book, const QString& reference, const QString& formula, QWidget* parent)
    : QDialog(parent)
    , m_book(book)
{
    setWindowTitle(QStringLiteral("定义公式"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入单元格中的财务公式"), this));
    auto* line = new QHBoxLayout;
    auto* ref = new QLabel(reference, this);
    ref->setFrameShape(QFrame::StyledPanel);
    line->addWidget(ref);
    line->addWidget(new QLabel(QStringLiteral("="), this));
    m_formula = new QLineEdit(formula, this);
    m_formula->setObjectName(QStringLiteral("EditExp"));
    m_formula->setMinimumWidth(420);
    line->addWidget(m_formula);
    layout->addLayout(line);
    auto* buttons = new QHBoxLayout;
    auto* guide = new QPushButton(QStringLiteral("函数向导"), this);
    auto* check = new QPushButton(QStringLiteral("语法检查"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    // Enter in the formula line triggers this button and with it the syntax check.
    ok->setDefault(true);
    for (QPushButton* b : {guide, check, ok, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // The guide's text is added at the end, whatever the cursor position, so "A1+" keeps its
    // beginning. A cancelled guide returns an empty string and changes nothing; without a
    // functionGuide set, the button has no effect.
    connect(guide, &QPushButton::clicked, this, [this] {
        if (functionGuide)
            m_formula->setText(m_formula->text() + functionGuide());
    });
    connect(check, &QPushButton::clicked, this, [this] { syntaxButton(); });
    connect(ok, &QPushButton::clicked, this, [this] { okButton(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A blank formula counts as correct and skips the analyzer. The analyzer reports a mistake by
// throwing UserError, whose message is shown here, so callers need only the result. Any other
// exception passes through.
bool TFormExpDialog::checkSyntax()
{
    const QString text = m_formula->text();
    if (text.trimmed().isEmpty())
        return true;
    try {
        TYFAnalyzer analyzer(&m_book);
        analyzer.SetFormula(text);
        analyzer.Check();
        return true;
    } catch (const UserError& e) {
        forms::SystemMessageBox(e.message(), kCaption, forms::SystemIcon::Warning);
        return false;
    }
}

// Success is announced only for this button; okButton() closes without a word, and a failure has
// already been shown by checkSyntax().
void TFormExpDialog::syntaxButton()
{
    if (checkSyntax())
        forms::SystemMessageBox(QStringLiteral("语法正确!"), kCaption, forms::SystemIcon::Warning);
}

void TFormExpDialog::okButton()
{
    if (checkSyntax())
        accept();
}

// ---- the function guide ------------------------------------------------------------

TFormExpGuide::TFormExpGuide(client::TdmClient& dm, const QString& guideFile, QWidget* parent)
    : QDialog(parent)
    , m_file(guideFile)
{
    setWindowTitle(QStringLiteral("函数向导"));
    // Held in a function object so that the dialog run by reference() can be replaced. Kind 5 goes
    // to the exchange rate, 19 to the cash flow, and all other kinds to the general account
    // dialog.
    parameterDialog = [this, &dm](int kind) {
        if (kind == 5)
            return RunExchangeRateDialog(dm, kind, this);
        if (kind == 19)
            return RunCashFlowDialog(dm, kind, this);
        return RunAccountFunctionDialog(dm, kind, this);
    };
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    auto* first = new QWidget(m_pages);
    auto* lists = new QHBoxLayout(first);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("函数类别："), first));
    m_categories = new QListWidget(first);
    // The INI file's sections are the categories and the keys of a section its functions. Only the
    // path is kept; showFunctions() and next() open the file again when they need it.
    m_categories->addItems(IniFile(m_file).sections());
    left->addWidget(m_categories);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("函数名称："), first));
    m_functions = new QListWidget(first);
    right->addWidget(m_functions);
    lists->addLayout(left);
    lists->addLayout(right);
    m_pages->addWidget(first);
    auto* second = new QWidget(m_pages);
    auto* form = new QFormLayout(second);
    m_name = new QLabel(second);
    m_format = new QPlainTextEdit(second);
    m_format->setReadOnly(true);
    m_description = new QPlainTextEdit(second);
    m_description->setReadOnly(true);
    form->addRow(QStringLiteral("函数名称"), m_name);
    form->addRow(QStringLiteral("函数格式"), m_format);
    form->addRow(QStringLiteral("函数说明"), m_description);
    m_pages->addWidget(second);
    layout->addWidget(m_pages);
    auto* input = new QFormLayout;
    m_input = new QLineEdit(this);
    input->addRow(QStringLiteral("函数录入"), m_input);
    layout->addLayout(input);
    auto* buttons = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("上一步"), this);
    m_next = new QPushButton(QStringLiteral("下一步"), this);
    m_reference = new QPushButton(QStringLiteral("参考"), this);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_reference);
    // OK and Cancel belong to both pages, as does the input line above them. The guide can
    // therefore be accepted from the first page with a call typed by hand.
    buttons->addWidget(okCancel(this));
    layout->addLayout(buttons);
    m_back->hide();
    m_reference->hide();
    connect(m_categories, &QListWidget::currentRowChanged, this, [this] { showFunctions(); });
    connect(m_next, &QPushButton::clicked, this, [this] { next(); });
    connect(m_back, &QPushButton::clicked, this, [this] { back(); });
    connect(m_reference, &QPushButton::clicked, this, [this] { reference(); });
}

// Cleared first, so the functions of the previous category do not stay in the list, also when no
// category is current.
void TFormExpGuide::showFunctions()
{
    m_functions->clear();
    if (m_categories->currentItem())
        m_functions->addItems(IniFile(m_file).sectionKeys(m_categories->currentItem()->text()));
}

// Moves to the second page, but only with both a category and a function selected. The function's
// INI value is split at "#": name, format, description, kind, then any number of further format
// lines.
void TFormExpGuide::next()
{
    if (!m_categories->currentItem() || !m_functions->currentItem())
        return;
    const QStringList fields =
        IniFile(m_file).readString(m_categories->currentItem()->text(), m_functions->currentItem()->text()).split(u'#');
    if (fields.size() < 4) {
        m_name->clear();
        m_format->clear();
        m_description->clear();
        m_reference->show();
    } else {
        m_name->setText(fields[0]);
        // The two empty strings put two blank lines between the format and the further lines.
        // "n#f#d#5#x" shows "f", two blank lines and "x".
        QStringList format{fields[1], QString(), QString()};
        format.append(fields.mid(4));
        m_format->setPlainText(format.join(u'\n'));
        m_description->setPlainText(fields[2]);
        // A kind that is not a number becomes 0, which has no parameter dialog.
        m_kind = fields[3].trimmed().toInt();
        // The kinds between these ranges, such as 12, 18 and 20 to 45, have no parameter dialog,
        // so the button is hidden for them.
        const bool hasDialog = (m_kind >= 1 && m_kind <= 11) || (m_kind >= 13 && m_kind <= 17) || m_kind == 19
            || (m_kind >= 46 && m_kind <= 48);
        m_reference->setVisible(hasDialog);
    }
    m_back->show();
    m_next->hide();
    m_pages->setCurrentIndex(1);
}

// Undoes the button changes made by next(). The lists are not refilled, so category and function
// stay selected.
void TFormExpGuide::back()
{
    m_pages->setCurrentIndex(0);
    m_next->show();
    m_back->hide();
    m_reference->hide();
}

void TFormExpGuide::reference()
{
    if (m_categories->currentRow() != 0)
        return; // only the accounting functions (the first category) have dialogs
    // An empty result means the parameter dialog was cancelled and leaves the input alone.
    // Otherwise the call replaces the whole line, unlike the formula dialog, which appends.
    const QString call = parameterDialog(m_kind);
    if (!call.isEmpty())
        m_input->setText(call);
}

// ---- the exchange rate and the cash flow ---------------------------------------------

TFrmExpHL::TFrmExpHL(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("财务函数"));
    auto* form = new QFormLayout(this);
    m_currency = new QComboBox(this);
    // Editable, so a currency missing from the list can still be typed; call() takes the text of
    // the box and not the list position.
    m_currency->setEditable(true);
    for (const QVariantList& row : statementRows(dm, QStringLiteral("RF_Currencies")))
        m_currency->addItem(row.value(0).toString().trimmed());
    m_period = periodList(this, false);
    m_rateKind = new QComboBox(this);
    m_rateKind->addItems({QStringLiteral("记账汇率"), QStringLiteral("调整汇率")});
    form->addRow(QStringLiteral("汇率名称"), m_currency);
    form->addRow(QStringLiteral("会计期间"), m_period);
    form->addRow(QStringLiteral("汇率类型"), m_rateKind);
    form->addRow(okCancel(this));
}

// Passes the captions as they are displayed, including relative ones like "当前上月", to the function
// that builds the call.
QString TFrmExpHL::call() const
{
    return exchangeRateCall(m_currency->currentText(), m_period->currentText(), m_rateKind->currentText());
}

TFormXJLL::TFormXJLL(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("财务函数"));
    auto* form = new QFormLayout(this);
    auto* itemLine = new QHBoxLayout;
    m_item = new QLineEdit(this);
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    pick->setFixedWidth(28);
    itemLine->addWidget(m_item);
    itemLine->addWidget(pick);
    // A cancelled picker gives an empty code, and the item typed so far stays. The code can also
    // be entered directly without the picker.
    connect(pick, &QPushButton::clicked, this, [this, &dm] {
        if (const QString code = PickCashFlowItem(dm, this); !code.isEmpty())
            m_item->setText(code);
    });
    m_period = periodList(this, true);
    m_direction = new QComboBox(this);
    m_direction->addItems({QStringLiteral("流入"), QStringLiteral("流出")});
    form->addRow(QStringLiteral("项    目"), itemLine);
    form->addRow(QStringLiteral("会计期间"), m_period);
    form->addRow(QStringLiteral("方  向"), m_direction);
    form->addRow(okCancel(this));
}

QString TFormXJLL::call() const
{
    return cashFlowCall(m_item->text(), m_period->currentText(), m_direction->currentText());
}

TFormStreamType::TFormStreamType(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("现金流量选择"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("现金流量类型选择"), this));
    const QList<QVariantList> rows = statementRows(dm, QStringLiteral("RF_CashFlowItems"));
    m_grid = new QTableWidget(int(rows.size()), 4, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("方向")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    const int widths[] = {30, 44, 280, 37};
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    for (int r = 0; r < rows.size(); ++r) {
        // The third column of the statement holds a sign: "+" is shown as "借" and everything else,
        // an empty value included, as "贷". The row number is counted here and does not come from
        // the data.
        const QStringList cells{QString::number(r + 1), rows[r].value(0).toString().trimmed(), rows[r].value(1).toString().trimmed(),
                                rows[r].value(2).toString().trimmed() == u"+" ? QStringLiteral("借") : QStringLiteral("贷")};
        for (int c = 0; c < 4; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Selects the first item, so OK without a click returns its code. An empty list has no current
    // row.
    if (!rows.isEmpty())
        m_grid->setCurrentCell(0, 1);
    layout->addWidget(m_grid);
    layout->addWidget(okCancel(this));
    // A double click has already made its row the current one, so accepting at once returns that
    // item.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

// Reads the code from column 1, where the constructor put it. With no current row, as in an empty
// list, the row is -1 and the result is empty.
QString TFormStreamType::chosenCode() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && m_grid->item(row, 1) ? m_grid->item(row, 1)->text() : QString();
}

// ---- modal runs ------------------------------------------------------------------

QString EditCellFormula(TlcCustomSheetBook& book, client::TdmClient& dm, const QString& reference, const QString& formula, QWidget* parent)
{
    TFormExpDialog dialog(book, reference, formula, parent);
    // Set before exec(), since the guide button asks for it at click time. Capturing the dialog by
    // reference holds because the function object is a member of that dialog and ends with it; the
    // guide opens as its child.
    dialog.functionGuide = [&dm, &dialog] { return RunFunctionGuide(dm, &dialog); };
    return dialog.exec() == QDialog::Accepted ? dialog.formulaBox()->text() : QString();
}

QString RunFunctionGuide(client::TdmClient& dm, QWidget* parent)
{
    // The list of functions is looked up beside the program's executable, not in the current
    // directory.
    TFormExpGuide guide(dm, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Exlfuc.INI")), parent);
    return guide.exec() == QDialog::Accepted ? guide.inputBox()->text() : QString();
}

// Any kind but 5 returns empty without opening a dialog.
QString RunExchangeRateDialog(client::TdmClient& dm, int kind, QWidget* parent)
{
    if (kind != 5)
        return {};
    TFrmExpHL dialog(dm, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.call() : QString();
}

// The kind is not looked at here; the guide has already matched 19 before it calls.
QString RunCashFlowDialog(client::TdmClient& dm, int, QWidget* parent)
{
    TFormXJLL dialog(dm, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.call() : QString();
}

// Returns only the item's code; its name and direction serve the choice in the grid.
QString PickCashFlowItem(client::TdmClient& dm, QWidget* parent)
{
    TFormStreamType picker(dm, parent);
    return picker.exec() == QDialog::Accepted ? picker.chosenCode() : QString();
}

} // namespace ledra::report
