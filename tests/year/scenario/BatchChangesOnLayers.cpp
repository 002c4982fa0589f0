// A change of a posted batch purchase or sale under cost layers: the
// server takes the old rows' layers back (refused when a purchase's layer
// no longer holds what it brought in) and posts the new rows on the layers
// of their batches. The clerk changes the latest batch purchase or sale of
// the month as `edit` changes any (a purchase's first row dearer by a
// twentieth, a sale's first row one less), its rows sent again with their
// batches; the replay tries the change on its own layers first.
#include "YearScenario.h"

namespace ledra::year {

void Clerk::batchChangeOnLayers(const QString& date)
{
    m_changeOfBatchBill = true;
    // Without a batch bill of the month, one first: a purchase and a sale in turn.
    if (const std::size_t at = latestTrackedBill(); at >= m_posted.size() || m_posted[at].date.left(7) != date.left(7)) {
        if (m_batchChangeTurn++ % 2 == 0)
            purchase(date, true);
        else
            batchSale(date);
    }
    const int before = m_counts.changes;
    edit(date, true);
    m_changeOfBatchBill = false;
    m_counts.batchChangesOnLayers += m_counts.changes - before;
}

} // namespace ledra::year
