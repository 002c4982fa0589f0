#pragma once

#include "controls/grid/BtnEditGrid.h"
#include "controls/grid/model/YtxGridCore.h"

#include <QtWidgets/QWidget>

// The common base of the list grid and the editable grid on screen: a
// control filled by its visible grid, whose logic lives in a windowless
// core (definitions, columns, rows, total mode).
namespace ledra::controls {

class TYtxGrid : public QWidget {
    Q_OBJECT
public:
    TYtxGrid(YtxGridCore& core, QWidget* parent);
    ~TYtxGrid() override;

    TBtnEditGrid* InnerGrid() const { return m_inner; }
    YtxGridCore& Core() const { return m_core; }
    QStringList& FieldListAll() { return m_core.FieldListAll(); }
    TGridColumns& Columns() { return m_core.Columns(); }
    int TotalMode() const { return m_core.TotalMode(); }
    void SetTotalMode(int mode) { m_core.SetTotalMode(mode); }
    QPixmap EditButtonGlyph() const { return m_inner->EditButtonGlyph(); }
    void SetEditButtonGlyph(const QPixmap& glyph) { m_inner->SetEditButtonGlyph(glyph); }
    // The height of every row in pixels; values of 0 or less are ignored.
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    // The heading cells' colour; the heading repaints in it.
    TColor FixedColor() const { return m_core.FixedColor(); }
    void SetFixedColor(TColor color);

    // For the editable grid: the edit button follows the current column's
    // ShowButton, its press and the editor veto reach the virtual hooks.
    void HookInnerGrid();

signals:
    void OnCellButtonClick(int col, int row);
    void OnDblClick();

protected:
    // The cell button was pressed: the standard double-click, then OnCellButtonClick.
    virtual void EditButtonClick(int col, int row);
    virtual void CanShowEditor(int col, int row, bool& canShow);
    virtual void DblClick();
    void CellSelected(int col, int row);
    void SyncEditButton();
    void resizeEvent(QResizeEvent* e) override;
    // The width a column of the given width is shown at: a shown column is
    // at least as wide as its caption in the heading's font (the captions
    // were cut off at the kinds' pixel widths) and, with fitContent, as its
    // texts of the first rows; 0 stays hidden. A paged grid does not fit
    // its content: reading its rows would fetch their pages.
    int shownWidth(int section, int width, bool fitContent = true) const;
    int contentWidth(int section) const;

private:
    YtxGridCore& m_core;
    TBtnEditGrid* m_inner;
};

} // namespace ledra::controls
