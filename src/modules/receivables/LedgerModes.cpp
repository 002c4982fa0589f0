/*
 * Builds, for one mode letter, the description a ledger window works from: title, balance key,
 * running column, captions and column lists. ledgerMode sets shared defaults, then a switch on the
 * letter overrides them and appends to the lists; modes 1, 4 and 5 hand that step to positions.
 * Each column text starts with a kind, followed by a field in bindings, an optional caption in
 * shown and a formula in computed, so a kind has to be spelled alike in all three. Nothing is kept
 * between calls.
 */
#include "modules/receivables/LedgerModes.h"

namespace ledra::receivables {

namespace {

// Passes no length, so Qt reads up to the terminating zero: t must be a null-terminated literal.
QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// Modes 1, 4 and 5: a partner's goods in the shipped and consignment stores.
void positions(LedgerMode& m, const LedgerModeInputs& in)
{
    m.selectKey = QStringLiteral("FHDetail");
    m.runningKind = -1;
    m.runningMode = -1;
    // Runs after ledgerMode has set its defaults, so this replaces "Suc_memo;1" and the caption
    // above replaces nothing but text 1775; the bindings below join the three already in the list.
    m.procedure = QStringLiteral("Suc_memo_ZQYW;1");
    m.openingCaption = 3469;
    m.openingCaptionBefore = s(u"此前余量");
    const QString t1730 = in.text(1730), t1265 = in.text(1265);
    // Mode 5 shows QTYTEMP and TOTALTEMP on the row, while its running columns work on QTY and
    // TOTAL, so a row's own figure and the step of the running one can differ. The early return
    // leaves the cost columns and costKinds 420 to modes 1 and 4.
    if (in.mode == u'5') {
        m.columns.bindings << s(u"商品编号;ACODE") << s(u"商品全名;PNAME") << s(u"供应商全名;BNAME") << s(u"单据编号;NUMBER")
                           << s(u"数量;QTY") << s(u"金额1;TOTAL") << s(u"成本金额;CBTOTAL") << s(u"数量7;QTYTEMP") << s(u"金额7;TOTALTEMP")
                           << s(u"金额8;CBTOTALTEMP") << s(u"红冲;RedOld");
        m.columns.shown << s(u"行号;FIX") << s(u"商品编号") << s(u"商品全名") << s(u"供应商全名") << s(u"单据编号") << s(u"数量7;数量")
                        << s(u"金额7;") + t1730 << s(u"数量1;累计数量") << s(u"金额2;") + t1265;
        m.columns.computed << s(u"数量1;数量@@up") << s(u"金额2;金额1@@up");
        return;
    }
    m.columns.bindings << s(u"商品编号;ACODE") << s(u"商品全名;PNAME") << s(u"客户全名;BNAME") << s(u"单据编号;NUMBER") << s(u"数量;QTY")
                       << s(u"金额1;TOTAL") << s(u"成本金额;cbTOTAL") << s(u"红冲;Red_ndx");
    m.columns.shown << s(u"行号;FIX") << s(u"商品编号") << s(u"商品全名") << s(u"客户全名") << s(u"单据编号") << s(u"数量")
                    << s(u"数量1;累计数量") << s(u"金额1;") + t1730 << s(u"金额2;") + t1265 << s(u"成本金额") << s(u"金额3;累计成本金额");
    m.columns.computed << s(u"数量1;数量@@up") << s(u"金额2;金额1@@up") << s(u"金额3;成本金额@@up");
    m.columns.costKinds << 420;
}

void dateNumberSummary(QStringList& bindings)
{
    // Supplies the fields for the head that shownHead lists. A mode that uses shownHead needs this
    // call too. Mode G takes 摘要 from ZY instead of BZ and therefore binds its head itself.
    bindings << s(u"日期;DATE") << s(u"单据编号;NUMBER") << s(u"摘要;BZ");
}

QStringList shownHead()
{
    return {s(u"行号;FIX"), s(u"日期"), s(u"单据编号"), s(u"摘要")};
}

} // namespace

LedgerMode ledgerMode(const LedgerModeInputs& in)
{
    LedgerMode m;
    m.procedure = QStringLiteral("Suc_memo;1");
    m.openingCaption = 1775;
    m.queryBillType = in.billType;
    // c refers to m.columns, so what positions appends through m and what the cases append through
    // c land in the same lists, after the three bindings set here.
    forms::QueryColumns& c = m.columns;
    c.totals = false;
    c.bindings << s(u"单内编;dcode") << s(u"单据类型;billstyle") << s(u"红冲;Red_Z");
    // Looked up before the switch whatever the mode, so in.text must hold a callable even for an
    // unknown letter; calling an empty std::function throws std::bad_function_call.
    const QString t1717 = in.text(1717), t1718 = in.text(1718), t1759 = in.text(1759);
    const QString t1673 = in.text(1673), t1674 = in.text(1674), t1675 = in.text(1675), t1676 = in.text(1676);
    // The match is exact, on digits and capitals: 'b' ends in default, not in 'B'.
    switch (in.mode.unicode()) {
    case '1':
    case '4':
    case '5':
        m.title = in.mode == u'1' ? in.text(1747) : in.mode == u'4' ? s(u"销售发货明细帐") : s(u"受托收货明细帐");
        positions(m, in);
        break;
    case 'A':
    case 'T':
        m.title = in.mode == u'A' ? in.text(1247) : s(u"费用统计明细账");
        m.selectKey = QStringLiteral("atypece_v");
        m.runningKind = 420;
        m.runningMode = 1;
        dateNumberSummary(c.bindings);
        c.bindings << s(u"金额1;ATOTAL") << s(u"金额2;DTOTAL") << s(u"金额;TOTAL");
        c.shown << s(u"行号;FIX") << s(u"日期") << s(u"单据编号;凭证编号") << s(u"摘要") << s(u"金额1;") + t1717 << s(u"金额2;") + t1718
                << s(u"金额3;") + t1759;
        c.computed << s(u"金额3;金额@@up");
        break;
    case 'B': {
        m.title = s(u"单位明细账");
        m.selectKey = QStringLiteral("ction");
        m.runningKind = 421;
        m.runningMode = 1;
        // The test for an empty account matters: two ids that are both empty would compare equal
        // and give direction 1.
        m.direction = in.account == in.receivableAccount && !in.account.isEmpty() ? 1 : 2;
        m.negateOpening = m.direction == 2;
        m.balanceLabel = in.childCount == 0;
        dateNumberSummary(c.bindings);
        c.bindings << s(u"单位全名;Bwh_mc");
        // Direction 2 swaps the sides: 金额1, captioned with text 1717, takes DTOTAL instead of
        // ATOTAL. negateOpening follows the same direction, so the two have to change together.
        if (m.direction == 1)
            c.bindings << s(u"金额1;ATOTAL") << s(u"金额2;DTOTAL") << s(u"金额3;TOTAL");
        else
            c.bindings << s(u"金额1;DTOTAL") << s(u"金额2;ATOTAL") << s(u"金额3;TOTAL");
        c.shown << shownHead() << s(u"单位全名") << s(u"金额1;") + t1717 << s(u"金额2;") + t1718;
        // A record with children gets neither the running column nor its formula, and balanceLabel
        // above depends on the same count. 金额3 stays bound but is not shown.
        if (in.childCount == 0) {
            c.shown << s(u"金额4;") + t1759;
            c.computed << s(u"金额4;金额3@@up");
        }
        m.blankZero << s(u"金额1") << s(u"金额2");
        break;
    }
    case 'C':
    case 'W':
    case 'R':
        m.title = in.mode == u'C' ? in.text(1741) : in.mode == u'W' ? s(u"委托结算明细帐") : s(u"受托结算明细帐");
        m.selectKey = in.mode == u'C' ? QStringLiteral("Send")
            : in.mode == u'W'         ? QStringLiteral("wststock")
                                      : QStringLiteral("rewststock");
        m.runningKind = 421;
        m.runningMode = 1;
        dateNumberSummary(c.bindings);
        c.bindings << s(u"金额1;ATOTAL") << s(u"金额2;DTOTAL") << s(u"金额3;TOTAL");
        c.shown << shownHead() << s(u"金额1;") + t1717 << s(u"金额2;") + t1718 << s(u"金额4;") + t1759;
        c.computed << s(u"金额4;金额3@@UP");
        break;
    case 'E':
        m.balanceLabel = false;
        dateNumberSummary(c.bindings);
        // The fixed id is tested first, so it wins even if receivableAccount holds the same text.
        // Of the three branches, only the last sets a balance key and a running kind.
        if (in.account == u"9999999999") {
            m.title = in.text(3341);
            c.bindings << s(u"单位全名;Bwh_mc") << s(u"字符串;Awh_mc") << s(u"金额;TOTAL");
            c.shown << shownHead() << s(u"单位全名;往来单位") << s(u"字符串;收款账户") << s(u"金额;收款金额") << s(u"单据类型");
        } else if (!in.account.isEmpty() && in.account == in.receivableAccount) {
            m.title = in.text(3342);
            c.bindings << s(u"应收金额;ATOTAL") << s(u"应付金额;DTOTAL");
            c.shown << shownHead() << s(u"应收金额") << s(u"应付金额");
            m.blankZero << s(u"应收金额") << s(u"应付金额");
        } else {
            m.title = s(u"职员明细账");
            m.selectKey = QStringLiteral("ation_pz_w");
            m.runningKind = 418;
            c.bindings << s(u"字符串;Awh_mc") << s(u"职员全名;Ewh_mc") << s(u"金额;TOTAL");
            c.shown << shownHead() << s(u"字符串;费用名称") << s(u"职员全名") << s(u"金额") << s(u"金额1;合计金额");
            c.computed << s(u"金额1;金额@@DOWN");
        }
        break;
    case 'F':
        m.title = in.text(1745);
        m.selectKey = QStringLiteral("FactGoods");
        m.runningKind = 334;
        m.openingCaption = 3469;
        dateNumberSummary(c.bindings);
        c.bindings << s(u"商品全名;Pwh_mc") << s(u"数量1;aQTY") << s(u"数量2;bQTY") << s(u"数量3;QTY");
        c.shown << shownHead() << s(u"商品全名") << s(u"数量1;") + t1673 << s(u"数量2;") + t1674 << s(u"数量4;") + t1675;
        c.computed << s(u"数量4;数量3@@UP");
        break;
    case 'K':
    case 'L':
        m.title = in.mode == u'K' ? s(u"仓库明细账") : in.text(1740);
        // K and L show 数量3 and 金额 straight from QTY and TOTAL. With no formula to run, selectKey
        // stays empty and runningKind stays 0.
        m.openingCaption = in.mode == u'K' ? 3469 : 1775;
        dateNumberSummary(c.bindings);
        c.bindings << s(u"商品全名;Pwh_mc") << s(u"数量1;aQTY") << s(u"数量2;bQTY") << s(u"数量3;QTY") << s(u"金额;TOTAL");
        c.shown << shownHead() << s(u"商品全名") << s(u"数量1;") + t1673 << s(u"数量2;") + t1674 << s(u"数量3;") + t1675
                << s(u"金额;") + t1676;
        break;
    case 'P': {
        const bool stockAccount = !in.account.isEmpty() && in.account == in.stockAccount;
        m.title = stockAccount ? s(u"库存商品明细账") : in.text(1734);
        m.selectKey = QStringLiteral("gtion");
        m.runningKind = 334;
        // The stock account runs quantity and amount together (2) and so needs both formulas
        // below; other accounts run the quantity alone (0) and show 金额 as bound.
        m.runningMode = stockAccount ? 2 : 0;
        m.openingCaption = 3469;
        dateNumberSummary(c.bindings);
        if (stockAccount) {
            c.bindings << s(u"数量1;aQTY") << s(u"数量2;dQTY") << s(u"数量3;QTY") << s(u"单价;agiPRICE") << s(u"成本单价;PRICE")
                       << s(u"金额1;TOTAL");
            c.shown << shownHead() << s(u"数量1;") + t1673 << s(u"数量2;") + t1674 << s(u"单价") << s(u"成本单价") << s(u"数量;") + t1675
                    << s(u"金额;") + t1676;
            c.computed << s(u"数量;数量3@@UP") << s(u"金额;金额1@@UP");
        } else {
            c.bindings << s(u"商品全名;Pwh_mc") << s(u"数量1;aQTY") << s(u"数量2;dQTY") << s(u"数量3;QTY") << s(u"金额;TOTAL");
            c.shown << shownHead() << s(u"商品全名") << s(u"数量1;") + t1673 << s(u"数量2;") + t1674 << s(u"数量4;") + t1675
                    << s(u"金额;") + t1676;
            c.computed << s(u"数量4;数量3@@UP");
        }
        c.costKinds << 361 << 385;
        break;
    }
    case 'G':
        m.title = s(u"职员业绩收款明细");
        m.openingCaption = 0;
        m.balanceLabel = false;
        c.bindings << s(u"日期;DATE") << s(u"单据编号;NUMBER") << s(u"摘要;ZY") << s(u"单位全名;bNAME") << s(u"字符串;vName")
                   << s(u"字符串2;DName") << s(u"金额;TOTAL");
        c.shown << s(u"行号;FIX") << s(u"日期;单据日期") << s(u"单据编号") << s(u"摘要;单据摘要") << s(u"金额") << s(u"单位全名;客户全名")
                << s(u"字符串;单据类型") << s(u"字符串2;部门全名");
        m.blankZero << s(u"金额");
        break;
    case 'I':
    case 'S': {
        const bool purchases = in.mode == u'I';
        // customTitle is the fallback on both sides. For sales the account ZENGPIN is tested
        // before the bill type, so it keeps its own title even with type 11.
        if (purchases)
            m.title = in.billType == 34 ? in.text(1738) : in.billType == 6 ? s(u"进货退货明细账") : in.customTitle;
        else
            m.title = in.account == u"ZENGPIN"                                                ? s(u"销售赠品明细账")
                : in.billType == 11 && !in.account.isEmpty() && in.account == in.salesAccount ? in.text(1739)
                                                                                              : in.customTitle;
        m.balanceLabel = false;
        c.totals = true;
        dateNumberSummary(c.bindings);
        const QString partner = purchases ? s(u"供应商全名") : s(u"客户全名");
        c.bindings << s(u"字符串;MEMO") << s(u"商品全名;Pwh_mc") << s(u"仓库全名;Kwh_mc") << partner + s(u";Bwh_mc")
                   << s(u"职员全名;Ewh_mc") << s(u"数量1;UQTY") << s(u"数量2;IQTY") << s(u"数量3;QTY") << s(u"含税单价;HS_PRICE")
                   << s(u"金额2;cj_TOTAL") << s(u"金额;TOTAL");
        c.shown << shownHead() << s(u"字符串;") + in.text(1712) << s(u"商品全名") << s(u"仓库全名") << partner << s(u"职员全名")
                << s(u"数量3;数量") << s(u"单价") << s(u"含税单价");
        if (in.billType == -1)
            c.shown << s(u"金额;无税销售金额") << s(u"金额5;税额");
        c.shown << s(u"金额2;含税金额");
        // The tax is the difference of the two amounts: a 金额2 of 113 and a 金额 of 100 give a 税额 of
        // 13.
        if (in.billType == -1)
            c.computed << s(u"金额5;金额2-金额");
        // The minus turns a negative quantity into a positive amount: a 含税单价 of 10 and a 数量3 of -3
        // give 30.
        if (in.billType == 6)
            c.computed << s(u"金额2;-含税单价*数量3");
        c.computed << s(u"单价;金额/数量3");
        m.blankZero << s(u"数量3") << s(u"金额2");
        // The query is sent 0 in place of -1, while the column choices above test in.billType and
        // still see -1.
        if (in.billType == -1) {
            m.blankZero << s(u"金额");
            m.queryBillType = 0;
        }
        if (purchases)
            c.costKinds << 361 << 362 << 418;
        break;
    }
    case 'J':
        m.title = s(u"职员应收明细账");
        m.labelFromEmployeeQuery = true;
        // Unlike in B, the direction leaves the columns alone: 金额1 takes ATOTAL either way.
        m.direction = in.account == in.receivableAccount && !in.account.isEmpty() ? 1 : 2;
        dateNumberSummary(c.bindings);
        c.bindings << s(u"单位全名;wh_mc") << s(u"金额1;ATOTAL") << s(u"金额2;DTOTAL") << s(u"金额3;TOTAL2");
        c.shown << shownHead() << s(u"单位全名") << s(u"金额1;") + t1717 << s(u"金额2;") + t1718;
        m.blankZero << s(u"金额1") << s(u"金额2");
        break;
    default:
        // The result still carries the default procedure, caption and three common bindings, with
        // an empty title, so a caller has to test known rather than look for an empty description.
        m.known = false;
        break;
    }
    return m;
}

} // namespace ledra::receivables
