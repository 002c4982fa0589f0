/*
 * Fills a four-tab dialog from one cell's style and turns the controls' final state into a set of
 * differences. The constructor loads the style into the widgets and keeps a copy in m_current;
 * result() reads the widgets again and sets the fields that depart from that copy. The two border
 * lists have no such starting value: they open on "不变", whatever borders the cell has. Accepting
 * only closes the dialog, so the caller fetches result() and applies it.
 */
#include "report/program/ui/CellFormatDialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::report {

TfmFormatCells::TfmFormatCells(const CellStyle& current, QWidget* parent)
    : QDialog(parent)
    , m_current(current)
{
    setWindowTitle(QStringLiteral("单元格格式"));
    auto* tabs = new QTabWidget(this);

    auto* alignment = new QWidget(tabs);
    auto* alignForm = new QFormLayout(alignment);
    m_hAlign = new QComboBox(alignment);
    m_hAlign->addItems({QStringLiteral("常规"), QStringLiteral("靠左"), QStringLiteral("居中"), QStringLiteral("靠右"),
                        QStringLiteral("填充"), QStringLiteral("两端对齐")});
    // The list position is itself the alignment code, so the entries must keep their order. The
    // clamp turns a code beyond the list into its nearest end, 7 into 5 for instance, where the
    // raw index would leave the box with nothing selected.
    m_hAlign->setCurrentIndex(std::clamp(current.hAlign, 0, 5));
    m_vAlign = new QComboBox(alignment);
    m_vAlign->addItems({QStringLiteral("靠上"), QStringLiteral("居中"), QStringLiteral("靠下")});
    m_vAlign->setCurrentIndex(std::clamp(current.vAlign, 0, 2));
    m_wrap = new QCheckBox(QStringLiteral("自动换行"), alignment);
    m_wrap->setChecked(current.wordWrap);
    alignForm->addRow(QStringLiteral("水平对齐："), m_hAlign);
    alignForm->addRow(QStringLiteral("垂直对齐："), m_vAlign);
    alignForm->addRow(m_wrap);
    tabs->addTab(alignment, QStringLiteral("对齐"));

    auto* font = new QWidget(tabs);
    auto* fontForm = new QFormLayout(font);
    m_font = new QFontComboBox(font);
    m_font->setCurrentFont(QFont(current.font->name));
    m_font->setEditText(current.font->name); // a font the system lacks shows its name
    m_size = new QSpinBox(font);
    m_size->setRange(1, 409);
    m_size->setValue(current.font->size);
    fontForm->addRow(QStringLiteral("字体："), m_font);
    fontForm->addRow(QStringLiteral("字号："), m_size);
    // The position in this array is the index into m_styles, which result() and the callers of
    // fontStyleBox() rely on; captions and set must therefore stay in the same order.
    const char* styles[4] = {"粗体", "斜体", "下划线", "删除线"};
    const bool set[4] = {current.font->bold, current.font->italic, current.font->underline, current.font->strikeOut};
    for (int i = 0; i < 4; ++i) {
        m_styles[i] = new QCheckBox(QString::fromUtf8(styles[i]), font);
        m_styles[i]->setChecked(set[i]);
        fontForm->addRow(m_styles[i]);
    }
    tabs->addTab(font, QStringLiteral("字体"));

    auto* borders = new QWidget(tabs);
    auto* borderForm = new QFormLayout(borders);
    // The style travels as item data because it differs from the list position: "细线" stands at
    // position 2 but carries 1.
    const std::pair<const char*, int> lines[] = {{"不变", -1}, {"无", 0},   {"细线", 1}, {"中线", 2},
                                                 {"虚线", 3},  {"点线", 4}, {"粗线", 5}, {"双线", 6}};
    for (QComboBox** box : {&m_outline, &m_inner}) {
        *box = new QComboBox(borders);
        for (const auto& [caption, style] : lines)
            (*box)->addItem(QString::fromUtf8(caption), style);
    }
    borderForm->addRow(QStringLiteral("外边框："), m_outline);
    borderForm->addRow(QStringLiteral("内部："), m_inner);
    tabs->addTab(borders, QStringLiteral("边框"));

    auto* protection = new QWidget(tabs);
    auto* protectionForm = new QFormLayout(protection);
    m_locked = new QCheckBox(QStringLiteral("锁定"), protection);
    m_locked->setChecked(current.locked);
    protectionForm->addRow(m_locked);
    tabs->addTab(protection, QStringLiteral("保护"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

CellStyleChanges TfmFormatCells::result() const
{
    CellStyleChanges c;
    // Assigns a field only when the two values differ, so an untouched one keeps the default
    // CellStyleChanges gave it. A size taken from 10 to 12 and back to 10 is thus no change.
    const auto changed = [](auto& item, auto now, auto before) {
        if (now != before)
            item = now;
    };
    changed(c.hAlign, m_hAlign->currentIndex(), m_current.hAlign);
    changed(c.vAlign, m_vAlign->currentIndex(), m_current.vAlign);
    changed(c.wordWrap, m_wrap->isChecked(), m_current.wordWrap);
    changed(c.fontName, m_font->currentText(), m_current.font->name);
    changed(c.fontSize, m_size->value(), m_current.font->size);
    changed(c.bold, m_styles[0]->isChecked(), m_current.font->bold);
    changed(c.italic, m_styles[1]->isChecked(), m_current.font->italic);
    changed(c.underline, m_styles[2]->isChecked(), m_current.font->underline);
    changed(c.strikeOut, m_styles[3]->isChecked(), m_current.font->strikeOut);
    changed(c.locked, m_locked->isChecked(), m_current.locked);
    // Borders are compared with -1, the data of "不变", and not with m_current. Picking "无" yields
    // 0, which counts as a change and is passed on.
    changed(c.outline, m_outline->currentData().toInt(), -1);
    changed(c.inner, m_inner->currentData().toInt(), -1);
    return c;
}

} // namespace ledra::report
