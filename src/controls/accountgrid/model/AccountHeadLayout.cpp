/*
 * Builds the column list of an account-book head: data column, caption, width and grouping, in
 * display order. buildAccountHead folds the two switches into one variant, gives the function for
 * the mode a HeadBuilder over an empty layout, and returns what it filled in. Dated heads begin
 * with datePrefix, which adds columns and sets the split; list heads call listHead, which only
 * sets counts, and supply their first columns themselves. The data column numbers link the head to
 * the stored cells and to their format, so changing one here changes both what a column shows and
 * how.
 */
#include "controls/accountgrid/model/AccountHeadLayout.h"

#include "common/text/Cp936.h"

#include <algorithm>
#include <initializer_list>

namespace ledra::controls {

// Has to cover the modes for which buildAccountHead calls listHead, because the grid model matches
// body and head widths and scrolling by this answer. agmDepZhong counts as a list too, though its
// layout has no columns.
bool isAccountListMode(TAccountGridMode mode)
{
    using M = TAccountGridMode;
    switch (mode) {
    case M::agmDepZhong:
    case M::agmDepZhongNoQty:
    case M::agmYueBiao:
    case M::agmDepZhongNoQty02:
    case M::agmBaseAtypecw:
    case M::agmAtypecwGather:
    case M::agmBalanceTable:
    case M::agmVoucherAccount:
    case M::agmClassAccount:
        return true;
    default:
        return false;
    }
}

// The code becomes part of the name under which column widths are looked up, so changing one loses
// the widths stored under the old code. Modes that fall to the default share "no", and with it one
// set of widths per note name and variant.
QString accountModeCode(TAccountGridMode mode)
{
    using M = TAccountGridMode;
    switch (mode) {
    case M::agmQtyAndTotal:
        return QStringLiteral("qt");
    case M::agmCash:
        return QStringLiteral("ca");
    case M::agmDetail:
        return QStringLiteral("de");
    case M::agmDuoLan:
        return QStringLiteral("do");
    case M::agmZhongQty:
        return QStringLiteral("zh");
    case M::agmDepZhong:
        return QStringLiteral("dp");
    case M::agmDepZhongNoQty:
        return QStringLiteral("dn");
    case M::agmDetailSub:
        return QStringLiteral("ds");
    case M::agmQtyAndTotalSub:
        return QStringLiteral("qs");
    case M::agmYueBiao:
        return QStringLiteral("yb");
    case M::agmClassAccount:
        return QStringLiteral("zz");
    default:
        return QStringLiteral("no");
    }
}

namespace {

// A column as the builders write it, before col turns it into a layout column: the caption is
// still uncut, and a width of -1 hides the column.
struct Col {
    QString caption;
    int dataCol;
    int width;
    bool direction = false;
};

Col dir(int dataCol)
{
    // 20 pixels hold one character, which is enough because the head bar stacks 方 over 向 when the
    // flag is set instead of drawing this caption.
    return {QStringLiteral("方向"), dataCol, 20, true};
}

QString cut(const QString& text)
{
    // The limit counts bytes in code page 936, where a Chinese character takes two, so a Chinese
    // caption gets half as many characters as an ASCII one.
    return cp936::leftBytes(text, kMaxCaptionBytes);
}

class HeadBuilder {
public:
    explicit HeadBuilder(TAccountHeadLayout& layout)
        : m_layout(layout)
    {
    }

    void col(const Col& c)
    {
        TAccountHeadColumn h;
        // The number is narrowed to 8 bits, so it has to stay below 256; the highest column the
        // grid stores is 249.
        h.DataCol = std::uint8_t(c.dataCol);
        h.Caption = cut(c.caption);
        h.Width = c.width;
        h.Direction = c.direction;
        m_layout.Columns.push_back(std::move(h));
    }
    void cols(std::initializer_list<Col> list)
    {
        for (const Col& c : list)
            col(c);
    }
    void group(const QString& caption, const std::vector<Col>& members)
    {
        const std::size_t first = m_layout.Columns.size();
        for (const Col& c : members)
            col(c);
        for (std::size_t i = first; i < m_layout.Columns.size(); ++i) {
            TAccountHeadColumn& h = m_layout.Columns[i];
            h.Grouped = true;
            h.GroupCaption = cut(caption);
            // A group of one is start and end at once, and an empty member list leaves the layout
            // as it was.
            h.GroupStart = i == first;
            h.GroupEnd = i + 1 == m_layout.Columns.size();
        }
    }
    void hidden(int dataCol) { col({QString(), dataCol, -1}); }
    // Month, day and voucher number in front of every dated head.
    void datePrefix()
    {
        // DateSplit 1 says that one head bar column covers body columns 0 and 1. FixedCols counts
        // body columns, so the head bar has 3 - 1 = 2 fixed ones. This must run before any other
        // column is added, since month and day have to be columns 0 and 1.
        m_layout.DateSplit = 1;
        m_layout.FixedCols = 3;
        cols({{QStringLiteral("月"), 23, 22}, {QStringLiteral("日"), 24, 22}, {QStringLiteral("凭证号数"), 1, 60}});
    }
    void listHead()
    {
        // Adds no columns: the first two that the caller appends become the fixed ones. When those
        // two are hidden, every visible column is free to scroll.
        m_layout.DateSplit = 0;
        m_layout.FixedCols = 2;
    }

private:
    TAccountHeadLayout& m_layout;
};

enum class Variant { Plain, OutMoney, Qty };

// A debit, credit or balance group: the foreign amount or the quantity (and
// unit price) before the amount, or the plain amount column alone.
struct Money {
    // Read by foreign alone, for the caption of its first column; the input must outlive this
    // object.
    const AccountHeadInput& in;
    int width;  // of the foreign amount and quantity columns
    int amount; // of the amount column
    // Foreign-amount group.
    std::vector<Col> foreign(int foreignCol, int amountCol) const
    {
        return {{in.outMoneyStr, foreignCol, width}, {QStringLiteral("金额"), amountCol, amount}};
    }
    std::vector<Col> qty(int qtyCol, int amountCol) const
    {
        return {{QStringLiteral("数量"), qtyCol, width}, {QStringLiteral("金额"), amountCol, amount}};
    }
    std::vector<Col> qtyPrice(int qtyCol, int priceCol, int amountCol) const
    {
        return {{QStringLiteral("数量"), qtyCol, width},
                {QStringLiteral("单价"), priceCol, width},
                {QStringLiteral("金额"), amountCol, amount}};
    }
};

// Debit, credit, direction and balance of the journals; the foreign or
// quantity variant puts each under a group.
void debitCreditBalance(HeadBuilder& b, const AccountHeadInput& in, Variant v, const QString& debit, const QString& credit)
{
    const Money m{in, 70, 70};
    // Callers deal with the plain head before they come here; Plain would land in the quantity
    // branch. Of the quantity groups only the balance carries a unit price, in column 20.
    if (v == Variant::OutMoney) {
        b.group(debit, m.foreign(9, 8));
        b.group(credit, m.foreign(12, 11));
        b.col(dir(13));
        b.group(QStringLiteral("余额"), m.foreign(22, 21));
    } else {
        b.group(debit, m.qty(7, 8));
        b.group(credit, m.qty(10, 11));
        b.col(dir(13));
        b.group(QStringLiteral("余额"), m.qtyPrice(19, 20, 21));
    }
}

void buildCash(HeadBuilder& b, const AccountHeadInput& in, Variant v)
{
    b.datePrefix();
    // This head has no quantity form: the Qty variant gets the plain columns, though its widths
    // are looked up under a key of its own, ending in caQ.
    if (v != Variant::OutMoney) {
        b.cols({{QStringLiteral("摘要"), 4, 170},
                {QStringLiteral("对方科目"), 5, 90},
                {QStringLiteral("借方"), 8, 90},
                {QStringLiteral("贷方"), 11, 90},
                dir(13),
                {QStringLiteral("余额"), 21, 90}});
        return;
    }
    b.cols({{QStringLiteral("摘要"), 4, 90}, {QStringLiteral("对方科目"), 5, 90}});
    debitCreditBalance(b, in, v, QStringLiteral("借方"), QStringLiteral("贷方"));
}

void buildDetail(HeadBuilder& b, const AccountHeadInput& in, Variant v)
{
    b.datePrefix();
    if (v == Variant::Plain) {
        b.cols({{QStringLiteral("摘要"), 4, 350},
                {QStringLiteral("借方"), 8, 100},
                {QStringLiteral("贷方"), 11, 100},
                dir(13),
                {QStringLiteral("余额"), 21, 100}});
        return;
    }
    b.col({QStringLiteral("摘要"), 4, 250});
    debitCreditBalance(b, in, v, QStringLiteral("借方"), QStringLiteral("贷方"));
}

void analysisColumns(HeadBuilder& b, const AccountHeadInput& in)
{
    const int count = std::clamp(in.duoLanCount, 0, kMaxDuoLanCount);
    if (count == 0)
        return;
    std::vector<Col> analysis;
    // Analysis column j reads data column 49 + j, so three columns use 50, 51 and 52. A missing
    // caption line leaves the caption empty but keeps the column, so the numbers after it do not
    // shift.
    for (int j = 1; j <= count; ++j)
        analysis.push_back({j - 1 < in.fieldCaption.size() ? in.fieldCaption[j - 1] : QString(), 49 + j, 90});
    b.group(in.duoLanLastName, analysis);
}

void buildDuoLan(HeadBuilder& b, const AccountHeadInput& in, Variant v)
{
    b.datePrefix();
    if (v == Variant::OutMoney) {
        // The journal's foreign-currency groups, and the analysis columns
        // after them as in the plain head.
        b.col({QStringLiteral("摘要"), 4, 90});
        debitCreditBalance(b, in, v, QStringLiteral("借方"), QStringLiteral("贷方"));
    } else {
        b.cols({{QStringLiteral("摘要"), 4, 110},
                {QStringLiteral("借方"), 8, 90},
                {QStringLiteral("贷方"), 11, 90},
                dir(13),
                {QStringLiteral("余额"), 21, 90}});
    }
    analysisColumns(b, in);
}

void buildZhongQty(HeadBuilder& b, const AccountHeadInput& in)
{
    // The variant is not passed in: this head shows quantities whatever the switches say. The unit
    // price stands once, in column 6, so the balance group uses qty and not qtyPrice.
    const Money m{in, 70, 70};
    b.datePrefix();
    b.cols({{QStringLiteral("摘要"), 4, 130}, {QStringLiteral("单价"), 6, 70}});
    b.group(QStringLiteral("借方"), m.qty(7, 8));
    b.group(QStringLiteral("贷方"), m.qty(10, 11));
    b.col(dir(13));
    b.group(QStringLiteral("余额"), m.qty(19, 21));
}

// Code, name, opening direction, opening, debit, credit, closing direction
// and balance: the account and department summaries.
void buildDepZhongNoQty(HeadBuilder& b, const AccountHeadInput& in, Variant v)
{
    // Direction column 13 belongs to the opening balance here and 14 to the closing one, while the
    // journals use 13 for their one balance.
    b.cols({{in.depUsercode, 25, 120}, {in.depFullname, 3, 160}, dir(13)});
    if (v == Variant::Plain) {
        b.cols({{QStringLiteral("期初金额"), 17, 90},
                {QStringLiteral("借方"), 8, 90},
                {QStringLiteral("贷方"), 11, 90},
                dir(14),
                {QStringLiteral("余额"), 21, 90}});
        return;
    }
    const Money m{in, 60, 70};
    if (v == Variant::OutMoney) {
        b.group(QStringLiteral("期初"), m.foreign(18, 17));
        b.group(QStringLiteral("借方"), m.foreign(9, 8));
        b.group(QStringLiteral("贷方"), m.foreign(12, 11));
        b.col(dir(14));
        b.group(QStringLiteral("余额"), m.foreign(22, 21));
    } else {
        b.group(QStringLiteral("期初"), m.qtyPrice(15, 16, 17));
        b.group(QStringLiteral("借方"), m.qty(7, 8));
        b.group(QStringLiteral("贷方"), m.qty(10, 11));
        b.col(dir(14));
        b.group(QStringLiteral("余额"), m.qtyPrice(19, 20, 21));
    }
}

void buildDetailSub(HeadBuilder& b, const AccountHeadInput& in, Variant v)
{
    // The prefix holds all the fixed columns, so the code and name that follow it scroll with the
    // rest.
    b.datePrefix();
    if (v == Variant::Plain) {
        b.cols({{in.depUsercode, 25, 80},
                {in.depFullname, 3, 90},
                {QStringLiteral("摘要"), 4, 130},
                {QStringLiteral("借方"), 8, 80},
                {QStringLiteral("贷方"), 11, 80},
                dir(13),
                {QStringLiteral("余额"), 21, 80}});
        return;
    }
    b.cols({{in.depUsercode, 25, 70}, {in.depFullname, 3, 70}, {QStringLiteral("摘要"), 4, 70}});
    debitCreditBalance(b, in, v, QStringLiteral("借方"), QStringLiteral("贷方"));
}

void buildYueBiao(HeadBuilder& b, const AccountHeadInput& in, Variant v)
{
    b.cols({{in.depUsercode, 25, 120}, {in.depFullname, 3, 160}, dir(13)});
    if (v == Variant::Plain) {
        // The cumulative totals run against the number order: debit is 30 and credit 27, while the
        // period's debit 8 comes before credit 11. The same holds for their foreign amounts, 31
        // and 28, and their quantities, 29 and 26. Putting them in number order would exchange the
        // two sides.
        b.cols({{QStringLiteral("期初金额"), 17, 90},
                {QStringLiteral("本期借方发生"), 8, 90},
                {QStringLiteral("本期贷方发生"), 11, 90},
                {QStringLiteral("累计借方发生"), 30, 90},
                {QStringLiteral("累计贷方发生"), 27, 90},
                dir(14),
                {QStringLiteral("期末余额"), 21, 90}});
        return;
    }
    const Money m{in, 60, 70};
    if (v == Variant::OutMoney) {
        b.group(QStringLiteral("期初余额"), m.foreign(18, 17));
        b.group(QStringLiteral("本期借方发生"), m.foreign(9, 8));
        b.group(QStringLiteral("本期贷方发生"), m.foreign(12, 11));
        b.group(QStringLiteral("累计借方发生"), m.foreign(31, 30));
        b.group(QStringLiteral("累计贷方发生"), m.foreign(28, 27));
        b.col(dir(14));
        b.group(QStringLiteral("期末余额"), m.foreign(22, 21));
    } else {
        b.group(QStringLiteral("期初余额"), m.qtyPrice(15, 16, 17));
        b.group(QStringLiteral("本期借方发生"), m.qty(7, 8));
        b.group(QStringLiteral("本期贷方发生"), m.qty(10, 11));
        b.group(QStringLiteral("累计借方发生"), m.qty(29, 30));
        b.group(QStringLiteral("累计贷方发生"), m.qty(26, 27));
        b.col(dir(14));
        b.group(QStringLiteral("期末余额"), m.qtyPrice(19, 20, 21));
    }
}

void accountCodeName(HeadBuilder& b)
{
    b.group(QStringLiteral("科目"), {{QStringLiteral("代码"), 25, 120}, {QStringLiteral("名称"), 3, 160}});
}

void buildBaseAtypecw(HeadBuilder& b, Variant v)
{
    // The hidden pair takes up the two fixed places, and the head bar draws nothing for them.
    b.hidden(23);
    b.hidden(24);
    b.col({QStringLiteral("级次"), 43, 40});
    accountCodeName(b);
    b.col(dir(14));
    // Only the foreign variant adds a column, the currency. The unit in column 40 is there in each
    // variant, so Qty looks like Plain.
    if (v == Variant::OutMoney)
        b.col({QStringLiteral("外币币种"), 41, 90});
    b.cols({{QStringLiteral("项目名称"), 42, 90}, {QStringLiteral("数量单位"), 40, 90}, {QStringLiteral("辅助核算"), 39, 180}});
}

void buildVoucherQuery(HeadBuilder& b, const AccountHeadInput& in, Variant v)
{
    b.datePrefix();
    const int w = v == Variant::Plain ? 80 : 70;
    b.cols({{QStringLiteral("摘要"), 4, v == Variant::Plain ? 80 : 70},
            {in.depUsercode, 25, v == Variant::Plain ? 90 : 70},
            {in.depFullname, 3, v == Variant::Plain ? 130 : 70},
            {QStringLiteral("辅助核算"), 39, w}});
    const Money m{in, 70, 70};
    if (v == Variant::Plain) {
        b.cols({{QStringLiteral("借方金额"), 8, 80}, {QStringLiteral("贷方金额"), 11, 80}});
    } else if (v == Variant::OutMoney) {
        b.group(QStringLiteral("借方"), m.foreign(9, 8));
        b.group(QStringLiteral("贷方"), m.foreign(12, 11));
    } else {
        b.group(QStringLiteral("借方"), m.qty(7, 8));
        b.group(QStringLiteral("贷方"), m.qty(10, 11));
    }
    b.cols({{QStringLiteral("出纳签字"), 38, w}, {QStringLiteral("凭证说明"), 36, w}, {QStringLiteral("凭证附件"), 37, w}});
}

void buildVoucherAudit(HeadBuilder& b, const AccountHeadInput& in, Variant v)
{
    b.datePrefix();
    const Money m{in, 70, 70};
    if (v == Variant::Plain) {
        b.cols({{QStringLiteral("摘要"), 4, 170}, {QStringLiteral("借方合计"), 8, 100}, {QStringLiteral("贷方合计"), 11, 100}});
    } else {
        b.col({QStringLiteral("摘要"), 4, 130});
        b.group(QStringLiteral("借方合计"), v == Variant::OutMoney ? m.foreign(9, 8) : m.qty(7, 8));
        b.group(QStringLiteral("贷方合计"), v == Variant::OutMoney ? m.foreign(12, 11) : m.qty(10, 11));
    }
    b.cols({{QStringLiteral("制单人"), 34, 70}, {QStringLiteral("审核人"), 35, 70}, {QStringLiteral("凭证说明"), 36, 70}});
}

void buildVoucherInk(HeadBuilder& b)
{
    b.datePrefix();
    b.cols({{QStringLiteral("摘要"), 4, 170},
            {QStringLiteral("科目代码"), 25, 80},
            {QStringLiteral("科目名称"), 3, 170},
            {QStringLiteral("借方"), 8, 80},
            {QStringLiteral("贷方"), 11, 80},
            {QStringLiteral("制单人"), 34, 70},
            {QStringLiteral("出纳签字人"), 38, 70},
            {QStringLiteral("凭证说明"), 36, 70}});
}

void buildAtypecwGather(HeadBuilder& b)
{
    b.hidden(23);
    b.hidden(24);
    b.col({QStringLiteral("行号"), 43, 40});
    accountCodeName(b);
    b.cols({{QStringLiteral("借方金额"), 8, 90}, {QStringLiteral("贷方金额"), 11, 90}});
}

void buildBalanceTable(HeadBuilder& b)
{
    b.hidden(23);
    b.hidden(24);
    b.col({QStringLiteral("行号"), 43, 40});
    accountCodeName(b);
    const QString debit = QStringLiteral("借方");
    const QString credit = QStringLiteral("贷方");
    // Columns 18 and 22 hold credit balances in this head, but foreign amounts in the foreign
    // variants of other heads, so the data filled in must match the mode. The cell format suits
    // both uses: two decimals, with a zero shown.
    b.group(QStringLiteral("期初余额"), {{debit, 17, 90}, {credit, 18, 90}});
    b.group(QStringLiteral("本期发生额"), {{debit, 8, 90}, {credit, 11, 90}});
    b.group(QStringLiteral("期末余额"), {{debit, 21, 90}, {credit, 22, 90}});
}

void buildVoucherAccount(HeadBuilder& b)
{
    b.hidden(23);
    b.hidden(24);
    b.cols({{QStringLiteral("科目代码"), 25, 80},
            {QStringLiteral("科目名称"), 3, 120},
            {QStringLiteral("外币币种"), 41, 60},
            {QStringLiteral("数量单位"), 40, 60}});
    const QString debit = QStringLiteral("借方");
    const QString credit = QStringLiteral("贷方");
    // Grouped by measure rather than by side, each pair being debit and then credit: amounts 8 and
    // 11, foreign amounts 9 and 12, quantities 7 and 10. Only the quantities are shown with four
    // decimals.
    b.group(QStringLiteral("金额合计"), {{debit, 8, 60}, {credit, 11, 60}});
    b.group(QStringLiteral("外币合计"), {{debit, 9, 60}, {credit, 12, 60}});
    b.group(QStringLiteral("数量合计"), {{debit, 7, 60}, {credit, 10, 60}});
}

void buildVchOrderAccount(HeadBuilder& b)
{
    b.datePrefix();
    // Columns 7, 9 and 8, the debit side in other heads, stand alone here beside the direction;
    // there are no credit columns.
    b.cols({{QStringLiteral("科目代码"), 25, 80},
            {QStringLiteral("科目名称"), 3, 170},
            {QStringLiteral("摘要"), 4, 200},
            dir(13),
            {QStringLiteral("数量"), 7, 80},
            {QStringLiteral("外币"), 9, 80},
            {QStringLiteral("金额"), 8, 80}});
}

void buildClassAccount(HeadBuilder& b, const AccountHeadInput& in, Variant v)
{
    // Name and code are the two fixed columns, the name first, unlike in buildYueBiao. Column 23,
    // the month of the dated heads, appears as the period, so it is centred here too.
    b.cols({{QStringLiteral("科目名称"), 3, 160},
            {QStringLiteral("科目代码"), 25, 120},
            {QStringLiteral("期间"), 23, 30},
            {QStringLiteral("摘要"), 4, 100}});
    if (v == Variant::Plain) {
        b.cols({{QStringLiteral("借方"), 8, 90}, {QStringLiteral("贷方"), 11, 90}, dir(13), {QStringLiteral("余额"), 21, 90}});
        return;
    }
    const Money m{in, 70, 70};
    if (v == Variant::OutMoney) {
        b.group(QStringLiteral("借方"), m.foreign(9, 8));
        b.group(QStringLiteral("贷方"), m.foreign(12, 11));
        b.col(dir(13));
        // Written out because of the exchange rate in column 48, for which debitCreditBalance has
        // no place; the Qty variant can use that function as it is.
        b.group(QStringLiteral("余额"), {{in.outMoneyStr, 22, 70}, {QStringLiteral("汇率"), 48, 70}, {QStringLiteral("金额"), 21, 70}});
    } else {
        debitCreditBalance(b, in, v, QStringLiteral("借方"), QStringLiteral("贷方"));
    }
}

} // namespace

TAccountHeadLayout buildAccountHead(const AccountHeadInput& in)
{
    using M = TAccountGridMode;
    // OutMoney wins when both flags are set; the grid model's setters never leave both on.
    const Variant v = in.outMoney ? Variant::OutMoney : in.qtyTotal ? Variant::Qty : Variant::Plain;
    TAccountHeadLayout layout;
    HeadBuilder b(layout);
    switch (in.mode) {
    case M::agmCash:
        buildCash(b, in, v);
        break;
    case M::agmDetail:
        buildDetail(b, in, v);
        break;
    case M::agmDuoLan:
        buildDuoLan(b, in, v);
        break;
    case M::agmZhongQty:
        buildZhongQty(b, in);
        break;
    case M::agmDepZhongNoQty:
        b.listHead();
        buildDepZhongNoQty(b, in, v);
        break;
    case M::agmDetailSub:
        buildDetailSub(b, in, v);
        break;
    case M::agmYueBiao:
        b.listHead();
        buildYueBiao(b, in, v);
        break;
    case M::agmDepZhongNoQty02:
        b.listHead();
        // These must come before buildDepZhongNoQty, so that they take the fixed places and code
        // and name scroll. Apart from that the head is the one of agmDepZhongNoQty.
        b.hidden(23);
        b.hidden(24);
        buildDepZhongNoQty(b, in, v);
        break;
    case M::agmBaseAtypecw:
        b.listHead();
        buildBaseAtypecw(b, v);
        break;
    case M::agmVoucherQuery:
        buildVoucherQuery(b, in, v);
        break;
    case M::agmVoucherAudit:
        buildVoucherAudit(b, in, v);
        break;
    case M::agmVoucherInk:
        buildVoucherInk(b);
        break;
    case M::agmAtypecwGather:
        b.listHead();
        buildAtypecwGather(b);
        break;
    case M::agmBalanceTable:
        b.listHead();
        buildBalanceTable(b);
        break;
    case M::agmVoucherAccount:
        b.listHead();
        buildVoucherAccount(b);
        break;
    case M::agmVchOrderAccount:
        buildVchOrderAccount(b);
        break;
    case M::agmClassAccount:
        b.listHead();
        buildClassAccount(b, in, v);
        break;
    case M::agmQtyAndTotal:
    case M::agmDepZhong:
    case M::agmSelf:
    case M::agmQtyAndTotalSub:
        break; // no head: no columns
    }
    return layout;
}

} // namespace ledra::controls
