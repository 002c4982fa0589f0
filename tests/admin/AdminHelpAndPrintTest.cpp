// The administration windows' help buttons open their topics, and the gift
// rule list prints its rows through the print layer, offscreen against a
// real server on both engines.
#include "AdminWindowTest.h"
#include "forms/help/Help.h"
#include "forms/print/core/PrintData.h"
#include "modules/admin/GiftWindows.h"
#include "modules/admin/OperatorWindows.h"
#include "modules/admin/TFrmUserRightSetup.h"
#include "modules/admin/TfrmSysConfig.h"
#include "print/PrintReport.h"
#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ledra;
using namespace ledra::test;

namespace {

class AdminHelpAndPrint : public AdminWindowTest {};

} // namespace

// Each window's "btnHelp" asks for its own topic's page (no help is
// installed here, so the message names the page it looked for).
TEST_P(AdminHelpAndPrint, EachWindowsHelpButtonOpensItsTopic)
{
    struct Case {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
        QString topic;
    };
    const QList<Case> cases{
        {"操作员授权", [&] { return std::make_unique<admin::TfrmSetUser>(dm()); }, QStringLiteral("文件/操作员授权")},
        {"权限组设置", [&] { return std::make_unique<admin::TfrmUserRightGroup>(dm()); }, QStringLiteral("文件/权限组设置")},
        {"账套选项", [&] { return std::make_unique<admin::TfrmSysConfig>(dm(), 1); }, QStringLiteral("文件/账套选项")},
        {"财务控制", [&] { return std::make_unique<admin::TfrmSysConfig>(dm(), 5); }, QStringLiteral("文件/账套选项")},
        {"基本信息权限", [&] { return std::make_unique<admin::TFrmUserRightSetup>(dm()); }, QStringLiteral("系统维护/权限管理/职员权限")},
    };
    const QDir folder(forms::helpFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const std::unique_ptr<QWidget> w = c.make();
        auto* help = w->findChild<QPushButton*>(QStringLiteral("btnHelp"));
        ASSERT_NE(help, nullptr);
        messages.shown.clear();
        help->click();
        ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
        EXPECT_TRUE(messages.last().contains(QDir::toNativeSeparators(folder.filePath(c.topic + QStringLiteral(".htm")))))
            << messages.last().toStdString();
    }
    // The data rights' button takes its caption from the text library.
    admin::TFrmUserRightSetup rights(dm());
    const QString caption = dm().GetLibString(1036);
    EXPECT_EQ(rights.findChild<QPushButton*>(QStringLiteral("btnHelp"))->text(), caption.isEmpty() ? QStringLiteral("帮助") : caption);
}

// "打印" hands the list's rows to the print layer: its menu's template
// designer gets them as the body under the window's caption, the button
// prints them (no printer here: the PDF file is offered).
TEST_P(AdminHelpAndPrint, TheGiftRuleListPrintsItsRows)
{
    const QString sold = QStringLiteral("000010000100001"), gift = QStringLiteral("000010000100002"),
                  other = QStringLiteral("000010000100003");
    for (const auto& [id, name] : {std::pair{sold, u"饮料"}, std::pair{gift, u"杯子"}, std::pair{other, u"毛巾"}})
        run(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '0000100001', 3, '%2', '%3')")
                .arg(id, id.right(3), QString::fromUtf16(name)));
    for (const auto& [giftId, qty] : {std::pair{gift, QStringLiteral("1")}, std::pair{other, QStringLiteral("2.5")}}) {
        admin::GiftRule rule;
        rule.soldId = sold;
        rule.giftId = giftId;
        rule.begin = QStringLiteral("2026-03-01");
        rule.end = QStringLiteral("2026-03-31");
        admin::GiftRuleEdit add(dm(), rule, u'I');
        ASSERT_TRUE(add.ok(QStringLiteral("10"), qty)) << messages.all().toStdString();
    }
    admin::TfrmZPConfig list(dm());
    ASSERT_EQ(list.grid()->rowCount(), 2);

    TempDir dir;
    print::setTemplateFolder(dir.path());
    QStringList designed;
    int printed = 0;
    auto& hooks = print::interaction();
    hooks.editTemplate = [&](QWidget*, const QString& name, const DataPacket&, const DataPacket& body) {
        designed.append(name + u' ' + QString::number(body.rowCount()));
        return false;
    };
    hooks.printerAvailable = [] { return false; };
    hooks.choosePrinter = [&](QWidget*, QPrinter&) {
        ++printed;
        return false;
    };
    auto* button = list.findChild<QToolButton*>(QStringLiteral("btnPrint"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    button->menu()->actions().at(0)->trigger(); // "打   印": the template designer
    button->click();
    print::resetInteraction();
    print::setTemplateFolder(QString());

    EXPECT_EQ(designed, QStringList{QStringLiteral("销售赠品设置 2")});
    EXPECT_EQ(printed, 1);
    const DataPacket& body = forms::PrintBodyData();
    ASSERT_EQ(body.rowCount(), 2);
    const auto cell = [&](int row, const QString& field) { return body.value(row, body.fieldIndex(field)).toString().trimmed(); };
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(cell(r, QStringLiteral("商品全名")), QStringLiteral("饮料"));
    EXPECT_EQ((QStringList{cell(0, QStringLiteral("赠送商品全名")), cell(1, QStringLiteral("赠送商品全名"))}),
              (QStringList{list.grid()->item(0, 5)->text(), list.grid()->item(1, 5)->text()}));
    EXPECT_EQ(cell(list.grid()->item(0, 5)->text() == u"毛巾" ? 0 : 1, QStringLiteral("赠送数量")), QStringLiteral("2.5"));
    EXPECT_EQ(cell(0, QStringLiteral("开始日期")), QStringLiteral("2026-03-01"));
}

INSTANTIATE_TEST_SUITE_P(Engines, AdminHelpAndPrint, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
