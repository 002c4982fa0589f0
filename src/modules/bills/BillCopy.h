#pragma once

#include <QtCore/QSet>
#include <QtCore/QVariantList>

#include <optional>

namespace ledra::client {
class ClientDataSet;
class TdmClient;
} // namespace ledra::client
namespace ledra::billgrid {
class GeneralWGridModel;
}

namespace ledra::bills {

class BillDocument;

// LoadRowsFromBill: another stored bill copied into the bill form (选单):
// its header values into the header fields, its rows into the two grids by
// this bill's layout (each row keeping the source bill in kind 172 and the
// source row in kind 173, negated for an order), its batch and serial lines
// into the side lines. `selected`: the source rows the picker's row mode
// ticked (only those come; none: the whole bill).
// A row already copied is never copied twice. False, with nothing copied,
// when the source cannot be loaded (after its message) or the user
// declines the row limit.
// CheckColumnNumbers: whether the layouts of two bill types agree on the
// main grid's layout columns 30 and 35 ("Suc_BJ_djgs;1"), which a return
// must share with the bill it returns for its rows to be taken over; a
// failed call counts as no.
bool CheckColumnNumbers(client::TdmClient& dm, int billstyle1, int billstyle2);

bool LoadRowsFromBill(client::TdmClient& dm, BillDocument& doc, int sourceBillstyle, int sourceDcode,
                      const std::optional<QSet<int>>& selected = std::nullopt);

// The tasks an acceptance bill (162, 163) takes: of the listed tasks
// `rows`, those whose ID is in `ids` (the picker's ticks, in list order),
// each into the next free row of the main grid by its layout columns, with
// the task's ID in kind 172. The main grid is emptied first. The number of
// rows written.
int TakeProductionTasks(BillDocument& doc, const client::ClientDataSet& rows, const QVariantList& ids);
// The rows of a material list a material issue (166, 168) takes: each
// record into rows 1, 2, ... of the emptied main grid by its layout columns.
int TakeMaterialRows(BillDocument& doc, const client::ClientDataSet& rows);

// The first row of the grid from `from` on whose key is empty (the grid
// grows by a row when there is none).
int nextFreeRow(billgrid::GeneralWGridModel& grid, int keyKind, int from);

} // namespace ledra::bills
