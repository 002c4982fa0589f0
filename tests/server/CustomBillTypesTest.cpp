// Custom bill types and the rights on them, called as the custom bill list
// and the rights window call them: numbers drawn from 1001, the header
// changed, a type with bills kept (101), rights granted and withdrawn, and
// the function right of the set-up checked on the server.
#include "PostingFixture.h"

namespace {

const QString kClerk = QStringLiteral("0000000007");
const QString kPassword = QStringLiteral("pw 1234");
// The function right that the set-up procedures ask for; the rights test gives it to the clerk to
// show that the refusals then stop.
constexpr int kCustomBills = 3094;

// Works with two sessions on one server: the manager's from the base fixture, and a clerk's that
// starts without the set-up right. Both go through the same helpers, so a test can set what each
// may do side by side.
class CustomBillTypes : public PostingFixture {
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be checked here
        // before the database and server are used.
        if (IsSkipped())
            return;
        db->addOperator(kClerk, QStringLiteral("007"), QStringLiteral("录入员"), kPassword);
        clerk = openSession(*server, kClerk, kPassword);
    }
    // Gives back the result number as text, or the server's message when the call is refused, so
    // one string comparison covers success and refusal alike. Header fields left off the end of
    // the list are sent as empty strings, because QStringList::value() returns one for an index
    // out of range.
    static QString save(ServerConnection& s, const char* mode, int billstyle, const QStringList& header = {})
    {
        try {
            return QString::number(execProc(s, QStringLiteral("Suc_Savext_dj_zdy"),
                                            pairs({{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                                                   {QStringLiteral("@billstyle"), billstyle},
                                                   {QStringLiteral("@zdy1"), header.value(0)},
                                                   {QStringLiteral("@zdy2"), header.value(1)},
                                                   {QStringLiteral("@zdy3"), header.value(2)},
                                                   {QStringLiteral("@zdy4"), header.value(3)},
                                                   {QStringLiteral("@zdy5"), header.value(4)}}))
                                       .result.toInt());
        } catch (const ServerError& e) {
            return e.message();
        }
    }
    // Answers in the same way as save(): the result number as text, or the refusal message.
    static QString rights(ServerConnection& s, const char* mode, const QString& op, int billstyle)
    {
        try {
            return QString::number(execProc(s, QStringLiteral("Suc_set_djrts;1"),
                                            pairs({{QStringLiteral("@cmode"), QString::fromLatin1(mode)},
                                                   {QStringLiteral("@oper_id"), op},
                                                   {QStringLiteral("@billstyle"), billstyle}}))
                                       .result.toInt());
        } catch (const ServerError& e) {
            return e.message();
        }
    }
    // Mode R returns a row set instead of a plain result, so it is opened as a query through the
    // manager's session. The type numbers are taken from the first column in the order the server
    // returns them, and the tests compare that order too.
    QStringList granted(const QString& op)
    {
        const DataPacket p = openProc(*c, QStringLiteral("Suc_set_djrts;1"),
                                      pairs({{QStringLiteral("@cmode"), QStringLiteral("R")},
                                             {QStringLiteral("@oper_id"), op},
                                             {QStringLiteral("@billstyle"), 0}}));
        QStringList out;
        for (int i = 0; i < p.rowCount(); ++i)
            out.append(p.value(i, 0).toString());
        return out;
    }
    // Joins the stored fields so that one comparison checks them all. A deleted type reads as an
    // empty string, which the tests use to see that it is gone.
    QString type(int billstyle)
    {
        return db
            ->scalar(QStringLiteral("SELECT Name || '/' || DJ_head || '/' || ZY || '/' || dataid FROM Xb_billstyle WHERE billstyle = :p1"),
                     {billstyle})
            .toString();
    }
    // The types the bill-type picker lists to the session, below the root
    // and by a part of the name.
    static QStringList picked(ServerConnection& s)
    {
        QStringList out;
        const DataPacket below = openProc(s, QStringLiteral("JB_HQ_billstyleSX;1"),
                                          pairs({{QStringLiteral("@szpid"), QStringLiteral("00000")}}));
        // The list below the root can hold built-in types as well; the limit of 1000 keeps only
        // the custom ones, which are numbered from 1001.
        for (int i = 0; i < below.rowCount(); ++i)
            if (const int t = below.value(i, below.fieldIndex(u"billstyle")).toInt(); t >= 1000)
                out.append(QString::number(t));
        const DataPacket found = openProc(s, QStringLiteral("Jb_HQ_billstyle_lb"),
                                          pairs({{QStringLiteral("@zdy1"), QStringLiteral("自定义")}}));
        // The prefix keeps the hits of the name search apart from the numbers listed below the
        // root, since both end up in one list.
        for (int i = 0; i < found.rowCount(); ++i)
            out.append(u"found "_qs + found.value(i, found.fieldIndex(u"billstyle")).toString());
        return out;
    }
    // The number of children stored on the root row, which has to be kept in step as types are
    // added and deleted.
    int rootChildren() { return db->scalar(QStringLiteral("SELECT child FROM Xb_billstyle WHERE billstyle = 0")).toInt(); }

    std::unique_ptr<ServerConnection> clerk;
};

} // namespace

TEST_P(CustomBillTypes, TypesAreNumberedFrom1001ChangedAndKeptWhileBillsUseThem)
{
    // Later counts are compared with this one, so the test does not depend on how many built-in
    // types the account set starts with.
    const int children = rootChildren();
    EXPECT_EQ(save(*c, "A", 0, {u"Z1"_qs, u"其他入库单(自定义)"_qs, u"QTRK"_qs, u"其他入库"_qs, QString()}), u"1001"_qs);
    EXPECT_EQ(save(*c, "A", 0, {QString(), u"费用单"_qs, u"FY"_qs}), u"1002"_qs);
    EXPECT_EQ(save(*c, "A", 0, {QString(), u"  "_qs}), QStringLiteral("请录入单据名称。"));
    EXPECT_EQ(type(1001), u"其他入库单(自定义)/QTRK/其他入库/0000001001"_qs);
    // Two more, not three: the type with the blank name was refused and left nothing behind.
    EXPECT_EQ(rootChildren(), children + 2);
    // A change answers 0, while an addition answers the new number. The data id checked below
    // stays that of type 1002.
    EXPECT_EQ(save(*c, "M", 1002, {QString(), u"费用报销单"_qs, u"FYBX"_qs, u"报销"_qs}), u"0"_qs);
    EXPECT_EQ(type(1002), u"费用报销单/FYBX/报销/0000001002"_qs);
    EXPECT_EQ(save(*c, "M", 34, {QString(), u"x"_qs}), QStringLiteral("单据类型 34 不是自定义单据。")) << "built-in types stay";
    EXPECT_EQ(save(*c, "O", 1001), QStringLiteral("请选择借方/贷方科目。")) << "no voucher pattern stored yet";

    // In use (a draft is enough): kept; unused: gone with its rights.
    db->exec(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, Draft) VALUES ('2026-03-12', 'QTRK-1', 1001, 1)"));
    EXPECT_EQ(save(*c, "D", 1001), u"101"_qs);
    EXPECT_FALSE(type(1001).isEmpty());
    // Grants a right on the type about to be deleted, so that the empty list afterwards shows the
    // deletion removed it.
    EXPECT_EQ(rights(*c, "A", kClerk, 1002), u"0"_qs);
    EXPECT_EQ(save(*c, "D", 1002), u"0"_qs);
    EXPECT_TRUE(type(1002).isEmpty());
    EXPECT_TRUE(granted(kClerk).isEmpty());
    EXPECT_EQ(rootChildren(), children + 1);
    // 1001 is still taken and 1002 was freed by the deletion, so the gap is filled before 1003 is
    // used.
    EXPECT_EQ(save(*c, "A", 0, {QString(), u"新单"_qs}), u"1002"_qs) << "the first free number";
}

TEST_P(CustomBillTypes, RightsAreGrantedOnceWithdrawnAndOnlyTheSetUpsOperatorChangesThem)
{
    // Asserted and not just expected, because the rest of the test addresses the types by these
    // fixed numbers.
    ASSERT_EQ(save(*c, "A", 0, {QString(), u"其他入库单(自定义)"_qs, u"QTRK"_qs}), u"1001"_qs);
    ASSERT_EQ(save(*c, "A", 0, {QString(), u"费用单"_qs}), u"1002"_qs);
    EXPECT_EQ(save(*clerk, "A", 0, {QString(), u"x"_qs}), QStringLiteral("您没有使用「自定义单据设置」的权限。"));
    EXPECT_EQ(rights(*clerk, "A", kClerk, 1001), QStringLiteral("您没有使用「自定义单据设置」的权限。")) << "no one grants himself";
    // The second round repeats a grant that already exists: it must also answer 0, and the list
    // below must still hold 1001 once.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(rights(*c, "A", kClerk, 1001), u"0"_qs);
    EXPECT_EQ(rights(*c, "A", kClerk, 1002), u"0"_qs);
    EXPECT_EQ(granted(kClerk), (QStringList{u"1001"_qs, u"1002"_qs})) << "granted once";
    EXPECT_EQ(rights(*c, "D", kClerk, 1002), u"0"_qs);
    EXPECT_EQ(granted(kClerk), QStringList{u"1001"_qs});
    EXPECT_EQ(rights(*c, "A", kClerk, 34), QStringLiteral("单据类型 34 不是自定义单据。"));
    EXPECT_EQ(rights(*c, "A", u"0000009999"_qs, 1001), QStringLiteral("0000009999 不是操作员。"));
    // The picker shows a custom type only to those who may use it.
    EXPECT_EQ(picked(*clerk), (QStringList{u"1001"_qs, u"found 1001"_qs}));
    // The manager sees both types although this test grants him neither. Only 1001 is found by
    // name, since the name of 1002 does not contain the searched text.
    EXPECT_EQ(picked(*c), (QStringList{u"1001"_qs, u"1002"_qs, u"found 1001"_qs})) << "the manager";
    // Written straight to the database while the clerk's session is open, so his next call must be
    // accepted without a new login.
    db->grant(kClerk, kCustomBills);
    EXPECT_EQ(rights(*clerk, "D", kClerk, 1001), u"0"_qs);
    EXPECT_TRUE(granted(kClerk).isEmpty());
    EXPECT_TRUE(picked(*clerk).isEmpty()) << "withdrawn: no longer listed";
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomBillTypes, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
