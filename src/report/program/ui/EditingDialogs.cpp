/*
 * Asks for the small inputs of report editing in modal dialogs and hands them back or writes them
 * to the book. The Ask functions at the end build a dialog, run it and copy its answer to the
 * caller's variable only after it was accepted. The report key dialog works in two steps instead:
 * its OK button only closes it, and apply() then changes the book it refers to. The formula list
 * takes its lines once, when it is built, and both shows and saves that same list.
 */
#include "report/program/ui/EditingDialogs.h"

#include "report/engine/workbook/SheetBook.h"
#include "session/messages/Messages.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <climits>
#include <set>

namespace ledra::report {
namespace {

const QString kCaption = QStringLiteral("提示");
// The key types' captions in the dialog's order of define mode.
const char* const kKeyNames[7] = {"", "单位名称", "单位编号", "年", "月", "日", "季"};

} // namespace

// The clamp maps an unknown kind to the nearest known one, so 5 shows the page texts and the
// caption arrays are not read past their end.
TfmlcInsertCell::TfmlcInsertCell(int kind, QWidget* parent)
    : TfmlcDialogParent(parent)
{
    const char* captions[] = {"请输入要插入的行", "请输入要插入的列", "请输入要插入的页"};
    const char* labels[] = {"行    数", "列    数", "页    数"};
    setWindowTitle(QString::fromUtf8(captions[std::clamp(kind, 0, 2)]));
    auto* form = new QFormLayout;
    m_count = new QSpinBox(groupBox());
    // The box admits more than okClicked() accepts: 0 or 300 can be entered, and the OK check then
    // answers with a message.
    m_count->setRange(0, 999);
    m_count->setValue(1);
    form->addRow(QString::fromUtf8(labels[std::clamp(kind, 0, 2)]), m_count);
    body()->addLayout(form);
}

// Accepts only 1 to 255. Any other count is reported and put back to 1, and the dialog stays open
// for another try.
void TfmlcInsertCell::okClicked()
{
    if (m_count->value() < 1 || m_count->value() > 255) {
        forms::SystemMessageBox(QStringLiteral("请输入一个 1 到 255 之间的数字。"), kCaption, forms::SystemIcon::Information);
        m_count->setValue(1);
        return;
    }
    accept();
}

// Kind 0 means row height and every other value column width. The reference is shown for
// orientation only and is not read back.
TfmlcSetRowCol::TfmlcSetRowCol(int kind, int value, const QString& reference, QWidget* parent)
    : TfmlcDialogParent(parent)
{
    const QString caption = kind == 0 ? QStringLiteral("行高") : QStringLiteral("列宽");
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    auto* ref = new QLineEdit(reference, groupBox());
    ref->setReadOnly(true);
    form->addRow(QStringLiteral("选择区域"), ref);
    m_size = new QSpinBox(groupBox());
    // The range must be set before the value, because a spin box starts with 0 to 99 and would cut
    // a width of 120 down to 99.
    m_size->setRange(1, 500);
    m_size->setValue(value);
    form->addRow(caption, m_size);
    body()->addLayout(form);
}

TfmlcSetValueEdit1::TfmlcSetValueEdit1(const QString& title, const QString& value, QWidget* parent)
    : TfmlcDialogParent(parent)
    , m_title(title)
{
    setWindowTitle(title);
    auto* form = new QFormLayout;
    m_text = new QLineEdit(value, groupBox());
    form->addRow(title, m_text);
    body()->addLayout(form);
}

// Only a text of no characters is refused; a single space passes, since nothing is trimmed here.
void TfmlcSetValueEdit1::okClicked()
{
    if (m_text->text().isEmpty()) {
        forms::SystemMessageBox(QStringLiteral("%1不能为空。").arg(m_title), kCaption, forms::SystemIcon::Information);
        return;
    }
    accept();
}

// Checks the number keys, types 3 to 6; the unit name and unit number, types 1 and 2, pass with
// any text. A blank value passes for every type. For type 4, " 7 " passes after trimming, while
// "13" gives "关键字 月 输入错误".
QString keyValueError(int keyType, const QString& value)
{
    const QString t = value.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const int n = t.toInt(&ok);
    // Indexed by key type. The first three pairs only fill the places of types 0 to 2, which the
    // next test turns away before the ranges are read.
    const std::pair<int, int> ranges[7] = {{0, 0}, {0, 0}, {0, 0}, {0, INT_MAX}, {1, 12}, {1, 31}, {1, 4}};
    if (keyType < 3 || keyType > 6)
        return {};
    // The ok flag needs its own test: a failed conversion yields 0, which lies inside the range of
    // the year, so "abc" would otherwise pass as a year.
    if (!ok || n < ranges[keyType].first || n > ranges[keyType].second)
        return QStringLiteral("关键字 %1 输入错误").arg(QString::fromUtf8(kKeyNames[keyType]));
    return {};
}

TfmSetRptKey::TfmSetRptKey(TlcCustomSheetBook& book, int mode, QWidget* parent)
    : QDialog(parent)
    , m_book(book)
    , m_mode(mode)
{
    setWindowTitle(QStringLiteral("设置报表关键字"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The key types the book already has. Remove and value mode enable just these, and apply()
    // later skips the disabled boxes.
    const std::set<int> defined = book.GetKeyTypes();
    // Define mode's order: 单位名称, 年, 单位编号, 季, 月, 日.
    const int order[6] = {1, 3, 2, 6, 4, 5};
    // Each mode fills one of the three widget arrays and leaves the other two null, so option(),
    // tick() and valueBox() give a widget only in their own mode. Define and remove mode lay out
    // two columns row by row: in define mode i = 3 takes type 6, "季", to row 1, column 1. The
    // other modes run through the types 1 to 6 in order.
    for (int i = 0; i < 6; ++i) {
        const int type = mode == 0 ? order[i] : i + 1;
        const QString name = QString::fromUtf8(kKeyNames[type]);
        if (mode == 0) {
            m_options[type] = new QRadioButton(name, this);
            grid->addWidget(m_options[type], i / 2, i % 2);
        } else if (mode == 1) {
            m_ticks[type] = new QCheckBox(name, this);
            m_ticks[type]->setEnabled(defined.count(type) > 0);
            grid->addWidget(m_ticks[type], i / 2, i % 2);
        } else {
            m_values[type] = new QLineEdit(this);
            // The lengths match the checks that follow: four characters for a year, two for month,
            // day and quarter, 100 for the unit's name and number.
            m_values[type]->setMaxLength(type <= 2 ? 100 : type == 3 ? 4 : 2);
            m_values[type]->setEnabled(defined.count(type) > 0);
            if (defined.count(type))
                m_values[type]->setText(book.GetKeyValue(book.ActivePageIndex(), type));
            grid->addWidget(new QLabel(name, this), i, 0);
            grid->addWidget(m_values[type], i, 1);
        }
    }
    // Starts with one option ticked, so that apply() finds a type to define even when the user
    // goes straight to OK.
    if (mode == 0)
        m_options[1]->setChecked(true);
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确  定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取  消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // In value mode a failed check keeps the dialog open with the entries intact. Nothing is
    // written to the book here; that is left to apply().
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_mode != 2 || valuesPass())
            accept();
    });
}

// Stops at the first value that fails, so the user sees one message at a time. Disabled boxes
// belong to keys the book lacks and are not checked.
bool TfmSetRptKey::valuesPass() const
{
    for (int type = 1; type <= 6; ++type)
        if (m_values[type] && m_values[type]->isEnabled())
            if (const QString error = keyValueError(type, m_values[type]->text()); !error.isEmpty()) {
                forms::SystemMessageBox(error, kCaption, forms::SystemIcon::Warning);
                return false;
            }
    return true;
}

// Only define mode uses col and row, as the cell that receives the key; a negative one makes it
// return false with the book unchanged. The other two modes ignore them.
bool TfmSetRptKey::apply(int col, int row)
{
    if (m_mode == 0) {
        if (col < 0 || row < 0)
            return false;
        for (int type = 1; type <= 6; ++type)
            if (m_options[type]->isChecked()) {
                // The type is deleted first and then set at the new cell. In the reverse order the
                // delete would act on the key just set.
                m_book.DeleteKey(type);
                m_book.SetKey(col, row, {}, type);
            }
        return true;
    }
    if (m_mode == 1) {
        for (int type = 1; type <= 6; ++type)
            if (m_ticks[type]->isEnabled() && m_ticks[type]->isChecked())
                m_book.DeleteKey(type);
        return true;
    }
    // Checked again because apply() can be called without the OK button having run. All values are
    // tested before the first is written, so a wrong day also keeps a correct year from being
    // stored.
    if (!valuesPass())
        return false;
    // Values go to the active page as typed, without trimming, and a blank one is written too.
    for (int type = 1; type <= 6; ++type)
        if (m_values[type]->isEnabled())
            m_book.SetKeyValue(m_book.ActivePageIndex(), type, m_values[type]->text());
    return true;
}

// Lists the formulas row by row, left to right, skipping absent cells and other kinds. Indexes
// count from 0 and the printed row from 1, so column 1, row 3 becomes "B4=...". The cell's text
// must stay the last argument: a later arg() call would replace a "%1" that happens to stand in
// the formula.
QStringList formulaLines(const TlcCustomSheetBook& book, int page)
{
    QStringList out;
    const TcxSSBookSheet& sheet = book.sheet(page);
    for (int row = 0; row < sheet.rowCount(); ++row)
        for (int col = 0; col < sheet.colCount(); ++col)
            if (const ReportCell* c = sheet.cell(col, row); c && c->kind == ckFormula)
                out << QStringLiteral("%1%2=%3").arg(TcxSpreadSheetBook::columnLetters(col)).arg(row + 1).arg(c->text);
    return out;
}

TfmFormulaList::TfmFormulaList(const TlcCustomSheetBook& book, QWidget* parent)
    : QDialog(parent)
    , m_lines(formulaLines(book, book.ActivePageIndex()))
{
    setWindowTitle(QStringLiteral("公式列表"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("公式列表："), this);
    auto* inner = new QVBoxLayout(group);
    m_text = new QPlainTextEdit(m_lines.join(u'\n'), group);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    inner->addWidget(m_text);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* saveButton = buttons->addButton(QStringLiteral("保  存"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("关  闭"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The action role leaves the dialog open after saving. With no formulas the button does
    // nothing, not even asking for a file name.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (m_lines.isEmpty())
            return;
        const QString name = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("文本文件(*.txt)"));
        if (!name.isEmpty())
            save(name);
    });
}

bool TfmFormulaList::save(const QString& fileName) const
{
    if (m_lines.isEmpty())
        return false;
    // Any other extension is replaced and not kept: "a.b.dat" becomes "a.b.txt" in the same
    // folder. A name already ending in ".TXT" is used as it is.
    const QString name = fileName.endsWith(u".txt", Qt::CaseInsensitive)
        ? fileName
        : QFileInfo(fileName).path() + u'/' + QFileInfo(fileName).completeBaseName() + QStringLiteral(".txt");
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The file is opened without text translation, so the line ends are written out as CR LF, one
    // after the last line too, and the text is UTF-8.
    f.write((m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return true;
}

// The customised flags leave a title without a close button, so the dialog's own buttons are the
// visible way out.
TfmModifyForm::TfmModifyForm(bool insert, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    const QString caption = insert ? QStringLiteral("插入") : QStringLiteral("删除");
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(caption, this);
    auto* inner = new QVBoxLayout(group);
    const QString texts[4] = {insert ? QStringLiteral("活动单元格右移") : QStringLiteral("右侧单元格左移"),
                              QStringLiteral("活动单元格下移"), QStringLiteral("整行"), QStringLiteral("整列")};
    for (int i = 0; i < 4; ++i) {
        m_options[i] = new QRadioButton(texts[i], group);
        inner->addWidget(m_options[i]);
    }
    m_options[0]->setChecked(true);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int TfmModifyForm::mode() const
{
    const int modes[4] = {0, 1, 3, 2}; // the third option is entire rows, the fourth entire columns
    for (int i = 0; i < 4; ++i)
        if (m_options[i]->isChecked())
            return modes[i];
    return 0;
}

// On cancel mode keeps the value the caller passed in, as do the outputs of the three functions
// below.
bool AskModifyMode(bool insert, int& mode, QWidget* parent)
{
    TfmModifyForm dialog(insert, parent);
    // Uses the size hint because the dialog has not been shown and has no final size yet. A window
    // at x = 100 and 1000 wide with a hint of 200 gives 100 + 500 - 100 = 500.
    if (parent) // half of the main window's top plus height, and likewise across
        dialog.move(parent->window()->x() + parent->window()->width() / 2 - dialog.sizeHint().width() / 2,
                    parent->window()->y() + parent->window()->height() / 2 - dialog.sizeHint().height() / 2);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    mode = dialog.mode();
    return true;
}

bool AskInsertCount(int kind, int& count, QWidget* parent)
{
    TfmlcInsertCell dialog(kind, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    count = dialog.countBox()->value();
    return true;
}

// value goes both ways: it is the size first shown and, after OK, the size chosen, between 1 and
// 500.
bool AskRowColSize(int kind, int& value, const QString& reference, QWidget* parent)
{
    TfmlcSetRowCol dialog(kind, value, reference, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.sizeBox()->value();
    return true;
}

bool AskText(const QString& title, QString& value, QWidget* parent)
{
    TfmlcSetValueEdit1 dialog(title, value, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textBox()->text();
    return true;
}

} // namespace ledra::report
