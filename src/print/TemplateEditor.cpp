/*
 * Edits a print template in a dialog with tabs for page settings, body columns and head fields.
 * The widgets hold the working copy: setTemplate() writes a template into them, currentTemplate()
 * reads it back, and save() and preview() both start from that reading. m_loaded keeps the
 * template last resolved or saved and supplies whatever the dialog has no widget for. The tables
 * are read back by casting their cell widgets, so the code that fills a row and the code that
 * reads it must agree on columns and widget types.
 */
#include "print/TemplateEditor.h"

#include "print/PrintReport.h"
#include "print/ReportLayout.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::print {

namespace {

// Columns of the column table.
enum ColumnCol { ccPrint, ccField, ccTitle, ccWidth, ccAlign, ccFormat, ccTotal, ccCount };
// Columns of the head field table.
enum HeadCol { hcPrint, hcField, hcLabel, hcArea, hcRow, hcColumn, hcCount };

const QStringList kPapers = {QStringLiteral("A4"), QStringLiteral("A3"),     QStringLiteral("A5"),
                             QStringLiteral("B5"), QStringLiteral("Letter"), QStringLiteral("Legal")};

// Leaving out Qt::ItemIsEditable means the cell can be ticked but not typed into. The item is
// unowned until setItem() hands it to the table.
QTableWidgetItem* checkItem(bool on)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Used for field names: the row's field is read back from this text, so an editable cell could
// point the row at another field.
QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

bool checked(const QTableWidget* t, int row, int col)
{
    return t->item(row, col) && t->item(row, col)->checkState() == Qt::Checked;
}

QString textAt(const QTableWidget* t, int row, int col)
{
    return t->item(row, col) ? t->item(row, col)->text() : QString();
}

} // namespace

TemplateEditor::TemplateEditor(const QString& name, DataPacket head, DataPacket body, QWidget* parent)
    : QDialog(parent)
    , m_name(plainTemplateName(name))
    , m_head(std::move(head))
    , m_body(std::move(body))
{
    // The order matters: the widgets must exist before setTemplate() writes to them, and the
    // notice waits until the dialog has been filled.
    setWindowTitle(QStringLiteral("模板编辑 - %1").arg(m_name));
    buildUi();
    QString notice;
    m_loaded = resolveTemplate(m_name, m_head, m_body, &notice);
    setTemplate(m_loaded);
    if (!notice.isEmpty())
        interaction().notice(this, notice);
}

QString TemplateEditor::filePath() const
{
    return templateFilePath(templateFolder(), m_name);
}

void TemplateEditor::buildUi()
{
    auto* tabs = new QTabWidget(this);

    // Page: paper, margins, title, fonts and the extra rows.
    auto* pageTab = new QWidget;
    auto* form = new QFormLayout(pageTab);
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("title"));
    form->addRow(QStringLiteral("标题"), m_title);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paper"));
    m_paper->addItems(kPapers);
    m_landscape = new QCheckBox(QStringLiteral("横向"));
    auto* paperRow = new QHBoxLayout;
    paperRow->addWidget(m_paper);
    paperRow->addWidget(m_landscape);
    form->addRow(QStringLiteral("纸张"), paperRow);
    const QString marginNames[4] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"), QStringLiteral("下")};
    auto* marginRow = new QHBoxLayout;
    // Index order is left, top, right, bottom; setTemplate() and currentTemplate() rely on the
    // same order.
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox;
        m_margins[i]->setObjectName(QStringLiteral("margin%1").arg(i));
        m_margins[i]->setRange(0, 100);
        m_margins[i]->setSuffix(QStringLiteral(" mm"));
        marginRow->addWidget(new QLabel(marginNames[i]));
        marginRow->addWidget(m_margins[i]);
    }
    form->addRow(QStringLiteral("页边距"), marginRow);
    const QString fontNames[3] = {QStringLiteral("标题字体"), QStringLiteral("表头字体"), QStringLiteral("表体字体")};
    // Index 0 is the title font, 1 the head font and 2 the body font, matching the pointer arrays
    // in setTemplate() and currentTemplate().
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        m_fonts[i].family = new QFontComboBox;
        m_fonts[i].size = new QDoubleSpinBox;
        m_fonts[i].size->setObjectName(QStringLiteral("fontSize%1").arg(i));
        // A spin box clamps what setValue() gives it: a template with a 3 point font shows 4, and
        // currentTemplate() then returns 4.
        m_fonts[i].size->setRange(4, 72);
        m_fonts[i].bold = new QCheckBox(QStringLiteral("粗体"));
        row->addWidget(m_fonts[i].family, 1);
        row->addWidget(m_fonts[i].size);
        row->addWidget(m_fonts[i].bold);
        form->addRow(fontNames[i], row);
    }
    m_headColumns = new QSpinBox;
    m_headColumns->setRange(1, 6);
    form->addRow(QStringLiteral("表头每行项数"), m_headColumns);
    m_totalRow = new QCheckBox(QStringLiteral("打印合计行"));
    m_carryRows = new QCheckBox(QStringLiteral("打印承前页、过次页"));
    m_pageNumbers = new QCheckBox(QStringLiteral("打印页码"));
    form->addRow(QString(), m_totalRow);
    form->addRow(QString(), m_carryRows);
    form->addRow(QString(), m_pageNumbers);
    tabs->addTab(pageTab, QStringLiteral("页面"));

    // Columns of the body.
    auto* columnsTab = new QWidget;
    auto* columnsLayout = new QHBoxLayout(columnsTab);
    m_columns = new QTableWidget(0, ccCount);
    m_columns->setHorizontalHeaderLabels({QStringLiteral("打印"), QStringLiteral("字段"), QStringLiteral("标题"),
                                          QStringLiteral("宽度(mm)"), QStringLiteral("对齐"), QStringLiteral("数字格式"),
                                          QStringLiteral("合计")});
    m_columns->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_columns->setSelectionMode(QAbstractItemView::SingleSelection);
    m_columns->horizontalHeader()->setStretchLastSection(true);
    columnsLayout->addWidget(m_columns, 1);
    auto* moveButtons = new QVBoxLayout;
    auto* up = new QPushButton(QStringLiteral("上移"));
    auto* down = new QPushButton(QStringLiteral("下移"));
    moveButtons->addWidget(up);
    moveButtons->addWidget(down);
    moveButtons->addStretch();
    columnsLayout->addLayout(moveButtons);
    // currentRow() is read at the click and is -1 when no row is current; moveColumn() ignores
    // that value.
    connect(up, &QPushButton::clicked, this, [this] { moveColumn(m_columns->currentRow(), -1); });
    connect(down, &QPushButton::clicked, this, [this] { moveColumn(m_columns->currentRow(), 1); });
    tabs->addTab(columnsTab, QStringLiteral("表体列"));

    // Head fields.
    m_headFields = new QTableWidget(0, hcCount);
    m_headFields->setHorizontalHeaderLabels({QStringLiteral("打印"), QStringLiteral("字段"), QStringLiteral("标签"), QStringLiteral("位置"),
                                             QStringLiteral("行"), QStringLiteral("列")});
    m_headFields->horizontalHeader()->setStretchLastSection(true);
    tabs->addTab(m_headFields, QStringLiteral("表头项"));

    auto* buttons = new QDialogButtonBox;
    auto* previewButton = buttons->addButton(QStringLiteral("预览"), QDialogButtonBox::ActionRole);
    auto* defaultButton = buttons->addButton(QStringLiteral("恢复默认"), QDialogButtonBox::ResetRole);
    auto* saveButton = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(previewButton, &QPushButton::clicked, this, &TemplateEditor::preview);
    connect(defaultButton, &QPushButton::clicked, this, &TemplateEditor::restoreDefault);
    // accept() runs only after a successful save, so a failed write or a template without columns
    // leaves the dialog open with the edits in place.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    resize(760, 520);
}

// Appends one row at the end. columnRow() is the inverse and depends on the cells and widget types
// set here, so the two must change together.
void TemplateEditor::addColumnRow(const ColumnSpec& c, bool print)
{
    const int row = m_columns->rowCount();
    m_columns->insertRow(row);
    m_columns->setItem(row, ccPrint, checkItem(print));
    m_columns->setItem(row, ccField, fixedItem(c.field));
    m_columns->setItem(row, ccTitle, new QTableWidgetItem(c.title.isEmpty() ? c.field : c.title));
    auto* width = new QDoubleSpinBox;
    width->setRange(2, 400);
    width->setValue(c.width);
    m_columns->setCellWidget(row, ccWidth, width);
    auto* align = new QComboBox;
    // The item index is cast to and from Align, so the entries must stay in the order of that
    // enum's values.
    align->addItems({QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")});
    align->setCurrentIndex(int(c.align));
    m_columns->setCellWidget(row, ccAlign, align);
    m_columns->setItem(row, ccFormat, new QTableWidgetItem(c.numberFormat));
    m_columns->setItem(row, ccTotal, checkItem(c.total));
}

// The casts are unchecked: r must be an existing row that addColumnRow() filled. The print tick
// travels beside the ColumnSpec so that moveColumn() can rebuild unticked rows as well.
std::pair<ColumnSpec, bool> TemplateEditor::columnRow(int r) const
{
    ColumnSpec c;
    c.field = textAt(m_columns, r, ccField);
    c.title = textAt(m_columns, r, ccTitle);
    c.width = static_cast<QDoubleSpinBox*>(m_columns->cellWidget(r, ccWidth))->value();
    c.align = Align(static_cast<QComboBox*>(m_columns->cellWidget(r, ccAlign))->currentIndex());
    c.numberFormat = textAt(m_columns, r, ccFormat).trimmed();
    c.total = checked(m_columns, r, ccTotal);
    return {c, checked(m_columns, r, ccPrint)};
}

// Lists the template's columns first, ticked and in print order, then the default columns not
// among them, unticked. Names are compared in upper case: with a template column Amount and
// default columns AMOUNT and Qty, just Qty is added.
void TemplateEditor::fillColumns(const PrintTemplate& tpl)
{
    m_columns->setRowCount(0);
    QStringList shown;
    for (const ColumnSpec& c : tpl.columns) {
        addColumnRow(c, true);
        shown.append(c.field.toUpper());
    }
    // The body's other fields, ready to be switched on.
    const PrintTemplate fallback = defaultTemplate(m_name, m_head, m_body);
    for (const ColumnSpec& c : fallback.columns)
        if (!shown.contains(c.field.toUpper()))
            addColumnRow(c, false);
}

// Same scheme as fillColumns(), except that the unticked rows come straight from the fields of
// m_head and not from a default template.
void TemplateEditor::fillHeadFields(const PrintTemplate& tpl)
{
    m_headFields->setRowCount(0);
    auto addRow = [&](const HeadFieldSpec& h, bool print) {
        const int row = m_headFields->rowCount();
        m_headFields->insertRow(row);
        m_headFields->setItem(row, hcPrint, checkItem(print));
        m_headFields->setItem(row, hcField, fixedItem(h.field));
        m_headFields->setItem(row, hcLabel, new QTableWidgetItem(h.label.isEmpty() ? h.field : h.label));
        auto* area = new QComboBox;
        area->addItems({QStringLiteral("表体上方"), QStringLiteral("表体下方")});
        area->setCurrentIndex(h.below ? 1 : 0);
        m_headFields->setCellWidget(row, hcArea, area);
        auto* r = new QSpinBox;
        r->setRange(0, 200);
        r->setValue(h.row);
        m_headFields->setCellWidget(row, hcRow, r);
        auto* c = new QSpinBox;
        c->setRange(0, 5);
        c->setValue(h.column);
        m_headFields->setCellWidget(row, hcColumn, c);
    };
    QStringList shown;
    for (const HeadFieldSpec& h : tpl.headFields) {
        addRow(h, true);
        shown.append(h.field.toUpper());
    }
    // Finds the first row after the printed fields above the body; fields below it count as 0.
    // With fields above at rows 0 and 1 and one below at row 3, next is 2, so unprinted fields are
    // offered rows 2, 3, 4 and so on, up to the spin box's limit of 200.
    int next = 0;
    for (const HeadFieldSpec& h : tpl.headFields)
        next = std::max(next, (h.below ? 0 : h.row + 1));
    for (const FieldInfo& f : m_head.fields())
        if (!shown.contains(f.name.toUpper()))
            addRow(HeadFieldSpec{f.name, QString(), false, next++, 0}, false);
}

void TemplateEditor::setTemplate(const PrintTemplate& tpl)
{
    m_title->setText(tpl.title);
    // indexOf() gives -1 for a paper that is not in the list; the first entry is selected then, so
    // currentTemplate() returns A4.
    const int paper = kPapers.indexOf(tpl.page.paper);
    m_paper->setCurrentIndex(paper < 0 ? 0 : paper);
    m_landscape->setChecked(tpl.page.landscape);
    const double margins[4] = {tpl.page.marginLeft, tpl.page.marginTop, tpl.page.marginRight, tpl.page.marginBottom};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(margins[i]);
    const FontSpec* fonts[3] = {&tpl.titleFont, &tpl.headFont, &tpl.bodyFont};
    for (int i = 0; i < 3; ++i) {
        m_fonts[i].family->setCurrentFont(QFont(fonts[i]->family));
        m_fonts[i].size->setValue(fonts[i]->pointSize);
        m_fonts[i].bold->setChecked(fonts[i]->bold);
    }
    m_headColumns->setValue(tpl.headColumns);
    m_totalRow->setChecked(tpl.totalRow);
    m_carryRows->setChecked(tpl.carryRows);
    m_pageNumbers->setChecked(tpl.pageNumbers);
    fillColumns(tpl);
    fillHeadFields(tpl);
}

// Starts from m_loaded so that settings without a widget pass through unchanged. The column and
// head field lists are rebuilt from the ticked rows in table order, which is how moving a column
// row changes the print order.
PrintTemplate TemplateEditor::currentTemplate() const
{
    PrintTemplate tpl = m_loaded;
    tpl.title = m_title->text();
    tpl.page.paper = m_paper->currentText();
    tpl.page.landscape = m_landscape->isChecked();
    tpl.page.marginLeft = m_margins[0]->value();
    tpl.page.marginTop = m_margins[1]->value();
    tpl.page.marginRight = m_margins[2]->value();
    tpl.page.marginBottom = m_margins[3]->value();
    FontSpec* fonts[3] = {&tpl.titleFont, &tpl.headFont, &tpl.bodyFont};
    for (int i = 0; i < 3; ++i) {
        fonts[i]->family = m_fonts[i].family->currentFont().family();
        fonts[i]->pointSize = m_fonts[i].size->value();
        fonts[i]->bold = m_fonts[i].bold->isChecked();
    }
    tpl.headColumns = m_headColumns->value();
    tpl.totalRow = m_totalRow->isChecked();
    tpl.carryRows = m_carryRows->isChecked();
    tpl.pageNumbers = m_pageNumbers->isChecked();

    tpl.columns.clear();
    for (int r = 0; r < m_columns->rowCount(); ++r)
        if (auto [c, print] = columnRow(r); print)
            tpl.columns.append(c);
    tpl.headFields.clear();
    for (int r = 0; r < m_headFields->rowCount(); ++r) {
        if (!checked(m_headFields, r, hcPrint))
            continue;
        HeadFieldSpec h;
        h.field = textAt(m_headFields, r, hcField);
        h.label = textAt(m_headFields, r, hcLabel);
        h.below = static_cast<QComboBox*>(m_headFields->cellWidget(r, hcArea))->currentIndex() == 1;
        h.row = static_cast<QSpinBox*>(m_headFields->cellWidget(r, hcRow))->value();
        // Keeps the field inside the chosen number of columns, so tpl.headColumns must be set
        // before this loop. With headColumns 3 the last index is 2, and a field set to column 5
        // lands in column 2. The spin box minimum of 1 keeps the limit from falling below 0.
        h.column = std::min(static_cast<QSpinBox*>(m_headFields->cellWidget(r, hcColumn))->value(), tpl.headColumns - 1);
        tpl.headFields.append(h);
    }
    return tpl;
}

void TemplateEditor::moveColumn(int row, int delta)
{
    const int target = row + delta;
    if (row < 0 || target < 0 || row >= m_columns->rowCount() || target >= m_columns->rowCount())
        return;
    // Cell widgets do not move with their rows: rebuild the rows swapped.
    QList<std::pair<ColumnSpec, bool>> rows;
    // All rows are read out before setRowCount(0), because that deletes the cell widgets
    // columnRow() reads from.
    for (int r = 0; r < m_columns->rowCount(); ++r)
        rows.append(columnRow(r));
    rows.swapItemsAt(row, target);
    m_columns->setRowCount(0);
    for (const auto& [c, print] : rows)
        addColumnRow(c, print);
    // Rebuilding the rows loses the current cell; setting it on the target lets the next click
    // move the same column again.
    m_columns->setCurrentCell(target, ccTitle);
}

bool TemplateEditor::save()
{
    QString error;
    const PrintTemplate tpl = currentTemplate();
    if (tpl.columns.isEmpty()) {
        interaction().notice(this, QStringLiteral("模板至少要打印一列。"));
        return false;
    }
    if (!saveTemplateFile(filePath(), tpl, &error)) {
        interaction().notice(this, QStringLiteral("不能保存模板 %1：%2").arg(filePath(), error));
        return false;
    }
    // Updated only once the file is written, so a failed save leaves the earlier template as the
    // base for currentTemplate().
    m_loaded = tpl;
    return true;
}

void TemplateEditor::preview()
{
    const ReportLayout layout(currentTemplate(), m_head, m_body);
    interaction().showPreview(this, layout, m_name);
}

// Only the widgets change; the stored file stays as it is until save().
void TemplateEditor::restoreDefault()
{
    setTemplate(defaultTemplate(m_name, m_head, m_body));
}

} // namespace ledra::print
