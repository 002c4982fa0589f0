/*
 * Turns the state of the analysis dialog into scheme slots and a query, and the returned figures
 * into display rows. confirm() fills the query once the selection and range checks pass;
 * schemeSlots() and applyScheme() are the two directions of one slot layout and must change
 * together. analysisRows() cuts the figures into blocks of one row per item, builds up to four
 * rows from a block and adds the blocks up for the closing total rows. The flags, column names and
 * captions share one order of kinds, 0 to 3.
 */
#include "modules/auxbooks/ItemAccountAnalysis.h"

#include "common/numeric/Decimal.h"
#include "modules/books/DetailConditions.h"

namespace ledra::auxbooks {

namespace {

const QString kRowKinds[4] = {QStringLiteral("期初"), QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("余额")};

const AuxItemKind& kindOf(const QString& code)
{
    const AuxItemKind* k = auxItemKind(code.isEmpty() ? QChar() : code.at(0));
    return k ? *k : *auxItemKind(u'D');
}

bool isAnalysisCode(const QString& code)
{
    return code.size() == 4 && code.mid(1).toUpper() == u"AFX" && auxItemKind(code.at(0));
}

QString slotOf(const QStringList& s, int k)
{
    // Slots are numbered from 1 here while the list counts from 0; a slot past the end reads as
    // ''.
    return s.value(k - 1).trimmed();
}

} // namespace

QString analysisCaption(const QString& code)
{
    return isAnalysisCode(code) ? kindOf(code).word + QStringLiteral("科目分析") : QString();
}

QString analysisConditionCaption(const QString& code)
{
    // The code is tested again because analysisCaption() gives '' for a foreign code, and the
    // suffix would then stand alone.
    return isAnalysisCode(code) ? analysisCaption(code) + QStringLiteral("条件选择框") : QString();
}

AnalysisConditions::AnalysisConditions(const QString& c)
    : code(c.toUpper())
    , selection(kindOf(c))
{
}

AnalysisConditions::AnalysisConditions(const QString& c, const AuxItemKind& listKind)
    : code(c.toUpper())
    , selection(listKind)
{
}

QString AnalysisConditions::toggleRow(int row, bool checked)
{
    if (row < 0 || row > 3)
        return QString();
    rows[row] = checked;
    if (rows[0] || rows[1] || rows[2] || rows[3])
        return QString();
    // With just row 2 checked, unchecking it leaves 0000, so row 0 comes back on and the caller
    // gets the message.
    rows[0] = true;
    return kNoDataRow;
}

QString AnalysisConditions::rowFlags() const
{
    QString out;
    for (bool r : rows)
        out += r ? u'1' : u'0';
    return out;
}

void AnalysisConditions::applyRowFlags(const QString& flags)
{
    // Flags shorter than four characters leave the remaining rows off: "01" gives 0100, and ''
    // ends as 1000.
    for (int i = 0; i < 4; ++i)
        rows[i] = flags.mid(i, 1) == u"1";
    if (!rows[0] && !rows[1] && !rows[2] && !rows[3])
        rows[0] = true;
}

QStringList AnalysisConditions::leadingSlots() const
{
    return {range.byPeriod ? QStringLiteral("1") : QStringLiteral("0"), rangeSlot(range, true), rangeSlot(range, false),
            range.withUnposted ? QStringLiteral("1") : QStringLiteral("0"), rowFlags()};
}

void AnalysisConditions::applyScheme(const QStringList& s)
{
    applyRangeSlots(range, s, 2, 1);
    range.withUnposted = slotOf(s, 4) == u"1";
    applyRowFlags(slotOf(s, 5));
    // The slot holds the level, 2 to 10, and the box its index, so "5" gives 3. A missing or
    // unreadable slot converts to 0, and the resulting -2 is clamped to 0.
    levelIndex = std::clamp(slotOf(s, 6).toInt() - 2, 0, 8);
    // mid() counts from 0, so these are slots 08 to 11 and 12 to 20. They bypass the trimming of
    // slotOf(), which would lose a space at a cut between two pieces.
    selection.setTexts(fromSlots(s.mid(7, 4)), fromSlots(s.mid(11, 9)));
}

bool AnalysisConditions::schemeSlots(QStringList& out) const
{
    QStringList names, ids;
    if (!toSlots(selection.namesText(), 4, names) || !toSlots(selection.idsText(), 9, ids))
        return false;
    // The empty string fills slot 07 so that the names start at 08. `out` stays untouched when a
    // list does not fit.
    out = leadingSlots() + QStringList{QString::number(levelIndex + 2), QString()} + names + ids;
    return true;
}

QString AnalysisConditions::schemeRefusal() const
{
    if (QString refusal = selection.checkLengths(kAnalysisIdBytes); !refusal.isEmpty())
        return refusal;
    QStringList ignored;
    return schemeSlots(ignored) ? QString() : kindOf(code).tooManyMessage();
}

QString AnalysisConditions::confirm(const PeriodDates& periodDates, int currentPeriod, AnalysisQuery& query) const
{
    if (selection.quotedIds().isEmpty())
        return kindOf(code).emptyListMessage();
    if (QString refusal = selection.checkLengths(kAnalysisIdBytes); !refusal.isEmpty())
        return refusal;
    QString from, to;
    if (QString refusal = books::bookRange(range.byPeriod, range.startPeriod, range.endPeriod, range.startDate, range.endDate, periodDates,
                                           currentPeriod, from, to);
        !refusal.isEmpty())
        return refusal;
    query.code = code;
    query.byPeriod = range.byPeriod ? 1 : 0;
    query.withUnposted = range.withUnposted ? 1 : 0;
    query.level = levelIndex + 2;
    query.rows = rowFlags();
    query.startDate = from;
    query.endDate = to;
    query.itemIdList = selection.idsText();
    return QString();
}

QList<AnalysisRow> analysisRows(const DataPacket& figures, const QStringList& items, const QString& rowFlags)
{
    const int n = int(items.size());
    const char* columns[4] = {"opening", "debit", "credit", "closing"};
    auto value = [&](int r, int kind) {
        return figures.value(r, figures.fieldIndex(QString::fromLatin1(columns[kind]))).value<Decimal>().unitsAt(Decimal::kMoneyScale);
    };
    QList<int> kinds;
    for (int k = 0; k < 4; ++k)
        if (rowFlags.mid(k, 1) == u"1")
            kinds.append(k);
    // A group's rows: per kind the item values (balances debit positive).
    auto group = [&](const QString& code, const QString& name, const QList<QList<qint64>>& values, bool total) {
        QList<AnalysisRow> out;
        for (int k : kinds) {
            AnalysisRow row;
            row.kind = kRowKinds[k];
            row.totalRow = total;
            const QList<qint64>& v = values[k];
            qint64 sum = 0;
            if (k == 1 || k == 2) {
                for (qint64 x : v)
                    sum += x;
                row.total = sum;
                row.cells = v;
            } else {
                // The side follows the running total over the items; an
                // account's total of exactly 0 keeps the side it had (debit
                // at first), a total row's goes on the debit side.
                bool debit = true;
                // Balances of 100 and -300 run to 100, then -200, so the side ends as credit: the
                // total shows 200 and the cells -100 and 300. Balances of -100 and 100 end at 0,
                // which keeps credit in an account row but gives debit in a total row.
                for (qint64 x : v) {
                    sum += x;
                    if (sum != 0 || total)
                        debit = sum >= 0;
                }
                row.direction = debit ? QStringLiteral("借") : QStringLiteral("贷");
                row.total = debit ? sum : -sum;
                for (qint64 x : v)
                    row.cells.append(debit ? x : -x);
            }
            out.append(row);
        }
        if (!out.isEmpty()) {
            out.first().code = code;
            out.first().name = name;
            out.first().coloured = out.size() >= 2;
        }
        return out;
    };
    QList<AnalysisRow> rows;
    QList<QList<qint64>> totals(4, QList<qint64>(n, 0));
    const int idColumn = figures.fieldIndex(QStringLiteral("dataid"));
    // `items` supplies just the block length: n consecutive rows are taken as one account. The n >
    // 0 test prevents an endless loop with a step of 0, and an incomplete block at the end is not
    // read.
    for (int first = 0; n > 0 && first + n <= figures.rowCount(); first += n) {
        if (figures.value(first, idColumn).toString().isEmpty())
            continue;
        QList<QList<qint64>> values(4);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) {
                values[k].append(value(first + i, k));
                // Summed debit positive, before group() turns a sign, so debit and credit balances
                // of different accounts offset each other.
                totals[k][i] += value(first + i, k);
            }
        auto text = [&](const char* name) { return figures.value(first, figures.fieldIndex(QString::fromLatin1(name))).toString(); };
        rows += group(text("acode"), text("wh_mc"), values, false);
    }
    rows += group(QString(), QStringLiteral("合    计"), totals, true);
    return rows;
}

} // namespace ledra::auxbooks
