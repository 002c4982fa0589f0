#pragma once

// "单元格格式": the alignment, font, borders and protection of the format
// page's selection, shown from its top-left cell's style. Only what the
// user changes applies, so the selection's other differences stay.

#include "report/engine/book/CellStyle.h"
#include "report/engine/workbook/ReportEditing.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QSpinBox;

namespace ledra::report {

class TfmFormatCells : public QDialog {
public:
    explicit TfmFormatCells(const CellStyle& current, QWidget* parent = nullptr);
    // The changes the user made (none when nothing was changed).
    CellStyleChanges result() const;

    // 对齐: the horizontal alignment (CellStyle's codes 0-5), the vertical
    // one (0-2) and the word wrap.
    QComboBox* hAlignBox() const { return m_hAlign; }
    QComboBox* vAlignBox() const { return m_vAlign; }
    QCheckBox* wrapBox() const { return m_wrap; }
    // 字体: the name, the size and bold, italic, underline, strike-out.
    QFontComboBox* fontBox() const { return m_font; }
    QSpinBox* sizeBox() const { return m_size; }
    QCheckBox* fontStyleBox(int i) const { return m_styles[i]; }
    // 边框: the line of the outline and of the lines inside; the entry's
    // data is the line style, −1 for "不变".
    QComboBox* lineBox(bool inner) const { return inner ? m_inner : m_outline; }
    // 保护
    QCheckBox* lockedBox() const { return m_locked; }

private:
    CellStyle m_current;
    QComboBox* m_hAlign = nullptr;
    QComboBox* m_vAlign = nullptr;
    QCheckBox* m_wrap = nullptr;
    QFontComboBox* m_font = nullptr;
    QSpinBox* m_size = nullptr;
    QCheckBox* m_styles[4] = {};
    QComboBox* m_outline = nullptr;
    QComboBox* m_inner = nullptr;
    QCheckBox* m_locked = nullptr;
};

} // namespace ledra::report
