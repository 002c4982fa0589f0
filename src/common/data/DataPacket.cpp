/*
 * Keeps a table of typed cells column by column and builds it one cell at a time. beginRow puts a
 * cursor on the first column, then each append call fills the column under the cursor through
 * nextColumn, which moves the cursor on and counts the row at its last column. appendValue chooses
 * the conversion from the column's type and passes the result to a narrower append call; value
 * turns the stored form back into a QVariant. Copies of a packet share one Data block, and
 * beginRow, reserveRows and replaceCells detach from it before they change anything. The append
 * calls do not detach themselves: they rely on the beginRow before them.
 */
#include "common/data/DataPacket.h"

#include "common/numeric/Decimal.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <algorithm>
#include <string>
#include <stdexcept>

namespace ledra {

// Tells which vector of a Column holds its values; the others stay empty.
enum class StorageKind { Integer, Float, Text };

// The default branch takes in whole numbers, Boolean, Decimal, Currency and the date and time
// types, since all of them are kept as one 64-bit integer. A new field type lands there too unless
// it gets a case of its own.
static StorageKind storageOf(FieldType t)
{
    switch (t) {
    case FieldType::Float:
        return StorageKind::Float;
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::Unknown:
        return StorageKind::Text;
    default:
        return StorageKind::Integer;
    }
}

// A Currency field ignores its own scale and uses the fixed money scale. Writing and reading both
// go through here, so the stored units and their scale agree.
static int scaleOf(const FieldInfo& f)
{
    return f.type == FieldType::Currency ? Decimal::kMoneyScale : f.scale;
}

// The cells of one field. A null cell still takes a placeholder in the value vector, so that a row
// number indexes the values and the null flags alike.
struct DataPacket::Column {
    FieldInfo info;
    StorageKind kind = StorageKind::Text;
    std::vector<std::int64_t> ints;
    std::vector<double> floats;
    // UTF-8 (or raw bytes for blobs) of all cells: a plain string, whose
    // append is a capacity check and a copy (a QByteArray's is a call of
    // its generic insert per cell).
    std::string text;
    // Cells "ab", "" and "cde" give the text "abcde" and the ends 2, 2, 5. A cell starts where the
    // one before it ends, and the first at 0.
    std::vector<std::uint32_t> ends; // end offset of each cell in text
    // Empty while the column holds no null (the usual case: a cell set
    // costs no flag then); from the first null on, one flag a cell.
    std::vector<bool> nulls;

    // While a row is being built, the columns left of the cursor hold one cell more than the
    // others, so this can differ from the packet's row count.
    std::size_t cells() const
    {
        switch (kind) {
        case StorageKind::Integer:
            return ints.size();
        case StorageKind::Float:
            return floats.size();
        case StorageKind::Text:
            return ends.size();
        }
        return 0;
    }
    // Does not check the row; nullAt is the checked form.
    bool isNull(std::size_t row) const { return !nulls.empty() && nulls[row]; }
    // The negative test comes before the cast, which would turn -1 into a huge unsigned number.
    bool nullAt(qsizetype row) const
    {
        if (row < 0 || std::size_t(row) >= cells())
            throw std::out_of_range("data packet row out of range");
        return isNull(std::size_t(row));
    }
    // Follows the push of a value. With no null in the column yet there is no flag to add.
    void markSet()
    {
        if (!nulls.empty())
            nulls.push_back(false);
    }
    // Makes room for the cells but not for the bytes of a text column, whose length is not known
    // from the row count.
    void reserve(qsizetype n)
    {
        if (!nulls.empty())
            nulls.reserve(n);
        switch (kind) {
        case StorageKind::Integer:
            ints.reserve(n);
            break;
        case StorageKind::Float:
            floats.reserve(n);
            break;
        case StorageKind::Text:
            ends.reserve(n);
            break;
        }
    }
    void pushText(const char* bytes, std::size_t n)
    {
        text.append(bytes, n);
        ends.push_back(static_cast<std::uint32_t>(text.size()));
    }
    // The flags are filled in before the placeholder is pushed, because cells() must count just
    // the earlier cells. After three set cells the first null makes the flags false, false, false,
    // true.
    void pushNull()
    {
        if (nulls.empty())
            nulls.assign(cells(), false);
        nulls.push_back(true);
        switch (kind) {
        case StorageKind::Integer:
            ints.push_back(0);
            break;
        case StorageKind::Float:
            floats.push_back(0);
            break;
        case StorageKind::Text:
            // Repeating the last end gives the null cell a length of zero, so the cell after it
            // still starts at the right byte.
            ends.push_back(static_cast<std::uint32_t>(text.size()));
            break;
        }
    }
};

// The block that copies of a packet share. rows counts a row once its last column has been
// reached.
struct DataPacket::Data {
    QList<FieldInfo> fields;
    std::vector<Column> columns;
    qsizetype rows = 0;
    int cursor = 0; // next column of the row being built
};

DataPacket::DataPacket()
    : DataPacket(QList<FieldInfo>{})
{
}

DataPacket::DataPacket(QList<FieldInfo> fields)
    : d(std::make_shared<Data>())
{
    d->fields = std::move(fields);
    d->columns.resize(d->fields.size());
    for (int i = 0; i < d->fields.size(); ++i) {
        d->columns[i].info = d->fields[i];
        d->columns[i].kind = storageOf(d->fields[i].type);
    }
    // A cursor equal to the column count means that no row is open, so an append without beginRow
    // throws.
    d->cursor = static_cast<int>(d->columns.size()); // no row open
}

// Copying takes a share of the Data block and copies no cells.
DataPacket::DataPacket(const DataPacket&) = default;
DataPacket& DataPacket::operator=(const DataPacket&) = default;
// A moved-from packet has no Data block left and must be assigned to before it is used again.
DataPacket::DataPacket(DataPacket&&) noexcept = default;
DataPacket& DataPacket::operator=(DataPacket&&) noexcept = default;
DataPacket::~DataPacket() = default;

// Copies the whole block, cursor included, when another packet shares it. References into the old
// block do not follow, so they have to be taken after this call.
void DataPacket::detach()
{
    if (d.use_count() > 1)
        d = std::make_shared<Data>(*d);
}

const QList<FieldInfo>& DataPacket::fields() const
{
    return d->fields;
}
int DataPacket::fieldCount() const
{
    return static_cast<int>(d->fields.size());
}
qsizetype DataPacket::rowCount() const
{
    return d->rows;
}

// With duplicate names the first field wins.
int DataPacket::fieldIndex(QStringView name) const
{
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A column out of range throws from at(), a negative one too, as it becomes a huge index.
bool DataPacket::isNull(qsizetype row, int column) const
{
    return d->columns.at(column).nullAt(row);
}

// nullAt also checks the row, which is why the vectors below are indexed without a check.
QVariant DataPacket::value(qsizetype row, int column) const
{
    const Column& c = d->columns.at(column);
    if (c.nullAt(row))
        return {};
    switch (c.kind) {
    case StorageKind::Float:
        return c.floats[row];
    case StorageKind::Text: {
        const std::uint32_t begin = row == 0 ? 0 : c.ends[row - 1];
        const std::uint32_t end = c.ends[row];
        if (c.info.type == FieldType::Blob)
            return QByteArray(c.text.data() + begin, end - begin);
        return QString::fromUtf8(c.text.data() + begin, end - begin);
    }
    case StorageKind::Integer:
        break;
    }
    const std::int64_t v = c.ints[row];
    switch (c.info.type) {
    case FieldType::Boolean:
        return v != 0;
    case FieldType::Decimal:
    case FieldType::Currency:
        // The stored integer is a count of units: 12345 at scale 2 is 123.45.
        return QVariant::fromValue(Decimal(v, scaleOf(c.info)));
    case FieldType::Date:
        return QDate::fromJulianDay(v);
    case FieldType::DateTime:
    case FieldType::Time:
        // A Time field shares the DateTime form, so it comes back as a full QDateTime.
        return QDateTime::fromMSecsSinceEpoch(v);
    default:
        return static_cast<qlonglong>(v);
    }
}

bool DataPacket::storesText(FieldType type)
{
    return storageOf(type) == StorageKind::Text;
}

// The view points into the packet's own text and holds until the packet is changed or destroyed. A
// blob comes out as its raw bytes.
QByteArrayView DataPacket::textAt(qsizetype row, int column) const
{
    const Column& c = d->columns.at(column);
    if (c.kind != StorageKind::Text)
        return {};
    const std::uint32_t begin = row == 0 ? 0 : c.ends.at(row - 1);
    return QByteArrayView(c.text.data() + begin, c.ends.at(row) - begin);
}

// A column of another kind gives 0 without a look at the row. A null also reads as 0, so a caller
// that must tell them apart asks isNull.
std::int64_t DataPacket::integerAt(qsizetype row, int column) const
{
    const Column& c = d->columns.at(column);
    return c.kind == StorageKind::Integer ? c.ints.at(row) : 0;
}

double DataPacket::floatAt(qsizetype row, int column) const
{
    const Column& c = d->columns.at(column);
    return c.kind == StorageKind::Float ? c.floats.at(row) : 0.0;
}

// The value is converted once, by appending it to a packet of one row and one column with the same
// field, and the stored result is then copied into the cells.
void DataPacket::replaceCells(int column, const QVariant& value)
{
    DataPacket one(QList<FieldInfo>{d->fields.at(column)});
    one.beginRow();
    one.appendValue(value);
    const Column& to = one.d->columns.front();
    const bool toNull = to.isNull(0);
    // The conversion is finished by now, so an exception from it leaves this packet as it was. The
    // column reference below must come after detach, or it would point into the shared block.
    detach();
    Column& c = d->columns.at(std::size_t(column));
    const std::size_t n = c.cells();
    switch (c.kind) {
    case StorageKind::Integer:
        for (std::size_t r = 0; r < n; ++r)
            if (!c.isNull(r))
                c.ints[r] = to.ints.front(); // 0 when the value made a null, as a null cell holds
        break;
    case StorageKind::Float:
        for (std::size_t r = 0; r < n; ++r)
            if (!c.isNull(r))
                c.floats[r] = to.floats.front();
        break;
    case StorageKind::Text: {
        // A null cell holds no bytes: the text is every other cell's value in turn.
        std::string text;
        text.reserve(n * (toNull ? 0 : to.text.size()));
        for (std::size_t r = 0; r < n; ++r) {
            // Replacing "a", null, "bc" with "xyz" gives the text "xyzxyz" and the ends 3, 3, 6.
            if (!c.isNull(r) && !toNull)
                text.append(to.text);
            c.ends[r] = static_cast<std::uint32_t>(text.size());
        }
        c.text = std::move(text);
        break;
    }
    }
    // The set cells turn null along with the value, and the others were null already, so the whole
    // column is flagged.
    if (toNull)
        c.nulls.assign(n, true);
}

// Both limits are clamped, so a range outside the packet gives fewer rows or none: of 10 rows, 5
// from row 8 on are rows 8 and 9.
DataPacket DataPacket::rows(qsizetype from, qsizetype count) const
{
    from = std::clamp<qsizetype>(from, 0, d->rows);
    const qsizetype end = from + std::clamp<qsizetype>(count, 0, d->rows - from);
    // The whole range shares the storage instead of copying it.
    if (from == 0 && end == d->rows)
        return *this;
    DataPacket out(d->fields);
    out.d->rows = end - from;
    for (std::size_t i = 0; i < d->columns.size(); ++i) {
        const Column& src = d->columns[i];
        Column& dst = out.d->columns[i];
        if (!src.nulls.empty())
            dst.nulls.assign(src.nulls.begin() + from, src.nulls.begin() + end);
        switch (src.kind) {
        case StorageKind::Integer:
            dst.ints.assign(src.ints.begin() + from, src.ints.begin() + end);
            break;
        case StorageKind::Float:
            dst.floats.assign(src.floats.begin() + from, src.floats.begin() + end);
            break;
        case StorageKind::Text: {
            // The slice's ends are counted from its own first byte. With ends 2, 2, 5, 9 and rows
            // 2 to 3, base is 2 and last is 9: 7 bytes are copied and the new ends are 3 and 7.
            const std::uint32_t base = from == 0 ? 0 : src.ends[from - 1];
            const std::uint32_t last = end == 0 ? 0 : src.ends[end - 1];
            dst.text.assign(src.text, base, last - base);
            dst.ends.reserve(end - from);
            for (qsizetype r = from; r < end; ++r)
                dst.ends.push_back(src.ends[r] - base);
            break;
        }
        }
    }
    return out;
}

QVariantList DataPacket::row(qsizetype r) const
{
    QVariantList out;
    out.reserve(fieldCount());
    for (int c = 0; c < fieldCount(); ++c)
        out.append(value(r, c));
    return out;
}

// The number is the total to make room for, not an addition to the rows already held.
void DataPacket::reserveRows(qsizetype rows)
{
    detach();
    for (Column& c : d->columns)
        c.reserve(rows);
}

// Throws when the row before still lacks cells, as its columns would then differ in length.
void DataPacket::beginRow()
{
    detach();
    if (d->cursor < static_cast<int>(d->columns.size()))
        throw std::logic_error("data packet row not complete");
    // Without columns no append will ever complete the row, so it is counted here.
    if (d->columns.empty()) {
        ++d->rows;
        return;
    }
    d->cursor = 0;
}

// The caller must push exactly one cell into the column returned: the cursor has moved on, and the
// last column has already counted the row.
DataPacket::Column& DataPacket::nextColumn()
{
    Data& data = *d;
    const int width = static_cast<int>(data.columns.size());
    if (data.cursor >= width)
        throw std::logic_error("data packet row has too many cells");
    Column& c = data.columns[std::size_t(data.cursor)];
    if (++data.cursor == width)
        ++data.rows;
    return c;
}

void DataPacket::appendNull()
{
    nextColumn().pushNull();
}

// For a Decimal or Currency column v is already in units of the field's scale and is stored
// unscaled. A text column gets its digits.
void DataPacket::appendInteger(std::int64_t v)
{
    Column& c = nextColumn();
    switch (c.kind) {
    case StorageKind::Integer:
        c.ints.push_back(v);
        break;
    case StorageKind::Float:
        c.floats.push_back(static_cast<double>(v));
        break;
    case StorageKind::Text: {
        const QByteArray digits = QByteArray::number(static_cast<qlonglong>(v));
        c.pushText(digits.constData(), std::size_t(digits.size()));
        break;
    }
    }
    c.markSet();
}

// Decimal and Currency columns convert v to units at their scale; other integer columns drop the
// fraction, so 2.9 becomes 2.
void DataPacket::appendFloat(double v)
{
    Column& c = nextColumn();
    switch (c.kind) {
    case StorageKind::Float:
        c.floats.push_back(v);
        break;
    case StorageKind::Integer:
        if (c.info.type == FieldType::Decimal || c.info.type == FieldType::Currency)
            c.ints.push_back(Decimal::fromDouble(v, scaleOf(c.info)).units());
        else
            c.ints.push_back(static_cast<std::int64_t>(v));
        break;
    case StorageKind::Text: {
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is written as
        // 0.3.
        const QByteArray digits = QByteArray::number(v, 'g', 15);
        c.pushText(digits.constData(), std::size_t(digits.size()));
        break;
    }
    }
    c.markSet();
}

void DataPacket::appendText(QByteArrayView utf8)
{
    // Looks at the column without moving the cursor, since appendValue moves it. The two do not
    // call each other in a circle: appendValue comes back here for text columns alone.
    if (d->cursor < static_cast<int>(d->columns.size()) && d->columns[d->cursor].kind != StorageKind::Text) {
        // A text for a typed column: convert it like any other value.
        appendValue(QString::fromUtf8(utf8));
        return;
    }
    Column& c = nextColumn();
    c.pushText(utf8.data(), std::size_t(utf8.size()));
    c.markSet();
}

// Each path ends in one append call, so a value that does not convert still fills its cell and the
// row stays aligned.
void DataPacket::appendValue(const QVariant& v)
{
    if (v.isNull()) {
        appendNull();
        return;
    }
    // Needed before the column is looked up below; nextColumn would throw too late for that.
    if (d->cursor >= static_cast<int>(d->columns.size()))
        throw std::logic_error("data packet row has too many cells");
    const Column& c = d->columns[d->cursor];
    const FieldType type = c.info.type;
    bool ok = true;
    switch (c.kind) {
    case StorageKind::Text:
        // A blob keeps its bytes as they are; the other text types are stored as UTF-8.
        if (type == FieldType::Blob)
            appendText(v.toByteArray());
        else
            appendText(v.toString().toUtf8());
        return;
    case StorageKind::Float: {
        double x = 0;
        if (v.metaType() == QMetaType::fromType<Decimal>())
            x = v.value<Decimal>().toDouble();
        else
            x = v.toDouble(&ok);
        if (!ok)
            return appendNull();
        return appendFloat(x);
    }
    case StorageKind::Integer:
        break;
    }
    switch (type) {
    case FieldType::Decimal:
    case FieldType::Currency: {
        std::optional<Decimal> dec;
        // A Decimal keeps its exact value and a floating-point number is converted at the field's
        // scale. Anything else is parsed from its text, whole numbers included: 12 at scale 2 is
        // stored as 1200 units.
        if (v.metaType() == QMetaType::fromType<Decimal>())
            dec = v.value<Decimal>();
        else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
            dec = Decimal::fromDouble(v.toDouble(), scaleOf(c.info));
        else
            dec = Decimal::parse(v.toString());
        if (!dec)
            return appendNull();
        return appendInteger(dec->unitsAt(scaleOf(c.info)));
    }
    case FieldType::Date: {
        const QDate date = v.toDate();
        if (!date.isValid())
            return appendNull();
        return appendInteger(date.toJulianDay());
    }
    case FieldType::DateTime:
    case FieldType::Time: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return appendNull();
        return appendInteger(dt.toMSecsSinceEpoch());
    }
    case FieldType::Boolean:
        // toBool reports no failure, so a text becomes true or false here and not null.
        return appendInteger(v.toBool() ? 1 : 0);
    default: {
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            return appendNull();
        return appendInteger(n);
    }
    }
}

// Cells beyond the field count are ignored.
void DataPacket::appendRow(const QVariantList& cells)
{
    beginRow();
    const int n = fieldCount();
    for (int i = 0; i < n; ++i)
        appendValue(i < cells.size() ? cells[i] : QVariant());
}

std::size_t DataPacket::storageBytes() const
{
    std::size_t bytes = 0;
    // Counts capacity rather than size, so reserved room is included. A vector<bool> takes one bit
    // a flag.
    for (const Column& c : d->columns)
        bytes += c.ints.capacity() * 8 + c.floats.capacity() * 8 + c.text.capacity() + c.ends.capacity() * 4 + c.nulls.capacity() / 8;
    return bytes;
}

// Compares the field lists first, with case in the names, then the cells by value. Unused capacity
// or flags that mark no null make no difference.
bool DataPacket::operator==(const DataPacket& other) const
{
    if (rowCount() != other.rowCount() || fieldCount() != other.fieldCount())
        return false;
    for (int c = 0; c < fieldCount(); ++c) {
        const FieldInfo& a = d->fields[c];
        const FieldInfo& b = other.d->fields[c];
        if (a.name != b.name || a.type != b.type || a.size != b.size || a.precision != b.precision || a.scale != b.scale)
            return false;
    }
    for (qsizetype r = 0; r < rowCount(); ++r)
        if (row(r) != other.row(r))
            return false;
    return true;
}

} // namespace ledra
