#pragma once

#include "controls/grid/DbHeadGrid.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>

#include <functional>

// The visible grid of the grids: a table view with the two-level header and
// an in-place editor that carries a small push button at its right edge,
// whose press the owner turns into a cell-button event.
namespace ledra::controls {

class TBtnEditGrid;

// The in-place editor with its button (hand cursor); the button shows only
// while the grid has focus and the editor's button flag is on.
class TBtnInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    TBtnInplaceEdit(TBtnEditGrid* grid, QWidget* parent);
    void SetButtonEnabled(bool on);
    bool ButtonEnabled() const { return m_buttonEnabled; }
    QToolButton* Button() const { return m_button; }
    // Re-lays the button: square, height - 2, at the right edge.
    void BoundsChanged();

signals:
    void buttonClicked();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    TBtnEditGrid* m_grid;
    QToolButton* m_button;
    bool m_buttonEnabled = false;
};

class TBtnEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TBtnEditDelegate(TBtnEditGrid& grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TBtnEditGrid& m_grid;
};

class TBtnEditGrid : public TDbHeadGrid {
    Q_OBJECT
public:
    explicit TBtnEditGrid(QWidget* parent = nullptr);

    bool ShowEditButton() const { return m_showEditButton; }
    virtual void SetShowEditButton(bool on);
    QPixmap EditButtonGlyph() const;
    void SetEditButtonGlyph(const QPixmap& glyph);
    // Repaints, then lets the editor re-lay its button.
    virtual void RefreshEditor();
    TBtnInplaceEdit* CurrentEditor() const { return m_editor; }
    // Veto of the in-place editor (col, row, can show).
    std::function<void(int col, int row, bool& canShow)> OnCanShowEditor;
    bool GridHasFocus() const;

signals:
    void OnGridCellSelect(int col, int row);
    void OnEditButtonClick(int col, int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class TBtnEditDelegate;
    bool m_showEditButton = false;
    QPixmap m_glyph;
    TBtnInplaceEdit* m_editor = nullptr;
};

} // namespace ledra::controls
