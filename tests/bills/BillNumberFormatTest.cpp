// The bill number format dialog against a real server on both engines: the
// sales bill's stored format shows its style and sample, a style chosen
// and confirmed is stored with the rules and options, a format goes to
// every type, and the counters are reset.
#include "BillFixture.h"

#include "common/format/FileRoutines.h"
#include "db/engine/SqlQuery.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/bills/BillNumberStyles.h"
#include "protocol/interface/ServerInterface.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QPushButton>
#include "modules/bills/TfrmSNDefDlg.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Drives the number format dialog through its public members and checks the effect both in the
// sample label and in the database. The first test goes through styles, rules, applying to all
// types, confirming and resetting in one run, so its later steps rest on what the earlier ones
// stored. The second replaces the base-data picker with a lambda, so no picker window opens. In
// both, a scope guard writes the old values back after the dialog is gone.
class BillNumberFormat : public BillTest {};

} // namespace

TEST_P(BillNumberFormat, TheDialogShowsTheSalesBillsStyleAndStoresWhatIsConfirmed)
{
    // Everything the dialog may store, put back with the test.
    const QString original = sqlValue(QStringLiteral("SELECT DJBH_FORT FROM Xb_billstyle WHERE billstyle = 11")).toString();
    // The first option box shows and stores this value. The test later sets the box to the
    // opposite, so confirming makes a real change from either start.
    const int option13 = sqlValue(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 13")).toInt();
    const QStringList rules{dm().ReadSysValue(u"SNLex1"_qs), dm().ReadSysValue(u"SNLex2"_qs), dm().ReadSysValue(u"SNLex3"_qs)};
    // The counters as they were (other tests number bills after this one):
    // the statements that put them back.
    QStringList counters;
    // Writes one UPDATE per row of a counter table, holding the value the row has now. A row is
    // found by its type and one more key: type 11 with djdate D and MaxNo 7 gives UPDATE
    // XT_djdayNum SET MaxNo = 7 WHERE billstyle = 11 AND djdate = 'D'.
    auto keep = [&](const QString& table, const QString& counter, const QString& key) {
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT %1, billstyle, %2 FROM %3").arg(counter, key, table));
        q.exec();
        while (q.next())
            counters.append(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE billstyle = %4 AND %5 = '%6'")
                                .arg(table, counter)
                                .arg(q.value(0).toLongLong())
                                .arg(q.value(1).toInt())
                                .arg(key, q.value(2).toString()));
    };
    keep(u"Xb_billstyle"_qs, u"DJBH_Max"_qs, u"dataid"_qs);
    keep(u"XT_djdayNum"_qs, u"MaxNo"_qs, u"djdate"_qs);
    keep(u"XT_djmonthNum"_qs, u"MaxNo"_qs, u"djmonth"_qs);
    const QString snMax = dm().ReadSysValue(u"SNMax"_qs);
    // Runs on any way out of the test. The dialog is declared later and so is destroyed first; the
    // captured values are declared earlier and so still exist.
    auto restore = qScopeGuard([&] {
        for (const QString& statement : counters)
            sql(statement);
        dm().WriteSysValue(u"SNMax"_qs, snMax);
        sql(QStringLiteral("UPDATE Xb_billstyle SET DJBH_FORT = '%1'").arg(original));
        sql(QStringLiteral("UPDATE Xb_syscon SET Stats = %1 WHERE conid = 13").arg(option13));
        for (int i = 0; i < 3; ++i)
            dm().WriteSysValue(QStringLiteral("SNLex%1").arg(i + 1), rules.at(i));
    });
    // A counter that is not zero gives ResetCounters something to clear. It is set after the
    // counters were kept, so the 4 does not outlive the test. The samples below still end in
    // 00001, so they do not follow this counter.
    sql(QStringLiteral("UPDATE Xb_billstyle SET DJBH_Max = 4 WHERE billstyle = 11"));

    TfrmSNDefDlg dialog(dm(), 11);
    EXPECT_TRUE(dialog.windowTitle().endsWith(u"-[销售单]"_qs)) << dialog.windowTitle().toStdString();
    EXPECT_EQ(dialog.Pages->currentIndex(), 2) << "常用编号样式";
    EXPECT_EQ(splitNumberFormat(original), numberStyle(1)) << "the seeded format is style one";
    // Styles counts from 0 and numberStyle from 1: button 0 is style one, button 1 style two,
    // button 2 style three.
    EXPECT_TRUE(dialog.Styles.at(0)->isChecked());
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_qs);
    EXPECT_EQ(dialog.Lbsample->text(), QStringLiteral("XS-%1-00001").arg(today));
    EXPECT_EQ(dialog.Options.at(0)->isChecked(), option13 != 0);

    dialog.Styles.at(1)->click();
    EXPECT_EQ(dialog.parts(), numberStyle(2));
    EXPECT_EQ(dialog.Lbsample->text(), QStringLiteral("XS-%1-00001").arg(today.left(4)));
    // The quotes are typed with the text and do not reach the sample. Only the first part changes;
    // the year and the number stay.
    dialog.Parts.at(0)->setCurrentText(u"\"CG\""_qs);
    EXPECT_EQ(dialog.Lbsample->text(), QStringLiteral("CG-%1-00001").arg(today.left(4))) << "a typed part";
    dialog.Styles.at(4)->click();
    EXPECT_EQ(dialog.Lbsample->text(), QStringLiteral("%1-XS-%2-00001").arg(GetComputerNameStr(), today));

    // Rule one "所有单据连续编号" sets rule two to the year and greys it.
    dialog.Rules.at(2)->button(2)->click();
    // The third group was put on button 2 beforehand, so finding button 0 checked proves that this
    // click moved it.
    dialog.Rules.at(0)->button(1)->click();
    EXPECT_TRUE(dialog.Rules.at(2)->button(0)->isChecked());
    EXPECT_FALSE(dialog.Rules.at(2)->button(0)->isEnabled());
    dialog.Rules.at(0)->button(0)->click();
    EXPECT_TRUE(dialog.Rules.at(2)->button(0)->isEnabled());
    dialog.Rules.at(2)->button(1)->click();

    // 应用到所有单据: every type at once; 确定: the type, the rules, the options.
    dialog.Styles.at(1)->click();
    dialog.ApplyToAll();
    EXPECT_EQ(
        sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xb_billstyle WHERE DJBH_FORT <> :p1"), {joinNumberParts(numberStyle(2))}).toInt(), 0);
    // Another style than the one just applied to all, so that confirming can be seen to write type
    // 11 and leave 34: 11 ends with style three, 34 keeps style two.
    dialog.Styles.at(2)->click();
    dialog.Options.at(0)->setChecked(option13 == 0);
    dialog.Confirm();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT DJBH_FORT FROM Xb_billstyle WHERE billstyle = 11")).toString(),
              joinNumberParts(numberStyle(3)));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT DJBH_FORT FROM Xb_billstyle WHERE billstyle = 34")).toString(),
              joinNumberParts(numberStyle(2)));
    // The rule groups are stored by button number: button 0 of the first group gives SNLex1 = 0,
    // button 1 of the third gives SNLex3 = 1.
    EXPECT_EQ(dm().ReadSysValue(u"SNLex1"_qs).toInt(), 0);
    EXPECT_EQ(dm().ReadSysValue(u"SNLex3"_qs), u"1"_qs);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 13")).toInt(), option13 == 0 ? 1 : 0);

    // The counters, after the question.
    messages.shown.clear();
    dialog.ResetCounters();
    EXPECT_EQ(messages.last(), QStringLiteral("将全部单据的编号计数器设置为'0',确定要继续吗？"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Xb_billstyle WHERE DJBH_Max <> 0")).toInt(), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM XT_djdayNum WHERE MaxNo <> 0")).toInt(), 0);
    EXPECT_EQ(dm().ReadSysValue(u"SNMax"_qs), u"0"_qs);
}

// 选择其他单据: the current type's format is stored after the question, the
// picked type's format is loaded and named in the title; a cancelled pick
// changes nothing.
TEST_P(BillNumberFormat, AnotherBillTypeIsPickedAfterTheCurrentOneIsStored)
{
    const QString sales = sqlValue(QStringLiteral("SELECT DJBH_FORT FROM Xb_billstyle WHERE billstyle = 11")).toString();
    const QString purchase = sqlValue(QStringLiteral("SELECT DJBH_FORT FROM Xb_billstyle WHERE billstyle = 34")).toString();
    const QStringList rules{dm().ReadSysValue(u"SNLex1"_qs), dm().ReadSysValue(u"SNLex2"_qs), dm().ReadSysValue(u"SNLex3"_qs)};
    auto restore = qScopeGuard([&] {
        sql(QStringLiteral("UPDATE Xb_billstyle SET DJBH_FORT = '%1' WHERE billstyle = 11").arg(sales));
        for (int i = 0; i < 3; ++i)
            dm().WriteSysValue(QStringLiteral("SNLex%1").arg(i + 1), rules.at(i));
    });
    // The picker lambda reads this by reference: 34 makes it return that type, 0 makes it act as a
    // cancelled pick.
    int pickedType = 34;
    // Registering hands back the override that was there before, which the guard below puts back.
    // This one must not stay registered after the test, because the lambda refers to the local
    // pickedType.
    const auto picker = basedata::registerPickerOverride(iface::sbtVchtype, [&](const basedata::PickRequest&, basedata::TBaseArray& out) {
        if (pickedType == 0)
            return false;
        basedata::TBaseRecord r;
        r.BillType = pickedType;
        out = {r};
        return true;
    });
    auto unhook = qScopeGuard([&] { basedata::registerPickerOverride(iface::sbtVchtype, picker); });

    TfrmSNDefDlg dialog(dm(), 11);
    // Chosen but not stored, so style three found later under type 11 comes from the question
    // answered with OK.
    dialog.Styles.at(2)->click();
    messages.answers = {forms::mrOk};
    dialog.SBtnOther->click();
    EXPECT_EQ(messages.last(), QStringLiteral("保存当前单据的编号样式吗？"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT DJBH_FORT FROM Xb_billstyle WHERE billstyle = 11")).toString(),
              joinNumberParts(numberStyle(3)))
        << "the sales bill's format stored first";
    EXPECT_EQ(dialog.BillStyle, 34);
    const QString name = sqlValue(QStringLiteral("SELECT Name FROM Xb_billstyle WHERE billstyle = 34")).toString();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("单据编号格式设置-[%1]").arg(name));
    EXPECT_EQ(dialog.parts(), splitNumberFormat(purchase));

    // From here both the picker and the question are set to refuse. The style is changed before
    // the call, so there is an unsaved edit that must not reach type 34.
    pickedType = 0;
    messages.answers = {forms::mrCancel};
    dialog.Styles.at(1)->click();
    EXPECT_FALSE(dialog.ChooseOtherType());
    EXPECT_EQ(dialog.BillStyle, 34);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT DJBH_FORT FROM Xb_billstyle WHERE billstyle = 34")).toString(), purchase)
        << "not stored after Cancel";
    messages.answers.clear();
}

INSTANTIATE_TEST_SUITE_P(Engines, BillNumberFormat, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
