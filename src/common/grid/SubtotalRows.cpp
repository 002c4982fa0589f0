/*
 * Turns a table sorted by class into a new one with headings, subtotals and a grand total.
 * BuildSubtotalDataSet checks the field names, maps source columns to result columns and hands
 * both maps to a SubtotalBuilder, which walks the rows once from top to bottom. Each group fills
 * its own list of Accumulators, and the grand totals are built from those group sums, not from the
 * cells. Summed columns, group sums and totals are parallel lists that share one index order. A
 * bad cell or an overflow leaves by exception, so no partial result is returned.
 */
#include "common/grid/SubtotalRows.h"

#include "common/format/Converted.h"
#include "common/numeric/Decimal.h"
#include "common/routines/TrimText.h"

#include <limits>

namespace ledra::grid {
namespace {

const QString kSubtotalLabel = QStringLiteral("小计");
const QString kTotalLabel = QStringLiteral("合计");

// How a summed column adds: by the type of its column.
enum class SumKind { None, Integer, Float, Exact };

// Decides by the column's declared type, not by its cells. ULong and ULongLong can hold values
// above the qint64 range and end as None.
SumKind sumKindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return SumKind::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
        return SumKind::Float;
    default:
        // The id of a custom type such as Decimal is assigned at run time, so it cannot be a case
        // label and is compared here.
        return type == QMetaType::fromType<Decimal>() ? SumKind::Exact : SumKind::None;
    }
}

// Judges a cell, so it accepts more than sumKindOf does for a column: a cell may hold another type
// than its column declares, such as a ULong value in an Int column. Bool is not listed, and the
// readers refuse it.
bool isIntegerType(QMetaType type)
{
    return sumKindOf(type) == SumKind::Integer || type.id() == QMetaType::ULong || type.id() == QMetaType::ULongLong
        || type.id() == QMetaType::Char || type.id() == QMetaType::SChar || type.id() == QMetaType::UChar;
}

bool isFloatType(QMetaType type)
{
    return type.id() == QMetaType::Float || type.id() == QMetaType::Double;
}

bool isTextType(QMetaType type)
{
    return type.id() == QMetaType::QString || type.id() == QMetaType::QByteArray;
}

QString cellText(const QVariant& cell)
{
    return cell.metaType() == QMetaType::fromType<Decimal>() ? cell.value<Decimal>().toString() : cell.toString();
}

[[noreturn]] void throwNotInteger(const QVariant& cell)
{
    throw SubtotalError(invalidIntegerMessage(cellText(cell)));
}

// readExact ends with this call and has no return after it, so this function must throw on every
// path.
[[noreturn]] void throwNotNumber(const QVariant& cell)
{
    throw SubtotalError(invalidFloatMessage(cellText(cell)));
}

// One sum of one summed column: a group's or the grand total.
class Accumulator {
public:
    explicit Accumulator(SumKind kind)
        : m_kind(kind)
    {
    }

    // Converts by the column's kind, whatever the cell's type: the text " 12 " in an integer
    // column adds 12, while the double 1.5 there throws. Only invalid or null cells are skipped; a
    // text of blanks in an integer or floating-point column throws.
    void addCell(const QVariant& cell)
    {
        if (m_kind == SumKind::None || !cell.isValid() || cell.isNull())
            return;
        switch (m_kind) {
        case SumKind::Integer:
            addInteger(readInteger(cell));
            break;
        case SumKind::Float:
            m_float += readFloat(cell);
            break;
        case SumKind::Exact:
            m_exact += readExact(cell);
            break;
        case SumKind::None:
            break;
        }
    }

    // Adds all three parts without looking at the kind. That works because addCell feeds only the
    // part that belongs to m_kind, and both accumulators stand for the same summed column.
    void addTotal(const Accumulator& other)
    {
        addInteger(other.m_integer);
        m_float += other.m_float;
        m_exact += other.m_exact;
    }

    // The sum as a cell of a column of the given type; empty when not summed.
    QVariant value(QMetaType type) const
    {
        switch (m_kind) {
        case SumKind::Integer: {
            // Kept in the column's type when it fits there, else as a 64-bit value.
            const QVariant wide(static_cast<qlonglong>(m_integer));
            // A conversion can narrow the value and still report success, so the result is read
            // back and compared. In a Short column 20000 + 20000 gives 40000, which a short cannot
            // hold, so the 64-bit value is returned.
            QVariant typed = wide;
            if (typed.convert(type) && typed.toLongLong() == m_integer)
                return typed;
            return wide;
        }
        case SumKind::Float: {
            // The running sum stays long double until here; it is rounded to double, and once more
            // if the column is Float.
            QVariant typed(static_cast<double>(m_float));
            typed.convert(type);
            return typed;
        }
        case SumKind::Exact:
            return QVariant::fromValue(m_exact);
        case SumKind::None:
            break;
        }
        return {};
    }

private:
    void addInteger(qint64 value)
    {
        // Signed overflow would be undefined with a plain addition. The exception is no
        // SubtotalError, so a handler for that type alone does not catch it.
        if (__builtin_add_overflow(m_integer, value, &m_integer))
            throw std::overflow_error("integer subtotal out of range");
    }

    static qint64 readInteger(const QVariant& cell)
    {
        // Stays false for a type that neither branch takes, such as a double or a Decimal, so such
        // cells end in the same throw as unreadable text.
        bool ok = false;
        qint64 value = 0;
        if (isIntegerType(cell.metaType()))
            value = cell.toLongLong(&ok);
        else if (isTextType(cell.metaType()))
            value = cell.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throwNotInteger(cell);
        return value;
    }

    static long double readFloat(const QVariant& cell)
    {
        const QMetaType type = cell.metaType();
        if (type == QMetaType::fromType<Decimal>())
            return static_cast<long double>(cell.value<Decimal>().toDouble());
        bool ok = false;
        double value = 0;
        if (isIntegerType(type) || isFloatType(type))
            value = cell.toDouble(&ok);
        else if (isTextType(type))
            value = cell.toString().trimmed().toDouble(&ok);
        if (!ok)
            throwNotNumber(cell);
        return value;
    }

    // Exact columns take decimals, integers and decimal texts; a floating-point
    // cell is refused rather than rounded into the sum.
    static Decimal readExact(const QVariant& cell)
    {
        const QMetaType type = cell.metaType();
        if (type == QMetaType::fromType<Decimal>())
            return cell.value<Decimal>();
        if (isIntegerType(type))
            return Decimal::fromInt(readInteger(cell));
        // The text goes to Decimal::parse untrimmed, unlike in the other two readers; a text it
        // refuses falls through to the throw below.
        if (isTextType(type))
            if (const std::optional<Decimal> parsed = Decimal::parse(cell.toString()))
                return *parsed;
        throwNotNumber(cell);
    }

    SumKind m_kind;
    qint64 m_integer = 0;
    long double m_float = 0;
    Decimal m_exact;
};

// Blanks and control characters at both ends go; ASCII letters fold to lower
// case and every other character stays as it is.
QString classKey(const QVariant& cell)
{
    // " Ab1 " becomes "ab1" and so joins a run of "AB1". The key is only compared, never written
    // to the result.
    QString key = trimText(cell.toString()).toString();
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}

// Both positions are kept because dropping the class columns shifts the rest: with id, name, qty,
// price, where id and name are the class columns, price is source 3 and result 1.
struct SummedColumn {
    qsizetype source; // column in the source
    qsizetype result; // column in the result
    SumKind kind;
};

// Good for one run, since run moves the result out. The source is held by reference and must
// outlive the builder. Column positions must be valid and at least one result column must exist,
// which BuildSubtotalDataSet ensures.
class SubtotalBuilder {
public:
    SubtotalBuilder(const RowTable& source, qsizetype classId, qsizetype className, QList<qsizetype> resultToSource,
                    QList<SummedColumn> summed)
        : m_source(source)
        , m_classId(classId)
        , m_className(className)
        , m_resultToSource(std::move(resultToSource))
        , m_summed(std::move(summed))
    {
        // Reads the member, because the constructor's parameter has already been moved from.
        for (qsizetype i : m_resultToSource)
            m_result.columns.append(source.columns[i]);
    }

    RowTable run()
    {
        QList<Accumulator> totals = freshAccumulators();
        qsizetype row = 0;
        // The starting row always matches its own key, so appendGroup moves on by at least one row
        // and the loop ends.
        while (row < m_source.rows.size())
            row = appendGroup(row, totals);
        if (!m_source.rows.isEmpty())
            appendSumRow(kTotalLabel, totals);
        return std::move(m_result);
    }

private:
    QList<Accumulator> freshAccumulators() const
    {
        QList<Accumulator> list;
        list.reserve(m_summed.size());
        for (const SummedColumn& column : m_summed)
            list.append(Accumulator(column.kind));
        return list;
    }

    QVariantList emptyRow() const { return QVariantList(m_result.columns.size()); }

    static const QVariant& cell(const QVariantList& row, qsizetype column)
    {
        static const QVariant empty;
        // A row shorter than the column list reads as empty cells past its end. The object is
        // static so that the returned reference stays valid after the call.
        return column < row.size() ? row[column] : empty;
    }

    // Appends the heading, the class's rows, the subtotal and the blank row of
    // the group that starts at the given source row; returns the row after it.
    qsizetype appendGroup(qsizetype row, QList<Accumulator>& totals)
    {
        QList<Accumulator> sums = freshAccumulators();
        const QVariantList& first = m_source.rows[row];
        const QString key = classKey(cell(first, m_classId));

        QVariantList heading = emptyRow();
        // The name comes from the first row of the run; a different name further down starts no
        // new heading.
        heading[0] = cell(first, m_className).toString();
        m_result.rows.append(heading);

        // Only neighbouring rows are joined: class ids A, A, B, A give three groups, two of them
        // for A.
        for (; row < m_source.rows.size() && classKey(cell(m_source.rows[row], m_classId)) == key; ++row) {
            const QVariantList& sourceRow = m_source.rows[row];
            QVariantList out = emptyRow();
            for (qsizetype c = 0; c < m_resultToSource.size(); ++c)
                out[c] = cell(sourceRow, m_resultToSource[c]);
            for (qsizetype s = 0; s < m_summed.size(); ++s)
                sums[s].addCell(cell(sourceRow, m_summed[s].source));
            m_result.rows.append(out);
        }

        appendSumRow(kSubtotalLabel, sums);
        // Runs after the whole group is read, so a total takes each group sum once.
        for (qsizetype s = 0; s < sums.size(); ++s)
            totals[s].addTotal(sums[s]);
        m_result.rows.append(emptyRow());
        return row;
    }

    void appendSumRow(const QString& label, const QList<Accumulator>& sums)
    {
        QVariantList out = emptyRow();
        out[0] = label;
        for (qsizetype s = 0; s < m_summed.size(); ++s) {
            const qsizetype c = m_summed[s].result;
            if (m_summed[s].kind != SumKind::None)
                out[c] = sums[s].value(m_result.columns[c].type);
        }
        m_result.rows.append(out);
    }

    const RowTable& m_source;
    qsizetype m_classId;
    qsizetype m_className;
    QList<qsizetype> m_resultToSource;
    QList<SummedColumn> m_summed;
    RowTable m_result;
};

} // namespace

qsizetype RowTable::columnIndex(QStringView name) const
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<RowTable> BuildSubtotalDataSet(const RowTable& source, const QString& classIdField, const QString& classNameField,
                                             const QStringList& sumFields)
{
    if (classNameField.isEmpty())
        throw SubtotalError(QStringLiteral("分类名称字段为空"));
    if (classIdField.isEmpty())
        throw SubtotalError(QStringLiteral("分类编号字段为空"));
    if (sumFields.isEmpty())
        throw SubtotalError(QStringLiteral("计算字段组为空"));

    // Gives a valid index or throws, so the callers below need no test for -1.
    const auto requireColumn = [&source](const QString& name) {
        const qsizetype i = source.columnIndex(name);
        if (i < 0)
            throw SubtotalError(QStringLiteral("数据集中不存在字段") + name);
        return i;
    };
    const qsizetype classId = requireColumn(classIdField);
    const qsizetype className = requireColumn(classNameField);

    QList<qsizetype> resultToSource;
    for (qsizetype i = 0; i < source.columns.size(); ++i) {
        const QString& name = source.columns[i].name;
        // Compares names, not positions, so a second column with the same name as a class column
        // is left out too.
        if (name.compare(classIdField, Qt::CaseInsensitive) != 0 && name.compare(classNameField, Qt::CaseInsensitive) != 0)
            resultToSource.append(i);
    }

    // Names are looked up before the test for an empty result: with only the two class columns in
    // the source, an unknown name throws while a known one leads to nullopt.
    QList<qsizetype> summedSource;
    for (const QString& name : sumFields)
        summedSource.append(requireColumn(name));
    if (resultToSource.isEmpty())
        return std::nullopt;

    QList<SummedColumn> summed;
    for (qsizetype k = 0; k < summedSource.size(); ++k) {
        const QString& name = sumFields[k];
        const qsizetype s = summedSource[k];
        // A name listed twice gives two entries for one result column. Each has its own
        // accumulator and writes the same sum, so nothing is doubled.
        const qsizetype r = resultToSource.indexOf(s);
        if (r < 0) // the class id and class name columns are not in the result
            throw SubtotalError(QStringLiteral("数据集中不存在字段") + name);
        summed.append({s, r, sumKindOf(source.columns[s].type)});
    }

    return SubtotalBuilder(source, classId, className, std::move(resultToSource), std::move(summed)).run();
}

} // namespace ledra::grid
