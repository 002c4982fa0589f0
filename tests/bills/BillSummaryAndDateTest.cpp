// The bill window's summary and date against a real server on both engines:
// the default summary from the type's template with its markers replaced,
// 摘要's button to the common abstracts, and the bill date with its
// calendar, a changed date renumbering a new bill.
#include "BillFixture.h"
#include "basedata/BaseDataFixture.h"

#include "controls/edits/BtnEdit.h"
#include "modules/accounts/TS_AbstractFm.h"
#include "modules/bills/TfrmBillParent.h"
#include "session/ClientTables.h"
#include "session/dispatch/EntryRegistry.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr int kTemplateMessage = 9901;

class BillSummaryAndDate : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        option6 = dm().SysOption(6);
        option13 = dm().SysOption(13);
        dm().tables().setSysOption(13, true); // new bills are numbered
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        client::setAreaRoutineRunner({});
        for (const QPointer<TfrmBillParent>& w : windows)
            delete w.data();
        dm().tables().setSysOption(6, option6);
        dm().tables().setSysOption(13, option13);
        sql(QStringLiteral("UPDATE Xb_billstyle SET zyno = 0 WHERE billstyle = 11"));
        sql(QStringLiteral("DELETE FROM B_Mesglb WHERE mesgno = %1").arg(kTemplateMessage));
    }
    TfrmBillParent* newSale()
    {
        TfrmBillParent* w = NewBill(dm(), 11);
        windows.append(w);
        return w;
    }
    // The sales type's summary template (read when a window sets up).
    void setSaleTemplate(const QString& text)
    {
        sql(QStringLiteral("UPDATE Xb_billstyle SET zyno = %1 WHERE billstyle = 11").arg(kTemplateMessage));
        sql(QStringLiteral("DELETE FROM B_Mesglb WHERE mesgno = %1").arg(kTemplateMessage));
        db::SqlQuery q(*demo->db, QStringLiteral("INSERT INTO B_Mesglb (Version, mesgno, messages) VALUES (:v, :n, :t)"));
        q.bind(QStringLiteral("v"), dm().login().TextVersion);
        q.bind(QStringLiteral("n"), kTemplateMessage);
        q.bind(QStringLiteral("t"), text);
        q.exec();
    }
    QString name(const QString& table, const QString& id)
    {
        return sqlValue(QStringLiteral("SELECT wh_mc FROM %1 WHERE dataid = :p1").arg(table), {id}).toString().trimmed();
    }
    static void send(QObject* to, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QApplication::sendEvent(to, &e);
    }
    bool option6 = false, option13 = false;
    QList<QPointer<TfrmBillParent>> windows;
};

// With option 6 a sale left without a summary is stored with the template's
// markers (in any case) replaced by the header's names, the first goods
// and the footer's total; a typed summary stays, and without the option a
// blank one stays blank.
TEST_P(BillSummaryAndDate, ABlankSummaryIsTheTypesTemplateFilledIn)
{
    setSaleTemplate(QStringLiteral("售给#CTION#/#etype#/#Stion#/#dtype#:#gtion# 共#total#元#atype##TS_type#"));
    dm().tables().setSysOption(6, true);
    TfrmBillParent* w = newSale();
    ASSERT_TRUE(w);
    BillDocument& doc = w->document();
    const QString partner = QStringLiteral("0000000001"), store = QStringLiteral("0000000001");
    const QString employee = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM etion WHERE child = 0 AND dataid <> '00000'")).toString();
    const QString goods = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE child = 0 AND dataid <> '00000'")).toString();
    doc.setHeadValue(hfPartner, partner);
    doc.setHeadValue(hfWarehouse, store);
    doc.setHeadValue(hfEmployee, employee);
    billgrid::GeneralWGridModel& grid = doc.mainGrid();
    grid.SetCell(doc.formLayout().main.key.idKind, 1, goods);
    grid.SetCell(2, 1, name(QStringLiteral("gtion"), goods));
    grid.SetCell(311, 1, QStringLiteral("2"));
    grid.SetCell(361, 1, QStringLiteral("5"));
    grid.SetCell(385, 1, QStringLiteral("10.5"));
    const QString expected = QStringLiteral("售给%1/%2/%3/:%4 共10.5元")
                                 .arg(name(QStringLiteral("ction"), partner), name(QStringLiteral("etion"), employee),
                                      name(QStringLiteral("stion"), store), doc.columnValueText(false, 1, 9));
    EXPECT_FALSE(doc.columnValueText(false, 1, 9).isEmpty());
    EXPECT_EQ(doc.defaultSummary(), expected);
    TBillTitleData title;
    doc.fillTitle(title);
    EXPECT_EQ(title.ZY, expected); // what the save sends

    doc.setHeadValue(hfSummary, QStringLiteral("手写摘要"));
    doc.fillTitle(title);
    EXPECT_EQ(title.ZY, u"手写摘要"_qs);
    doc.setHeadValue(hfSummary, QStringLiteral("  "));
    dm().tables().setSysOption(6, false);
    doc.fillTitle(title);
    EXPECT_EQ(title.ZY, u"  "_qs);
}

// 摘要's button opens the common abstracts for browsing: the chosen one
// becomes the summary, closing without a choice empties it.
TEST_P(BillSummaryAndDate, TheSummaryButtonTakesACommonAbstract)
{
    sql(QStringLiteral("DELETE FROM Pz_zyxx"));
    sql(QStringLiteral("INSERT INTO Pz_zyxx (PID, zyxx, aCode, mc_PY) VALUES (0, '销售', '', '')"));
    const int kind = sqlValue(QStringLiteral("SELECT MAX(Id) FROM Pz_zyxx")).toInt();
    sql(QStringLiteral("INSERT INTO Pz_zyxx (PID, zyxx, aCode, mc_PY) VALUES (%1, '门市零星销售', '01', 'MSLX')").arg(kind));
    client::EntryRegistry program;
    client::registerAllEntries(program);
    QStringList asked;
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        asked.append(routine + u'(' + args.value(0).toString() + u')');
        const client::EntryRoutine* fn = program.find(routine);
        return fn ? (*fn)(args) : QVariant();
    });
    TfrmBillParent* w = newSale();
    ASSERT_TRUE(w);
    controls::TLabelBtnEdit* summary = w->headPicker(hfSummary);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->BtnVisible());
    w->headEdit(hfSummary)->setText(QStringLiteral("mslx"));
    test::whenModal<accounts::TS_AbstractFm>([](accounts::TS_AbstractFm& f) {
        for (int r = 1; r < f.gridAbstracts->rowCount(); ++r)
            if (f.gridAbstracts->item(r, 1) && f.gridAbstracts->item(r, 1)->text().trimmed() == u"门市零星销售")
                f.gridAbstracts->setCurrentCell(r, 1);
        f.btnOk->click();
    });
    w->PickHeaderField(hfSummary);
    EXPECT_EQ(asked, QStringList{u"SelectCommonAbstract()"_qs}); // browsing, not the typed text
    EXPECT_EQ(w->document().headValue(hfSummary), u"门市零星销售"_qs);
    EXPECT_EQ(w->headEdit(hfSummary)->text(), u"门市零星销售"_qs);

    test::whenModal<accounts::TS_AbstractFm>([](accounts::TS_AbstractFm& f) { f.btnCancel->click(); });
    w->PickHeaderField(hfSummary);
    EXPECT_TRUE(w->document().headValue(hfSummary).isEmpty());
    EXPECT_TRUE(w->headEdit(hfSummary)->text().isEmpty());
}

// A new bill's date typed anew gives a new number only when its text really
// changed; a day chosen in the calendar always does, and becomes the date
// (the types' numbers carry their day: prefix-yyyy-mm-dd-counter).
TEST_P(BillSummaryAndDate, AChangedDateRenumbersANewBill)
{
    TfrmBillParent* w = newSale();
    ASSERT_TRUE(w);
    BillDocument& doc = w->document();
    QLineEdit* date = w->headEdit(hfBillDate);
    ASSERT_TRUE(date);
    ASSERT_TRUE(w->btnBillDate && w->calBillDate);
    EXPECT_TRUE(w->btnBillDate->isEnabled());
    const QDate day = QDate::fromString(doc.headValue(hfBillDate), QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(day.isValid());
    auto dayText = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    const QString first = doc.billNumber();
    ASSERT_TRUE(first.contains(dayText(day))) << first.toStdString();

    send(date, QEvent::FocusIn);
    send(date, QEvent::FocusOut); // left unchanged
    EXPECT_EQ(doc.billNumber(), first);

    const QString typed = dayText(day.addDays(-3));
    send(date, QEvent::FocusIn);
    date->setText(typed);
    Q_EMIT date->textEdited(typed);
    send(date, QEvent::FocusOut);
    EXPECT_EQ(doc.headValue(hfBillDate), typed);
    EXPECT_TRUE(doc.billNumber().contains(typed)) << doc.billNumber().toStdString();
    EXPECT_EQ(w->headEdit(hfNumber)->text(), doc.billNumber());

    w->btnBillDate->click();
    EXPECT_TRUE(w->calBillDate->isVisible());
    EXPECT_EQ(w->calBillDate->selectedDate(), day.addDays(-3));
    Q_EMIT w->calBillDate->clicked(day.addDays(-5));
    EXPECT_FALSE(w->calBillDate->isVisible());
    EXPECT_EQ(doc.headValue(hfBillDate), dayText(day.addDays(-5)));
    EXPECT_EQ(date->text(), dayText(day.addDays(-5)));
    EXPECT_TRUE(doc.billNumber().contains(dayText(day.addDays(-5)))) << doc.billNumber().toStdString();
    EXPECT_EQ(w->headEdit(hfNumber)->text(), doc.billNumber());
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillSummaryAndDate, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
