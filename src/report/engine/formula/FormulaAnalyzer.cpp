/*
 * Parses report formulas with a table-driven shift-reduce parser and computes their values during
 * the reductions. SetFormula must come first: it turns the text into terminal nodes between two
 * end marks, which Check and Evaluate then send through the same run, without and with computing.
 * A reduction that meets a cell reference first brings that cell up to date through a nested
 * analyzer, and one that completes a call hands the rebuilt call text to EvaluateFunction. Values
 * travel between the steps as text, and failures are raised as FormulaError.
 */
#include "report/engine/formula/FormulaAnalyzer.h"

#include "report/engine/ledger/AccountFunctions.h"

// Map: terminals and the parse tables; SetFormula, the parser run and the
// reductions; cell references; EvaluateFunction with the page, arithmetic,
// IFF, date, page-number and FILEVALUE functions.

#include "report/engine/formula/FormulaError.h"
#include "report/engine/formula/FormulaLexer.h"
#include "report/engine/formula/NumberText.h"
#include "report/engine/workbook/SheetBook.h"

#include <QtCore/QStringList>

#include <cmath>
#include <initializer_list>

namespace ledra::report {

namespace {

// Terminals.
enum : int { tFunc = 0, tCell, tNum, tStr, tOpen, tClose, tPlus, tMinus, tTimes, tDivide, tComma, tEnd = 12, tGt, tLt, tEq, tGe, tLe, tNe };
// Nonterminals.
enum : int { nExpr = 0, nCall, nArgList, nArg, nTerm };

// Longest chain of formula cells computed on demand inside one another.
constexpr int kMaxDepth = 500;

// The first five messages follow the stages of parsing: the lexer fails, a token has no terminal,
// no action fits the token, the stack does not match the rule, or the reduced symbol has no place
// in the state below it.
const QString kLexError = QStringLiteral("词法分析错误，请检查公式是否有软件不支持的符号或格式！");
const QString kSymbolError = QStringLiteral("此符号不能用于当前公式中！");
const QString kSyntaxError = QStringLiteral("语法错误，不支持当前的语法！");
const QString kPopError = QStringLiteral("弹出栈的内容与数组不匹配！");
const QString kGotoError = QStringLiteral("不支持当前语法！");
const QString kDivideByZero = QStringLiteral("除数不能为0！");
const QString kCycle = QStringLiteral("公式产生循环调用错误！");
const QString kBadCell = QStringLiteral("传入的单元格名称非法!");
const QString kBadSheet = QStringLiteral("传入的Sheet名称非法!");
const QString kArgCount = QStringLiteral("传入的函数参数个数不对！");
const QString kFileArgCount = QStringLiteral("传入的函数参数个数不正确！");

// For Shift, n is the next state; for Reduce, it is the rule number. A default Action means the
// token is not allowed here, and run turns it into a syntax error.
struct Action {
    enum Type { None, Shift, Reduce, Accept } type = None;
    int n = 0;
};

bool in(int t, std::initializer_list<int> set)
{
    for (int s : set)
        if (s == t)
            return true;
    return false;
}

Action shift(int n)
{
    return {Action::Shift, n};
}
Action reduceBy(int n)
{
    return {Action::Reduce, n};
}

// Strings are refused after minus, times and divide. They may follow a plus, but rule 2 still
// converts both sides with moneyOperand, so the string has to read as a number there.
Action operandStart(int t, bool withString)
{
    switch (t) {
    case tFunc:
        return shift(9);
    case tCell:
        return shift(8);
    case tNum:
        return shift(7);
    case tStr:
        return withString ? shift(6) : Action{};
    case tOpen:
        return shift(5);
    default:
        return {};
    }
}

// The comparison terminals map to states 32 to 37 in the order of the enum, tGt first. That order
// is also used by gotoState and by rules 17 to 22, so all of them must change together: tEq shifts
// to 34, its right side leads to 40, and state 40 reduces by rule 19.
Action comparison(int t)
{
    return t >= tGt && t <= tNe ? shift(32 + (t - tGt)) : Action{};
}

Action action(int state, int t)
{
    // These sets hold the tokens that may follow a finished piece. A reduction happens only when
    // the next token is in the state's set, so a misplaced token is reported before anything is
    // reduced. arg12 lacks tEnd because a call's arguments cannot end with the formula.
    static const std::initializer_list<int> all13 = {tClose, tPlus, tMinus, tTimes, tDivide, tComma, tEnd, tGt, tLt, tEq, tGe, tLe, tNe};
    static const std::initializer_list<int> arg12 = {tClose, tPlus, tMinus, tTimes, tDivide, tComma, tGt, tLt, tEq, tGe, tLe, tNe};
    static const std::initializer_list<int> arith = {tPlus, tMinus, tTimes, tDivide, tEnd};
    static const std::initializer_list<int> closing7 = {tClose, tPlus, tMinus, tTimes, tDivide, tComma, tEnd};
    switch (state) {
    case 0:
    case 5:
    case 10:
        return operandStart(t, true);
    case 11:
    case 12:
    case 13:
        return operandStart(t, false);
    // State 1 holds a complete expression, at the top level or after an opening parenthesis. It
    // shifts a closing parenthesis without knowing whether one was opened: for "1)" rule 9 then
    // wants three symbols above the bottom mark, finds two, and reduce raises kPopError.
    case 1:
        switch (t) {
        case tClose:
            return shift(31);
        case tPlus:
            return shift(10);
        case tMinus:
            return shift(11);
        case tTimes:
            return shift(12);
        case tDivide:
            return shift(13);
        case tEnd:
            return {Action::Accept, 0};
        default:
            return comparison(t);
        }
    case 2:
        return in(t, arith) ? reduceBy(6) : Action{};
    case 6:
        return in(t, {tPlus, tEnd}) ? reduceBy(8) : Action{};
    case 7:
        return in(t, all13) ? reduceBy(10) : Action{};
    case 8:
        return in(t, all13) ? reduceBy(7) : Action{};
    case 9:
        return t == tOpen ? shift(14) : Action{};
    // The first operand of an argument can only be a cell, a number or a string; a closing
    // parenthesis at once means a call without arguments.
    case 14:
        switch (t) {
        case tCell:
            return shift(29);
        case tNum:
            return shift(28);
        case tStr:
            return shift(27);
        case tClose:
            return shift(25);
        default:
            return {};
        }
    case 16:
        switch (t) {
        case tClose:
        case tComma:
            return reduceBy(16);
        case tPlus:
            return shift(10);
        case tMinus:
            return shift(11);
        case tTimes:
            return shift(12);
        case tDivide:
            return shift(13);
        default:
            return comparison(t);
        }
    case 17:
        switch (t) {
        case tCell:
            return shift(29);
        case tNum:
            return shift(28);
        case tStr:
            return shift(27);
        default:
            return {};
        }
    case 18:
        // A comma returns to state 17 for one more argument, and state 26 folds the pair back into
        // a single nArg. The list "a,b,c" is therefore grouped from the left, and rule 13 wraps
        // the result once the parenthesis closes.
        return t == tClose ? reduceBy(13) : (t == tComma ? shift(17) : Action{});
    case 19:
        return t == tClose ? shift(20) : Action{};
    case 20:
        return in(t, arith) ? reduceBy(11) : Action{};
    case 21:
    case 22:
    case 23:
    case 24:
        // The state number gives the rule: 21 to 24 reduce by rules 2 to 5, which are plus, minus,
        // times and divide.
        return in(t, closing7) ? reduceBy(state - 19) : Action{};
    case 25:
        return in(t, arith) ? reduceBy(12) : Action{};
    case 26:
        return in(t, {tClose, tComma}) ? reduceBy(15) : Action{};
    case 27:
        return in(t, {tClose, tPlus, tMinus, tTimes, tDivide, tComma}) ? reduceBy(8) : Action{};
    case 28:
        return in(t, arg12) ? reduceBy(10) : Action{};
    case 29:
        return in(t, arg12) ? reduceBy(7) : Action{};
    case 31:
        return in(t, {tClose, tPlus, tMinus, tTimes, tDivide, tEnd}) ? reduceBy(9) : Action{};
    // The right side of a comparison starts with a single cell or number, never with a string, a
    // call or a parenthesis.
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
        return t == tCell ? shift(8) : (t == tNum ? shift(7) : Action{});
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
        return in(t, closing7) ? reduceBy(state - 21) : Action{};
    case 44:
    case 45:
        // Here times and divide get their precedence over plus and minus. In "1+2*3" the 2 waits
        // in state 44; the "*" is shifted, 2*3 is reduced first, and only the end mark turns the
        // product into the term that rule 2 adds to 1. In "10-4-3" the second minus reduces at
        // once, giving (10-4)-3.
        if (in(t, {tClose, tPlus, tMinus, tComma, tEnd}))
            return reduceBy(23);
        return t == tTimes ? shift(12) : (t == tDivide ? shift(13) : Action{});
    default:
        return {};
    }
}

int gotoState(int state, int nonterminal)
{
    // Gives the state to enter after a reduction, from the state uncovered on the stack and the
    // symbol just made. A comparison makes an nArg, which only states 14 and 17 accept, so "1>2"
    // outside a call parses up to its reduction and then fails with kGotoError.
    switch (state) {
    case 0:
        return nonterminal == nExpr ? 1 : (nonterminal == nCall ? 2 : -1);
    case 5:
        return nonterminal == nExpr ? 1 : -1;
    case 10:
        return nonterminal == nExpr ? 44 : (nonterminal == nCall ? 2 : (nonterminal == nTerm ? 21 : -1));
    case 11:
        return nonterminal == nExpr ? 45 : (nonterminal == nCall ? 2 : (nonterminal == nTerm ? 22 : -1));
    case 12:
        return nonterminal == nExpr ? 23 : (nonterminal == nCall ? 2 : -1);
    case 13:
        return nonterminal == nExpr ? 24 : (nonterminal == nCall ? 2 : -1);
    case 14:
        return nonterminal == nExpr ? 16 : (nonterminal == nArgList ? 19 : (nonterminal == nArg ? 18 : -1));
    case 17:
        return nonterminal == nExpr ? 16 : (nonterminal == nArg ? 26 : -1);
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
        return nonterminal == nExpr ? state + 6 : -1;
    default:
        return -1;
    }
}

struct Symbol {
    char kind;
    int symbol;
};

struct Rule {
    int lhs;
    std::vector<Symbol> rhs;
};

const Rule& ruleOf(int n)
{
    // The index is the rule number that action returns and reduce switches on, so rules cannot be
    // renumbered here alone. Entries 0, 1 and 14 stay empty, and no state reduces by them. Kind
    // 'A' marks a terminal and 'G' a symbol made by a reduction.
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> r(24);
        const Symbol expr{'G', nExpr}, term{'G', nTerm}, arg{'G', nArg};
        r[2] = {nExpr, {expr, {'A', tPlus}, term}};
        r[3] = {nExpr, {expr, {'A', tMinus}, term}};
        r[4] = {nExpr, {expr, {'A', tTimes}, expr}};
        r[5] = {nExpr, {expr, {'A', tDivide}, expr}};
        r[6] = {nExpr, {{'G', nCall}}};
        r[7] = {nExpr, {{'A', tCell}}};
        r[8] = {nExpr, {{'A', tStr}}};
        r[9] = {nExpr, {{'A', tOpen}, expr, {'A', tClose}}};
        r[10] = {nExpr, {{'A', tNum}}};
        r[11] = {nCall, {{'A', tFunc}, {'A', tOpen}, {'G', nArgList}, {'A', tClose}}};
        r[12] = {nCall, {{'A', tFunc}, {'A', tOpen}, {'A', tClose}}};
        r[13] = {nArgList, {arg}};
        r[15] = {nArg, {arg, {'A', tComma}, arg}};
        r[16] = {nArg, {expr}};
        for (int k = 0; k < 6; ++k)
            r[std::size_t(17 + k)] = {nArg, {expr, {'A', tGt + k}, expr}};
        r[23] = {nTerm, {expr}};
        return r;
    }();
    return rules[std::size_t(n)];
}

int terminalOf(const TCharRecord& token)
{
    const QString text = token.Text.trimmed();
    switch (token.Class) {
    case tcIdentifier:
        // The cell test comes before the function test, so a name that reads as a cell reference
        // is a cell even if a function has the same name. An unknown identifier gives -1, which
        // SetFormula reports as kSymbolError.
        if (TlcCustomSheetBook::IsCellRef(text))
            return tCell;
        return TYFAnalyzer::FunctionClass(text) > 0 ? tFunc : -1;
    case tcLiteral:
        return token.Code == 3 ? tStr : tNum;
    case tcOperator:
        switch (token.Code) {
        case 1:
            return tOpen;
        case 2:
            return tClose;
        case 16:
            return tPlus;
        case 17:
            return tMinus;
        case 18:
            return tTimes;
        case 19:
            return tDivide;
        case 5:
            return tGt;
        case 4:
            return tLt;
        case 6:
            return tEq;
        case 8:
            return tGe;
        case 7:
            return tLe;
        case 10:
            return tNe;
        default:
            return -1;
        }
    case tcSeparator:
        return tComma;
    default:
        return -1;
    }
}

std::int64_t moneyOperand(const QString& value)
{
    // Arithmetic works on 64-bit integers rather than doubles. Text that parseMoney cannot read is
    // an error here, unlike the text of a referenced cell, which CellValueOfReference counts as 0.
    const auto v = parseMoney(value);
    if (!v)
        throw FormulaError(QStringLiteral("“%1”不是有效的数值！").arg(value));
    return *v;
}

QString moneyOrOverflow(std::optional<std::int64_t> v)
{
    if (!v)
        throw FormulaError(QStringLiteral("计算结果超出数值范围！"));
    return formatMoney(*v);
}

} // namespace

TYFAnalyzer::TYFAnalyzer(TlcCustomSheetBook* book, int depth)
    : m_book(book)
    , m_depth(depth)
{
}

void TYFAnalyzer::SetBook(TlcCustomSheetBook* book)
{
    // A null book is ignored, so the analyzer keeps the one it has.
    if (book)
        m_book = book;
}

TlcCustomSheetBook& TYFAnalyzer::book() const
{
    if (!m_book)
        throw FormulaError(QStringLiteral("公式没有所属的报表，不能计算！"));
    return *m_book;
}

int TYFAnalyzer::FunctionClass(const QString& name)
{
    static const std::vector<std::pair<int, std::vector<const char*>>> families =
        {{1, {"FS",  "LFS", "QC",   "QM",  "HL",  "JE",   "LJE",  "SFS", "SJE", "SLJE", "SLFS",
              "SQC", "SQM", "STFS", "WFS", "WJE", "WLJE", "WLFS", "WQC", "WQM", "WTFS", "XJLL"}},
         {2, {"PTOTAL", "TOTAL", "PAVG", "AVG", "PCOUNT", "COUNT", "PMIN", "MIN", "PMAX", "MAX"}},
         {3, {"ABS", "INT", "SQR", "ROUND"}},
         {4, {"MRECNO", "MNUMBER", "IFF"}},
         {5, {"DAY", "MONTH", "SEASON", "YEAR"}},
         {6, {"FILEVALUE"}}};
    // The family number selects the branch in EvaluateFunction, and a positive result is what
    // makes an identifier a function for the parser. A new function therefore needs its name here
    // and its handling there. Names match without regard to case, and an unknown one gives -1.
    const QString upper = name.trimmed().toUpper();
    for (const auto& [family, names] : families)
        for (const char* n : names)
            if (upper == QLatin1String(n))
                return family;
    return -1;
}

void TYFAnalyzer::SetFormula(const QString& text)
{
    m_formula = text;
    m_nodes.clear();
    std::vector<TCharRecord> tokens;
    if (!TCFAnalyzer().Tokenize(text, tokens))
        throw FormulaError(kLexError);
    // The opening mark is the bottom of the parser stack and carries state 0; the closing mark
    // drives the last reductions and the accept. If a token is refused, the closing mark is not
    // added and a later run cannot succeed.
    m_nodes.push_back({tEnd, QStringLiteral("#"), {}, 0, 'A', {}});
    for (const TCharRecord& token : tokens) {
        const int terminal = terminalOf(token);
        if (terminal < 0)
            throw FormulaError(kSymbolError);
        m_nodes.push_back({terminal, token.Text, {}, 0, 'A', {}});
    }
    m_nodes.push_back({tEnd, QStringLiteral("#"), {}, 0, 'A', {}});
}

bool TYFAnalyzer::Check()
{
    // A wrong formula leaves through FormulaError, so true is the only result. Nothing is computed
    // and no cell is read, which means a formula can be checked without a book.
    run(false);
    return true;
}

QString TYFAnalyzer::Evaluate()
{
    return run(true);
}

QString TYFAnalyzer::run(bool compute)
{
    if (m_nodes.empty())
        throw FormulaError(kSyntaxError);
    m_made.clear();
    // The stack holds pointers into m_nodes and m_made. Neither m_nodes may grow during a run, nor
    // may elements of m_made move when later reductions append to it.
    std::vector<TYFNode*> stack;
    m_nodes[0].State = 0;
    stack.push_back(&m_nodes[0]);
    std::size_t i = 1;
    while (i < m_nodes.size()) {
        TYFNode& node = m_nodes[i];
        const Action a = action(stack.back()->State, node.Symbol);
        switch (a.type) {
        case Action::None:
            throw FormulaError(kSyntaxError);
        case Action::Shift:
            node.State = a.n;
            stack.push_back(&node);
            ++i;
            break;
        // The position does not advance on a reduction: the same token is looked up again in the
        // new state, and one token can trigger several reductions in a row.
        case Action::Reduce:
            reduce(a.n, compute, stack);
            break;
        case Action::Accept: {
            // The value is copied out before m_made is cleared, because the top of the stack is an
            // element of m_made. After a run without computing it is empty.
            const QString value = stack.back()->Value;
            m_made.clear();
            return value;
        }
        }
    }
    // No action shifts the end mark, so the loop runs past the last node only when SetFormula
    // stopped before adding it.
    throw FormulaError(kSyntaxError);
}

void TYFAnalyzer::reduce(int rule, bool compute, std::vector<TYFNode*>& stack)
{
    const Rule& r = ruleOf(rule);
    const std::size_t count = r.rhs.size();
    // The opening mark must stay on the stack, since its state is needed to find the next one;
    // hence the stack has to be larger than the rule's right side.
    if (stack.size() <= count)
        throw FormulaError(kPopError);
    std::vector<TYFNode*> popped(stack.end() - std::ptrdiff_t(count), stack.end());
    stack.resize(stack.size() - count);
    for (std::size_t k = 0; k < count; ++k)
        if (popped[k]->NodeKind != r.rhs[k].kind || popped[k]->Symbol != r.rhs[k].symbol)
            throw FormulaError(kPopError);
    const int next = gotoState(stack.back()->State, r.lhs);
    if (next < 0)
        throw FormulaError(kGotoError);
    TYFNode& made = m_made.emplace_back();
    made.NodeKind = 'G';
    made.Symbol = r.lhs;
    made.State = next;
    // Each made node carries two texts. Value is the result that operators use, while Source is
    // what goes into the text of an enclosing call. For computed expressions both hold the result,
    // so a call receives values: in ABS(2*3) the function gets the product, not "2*3".
    if (compute) {
        const auto& v = [&](std::size_t k) -> const QString& { return popped[k]->Value; };
        switch (rule) {
        case 2:
        case 3: {
            const std::int64_t a = moneyOperand(v(0));
            const std::int64_t b = moneyOperand(v(2));
            // The sum is formed in 128 bits, where two 64-bit operands cannot overflow, and is
            // narrowed only after the range test. The largest 64-bit value plus 1 thus raises the
            // overflow error instead of wrapping.
            const __int128 sum = rule == 2 ? __int128(a) + b : __int128(a) - b;
            made.Value = moneyOrOverflow(sum > std::numeric_limits<std::int64_t>::max() || sum < std::numeric_limits<std::int64_t>::min()
                                             ? std::nullopt
                                             : std::optional<std::int64_t>(std::int64_t(sum)));
            made.Source = made.Value;
            break;
        }
        case 4:
            made.Value = moneyOrOverflow(multiplyMoney(moneyOperand(v(0)), moneyOperand(v(2))));
            made.Source = made.Value;
            break;
        case 5: {
            const std::int64_t a = moneyOperand(v(0));
            const std::int64_t b = moneyOperand(v(2));
            // Zero is tested on the converted operand and before divideMoney, so this case gets
            // its own message and not the overflow one.
            if (b == 0)
                throw FormulaError(kDivideByZero);
            made.Value = moneyOrOverflow(divideMoney(a, b));
            made.Source = made.Value;
            break;
        }
        case 6:
            made.Value = made.Source = v(0);
            break;
        case 7:
            made.Value = made.Source = CellValueOfReference(popped[0]->Text.trimmed());
            break;
        case 8:
            made.Value = made.Source = popped[0]->Text;
            break;
        case 9:
            made.Value = made.Source = v(1);
            break;
        case 10:
            made.Value = made.Source = popped[0]->Text;
            break;
        case 23:
            made.Value = v(0);
            made.Source = popped[0]->Source;
            break;
        default:
            // The argument, comparison and call rules only join the pieces in their order, so the
            // call text is rebuilt from inside out. Rules 11 and 12 complete it and replace it
            // with the function's result.
            for (TYFNode* p : popped)
                made.Source += p->NodeKind == 'G' ? p->Source : p->Text;
            if (rule == 11 || rule == 12)
                made.Value = made.Source = EvaluateFunction(made.Source);
            break;
        }
        if ((rule >= 2 && rule <= 10) || rule == 23)
            made.Value = made.Value.trimmed();
    }
    stack.push_back(&made);
}

void TYFAnalyzer::bringUpToDate(int col, int row)
{
    TlcCustomSheetBook& b = book();
    // A cell goes from lccsBegin through lccsBusy to lccsEnd, and is computed only in the first
    // state. If A1 refers to B1 and B1 to A1, computing A1 marks it busy, B1 asks for A1 again,
    // and the busy mark turns the endless recursion into kCycle.
    switch (b.GetCellCalcState(col, row)) {
    case lccsBegin: {
        const QString formula = b.GetFormulaText(col, row);
        if (formula.trimmed().isEmpty()) {
            b.SetCellCalcState(col, row, lccsEnd);
            return;
        }
        // Each nested formula uses more of the call stack. The limit ends a long chain with a
        // message, even when it contains no cycle.
        if (m_depth >= kMaxDepth)
            throw FormulaError(QStringLiteral("公式引用的层次太深，不能计算！"));
        TYFAnalyzer inner(m_book, m_depth + 1);
        inner.SetFormula(formula);
        // Parsing is finished before the cell is marked busy, so a formula with a syntax error
        // leaves its cell at lccsBegin.
        if (!inner.Check())
            throw FormulaError(kSyntaxError);
        b.SetCellCalcState(col, row, lccsBusy);
        const QString value = inner.Evaluate();
        b.SetCellText(0, col, row, value);
        b.SetCellCalcState(col, row, lccsEnd);
        return;
    }
    case lccsBusy:
        throw FormulaError(kCycle);
    case lccsEnd:
        return;
    }
}

QString TYFAnalyzer::CellValueOfReference(const QString& reference)
{
    const int col = TlcCustomSheetBook::CellRefCol(reference);
    const int row = TlcCustomSheetBook::CellRefRow(reference);
    bringUpToDate(col, row);
    // The text is read only after the update, so it is the fresh result. Empty or non-numeric
    // cells that parseMoney does not accept count as 0.
    return formatMoney(parseMoney(book().GetCellText(0, col, row)).value_or(0));
}

QString TYFAnalyzer::EvaluateFunction(const QString& callText)
{
    // The arguments lie between the first opening and the last closing parenthesis, so parentheses
    // inside them stay part of the arguments.
    const qsizetype open = callText.indexOf(u'(');
    const qsizetype close = callText.lastIndexOf(u')');
    const QString name = callText.left(open < 0 ? callText.size() : open).trimmed().toUpper();
    const QString args = open >= 0 && close > open ? callText.mid(open + 1, close - open - 1) : QString();
    switch (FunctionClass(name)) {
    case 1:
        // These two return an empty text before the ledger test, so they work without a ledger,
        // unlike the rest of their family.
        if (name == u"STFS" || name == u"WTFS")
            return {};
        if (!book().ledger)
            throw FormulaError(QStringLiteral("函数%1要读取总账数据，请从客户端登录后再计算！").arg(name));
        return EvaluateAccountFunction(*book().ledger, book(), name, args);
    case 2:
        return pageFunction(name, args);
    case 3: {
        if (name == QLatin1String("ROUND")) {
            QStringList pieces;
            if (SplitText(args, pieces, u',') != 2)
                throw FormulaError(kArgCount);
            // RoundToDigits takes a power of ten, so the sign is turned: two decimals become -2.
            // The clamp to 18 either way comes before the narrowing to 8 bits, which a larger
            // number would not survive. A second argument that is no integer counts as 0 decimals.
            const int decimals = pieces[1].trimmed().toInt();
            return generalFloatText(RoundToDigits(std::int8_t(std::clamp(-decimals, -18, 18)), lenientFloat(pieces[0])));
        }
        const double x = lenientFloat(args);
        if (name == QLatin1String("ABS"))
            return generalFloatText(std::fabs(x));
        // SQR is the square, not the root: SQR(3) gives 9.
        if (name == QLatin1String("SQR"))
            return generalFloatText(x * x);
        // INT cuts towards zero, so -2.7 gives -2. The limit lies just below the largest 64-bit
        // integer and keeps the cast defined; greater values are written as floating point.
        const double whole = std::trunc(x);
        return std::fabs(whole) < 9.2e18 ? QString::number(std::int64_t(whole)) : generalFloatText(whole);
    }
    case 4:
        if (name == QLatin1String("MRECNO"))
            return QString::number(book().ActivePageIndex());
        // Page 0 is not counted; the page functions below likewise treat pages 1 to pageCount() -
        // 1 as the data pages.
        if (name == QLatin1String("MNUMBER"))
            return QString::number(book().pageCount() - 1);
        return iff(args);
    case 5: {
        const QDate d = book().loginDate;
        if (name == QLatin1String("DAY"))
            return d.toString(QStringLiteral("dd"));
        if (name == QLatin1String("MONTH"))
            return d.toString(QStringLiteral("MM"));
        if (name == QLatin1String("YEAR"))
            return d.toString(QStringLiteral("yyyy"));
        // SEASON is the quarter: August gives (8 - 1) / 3 + 1 = 3 in integer division.
        return QString::number((d.month() - 1) / 3 + 1);
    }
    case 6:
        return fileValue(args);
    default:
        return {};
    }
}

QString TYFAnalyzer::pageFunction(const QString& name, const QString& args)
{
    TlcCustomSheetBook& b = book();
    // The range: start cell, ":" end cell, "@" page name (only after an end cell).
    const QString range = TextBetween(args, QStringLiteral("'"));
    QString start = range;
    QString end;
    QString pageName;
    // 'A1:B3@Name' splits into start A1, end B3 and page Name. Without a colon the whole text is
    // the start cell, and the range is that one cell.
    if (range.contains(u':')) {
        const QStringList parts = range.split(u':');
        start = parts[0];
        end = parts[1];
        if (end.contains(u'@')) {
            pageName = end.mid(end.indexOf(u'@') + 1);
            end = end.left(end.indexOf(u'@'));
        }
    }
    if ((!start.isEmpty() && !TlcCustomSheetBook::IsCellRef(start)) || (!end.isEmpty() && !TlcCustomSheetBook::IsCellRef(end)))
        throw FormulaError(kBadCell);
    int page = b.ActivePageIndex();
    // A page name must exist even for the functions over all pages, which then do not use it.
    if (!pageName.isEmpty()) {
        page = b.FindPageByCaption(pageName);
        if (page < 0)
            throw FormulaError(kBadSheet);
    }
    const int c1 = start.isEmpty() ? 0 : TlcCustomSheetBook::CellRefCol(start);
    const int r1 = start.isEmpty() ? 0 : TlcCustomSheetBook::CellRefRow(start);
    const int c2 = end.isEmpty() ? c1 : TlcCustomSheetBook::CellRefCol(end);
    const int r2 = end.isEmpty() ? r1 : TlcCustomSheetBook::CellRefRow(end);
    const bool allPages = !name.startsWith(u'P');
    const int dataPages = b.pageCount() - 1;
    // A reversed range has no cells rather than a negative number. B2:C4 has 2 * 3 = 6 cells, so
    // COUNT over 5 data pages gives 30. Empty cells are included and no formula is computed for
    // either count.
    const std::int64_t cells = std::int64_t(std::max(0, c2 - c1 + 1)) * std::max(0, r2 - r1 + 1);
    if (name == QLatin1String("PCOUNT"))
        return QString::number(cells);
    if (name == QLatin1String("COUNT"))
        return QString::number(cells * dataPages);

    const QString kind = allPages ? name : name.mid(1); // TOTAL, AVG, MIN, MAX
    const int firstPage = allPages ? 1 : page;
    const int lastPage = allPages ? dataPages : page;
    // MIN and MAX start from the start cell on their first page, read before any update.
    double extreme = lenientFloat(b.GetCellText(allPages ? 1 : page, c1, r1));
    double sum = 0;
    std::int64_t filled = 0;
    for (int p = firstPage; p <= lastPage; ++p) {
        for (int col = c1; col <= c2; ++col) {
            for (int row = r1; row <= r2; ++row) {
                // The calculation state has no page, so a cell is computed on the first page
                // visited and the calls for later pages return at once. The update must come
                // before the text is read.
                bringUpToDate(col, row);
                const QString text = b.GetCellText(p, col, row);
                const double v = lenientFloat(text);
                sum += v;
                if (!text.isEmpty())
                    ++filled;
                if ((kind == QLatin1String("MIN") && v < extreme) || (kind == QLatin1String("MAX") && v > extreme))
                    extreme = v;
            }
        }
    }
    if (kind == QLatin1String("TOTAL"))
        return generalFloatText(sum);
    if (kind == QLatin1String("AVG")) {
        // The average divides by the non-empty cells only: with 10, 20 and an empty cell the
        // divisor is 2, not 3.
        if (filled == 0)
            throw FormulaError(QStringLiteral("浮点数除以零：区域内没有非空单元格！"));
        return generalFloatText(sum / double(filled));
    }
    return generalFloatText(extreme);
}

QString TYFAnalyzer::iff(const QString& args)
{
    QStringList pieces;
    if (SplitText(args, pieces, u',') != 3)
        throw FormulaError(kArgCount);
    // The condition arrives as text and is split into tokens again: left side, operator, right
    // side. By then the parser has already replaced cell references with their values, in both
    // result pieces too, so an error in a cell of the piece not chosen still stops the formula.
    std::vector<TCharRecord> tokens;
    if (!TCFAnalyzer().Tokenize(pieces[0], tokens) || tokens.size() < 3)
        throw FormulaError(QStringLiteral("条件“%1”不是比较式！").arg(pieces[0]));
    const auto operand = [this](const TCharRecord& token) {
        const QString text = token.Text.trimmed();
        return moneyOperand(TlcCustomSheetBook::IsCellRef(text) ? CellValueOfReference(text) : text);
    };
    const std::int64_t left = operand(tokens[0]);
    const std::int64_t right = operand(tokens[2]);
    bool holds = false;
    // The codes are the same as in terminalOf. If the middle token is not one of these operators,
    // the condition counts as not met and the third piece is returned.
    if (tokens[1].Class == tcOperator) {
        switch (tokens[1].Code) {
        case 4:
            holds = left < right;
            break;
        case 5:
            holds = left > right;
            break;
        case 6:
            holds = left == right;
            break;
        case 7:
            holds = left <= right;
            break;
        case 8:
            holds = left >= right;
            break;
        case 10:
            holds = left != right;
            break;
        default:
            break;
        }
    }
    const auto piece = [this](const QString& p) {
        return TlcCustomSheetBook::IsCellRef(p.trimmed()) ? CellValueOfReference(p.trimmed()) : p;
    };
    return holds ? piece(pieces[1]) : piece(pieces[2]);
}

QString TYFAnalyzer::fileValue(const QString& args)
{
    QStringList pieces;
    if (SplitText(args, pieces, u',') != 3)
        throw FormulaError(kFileArgCount);
    const QString quote = QStringLiteral("'");
    const QString file = TextBetween(pieces[0], quote);
    const QString cell = TextBetween(pieces[1], quote);
    const QString spec = TextBetween(pieces[2], quote);
    TlcCustomSheetBook& b = book();
    QString key;
    // The page key depends on the third argument: "m" takes key value 4 of the active page, an
    // empty one takes the page index, and other texts are passed on with an empty key.
    if (spec == QLatin1String("m"))
        key = b.GetActivePageKeyValue(4);
    else if (spec.isEmpty())
        key = QString::number(b.ActivePageIndex());
    const QString value = b.GetFileCellValue(file, cell, key, spec);
    // An empty result becomes "0", so that the call can still be used in arithmetic.
    return value.isEmpty() ? QStringLiteral("0") : value;
}

} // namespace ledra::report
