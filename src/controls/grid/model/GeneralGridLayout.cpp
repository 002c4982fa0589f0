// The list grid's slot of "xtconfig.dat": N definition lines, M entries of the
// all-columns list, K visible columns with width, caption and display caption.
#include "controls/grid/model/GeneralGridModel.h"

#include "controls/grid/model/XtConfigFile.h"

namespace ledra::controls {

namespace {

constexpr int kLineField = 256;
constexpr int kCaptionField = 41;
// Each visible column takes 89 bytes: width, caption and display caption
// (4 + 41 + 41) and 3 bytes that nothing reads (written as zeros).
constexpr int kVisibleEntry = 89;
constexpr int kVisibleEntryRest = kVisibleEntry - 4 - 2 * kCaptionField;

} // namespace

bool GeneralGridModel::SaveLayout(QString* error)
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
            const KindRecord& k = Kind(grid::KindOfCaption(caption));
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
    qCWarning(lcGrid) << "layout of grid" << m_noteFileName << "not saved:" << reason;
    if (error)
        *error = reason;
    return false;
}

void GeneralGridModel::LoadLayout()
{
    QString reason;
    const std::optional<QByteArray> slot = XtConfigFile(m_layoutFile).readSlot(m_noteFileName, &reason);
    if (!slot)
        return;
    auto ignored = [this](const QString& why) {
        qCInfo(lcGrid) << "saved layout of grid" << m_noteFileName << "ignored:" << why;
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

    // From here a damaged count or a short file stops the reading; what was
    // read stays, and too short a result falls back to the definitions.
    QHash<QString, QString> displays; // caption -> display caption read
    auto finish = [&]() {
        refreshVisibleKinds();
        if (m_allColumns.size() <= 2 || m_visibleOrder.size() <= 2) {
            ParseFieldList();
            for (auto it = displays.cbegin(); it != displays.cend(); ++it)
                kindRecord(grid::KindOfCaption(it.key())).display = it.value();
            refreshVisibleKinds();
        }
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
    // The list names every defined column once; any other list is not ours.
    QStringList names;
    for (const QString& e : std::as_const(all))
        names.append(e.endsWith(u"@@@") ? e.chopped(3) : e);
    bool consistent = names.size() == Columns().Count();
    for (const QString& name : std::as_const(names))
        consistent = consistent && known(name) && names.count(name) == 1;
    if (!consistent) {
        ignored(QStringLiteral("its column list does not match the definitions"));
        return finish();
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
        if (!known(caption) || visible.contains(caption)) {
            ignored(QStringLiteral("unknown or repeated visible column \"%1\" skipped").arg(caption));
            continue;
        }
        visible.append(caption);
        KindRecord& rec = kindRecord(grid::KindOfCaption(caption));
        rec.width = width;
        rec.display = display;
        rec.caption = caption;
        displays.insert(caption, display);
    }
    m_visibleOrder = visible;
    finish();
}

} // namespace ledra::controls
