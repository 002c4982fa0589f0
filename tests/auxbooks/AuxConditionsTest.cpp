// The auxiliary books' condition sets without a window: captions by book
// code, the scheme slots in and out, the checks of saving a scheme and of
// 确定 in the dialogs' order.
#include "modules/auxbooks/AuxConditions.h"

#include "common/data/DataPacket.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::auxbooks;

namespace {

// The account list of "PZ_KJZB_data" 'A': 1122 (project class 00003) and 2202.
DataPacket accountList()
{
    // The names are plain ASCII, so Latin-1 decoding is enough here; the Chinese values in the
    // rows go through QStringLiteral instead.
    auto text = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::String, 60}; };
    // The values of each appendRow below follow this column order, so a column added or moved here
    // has to be matched in both rows.
    DataPacket d({text("aCODE"), text("wh_mc"), text("dataid"), text("DIRECTION"), text("JC_QTY"), text("CheckMcID"), text("Awh_mc"),
                  text("mc_py")});
    d.appendRow({QStringLiteral("1122"), QStringLiteral("应收账款"), QStringLiteral("0000100005"), QStringLiteral("d"), QStringLiteral("0"),
                 QStringLiteral("00003"), QStringLiteral("应收账款"), QStringLiteral("YSZK")});
    // The null sixth value leaves 2202 without a project class, the counterpart to 1122 with class
    // 00003.
    d.appendRow({QStringLiteral("2202"), QStringLiteral("应付账款"), QStringLiteral("0000200001"), QStringLiteral("l"), QStringLiteral("0"),
                 QString(), QStringLiteral("应付账款"), QStringLiteral("YFZK")});
    return d;
}

// Period p of 2026 on the calendar months.
bool periodDates(int p, QString& begin, QString& end)
{
    // p has to be 1 to 12; QDate(2026, 13, 1) would be invalid and both strings would come out
    // empty.
    const QDate first(2026, p, 1);
    begin = first.toString(Qt::ISODate);
    // Stepping to the next month and back one day finds the month's length without a table: period
    // 2 goes 2026-02-01, 2026-03-01, 2026-02-28.
    end = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    return true;
}

} // namespace

TEST(AuxConditions, CaptionsFollowTheBookCode)
{
    // An empty string in the table means the code has no caption for that kind of dialog: DXK has
    // only the single-item one, EDL and XKX have neither.
    struct Case {
        const char* code;
        const char* single;
        const char* multi;
    } cases[] = {
        {"DXK", "部门科目总账选择框", ""},
        {"CKX", "科目客户总账选择框", "科目客户总账选择框"},
        {"SSL", "供应商三栏总账选择框", "供应商三栏总账选择框"},
        {"MKX", "科目项目总账选择框", ""},
        {"EDL", "", ""},
        {"XKX", "", ""},
    };
    // The streamed code names the failing row, since the expectations share the same two source
    // lines.
    for (const Case& c : cases) {
        EXPECT_EQ(singleItemCaption(QString::fromLatin1(c.code)), QString::fromUtf8(c.single)) << c.code;
        EXPECT_EQ(multiItemCaption(QString::fromLatin1(c.code)), QString::fromUtf8(c.multi)) << c.code;
    }
    EXPECT_EQ(itemLabel(u'S'), QStringLiteral("供 应 商："));
    // The book's own caption ends in 账 alone, where the selection box for the same code ends in
    // 总账选择框.
    EXPECT_EQ(bookCaption(QStringLiteral("DXK")), QStringLiteral("部门科目账"));
    EXPECT_EQ(bookCaption(QStringLiteral("CKX")), QStringLiteral("科目客户账"));
    EXPECT_EQ(bookCaption(QStringLiteral("ESL")), QStringLiteral("职员三栏账"));
    EXPECT_EQ(bookCaption(QStringLiteral("SDL")), QStringLiteral("供应商多栏账"));
}

TEST(AuxConditions, PrintTitlesFollowTheBookTheLevelAndTheMode)
{
    // The title joins the book's name, 总账 or 明细账 by the detail flag, and the mode after two
    // dashes. A view goes in square brackets before the level, as in the MCMX row, while DDL's
    // title takes neither level nor mode.
    struct Case {
        const char* code;
        bool detail;
        const char* mode;
        const char* view;
        const char* title;
    } cases[] = {
        {"DXK", false, "金额式", "", "部门科目总账--金额式"},
        {"DKX", false, "金额式", "", "科目部门总账--金额式"},
        {"CKX", true, "数量金额式", "", "科目客户明细账--数量金额式"},
        {"ESL", false, "外币金额式", "", "职员三栏总账--外币金额式"},
        {"DDL", false, "金额式", "", "部门多栏账"},
        {"MCMX", false, "金额式", "按项目查", "项目客户[按项目查]总账--金额式"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(auxBookPrintTitle(QString::fromLatin1(c.code), c.detail, QString::fromUtf8(c.mode), QString::fromUtf8(c.view)),
                  QString::fromUtf8(c.title))
            << c.code;
}

TEST(AuxConditions, SingleItemSchemeAndChecks)
{
    SingleItemConditions c = SingleItemConditions::defaults(QStringLiteral("CSL"), QDate(2026, 3, 15));
    EXPECT_EQ(c.schemeRefusal(), kAccountBlank);
    // With the account filled in, the refusal moves on to the missing customer, which shows that
    // the account is checked first.
    c.accountChosen(QStringLiteral("0000100005"), QStringLiteral("1122 应收账款"), QStringLiteral("00003"));
    EXPECT_EQ(c.schemeRefusal(), QStringLiteral("客户选项不能为空！"));
    c.itemId = QStringLiteral("0000000001");
    c.itemText = QStringLiteral("客户一");
    // Only the start is set; the end stays at the default "本月", which the slots below hold as 13.
    c.range.startPeriod = 2;
    c.range.withUnposted = true;
    EXPECT_EQ(c.schemeRefusal(), QString());

    // The scheme slots come back as they went, "本月" stored as 13.
    const QStringList saved = c.schemeSlots();
    ASSERT_EQ(saved.size(), 20);
    EXPECT_EQ(saved.mid(0, 9),
              (QStringList{QStringLiteral("2"), QStringLiteral("13"), QStringLiteral("1"), QStringLiteral("0000000001"),
                           QStringLiteral("客户一"), QStringLiteral("0000100005"), QStringLiteral("1122 应收账款"), QStringLiteral("00003"),
                           QStringLiteral("1")}));
    // The second object starts from the same defaults, so the start period, customer and account
    // can only reach it through the slots. Comparing its slots with the saved ones covers all
    // twenty at once.
    SingleItemConditions back = SingleItemConditions::defaults(QStringLiteral("CSL"), QDate(2026, 3, 15));
    back.applyScheme(saved);
    EXPECT_EQ(back.schemeSlots(), saved);

    // 确定: period 2 to "本月" (period 3) as dates; the account resolved by
    // its code however its name was edited.
    AuxBookQuery q;
    c.accountText = QStringLiteral("1122 改过的名字");
    // The 3 is the current period that "本月" resolves to, so the end date comes from
    // periodDates(3), 2026-03-31, and not from the stored 13.
    ASSERT_EQ(c.confirm(accountList(), periodDates, 3, q), QString());
    EXPECT_EQ(q.startDate, QStringLiteral("2026-02-01"));
    EXPECT_EQ(q.endDate, QStringLiteral("2026-03-31"));
    EXPECT_EQ(q.accountId, QStringLiteral("0000100005"));
    EXPECT_EQ(q.projectClassId, QStringLiteral("00003"));
    EXPECT_EQ(q.itemId, QStringLiteral("0000000001"));
    EXPECT_EQ(q.withUnposted, 1);

    // The failures in the dialog's order, the query left as it was.
    struct Failure {
        // Each change breaks one condition of a set that has just passed confirm, so the expected
        // message can come only from that change. A start period of 4, for instance, lies after
        // the current period 3.
        std::function<void(SingleItemConditions&)> change;
        QString message;
    } failures[] = {
        {[](SingleItemConditions& x) { x.accountText = QStringLiteral("9999"); }, kAccountUnresolved},
        {[](SingleItemConditions& x) { x.itemText.clear(); }, QStringLiteral("客户条件不能为空，请选择客户！")},
        {[](SingleItemConditions& x) { x.range.startPeriod = 4; }, QStringLiteral("您选择的开始会计期间不能大于结束会计期间！")},
        {[](SingleItemConditions& x) {
             x.range.byPeriod = false;
             x.range.startDate = QDate(2026, 3, 2);
             x.range.endDate = QDate(2026, 3, 1);
         },
         QStringLiteral("您选择的开始时间不能大于结束时间！")},
    };
    for (const Failure& f : failures) {
        // Work on a copy, or one case's fault would carry over and hide the next one's message.
        SingleItemConditions x = c;
        f.change(x);
        AuxBookQuery untouched;
        EXPECT_EQ(x.confirm(accountList(), periodDates, 3, untouched), f.message);
        // kAllItems is what a fresh query holds as its account, so finding it here shows that the
        // refused confirm did not write the account.
        EXPECT_EQ(untouched.accountId, kAllItems);
    }
}

TEST(AuxConditions, TheProjectThreeColumnBookNeedsItsAccountBeforeItsProject)
{
    SingleItemConditions c = SingleItemConditions::defaults(QStringLiteral("MSL"), QDate(2026, 3, 15));
    EXPECT_EQ(c.itemPickRefusal(), kChooseAccountFirst);
    c.accountChosen(QStringLiteral("0000100005"), QStringLiteral("1122 应收账款"), QStringLiteral("00003"));
    EXPECT_EQ(c.itemPickRefusal(), QString());
    c.itemId = QStringLiteral("0000300001");
    c.itemText = QStringLiteral("一号工程");
    // 2202 brings an empty project class. The project picked under class 00003 no longer fits and
    // is dropped.
    c.accountChosen(QStringLiteral("0000200001"), QStringLiteral("2202 应付账款"), QString());
    EXPECT_TRUE(c.itemId.isEmpty()) << "another account empties the project";
    // The refusal returns although an account is chosen, because that account has no project class
    // to pick from.
    EXPECT_EQ(c.itemPickRefusal(), kChooseAccountFirst);
    // The item-by-account project book picks without an account.
    EXPECT_EQ(SingleItemConditions::defaults(QStringLiteral("MXK"), QDate(2026, 3, 15)).itemPickRefusal(), QString());
}

// A scheme of 30 customers comes back with the same names and ids in the
// same order; a names list that does not fit its four slots is not saved.
TEST(AuxConditions, MultiItemSchemeKeepsTheSelection)
{
    MultiItemConditions c(QStringLiteral("CKX"));
    c.accountId = QStringLiteral("0000100005");
    c.accountText = QStringLiteral("1122 应收账款");
    // The ids are zero-padded to ten digits, 0000000001 to 0000000030, and the names contain
    // spaces, so the round trip also shows that a space does not split a name.
    QList<ItemRecord> customers;
    for (int i = 1; i <= 30; ++i)
        customers.append({1, QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("客户 %1 号").arg(i), true});
    c.selection.chooseAll(customers);
    QStringList saved;
    // Saving can be refused, so the result is asserted before the slots are read.
    ASSERT_TRUE(c.schemeSlots(saved));
    ASSERT_EQ(saved.size(), 20);
    EXPECT_EQ(saved.at(19), QStringLiteral("1"));
    MultiItemConditions back(QStringLiteral("CKX"));
    back.applyScheme(saved);
    EXPECT_EQ(back.selection.names(), c.selection.names());
    EXPECT_EQ(back.selection.quotedIds(), c.selection.quotedIds());
    EXPECT_EQ(back.accountText, c.accountText);

    AuxBookQuery q;
    ASSERT_EQ(c.confirm(accountList(), periodDates, 3, q), QString());
    EXPECT_EQ(q.itemIdList, c.selection.idsText());
    EXPECT_TRUE(q.itemIdList.startsWith(QStringLiteral("'0000000001','0000000002'")));

    MultiItemConditions empty(QStringLiteral("SKX"));
    // The account text is set so that confirm gets past the account and reaches the empty
    // selection; accountId stays unset because the text is enough to resolve the account.
    empty.accountText = c.accountText;
    EXPECT_EQ(empty.confirm(accountList(), periodDates, 3, q), QStringLiteral("请选择您需要查看的供应商！"));

    // 2,048 bytes of names that a two-byte character straddles at a slot's
    // end pass the byte limit but not the slots: saving is refused.
    MultiItemConditions wide(QStringLiteral("CKX"));
    // The account is filled in so that the refusal below comes from the names and not from a blank
    // account.
    wide.accountId = c.accountId;
    wide.accountText = c.accountText;
    // In a two-byte encoding such as GBK this is 1 + 1023 × 2 + 1 = 2048 bytes. The leading x
    // starts every wide character at an odd offset, so a slot ending at an even offset cuts one in
    // half.
    wide.selection.chooseAll({{1, QStringLiteral("0000000001"), u'x' + QString(1023, QChar(0x5BA2)) + u'x', true}});
    // The empty result means the length check alone accepts this selection, so the refusal that
    // follows must come from fitting the names into the slots.
    EXPECT_EQ(wide.selection.checkLengths(kMultiItemIdBytes), QString());
    EXPECT_EQ(wide.schemeRefusal(), QStringLiteral("您所选择客户过多,请您删除其中一些客户！"));
}
