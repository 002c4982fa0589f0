/*
 * Lets a table view edit its cells in a line edit that carries a push button at the right edge.
 * The delegate builds the editor for one cell, copies the grid's glyph and button flag into it and
 * records it in the grid's m_editor until it is destroyed. The grid's setters store their value
 * for later editors and pass it on to the live one, if there is one. A press travels from the tool
 * button through the editor's signal to the grid's OnEditButtonClick.
 */
#include "controls/grid/BtnEditGrid.h"

#include <QtWidgets/QApplication>

namespace ledra::controls {

TBtnInplaceEdit::TBtnInplaceEdit(TBtnEditGrid* grid, QWidget* parent)
    : QLineEdit(parent)
    , m_grid(grid)
    , m_button(new QToolButton(this))
{
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, &TBtnInplaceEdit::buttonClicked);
}

void TBtnInplaceEdit::SetButtonEnabled(bool on)
{
    m_buttonEnabled = on;
    BoundsChanged();
}

void TBtnInplaceEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    BoundsChanged();
}

void TBtnInplaceEdit::BoundsChanged()
{
    if (!m_buttonEnabled) {
        m_button->hide();
        setTextMargins(0, 0, 0, 0);
        return;
    }
    const int side = height() - 2;
    // For an editor 100 wide and 20 high the side is 18 and x is 82, so the button ends flush at
    // the right edge with one pixel free above and below.
    m_button->setGeometry(width() - height() + 2, 1, side, side);
    if (m_grid && !m_grid->GridHasFocus()) {
        m_button->hide();
        return;
    }
    m_button->show();
    // The right margin equals the editor's height, which keeps the text from running under the
    // button.
    setTextMargins(2, 2, height(), 0);
    cursorForward(false, 0);
}

TBtnEditDelegate::TBtnEditDelegate(TBtnEditGrid& grid)
    : QStyledItemDelegate(&grid)
    , m_grid(grid)
{
}

QWidget* TBtnEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new TBtnInplaceEdit(&m_grid, parent);
    editor->Button()->setIcon(QIcon(m_grid.m_glyph));
    editor->SetButtonEnabled(m_grid.ShowEditButton());
    const int col = index.column();
    const int row = index.row();
    // The cell is captured when the editor opens, so a press reports that cell even if the current
    // cell has moved since.
    connect(editor, &TBtnInplaceEdit::buttonClicked, &m_grid, [this, col, row] { emit m_grid.OnEditButtonClick(col, row); });
    connect(editor, &QObject::destroyed, &m_grid, [this, editor] {
        // Views delete editors late, so a newer editor may already be recorded here; the
        // comparison keeps it from being cleared by the old one's end.
        if (m_grid.m_editor == editor)
            m_grid.m_editor = nullptr;
    });
    m_grid.m_editor = editor;
    return editor;
}

TBtnEditGrid::TBtnEditGrid(QWidget* parent)
    : TDbHeadGrid(parent)
    , m_glyph(arrowPixmap(false))
{
    setItemDelegate(new TBtnEditDelegate(*this));
}

void TBtnEditGrid::SetShowEditButton(bool on)
{
    m_showEditButton = on;
    if (m_editor)
        m_editor->SetButtonEnabled(on);
}

QPixmap TBtnEditGrid::EditButtonGlyph() const
{
    return m_editor ? m_editor->Button()->icon().pixmap(16, 16) : m_glyph;
}

void TBtnEditGrid::SetEditButtonGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    if (m_editor)
        m_editor->Button()->setIcon(QIcon(glyph));
}

void TBtnEditGrid::RefreshEditor()
{
    viewport()->update();
    if (m_editor)
        m_editor->BoundsChanged();
}

bool TBtnEditGrid::GridHasFocus() const
{
    const QWidget* focused = QApplication::focusWidget();
    // The open editor is a descendant of the grid, so typing in it still counts as the grid having
    // focus.
    return focused && (focused == this || isAncestorOf(focused));
}

void TBtnEditGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    TDbHeadGrid::currentChanged(current, previous);
    if (current.isValid()) {
        emit OnGridCellSelect(current.column(), current.row());
        // Triggers other than NoEditTriggers are left as they are.
        if (m_showEditButton && editTriggers() == NoEditTriggers)
            setEditTriggers(AllEditTriggers);
    }
}

bool TBtnEditGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Without a handler, or for an invalid index, the value stays true and the base class decides.
    bool canShow = true;
    if (OnCanShowEditor && index.isValid())
        OnCanShowEditor(index.column(), index.row(), canShow);
    if (!canShow)
        return false;
    return TDbHeadGrid::edit(index, trigger, event);
}

} // namespace ledra::controls
