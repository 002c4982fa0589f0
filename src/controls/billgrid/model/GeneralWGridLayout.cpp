// The editable grid's slot of "xtconfig.dat", the same record as the list
// grid's (GridLayoutSlot).
#include "controls/billgrid/model/GeneralWGridModel.h"

#include "controls/grid/model/GridLayoutSlot.h"
#include "controls/grid/model/XtConfigFile.h"

namespace ledra::billgrid {

using controls::GridLayoutColumn;
using controls::GridLayoutRead;
using controls::GridLayoutRecord;
using controls::lcGrid;
using controls::XtConfigFile;

bool GeneralWGridModel::SaveLayout(QString* error)
{
    CaptureWidths();
    // A grid without a key has no slot of its own: it neither shares nor
    // overwrites another unnamed grid's layout.
    if (m_noteFileName.isEmpty())
        return true;
    GridLayoutRecord record;
    record.lines = LastFieldList();
    record.allColumns = m_allColumns;
    for (const QString& caption : std::as_const(m_visibleOrder)) {
        const WKindRecord& k = Kind(grid::KindOfCaption(caption, grid::CatalogueGrid::Bill));
        record.visible.append({k.width, caption, k.display});
    }
    QString reason;
    QByteArray bytes;
    if (controls::encodeGridLayout(record, bytes, reason) && XtConfigFile(m_layoutFile).writeSlot(m_noteFileName, bytes, &reason))
        return true;
    qCWarning(lcGrid) << "layout of editable grid" << m_noteFileName << "not saved:" << reason;
    if (error)
        *error = reason;
    return false;
}

void GeneralWGridModel::LoadLayout()
{
    if (m_noteFileName.isEmpty())
        return;
    const std::optional<QByteArray> slot = XtConfigFile(m_layoutFile).readSlot(m_noteFileName);
    if (!slot)
        return;
    auto ignored = [this](const QString& why) { qCInfo(lcGrid) << "saved layout of editable grid" << m_noteFileName << "ignored:" << why; };
    const GridLayoutRead read = controls::decodeGridLayout(*slot, LastFieldList(), kMaxLayoutCount);
    for (const QString& problem : read.problems)
        ignored(problem);
    if (!read.linesMatch)
        return;

    // What was read stays; too short a result falls back to the definitions
    // (their order and headings; the widths read stay).
    auto finish = [this]() {
        if (m_allColumns.size() < 3 || m_visibleOrder.size() <= 2)
            ParseFieldList();
        refreshVisibleKinds(false);
    };
    if (!read.allColumnsRead)
        return finish();
    m_allColumns = read.record.allColumns;
    if (!read.visibleCountRead)
        return finish();
    auto known = [this](const QString& caption) { return Columns().FindByName(caption) != nullptr; };
    QStringList visible;
    for (const GridLayoutColumn& column : read.record.visible) {
        // A column the definitions do not name (a damaged slot) is left out.
        if (!known(column.caption) || visible.contains(column.caption)) {
            ignored(QStringLiteral("unknown or repeated visible column \"%1\" skipped").arg(column.caption));
            continue;
        }
        visible.append(column.caption);
        WKindRecord& rec = kindRecord(grid::KindOfCaption(column.caption, grid::CatalogueGrid::Bill));
        rec.width = column.width;
        rec.display = column.display;
        rec.caption = column.caption;
    }
    m_visibleOrder = visible;
    finish();
}

} // namespace ledra::billgrid
