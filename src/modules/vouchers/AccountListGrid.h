#pragma once

#include <QtCore/QString>

namespace ledra::client {
class ClientDataSet;
}
namespace ledra::controls {
class PlainGridCore;
class TSupGrids;
} // namespace ledra::controls

// The hidden account list of the finance condition dialogs: a string grid
// of the accounts the user may choose (row 0 the headings, rows 1..n the
// accounts, column 11 the mnemonic, not shown) and the one row an id or a
// typed text names.
namespace ledra::vouchers {

// Clears the grid and lists the dataset's accounts in its order, leaving out
// the classes (ids of 5 characters). The dataset carries aCODE, wh_mc,
// dataid, DIRECTION, JC_QTY, JC_WB, JC_wbid, CheckMcID, WaibiName, Awh_mc and
// mc_py. The widget's form hides the mnemonic column.
void FillAccountListGrid(const client::ClientDataSet& accounts, controls::PlainGridCore& grid);
void FillAccountListGrid(const client::ClientDataSet& accounts, controls::TSupGrids& grid);

// Mode 0: the row whose id (column 3) is `id`; mode 1: the row whose code or
// name equals the text (cut at its first blank) or whose mnemonic equals it
// ignoring case. 0 when no row or more than one row matches.
int FindAccountRow(int mode, const QString& id, const QString& text, const controls::PlainGridCore& grid);

} // namespace ledra::vouchers
