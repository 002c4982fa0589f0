#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// The formula cells of the financial statements without a window: the
// value of an account or cash-flow item for a caption ("期初借方", "流入"
// ...), the count of the statement cells that refer to each account, the
// codes no account has, and the rewriting of the references inside a
// formula text between the user's codes and the internal ids. A reference
// reads "zcfz(" code "," (balance sheet), "sy(" (income statement),
// "xjll(" (cash flow) or "(" code "," alone. The caller fills the context
// before each use; nothing in this program does yet.
namespace ledra::analyses {

// A grid of texts addressed (column, row) that grows as it is written.
class TextGrid {
public:
    QString cell(int column, int row) const { return m_rows.value(row).value(column); }
    void setCell(int column, int row, const QString& text);
    int rowCount() const { return int(m_rows.size()); }
    // Cells painted red (a reference to a code no account has).
    QList<std::pair<int, int>> red;

private:
    QList<QStringList> m_rows;
};

// The four heading sets of the statements.
const QStringList& balanceSheetHeadings();
const QStringList& incomeStatementHeadings();
const QStringList& cashFlowStatementHeadings();
const QStringList& actualFiguresHeadings(); // this and last year's actual figures

// Formula kinds of the cell evaluated.
enum FormulaKind { fkBalanceSheet = -1, fkIncome = -2, fkCashFlow = -3, fkBracket = -4 };

struct FormulaTextContext {
    // One record per account (or cash-flow item): UserCode, TYPEID, SONNUM,
    // direction and the amount fields; the record number is the row + 1.
    DataPacket accounts;
    QString month = QStringLiteral("01");          // the month read, "01".."12"
    QString referenceMonth = QStringLiteral("01"); // equal to month: the fields without a suffix
    QString cellName;
    int formulaKind = fkBracket;
    int row = 0, column = 0;
    bool qualified = false; // the reverse rewriting matches the function name too
    bool reverse = false;   // rewrite ids back to user codes instead of computing
    bool wholeYear = false; // cash flow of the whole year
    TextGrid sheet;         // the formula text at (column, row)
    TextGrid source;        // the text at (column, row + 1) the forward rewriting changes
    TextGrid usage;         // per record: columns 1-8 counts, 9 the cells, 12 the id
    TextGrid missing;       // from row 1: the code, the cells
    QStringList classIds;   // the five account-class ids (ZICHAN_ID ... ZHICHU_ID)
};

class FormulaTexts {
public:
    FormulaTextContext& context() { return m_ctx; }
    // Call after the accounts are set: the look-ups by id and user code.
    void indexAccounts();

    // The look-ups by caption: value 0 first; false for a caption not their own.
    bool balanceByCaption(double& value, const QString& code, const QString& caption);
    bool amountByCaption(double& value, const QString& code, const QString& caption);
    bool cashFlowByCaption(double& value, const QString& code, const QString& caption);

    // Kinds 1-8 (期初借方 ... 本年贷方累计) and 9-10 (流入, 流出).
    bool accountFormulaValue(double& value, QString code, int kind);
    bool cashFlowFormulaValue(double& value, const QString& code, int kind);
    void countReference(const QString& code, int column);
    void countDescendantReferences(int startRow, int column, const QString& id);
    void addReferencingCell(int row);
    void noteMissingReference(const QString& code);
    // A user code becomes its internal id in the source text (and in `code`).
    void referenceToTypeId(QString& code);
    void referenceToUserCode(const QString& id);

private:
    int recordOf(const QString& id) const; // -1 for none
    double number(int record, const QString& field) const;
    QString text(int record, const char* field) const;
    FormulaTextContext m_ctx;
    QHash<QString, int> m_byId, m_byUserCode;
};

// The three look-ups as the statement cells' hooks take them.
using FormulaValueHook = std::function<bool(double& value, const QString& code, const QString& caption)>;
struct FormulaValueHooks {
    FormulaValueHook amount, cashFlow, balance;
};
FormulaValueHooks& formulaValueHooks();
// Start-up: the module's look-ups into the hooks.
void registerFormulaValueHooks(FormulaTexts& texts);

} // namespace ledra::analyses
