// The editable grid's slot of "xtconfig.dat", laid out as the list grid's:
// N definition lines, M entries of the all-columns list, K visible columns
// with width, caption and display caption.
#include "controls/billgrid/model/GeneralWGridModel.h"

#include "controls/grid/model/XtConfigFile.h"

#include <QtCore/QHash>

namespace ledra::billgrid {

using controls::LayoutRecordWriter;
using controls::LayoutSlotReader;
using controls::lcGrid;
using controls::XtConfigFile;

namespace {

constexpr int kLineField = 256;
constexpr int kCaptionField = 41;
// Width and two captions (4 + 41 + 41) and 3 bytes that nothing reads.
constexpr int kVisibleEntryRest = 89 - 4 - 2 * kCaptionField;

} // namespace

bool GeneralWGridModel::SaveLayout(QString* error)
{
    CaptureWidths();
    LayoutRecordWriter w;
    QString reason;
    const QStringList& lines = LastFieldList();
    w.writeInt32(qint32(lines.size()));
    for (const QString& line : lines) {
        if (!w.writeString(kLineField, line)) {
            reason = QStringLiteral("the definition line \"%1\" is longer than 255 bytes").arg(line);
            break;
        }
    }
    if (reason.isEmpty()) {
        w.writeInt32(qint32(m_allColumns.size()));
        for (const QString& entry : std::as_const(m_allColumns))
            w.writeStringCut(kLineField, entry);
        w.writeInt32(qint32(m_visibleOrder.size()));
        for (const QString& caption : std::as_const(m_visibleOrder)) {
            const WKindRecord& k = Kind(grid::KindOfCaption(caption, grid::CatalogueGrid::Bill));
            w.writeInt32(k.width);
            w.writeStringCut(kCaptionField, caption);
            w.writeStringCut(kCaptionField, k.display);
            for (int i = 0; i < kVisibleEntryRest; ++i)
                w.writeByte(0);
        }
        XtConfigFile(m_layoutFile).writeSlot(m_noteFileName, w.bytes(), &reason);
    }
    if (reason.isEmpty())
        return true;
    qCWarning(lcGrid) << "layout of editable grid" << m_noteFileName << "not saved:" << reason;
    if (error)
        *error = reason;
    return false;
}

void GeneralWGridModel::LoadLayout()
{
    QString reason;
    const std::optional<QByteArray> slot = XtConfigFile(m_layoutFile).readSlot(m_noteFileName, &reason);
    if (!slot)
        return;
    auto ignored = [this](const QString& why) {
        qCInfo(lcGrid) << "saved layout of editable grid" << m_noteFileName << "ignored:" << why;
    };
    LayoutSlotReader r(*slot);
    const QStringList& lines = LastFieldList();
    qint32 n = 0;
    if (!r.readInt32(n))
        return ignored(r.reason());
    if (n != lines.size() || n > kMaxLayoutCount)
        return ignored(QStringLiteral("written for %1 definition lines, the grid has %2").arg(n).arg(lines.size()));
    for (qint32 i = 0; i < n; ++i) {
        QString line;
        if (!r.readString(kLineField, line))
            return ignored(r.reason());
        if (line != lines[i])
            return ignored(QStringLiteral("the definitions changed since it was written"));
    }

    // A damaged count or a short slot stops the reading; what was read stays,
    // and too short a result falls back to the definitions.
    auto finish = [this]() {
        if (m_allColumns.size() < 3 || m_visibleOrder.size() <= 2) {
            QHash<int, QString> displays;
            for (const QString& caption : std::as_const(m_visibleOrder)) {
                const int kind = grid::KindOfCaption(caption, grid::CatalogueGrid::Bill);
                displays.insert(kind, Kind(kind).display);
            }
            ParseFieldList();
            for (auto it = displays.cbegin(); it != displays.cend(); ++it)
                kindRecord(it.key()).display = it.value();
        }
        refreshVisibleKinds(false);
    };
    auto known = [this](const QString& caption) { return Columns().FindByName(caption) != nullptr; };
    qint32 m = 0;
    if (!r.readInt32(m) || m < 0 || m >= kMaxLayoutCount) {
        ignored(r.ok() ? QStringLiteral("damaged all-columns count %1").arg(m) : r.reason());
        return finish();
    }
    QStringList all;
    for (qint32 i = 0; i < m; ++i) {
        QString entry;
        if (!r.readString(kLineField, entry)) {
            ignored(r.reason());
            return finish();
        }
        all.append(entry);
    }
    m_allColumns = all;
    qint32 k = 0;
    if (!r.readInt32(k) || k < 0 || k >= kMaxLayoutCount) {
        ignored(r.ok() ? QStringLiteral("damaged visible-column count %1").arg(k) : r.reason());
        return finish();
    }
    QStringList visible;
    for (qint32 i = 0; i < k; ++i) {
        qint32 width = 0;
        QString caption;
        QString display;
        if (!r.readInt32(width) || !r.readString(kCaptionField, caption) || !r.readString(kCaptionField, display)
            || !r.skip(kVisibleEntryRest)) {
            ignored(r.reason());
            break;
        }
        // A column the definitions do not name (a damaged slot) is left out.
        if (!known(caption) || visible.contains(caption)) {
            ignored(QStringLiteral("unknown or repeated visible column \"%1\" skipped").arg(caption));
            continue;
        }
        visible.append(caption);
        WKindRecord& rec = kindRecord(grid::KindOfCaption(caption, grid::CatalogueGrid::Bill));
        rec.width = width;
        rec.display = display;
        rec.caption = caption;
    }
    m_visibleOrder = visible;
    finish();
}

} // namespace ledra::billgrid
