// The piece-work templates against a real server on both engines: heads and
// lines kept with their refusals ('A' every one, 'U' those in use, a
// deleted head taking its lines), the set-up window's dialogs and duplicate
// refusal, and records entered from a template for one production date
// (1.2345 × 3 saved as 3.7035, a line of quantity 0 skipped, a date outside
// the period refused before anything is saved).
#include "PayrollClientFixture.h"
#include "basedata/BaseDataFixture.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/payroll/PieceWorkTemplateWindows.h"
#include "session/ClientDataSet.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace ledra::client {
// Declared by hand, so the signature has to match the definition or the test does not link.
// openFromMenu is given this function so that it can find the window by its menu caption.
void registerPayroll(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::test;

namespace {

// Gives the tests two ways to the templates: head, line and rowsOf call the server's procedures
// directly and hand back their results, while the window test goes through the dialogs. SetUp
// leaves the templates empty and adds just what they refer to, the employees and one kind with two
// orders.
class PieceWorkTemplate : public PayrollClientTest {
protected:
    void SetUp() override
    {
        PayrollClientTest::SetUp();
        // With no client the services are not made either, so the pointer stays null.
        if (!client)
            return;
        addEmployees();
        services = std::make_unique<forms::FrameworkServices>(dm());
        run(QStringLiteral("INSERT INTO Z_WKinds (id, dataid, name) VALUES (1, '01', '裁剪')"));
        // The prices are 1.2345 and 2 with eight decimals. The first has four decimals so that 3
        // pieces make 3.7035, an amount that shows whether anything rounds it on the way.
        run(QStringLiteral("INSERT INTO Z_Worder (id, dataid, name, pid, cost) VALUES (11, '0101', '领子', 1, 123450000), "
                           "(12, '0102', '袖子', 1, 200000000)"));
    }
    // Modes are 'A' to add, 'M' to change and 'D' to delete. Adding gives the new id, deleting
    // gives back the id passed in, and a refusal is -1. The code is T1 for every head, and two
    // heads with it are accepted.
    int head(const char* mode, qint64 id, const QString& name, int inUse = 1)
    {
        return services->ServerExecuteProc(QStringLiteral("Z_XG_gxlead"),
                                           {QStringLiteral("@nID"), QStringLiteral("@sName"), QStringLiteral("@saCode"),
                                            QStringLiteral("@nUse"), QStringLiteral("@sBZ"), QStringLiteral("@sMode")},
                                           {id, name, QStringLiteral("T1"), inUse, QString(), QString::fromLatin1(mode)}, nullptr);
    }
    // For 'A' rec is 0 and the result is the new line's id; for 'M' rec names the line. -1 means a
    // value that cannot be used, -2 a second line for the same employee and order under one head.
    int line(const char* mode, qint64 rec, qint64 headId, const QString& employee, qint64 order, double qty, int inUse = 1)
    {
        return services->ServerExecuteProc(QStringLiteral("Z_XG_gxmx"),
                                           {QStringLiteral("@nRec"), QStringLiteral("@nID"), QStringLiteral("@szcID"),
                                            QStringLiteral("@nOId"), QStringLiteral("@dQty"), QStringLiteral("@nUse"),
                                            QStringLiteral("@sMode")},
                                           {rec, headId, employee, order, qty, inUse, QString::fromLatin1(mode)}, nullptr);
    }
    // A refused call counts as 0 rows, so a 0 from here does not tell a refusal from an empty
    // result.
    int rowsOf(const char* procedure, const QStringList& names, const QVariantList& values)
    {
        client::ClientDataSet rows(QStringLiteral("rows"));
        return services->ServerOpenProc(QString::fromLatin1(procedure), names, values, rows) < 0 ? 0 : int(rows.recordCount());
    }
    // A pointer, because the services can be made only after the base SetUp has run.
    std::unique_ptr<forms::FrameworkServices> services;
};

} // namespace

TEST_P(PieceWorkTemplate, HeadsAndLinesWithTheirRefusals)
{
    // A name of blanks alone counts as no name.
    EXPECT_EQ(head("A", 0, QStringLiteral("  ")), -1) << "a name is required";
    const int morning = head("A", 0, QStringLiteral("早班"));
    ASSERT_GT(morning, 0);
    const int evening = head("A", 0, QStringLiteral("晚班"), 0);
    ASSERT_GT(evening, 0);
    const int collar = line("A", 0, morning, kEmployeeA, 11, 3);
    ASSERT_GT(collar, 0);
    // The quantity is not part of the comparison: 5 against the 3 saved above is still the same
    // line.
    EXPECT_EQ(line("A", 0, morning, kEmployeeA, 11, 5), -2) << "one line per employee and work order";
    const int sleeve = line("A", 0, morning, kEmployeeB, 12, 2, 0);
    ASSERT_GT(sleeve, 0);
    // 李四's 袖子 would become 张三's 领子, which the first line already holds, so the rule applies to
    // changes as well as to adding.
    EXPECT_EQ(line("M", sleeve, morning, kEmployeeA, 11, 2), -2) << "changed into a twin";
    // Each case breaks one value and keeps the rest valid. None of the pairs of employee and order
    // is taken under its head, so -1 cannot be mixed up with the -2 of a duplicate.
    const std::tuple<const char*, qint64, QString, qint64, double> refused[] = {{"no such head", 999, kEmployeeA, 12, 1},
                                                                                {"no such employee", morning, QStringLiteral("0000000777"),
                                                                                 12, 1},
                                                                                {"a class", morning, QStringLiteral("00000"), 12, 1},
                                                                                {"no such work order", morning, kEmployeeA, 99, 1},
                                                                                {"a negative quantity", morning, kEmployeeB, 11, -1}};
    for (const auto& [what, h, employee, order, qty] : refused)
        EXPECT_EQ(line("A", 0, h, employee, order, qty), -1) << what;
    line("A", 0, evening, kEmployeeB, 11, 1);

    const QStringList lead{QStringLiteral("@sMode")}, lines{QStringLiteral("@nID"), QStringLiteral("@sMode")};
    EXPECT_EQ(rowsOf("Z_cx_gxlead", lead, {QStringLiteral("A")}), 2);
    EXPECT_EQ(rowsOf("Z_cx_gxlead", lead, {QStringLiteral("U")}), 1); // 晚班 is disabled
    // Still 2: none of the refused lines above was stored.
    EXPECT_EQ(rowsOf("Z_cx_gxmx1", lines, {morning, QStringLiteral("A")}), 2);
    EXPECT_EQ(rowsOf("Z_cx_gxmx1", lines, {morning, QStringLiteral("U")}), 1); // the disabled line left out
    // The line itself is in use but its head 晚班 is not, so 'U' looks at both.
    EXPECT_EQ(rowsOf("Z_cx_gxmx1", lines, {evening, QStringLiteral("U")}), 0);
    client::ClientDataSet rows(QStringLiteral("rows"));
    services->ServerOpenProc(QStringLiteral("Z_cx_gxmx1"), lines, {morning, QStringLiteral("U")}, rows);
    // With 'U' the collar line is the only row, so the fields can be read without looking for it.
    // The total is 3 × 1.2345 = 3.7035, compared with a tolerance because the fields are read as
    // floating point.
    EXPECT_NEAR(rows.fieldByName(u"cost").asFloat(), 1.2345, 1e-9);
    EXPECT_NEAR(rows.fieldByName(u"Total").asFloat(), 3.7035, 1e-9);

    // Deleting needs the id alone; the empty name, refused when adding, does not matter here.
    EXPECT_EQ(head("D", morning, QString()), morning);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_Gxmx WHERE ID = %1").arg(morning)), "0");
    EXPECT_EQ(head("M", morning, QStringLiteral("早班")), -1) << "deleted";
}

TEST_P(PieceWorkTemplate, TheSetUpWindowAndEnteringRecordsFromATemplate)
{
    auto* window = openFromMenu<payroll::TfrmWorkOrderTemplate>(QStringLiteral("计件工资模板"), client::registerPayroll);
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    // There is no head yet, so the window answers with a message and opens no dialog.
    window->addLine();
    EXPECT_EQ(messages.last(), "请先选择一种类型，如果没有，请先添加类型。");
    whenModal<payroll::TfrmAddNdx>([this](payroll::TfrmAddNdx& d) {
        // The first accept comes with an empty name and is refused. The dialog stays open, so the
        // same handler can go on and fill it in.
        d.accept();
        EXPECT_EQ(messages.last(), "请录入类型名称。");
        // The blanks around the name are dropped before saving, as the grid shows below.
        d.edtName->setText(QStringLiteral(" 早班 "));
        d.accept();
    });
    window->addHead();
    ASSERT_EQ(window->templates().heads().size(), 1);
    EXPECT_EQ(window->HeadGrid->item(0, 1)->text(), "早班");
    EXPECT_EQ(window->HeadGrid->item(0, 2)->text(), "在用");

    // Replaces the employee picker with one that returns 张三 at once; true means that something was
    // picked. The call gives back the picker set before, which is put back after the last line has
    // been added.
    const auto previous = basedata::registerPickerOverride(iface::sbtEType, [](const basedata::PickRequest&, basedata::TBaseArray& out) {
        basedata::TBaseRecord r;
        r.TypeID = PayrollClientTest::kEmployeeA;
        r.UserCode = QStringLiteral("002");
        r.FullName = QStringLiteral("张三");
        out = {r};
        return true;
    });
    const auto addCollar = [&](const char* qty) {
        // The handler is set anew for each call, because each addLine opens a dialog of its own.
        whenModal<payroll::TfrmAddDetail>([qty](payroll::TfrmAddDetail& d) {
            d.pickEmployee();
            d.cobOrder->setCurrentIndex(d.cobOrder->findText(QStringLiteral("领子")));
            // The price follows from the order chosen in the list; nobody types it.
            EXPECT_EQ(d.edtCost->text(), "1.2345");
            d.edtQty->setText(QString::fromLatin1(qty));
            d.accept();
        });
        window->addLine();
    };
    addCollar("3");
    ASSERT_EQ(window->templates().lines().size(), 1) << messages.all().toStdString();
    EXPECT_EQ(window->LineGrid->item(0, 2)->text(), "张三");
    // Same employee and same order, another quantity: refused as a duplicate, and the list keeps
    // its one line.
    addCollar("5");
    EXPECT_EQ(messages.last(), "您录入了重复的数据，如果需要改变数量，请选择更改。");
    EXPECT_EQ(window->templates().lines().size(), 1);
    basedata::registerPickerOverride(iface::sbtEType, previous);
    // A second line straight through the server: 李四's 袖子 of quantity 0, skipped when entering.
    const qint64 headId = window->templates().heads().first().id;
    run(QStringLiteral("INSERT INTO Z_Gxmx (ID, zcID, OID, Qty, InUse) VALUES (%1, '%2', 12, 0, 1)").arg(headId).arg(kEmployeeB));
    window->close();

    // The date handed in, 3 February, lies outside the January period passed with it, so the first
    // OK has to be refused.
    payroll::TfrmWorkOrderTemplateQuery entering(dm(), QStringLiteral("2026-02-03"), QStringLiteral("2026-01-01"),
                                                 QStringLiteral("2026-01-31"));
    ASSERT_TRUE(entering.hasHeads());
    // The line of quantity 0 is loaded and listed; it is left out only when the records are
    // written.
    ASSERT_EQ(entering.templates().lines().size(), 2);
    entering.btnOkClick();
    EXPECT_EQ(messages.last(), "生产日期应该在本会计周期内,起始时间为从[2026-01-01]到[2026-01-31]");
    // The date is checked before the first line is written, so a refusal leaves no part of the
    // template behind.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_pce")), "0");
    entering.dtDate->setDate(QDate(2026, 1, 20));
    entering.btnOkClick();
    EXPECT_EQ(entering.result(), QDialog::Accepted);
    // One record from two lines: 李四's quantity of 0 makes none.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_Gz_pce")), "1");
    // The amount keeps all four decimals, 3.7035 as 370350000; it is not rounded to 3.70. The
    // parts are joined in SQL so that one text checks the employee, date, order and amount
    // together.
    EXPECT_EQ(text(QStringLiteral("SELECT zcid || '/' || Date || '/' || workoid || '/' || total FROM Z_Gz_pce")),
              kEmployeeA + QStringLiteral("/2026-01-20/11/370350000"));
    // The entering window changed nothing of the template.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_Gxmx")), "2");
}

// Both engines have to give the same ids' signs, refusals and texts, since the tests make no
// difference between them.
INSTANTIATE_TEST_SUITE_P(Engines, PieceWorkTemplate, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
