// The windowless voucher: the rules of its records, and opening, saving,
// loading, moving and the status actions against a real server.
#include "VoucherFixture.h"

#include "controls/plain/PlainGridCore.h"
#include "modules/vouchers/AccountListGrid.h"
#include "modules/vouchers/CurrentBalance.h"
#include "session/ClientDataSet.h"
#include "modules/vouchers/LineAuxiliary.h"
#include "modules/vouchers/VoucherDialogs.h"
#include "session/TdmClient.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QCheckBox>

using namespace ledra;
using namespace ledra::vouchers;
using ledra::test::TestEngine;

// ---- the rules that need no server ----------------------------------------------------------

TEST(VoucherRecords, CommandsFollowTheStates)
{
    // A row pairs a voucher's state, red state and cashier state with the commands expected for
    // them. The neighbours among the saved rows show what the second and third inputs change: an
    // unsigned cashier state adds signing, a signed one takes away save and error marking but
    // leaves audit, and a red voucher can be audited and marked but not saved.
    struct Case {
        int state, red, cashier;
        bool save, audit, unAudit, markError, sign, previous;
    } cases[] = {
        {vsNew, rsNone, csNotNeeded, true, false, false, false, false, false},
        {vsSaved, rsNone, csNotNeeded, true, true, false, true, false, true},
        {vsSaved, rsNone, csUnsigned, true, true, false, true, true, true},
        {vsSaved, rsNone, csSigned, false, true, false, false, true, true},
        {vsAudited, rsNone, csNotNeeded, false, false, true, false, false, true},
        {vsPosted, rsReversed, csNotNeeded, false, false, false, false, false, true},
        {vsError, rsNone, csNotNeeded, true, false, false, true, false, true},
        {vsVoid, rsNone, csNotNeeded, false, false, false, false, false, true},
        {vsSaved, rsRedVoucher, csNotNeeded, false, true, false, true, false, true},
    };
    // The last argument stays true through the whole table, so the differences between rows come
    // from the three states alone. The false case is checked once after the loop.
    for (const Case& c : cases) {
        const VoucherCommands got = commandsFor(c.state, c.red, c.cashier, true);
        SCOPED_TRACE(testing::Message() << "state " << c.state << " red " << c.red << " cashier " << c.cashier);
        EXPECT_EQ(got.save, c.save);
        // Inserting a line has no column of its own: it must follow save, since a voucher that
        // cannot be saved must not take new lines.
        EXPECT_EQ(got.insertLine, c.save);
        EXPECT_EQ(got.audit, c.audit);
        EXPECT_EQ(got.unAudit, c.unAudit);
        EXPECT_EQ(got.markError, c.markError);
        // Deleting shares its column with the error mark. An audited, posted, voided or
        // cashier-signed voucher therefore offers neither, while an erroneous one still offers
        // both.
        EXPECT_EQ(got.deleteVoucher, c.markError);
        EXPECT_EQ(got.cashierSign, c.sign);
        EXPECT_EQ(got.previous, c.previous);
    }
    // The same states allow a save and an insert in the second table row, so the false argument by
    // itself must turn the insert off.
    EXPECT_FALSE(commandsFor(vsSaved, rsNone, csNotNeeded, false).insertLine);
}

TEST(VoucherRecords, StateOfAHeader)
{
    // The names are added one after another and none is cleared, so each step proves a precedence
    // and not just a mapping. At the poster's step four names are set and posted still wins,
    // giving the order posted, audited, void, error, saved.
    VoucherOperators ops;
    EXPECT_EQ(stateOfHeader(false, ops), vsSaved);
    ops.errorMarker = QStringLiteral("x");
    EXPECT_EQ(stateOfHeader(false, ops), vsError);
    ops.voider = QStringLiteral("x");
    EXPECT_EQ(stateOfHeader(false, ops), vsVoid);
    ops.auditor = QStringLiteral("x");
    EXPECT_EQ(stateOfHeader(false, ops), vsAudited);
    ops.poster = QStringLiteral("x");
    EXPECT_EQ(stateOfHeader(false, ops), vsPosted);
    // The flag outranks the names: with all four still filled in, the header counts as unfinished.
    EXPECT_EQ(stateOfHeader(true, ops), vsUnfinished);
}

TEST(VoucherRecords, TypeRules)
{
    // The two class constants mark cash and bank accounts; 0 stands for an account of neither
    // class.
    const int cash = kCashClass, bank = kBankClass, other = 0;
    // A row gives a voucher type, the account classes on its debit and credit lines, and the
    // refusal expected. Some types demand a class on one side, others forbid it. Type 2 does both:
    // bank against cash fails on the credit although the debit is right, and two other accounts
    // fail on the debit. Type 5 wants cash itself, so a bank debit that type 2 accepts is refused.
    struct Case {
        int type;
        QList<int> debit, credit;
        const char16_t* refusal; // empty: kept
    } cases[] = {
        {1, {cash}, {bank}, u""},
        {2, {bank}, {cash}, u"［收款凭证］的贷方不能包含下列任何科目\r\r   现金类或银行类"},
        {2, {other}, {other}, u"［收款凭证］的借方必须包含下列科目\r\r   现金类或银行类"},
        {2, {bank}, {other}, u""},
        {3, {other}, {other}, u"［付款凭证］的贷方必须包含下列科目\r\r   现金类或银行类"},
        {4, {other}, {cash}, u"［转账凭证］的贷方不能包含下列任何科目\r\r   现金类或银行类"},
        {4, {bank}, {other}, u"［转账凭证］的借方不能包含下列任何科目\r\r   现金类或银行类"},
        {5, {bank}, {other}, u"［现金收款凭证］的借方必须包含下列科目\r\r   现金类"},
        {8, {other}, {cash}, u"［银行付款凭证］的贷方必须包含下列科目\r\r   银行类"},
    };
    // The list is indexed by the type number, which starts at 1, so entry 0 is a blank filler. The
    // name passed in is the one that appears between the brackets of the refusal.
    const QStringList names{QString(),
                            QStringLiteral("记账凭证"),
                            QStringLiteral("收款凭证"),
                            QStringLiteral("付款凭证"),
                            QStringLiteral("转账凭证"),
                            QStringLiteral("现金收款凭证"),
                            QStringLiteral("现金付款凭证"),
                            QStringLiteral("银行收款凭证"),
                            QStringLiteral("银行付款凭证")};
    // A kept voucher is still a known type, just with an empty refusal. That is why both parts of
    // the answer are compared.
    for (const Case& c : cases) {
        const TypeRuleAnswer a = checkTypeRule(c.type, names.at(c.type), c.debit, c.credit);
        EXPECT_TRUE(a.known);
        EXPECT_EQ(a.refusal, QString::fromUtf16(c.refusal)) << "type " << c.type;
    }
    // A type without a rule reports itself through known, so a caller can tell it from a type
    // whose rule was met.
    EXPECT_FALSE(checkTypeRule(12, QString(), {}, {}).known);
}

TEST(VoucherRecords, QuantityAndPriceOfALoadedLine)
{
    // An unfinished voucher's line of 100 for 4 without a price shows 25.
    EXPECT_DOUBLE_EQ(loadedQuantity(true, 0, 100, 0, 0, 0, 4).price, 25);
    // The quantity comes from the last argument here, because the quantities of the two sides are
    // both 0; the price is then 100 / 4 = 25.
    EXPECT_DOUBLE_EQ(loadedQuantity(true, 0, 100, 0, 0, 0, 4).qty, 4);
    // A saved one takes the quantity of its side.
    EXPECT_DOUBLE_EQ(loadedQuantity(false, 0, 0, 90, 0, 3, 0).qty, 3);
    // The price is missing again and is worked out from the credit side: 90 / 3 = 30. In the next
    // case the debit side carries 70 for 10, and the given price 7 agrees with that quotient.
    EXPECT_DOUBLE_EQ(loadedQuantity(false, 0, 0, 90, 0, 3, 0).price, 30);
    EXPECT_DOUBLE_EQ(loadedQuantity(false, 7, 70, 0, 10, 0, 0).price, 7);
    // The title is matched with its surrounding blanks ignored, and a title that is not recognised
    // gives 0 instead of failing.
    EXPECT_EQ(titlePicture(QStringLiteral(" 收款凭证 ")), 2);
    EXPECT_EQ(titlePicture(QStringLiteral("其他")), 0);
}

TEST(VoucherRecords, TheRateEditKeepsSixDecimals)
{
    // Whole digits are limited too: the eighth one is dropped. The next case shows that decimals
    // are cut and not rounded, since rounding 6.1234567 to six places would end in 7.
    EXPECT_EQ(acceptedRateText(QStringLiteral("12345678")), QStringLiteral("1234567"));
    EXPECT_EQ(acceptedRateText(QStringLiteral("6.1234567")), QStringLiteral("6.123456"));
    EXPECT_EQ(acceptedRateText(QStringLiteral("6.8")), QStringLiteral("6.8"));
}

TEST(VoucherRecords, TheAuxiliaryRowsOfAPageAndTheirChecks)
{
    // The account asks for a department, a quantity and both kinds of partner at once, so that the
    // order of the checks below can be seen on one record.
    AccountFlags f;
    f.dept = f.qty = f.customer = f.supplier = true;
    // Item numbers count from the right end of this string of 30 digits. The tail 00101 has its
    // ones in the first and third place from the right, which switches on items 1 and 3 and leaves
    // 2 off.
    f.customItems = QString(25, u'0') + QStringLiteral("00101");
    // The boolean in an entry says whether the item must be filled in: item 1 may stay empty, 2
    // and 3 may not. Item 2 is required but switched off for this account, so it must never be
    // asked for.
    const QList<CustomItemDef> catalogue{{1, QStringLiteral("合同号"), {}, false, 10},
                                         {2, QStringLiteral("乙"), {}, true, 10},
                                         {3, QStringLiteral("批次"), {}, true, 10}};
    // Page 1 of a department and quantity account: the department alone.
    AuxiliaryRows one = auxiliaryRows(f, 1, true, catalogue);
    EXPECT_TRUE(one.dept);
    EXPECT_FALSE(one.qty);
    EXPECT_TRUE(one.customItems.isEmpty());
    // Page 0: items 1 and 3 of the CUSSECT, item 1 first.
    AuxiliaryRows all = auxiliaryRows(f, 0, true, catalogue);
    // An assertion and not an expectation, because the two lines after it index into the list.
    ASSERT_EQ(all.customItems.size(), 2);
    EXPECT_EQ(all.customItems.at(0).number, 1);
    EXPECT_EQ(all.customItems.at(1).number, 3);
    // The record starts empty and receives, step by step, just the value the last refusal named.
    // The messages therefore prove the order of the checks: department, partner, amount, then
    // custom items.
    LineAuxiliary rec;
    EXPECT_EQ(auxiliaryRefusal(all, rec, {}), QStringLiteral("必须输入部门！"));
    rec.DeptId = QStringLiteral("D");
    // Both partner rows shown and no partner: the supplier is named first.
    EXPECT_EQ(auxiliaryRefusal(all, rec, {}), QStringLiteral("必须输入供应商！"));
    rec.PartnerId = QStringLiteral("P");
    EXPECT_EQ(auxiliaryRefusal(all, rec, {}), QStringLiteral("必须输入金额！"));
    rec.Total = 10;
    // The texts are matched to the shown items by position, not by item number: the first belongs
    // to item 1, the second to item 3. Both are blank here, and the refusal names item 3 because
    // item 1 is optional.
    EXPECT_EQ(auxiliaryRefusal(all, rec, {QString(), QString()}), QStringLiteral("必须输入自定义项批次！"));
    EXPECT_TRUE(auxiliaryRefusal(all, rec, {QString(), QStringLiteral("B1")}).isEmpty());
    // The page of one item writes the incoming amounts back, rounded; an
    // optional item left empty keeps its value.
    rec.Qty = 2.123456;
    // Quantity and amount are rounded to different widths: 2.123456 becomes 2.1235 with four
    // decimals, 10.456 becomes 10.46 with two.
    rec.Total = 10.456;
    rec.CustomItems[0] = QStringLiteral("old");
    // The quantity and amount texts are empty, so the figures in the result must come from the
    // record passed in.
    const LineAuxiliary back = auxiliaryResult(one, rec, QString(), QString(), true, {});
    EXPECT_DOUBLE_EQ(back.Qty, 2.1235);
    EXPECT_DOUBLE_EQ(back.Total, 10.46);
    EXPECT_EQ(back.PartnerIsCustomer, u'F');
    // An amount of 25 with a quantity of 0 has no price. It must come out as 0 and not as the
    // result of a division by zero.
    const LineAuxiliary zeroQty = auxiliaryResult(all, rec, QStringLiteral("0"), QStringLiteral("25"), false,
                                                  {QString(), QStringLiteral("B1")});
    EXPECT_EQ(zeroQty.Price, 0);
    EXPECT_EQ(zeroQty.Direction, u'l');
    // In the result the items are stored by number less one: item 1 in slot 0, item 3 in slot 2.
    // Item 1 was left blank, so its slot keeps the earlier value, while B1 replaces slot 2.
    EXPECT_EQ(zeroQty.CustomItems[0], QStringLiteral("old"));
    EXPECT_EQ(zeroQty.CustomItems[2], QStringLiteral("B1"));
    EXPECT_EQ(zeroQty.PartnerIsCustomer, u'T');
    // Handed over by name and back, nothing is lost.
    const LineAuxiliary again = auxiliaryFromMap(auxiliaryToMap(zeroQty));
    EXPECT_EQ(again.DeptId, zeroQty.DeptId);
    EXPECT_EQ(again.PartnerId, zeroQty.PartnerId);
    EXPECT_DOUBLE_EQ(again.Total, 25);
    EXPECT_EQ(again.CustomItems[2], QStringLiteral("B1"));
    EXPECT_EQ(again.Direction, u'l');
    EXPECT_EQ(again.PartnerIsCustomer, u'T');
}

TEST(VoucherRecords, TheKindOfACustomItemByItsCodeOrWordAndItsStorage)
{
    using K = CustomItemKind;
    // For the numbers up to 8 the data type decides, given as a digit or as a word, and a word
    // that is not one of the known kinds falls back to text. From 11 to 14 the number limits the
    // choice: 12 is a real although code 3 means a date elsewhere, 13 and 14 are integers under
    // codes 1 and 3, and 11 is a real under code 0 but an integer under code 2.
    const struct {
        int number;
        const char* dataType;
        K kind;
    } cases[] = {
        {1, "0", K::Text},     {2, "1", K::Real},     {3, "实数", K::Real},  {4, "2", K::Integer}, {5, "整型", K::Integer},
        {6, "3", K::Date},     {7, "日期", K::Date},  {8, "备注", K::Text},  {11, "0", K::Real},   {12, "3", K::Real},
        {11, "2", K::Integer}, {13, "1", K::Integer}, {14, "3", K::Integer}, {15, "3", K::Date},   {16, "0", K::Text},
    };
    // The type words are Chinese in narrow literals, so they have to be read as UTF-8; a Latin-1
    // conversion would split them into other characters and no word would match.
    for (const auto& c : cases)
        EXPECT_EQ(customItemKind({c.number, {}, QString::fromUtf8(c.dataType)}), c.kind) << c.number << " " << c.dataType;
    // Leaving the field normalises what was typed: a real is rounded to two decimals, so 12.345
    // becomes 12.35, and an integer loses its empty decimals, so 12.0 becomes 12.
    EXPECT_EQ(customItemLeft(K::Real, QStringLiteral("12.345")).value, QStringLiteral("12.35"));
    EXPECT_EQ(customItemLeft(K::Integer, QStringLiteral("12.0")).value, QStringLiteral("12"));
    // An empty date is accepted and stays empty, whereas text that is no date makes the answer
    // fail. Plain text passes through with its blanks.
    EXPECT_EQ(customItemLeft(K::Date, QString()).value, QString());
    EXPECT_FALSE(customItemLeft(K::Date, QStringLiteral("abc")).ok());
    EXPECT_EQ(customItemLeft(K::Text, QStringLiteral(" a ")).value, QStringLiteral(" a "));
    // For an integer item the stored value is the leading number, so the letters after 42 are
    // dropped.
    EXPECT_EQ(customItemStored(13, QStringLiteral("42abc")), QStringLiteral("42"));
}

TEST(VoucherRecords, TheAccountListGridAndItsSearch)
{
    // The dataset is built in memory with just the columns given here, which lets the grid and its
    // search be tested without a server.
    QList<FieldInfo> fields;
    for (const char* n : {"dataid", "aCODE", "wh_mc", "DIRECTION", "mc_py"})
        fields.append({QString::fromLatin1(n), FieldType::String, 50, 0, 0});
    fields.append({QStringLiteral("JC_QTY"), FieldType::Boolean, 0, 0, 0});
    DataPacket rows(fields);
    const auto add = [&](const char* id, const char* code, const char16_t* name, const char* py, bool qty) {
        rows.appendRow({QString::fromLatin1(id), QString::fromLatin1(code), QString::fromUtf16(name), QStringLiteral("d"),
                        QString::fromLatin1(py), qty});
    };
    // This row is the class: its id is the five-character prefix shared by the three accounts
    // below it. It is there to be left out of the grid.
    add("00001", "1", u"资产", "ZC", false);
    add("0000100001", "1001", u"库存现金", "KCXJ", false);
    // The letter in the code serves the check on upper and lower case, and the name shared with
    // the next account serves the check on ambiguous names.
    add("0000100002", "1002A", u"银行存款", "YHCK", true);
    add("0000100003", "1003", u"银行存款", "YHCK2", false);
    client::ClientDataSet accounts;
    accounts.open(rows);
    controls::PlainGridCore grid;
    FillAccountListGrid(accounts, grid);
    ASSERT_EQ(grid.rowCount(), 4); // the class is not listed
    // Cells are addressed column first, then row, and row 0 holds the headings. Three accounts
    // plus the heading row make the four rows asserted above.
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("行号"));
    EXPECT_EQ(grid.cell(11, 0), QStringLiteral("科目助记码"));
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(grid.cell(0, 3), QStringLiteral("3"));
    // Row 2 is account 1002A, the one added with its quantity flag set. A boolean shows as 1 or 0
    // in the grid.
    EXPECT_EQ(grid.cell(5, 2), QStringLiteral("1"));
    EXPECT_EQ(grid.cell(6, 2), QStringLiteral("0"));
    // The first argument picks the search: 0 looks for the id, 1 for a typed text, which may be
    // code and name together, the mnemonic in either case, or a unique name. A result of 0 means
    // not found, which cannot be mistaken for an account because row 0 is the heading.
    EXPECT_EQ(FindAccountRow(0, QStringLiteral("0000100003"), {}, grid), 3);
    EXPECT_EQ(FindAccountRow(1, {}, QStringLiteral("1001 库存现金"), grid), 1);
    EXPECT_EQ(FindAccountRow(1, {}, QStringLiteral("kcxj"), grid), 1);
    EXPECT_EQ(FindAccountRow(1, {}, QStringLiteral("1002a"), grid), 0);    // codes keep their case
    EXPECT_EQ(FindAccountRow(1, {}, QStringLiteral("银行存款"), grid), 0); // two accounts of the name
    // The same id is found with search 0, so it is the unknown kind 2 that yields nothing.
    EXPECT_EQ(FindAccountRow(2, QStringLiteral("0000100003"), {}, grid), 0);
    // Filling from an empty dataset must also clear the three accounts of the earlier fill,
    // leaving the heading row, and a search over that grid must simply find nothing.
    client::ClientDataSet none;
    none.open(DataPacket(fields));
    FillAccountListGrid(none, grid);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(FindAccountRow(0, QStringLiteral("0000100003"), {}, grid), 0);
}

// ---- against the server ----------------------------------------------------------------------

namespace ledra::test {
namespace {

// The class adds nothing to its base; its own name makes a separate suite, which the instantiation
// at the end of the file can run on both engines.
class VoucherDocumentTest : public VoucherTest {};

TEST_P(VoucherDocumentTest, ANewVoucherIsSavedUnderTheNextNumber)
{
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
    EXPECT_EQ(v.doc.state(), vsNew);
    EXPECT_EQ(v.doc.typeId(), 1);
    EXPECT_TRUE(v.doc.numberText.isEmpty()); // option 37 off: the number comes with the save
    // Read before the save, so that the comparison afterwards shows that one number was used,
    // whatever vouchers the books already hold.
    const int before = largestNumber();
    enterTwoLines(v, acct::k6601, 100, acct::k1001, 100);
    EXPECT_TRUE(v.doc.isModified());
    // saveCommand is the save as the user triggers it: it reports success and then starts a fresh
    // voucher. The other tests mostly call saveVoucher, which leaves the saved voucher in the
    // document.
    ASSERT_TRUE(v.doc.saveCommand()) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("凭证【记_】保存成功，确定继续。"));
    // New-voucher mode: a fresh voucher follows.
    EXPECT_EQ(v.doc.state(), vsNew);
    EXPECT_EQ(v.doc.voucherId(), 0);
    EXPECT_EQ(largestNumber(), before + 1);
    // The document has already moved on and its id is 0, so the saved voucher has to be looked up
    // in the database.
    const int id = lastSavedVoucher();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT ZDR FROM Pz_sd_lead WHERE dcode = :p1"), {id}).toString(), acct::kOperatorA);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = :p1"), {id}).toInt(), 2);
    // Amounts are stored as whole numbers scaled by 10000, so the debit of 100 reads back as
    // 1000000.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT SUM(JF_TTotal) FROM Pz_sd WHERE dcode = :p1"), {id}).toLongLong(), 1000000);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Notes FROM Pz_sd WHERE dcode = :p1 AND acid = :p2"), {id, acct::k1001}).toString(),
              QStringLiteral("付销售费用"));
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
}

TEST_P(VoucherDocumentTest, ChecksRefuseBeforeAnythingIsWritten)
{
    // This voucher is saved first to occupy a number. saveVoucher keeps it in the document, so its
    // id is at hand for reading the number that one of the cases then tries to use again.
    VoucherOnStore saved(*books->a);
    ASSERT_TRUE(saved.doc.open(0, u'D', u'E', u'N'));
    enterTwoLines(saved, acct::k6601, 10, acct::k1001, 10);
    ASSERT_TRUE(saved.doc.saveVoucher()) << messages.all().toStdString();
    const QString takenNumber =
        sqlValue(QStringLiteral("SELECT pz_no FROM Pz_sd_lead WHERE dcode = :p1"), {saved.doc.voucherId()}).toString();

    // Each case spoils one thing in a voucher that would otherwise be saved, 100 against 100, so
    // the message can be traced to one rule.
    struct Case {
        const char* what;
        std::function<void(VoucherOnStore&)> change;
        QString message;
    } cases[] = {
        {"unbalanced", [](VoucherOnStore& v) { v.store.setCellsLend(2, 99.99); }, QStringLiteral("借贷方不等，不能保存。")},
        {"a department account without its department",
         [](VoucherOnStore& v) {
             v.doc.takeLineAccount(2, {acct::k6001, QStringLiteral("6001"), QString()});
         },
         QStringLiteral("凭证中第2行辅助核算信息不全，请重新设置辅助核算。")},
        {"a number already taken", [&](VoucherOnStore& v) { v.doc.numberText = takenNumber; },
         QStringLiteral("在已保存的凭证中已经有此凭证编号！")},
        {"a line without amounts",
         [](VoucherOnStore& v) {
             // Both sides are set to 0 together. Clearing just one would leave 0 against 100, and
             // the voucher would be unbalanced as well.
             v.store.setCellsDebit(1, 0);
             v.store.setCellsLend(2, 0);
         },
         QStringLiteral("第1行借贷方均无数据，凭证不能保存。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoucherOnStore v(*books->a);
        ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
        enterTwoLines(v, acct::k6601, 100, acct::k1001, 100);
        c.change(v);
        const int before = voucherCount();
        // Old messages are cleared so that the last one must come from this save. The count and
        // the state checked after it show that a refusal writes nothing and leaves the voucher
        // new, ready to be corrected.
        messages.shown.clear();
        EXPECT_FALSE(v.doc.saveVoucher());
        EXPECT_EQ(messages.last(), c.message);
        EXPECT_EQ(voucherCount(), before);
        EXPECT_EQ(v.doc.state(), vsNew);
    }
}

TEST_P(VoucherDocumentTest, LoadsAndMovesThroughTheVouchersOfTheType)
{
    VoucherOnStore w(*books->a);
    ASSERT_TRUE(w.doc.open(0, u'D', u'E', u'N'));
    QList<int> ids;
    for (double amount : {11.0, 22.0}) {
        enterTwoLines(w, acct::k6601, amount, acct::k1001, amount);
        ASSERT_TRUE(w.doc.saveVoucher()) << messages.all().toStdString();
        ids.append(w.doc.voucherId());
        // Without a new voucher here the second pass would change the first one, because saving a
        // voucher that already has an id replaces it.
        w.doc.newVoucher();
    }
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(ids.at(0), u'D', u'E', u'N')) << messages.all().toStdString();
    EXPECT_EQ(v.doc.state(), vsSaved);
    EXPECT_EQ(v.doc.cashierState(), csUnsigned); // a cash line, not signed
    EXPECT_EQ(v.store.rowCount(), 2);
    EXPECT_DOUBLE_EQ(v.store.cellsDebit(1), 11.0);
    EXPECT_EQ(v.store.cellsSubjectCode(2), QStringLiteral("1001"));
    EXPECT_EQ(v.store.cellsAbstract(2), QStringLiteral("付销售费用"));
    EXPECT_EQ(v.doc.line(1).acid, acct::k6601);
    // Loading fills the same cells a user types into, but must not count as a change.
    EXPECT_FALSE(v.doc.isModified());
    EXPECT_EQ(v.doc.operatorName(v.doc.operators().maker), QStringLiteral("制单员"));
    ASSERT_TRUE(v.doc.move(VoucherDocument::Move::Next));
    EXPECT_EQ(v.doc.voucherId(), ids.at(1));
    EXPECT_DOUBLE_EQ(v.store.cellsLend(2), 22.0);
    ASSERT_TRUE(v.doc.move(VoucherDocument::Move::Previous));
    EXPECT_EQ(v.doc.voucherId(), ids.at(0));
    ASSERT_TRUE(v.doc.move(VoucherDocument::Move::Last));
    const int last = v.doc.voucherId();
    // The books may hold later vouchers of this type, so the last one is compared with the second
    // id as a lower bound and remembered for the checks below.
    EXPECT_GE(last, ids.at(1));
    messages.shown.clear();
    // A refused move keeps the current voucher in the document; it does not fall back to an empty
    // one.
    EXPECT_FALSE(v.doc.move(VoucherDocument::Move::Next));
    EXPECT_EQ(messages.last(), QStringLiteral("当前类型的凭证已翻到最后，不能进行[下张凭证]的翻阅。"));
    EXPECT_EQ(v.doc.voucherId(), last);
    // The number typed in the field finds its voucher.
    v.doc.numberText = sqlValue(QStringLiteral("SELECT pz_no FROM Pz_sd_lead WHERE dcode = :p1"), {ids.at(0)}).toString();
    ASSERT_TRUE(v.doc.goToNumber());
    EXPECT_EQ(v.doc.voucherId(), ids.at(0));
    // "下张凭证" on a new voucher goes to the last one.
    v.doc.newVoucher();
    ASSERT_TRUE(v.doc.move(VoucherDocument::Move::Next));
    EXPECT_EQ(v.doc.voucherId(), last);
    // A changed amount reloaded is replaced; a change saved replaces the voucher.
    v.store.setCellsDebit(1, 33);
    // Both sides are changed to 33, since a change to one alone would be refused as unbalanced.
    v.store.setCellsLend(2, 33);
    EXPECT_TRUE(v.doc.isModified());
    ASSERT_TRUE(v.doc.saveVoucher()) << messages.all().toStdString();
    EXPECT_EQ(v.doc.voucherId(), last);
    // 33 scaled by 10000 is 330000. Had the save added its lines to the old ones, the sum would be
    // larger.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT SUM(DF_TTotal) FROM Pz_sd WHERE dcode = :p1"), {last}).toLongLong(), 330000);
}

TEST_P(VoucherDocumentTest, AuditPostReverseVoidRestoreDelete)
{
    // Two sessions take part, each with its own document on the same voucher: the first operator
    // enters it, the second audits it.
    VoucherOnStore maker(*books->a);
    ASSERT_TRUE(maker.doc.open(0, u'D', u'E', u'N'));
    enterTwoLines(maker, acct::k6601, 50, acct::k1001, 50);
    ASSERT_TRUE(maker.doc.saveVoucher()) << messages.all().toStdString();
    const int id = maker.doc.voucherId();
    // The maker may not audit his own voucher (option 29): the server says so.
    messages.shown.clear();
    EXPECT_FALSE(maker.doc.audit());
    EXPECT_EQ(messages.last(), QStringLiteral("审核与制单不能为同一人。"));
    EXPECT_EQ(maker.doc.state(), vsSaved);

    VoucherOnStore auditor(*books->b);
    ASSERT_TRUE(auditor.doc.open(id, u'D', u'E', u'N'));
    ASSERT_TRUE(auditor.doc.audit()) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("凭证审核成功。"));
    EXPECT_EQ(auditor.doc.state(), vsAudited);
    EXPECT_TRUE(auditor.doc.readOnly());
    EXPECT_FALSE(auditor.doc.commands().save);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT CHECKE FROM Pz_sd_lead WHERE dcode = :p1"), {id}).toString(), acct::kOperatorB);
    // Taken back and audited again.
    ASSERT_TRUE(auditor.doc.unAudit()) << messages.all().toStdString();
    EXPECT_EQ(auditor.doc.state(), vsSaved);
    // The audit is given again because posting leaves unaudited vouchers untouched.
    ASSERT_TRUE(auditor.doc.audit());

    // Posting happens outside the document, which therefore still believes the voucher is audited;
    // the reload that follows brings in the new state.
    EXPECT_GE(postAll(), 1);
    ASSERT_TRUE(auditor.doc.reloadVoucher());
    EXPECT_EQ(auditor.doc.state(), vsPosted);
    // Queued for the question the reversal asks before it runs.
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(auditor.doc.redReverse()) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("红字反冲完毕，按确认继续。"));
    // The document stays on the original voucher, now marked as reversed. The reversing voucher is
    // a record of its own, which the query below finds by its two red flags and its summary.
    EXPECT_EQ(auditor.doc.redState(), rsReversed);
    EXPECT_EQ(auditor.doc.mark().caption, QStringLiteral("红  冲"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE RED_Z = 'T' AND RED_ndx = 'T' AND ZY LIKE '红冲%'")).toInt()
                  >= 1,
              true);
    // The original already carries the reversed state, so a second reversal is refused with its
    // own message.
    messages.shown.clear();
    EXPECT_FALSE(auditor.doc.redReverse());
    EXPECT_EQ(messages.last(), QStringLiteral("这张凭证已被红冲过，不能再次被红冲。"));

    // A second voucher: void and restore, then delete.
    VoucherOnStore second(*books->a);
    ASSERT_TRUE(second.doc.open(0, u'D', u'E', u'N'));
    enterTwoLines(second, acct::k6601, 5, acct::k1001, 5);
    ASSERT_TRUE(second.doc.saveVoucher());
    // Kept aside because the document drops its id once the voucher is deleted, and the final
    // query still needs it.
    const int id2 = second.doc.voucherId();
    // One command works both ways, depending on the state: the first call voids the voucher, the
    // second restores it. The caption names what the next call would do, so it reads restore while
    // the voucher is void.
    ASSERT_TRUE(second.doc.voidOrRestore()) << messages.all().toStdString();
    EXPECT_EQ(second.doc.state(), vsVoid);
    EXPECT_EQ(second.doc.voidCaption(), QStringLiteral("恢复"));
    EXPECT_EQ(second.doc.mark().caption, QStringLiteral("作  废"));
    ASSERT_TRUE(second.doc.voidOrRestore()) << messages.all().toStdString();
    EXPECT_EQ(second.doc.state(), vsSaved);
    EXPECT_FALSE(second.doc.mark().visible);
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(second.doc.deleteCommand()) << messages.all().toStdString();
    EXPECT_EQ(second.doc.state(), vsNew);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE dcode = :p1"), {id2}).toInt(), 0);
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
}

TEST_P(VoucherDocumentTest, WithoutTheEntryRightTheSaveIsOffAndTheServerRefusesIt)
{
    // This session belongs to an operator who lacks the entry right. A voucher still opens and
    // takes lines, but the commands that would write it are off.
    VoucherOnStore v(*books->c);
    ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
    EXPECT_FALSE(v.doc.functionAllowed(QStringLiteral("凭证录入")));
    EXPECT_FALSE(v.doc.commands().save);
    EXPECT_FALSE(v.doc.commands().newVoucher);
    enterTwoLines(v, acct::k6601, 7, acct::k1001, 7);
    // Taken before both attempts, so the final comparison covers the one stopped on the client and
    // the one stopped by the server.
    const int before = voucherCount();
    EXPECT_FALSE(v.doc.saveVoucher()); // refused on the client without a message
    // Sent anyway, the server refuses the staging call.
    messages.shown.clear();
    // writeVoucher is called directly to get past the client's own check. A failure shows as an
    // empty result together with a message.
    EXPECT_FALSE(v.doc.writeVoucher(0).has_value());
    EXPECT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(voucherCount(), before);
}

TEST_P(VoucherDocumentTest, TheCurrentBalanceCountsTheUnsavedLinesAndTheSavedOnesAlike)
{
    // The balance of the expense account as the lines say, independently of the balance tables.
    const auto fromLines = [&] {
        // Debit less credit over the account's lines, joined to their headers so that saved
        // vouchers count and drafts do not. COALESCE turns the missing sum of an account without
        // lines into 0, and the division takes out the storage scale of 10000.
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(l.JF_TTotal - l.DF_TTotal), 0) FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = "
                                       "l.dcode WHERE l.acid = :p1 AND h.Draft = 2 AND h.Qxren_no = ''"),
                        {acct::k6601})
                   .toLongLong()
            / 10000.0;
    };
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
    enterTwoLines(v, acct::k6601, 40, acct::k1001, 40);
    // Read while the voucher is still unsaved, so this figure lacks the 40 that the pending amount
    // must add.
    const double stored = fromLines();
    const VoucherDocument::Pending pending = v.doc.pendingOfAccount(acct::k6601);
    EXPECT_DOUBLE_EQ(pending.debit, 40);
    const CurrentBalance before = readCurrentBalance(*books->a, acct::k6601, pending);
    ASSERT_TRUE(before.found);
    // The later checks reach up to index 5, so the number of rows is asserted first.
    ASSERT_EQ(before.rows.size(), 6);
    EXPECT_EQ(before.account, QStringLiteral("销售费用(6601)"));
    EXPECT_EQ(before.rows.at(5).caption, QStringLiteral("当前余额"));
    EXPECT_EQ(before.rows.at(5).side, QStringLiteral("借"));
    EXPECT_DOUBLE_EQ(before.rows.at(5).amount, stored + 40);
    EXPECT_DOUBLE_EQ(before.rows.at(1).amount, stored + 40); // 本期借方发生: nothing else on the account
    ASSERT_TRUE(v.doc.saveVoucher()) << messages.all().toStdString();
    ASSERT_TRUE(v.doc.reloadVoucher());
    // After the save and reload the 40 sits in the stored figures and must no longer be pending.
    // Otherwise the balance would count it twice and show 40 too much.
    const VoucherDocument::Pending none = v.doc.pendingOfAccount(acct::k6601);
    EXPECT_DOUBLE_EQ(none.debit, 0);
    const CurrentBalance after = readCurrentBalance(*books->a, acct::k6601, none);
    EXPECT_EQ(after.rows.at(5).side, QStringLiteral("借"));
    EXPECT_DOUBLE_EQ(after.rows.at(5).amount, fromLines());
    EXPECT_DOUBLE_EQ(after.rows.at(5).amount, before.rows.at(5).amount);
    // The credit account shows its side from the same figures.
    const CurrentBalance cash = readCurrentBalance(*books->a, acct::k1001, {});
    EXPECT_EQ(cash.rows.at(0).side, QStringLiteral("平"));
    EXPECT_EQ(cash.rows.at(5).side, QStringLiteral("贷"));
}

TEST_P(VoucherDocumentTest, AForeignCurrencyLineTakesTheRateOfItsPeriod)
{
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
    v.store.setRowCount(2);
    // Taking an account that keeps a currency marks the line as foreign, brings up the foreign
    // columns and fills in currency and rate, so nothing but the foreign amount remains to be
    // typed.
    ASSERT_TRUE(v.doc.takeLineAccount(1, {acct::k100201, QStringLiteral("100201"), QString()}));
    EXPECT_TRUE(v.doc.foreignShown());
    EXPECT_TRUE(v.doc.line(1).HasForeign);
    EXPECT_DOUBLE_EQ(v.store.GetOutRate(1), 6.8);
    EXPECT_EQ(v.store.GetOutKind(1), QStringLiteral("美元"));
    // 10 at the rate 6.8 is 68, the local amount entered next.
    v.store.SetOutMoneyValue(1, 10);
    v.store.setCellsDebit(1, 68);
    ASSERT_TRUE(v.doc.takeLineAccount(2, {acct::k1001, QStringLiteral("1001"), QString()}));
    EXPECT_TRUE(v.doc.foreignShown()); // another line still keeps a currency
    v.store.setCellsLend(2, 68);
    // A rate typed for the line moves its local amount.
    v.doc.setLineRate(1, 7);
    // The foreign amount stays at 10 and the local one is worked out anew: 10 x 7 = 70.
    EXPECT_DOUBLE_EQ(v.store.cellsDebit(1), 70);
    // Set back so that the debit is 68 again. At 70 it would no longer balance with the credit
    // line, and the save below would be refused.
    v.doc.setLineRate(1, 6.8);
    EXPECT_TRUE(v.doc.checkForeignDifference(1));
    ASSERT_TRUE(v.doc.saveVoucher()) << messages.all().toStdString();
    const int id = v.doc.voucherId();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT wJF_TTotal FROM Pz_sd WHERE dcode = :p1 AND acid = :p2"), {id, acct::k100201}).toLongLong(),
              100000);
    // The rate has a finer scale than the amounts: 6.8 is stored times 100000000, while the
    // foreign amount 10 above is stored times 10000.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT W_Sl FROM Pz_sd WHERE dcode = :p1 AND acid = :p2"), {id, acct::k100201}).toLongLong(),
              680000000);
    // Loaded again, the line shows its foreign amount and rate.
    ASSERT_TRUE(v.doc.reloadVoucher());
    EXPECT_TRUE(v.doc.foreignShown());
    EXPECT_DOUBLE_EQ(v.store.GetOutMoneyValue(1), 10);
    EXPECT_DOUBLE_EQ(v.store.GetOutRate(1), 6.8);
    EXPECT_EQ(v.store.GetOutKind(1), QStringLiteral("美元"));
}

TEST_P(VoucherDocumentTest, TheCashiersSignatureAndTheErrorMark)
{
    VoucherOnStore maker(*books->a);
    ASSERT_TRUE(maker.doc.open(0, u'D', u'E', u'N'));
    enterTwoLines(maker, acct::k6601, 8, acct::k1001, 8);
    ASSERT_TRUE(maker.doc.saveVoucher()) << messages.all().toStdString();
    const int id = maker.doc.voucherId();
    VoucherOnStore cashier(*books->b);
    ASSERT_TRUE(cashier.doc.open(id, u'D', u'E', u'N'));
    EXPECT_EQ(cashier.doc.cashierState(), csUnsigned);
    // cashierSign signs an unsigned voucher and takes the signature back from a signed one, so the
    // same call appears here in both roles.
    ASSERT_TRUE(cashier.doc.cashierSign()) << messages.all().toStdString();
    EXPECT_EQ(cashier.doc.cashierState(), csSigned);
    EXPECT_TRUE(cashier.doc.readOnly());
    EXPECT_FALSE(cashier.doc.commands().save);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT skrid FROM Pz_sd_lead WHERE dcode = :p1"), {id}).toString(), acct::kOperatorB);
    // The maker may not take back the cashier's signature, nor delete the signed voucher.
    ASSERT_TRUE(maker.doc.reloadVoucher());
    messages.shown.clear();
    // The reloaded document knows the voucher is signed, so the call now means taking back a
    // signature that belongs to another operator, and it is refused.
    EXPECT_FALSE(maker.doc.cashierSign());
    EXPECT_EQ(messages.last(), QStringLiteral("不能对别的操作员的签字进行取消。"));
    EXPECT_FALSE(maker.doc.commands().deleteVoucher);
    // The cashier who signed may undo it, and the voucher is open for the error mark again.
    ASSERT_TRUE(cashier.doc.cashierSign());
    EXPECT_EQ(cashier.doc.cashierState(), csUnsigned);
    // The error mark shows the marker's name and goes again.
    ASSERT_TRUE(cashier.doc.markError()) << messages.all().toStdString();
    EXPECT_EQ(cashier.doc.state(), vsError);
    EXPECT_EQ(cashier.doc.mark().caption, QStringLiteral("标错:审核员"));
    // The mark works as a switch as well: a second call removes it and the voucher is back to
    // saved.
    ASSERT_TRUE(cashier.doc.markError());
    EXPECT_EQ(cashier.doc.state(), vsSaved);
    EXPECT_FALSE(cashier.doc.mark().visible);
}

TEST_P(VoucherDocumentTest, NothingOfAVoucherStaysWhenItsSaveBreaksOffOrItsPeriodIsClosed)
{
    // Headers and lines are counted before anything is staged, the lines over the whole table, so
    // that even a line left without its header would show up.
    const int before = voucherCount();
    const int lines = sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd")).toInt();
    {
        // The connection goes after the header and a line were staged.
        auto dm = logInAs(*books->client, acct::kOperatorA, QStringLiteral("A"), QStringLiteral("制单员"), acct::kPasswordA);
        // This voucher runs on a login of its own, because the connection is cut below and the
        // shared session is still needed for the second half.
        VoucherOnStore v(*dm);
        ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
        enterTwoLines(v, acct::k6601, 9, acct::k1001, 9);
        ASSERT_TRUE(v.doc.checkVoucherLines());
        // The header is staged by calling the procedure directly. Names and values are two lists
        // matched by position, and a positive result is the id of the staged record.
        const int draft = dm->ExecProc(QStringLiteral("Pz_insert_sd_lead;1"),
                                       {QStringLiteral("@Date"), QStringLiteral("@MS_zt"), QStringLiteral("@billstyle"),
                                        QStringLiteral("@TS_type"), QStringLiteral("@ZDR"), QStringLiteral("@draft")},
                                       {kVoucherDate, 5, 125, 1, acct::kOperatorA, 3});
        ASSERT_GT(draft, 0);
        dm->closeConnection();
        messages.shown.clear();
        // On a closed connection the write must report failure through an empty result and a
        // message instead of leaving the caller with an id.
        EXPECT_FALSE(v.doc.writeVoucher(0).has_value());
        EXPECT_FALSE(messages.shown.isEmpty());
    }
    EXPECT_EQ(voucherCount(), before);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd")).toInt(), lines);
    // A closed period takes no voucher.
    const auto setPeriod = [&](int p) {
        // The current period is changed behind the sessions' backs, straight in the settings
        // table. With 2 set there, the voucher of period 1 falls into a closed one.
        db::SqlQuery q(*books->db, QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = :p1 WHERE SubName = 'Period'"));
        q.bind(QStringLiteral("p1"), QString::number(p)).exec();
    };
    setPeriod(2);
    // The guard puts the period back when the test ends, also when one of the assertions below
    // returns early.
    const auto reopen = qScopeGuard([&] { setPeriod(1); });
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
    enterTwoLines(v, acct::k6601, 9, acct::k1001, 9);
    messages.shown.clear();
    EXPECT_FALSE(v.doc.saveVoucher());
    EXPECT_FALSE(messages.shown.isEmpty());
    // The refused voucher stays in the document as new, and nothing was added to the books.
    EXPECT_EQ(v.doc.state(), vsNew);
    EXPECT_EQ(voucherCount(), before);
}

TEST_P(VoucherDocumentTest, TheReceivablesHintMayRejectTheAccountUntilItIsSilenced)
{
    // Values are bound by position to p1, p2 and so on, so a statement has to number its
    // parameters in the order of the list.
    const auto sql = [&](const QString& statement, const QVariantList& values = {}) {
        db::SqlQuery q(*books->db, statement);
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values.at(i));
        q.exec();
    };
    const auto setHint = [&](const char* value) {
        // Deleting before inserting works whether or not the setting exists, and leaves one row of
        // that name.
        sql(QStringLiteral("DELETE FROM Xb_xtdata_cw WHERE SubName = 'PZSubjectRPHint'"));
        sql(QStringLiteral("INSERT INTO Xb_xtdata_cw (SubName, SubValue) VALUES ('PZSubjectRPHint', :p1)"), {QString::fromLatin1(value)});
    };
    const auto hint = [&] {
        return sqlValue(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'PZSubjectRPHint'")).toString();
    };
    // The list numbered 9 is emptied and then given the receivables account alone, so the hint can
    // be expected for that account and for no other used here.
    sql(QStringLiteral("DELETE FROM Pz_KMDB WHERE dbxm_no = 9"));
    sql(QStringLiteral("INSERT INTO Pz_KMDB (dbxm_no, acid) VALUES (9, :p1)"), {acct::k1122});
    setHint("1");
    const auto restore = qScopeGuard([&] { setHint("0"); });
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
    QList<int> asked;
    bool answer = false;
    // Takes the place of the hint dialog: it records which list caused the question and returns
    // the answer. Both variables are captured by reference, so the test can change the answer
    // while the document is open.
    v.doc.confirmAccountHint = [&](int n) {
        asked.append(n);
        return answer;
    };
    // Keeps the auxiliary window from opening. Its false does not reject the account, as the
    // accepted 1122 further down shows.
    v.doc.editAuxiliary = [](const QString&, bool, int, LineAuxiliary&) { return false; };
    v.store.setRowCount(2);
    EXPECT_FALSE(v.doc.takeLineAccount(1, {acct::k1122, QStringLiteral("1122"), QString()}));
    EXPECT_EQ(asked, QList<int>{9});
    // A declined hint leaves the line's record empty, as if the account had not been chosen.
    EXPECT_TRUE(v.doc.line(1).acid.isEmpty());
    EXPECT_TRUE(v.doc.takeLineAccount(1, {acct::k6601, QStringLiteral("6601"), QString()}));
    EXPECT_EQ(asked.size(), 1); // no hint for other accounts
    answer = true;
    EXPECT_TRUE(v.doc.takeLineAccount(1, {acct::k1122, QStringLiteral("1122"), QString()}));
    EXPECT_EQ(v.doc.line(1).acid, acct::k1122);
    // Ticking "以后不再提示" silences the hints; taking the tick back writes nothing.
    {
        TfrmAccountHint dialog(*books->a, QStringLiteral("?"));
        // The setting is written at the moment of ticking, without the dialog being shown or
        // confirmed. Unticking must not write 1 again, so the value read below is still 0.
        dialog.cbNextShow->setChecked(true);
        dialog.cbNextShow->setChecked(false);
    }
    EXPECT_EQ(hint(), QStringLiteral("0"));
    asked.clear();
    // The document was opened while hints were on, yet it asks nothing now, so the silenced
    // setting takes effect without opening the voucher again.
    EXPECT_TRUE(v.doc.takeLineAccount(2, {acct::k1122, QStringLiteral("1122"), QString()}));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_P(VoucherDocumentTest, EnterMovesThroughTheCellsAsTheLineAsks)
{
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
    using Cell = VoucherDocument::Cell;
    // enterInCell returns the next cell, or nothing when the cursor is to stay or the command has
    // dealt with the move itself. Cells count from 1, so the pair 0, 0 can stand for nothing.
    const auto at = [](std::optional<Cell> c) { return c ? std::pair(c->row, c->col) : std::pair(0, 0); };
    // Abstract -> account -> debit -> credit; a taken account gives the grid its next row.
    EXPECT_EQ(at(v.doc.enterInCell(1, 1, QStringLiteral("摘要"))), std::pair(1, 2));
    ASSERT_TRUE(v.doc.takeLineAccount(1, {acct::k6601, QStringLiteral("6601"), QString()}));
    EXPECT_EQ(at(v.doc.enterInCell(1, 2, QStringLiteral("6601"))), std::pair(1, 3));
    // The second row came from taking the account; the test did not set a row count.
    EXPECT_EQ(v.store.rowCount(), 2);
    v.store.setCellsDebit(1, 30);
    EXPECT_EQ(at(v.doc.enterInCell(1, 3, QString())), std::pair(1, 4));
    // Leaving the credit column: the next row's account, the abstract copied.
    EXPECT_EQ(at(v.doc.enterInCell(1, 4, QString())), std::pair(2, 2));
    EXPECT_EQ(v.store.cellsAbstract(2), QStringLiteral("摘要"));
    ASSERT_TRUE(v.doc.takeLineAccount(2, {acct::k1001, QStringLiteral("1001"), QString()}));
    // Both amounts 0 on a row after the first: the cell takes what balances, the cursor stays.
    v.store.setCol(4);
    v.store.setRow(2);
    EXPECT_FALSE(v.doc.enterInCell(2, 4, QString()).has_value());
    EXPECT_DOUBLE_EQ(v.store.cellsLend(2), 30);
    // Balanced with a credit: the save question; declined, the next row.
    messages.answers = {forms::mrCancel};
    EXPECT_EQ(at(v.doc.enterInCell(2, 4, QString())), std::pair(3, 2));
    EXPECT_TRUE(messages.contains(u"您要保存这张凭证吗？"));
    // Declining the question leaves the voucher unsaved and still new, with the cursor moved on to
    // a third row.
    EXPECT_EQ(v.doc.state(), vsNew);
    // Accepted, the voucher is saved and a new one follows.
    v.store.setRowCount(2);
    const int before = voucherCount();
    // Two answers are queued: one for the save question and one for the message that follows it.
    messages.answers = {forms::mrOk, forms::mrOk};
    EXPECT_FALSE(v.doc.enterInCell(2, 4, QString()).has_value());
    EXPECT_EQ(voucherCount(), before + 1);
    EXPECT_EQ(v.doc.state(), vsNew);
    // The single empty row belongs to the fresh voucher that replaced the saved one.
    EXPECT_EQ(v.store.rowCount(), 1);
}

TEST_P(VoucherDocumentTest, InsertedAndDeletedLinesKeepTheirRecordsBesideTheirRows)
{
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
    enterTwoLines(v, acct::k6601, 12, acct::k1001, 12);
    // A line inserted before row 2 is empty; row 2's record moves to row 3.
    v.store.setRow(2);
    ASSERT_TRUE(v.doc.insertLine());
    // The grid rows and the line records are kept side by side and have to shift together. If one
    // moved alone, the credit of 12 would stand beside the wrong account.
    EXPECT_EQ(v.store.rowCount(), 3);
    EXPECT_TRUE(v.doc.line(2).acid.isEmpty());
    EXPECT_EQ(v.doc.line(3).acid, acct::k1001);
    EXPECT_DOUBLE_EQ(v.store.cellsLend(3), 12);
    // The empty row in the middle is skipped by the save.
    ASSERT_TRUE(v.doc.saveVoucher()) << messages.all().toStdString();
    // Three rows were on the grid but two lines are stored.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = :p1"), {v.doc.voucherId()}).toInt(), 2);
    // Deleting row 1 asks first and moves the others up.
    ASSERT_TRUE(v.doc.reloadVoucher());
    // The reload brought back the two stored lines without the empty row, so deleting the first
    // leaves one. The command works on the current row, which is why it is set here.
    v.store.setRow(1);
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(v.doc.deleteLine());
    EXPECT_EQ(messages.last(), QStringLiteral("您确定要删除第1行分录吗？"));
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(v.doc.deleteLine());
    EXPECT_EQ(v.store.rowCount(), 1);
    EXPECT_EQ(v.doc.line(1).acid, acct::k1001);
    // The record behind the last row must be emptied after the shift. A leftover copy of the cash
    // account would reappear as soon as a row was added.
    EXPECT_TRUE(v.doc.line(2).acid.isEmpty());
    EXPECT_TRUE(v.doc.isModified());
    // Now unbalanced: the saved voucher stays as it was.
    messages.shown.clear();
    EXPECT_FALSE(v.doc.saveVoucher());
    EXPECT_EQ(messages.last(), QStringLiteral("借贷方不等，不能保存。"));
    // The credit of 12 now stands alone and the save is refused before the old lines are touched,
    // so both of them are still stored.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = :p1"), {v.doc.voucherId()}).toInt(), 2);
}

// Runs the server tests above once on each engine, with engineTestName supplying the suffix of the
// test names. The record tests in the first half need no server and run once.
INSTANTIATE_TEST_SUITE_P(Engines, VoucherDocumentTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

} // namespace
} // namespace ledra::test
