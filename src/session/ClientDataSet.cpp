/*
 * Holds the rows of one result and serves them through a cursor, with an optional filter and a
 * file form for caching. The cursor counts visible rows; currentRow turns it into a row number of
 * the packet or the pages, and cell reads there. A ClientField stores only the set and a column,
 * so its conversions follow the cursor. Opening or closing drops the filter, because its row
 * numbers belong to the old rows.
 */
#include "session/ClientDataSet.h"

#include "common/error/UserError.h"
#include "common/numeric/Decimal.h"
#include "protocol/wire/VariantCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <limits>

namespace ledra::client {
namespace {

// Written as the first element and compared on loading, so a change of the file's layout needs a
// new text here for older files to be refused.
constexpr QStringView kCacheFormat = u"LedraRows/1";
// A cache file is small (a text library is some 100 KiB); anything far
// larger is not ours.
constexpr qint64 kMaxCacheBytes = 64 * 1024 * 1024;

bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Decimal>();
    }
}

double numberOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toDouble();
    return v.toDouble();
}

} // namespace

// ---- ClientField ------------------------------------------------------------------

QVariant ClientField::value() const
{
    return m_set.cell(m_column);
}

bool ClientField::isNull() const
{
    return value().isNull();
}

QString ClientField::asString() const
{
    const QVariant v = value();
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

// A Decimal loses its fraction, so 12.9 gives 12; a text must be a whole number, so "12.9" gives
// 0.
qint64 ClientField::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return qint64(v.value<Decimal>().toDouble());
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}

double ClientField::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return numberOf(v);
}

// A text is true if it is "True" in any letter case or a whole number other than 0: " 1 " is true,
// "0.5" is false. Null is false.
bool ClientField::asBoolean() const
{
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().compare(u"True", Qt::CaseInsensitive) == 0 || v.toString().trimmed().toLongLong() != 0;
    return isNumber(v) && numberOf(v) != 0;
}

QString ClientField::name() const
{
    const auto& fields = m_set.data().fields();
    return m_column >= 0 && m_column < fields.size() ? fields[m_column].name : QString();
}

// ---- ClientDataSet ----------------------------------------------------------------

void ClientDataSet::open(DataPacket rows)
{
    m_rows = std::move(rows);
    m_pages.reset();
    m_active = true;
    clearFilter();
}

void ClientDataSet::openPaged(DataPacket fields, std::shared_ptr<controls::PagedDataSet> pages)
{
    // open resets m_pages, so the pages must be set after it.
    open(std::move(fields));
    m_pages = std::move(pages);
}

void ClientDataSet::close()
{
    m_rows = DataPacket();
    m_pages.reset();
    m_active = false;
    m_filtered = false;
    m_visible.clear();
    m_pos = 0;
}

int ClientDataSet::recordCount() const
{
    if (!m_active)
        return 0;
    if (m_filtered)
        return int(m_visible.size());
    // The cursor is an int, so a longer paged result is counted only up to the int maximum.
    return m_pages ? int(std::min<qsizetype>(m_pages->rowCount(), std::numeric_limits<int>::max())) : int(m_rows.rowCount());
}

void ClientDataSet::first()
{
    m_pos = 0;
}

void ClientDataSet::next()
{
    // The cursor stops one past the last visible row, the position that eof reports.
    if (m_pos < recordCount())
        ++m_pos;
}

bool ClientDataSet::eof() const
{
    return m_pos >= recordCount();
}

qsizetype ClientDataSet::currentRow() const
{
    if (!m_active || m_pos >= recordCount())
        return -1;
    // With m_visible holding rows 1 and 4, position 1 means row 4; unfiltered, the position is the
    // row.
    return m_filtered ? m_visible[std::size_t(m_pos)] : qsizetype(m_pos);
}

// Null equals only null. Two numbers compare as doubles, so Decimal 5 equals int 5. For a numeric
// cell and a wanted text the text is parsed: " 5.0 " matches 5, "abc" does not. Other pairs
// compare as exact text.
bool ClientDataSet::sameValue(const QVariant& cell, const QVariant& wanted)
{
    if (cell.isNull() || wanted.isNull())
        return cell.isNull() && wanted.isNull();
    if (isNumber(cell) && isNumber(wanted))
        return numberOf(cell) == numberOf(wanted);
    if (isNumber(cell) && wanted.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const double w = wanted.toString().trimmed().toDouble(&ok);
        return ok && numberOf(cell) == w;
    }
    return cell.toString() == wanted.toString();
}

void ClientDataSet::setFieldFilter(QStringView field, const QVariant& value)
{
    const int column = m_rows.fieldIndex(field);
    // Thrown before anything is changed, so an earlier filter and the cursor survive.
    if (column < 0)
        throw UserError(QStringLiteral("数据集 %1 没有字段 %2。").arg(m_name, field));
    m_visible.clear();
    // The scan covers the whole packet, not the visible rows, so a second filter replaces the
    // first instead of narrowing it.
    for (qsizetype r = 0; r < m_rows.rowCount(); ++r)
        if (sameValue(m_rows.value(r, column), value))
            m_visible.push_back(r);
    m_filtered = true;
    m_pos = 0;
}

void ClientDataSet::clearFilter()
{
    m_filtered = false;
    m_visible.clear();
    m_pos = 0;
}

bool ClientDataSet::locate(QStringView field, const QVariant& value)
{
    const int column = m_rows.fieldIndex(field);
    if (column < 0)
        throw UserError(QStringLiteral("数据集 %1 没有字段 %2。").arg(m_name, field));
    for (int i = 0; i < recordCount(); ++i) {
        const qsizetype r = m_filtered ? m_visible[std::size_t(i)] : qsizetype(i);
        if (sameValue(m_rows.value(r, column), value)) {
            m_pos = i;
            return true;
        }
    }
    // Without a match the cursor stays where it was.
    return false;
}

ClientField ClientDataSet::fieldByName(QStringView name) const
{
    const int column = m_rows.fieldIndex(name);
    if (column < 0)
        throw UserError(QStringLiteral("数据集 %1 没有字段 %2。").arg(m_name, name));
    // The field refers to this set, which must outlive it.
    return ClientField(*this, column);
}

QVariant ClientDataSet::cell(int column) const
{
    const qsizetype r = currentRow();
    if (r < 0 || column < 0 || column >= m_rows.fieldCount())
        return {};
    if (m_pages && !m_filtered)
        return m_pages->value(r, column);
    return m_rows.value(r, column);
}

bool ClientDataSet::saveToFile(const QString& path, const QString& version) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The whole packet is saved, whatever the filter; loadFromFile reads these three elements by
    // position.
    const QVariantList content{kCacheFormat.toString(), version, QVariant::fromValue(m_rows)};
    out.write(wire::encodeVariant(content));
    // QSaveFile replaces the target only here; after a failed write commit returns false and the
    // old file stays.
    return out.commit();
}

bool ClientDataSet::loadFromFile(const QString& path, QString* version)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxCacheBytes)
        return false;
    QVariant decoded;
    QString error;
    if (!wire::decodeVariant(in.readAll(), decoded, error) || decoded.metaType().id() != QMetaType::QVariantList)
        return false;
    const QVariantList content = decoded.toList();
    if (content.size() != 3 || content[0].toString() != kCacheFormat || content[2].metaType() != QMetaType::fromType<DataPacket>())
        return false;
    // Reached only after the checks have passed, so a refused file leaves the current rows and the
    // caller's version untouched.
    if (version)
        *version = content[1].toString();
    open(content[2].value<DataPacket>());
    return true;
}

} // namespace ledra::client
