// The list grid's slot of "xtconfig.dat" (the record of GridLayoutSlot).
#include "controls/grid/model/GeneralGridModel.h"

#include "controls/grid/model/GridLayoutSlot.h"
#include "controls/grid/model/XtConfigFile.h"

namespace ledra::controls {

bool GeneralGridModel::SaveLayout(QString* error)
{
    // Must come first: the visible columns written below take their widths from the kind records,
    // which this call refreshes from the view.
    CaptureWidths();
    // A grid without a key has no slot of its own: it neither shares nor
    // overwrites another unnamed grid's layout.
    if (m_noteFileName.isEmpty())
        return true;
    GridLayoutRecord record;
    // The definition lines are saved too, so that LoadLayout can tell a layout made for other
    // definitions and leave it unused.
    record.lines = LastFieldList();
    record.allColumns = m_allColumns;
    for (const QString& caption : std::as_const(m_visibleOrder)) {
        const KindRecord& k = Kind(grid::KindOfCaption(caption));
        record.visible.append({k.width, caption, k.display});
    }
    QString reason;
    QByteArray bytes;
    // The slot is written only after encoding succeeded, so a layout that cannot be encoded leaves
    // the file untouched. Either step leaves its message in reason.
    if (encodeGridLayout(record, bytes, reason) && XtConfigFile(m_layoutFile).writeSlot(m_noteFileName, bytes, &reason))
        return true;
    qCWarning(lcGrid) << "layout of grid" << m_noteFileName << "not saved:" << reason;
    if (error)
        *error = reason;
    return false;
}

// Expects the definitions to be parsed already, since the saved captions are checked against
// Columns(). No failure is passed on: the grid then stays with its definitions or with the part
// that was accepted.
void GeneralGridModel::LoadLayout()
{
    if (m_noteFileName.isEmpty())
        return;
    const std::optional<QByteArray> slot = XtConfigFile(m_layoutFile).readSlot(m_noteFileName);
    if (!slot)
        return;
    auto ignored = [this](const QString& why) { qCInfo(lcGrid) << "saved layout of grid" << m_noteFileName << "ignored:" << why; };
    const GridLayoutRead read = decodeGridLayout(*slot, LastFieldList(), kMaxLayoutCount);
    for (const QString& problem : read.problems)
        ignored(problem);
    if (!read.linesMatch)
        return;

    // What was read stays; too short a result falls back to the definitions.
    QHash<QString, QString> displays; // caption -> display caption read
    // Two columns or fewer in either list count as too short. ParseFieldList then rebuilds both
    // lists and resets the display texts, so the saved ones are put back afterwards. The second
    // refresh is needed because the visible order has changed again.
    auto finish = [&]() {
        refreshVisibleKinds();
        if (m_allColumns.size() <= 2 || m_visibleOrder.size() <= 2) {
            ParseFieldList();
            for (auto it = displays.cbegin(); it != displays.cend(); ++it)
                kindRecord(grid::KindOfCaption(it.key())).display = it.value();
            refreshVisibleKinds();
        }
    };
    if (!read.allColumnsRead)
        return finish();
    auto known = [this](const QString& caption) { return Columns().FindByName(caption) != nullptr; };
    // The list names every defined column once; any other list is not ours.
    QStringList names;
    for (const QString& e : read.record.allColumns)
        names.append(e.endsWith(u"@@@") ? e.chopped(3) : e);
    // Equal count, known names and no repeats together prove that the list is a reordering of the
    // defined columns. With columns A, B, C the list C, A@@@, B passes, while A, A, B or A, B
    // fails.
    bool consistent = names.size() == Columns().Count();
    for (const QString& name : std::as_const(names))
        consistent = consistent && known(name) && names.count(name) == 1;
    if (!consistent) {
        ignored(QStringLiteral("its column list does not match the definitions"));
        return finish();
    }
    m_allColumns = read.record.allColumns;
    if (!read.visibleCountRead)
        return finish();
    QStringList visible;
    for (const GridLayoutColumn& column : read.record.visible) {
        // One bad entry costs only itself; the columns after it are still read.
        if (!known(column.caption) || visible.contains(column.caption)) {
            ignored(QStringLiteral("unknown or repeated visible column \"%1\" skipped").arg(column.caption));
            continue;
        }
        visible.append(column.caption);
        KindRecord& rec = kindRecord(grid::KindOfCaption(column.caption));
        rec.width = column.width;
        rec.display = column.display;
        rec.caption = column.caption;
        displays.insert(column.caption, column.display);
    }
    // Replaced in one step after the loop. An empty or very short result is caught by finish.
    m_visibleOrder = visible;
    finish();
}

} // namespace ledra::controls
