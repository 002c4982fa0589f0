/*
 * Supplies the texts, column sets and condition sets of the trade summaries as plain values
 * computed from a side and a kind. The position of a kind's letter in tradeKinds is the key to the
 * parallel text tables, so that string and the tables must keep one order. Titles and columns
 * treat a side other than 'S' as purchases. Nothing is kept between calls except constant tables,
 * so the functions can be called in any order.
 */
#include "modules/inventory/TradeSummary.h"

#include "modules/inventory/OrderTables.h"

namespace ledra::inventory {

namespace {

// Reads up to the terminating zero, so the text must have one.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QStringList lines(std::initializer_list<const char16_t*> texts)
{
    QStringList out;
    for (const char16_t* t : texts)
        out.append(s(t));
    return out;
}

// Gives -1 for a letter that is not a kind; the callers that may meet one raise it to 0
// themselves.
int index(QChar kind)
{
    return int(tradeKinds().indexOf(kind));
}

} // namespace

const QString& tradeKinds()
{
    // P is 0, B 1, E 2, K 3, D 4 and H 5. A new kind goes at the end, with a new entry in each
    // table read by this index.
    static const QString kinds = QStringLiteral("PBEKDH");
    return kinds;
}

QString tradeSummaryTitle(QChar side, QChar kind)
{
    static const char16_t* const sales[] = {u"商品销售汇总表", u"客户销售汇总表", u"职员销售汇总表",
                                            u"仓库销售汇总表", u"部门销售汇总表", u"品牌销售汇总表"};
    static const char16_t* const purchases[] = {u"商品进货汇总表", u"供应商进货汇总表", u"职员进货汇总表",
                                                u"仓库进货汇总表", u"部门进货汇总表",   u"品牌进货汇总表"};
    // 'K' gives 3 and so 仓库销售汇总表 for side 'S'. An unknown kind gives -1, is raised to 0 and gets
    // the goods title.
    const int i = std::max(0, index(kind));
    return s(side == u'S' ? sales[i] : purchases[i]);
}

QString tradeLedgerTitle(QChar side, QChar kind)
{
    static const char16_t* const sales[] = {u"商品销售明细账", u"客户销售明细账", u"职员销售明细账",
                                            u"仓库销售明细账", u"部门销售明细账", u"品牌销售明细账"};
    static const char16_t* const purchases[] = {u"商品进货明细账", u"供应商进货明细账", u"职员进货明细账",
                                                u"仓库进货明细账", u"部门进货明细账",   u"品牌进货明细账"};
    // Same lookup as in tradeSummaryTitle, with the same fallback to goods.
    const int i = std::max(0, index(kind));
    return s(side == u'S' ? sales[i] : purchases[i]);
}

QString tradeSummaryZeroCaption(QChar side, QChar kind)
{
    static const char16_t* const names[] = {u"商品", u"客户", u"职员", u"仓库", u"部门", u"品牌"};
    const int i = std::max(0, index(kind));
    // The table holds the sales wording, so purchases by partner need their own word: 'I' with 'B'
    // gives 显示所有供应商, 'S' with 'B' 显示所有客户.
    return QStringLiteral("显示所有") + (side == u'I' && kind == u'B' ? QStringLiteral("供应商") : s(names[i]));
}

int tradeFilterSlot(QChar kind)
{
    // The partner has one slot for both sides here, unlike tradePartnerSlot, which the condition
    // dialog uses to tell customers from suppliers.
    switch (kind.unicode()) {
    case u'B':
        return btBtype;
    case u'E':
        return btEtype;
    case u'K':
        return btKtype;
    case u'D':
        return btDtype;
    case u'H':
        return 125;
    default:
        return btPtype;
    }
}

int tradePartnerSlot(QChar side)
{
    return side == u'S' ? btCType : btStype;
}

forms::TCondition tradeSummaryConditions(QChar side, QChar kind)
{
    // The side changes only the partner picker, so for kind 'B', which leaves the partner out,
    // both sides get the same set. Each case omits the kind's own dimension and keeps five
    // pickers; with the two dates that makes seven items, in this order.
    const int partner = tradePartnerSlot(side);
    QList<int> picks;
    switch (kind.unicode()) {
    case u'B':
        picks = {btPtype, btEtype, btDtype, btKtype, 125};
        break;
    case u'E':
        picks = {btPtype, partner, btDtype, btKtype, 125};
        break;
    case u'K':
        picks = {btPtype, partner, btDtype, btEtype, 125};
        break;
    case u'D':
        picks = {btPtype, partner, btEtype, btKtype, 125};
        break;
    case u'H':
        picks = {btPtype, partner, btDtype, btKtype, btEtype};
        break;
    default:
        picks = {btEtype, partner, btDtype, btKtype, 125};
    }
    forms::TCondition c;
    c.TitleNo = 1008;
    c.ImageIndex = 1;
    for (int kindOfPick : picks)
        c.Items.append(orderPickItem(kindOfPick));
    c.Items += {orderDateItem(btDateBegin), orderDateItem(btDateEnd)};
    return c;
}

forms::QueryColumns tradeSummaryColumns(QChar side, QChar kind)
{
    // Bindings read "column;FIELD", shown lines "column" or "column;heading", computed lines
    // "column;formula". Formulas use the column names, not the headings, so a heading can change
    // alone but a renamed column must change in all three lists.
    forms::QueryColumns c;
    c.totals = true;
    const bool sales = side == u'S';
    if (sales && kind == u'P') {
        c.bindings = lines({u"商品编号;ACode", u"商品全名;wh_mc", u"规格;GG", u"型号;TYPE", u"产地;AREA", u"单位;unit_mc1",
                            u"辅助单位;unit_mc2", u"字符串5;Unit_pec1", u"销售数量;QTY", u"销售金额;TOTAL", u"成本金额;CBTOTAL",
                            u"税额;HS_TOTAL", u"价税合计;CJ_TOTAL", u"儿子数;child", u"ID号;dataid", u"金额1;rate"});
        c.shown = lines({u"行号;FIX",
                         u"商品编号",
                         u"商品全名",
                         u"规格",
                         u"型号",
                         u"产地",
                         u"单位",
                         u"辅助单位",
                         u"字符串5;单位关系",
                         u"辅助数量;辅助数量1",
                         u"字符串2;辅助数量2",
                         u"销售数量",
                         u"销售单价;平均销售单价",
                         u"销售金额;销售收入",
                         u"含税单价;平均含税单价",
                         u"价税合计",
                         u"成本单价;平均单位成本",
                         u"成本金额;销售成本",
                         u"税额;销项税额",
                         u"销售比重",
                         u"价差;单位毛利",
                         u"利润额;销售毛利",
                         u"利润比重;毛利贡献比重",
                         u"字符串;毛利率%"});
        // 字符串5 holds the unit relation: 24 sold at 12 per auxiliary unit gives 辅助数量 2. With 10
        // sold for 1000 at a cost of 800, 销售单价 is 100, 成本单价 80, 价差 20, 利润额 200 and 字符串, the margin
        // in percent, 20.
        c.computed = lines({u"辅助数量;销售数量/字符串5", u"销售单价;销售金额/销售数量", u"成本单价;成本金额/销售数量",
                            u"含税单价;价税合计/销售数量", u"利润额;销售金额-成本金额", u"价差;销售单价-成本单价", u"销售比重;销售金额",
                            u"利润比重;利润额", u"字符串2;MZW:单位;辅助单位;销售数量;字符串5", u"字符串;利润额/销售金额*100"});
        c.costKinds = {393, 367, 172, 419};
    } else if (sales && kind == u'H') {
        c.bindings = lines({u"商品编号;ACode", u"商品全名;wh_mc", u"销售数量;QTY", u"销售金额;TOTAL", u"成本金额;CBTOTAL", u"税额;HS_TOTAL",
                            u"价税合计;CJ_TOTAL", u"儿子数;child", u"ID号;dataid"});
        // Brands reuse the goods columns; only the headings say brand.
        c.shown = lines({u"行号;FIX", u"商品编号;品牌编号", u"商品全名;品牌全名", u"销售数量", u"销售单价;平均单位单价",
                         u"销售金额;销售收入", u"含税单价;平均含税单价", u"价税合计", u"成本单价;平均单位成本", u"成本金额;销售成本",
                         u"税额;销项税额", u"销售比重", u"价差;单位毛利", u"利润额;销售毛利", u"利润比重;毛利贡献比重", u"字符串;毛利率%"});
        c.computed = lines({u"辅助数量;销售数量/单位关系", u"销售单价;销售金额/销售数量", u"成本单价;成本金额/销售数量",
                            u"含税单价;价税合计/销售数量", u"利润额;销售金额-成本金额", u"价差;销售单价-成本单价", u"销售比重;销售金额",
                            u"利润比重;利润额", u"字符串;利润额/销售金额*100"});
        c.costKinds = {393, 187};
    } else if (sales) {
        static const char16_t* const code[] = {nullptr, u"客户编号;ACODE", u"职员编号;ACODE", u"仓库编号;ACODE", u"部门编号;ACODE"};
        static const char16_t* const name[] = {nullptr, u"客户全名;wh_MC", u"职员全名;wh_mc", u"仓库全名;wh_mc", u"部门全名;wh_mc"};
        // P and H were handled above, so i runs from 1 to 4 and the nullptr at 0 is not read. It
        // is not clamped: the kind must be one of B, E, K and D.
        const int i = index(kind);
        const bool employee = kind == u'E';
        c.bindings = {s(code[i]), s(name[i])};
        // The employee rows come with other field names (COMMENT, TAXTOTAL, SONNUM, TYPEID) and
        // are bound to the same columns as the rest.
        c.bindings += employee ? lines({u"摘要;COMMENT"}) : lines({u"摘要;BZ"});
        c.bindings += lines({u"销售数量;QTY", u"销售金额;TOTAL", u"价税合计;CJ_TOTAL", u"成本金额;CBTOTAL"});
        c.bindings += employee ? lines({u"税额;TAXTOTAL", u"儿子数;SONNUM", u"ID号;TYPEID"})
                               : lines({u"税额;HS_TOTAL", u"儿子数;child", u"ID号;dataid"});
        // section keeps the part before the semicolon, so "客户编号;ACODE" is shown as 客户编号.
        c.shown = {QStringLiteral("行号;FIX"), s(code[i]).section(u';', 0, 0), s(name[i]).section(u';', 0, 0)};
        c.shown += lines({u"销售数量", u"销售金额;销售收入", u"价税合计", u"成本金额;销售成本", u"税额;销项税额", u"销售比重",
                          u"利润额;销售毛利", u"利润比重;毛利贡献比重", u"摘要;备注"});
        c.computed = lines({u"销售比重;销售金额", u"利润额;销售金额-成本金额", u"利润比重;利润额"});
        c.costKinds = {393, 391, 386};
    } else if (kind == u'P') {
        // The unit relation sits in 字符串 here; in the goods sales it needs 字符串5, because 字符串
        // carries the margin there.
        c.bindings = lines({u"商品编号;ACode", u"商品全名;wh_mc", u"规格;GG", u"型号;TYPE", u"产地;AREA", u"单位;unit_mc1",
                            u"辅助单位;unit_mc2", u"字符串;Unit_pec1", u"进货数量;QTY", u"进货金额;TOTAL", u"进货金额;CBTOTAL",
                            u"税额;HS_TOTAL", u"价税合计;CJ_TOTAL", u"儿子数;child", u"ID号;dataid", u"字符串1;rate"});
        // 销售比重 serves purchases too under the heading 进货比重, with 进货金额 as its base in the computed
        // lines.
        c.shown = lines({u"行号;FIX", u"商品编号", u"商品全名", u"规格", u"型号", u"产地", u"单位", u"辅助单位", u"字符串;单位关系",
                         u"辅助数量;辅助数量1", u"字符串2;辅助数量2", u"进货数量", u"进货单价", u"进货金额", u"含税单价", u"价税合计",
                         u"税额", u"销售比重;进货比重"});
        c.computed = lines({u"辅助数量;进货数量/字符串", u"进货单价;进货金额/进货数量", u"成本单价;成本金额/进货数量",
                            u"含税单价;价税合计/进货数量", u"利润额;进货金额-成本金额", u"价差;进货单价-成本单价", u"销售比重;进货金额",
                            u"利润比重;利润额", u"字符串2;MZW:单位;辅助单位;进货数量;字符串"});
        c.costKinds = {366, 402, 386, 387, 362};
    } else if (kind == u'H') {
        c.bindings = lines({u"商品编号;ACode", u"商品全名;wh_mc", u"进货数量;QTY", u"进货金额;TOTAL", u"成本金额;CBTOTAL", u"税额;HS_TOTAL",
                            u"价税合计;CJ_TOTAL", u"儿子数;child", u"ID号;dataid"});
        c.shown = lines({u"行号;FIX", u"商品编号;品牌编号", u"商品全名;品牌全名", u"进货数量", u"进货单价", u"进货金额", u"含税单价",
                         u"价税合计", u"税额", u"销售比重;进货比重"});
        c.computed = lines({u"辅助数量;进货数量/单位关系", u"进货单价;进货金额/进货数量", u"成本单价;成本金额/进货数量",
                            u"含税单价;价税合计/进货数量", u"利润额;进货金额-成本金额", u"价差;进货单价-成本单价", u"销售比重;进货金额",
                            u"利润比重;利润额", u"折扣;利润额/成本金额"});
        c.costKinds = {393, 187};
    } else {
        static const char16_t* const code[] = {nullptr, u"供应商编号", u"职员编号", u"仓库编号", u"部门编号"};
        static const char16_t* const name[] = {nullptr, u"供应商全名", u"职员全名", u"仓库全名", u"部门全名"};
        const int i = index(kind);
        // The tables hold bare column names here, so the field is appended for the binding and the
        // name is shown as it is.
        c.bindings = {s(code[i]) + QStringLiteral(";ACODE"), s(name[i]) + QStringLiteral(";wh_mc")};
        // Unlike in sales, the employee summary uses the same fields as the other kinds.
        c.bindings += lines({u"摘要;BZ", u"进货数量;QTY", u"进货金额;TOTAL", u"价税合计;CJ_TOTAL", u"成本金额;CBTOTAL", u"税额;HS_TOTAL",
                             u"儿子数;child", u"ID号;dataid"});
        c.shown = {QStringLiteral("行号;FIX"), s(code[i]), s(name[i])};
        c.shown += lines({u"进货数量", u"进货金额", u"价税合计", u"税额", u"销售比重;进货比重", u"摘要;备注"});
        c.computed = lines({u"销售比重;进货金额", u"利润额;进货金额-成本金额", u"利润比重;利润额"});
        c.costKinds = {402, 387, 386};
    }
    return c;
}

} // namespace ledra::inventory
