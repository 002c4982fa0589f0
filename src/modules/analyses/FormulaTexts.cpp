/*
 * Values the account and cash-flow references of statement formulas and keeps track of which cells
 * make them. A caption is turned into a kind number, and the kind selects the amount field and the
 * arithmetic. On the way an account's user code is replaced by its internal id, the reference is
 * counted in the usage grid, and a code without a record goes to the missing grid. In reverse mode
 * no amount is computed and the formula text gets its user codes back. The steps share one
 * context, and indexAccounts must run once its accounts are set, because records are found through
 * the two hashes.
 */
#include "modules/analyses/FormulaTexts.h"

namespace ledra::analyses {

namespace {

// Gives a month the form used as a field suffix: 3 becomes "03", so "Debit" and 3 name the field
// "Debit03".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString withoutBlanks(QString text)
{
    text.remove(u' ');
    return text;
}

} // namespace

// Appends empty rows and cells until the address exists: writing (2, 1) into an empty grid leaves
// row 0 without cells and gives row 1 three. Column and row must not be negative.
void TextGrid::setCell(int column, int row, const QString& text)
{
    while (m_rows.size() <= row)
        m_rows.append(QStringList());
    QStringList& cells = m_rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

const QStringList& balanceSheetHeadings()
{
    // The right half repeats captions of the left half with a leading blank, which keeps the nine
    // texts distinct.
    static const QStringList h{QStringLiteral("序号"),   QStringLiteral("资产"),    QStringLiteral("行次"),
                               QStringLiteral("年初数"), QStringLiteral("期末数"),  QStringLiteral("负债及所有者权益"),
                               QStringLiteral(" 行次"),  QStringLiteral(" 年初数"), QStringLiteral(" 期末数")};
    return h;
}

const QStringList& incomeStatementHeadings()
{
    static const QStringList h{QStringLiteral("序号"), QStringLiteral("项目"), QStringLiteral("行次"), QStringLiteral("本月数"),
                               QStringLiteral("本年累计数")};
    return h;
}

const QStringList& cashFlowStatementHeadings()
{
    static const QStringList h{QStringLiteral("序号"), QStringLiteral("项目"), QStringLiteral("行次"), QStringLiteral("金额")};
    return h;
}

const QStringList& actualFiguresHeadings()
{
    static const QStringList h{QStringLiteral("序号"), QStringLiteral("项目"), QStringLiteral("行次"), QStringLiteral("本年实际"),
                               QStringLiteral("上年实际")};
    return h;
}

// Both hashes hold row numbers of the accounts packet, so they are stale as soon as its rows
// change and must be rebuilt. A field the packet lacks leaves its hash empty.
void FormulaTexts::indexAccounts()
{
    m_byId.clear();
    m_byUserCode.clear();
    const DataPacket& a = m_ctx.accounts;
    const int id = a.fieldIndex(u"TYPEID"), code = a.fieldIndex(u"UserCode");
    for (int r = 0; r < a.rowCount(); ++r) {
        if (id >= 0)
            m_byId.insert(a.value(r, id).toString().trimmed(), r);
        // The first row with a user code wins, whereas a repeated TYPEID above ends up at its last
        // row.
        if (code >= 0 && !m_byUserCode.contains(a.value(r, code).toString().trimmed()))
            m_byUserCode.insert(a.value(r, code).toString().trimmed(), r);
    }
}

int FormulaTexts::recordOf(const QString& id) const
{
    return m_byId.value(id.trimmed(), -1);
}

// A field the packet does not have counts as 0, so a composed name such as "Debit07" adds nothing
// when there is no such column.
double FormulaTexts::number(int record, const QString& field) const
{
    const int f = m_ctx.accounts.fieldIndex(field);
    return f < 0 ? 0 : m_ctx.accounts.value(record, f).toDouble();
}

QString FormulaTexts::text(int record, const char* field) const
{
    const int f = m_ctx.accounts.fieldIndex(QString::fromLatin1(field));
    return f < 0 ? QString() : m_ctx.accounts.value(record, f).toString().trimmed();
}

namespace {

// The kind of a caption among four (first + index), 0 when not one of them.
int kindOf(const QString& caption, const QStringList& captions, int first)
{
    const qsizetype i = captions.indexOf(caption);
    return i < 0 ? 0 : first + int(i);
}

} // namespace

// The position in the list gives kinds 1 to 4: "期末借方" is at index 2 and so becomes kind 3. False
// means a foreign caption only; an account that is not found still returns true with the value 0.
bool FormulaTexts::balanceByCaption(double& value, const QString& code, const QString& caption)
{
    value = 0;
    static const QStringList captions{QStringLiteral("期初借方"), QStringLiteral("期初贷方"), QStringLiteral("期末借方"),
                                      QStringLiteral("期末贷方")};
    const int kind = kindOf(caption, captions, 1);
    return kind > 0 && accountFormulaValue(value, code, kind);
}

// Same scheme with 5 as the first kind: "本年借方累计" at index 2 becomes kind 7.
bool FormulaTexts::amountByCaption(double& value, const QString& code, const QString& caption)
{
    value = 0;
    static const QStringList captions{QStringLiteral("本期借方累计"), QStringLiteral("本期贷方累计"), QStringLiteral("本年借方累计"),
                                      QStringLiteral("本年贷方累计")};
    const int kind = kindOf(caption, captions, 5);
    return kind > 0 && accountFormulaValue(value, code, kind);
}

bool FormulaTexts::cashFlowByCaption(double& value, const QString& code, const QString& caption)
{
    value = 0;
    if (caption == u"流入")
        return cashFlowFormulaValue(value, code, 9);
    if (caption == u"流出")
        return cashFlowFormulaValue(value, code, 10);
    return false;
}

// Returns true on every path, so an unknown kind or account shows only as the value 0. The code is
// taken by value because referenceToTypeId replaces it with the internal id.
bool FormulaTexts::accountFormulaValue(double& value, QString code, int kind)
{
    value = 0;
    // Indexed by kind - 1. Kinds 7 and 8 repeat the base names of 5 and 6, because they add up the
    // monthly fields that 5 and 6 read singly.
    static const char* const fields[] = {"DebitTTL00", "LendTTL00", "DebitTTL", "LendTTL", "Debit", "Lend", "Debit", "Lend"};
    if (kind < 1 || kind > 8)
        return true;
    QString field = QString::fromLatin1(fields[kind - 1]);
    if (kind == 5 || kind == 6)
        field += m_ctx.month;
    // In reverse mode the code is already an internal id, so this must come before the translation
    // and the counting.
    if (m_ctx.reverse) {
        referenceToUserCode(code);
        return true;
    }
    // Translation has to precede counting: countReference finds records by id and would note a
    // user code as missing.
    referenceToTypeId(code);
    countReference(code, kind);
    // Closing balances read the plain field when the month is the reference month, otherwise the
    // monthly one, for example "DebitTTL03".
    if ((kind == 3 || kind == 4) && m_ctx.month != m_ctx.referenceMonth)
        field += m_ctx.month;
    const int r = recordOf(code);
    if (r < 0)
        return true;
    // Moving a negative side across keeps d - l unchanged: debit -30 and credit 100 become 0 and
    // 130, a difference of -130 both times. Only the opening kinds 1 and 2 use the pair.
    double d = number(r, QStringLiteral("DEBITTTL00")), l = number(r, QStringLiteral("LENDTTL00"));
    // A negative side belongs to the other one.
    if (d < 0) {
        l -= d;
        d = 0;
    }
    if (l < 0) {
        d -= l;
        l = 0;
    }
    const QString direction = text(r, "direction");
    switch (kind) {
    case 1:
        // Takes the opening movement back out: a net debit of 500 with DEBIT00 120 and LEND00 20
        // gives 400. An account with direction "l" has no opening debit; kind 2 mirrors this.
        value = direction == u"l" ? 0 : d - l - number(r, QStringLiteral("DEBIT00")) + number(r, QStringLiteral("LEND00"));
        break;
    case 2:
        value = direction == u"d" ? 0 : l - d - number(r, QStringLiteral("LEND00")) + number(r, QStringLiteral("DEBIT00"));
        break;
    case 7:
    case 8: {
        if (m_ctx.month == m_ctx.referenceMonth) {
            value = number(r, field);
            break;
        }
        // For month "03" the fields of 01, 02 and 03 are added. A month text that is no number
        // skips the loop and leaves only the carried amount.
        bool isNumber = false;
        const int months = m_ctx.month.toInt(&isNumber);
        for (int i = 1; isNumber && i <= months; ++i)
            value += number(r, field + twoDigits(i));
        // The carried amount is signed relative to the account's direction. On a "d" account, 50
        // is added to the debit (kind 7), while -50 adds 50 to the credit (kind 8) and leaves the
        // debit alone.
        const double carried = number(r, QStringLiteral("DebitLend"));
        const QString own = kind == 7 ? QStringLiteral("d") : QStringLiteral("l");
        if (direction == own && carried >= 0)
            value += carried;
        else if (direction != own && (direction == u"d" || direction == u"l") && carried < 0)
            value -= carried;
        break;
    }
    default:
        value = number(r, field);
        break;
    }
    return true;
}

// Kind 9 reads the inflow fields and any other kind the outflow ones. Subtracting 8 for the count
// puts inflows in usage column 1 and outflows in column 2.
bool FormulaTexts::cashFlowFormulaValue(double& value, const QString& code, int kind)
{
    value = 0;
    if (m_ctx.reverse) {
        referenceToUserCode(code);
        return true;
    }
    // Cash-flow codes are ids already.
    countReference(code, kind - 8);
    const int r = recordOf(code);
    if (r < 0)
        return true;
    const bool inflow = kind == 9;
    value = number(r, inflow ? QStringLiteral("InTotal") : QStringLiteral("OutTotal"));
    const QString monthly = inflow ? QStringLiteral("D_ttl") : QStringLiteral("L_ttl");
    // The total field read above is the base in both cases; the whole year adds twelve monthly
    // fields to it, a single month just its own.
    if (m_ctx.wholeYear) {
        for (int m = 1; m <= 12; ++m)
            value += number(r, monthly + twoDigits(m));
    } else {
        value += number(r, monthly + m_ctx.month);
    }
    return true;
}

// Expects an internal id. Usage row r belongs to account record r, and a cell that is empty or no
// number counts as 0 before the increment.
void FormulaTexts::countReference(const QString& code, int column)
{
    const int record = recordOf(code);
    if (record < 0) {
        noteMissingReference(code);
        return;
    }
    const int r = record; // the record number less one
    bool isNumber = false;
    const int counted = m_ctx.usage.cell(column, r).trimmed().toInt(&isNumber);
    m_ctx.usage.setCell(column, r, QString::number((isNumber ? counted : 0) + 1));
    addReferencingCell(r);
    // An account with children passes the reference on to them, starting one row below so that it
    // is not counted twice itself.
    if (text(record, "SONNUM").toInt() > 0)
        countDescendantReferences(r + 1, column, m_ctx.usage.cell(12, r));
}

// Relies on descendants following their parent directly and on their ids beginning with the
// parent's: the walk stops at the first other id. An empty id is refused because it would be a
// prefix of every row.
void FormulaTexts::countDescendantReferences(int startRow, int column, const QString& id)
{
    if (id.isEmpty())
        return;
    for (int r = startRow; r < m_ctx.usage.rowCount() && m_ctx.usage.cell(12, r).startsWith(id); ++r) {
        bool isNumber = false;
        const int counted = m_ctx.usage.cell(column, r).trimmed().toInt(&isNumber);
        m_ctx.usage.setCell(column, r, QString::number((isNumber ? counted : 0) + 1));
        addReferencingCell(r);
    }
}

// Keeps a comma-separated list in which a cell referring to the account twice appears once,
// although both references are counted.
void FormulaTexts::addReferencingCell(int row)
{
    const QString cells = m_ctx.usage.cell(9, row);
    if (cells.isEmpty())
        m_ctx.usage.setCell(9, row, m_ctx.cellName);
    else if (!cells.contains(m_ctx.cellName))
        m_ctx.usage.setCell(9, row, cells + u',' + m_ctx.cellName);
}

void FormulaTexts::noteMissingReference(const QString& code)
{
    for (int r = 1; r < m_ctx.missing.rowCount(); ++r)
        if (m_ctx.missing.cell(0, r) == code) {
            m_ctx.missing.setCell(1, r, m_ctx.missing.cell(1, r) + u',' + m_ctx.cellName);
            return;
        }
    // Row 0 is kept free of codes, so the first one lands in row 1 even when the grid is empty.
    const int row = std::max(1, m_ctx.missing.rowCount());
    m_ctx.missing.setCell(0, row, code);
    m_ctx.missing.setCell(1, row, m_ctx.cellName);
    m_ctx.sheet.red.append({m_ctx.column, m_ctx.row + 1});
}

void FormulaTexts::referenceToTypeId(QString& code)
{
    // An internal id of the five classes stays as it is.
    if (code.size() >= 10 && code.size() % 5 == 0 && m_ctx.classIds.contains(code.left(5)))
        return;
    // An unknown user code stays as it is; countReference then records it as missing.
    const auto found = m_byUserCode.constFind(code);
    if (found == m_byUserCode.cend())
        return;
    const QString id = text(*found, "TYPEID");
    QString formula = withoutBlanks(m_ctx.source.cell(m_ctx.column, m_ctx.row + 1));
    // The parenthesis and the comma belong to the pattern, so replacing 1001 cannot touch 100101.
    // Blanks were removed first because "( 1001 ," would not match.
    formula.replace(u'(' + code + u',', u'(' + id + u',', Qt::CaseInsensitive);
    m_ctx.source.setCell(m_ctx.column, m_ctx.row + 1, formula);
    code = id;
}

void FormulaTexts::referenceToUserCode(const QString& id)
{
    const int r = recordOf(id);
    if (r < 0)
        return;
    const QString now = u'(' + text(r, "UserCode") + u',';
    QString old;
    if (m_ctx.qualified) {
        static const QHash<int, QString> functions{{fkBalanceSheet, QStringLiteral("zcfz")},
                                                   {fkIncome, QStringLiteral("sy")},
                                                   {fkCashFlow, QStringLiteral("xjll")}};
        // fkBracket has no entry in the table, so its prefix is empty and the bare parenthesis is
        // matched.
        old = functions.value(m_ctx.formulaKind) + u'(' + id + u',';
    } else if (m_ctx.formulaKind >= fkBracket && m_ctx.formulaKind <= fkBalanceSheet) {
        old = u'(' + id + u',';
    } else {
        return;
    }
    QString formula = withoutBlanks(m_ctx.sheet.cell(m_ctx.column, m_ctx.row));
    formula.replace(old, now, Qt::CaseInsensitive);
    m_ctx.sheet.setCell(m_ctx.column, m_ctx.row, formula);
}

FormulaValueHooks& formulaValueHooks()
{
    // One set of hooks for the whole program, created on first use; a hook is empty until it is
    // registered.
    static FormulaValueHooks hooks;
    return hooks;
}

// The hooks keep a reference to texts, which must therefore outlive them. Registering again
// replaces all three.
void registerFormulaValueHooks(FormulaTexts& texts)
{
    FormulaValueHooks& h = formulaValueHooks();
    h.amount = [&texts](double& v, const QString& code, const QString& caption) { return texts.amountByCaption(v, code, caption); };
    h.cashFlow = [&texts](double& v, const QString& code, const QString& caption) { return texts.cashFlowByCaption(v, code, caption); };
    h.balance = [&texts](double& v, const QString& code, const QString& caption) { return texts.balanceByCaption(v, code, caption); };
}

} // namespace ledra::analyses
