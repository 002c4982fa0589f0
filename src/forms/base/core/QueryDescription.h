#pragma once

#include "common/data/DataPacket.h"
#include "forms/base/core/Conditions.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <array>
#include <functional>

// What a query window is, given as data: its function, its conditions and
// procedure, its grid's columns, its tree and the bill-changed notices it
// answers. The window (TfrmQueryWindow) is built from it; the window's own
// code holds only what that window computes itself. Qt Core only.
namespace ledra::forms {

// The grid's columns as text lines of kind captions (the list grid's
// column definitions).
struct QueryColumns {
    QStringList bindings; // "kind caption;result field": which field fills which kind
    QStringList shown;    // the visible columns in order ("行号;FIX", "金额", "字符串;往来单位")
    QStringList computed; // "kind caption;expression", evaluated per row
    // Kinds that show "****" without the cost right 1519, beyond the cost
    // price and cost amount kinds the query parent always masks.
    QList<int> costKinds;
    // Kind captions whose zero shows as an empty cell (the grid's zero-blank
    // kinds; a red-reversed row shows them negated).
    QStringList blankZero;
    bool totals = true; // the grid ends with the totals row
    // The captions of the header groups (the grid's double header when not
    // empty): group n is the visible columns whose display ends in "#n".
    QStringList headings;
};

// Positional columns: a result whose fields are bound by position (columns
// made at run time, one pair per warehouse of a group, ...). Field i takes
// the kind caption captions[i]; fields beyond the table are left out. The
// bindings "caption;field" in field order.
QStringList positionalBindings(const QStringList& fieldNames, const QStringList& captions);
// The field names of a result, in order.
QStringList fieldNames(const DataPacket& rows);

struct QueryDescription {
    QString formName;        // the window's name: the bill-changed notice finds it by it
    QString functionCaption; // keys the rights, the help topic and the saved layouts
    QString title;
    QString procedure;
    QString helpTopic;
    // The slots written before the first query, in order.
    QList<QPair<int, QVariant>> presets;
    QueryColumns columns;
    // The results may be long (journals, bill lists): read in pages.
    bool inPages = false;
    // The slot of the class the window lists the children of (a tree
    // walked by double click and "上一级"); -1 for a flat list.
    int treeSlot = -1;
    // The events of the bill-changed notice that make the window query again.
    QList<int> refreshOn;
    // Columns made from each result and the window's slots before the
    // result is shown (positional columns); unset: the columns above.
    std::function<QueryColumns(const DataPacket& result, const TConditions& conditions)> columnsOf;
};

// The slots of a description written into a window's conditions.
void applyPresets(const QueryDescription& d, TConditions& conditions);

// A row-set filter: the rows of a result that `keep` passes, in their
// order (a stock list's zero filter works on the rows it has, without a
// query).
using RowTest = std::function<bool(const DataPacket& rows, qsizetype row)>;
DataPacket filteredRows(const DataPacket& rows, const RowTest& keep);

// Walking a base tree one level at a time in a condition slot: the root
// "00000" lists the top level; a class row's id lists its children.
class QueryTree {
public:
    QueryTree(TConditions& conditions, int slot)
        : m_conditions(conditions)
        , m_slot(slot)
    {
    }
    QString current() const;
    // At the root (or the slot empty): there is no level up.
    bool atTop() const;
    // Into a class row (sons above 0): true when the slot changed.
    bool down(const QString& id, int sons);
    // One level up (ParentCode5; an empty parent becomes the root): true
    // when the slot changed.
    bool up();

private:
    TConditions& m_conditions;
    int m_slot;
};

// The leads of a query window into other functions, through the program's
// dispatcher (nothing happens while none is installed).
namespace drill {
// A stored bill by its id (code 2001), in the viewing state unless kind is 'F'.
void openBill(int billId, int billType, QChar kind = QChar());
// A stored order by its id (code 2002), in the editing state.
void openOrder(int billId);
// The detail ledger (code 1038) with its kind letter, integer, extra value and texts.
void openLedger(QChar kind, int billType, int extra, const std::array<QString, 13>& texts);
// Another function by its caption (code 2003), as a menu item does.
void openFunction(const QString& caption);
} // namespace drill

} // namespace ledra::forms
