#include "protocol/wire/VariantCodec.h"

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"

#include <QtCore/QCborStreamReader>
#include <QtCore/QCborStreamWriter>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <cmath>

namespace ledra::wire {
namespace {

constexpr quint64 kTagEpochTime = 1;
constexpr quint64 kTagDecimalFraction = 4;
constexpr quint64 kTagFullDate = 1004;
constexpr qint64 kMaxEpochSeconds = 253402300799; // 9999-12-31 23:59:59 UTC

// Size of the buffer being decoded on this thread: an announced row count is
// trusted for reserving memory only when that many rows could fit in it.
thread_local qsizetype t_inputBytes = 0;
// The budget of the request being decoded on this thread, if any.
thread_local DecodeBudget* t_budget = nullptr;

// ---- data packets -------------------------------------------------------
// { "fields": [[name, type, size, precision, scale], ...], "rows": [[cell, ...], ...] }
// Cells are written by field type: decimals as integer units at the field's
// scale, dates as Julian day numbers, date-times as epoch milliseconds.

void writePacket(QCborStreamWriter& w, const DataPacket& p)
{
    w.append(QCborTag(kDataPacketTag));
    w.startMap(2);
    w.append(QLatin1StringView("fields"));
    w.startArray(p.fieldCount());
    for (const FieldInfo& f : p.fields()) {
        w.startArray(5);
        w.append(f.name);
        w.append(static_cast<qint64>(f.type));
        w.append(static_cast<qint64>(f.size));
        w.append(static_cast<qint64>(f.precision));
        w.append(static_cast<qint64>(f.scale));
        w.endArray();
    }
    w.endArray();
    w.append(QLatin1StringView("rows"));
    w.startArray(p.rowCount());
    // Cells straight from the packet's storage: texts go out as the UTF-8
    // they are kept in, numbers as the integers they are kept as.
    const int n = p.fieldCount();
    std::vector<FieldType> types;
    for (const FieldInfo& f : p.fields())
        types.push_back(f.type);
    for (qsizetype r = 0; r < p.rowCount(); ++r) {
        w.startArray(n);
        for (int c = 0; c < n; ++c) {
            if (p.isNull(r, c)) {
                w.appendNull();
                continue;
            }
            switch (types[std::size_t(c)]) {
            case FieldType::Float:
                w.append(p.floatAt(r, c));
                break;
            case FieldType::Boolean:
                w.append(p.integerAt(r, c) != 0);
                break;
            case FieldType::Blob: {
                const QByteArrayView bytes = p.textAt(r, c);
                w.appendByteString(bytes.data(), bytes.size());
                break;
            }
            default:
                if (DataPacket::storesText(types[std::size_t(c)])) {
                    const QByteArrayView text = p.textAt(r, c);
                    w.appendTextString(text.data(), text.size());
                } else {
                    // integer kinds, decimals as units, dates as day numbers,
                    // date-times as epoch milliseconds
                    w.append(static_cast<qint64>(p.integerAt(r, c)));
                }
            }
        }
        w.endArray();
    }
    w.endArray();
    w.endMap();
}

bool fail(QString& error, const QString& why)
{
    if (error.isEmpty())
        error = why.isEmpty() ? QStringLiteral("malformed value") : why;
    return false;
}

// Charges what the next value builds against the budget.
bool spend(qint64 elements, qint64 bytes, QString& error)
{
    DecodeBudget* b = t_budget;
    if (!b)
        return true;
    b->elements -= elements;
    b->bytes -= bytes;
    if (b->elements < 0)
        return fail(error, QStringLiteral("the request holds too many values"));
    if (b->bytes < 0)
        return fail(error, QStringLiteral("the request would take too much memory"));
    return true;
}

// Whether the budget leaves room for bytes (without spending them).
bool affordable(qint64 bytes)
{
    return !t_budget || t_budget->bytes >= bytes;
}

constexpr qint64 kValueBytes = qint64(sizeof(QVariant));
constexpr qint64 kCellBytes = 8;

// Moves past the current item; a failure (truncated input) gets a reason.
bool advance(QCborStreamReader& r, QString& error)
{
    if (r.next())
        return true;
    return fail(error, r.lastError().toString());
}

bool readText(QCborStreamReader& r, QString& out, QString& error)
{
    if (!r.isString())
        return fail(error, QStringLiteral("text expected"));
    out.clear();
    auto chunk = r.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        if (!spend(0, 2 * chunk.data.size(), error))
            return false;
        out += chunk.data;
        chunk = r.readString();
    }
    return chunk.status == QCborStreamReader::EndOfString || fail(error, QStringLiteral("broken text"));
}

bool readInt(QCborStreamReader& r, qint64& out, QString& error)
{
    if (r.isUnsignedInteger()) {
        const quint64 u = r.toUnsignedInteger();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return fail(error, QStringLiteral("integer out of range"));
        out = static_cast<qint64>(u);
    } else if (r.isNegativeInteger()) {
        const quint64 u = quint64(r.toNegativeInteger());
        if (u == 0 || u - 1 > quint64(std::numeric_limits<qint64>::max()))
            return fail(error, QStringLiteral("integer out of range"));
        out = -static_cast<qint64>(u - 1) - 1;
    } else {
        return fail(error, QStringLiteral("integer expected"));
    }
    return advance(r, error);
}

// Appends one cell read from the stream to the packet's current row.
bool readCell(QCborStreamReader& r, DataPacket& p, FieldType type, QString& error)
{
    if (!spend(1, kCellBytes, error))
        return false;
    if (r.isNull() || r.isUndefined()) {
        p.appendNull();
        return advance(r, error);
    }
    if (r.isString() && type != FieldType::Blob) {
        // Raw UTF-8 chunks straight into the column's text block, through
        // one buffer of the thread that keeps its memory from cell to cell.
        thread_local QByteArray t_cell;
        QByteArray& utf8 = t_cell;
        utf8.resize(0);
        qsizetype size = r.currentStringChunkSize();
        while (true) {
            if (size < 0)
                size = 0;
            if (!spend(0, size, error))
                return false;
            const qsizetype at = utf8.size();
            utf8.resize(at + size);
            auto res = r.readStringChunk(utf8.data() + at, size);
            if (res.status == QCborStreamReader::EndOfString) {
                utf8.resize(at);
                break;
            }
            if (res.status != QCborStreamReader::Ok)
                return fail(error, QStringLiteral("broken text cell"));
            utf8.resize(at + res.data);
            size = r.currentStringChunkSize();
        }
        p.appendText(utf8);
        return true;
    }
    if (r.isInteger()) {
        qint64 v = 0;
        if (!readInt(r, v, error))
            return false;
        p.appendInteger(v);
        return true;
    }
    if (r.isFloat() || r.isDouble() || r.isFloat16()) {
        const double v = r.isDouble() ? r.toDouble() : (r.isFloat() ? r.toFloat() : float(r.toFloat16()));
        p.appendFloat(v);
        return advance(r, error);
    }
    if (r.isBool()) {
        p.appendInteger(r.toBool() ? 1 : 0);
        return advance(r, error);
    }
    QVariant v;
    if (!readVariant(r, v, error, kMaxNesting - 1))
        return false;
    p.appendValue(v);
    return true;
}

bool readPacket(QCborStreamReader& r, QVariant& out, QString& error)
{
    if (!r.isMap() || !r.enterContainer())
        return fail(error, QStringLiteral("data packet map expected"));
    QList<FieldInfo> fields;
    bool haveFields = false;
    std::optional<DataPacket> packet;
    while (r.hasNext()) {
        QString key;
        if (!readText(r, key, error))
            return false;
        if (key == u"fields") {
            if (haveFields || !r.isArray() || !r.enterContainer())
                return fail(error, QStringLiteral("bad field list"));
            while (r.hasNext()) {
                if (!r.isArray() || !r.enterContainer())
                    return fail(error, QStringLiteral("bad field"));
                FieldInfo f;
                qint64 type = 0, size = 0, precision = 0, scale = 0;
                if (!readText(r, f.name, error) || !readInt(r, type, error) || !readInt(r, size, error)
                    || !readInt(r, precision, error) || !readInt(r, scale, error))
                    return false;
                if (type < 0 || type > 255 || size < 0 || size > (1 << 30) || precision < 0 || precision > 38
                    || scale < 0 || scale > Decimal::kMaxScale)
                    return fail(error, QStringLiteral("bad field description"));
                f.type = static_cast<FieldType>(type);
                f.size = int(size);
                f.precision = int(precision);
                f.scale = int(scale);
                fields.append(f);
                if (r.hasNext() || !r.leaveContainer())
                    return fail(error, QStringLiteral("bad field"));
            }
            if (!r.leaveContainer())
                return fail(error, QStringLiteral("bad field list"));
            haveFields = true;
        } else if (key == u"rows") {
            if (!haveFields || packet || !r.isArray())
                return fail(error, QStringLiteral("rows before fields"));
            packet.emplace(fields);
            if (r.isLengthKnown()) {
                // Never trust the announced count further than the bytes we hold.
                // A row takes at least one byte per cell and one for itself.
                const quint64 announced = r.length();
                const quint64 possible = quint64(std::max<qsizetype>(0, t_inputBytes - r.currentOffset()));
                const qint64 reserved = qint64(announced) * std::max<qsizetype>(1, fields.size()) * kCellBytes;
                if (announced <= possible / quint64(1 + fields.size()) && affordable(reserved))
                    packet->reserveRows(qsizetype(announced));
            }
            if (!r.enterContainer())
                return fail(error, QStringLiteral("bad rows"));
            while (r.hasNext()) {
                if (!r.isArray() || !r.enterContainer())
                    return fail(error, QStringLiteral("bad row"));
                packet->beginRow();
                for (const FieldInfo& f : fields) {
                    if (!r.hasNext())
                        return fail(error, QStringLiteral("row too short"));
                    if (!readCell(r, *packet, f.type, error))
                        return false;
                }
                if (r.hasNext() || !r.leaveContainer())
                    return fail(error, QStringLiteral("row too long"));
            }
            if (!r.leaveContainer())
                return fail(error, QStringLiteral("bad rows"));
        } else {
            return fail(error, QStringLiteral("unknown data packet entry"));
        }
    }
    if (!r.leaveContainer() || !haveFields)
        return fail(error, QStringLiteral("incomplete data packet"));
    if (!packet)
        packet.emplace(fields);
    out = QVariant::fromValue(*packet);
    return true;
}

} // namespace

DecodeBudget DecodeBudget::forPayload(qsizetype payloadBytes)
{
    DecodeBudget b;
    b.bytes = std::max<qint64>(kDecodeBudgetMinBytes, 2 * qint64(payloadBytes));
    return b;
}

DecodeBudgetScope::DecodeBudgetScope(DecodeBudget budget, qsizetype inputBytes)
    : m_budget(budget), m_outer(t_budget), m_outerInput(t_inputBytes)
{
    t_budget = &m_budget;
    t_inputBytes = inputBytes;
}

DecodeBudgetScope::~DecodeBudgetScope()
{
    t_budget = m_outer;
    t_inputBytes = m_outerInput;
}

void writeVariant(QCborStreamWriter& w, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        w.appendNull();
        return;
    }
    const QMetaType type = v.metaType();
    if (type == QMetaType::fromType<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        w.append(QCborTag(kTagDecimalFraction));
        w.startArray(2);
        w.append(static_cast<qint64>(-d.scale()));
        w.append(static_cast<qint64>(d.units()));
        w.endArray();
        return;
    }
    if (type == QMetaType::fromType<DataPacket>()) {
        writePacket(w, v.value<DataPacket>());
        return;
    }
    switch (type.id()) {
    case QMetaType::Bool:
        w.append(v.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        w.append(static_cast<qint64>(v.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        w.append(static_cast<quint64>(v.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        w.append(v.toDouble());
        return;
    case QMetaType::QString:
        w.append(v.toString());
        return;
    case QMetaType::QByteArray:
        w.append(v.toByteArray());
        return;
    case QMetaType::QDateTime:
        w.append(QCborTag(kTagEpochTime));
        w.append(static_cast<double>(v.toDateTime().toMSecsSinceEpoch()) / 1000.0);
        return;
    case QMetaType::QDate:
        w.append(QCborTag(kTagFullDate));
        w.append(v.toDate().toString(Qt::ISODate));
        return;
    case QMetaType::QStringList: {
        const QStringList list = v.toStringList();
        w.startArray(list.size());
        for (const QString& s : list)
            w.append(s);
        w.endArray();
        return;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = v.toList();
        w.startArray(list.size());
        for (const QVariant& item : list)
            writeVariant(w, item);
        w.endArray();
        return;
    }
    default:
        // Anything else travels as its text form.
        w.append(v.toString());
    }
}

QByteArray encodeVariant(const QVariant& v)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    writeVariant(w, v);
    return out;
}

bool readVariant(QCborStreamReader& r, QVariant& out, QString& error, int depth)
{
    if (depth > kMaxNesting)
        return fail(error, QStringLiteral("values nested too deeply"));
    if (!spend(1, kValueBytes, error))
        return false;
    switch (r.type()) {
    case QCborStreamReader::UnsignedInteger:
    case QCborStreamReader::NegativeInteger: {
        qint64 v = 0;
        if (!readInt(r, v, error))
            return false;
        out = static_cast<qlonglong>(v);
        return true;
    }
    case QCborStreamReader::ByteArray: {
        QByteArray bytes;
        auto chunk = r.readByteArray();
        while (chunk.status == QCborStreamReader::Ok) {
            if (!spend(0, chunk.data.size(), error))
                return false;
            bytes += chunk.data;
            chunk = r.readByteArray();
        }
        if (chunk.status != QCborStreamReader::EndOfString)
            return fail(error, QStringLiteral("broken byte string"));
        out = bytes;
        return true;
    }
    case QCborStreamReader::String: {
        QString s;
        if (!readText(r, s, error))
            return false;
        out = s;
        return true;
    }
    case QCborStreamReader::Array: {
        QVariantList list;
        if (!r.enterContainer())
            return fail(error, QStringLiteral("broken array"));
        while (r.hasNext()) {
            // Every element takes at least one byte: a reader that stops
            // moving (a broken stream) ends the array instead of filling memory.
            const qint64 before = r.currentOffset();
            QVariant item;
            if (!readVariant(r, item, error, depth + 1))
                return false;
            if (r.currentOffset() <= before || (t_inputBytes > 0 && list.size() >= t_inputBytes))
                return fail(error, QStringLiteral("broken array"));
            list.append(std::move(item));
        }
        if (!r.leaveContainer())
            return fail(error, QStringLiteral("broken array"));
        out = list;
        return true;
    }
    case QCborStreamReader::Tag: {
        const quint64 tag = quint64(r.toTag());
        if (!r.next())
            return fail(error, QStringLiteral("broken tag"));
        if (tag == kDataPacketTag)
            return readPacket(r, out, error);
        if (tag == kTagEpochTime) {
            double seconds = 0;
            if (r.isDouble())
                seconds = r.toDouble();
            else if (r.isFloat())
                seconds = r.toFloat();
            else if (r.isInteger()) {
                qint64 v = 0;
                if (!readInt(r, v, error))
                    return false;
                if (v < -kMaxEpochSeconds || v > kMaxEpochSeconds)
                    return fail(error, QStringLiteral("bad date-time"));
                out = QDateTime::fromSecsSinceEpoch(v);
                return true;
            } else
                return fail(error, QStringLiteral("bad date-time"));
            // Beyond some ten thousand years a date-time no longer converts back and forth.
            if (!std::isfinite(seconds) || std::fabs(seconds) > double(kMaxEpochSeconds))
                return fail(error, QStringLiteral("bad date-time"));
            out = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(seconds * 1000.0)));
            return advance(r, error);
        }
        if (tag == kTagFullDate) {
            QString text;
            if (!readText(r, text, error))
                return false;
            const QDate date = QDate::fromString(text, Qt::ISODate);
            if (!date.isValid())
                return fail(error, QStringLiteral("bad date"));
            out = date;
            return true;
        }
        if (tag == kTagDecimalFraction) {
            if (!r.isArray() || !r.enterContainer())
                return fail(error, QStringLiteral("bad decimal"));
            qint64 exponent = 0, units = 0;
            if (!readInt(r, exponent, error) || !readInt(r, units, error))
                return false;
            if (r.hasNext() || !r.leaveContainer() || exponent > 0 || -exponent > Decimal::kMaxScale)
                return fail(error, QStringLiteral("bad decimal"));
            out = QVariant::fromValue(Decimal(units, int(-exponent)));
            return true;
        }
        return fail(error, QStringLiteral("unsupported tag %1").arg(tag));
    }
    case QCborStreamReader::SimpleType:
        if (r.isBool()) {
            out = r.toBool();
            return advance(r, error);
        }
        if (r.isNull() || r.isUndefined()) {
            out = QVariant();
            return advance(r, error);
        }
        return fail(error, QStringLiteral("unsupported simple value"));
    case QCborStreamReader::Float16:
        out = double(float(r.toFloat16()));
        return advance(r, error);
    case QCborStreamReader::Float:
        out = double(r.toFloat());
        return advance(r, error);
    case QCborStreamReader::Double:
        out = r.toDouble();
        return advance(r, error);
    case QCborStreamReader::Map:
        return fail(error, QStringLiteral("maps are not values"));
    case QCborStreamReader::Invalid:
        return fail(error, r.lastError().toString());
    default:
        break;
    }
    return fail(error, QStringLiteral("unsupported value"));
}

bool decodeVariant(const QByteArray& bytes, QVariant& out, QString& error)
{
    QCborStreamReader r(bytes);
    t_inputBytes = bytes.size();
    const bool ok = readVariant(r, out, error);
    t_inputBytes = 0;
    if (!ok)
        return false;
    if (r.lastError() != QCborError::NoError)
        return fail(error, r.lastError().toString());
    if (r.currentOffset() != bytes.size())
        return fail(error, QStringLiteral("trailing bytes after the value"));
    return true;
}

} // namespace ledra::wire
