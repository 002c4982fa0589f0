#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

class QWidget;

namespace ledra::client {
class TdmClient;
}

namespace ledra::vouchers {

// The cash-flow allocation of one saved voucher without its window: the
// leaf items with what the voucher gives each, every change stored at
// once, and the closing comparison with the voucher's net on its cash-flow
// accounts. The allocation lock of the voucher is held from open() to
// finish(), so a second accountant cannot allocate it meanwhile.
class CashFlowAllotment {
public:
    CashFlowAllotment(client::TdmClient& dm, int voucherId, double cashNet);
    ~CashFlowAllotment();
    CashFlowAllotment(const CashFlowAllotment&) = delete;
    CashFlowAllotment& operator=(const CashFlowAllotment&) = delete;

    // Takes the lock and fills the items; false (with its message) when
    // another operator holds the lock or the voucher is gone.
    bool open();

    struct Item {
        int id = 0;
        QString code, name, direction;
        int allocationId = 0;    // 0: none stored yet
        QString inflow, outflow; // as shown: empty for 0
    };
    const QList<Item>& items() const { return m_items; }
    int rowCount() const; // at least 16 data rows, as the grid shows

    // Refills the items and the voucher's allocations from the server.
    void fill();
    // The user left the inflow or outflow cell of row r (1-based) with the
    // row's two texts: stored at once. False when the row has no item (the
    // cell is emptied) or the store failed (its message shown).
    bool cellEdited(int row, const QString& inflow, const QString& outflow);

    // Closing: 1 when the allocation matched (marked finished), 0 when the
    // user accepted a difference (marked unfinished), -1 when the dialog
    // stays open (the question cancelled or the mark refused).
    int finish();

private:
    client::TdmClient& m_dm;
    int m_voucherId;
    double m_cashNet;
    bool m_locked = false;
    QList<Item> m_items;
};

// The dialog "现金流量金额分配" over the allotment; the result code (1 matched,
// 0 left with a difference).
int AllotVoucherCashFlow(client::TdmClient& dm, int voucherId, double cashNet, QWidget* parent = nullptr);

} // namespace ledra::vouchers
