#pragma once

#include "controls/grid/model/GridTypes.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <vector>

// The column collection and the per-row information list of the grids.
namespace ledra::controls {

class TGridColumns;

inline constexpr auto kNoTotalValue = u"NOTOTALVALUE";

// One column definition line of a grid.
class TGridColumn {
public:
    // Code of ColumnChanged when the total text changed.
    static constexpr int kTotalTextChanged = 6;
    using ChangeCallback = std::function<void(TGridColumn&, int code)>;

    TGridColumn(TGridColumns& owner, QString name, ChangeCallback callback);

    int Kind = 0;
    bool Fixed = false;
    bool Visible = true;
    int HeadGroup = 0;
    bool InterestRate = false;
    int RateFactor = 100;
    bool TotalCol = false;
    bool ShowButton = false;
    // The text last written into the total row for this column.
    QString TotalShown;

    const QString& ColumnName() const { return m_name; }
    // "NOTOTALVALUE" (the grid sums the column itself) or the text the total
    // row shows for it.
    const QString& TotalText() const { return m_totalText; }
    // Stores a different text and reports the change (code 6) to the grid.
    void SetTotalText(const QString& text);
    void SetShowButton(bool show) { ShowButton = show; }
    bool SumsItself() const { return m_totalText == kNoTotalValue; }
    // Position in the visible order, -1 when hidden.
    int VisibleIndex() const;

private:
    TGridColumns& m_owner;
    QString m_name;
    QString m_totalText;
    ChangeCallback m_callback;
};

// All columns in definition order, and the visible order.
class TGridColumns {
public:
    explicit TGridColumns(TGridColumn::ChangeCallback callback = {})
        : m_callback(std::move(callback))
    {
    }

    // Throws GridError "该列已经存在，不能添加重复名称的列" when a column of that
    // name (letter case ignored) exists.
    TGridColumn& Add(const QString& name);
    void Clear();
    int Count() const { return int(m_items.size()); }
    // Throws GridError "数组访问越界！" outside 0..Count-1.
    TGridColumn& Items(int index) const;
    TGridColumn* FindByKind(int kind) const;
    TGridColumn* FindByName(QStringView name) const;

    // Clears every column's Visible, then appends each named column in order.
    void SetVisibleOrder(const QStringList& names);
    int VisibleCount() const { return int(m_visible.size()); }
    TGridColumn* VisibleItem(int index) const;
    int IndexOfVisible(const TGridColumn* column) const;

private:
    TGridColumn::ChangeCallback m_callback;
    std::vector<std::unique_ptr<TGridColumn>> m_items;
    std::vector<TGridColumn*> m_visible;
};

struct TGridRow {
    bool Blank = false;
};

// Row information of the view by row number, created on first use.
class TGridRows {
public:
    // nullptr for a negative row; grows with empty rows as needed.
    TGridRow* Row(int row);
    int Count() const { return int(m_rows.size()); }
    void Clear() { m_rows.clear(); }

private:
    std::vector<TGridRow> m_rows;
};

// An integer list with a cursor.
class TLayoutNum {
public:
    void Add(int value) { m_items.push_back(value); }
    void First() { m_cursor = 0; }
    bool Eof() const { return m_cursor >= m_items.size(); }
    // Past the end: GridError (the assertion failure of the list).
    int Current() const;
    void Next() { ++m_cursor; }
    int Count() const { return int(m_items.size()); }

private:
    std::vector<int> m_items;
    std::size_t m_cursor = 0;
};

} // namespace ledra::controls
