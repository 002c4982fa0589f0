// The function dispatcher against a real server, with recording entry
// routines in place of the business areas.
#include "client/ClientFixture.h"
#include "session/TdmClient.h"
#include "session/dispatch/CaptionTable.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "client/main/MainShell.h"
#include "client/main/UserMenu.h"
#include "common/routines/ConfigFile.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::client;
using ledra::test::ClientWithServer;
using ledra::test::ScriptedMessages;

namespace {

struct Host : DispatchHost {
    int children = 0;
    int face = 1;
    bool loginResult = true;
    int logins = 0;
    QList<int> statusFlags;
    int facesApplied = 0;
    int quits = 0;

    int childWindowCount() const override { return children; }
    int currentFaceType() const override { return face; }
    bool showLogin() override
    {
        ++logins;
        return loginResult;
    }
    void updateStatusBar(int flags) override { statusFlags.append(flags); }
    void applyFaceType() override { ++facesApplied; }
    void quitApplication() override { ++quits; }
};

// Every routine of the caption table and the ones the dispatcher names,
// each recording its call as "Name(arg,arg)".
struct Recorder {
    EntryRegistry registry;
    QStringList calls;
    QMap<QString, QVariant> answers; // what a routine returns
    // Every routine but the missing ones; with `present`, only those
    // `present` has (the program's own registry).
    explicit Recorder(const QStringList& missing = {}, const EntryRegistry* present = nullptr)
    {
        QStringList names{QStringLiteral("ShowIniConfig"),       QStringLiteral("ShowWarnList"),     QStringLiteral("ShowChangeOperator"),
                          QStringLiteral("SelectBase"),          QStringLiteral("NewBill"),          QStringLiteral("OpenBill"),
                          QStringLiteral("ShowDetailLedger"),    QStringLiteral("OpenVoucherEntry"), QStringLiteral("ShowOpeningStock"),
                          QStringLiteral("ShowOpeningStockAvg"), QStringLiteral("CheckAutoBackup")};
        for (const CaptionEntry& e : captionTable())
            names.append(e.routine);
        for (const QString& n : names) {
            if (missing.contains(n) || (present && !present->has(n)))
                continue;
            registry.add(n, [this, n](const QVariantList& args) {
                calls.append(n + u'(' + QVariant(args).toStringList().join(u',') + u')');
                return answers.value(n);
            });
        }
    }
};

// The items of a menu that open a function, in menu order.
QList<MenuNode> clickableItems(const QList<MenuNode>& nodes)
{
    QList<MenuNode> out;
    for (const MenuNode& n : nodes) {
        if (n.clickable && !n.separator)
            out.append(n);
        out += clickableItems(n.children);
    }
    return out;
}

class Dispatcher : public testing::Test {
protected:
    void SetUp() override
    {
        client = std::make_unique<ClientWithServer>();
        client->logIn();
    }
    int dispatch(FunctionDispatcher& d, const QString& caption) { return d.DispatchFunction(dcFunction, TFunParams{}, caption); }

    ScriptedMessages messages;
    Host host;
    std::unique_ptr<ClientWithServer> client;
};

} // namespace

TEST_F(Dispatcher, CaptionsOpenTheirRoutinesInTheTablesOrder)
{
    Recorder r;
    FunctionDispatcher d(*client->dm, r.registry, host);
    struct Case {
        const char16_t* caption;
        QStringList calls;
        int result;
        QList<int> status;
    };
    const Case cases[] = {
        {u"部    门", {"OpenBaseList(13)"}, 1, {}},
        {u"部门", {}, 1, {}}, // no match: nothing opens
        // One list, two functions: each titles the window by its own caption.
        {u"存货核算方法", {"OpenBaseList(18)"}, 1, {}},
        {u"存货核算类别", {"OpenBaseList(18,存货核算类别)"}, 1, {}},
        {u"销售明细表",
         {"ShowGoodsDetail(S,P)", "ShowGoodsDetail(S,B)", "ShowGoodsDetail(S,E)", "ShowGoodsDetail(S,K)", "ShowGoodsDetail(S,D)"},
         1,
         {}},
        {u"调拨单", {"NewBill(21,0)"}, 1, {}},
        {u"账套选项", {"ShowSysConfig(1)"}, 1, {}},
        {u"期末结账", {"ShowCheckOut(C)"}, 1, {1}},
        {u"数据恢复", {"ShowRestore()"}, 1, {1}}, // the restore window, then the status bar
        {u"会计期间", {"ShowPeriodSetup(false)"}, 1, {}},
        {u"启用账套", {"ShowOpenAccounts(1)"}, 1, {1}},
        {u"明细分类账", {}, 0, {}}, // the books are not opened yet
    };
    for (const Case& c : cases) {
        r.calls.clear();
        host.statusFlags.clear();
        messages.shown.clear();
        EXPECT_EQ(dispatch(d, QString::fromUtf16(c.caption)), c.result) << QString::fromUtf16(c.caption).toStdString();
        EXPECT_EQ(r.calls, c.calls) << QString::fromUtf16(c.caption).toStdString();
        EXPECT_EQ(host.statusFlags, c.status) << QString::fromUtf16(c.caption).toStdString();
    }
    EXPECT_EQ(messages.last(), "必须开账后才能使用此功能。");

    // The opening stock follows the finance cost mode.
    r.calls.clear();
    dispatch(d, QStringLiteral("库存商品"));
    const QString mode = client->dm->ReadSysValueCW(QStringLiteral("usesamecostmode"));
    EXPECT_EQ(r.calls, QStringList{mode == u"0" ? "ShowOpeningStockAvg()" : "ShowOpeningStock()"});
}

TEST_F(Dispatcher, CodesOpenBillsVouchersAndLedgers)
{
    Recorder r;
    FunctionDispatcher d(*client->dm, r.registry, host);
    TFunParams p;
    p.BillId = 7;
    p.BillType = 34;
    EXPECT_EQ(d.DispatchFunction(dcNewBill, p, {}), 1);
    EXPECT_EQ(d.DispatchFunction(dcNewBill2, p, {}), 1);
    p.Kind = u'F';
    d.DispatchFunction(dcOpenBill, p, {});
    p.Kind = u'X';
    d.DispatchFunction(dcOpenBill, p, {});
    d.DispatchFunction(dcOpenOrderBill, p, {});
    p.Kind = u'K';
    p.BillType = 5;
    p.Extra = 9;
    p.Texts[0] = QStringLiteral("甲");
    p.Texts[12] = QStringLiteral("丙");
    d.DispatchFunction(dcDetailLedger, p, {});
    EXPECT_EQ(d.DispatchFunction(4711, p, {}), 1);
    EXPECT_EQ(r.calls,
              (QStringList{"NewBill(34,1)", "NewBill(34,0)", "OpenBill(7,0,0)", "OpenBill(7,0,1)", "OpenBill(7,1,0)",
                           "ShowDetailLedger(K,5,9,甲,,,,,,,,,,,,丙)"}));
}

TEST_F(Dispatcher, ChangesOfAccountSetAndOperatorKeepTheirPreconditions)
{
    Recorder r;
    FunctionDispatcher d(*client->dm, r.registry, host);
    host.children = 1; // the account set is not opened: no window may be open
    EXPECT_EQ(dispatch(d, QStringLiteral("更换账套")), 0);
    EXPECT_EQ(messages.last(), "请关闭功能模块窗口,再更换账套。");
    EXPECT_EQ(dispatch(d, QStringLiteral("更换操作员")), 0);
    EXPECT_EQ(messages.last(), "请关闭功能模块窗口,再更换操作员。");
    host.children = 0;

    WriteConfig(client->folder.path(), u"FaceType", QStringLiteral("3"));
    EXPECT_EQ(dispatch(d, QStringLiteral("打开账套")), 0);
    EXPECT_EQ(messages.last(), "您修改了界面风格,请退出软件重新进入。");
    WriteConfig(client->folder.path(), u"FaceType", QStringLiteral("1"));
    EXPECT_EQ(host.logins, 0);

    host.loginResult = false;
    EXPECT_EQ(dispatch(d, QStringLiteral("更换账套")), 0);
    host.loginResult = true;
    host.statusFlags.clear();
    EXPECT_EQ(dispatch(d, QStringLiteral("更换账套")), 1);
    EXPECT_EQ(host.logins, 2);
    EXPECT_EQ(host.statusFlags, (QList<int>{1, 1})); // after the log-in, and after the function
    EXPECT_TRUE(r.calls.contains(u"ShowIniConfig(0)"));

    r.answers.insert(QStringLiteral("ShowChangeOperator"), 2); // cancelled
    host.facesApplied = 0;
    EXPECT_EQ(dispatch(d, QStringLiteral("更换操作员")), 0);
    EXPECT_EQ(host.facesApplied, 0);
    r.answers.insert(QStringLiteral("ShowChangeOperator"), 1);
    EXPECT_EQ(dispatch(d, QStringLiteral("更换操作员")), 1);
    EXPECT_EQ(host.facesApplied, 1);
}

TEST_F(Dispatcher, LeavingTellsTheServerAndEndsTheProgram)
{
    Recorder r;
    FunctionDispatcher d(*client->dm, r.registry, host);
    EXPECT_EQ(dispatch(d, QStringLiteral("退出")), 0);
    EXPECT_EQ(host.quits, 1);
    EXPECT_TRUE(client->dm->connected()); // DisConnect only takes the client off the console's list
}

TEST_F(Dispatcher, AFunctionWhoseAreaIsNotBuiltSaysSo)
{
    Recorder r({QStringLiteral("ShowSysConfig"), QStringLiteral("ShowGoodsDetail")});
    FunctionDispatcher d(*client->dm, r.registry, host);
    EXPECT_EQ(dispatch(d, QStringLiteral("账套选项")), 1);
    EXPECT_EQ(messages.last(), FunctionDispatcher::notBuiltMessage(QStringLiteral("账套选项")));
    messages.shown.clear();
    dispatch(d, QStringLiteral("销售明细表"));
    EXPECT_EQ(messages.shown.size(), 1); // once, not five times
    EXPECT_TRUE(r.calls.isEmpty());
}

// Regression: "数据恢复" did nothing at all, with no message and no log line.
// With no business window built in, every item of the operator's menu must
// still answer: a message, the log-in wizard, or the end of the program.
TEST_F(Dispatcher, NoItemOfTheMenuIsSilent)
{
    EntryRegistry none;
    FunctionDispatcher d(*client->dm, none, host);
    MainShell shell(*client->dm, d);
    const QList<MenuNode> items = clickableItems(shell.BuildUserMenu());
    ASSERT_GT(items.size(), 100);
    QStringList silent;
    for (const MenuNode& item : items) {
        if (item.caption.trimmed() == u"退出")
            continue; // ends the program: checked by its own test
        messages.shown.clear();
        const int logins = host.logins;
        shell.MenuItemClick(item.fucNo);
        if (messages.shown.isEmpty() && host.logins == logins)
            silent.append(item.caption.trimmed());
    }
    EXPECT_TRUE(silent.isEmpty()) << silent.join(u", ").toStdString();
}

// The menu sweep: with the program's own areas, every item of the manager's
// menu reaches a routine this build registers (or steps of its own). Only
// the functions the README lists as not built may say they are not part of
// this build; a routine is recorded, not run, so that no window opens.
TEST_F(Dispatcher, EveryItemOfTheManagersMenuReachesARegisteredRoutine)
{
    EntryRegistry program;
    registerAllEntries(program);
    Recorder r({}, &program);
    FunctionDispatcher d(*client->dm, r.registry, host);
    MainShell shell(*client->dm, d);
    const QList<MenuNode> items = clickableItems(shell.BuildUserMenu());
    ASSERT_GT(items.size(), 100);
    const QString booksNotOpened = QStringLiteral("必须开账后才能使用此功能。");
    QStringList notBuilt, unreached;
    for (const MenuNode& item : items) {
        const QString caption = item.caption.trimmed();
        if (caption == u"退出")
            continue; // ends the program: checked by its own test
        messages.shown.clear();
        r.calls.clear();
        const int logins = host.logins;
        shell.MenuItemClick(item.fucNo);
        if (messages.contains(u"功能不包含在本版本的程序中"))
            notBuilt.append(caption);
        else if (messages.last() == booksNotOpened) {
            // Refused before the books are opened: its routine must still be there.
            const CaptionEntry* entry = findCaption(MenuClickCaption(shell.menuRows(), item.fucNo));
            if (!entry || !program.has(entry->routine))
                unreached.append(caption);
        } else if (r.calls.isEmpty() && host.logins == logins)
            unreached.append(caption + QStringLiteral(": ") + messages.all());
    }
    // The README's "What the system does not do": the patch window.
    EXPECT_EQ(notBuilt, QStringList{QStringLiteral("升级补丁")});
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u" / ").toStdString();
}

TEST_F(Dispatcher, TheNotBuiltMessageNamesTheFunctionWithoutItsPadding)
{
    EntryRegistry none;
    FunctionDispatcher d(*client->dm, none, host);
    for (const char16_t* caption : {u"商　品", u"部    门", u"数据恢复"}) {
        messages.shown.clear();
        dispatch(d, QString::fromUtf16(caption));
        ASSERT_EQ(messages.shown.size(), 1) << QString::fromUtf16(caption).toStdString();
        EXPECT_FALSE(messages.last().contains(u'　')) << messages.last().toStdString();
        EXPECT_FALSE(messages.last().contains(u' ')) << messages.last().toStdString();
    }
    EXPECT_EQ(messages.last(), "“数据恢复”功能不包含在本版本的程序中，暂时不能使用。");
}

TEST(DispatcherRights, WithoutTheRightNothingIsLoggedOrOpened)
{
    ScriptedMessages messages;
    test::TempDir folder;
    TdmClient dm(folder.path());
    QStringList sent;
    // A server that denies every function and counts what it is asked.
    dm.setCallHook([&](QStringView method, const QVariantList& args) {
        sent.append(method.toString() + (method == u"OpenProc" ? u':' + args.value(0).toString() : QString()));
        CallResult r;
        r.args = args;
        if (method == u"AS_GetRecords") {
            DataPacket rows({{QStringLiteral("bAllowed"), FieldType::Integer}});
            rows.appendRow({0});
            r.result = QVariant::fromValue(rows);
            r.args[5] = QVariantList{QVariantList{QStringLiteral("@RETURN_VALUE"), 0, 3, 4}};
        } else if (method == u"GetMessages") {
            r.result = QStringLiteral("您没有此功能的权限！");
        }
        return r;
    });
    Recorder rec;
    Host host;
    FunctionDispatcher d(dm, rec.registry, host);
    EXPECT_EQ(d.DispatchFunction(dcFunction, {}, QStringLiteral("账套选项")), 0);
    EXPECT_EQ(messages.last(), "您没有此功能的权限！");
    EXPECT_TRUE(rec.calls.isEmpty());
    EXPECT_EQ(sent, (QStringList{"OpenProc:X_Fuc_jc;1", "AS_GetRecords", "GetMessages"}));
    // The three that need no right go on without asking.
    sent.clear();
    rec.answers.insert(QStringLiteral("ShowChangePassword"), QVariant());
    d.DispatchFunction(dcFunction, {}, QStringLiteral("修改口令"));
    EXPECT_FALSE(sent.contains(u"OpenProc:X_Fuc_jc;1"));
    EXPECT_EQ(rec.calls, QStringList{"ShowChangePassword()"});
}
