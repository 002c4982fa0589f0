#pragma once

#include "controls/accountgrid/model/AccountGridModel.h"

#include <QtWidgets/QWidget>

// The account-book grid `TAccountGridNew`: the head bar over the body grid,
// both drawn from one AccountGridModel. Windows fill the data grid with
// SetCell, set DataRowCount, choose the head and call ApplyHead.
namespace ledra::controls {

class TAccountGridBarNew;
class TAccountGridd;

class TAccountGridNew : public QWidget {
    Q_OBJECT
public:
    explicit TAccountGridNew(QWidget* parent = nullptr);
    ~TAccountGridNew() override;

    AccountGridModel& Model() { return m_model; }
    TAccountGridBarNew* HeadBar() const { return m_bar; }
    // The body grid: OnClick, OnDblClick, OnEnter, OnExit, OnKeyDown,
    // OnSelectCell and OnMouseMove are its own.
    TAccountGridd* BodyGrid() const { return m_body; }

    QString GetCell(int dataCol, int row) const { return m_model.GetCell(dataCol, row); }
    void SetCell(int dataCol, int row, const QString& text) { m_model.SetCell(dataCol, row, text); }
    TAccountCellFont& GetCellFont(int dataCol, int row) { return m_model.GetCellFont(dataCol, row); }
    void SetRowColor(int row, TColor color) { m_model.SetRowColor(row, color); }
    int DataRowCount() const { return m_model.DataRowCount(); }
    void SetDataRowCount(int rows) { m_model.SetDataRowCount(rows); }
    void ApplyHead() { m_model.ApplyHead(); }
    void BeforeHeadChange() { m_model.BeforeHeadChange(); }

    TAccountGridMode HeadMode() const { return m_model.HeadMode(); }
    void SetHeadMode(TAccountGridMode mode) { m_model.SetHeadMode(mode); }
    bool OutMoney() const { return m_model.OutMoney(); }
    void SetOutMoney(bool on) { m_model.SetOutMoney(on); }
    bool QtyTotal() const { return m_model.QtyTotal(); }
    void SetQtyTotal(bool on) { m_model.SetQtyTotal(on); }
    int DuoLanCount() const { return m_model.DuoLanCount(); }
    void SetDuoLanCount(int count) { m_model.SetDuoLanCount(count); }
    QString AccountYear() const { return m_model.AccountYear(); }
    void SetAccountYear(const QString& text) { m_model.SetAccountYear(text); }

    int RowCount() const { return m_model.RowCount(); }
    void SetRowCount(int rows) { m_model.SetRowCount(rows); }
    int DefaultRowHeight() const { return m_model.DefaultRowHeight(); }
    // Also moves the body so that its fixed row lies under the head bar.
    void SetDefaultRowHeight(int height);
    int Row() const { return m_model.Row(); }
    // The current cell moves to that row in the left visible column.
    void SetRow(int row);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutChildren();

    AccountGridModel m_model;
    TAccountGridBarNew* m_bar;
    TAccountGridd* m_body;
};

} // namespace ledra::controls
