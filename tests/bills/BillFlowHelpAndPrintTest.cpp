// The help and print buttons of the audit list, the flow set-up and the
// custom bill list, offscreen against a real server on both engines.
#include "BillFixture.h"

#include "common/misc/BasicTypes.h"
#include "forms/base/core/Conditions.h"
#include "forms/help/Help.h"
#include "forms/print/core/PrintData.h"
#include "modules/bills/TfrmVchAuditConfig.h"
#include "modules/bills/TfrmVchAuditProcess.h"
#include "modules/bills/TfrmVchSelfSetup.h"
#include "print/PrintReport.h"
#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Presses help in three bill windows and opens the template designer from the print menus of two,
// checking what each asks for. Help is read from the last message shown. Printing is caught by a
// hook put into the print layer, which notes the template name and the row count of the body. That
// hook and the template folder are state shared beyond the fixture, so they are set and reset
// around each press. The custom bill list needs rows to print, so two types are added first and
// taken out again at the end.
class BillFlowHelpAndPrint : public BillTest {
protected:
    // The page the help looked for (no help is installed here, so the
    // message names it).
    bool askedFor(const QString& topic)
    {
        return messages.last().contains(QDir::toNativeSeparators(QDir(forms::helpFolder()).filePath(topic + QStringLiteral(".htm"))));
    }
    // The template designer of the print menu: the template's name and the
    // body's rows.
    QString designed(QToolButton* button)
    {
        // Declared first so that the folder outlives the press; the template folder is set back to
        // empty before this object goes out of scope.
        ledra::test::TempDir dir;
        print::setTemplateFolder(dir.path());
        QString seen;
        // The hook holds seen by reference, so it must be reset before this method returns, or a
        // later print would write into a dead local. If the hook is not called, seen stays empty
        // and the comparison in the test fails.
        print::interaction().editTemplate = [&](QWidget*, const QString& name, const DataPacket&, const DataPacket& body) {
            seen = name + u' ' + QString::number(body.rowCount());
            return false;
        };
        button->menu()->actions().at(0)->trigger();
        print::resetInteraction();
        print::setTemplateFolder(QString());
        return seen;
    }
};

} // namespace

TEST_P(BillFlowHelpAndPrint, TheAuditWindowsAndTheCustomBillListHelpAndPrint)
{
    forms::TConditions conditions;
    conditions.set(btCMode, QStringLiteral("W"));
    QPointer<TfrmVchAuditProcess> list = OpenAuditList(dm(), conditions);
    ASSERT_TRUE(list);
    // The guard deletes through the QPointer: if the window has already been destroyed, data() is
    // null and the delete does nothing.
    auto guard = qScopeGuard([&] { delete list.data(); });
    list->tlbHelp->trigger();
    EXPECT_TRUE(askedFor(QStringLiteral("业务处理/其他功能/业务流程控制"))) << messages.last().toStdString();
    auto* print = list->findChild<QToolButton*>(QStringLiteral("tlbPrint"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(designed(print), u"提交给我的审核单据 "_qs + QString::number(list->list().Bills.rowCount()));

    TfrmVchAuditConfig setUp(dm());
    setUp.findChild<QPushButton*>(QStringLiteral("btnHelp"))->click();
    EXPECT_TRUE(askedFor(QStringLiteral("业务处理/其他功能/业务流程控制"))) << messages.last().toStdString();

    // The highest type number before the test marks what the test adds: the undo deletes the rows
    // above it. With no rows at all the mark is 1000.
    const int last = sqlValue(QStringLiteral("SELECT COALESCE(MAX(billstyle), 1000) FROM Xb_billstyle")).toInt();
    const int children = sqlValue(QStringLiteral("SELECT child FROM Xb_billstyle WHERE billstyle = 0")).toInt();
    // Runs also when an ASSERT leaves the test early. The window custom is declared later and so
    // is destroyed before the rows it lists are deleted.
    auto undo = qScopeGuard([&] {
        sql(QStringLiteral("DELETE FROM Xb_billstyle WHERE billstyle > %1").arg(last));
        sql(QStringLiteral("UPDATE Xb_billstyle SET child = %1 WHERE billstyle = 0").arg(children));
    });
    for (const char* name : {"费用单(自定义)", "其他入库单(自定义)"})
        dm().ExecProc(QStringLiteral("Suc_Savext_dj_zdy"),
                      {QStringLiteral("@cMode"), QStringLiteral("@billstyle"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"),
                       QStringLiteral("@zdy3"), QStringLiteral("@zdy4"), QStringLiteral("@zdy5")},
                      {QStringLiteral("A"), 0, QString(), QString::fromUtf8(name), QString(), QString(), QString()});
    TfrmVchSelfSetup custom(dm());
    ASSERT_GE(custom.Types.rowCount(), 2);
    custom.btnHelp->click();
    EXPECT_TRUE(askedFor(QStringLiteral("业务处理/其他功能/自定义单据"))) << messages.last().toStdString();
    EXPECT_EQ(designed(custom.btnPrint), u"自定义单据设置 "_qs + QString::number(custom.Types.rowCount()));
    // Read after designed() has triggered the print, so this is the body built for the custom
    // list, not the one of the audit list.
    const DataPacket& body = forms::PrintBodyData();
    QStringList names;
    for (int r = 0; r < body.rowCount(); ++r)
        names.append(body.value(r, body.fieldIndex(u"单据名称")).toString().trimmed());
    EXPECT_TRUE(names.contains(QStringLiteral("费用单(自定义)"))) << names.join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, BillFlowHelpAndPrint, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
