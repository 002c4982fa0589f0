#pragma once

#include "forms/base/core/QueryDescription.h"
#include "modules/inventory/NumberedGoodsTree.h"

#include <QtCore/QSet>

#include <array>

namespace ledra::client {
class TdmClient;
}

// The stock movement summary's working table, without a window: the goods
// tree of "Suc_BB_KC_Bdbase" by record number; each book stock move of the
// range ("Suc_BB_BDzz" mode 1, per goods, bill type and direction) added to
// its kind of business on its goods and every class above it; the closing
// stock as the book stock now ("Suc_BB_BD_3z") less the moves after the
// range (mode 2); receipts and issues as the sums of their kinds and the
// opening as closing - receipts + issues, quantity and amount alike.
namespace ledra::inventory {

// The kinds of business a move counts under, in the table's order: first
// the receipts (added as the move says), then the issues (the move taken
// with its sign turned, so an issue counts positive).
struct MovementKind {
    int billType;
    int side; // 0 every move of the type, 1 those received, -1 those issued
    bool receipt;
    const char16_t* quantityKind;
    const char16_t* amountKind;
};
const std::array<MovementKind, 23>& movementKinds();
// The kind a move of the bill type and sign counts under: every posting
// bill type has one (a type without a column of its own counts under the
// kind of the same business); -1 for a type no kind takes (the window
// reports it).
int movementKindOf(int billType, double quantity);

struct StockMovementRow : GoodsTreeRow {
    // Rounded to 4 decimals.
    std::array<double, 23> quantity{}, amount{};
    double openingQty = 0, openingAmount = 0, receiptQty = 0, receiptAmount = 0, issueQty = 0, issueAmount = 0, closingQty = 0,
           closingAmount = 0;
    // Opening and closing quantities equal at 2 decimals.
    bool unchanged() const;
};

class StockMovementTable {
public:
    // Runs the four procedures for the store ("00000" every real store) and
    // range as the operator; the first negative return code, else 0. The
    // bill types no kind takes are in UnhandledTypes(), their moves left out.
    int Build(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end);

    QList<StockMovementRow> Level(const QString& parent) const { return m_tree.Level(parent); }
    QList<StockMovementRow> List(const QString& classId) const { return m_tree.List(classId); }
    const StockMovementRow* Find(const QString& id) const { return m_tree.Find(id); }
    const QList<int>& UnhandledTypes() const { return m_unhandled; }

private:
    NumberedGoodsTree<StockMovementRow> m_tree;
    QList<int> m_unhandled;
};

// The grid's columns: variant 0 quantities only, else with amounts (masked
// without right 1519); the estimated-price receipts and price adjustments
// only while the same-cost mode is off.
forms::QueryColumns stockMovementColumns(int variant, bool sameCostMode);
// The result the grid reads for rows of the table (fields named by kind).
DataPacket stockMovementRows(const QList<StockMovementRow>& rows);
// The message of a bill type no kind takes.
QString unhandledMovementText(int billType);

} // namespace ledra::inventory
