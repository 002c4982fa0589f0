#pragma once

// The formula analyzer: cuts a formula with the lexer, builds one parse node
// per token and runs a table-driven shift-reduce parser whose reductions
// also compute the value; function calls are rebuilt as text and computed
// by EvaluateFunction.

#include <QtCore/QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace ledra::report {

class TlcCustomSheetBook;

struct TYFNode {
    std::int32_t Symbol = 0;
    QString Text;
    QString Value;
    std::int32_t State = 0;
    char NodeKind = 'A'; // 'A' a token, 'G' made by a reduction
    QString Source;
};

class TYFAnalyzer {
public:
    explicit TYFAnalyzer(TlcCustomSheetBook* book = nullptr, int depth = 0);

    void SetBook(TlcCustomSheetBook* book);
    // Throws FormulaError when the text can't be cut or holds a token that
    // has no place in a formula.
    void SetFormula(const QString& text);
    // True on accept; throws FormulaError on a syntax error.
    bool Check();
    // The value of the formula (a workbook is needed).
    QString Evaluate();
    QString EvaluateFunction(const QString& callText);

    // -1 for a name that is no formula function, else its family 1..6.
    static int FunctionClass(const QString& name);

    // The value of one referenced cell, computing its formula on demand.
    QString CellValueOfReference(const QString& reference);

private:
    QString run(bool compute);
    void reduce(int rule, bool compute, std::vector<TYFNode*>& stack);
    void bringUpToDate(int col, int row);
    QString pageFunction(const QString& name, const QString& args);
    QString iff(const QString& args);
    QString fileValue(const QString& args);
    TlcCustomSheetBook& book() const;

    TlcCustomSheetBook* m_book;
    int m_depth;
    QString m_formula;
    std::vector<TYFNode> m_nodes;
    std::deque<TYFNode> m_made; // the nodes of reductions of one run
};

} // namespace ledra::report
