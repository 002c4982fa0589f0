/*
 * Turns QVariant values into CBOR bytes and back, with tags for decimals, dates, date-times and
 * data packets. writeVariant picks a form by the variant's type and appends it through CborOutput.
 * On the way back, readVariant takes one head with readHead and branches on its major type into
 * helpers, which call it again for array elements and for packet cells without a direct form.
 * Failures return false and keep the first reason in the error string passed along, so that string
 * should be empty on entry. A thread-local budget, installed by DecodeBudgetScope for its
 * lifetime, is charged as values are read; without a scope nothing is charged.
 */
#include "protocol/wire/VariantCodec.h"

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace ledra::wire {
namespace {

constexpr quint64 kTagEpochTime = 1;
constexpr quint64 kTagDecimalFraction = 4;
constexpr quint64 kTagFullDate = 1004;
constexpr qint64 kMaxEpochSeconds = 253402300799; // 9999-12-31 23:59:59 UTC

// The budget of the request being decoded on this thread, if any.
thread_local DecodeBudget* t_budget = nullptr;

// The value of a variant known to hold a T.
template <typename T> const T& held(const QVariant& v)
{
    // Nothing is converted or checked here: the variant's type must already have been matched to
    // exactly T, or the cast reads foreign memory. The reference lives no longer than the
    // variant's own value.
    return *static_cast<const T*>(v.constData());
}

// ---- data packets -------------------------------------------------------
// { "fields": [[name, type, size, precision, scale], ...], "rows": [[cell, ...], ...] }
// Cells are written by field type: decimals as integer units at the field's
// scale, dates as Julian day numbers, date-times as epoch milliseconds.

void writePacket(CborOutput& w, const DataPacket& p)
{
    w.tag(kDataPacketTag);
    w.map(2);
    w.text(QByteArrayView("fields"));
    w.array(quint64(p.fieldCount()));
    for (const FieldInfo& f : p.fields()) {
        // readPacket takes these five parts by position, so their number and order must change on
        // both sides together.
        w.array(5);
        w.text(f.name);
        w.integer(static_cast<qint64>(f.type));
        w.integer(static_cast<qint64>(f.size));
        w.integer(static_cast<qint64>(f.precision));
        w.integer(static_cast<qint64>(f.scale));
    }
    w.text(QByteArrayView("rows"));
    w.array(quint64(p.rowCount()));
    // Cells straight from the packet's storage: texts go out as the UTF-8
    // they are kept in, numbers as the integers they are kept as.
    const int n = p.fieldCount();
    std::vector<FieldType> types;
    for (const FieldInfo& f : p.fields())
        types.push_back(f.type);
    for (qsizetype r = 0; r < p.rowCount(); ++r) {
        w.array(quint64(n));
        for (int c = 0; c < n; ++c) {
            if (p.isNull(r, c)) {
                w.null();
                continue;
            }
            // The cell carries no type of its own beyond its CBOR kind; the field list written
            // before it gives the meaning. A decimal 12.34 in a column of scale 2 goes out as the
            // plain integer 1234, without the tag that writeVariant puts on a lone decimal.
            switch (types[std::size_t(c)]) {
            case FieldType::Float:
                w.real(p.floatAt(r, c));
                break;
            case FieldType::Boolean:
                w.boolean(p.integerAt(r, c) != 0);
                break;
            case FieldType::Blob:
                w.bytes(p.textAt(r, c));
                break;
            default:
                if (DataPacket::storesText(types[std::size_t(c)]))
                    w.text(p.textAt(r, c));
                else
                    // integer kinds, decimals as units, dates as day numbers,
                    // date-times as epoch milliseconds
                    w.integer(static_cast<qint64>(p.integerAt(r, c)));
            }
        }
    }
}

bool fail(QString& error, const QString& why)
{
    // The first message wins. The innermost reader fails first and names the precise cause, so
    // callers can pass their own general message through here on the way out without overwriting
    // it.
    if (error.isEmpty())
        error = why.isEmpty() ? QStringLiteral("malformed value") : why;
    return false;
}

[[gnu::noinline, gnu::cold]] bool overspent(const DecodeBudget& b, QString& error)
{
    // Both counters may have gone negative in the same charge; the element count is then the one
    // reported.
    if (b.elements < 0)
        return fail(error, QStringLiteral("the request holds too many values"));
    return fail(error, QStringLiteral("the request would take too much memory"));
}

// Charges what the next value builds against the budget.
inline bool spend(qint64 elements, qint64 bytes, QString& error)
{
    DecodeBudget* b = t_budget;
    if (!b)
        return true;
    // Charges are never given back, neither after a failure nor when readCell rewinds. A charge
    // that overdraws stays booked, so later charges in the same scope fail too.
    b->elements -= elements;
    b->bytes -= bytes;
    // Exactly zero left still passes; the budget is broken only below zero.
    if (b->elements < 0 || b->bytes < 0) [[unlikely]]
        return overspent(*b, error);
    return true;
}

// Whether the bytes are all ASCII (and so valid UTF-8), eight at a time.
bool isAscii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    // Gathers the bits of all bytes and tests them once at the end. Only the top bit of each byte
    // matters, so the byte order of the loaded words makes no difference, and a tail of fewer than
    // eight bytes can go into the lowest byte. The memcpy allows data at any alignment.
    quint64 high = 0;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; p != end; ++p)
        high |= quint8(*p);
    return (high & 0x8080808080808080ull) == 0;
}

// Whether the budget leaves room for bytes (without spending them).
bool affordable(qint64 bytes)
{
    return !t_budget || t_budget->bytes >= bytes;
}

constexpr qint64 kValueBytes = qint64(sizeof(QVariant));
constexpr qint64 kCellBytes = 8;

// A text's or byte string's bytes: one span for a definite string, the
// chunks gathered into the thread's buffer for an indefinite one.
bool readStringBytes(CborInput& in, const CborHead& head, QByteArrayView& out, QString& error)
{
    if (!head.indefinite) {
        // Compared as unsigned 64-bit before the cast to qsizetype, so a huge announced length is
        // refused instead of turning negative.
        if (head.value > quint64(in.left()))
            return fail(error, QStringLiteral("string runs past the end of the data"));
        out = in.take(qsizetype(head.value));
        return true;
    }
    // The view handed out for an indefinite string points into this buffer, which the next such
    // string on the thread overwrites. Callers must copy the bytes out before they read on, as
    // they all do here.
    thread_local QByteArray t_chunks;
    t_chunks.resize(0);
    for (;;) {
        if (in.atBreak()) {
            in.skip(1);
            out = t_chunks;
            return true;
        }
        CborHead chunk;
        if (!readHead(in, chunk, error))
            return false;
        // Chunks must be definite strings of the same major type as the opening head: a byte chunk
        // inside a text, or an indefinite string inside another, is refused.
        if (chunk.major != head.major || chunk.indefinite)
            return fail(error, QStringLiteral("broken string chunk"));
        if (chunk.value > quint64(in.left()))
            return fail(error, QStringLiteral("string runs past the end of the data"));
        t_chunks.append(in.take(qsizetype(chunk.value)));
    }
}

// A text after its head, checked to be UTF-8.
bool readTextAfterHead(CborInput& in, const CborHead& head, QString& out, QString& error)
{
    QByteArrayView utf8;
    if (!readStringBytes(in, head, utf8, error))
        return false;
    // Charged before the QString is built. It stores two bytes per UTF-16 unit, and a UTF-8 byte
    // never yields more than one unit, so twice the byte count is an upper bound: 10 ASCII letters
    // cost 20, and a three-byte character costs 6 though it fills 2.
    if (!spend(0, 2 * utf8.size(), error))
        return false;
    // For ASCII, Latin-1 and UTF-8 mean the same characters, so the validity check can be skipped.
    if (isAscii(utf8)) {
        out = QString::fromLatin1(utf8);
        return true;
    }
    if (!utf8.isValidUtf8())
        return fail(error, QStringLiteral("broken text"));
    out = QString::fromUtf8(utf8);
    return true;
}

bool readIntAfterHead(const CborHead& head, qint64& out, QString& error)
{
    if ((head.major != 0 && head.major != 1) || head.indefinite)
        return fail(error, QStringLiteral("integer expected"));
    // The one limit serves both signs. Major type 1 stores n for the value -1 - n, so 499 reads as
    // -500, and the largest n let through, 2^63 - 1, gives exactly the smallest qint64 without
    // overflow.
    if (head.value > quint64(std::numeric_limits<qint64>::max()))
        return fail(error, QStringLiteral("integer out of range"));
    out = head.major == 0 ? qint64(head.value) : -1 - qint64(head.value);
    return true;
}

bool readInt(CborInput& in, qint64& out, QString& error)
{
    CborHead head;
    return readHead(in, head, error) && readIntAfterHead(head, out, error);
}

// Reads the end of a container whose elements were all read.
bool endOfContainer(CborInput& in, qint64 left, QString& error, const QString& why)
{
    // Meant for containers read with a fixed number of hasNext calls that never asked for one
    // more. A definite container must then stand at 0; one above 0 holds surplus elements. An
    // indefinite one still stands at -1, and its break has to come next and is consumed here.
    if (left > 0)
        return fail(error, why);
    if (left < 0) {
        if (!in.atBreak())
            return fail(error, why);
        in.skip(1);
    }
    return true;
}

double halfToDouble(quint16 half)
{
    // Splits off five exponent bits and ten mantissa bits. A normal number is (1024 + mantissa) *
    // 2^(exponent - 25): 0x3e00 has exponent 15 and mantissa 512, so 1536 * 2^-10 = 1.5. Exponent
    // 0 has no implied leading bit, and 31 marks infinity or NaN.
    const int exponent = (half >> 10) & 0x1f;
    const int mantissa = half & 0x3ff;
    double v;
    if (exponent == 0)
        v = std::ldexp(mantissa, -24);
    else if (exponent != 31)
        v = std::ldexp(mantissa + 1024, exponent - 25);
    else
        v = mantissa == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    return (half & 0x8000) ? -v : v;
}

// A float of the head (half, single or double precision); false if the head
// is not one.
bool floatOf(const CborHead& head, double& out)
{
    if (head.major != 7 || head.indefinite)
        return false;
    // readHead has already put the float's raw bits into head.value in host order, so they only
    // need reinterpreting; memcpy does that without breaking the aliasing rules.
    switch (head.info) {
    case 25:
        out = halfToDouble(quint16(head.value));
        return true;
    case 26: {
        const quint32 bits = quint32(head.value);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        out = f;
        return true;
    }
    case 27: {
        const quint64 bits = head.value;
        std::memcpy(&out, &bits, sizeof out);
        return true;
    }
    default:
        return false;
    }
}

enum class Simple { False, True, Null, Other };

Simple simpleOf(const CborHead& head)
{
    // For info below 24 readHead copies info into value, so the switch sees the simple number
    // itself. From 24 on, value holds a following byte or float bits, which must not be mistaken
    // for 20 to 23.
    if (head.major != 7 || head.info >= 24)
        return Simple::Other;
    switch (head.value) {
    case 20:
        return Simple::False;
    case 21:
        return Simple::True;
    case 22:
    case 23: // undefined reads as null
        return Simple::Null;
    default:
        return Simple::Other;
    }
}

// Appends one cell read from the data to the packet's current row; a cell
// that is a container or tagged counts one level deeper than its packet.
bool readCell(CborInput& in, DataPacket& p, FieldType type, QString& error, int depth)
{
    if (!spend(1, kCellBytes, error))
        return false;
    // Remembered because the kinds not handled directly below are handed to readVariant, which has
    // to see the head again.
    const qsizetype at = in.offset();
    CborHead head;
    if (!readHead(in, head, error))
        return false;
    if (head.major == 3 && type != FieldType::Blob) {
        // The UTF-8 straight into the column's text block (as it always
        // was: the packet turns what is not UTF-8 into replacement
        // characters when the cell is read).
        QByteArrayView utf8;
        if (!readStringBytes(in, head, utf8, error) || !spend(0, utf8.size(), error))
            return false;
        p.appendText(utf8);
        return true;
    }
    if (head.major == 0 || head.major == 1) {
        qint64 v = 0;
        if (!readIntAfterHead(head, v, error))
            return false;
        p.appendInteger(v);
        return true;
    }
    double f = 0;
    if (floatOf(head, f)) {
        p.appendFloat(f);
        return true;
    }
    if (const Simple simple = simpleOf(head); simple != Simple::Other) {
        if (simple == Simple::Null)
            p.appendNull();
        else
            p.appendInteger(simple == Simple::True ? 1 : 0);
        return true;
    }
    // Byte strings, tagged values, arrays and a text in a Blob column end up here, as do
    // unsupported simple values, which readVariant refuses with its own message. The cell pays for
    // one element here and for another in readVariant.
    in.rewind(at);
    QVariant v;
    if (!readVariant(in, v, error, depth + 1))
        return false;
    p.appendValue(v);
    return true;
}

bool readPacket(CborInput& in, QVariant& out, QString& error, int depth)
{
    CborHead head;
    qint64 entries = 0;
    if (!readHead(in, head, error) || head.major != 5 || !containerLength(in, head, entries, error))
        return fail(error, QStringLiteral("data packet map expected"));
    QList<FieldInfo> fields;
    bool haveFields = false;
    std::optional<DataPacket> packet;
    while (hasNext(in, entries)) {
        QString key;
        if (!readText(in, key, error))
            return false;
        CborHead list;
        qint64 count = 0;
        if (key == u"fields") {
            // A second field list is refused even when it comes after the rows, since the packet
            // has by then been built on the first.
            if (haveFields || !readHead(in, list, error) || list.major != 4 || !containerLength(in, list, count, error))
                return fail(error, QStringLiteral("bad field list"));
            while (hasNext(in, count)) {
                CborHead item;
                qint64 parts = 0;
                if (!readHead(in, item, error) || item.major != 4 || !containerLength(in, item, parts, error))
                    return fail(error, QStringLiteral("bad field"));
                FieldInfo f;
                qint64 type = 0, size = 0, precision = 0, scale = 0;
                // Each hasNext both checks that a part is there and counts it off, so it has to
                // come directly before the read of that part. A field with fewer than five parts
                // stops the chain; one with more is caught by endOfContainer below.
                if (!hasNext(in, parts) || !readText(in, f.name, error) || !hasNext(in, parts) || !readInt(in, type, error)
                    || !hasNext(in, parts) || !readInt(in, size, error) || !hasNext(in, parts) || !readInt(in, precision, error)
                    || !hasNext(in, parts) || !readInt(in, scale, error))
                    return fail(error, QStringLiteral("bad field"));
                // Checked while still 64 bits wide, so that the casts below cannot cut off a large
                // number and let it pass as a small one.
                if (type < 0 || type > 255 || size < 0 || size > (1 << 30) || precision < 0 || precision > 38 || scale < 0
                    || scale > Decimal::kMaxScale)
                    return fail(error, QStringLiteral("bad field description"));
                f.type = static_cast<FieldType>(type);
                f.size = int(size);
                f.precision = int(precision);
                f.scale = int(scale);
                fields.append(f);
                if (!endOfContainer(in, parts, error, QStringLiteral("bad field")))
                    return false;
            }
            if (count < 0)
                return fail(error, QStringLiteral("bad field list"));
            haveFields = true;
        } else if (key == u"rows") {
            // Rows can only be read once the columns are known, so the order of the two entries
            // matters, and a packet that already exists means a second row list.
            if (!haveFields || packet || !readHead(in, list, error) || list.major != 4)
                return fail(error, QStringLiteral("rows before fields"));
            if (!containerLength(in, list, count, error))
                return fail(error, QStringLiteral("bad rows"));
            packet.emplace(fields);
            if (count > 0) {
                // A row takes at least one byte per cell and one for itself.
                const qint64 reserved = count * std::max<qsizetype>(1, fields.size()) * kCellBytes;
                // Decides only whether to reserve, not whether to accept. With 3 fields and 40
                // bytes left at most 40 / 4 = 10 rows can follow; a larger count gets no
                // reservation and fails when the data runs out. The budget is only asked, because
                // readCell charges the same 8 bytes for each cell as it arrives.
                if (count <= in.left() / (1 + fields.size()) && affordable(reserved))
                    packet->reserveRows(qsizetype(count));
            }
            while (hasNext(in, count)) {
                CborHead row;
                qint64 cells = 0;
                if (!readHead(in, row, error) || row.major != 4 || !containerLength(in, row, cells, error))
                    return fail(error, QStringLiteral("bad row"));
                packet->beginRow();
                // Driven by the field list and not by the length the row announces, so a row that
                // is accepted has exactly one cell per field.
                for (const FieldInfo& f : fields) {
                    if (!hasNext(in, cells))
                        return fail(error, QStringLiteral("row too short"));
                    if (!readCell(in, *packet, f.type, error, depth))
                        return false;
                }
                if (!endOfContainer(in, cells, error, QStringLiteral("row too long")))
                    return false;
            }
            if (count < 0)
                return fail(error, QStringLiteral("bad rows"));
        } else {
            return fail(error, QStringLiteral("unknown data packet entry"));
        }
    }
    // entries is still -1 when an indefinite map ran out of data before its break. A packet
    // without rows is valid and comes out with its fields alone.
    if (entries < 0 || !haveFields)
        return fail(error, QStringLiteral("incomplete data packet"));
    if (!packet)
        packet.emplace(fields);
    out = QVariant::fromValue(std::move(*packet));
    return true;
}

bool readArray(CborInput& in, const CborHead& head, QVariant& out, QString& error, int depth)
{
    qint64 count = 0;
    if (!containerLength(in, head, count, error))
        return false;
    // Filled locally and moved to out at the end, so a failure in the middle leaves the caller's
    // value as it was.
    QVariantList list;
    // Room for the announced elements, up to a bound: beyond it the list
    // grows as elements actually arrive.
    if (count > 0)
        list.reserve(qsizetype(std::min<qint64>(count, 1024)));
    while (hasNext(in, count)) {
        QVariant item;
        if (!readVariant(in, item, error, depth + 1))
            return false;
        list.append(std::move(item));
    }
    if (count < 0)
        return fail(error, QStringLiteral("broken array"));
    out = std::move(list);
    return true;
}

bool readTagged(CborInput& in, quint64 tag, QVariant& out, QString& error, int depth)
{
    // Has to branch off before the head below is read, since readPacket reads the map's head
    // itself.
    if (tag == kDataPacketTag)
        return readPacket(in, out, error, depth);
    CborHead head;
    if (!readHead(in, head, error))
        return false;
    if (tag == kTagEpochTime) {
        double seconds = 0;
        if (head.major == 0 || head.major == 1) {
            qint64 v = 0;
            if (!readIntAfterHead(head, v, error))
                return false;
            if (v < -kMaxEpochSeconds || v > kMaxEpochSeconds)
                return fail(error, QStringLiteral("bad date-time"));
            // Qt gives the result in local time. The moment is kept, while the zone or offset the
            // sender's value had is not on the wire.
            out = QDateTime::fromSecsSinceEpoch(v);
            return true;
        }
        // Half precision (info 25) is refused for times; single and double are accepted.
        if (!floatOf(head, seconds) || head.info == 25)
            return fail(error, QStringLiteral("bad date-time"));
        // Beyond some ten thousand years a date-time no longer converts back and forth.
        if (!std::isfinite(seconds) || std::fabs(seconds) > double(kMaxEpochSeconds))
            return fail(error, QStringLiteral("bad date-time"));
        // Rounding undoes the division by 1000 in writeVariant: most milliseconds have no exact
        // form as a fraction of a second, and plain truncation could come out one too low.
        out = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(seconds * 1000.0)));
        return true;
    }
    if (tag == kTagFullDate) {
        QString text;
        if (head.major != 3)
            return fail(error, QStringLiteral("text expected"));
        if (!readTextAfterHead(in, head, text, error))
            return false;
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return fail(error, QStringLiteral("bad date"));
        out = date;
        return true;
    }
    if (tag == kTagDecimalFraction) {
        qint64 parts = 0;
        if (head.major != 4 || !containerLength(in, head, parts, error))
            return fail(error, QStringLiteral("bad decimal"));
        qint64 exponent = 0, units = 0;
        if (!hasNext(in, parts) || !readInt(in, exponent, error) || !hasNext(in, parts) || !readInt(in, units, error))
            return fail(error, QStringLiteral("bad decimal"));
        if (!endOfContainer(in, parts, error, QStringLiteral("bad decimal")) || exponent > 0 || -exponent > Decimal::kMaxScale)
            return fail(error, QStringLiteral("bad decimal"));
        // The pair is [exponent, units], and the scale is the negated exponent: [-2, 1234] becomes
        // 1234 at scale 2, that is 12.34.
        out = QVariant::fromValue(Decimal(units, int(-exponent)));
        return true;
    }
    return fail(error, QStringLiteral("unsupported tag %1").arg(tag));
}

} // namespace

bool readHead(CborInput& in, CborHead& head, QString& error)
{
    if (in.atEnd())
        return fail(error, QStringLiteral("the data ends before the value"));
    // The top three bits are the major type, the low five the info. In 19 01 2c (hex) the first
    // byte gives major 0 and info 25, so two more bytes follow and the value is 300.
    const auto initial = quint8(*in.take(1).data());
    head.major = initial >> 5;
    head.info = initial & 0x1f;
    head.indefinite = false;
    if (head.info < 24) {
        head.value = head.info;
        return true;
    }
    if (head.info == 31) {
        // Strings and containers of unannounced length; a break outside
        // them is an error.
        if (head.major < 2 || head.major == 6 || head.major == 7)
            return fail(error, QStringLiteral("unexpected break or indefinite length"));
        head.indefinite = true;
        head.value = 0;
        return true;
    }
    if (head.info > 27)
        return fail(error, QStringLiteral("reserved length in the data"));
    // Info 24, 25, 26 and 27 stand for 1, 2, 4 and 8 following bytes. The shortest form is not
    // demanded: 18 05 (hex) reads as 5 just like 05.
    const qsizetype size = qsizetype(1) << (head.info - 24);
    if (in.left() < size)
        return fail(error, QStringLiteral("the data ends inside a value"));
    const QByteArrayView bytes = in.take(size);
    quint64 v = 0;
    for (const char c : bytes)
        v = (v << 8) | quint8(c);
    head.value = v;
    if (head.major == 7 && head.info == 24 && v < 32)
        return fail(error, QStringLiteral("unsupported simple value"));
    return true;
}

// A container's element count, never trusted beyond the bytes left: each
// element takes at least one byte. -1 for an indefinite container.
bool containerLength(CborInput& in, const CborHead& head, qint64& length, QString& error)
{
    if (head.indefinite) {
        length = -1;
        return true;
    }
    // A map's length counts pairs, and a pair takes at least two bytes: with 9 bytes left, 4
    // entries pass and 5 do not. Dividing the bytes left, instead of doubling the announced
    // length, cannot overflow.
    const quint64 perElement = head.major == 5 ? 2 : 1;
    if (head.value > quint64(in.left()) / perElement)
        return fail(error, QStringLiteral("container announces more elements than the data holds"));
    length = qint64(head.value);
    return true;
}

// Whether a container read so far has another element; consumes the break
// that ends an indefinite one.
bool hasNext(CborInput& in, qint64& left)
{
    // The element is counted off before it is read, so each true answer obliges the caller to read
    // exactly one element, or one key and its value in a map.
    if (left > 0) {
        --left;
        return true;
    }
    if (left == 0)
        return false;
    if (in.atBreak()) {
        in.skip(1);
        left = 0;
        return false;
    }
    // That -1 is how a caller tells a missing break from a proper end, so loops over hasNext have
    // to test for a negative count afterwards.
    return !in.atEnd(); // data that ends first leaves `left` at -1
}

bool readText(CborInput& in, QString& out, QString& error)
{
    CborHead head;
    if (!readHead(in, head, error))
        return false;
    if (head.major != 3)
        return fail(error, QStringLiteral("text expected"));
    return readTextAfterHead(in, head, out, error);
}

bool readVariant(CborInput& in, QVariant& out, QString& error, int depth)
{
    // Arrays and packet cells pass depth + 1, so this bounds the recursion and with it the stack
    // that nested input can use. A value at depth kMaxNesting itself is still read.
    if (depth > kMaxNesting)
        return fail(error, QStringLiteral("values nested too deeply"));
    // Paid before the head is looked at, so even a null or a one-byte integer costs a whole
    // QVariant. Texts and byte strings add their contents later.
    if (!spend(1, kValueBytes, error))
        return false;
    CborHead head;
    if (!readHead(in, head, error))
        return false;
    switch (head.major) {
    case 0:
    case 1: {
        qint64 v = 0;
        if (!readIntAfterHead(head, v, error))
            return false;
        out = static_cast<qlonglong>(v);
        return true;
    }
    case 2: {
        QByteArrayView bytes;
        if (!readStringBytes(in, head, bytes, error) || !spend(0, bytes.size(), error))
            return false;
        out = bytes.toByteArray();
        return true;
    }
    case 3: {
        QString s;
        if (!readTextAfterHead(in, head, s, error))
            return false;
        out = std::move(s);
        return true;
    }
    case 4:
        return readArray(in, head, out, error, depth);
    case 5:
        // A map is read only as the body of a data packet, where readPacket consumes its head, so
        // one that arrives here stands where a plain value belongs.
        return fail(error, QStringLiteral("maps are not values"));
    case 6:
        return readTagged(in, head.value, out, error, depth);
    default:
        break;
    }
    double f = 0;
    if (floatOf(head, f)) {
        out = f;
        return true;
    }
    switch (simpleOf(head)) {
    case Simple::False:
        out = false;
        return true;
    case Simple::True:
        out = true;
        return true;
    case Simple::Null:
        out = QVariant();
        return true;
    case Simple::Other:
        break;
    }
    return fail(error, QStringLiteral("unsupported simple value"));
}

DecodeBudget DecodeBudget::forPayload(qsizetype payloadBytes)
{
    DecodeBudget b;
    // Text is charged at two bytes per payload byte, which the factor keeps pace with. Small
    // values cost far more than the bytes they arrive in, so short payloads get the fixed minimum
    // instead.
    b.bytes = std::max<qint64>(kDecodeBudgetMinBytes, 2 * qint64(payloadBytes));
    return b;
}

DecodeBudget DecodeBudget::forStranger(qsizetype payloadBytes)
{
    DecodeBudget b;
    // A 1000-byte payload gets 2 * 1000 + 16384 = 18384 bytes and at most 1064 elements. Whichever
    // runs out first ends the decoding.
    b.bytes = 2 * qint64(payloadBytes) + 16 * 1024;
    b.elements = std::min<qint64>(kDecodeBudgetElements, qint64(payloadBytes) + 64);
    return b;
}

DecodeBudgetScope::DecodeBudgetScope(DecodeBudget budget)
    : m_budget(budget)
    , m_outer(t_budget)
{
    // The pointer leads into this object, so the scope has to stay where it is and end on the
    // thread that opened it, inner scopes before outer ones. An inner scope has a budget of its
    // own; what it spends is not taken from the outer one.
    t_budget = &m_budget;
}

DecodeBudgetScope::~DecodeBudgetScope()
{
    t_budget = m_outer;
}

void CborOutput::grow(qsizetype n)
{
    // Into the room the array has reserved first, then by half again.
    const qsizetype reserved = m_out.capacity() > m_out.size() ? m_out.capacity() : m_out.size() + m_out.size() / 2;
    // With 250 of 256 bytes used and 9 more wanted, an array without spare capacity goes to 384
    // and not to 259, so many small writes cause few reallocations. The array is thus usually
    // longer than what has been written; m_used marks the real end.
    m_out.resize(std::max({m_used + n, reserved, qsizetype(256)}));
    // Resizing may move the storage, so pointers from an earlier room call are void after this.
    m_data = m_out.data();
}

void CborOutput::head(int major, quint64 value)
{
    const auto initial = char(major << 5);
    if (value < 24) {
        *room(1) = char(initial | char(value));
        return;
    }
    // Uses the shortest form that holds the value: 200 takes one extra byte, 300 takes two (01 2c
    // in hex), most significant byte first.
    const int size = value <= 0xff ? 1 : value <= 0xffff ? 2 : value <= 0xffffffffull ? 4 : 8;
    char* out = room(1 + size);
    out[0] = char(initial | char(size == 1 ? 24 : size == 2 ? 25 : size == 4 ? 26 : 27));
    for (int i = 0; i < size; ++i)
        out[1 + i] = char(value >> (8 * (size - 1 - i)));
}

void CborOutput::real(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char* out = room(9);
    // Major type 7 with info 27, a double. Eight bytes are written even for whole numbers, so a
    // double reads back as a double and not as an integer.
    out[0] = char(0xfb);
    for (int i = 0; i < 8; ++i)
        out[1 + i] = char(bits >> (8 * (7 - i)));
}

void CborOutput::raw(int major, QByteArrayView bytes)
{
    head(major, quint64(bytes.size()));
    if (!bytes.isEmpty())
        std::memcpy(room(bytes.size()), bytes.data(), std::size_t(bytes.size()));
}

void CborOutput::text(QStringView s)
{
    // ASCII, the usual case, narrowed in place; anything else through UTF-8.
    const qsizetype start = m_used;
    // Assumes one byte per UTF-16 unit, which holds for ASCII alone. At the first other character
    // the length in this head is wrong, because "é" is one unit but two bytes, so m_used goes back
    // to the start and raw writes head and text anew.
    head(3, quint64(s.size()));
    char* out = room(s.size());
    for (const QChar c : s) {
        if (c.unicode() >= 0x80) {
            m_used = start;
            raw(3, s.toUtf8());
            return;
        }
        *out++ = char(c.unicode());
    }
}

void writeVariant(CborOutput& w, const QVariant& v)
{
    // The kinds a request or an answer is made of, read straight from the
    // variant; a variant of any of them is null only when empty.
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        w.null();
        return;
    // The width of an integer is not kept: whatever integer type went in, readVariant gives back a
    // qlonglong.
    case QMetaType::LongLong:
        w.integer(held<qlonglong>(v));
        return;
    case QMetaType::Int:
        w.integer(held<int>(v));
        return;
    case QMetaType::QString:
        w.text(QStringView(held<QString>(v)));
        return;
    case QMetaType::Double:
        w.real(held<double>(v));
        return;
    case QMetaType::Bool:
        w.boolean(held<bool>(v));
        return;
    case QMetaType::QVariantList: {
        const QVariantList& list = held<QVariantList>(v);
        w.array(quint64(list.size()));
        for (const QVariant& item : list)
            writeVariant(w, item);
        return;
    }
    default:
        break;
    }
    // Comes before the type checks below, so a variant that has a type but no value is sent as
    // null and not as that type's default.
    if (v.isNull()) {
        w.null();
        return;
    }
    const QMetaType type = v.metaType();
    // Compared by QMetaType because the ids of these two types are not compile-time constants and
    // cannot be case labels.
    if (type == QMetaType::fromType<Decimal>()) {
        const Decimal& d = held<Decimal>(v);
        w.tag(kTagDecimalFraction);
        w.array(2);
        // The exponent is the negated scale, so 12.34 goes out as [-2, 1234], which is what
        // readTagged expects.
        w.integer(static_cast<qint64>(-d.scale()));
        w.integer(static_cast<qint64>(d.units()));
        return;
    }
    if (type == QMetaType::fromType<DataPacket>()) {
        writePacket(w, held<DataPacket>(v));
        return;
    }
    switch (type.id()) {
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
        w.integer(static_cast<qint64>(v.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        w.unsignedInteger(static_cast<quint64>(v.toULongLong()));
        return;
    case QMetaType::Float:
        w.real(double(held<float>(v)));
        return;
    case QMetaType::QByteArray:
        w.bytes(held<QByteArray>(v));
        return;
    case QMetaType::QDateTime:
        w.tag(kTagEpochTime);
        // Seconds with the milliseconds as fraction: 1500 ms becomes 1.5. It goes out as a double
        // even for whole seconds; integer seconds are accepted when reading.
        w.real(static_cast<double>(held<QDateTime>(v).toMSecsSinceEpoch()) / 1000.0);
        return;
    case QMetaType::QDate:
        w.tag(kTagFullDate);
        w.text(QStringView(held<QDate>(v).toString(Qt::ISODate)));
        return;
    case QMetaType::QStringList: {
        const QStringList& list = held<QStringList>(v);
        // Reads back as a QVariantList of strings, not as a QStringList.
        w.array(quint64(list.size()));
        for (const QString& s : list)
            w.text(QStringView(s));
        return;
    }
    default:
        // Anything else travels as its text form.
        w.text(QStringView(v.toString()));
    }
}

qsizetype expectedBytes(const QVariant& v)
{
    if (v.metaType() != QMetaType::fromType<DataPacket>())
        return 256;
    const DataPacket& p = held<DataPacket>(v);
    // An estimate and no limit, since CborOutput grows past it when needed. On top of the stored
    // data it allows two bytes per cell and per row for heads, plus 1024 for the field list: 100
    // rows of 4 fields add 100 * 5 * 2 + 1024 = 2024.
    return qsizetype(p.storageBytes()) + p.rowCount() * (p.fieldCount() + 1) * 2 + 1024;
}

QByteArray encodeVariant(const QVariant& v)
{
    QByteArray out;
    {
        // The writer's scope closes before out is returned, because while it is at work the array
        // may be longer than the bytes written.
        CborOutput w(out);
        writeVariant(w, v);
    }
    return out;
}

bool decodeVariant(const QByteArray& bytes, QVariant& out, QString& error)
{
    CborInput in(bytes);
    if (!readVariant(in, out, error))
        return false;
    // The input must be one value and nothing more. By now out already holds the decoded value, so
    // callers have to go by the result and not by out.
    if (!in.atEnd())
        return fail(error, QStringLiteral("trailing bytes after the value"));
    return true;
}

} // namespace ledra::wire
