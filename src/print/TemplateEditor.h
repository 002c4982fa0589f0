#pragma once

#include "common/data/DataPacket.h"
#include "print/PrintTemplate.h"

#include <QtWidgets/QDialog>

#include <utility>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

// The template editor: which body columns print and in what order, their
// titles, widths, alignment, number formats and totals; the head fields and
// where they stand; title, fonts, paper, orientation and margins; the carry
// rows and page numbers. Saving writes "<name>.tpl" into the template
// folder. It opens on the stored template or, without one, on the default
// layout of the data it is given.
namespace ledra::print {

class TemplateEditor : public QDialog {
    Q_OBJECT
public:
    TemplateEditor(const QString& name, DataPacket head, DataPacket body, QWidget* parent = nullptr);

    // The template as the editor's fields describe it.
    PrintTemplate currentTemplate() const;
    void setTemplate(const PrintTemplate& tpl);
    QString filePath() const;

    // Body column rows of the editor (every body field, printed or not).
    QTableWidget* columnTable() const { return m_columns; }
    QTableWidget* headTable() const { return m_headFields; }
    // Moves the column row up (-1) or down (+1), keeping it selected.
    void moveColumn(int row, int delta);
    // Writes the file; false (after a message) when it cannot be written.
    bool save();
    void preview();
    void restoreDefault();

private:
    void buildUi();
    void fillColumns(const PrintTemplate& tpl);
    void addColumnRow(const ColumnSpec& column, bool print);
    std::pair<ColumnSpec, bool> columnRow(int row) const;
    void fillHeadFields(const PrintTemplate& tpl);

    QString m_name;
    DataPacket m_head, m_body;
    PrintTemplate m_loaded;
    QLineEdit* m_title = nullptr;
    QComboBox* m_paper = nullptr;
    QCheckBox* m_landscape = nullptr;
    QDoubleSpinBox* m_margins[4] = {};
    struct FontEdits {
        QFontComboBox* family = nullptr;
        QDoubleSpinBox* size = nullptr;
        QCheckBox* bold = nullptr;
    };
    FontEdits m_fonts[3];
    QSpinBox* m_headColumns = nullptr;
    QCheckBox* m_totalRow = nullptr;
    QCheckBox* m_carryRows = nullptr;
    QCheckBox* m_pageNumbers = nullptr;
    QTableWidget* m_columns = nullptr;
    QTableWidget* m_headFields = nullptr;
};

} // namespace ledra::print
