#pragma once

// The analyses' tests on a real server holding the demonstration account
// set: two posted vouchers of the current period, Dr 1001 800.00 / Cr 2211
// 800.00 and Dr 2211 300.00 / Cr 1001 300.00, both on its first day.
#include "bills/BillFixture.h"
#include "modules/analyses/AccountBalance.h"
#include "print/PrintReport.h"
#include "print/PrintSample.h"
#include "session/AreaContext.h"
#include "support/LedgerBooks.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QTableWidget>

namespace ledra::test {

inline const QString k1001 = QStringLiteral("0000100001");
inline const QString k2211 = QStringLiteral("0000200005");

class AnalysesTest : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        period = sqlValue(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'period'")).toInt();
        dm().GetPeriodDates(period, from, to);
        // Once per server: posted vouchers of the current period on 1001 and 2211.
        if (sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE acid = :p1"), {k2211}).toInt() == 0) {
            ASSERT_GT(test::saveVoucherDirect(*demo->db, from, {{k1001, 8000000, 0}, {k2211, 0, 8000000}}), 0);
            ASSERT_GT(test::saveVoucherDirect(*demo->db, from, {{k2211, 3000000, 0}, {k1001, 0, 3000000}}), 0);
            sql(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '0000000001' WHERE CHECKE = ''"));
            ASSERT_GE(test::postAuditedDirect(*demo->db), 2);
        }
    }
    analyses::BalanceConditions wholeChart() const
    {
        analyses::BalanceConditions c;
        c.SAcId = c.EAcId = QStringLiteral("00000");
        c.SLevel = 1;
        c.ELevel = 9;
        c.SPeriod = 1;
        c.EPeriod = period;
        return c;
    }
    int rowOfCode(QTableWidget& grid, const QString& code) const
    {
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.item(r, 0) && grid.item(r, 0)->text() == code)
                return r;
        return -1;
    }
    // Another area's routines run by name, recorded instead.
    auto recordRoutines()
    {
        client::setAreaRoutineRunner([this](const QString& routine, const QVariantList& args, const QString&) {
            routines.append(routine);
            routineArgs.append(args);
            return QVariant();
        });
        return qScopeGuard([] {
            client::setAreaRoutineRunner({});
            print::setTemplateFolder(QString());
        });
    }
    // A grid's print reads whole: every caption and every cell in view is on
    // some page (a red amount with its sign), nothing is cut short, and the
    // key columns' captions head every page. The pages printed.
    static int expectPrintedWhole(const QTableWidget& grid, const QString& pdf, const QStringList& keys)
    {
        // Blanks as the PDF's text gives them back are no part of a cell.
        const auto packed = [](QString t) { return t.remove(u' '); };
        const QString text = test::pdfText(pdf);
        const QString all = packed(text);
        const QStringList pages = all.split(u'\f', Qt::SkipEmptyParts);
        EXPECT_FALSE(all.contains(u'…')) << "a text cut short\n" << text.toStdString();
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (grid.isColumnHidden(c))
                continue;
            const QString caption = packed(grid.horizontalHeaderItem(c) ? grid.horizontalHeaderItem(c)->text() : QString());
            EXPECT_TRUE(all.contains(caption)) << caption.toStdString() << "\n" << all.toStdString();
            for (int r = 0; r < grid.rowCount(); ++r) {
                const QTableWidgetItem* item = grid.item(r, c);
                if (!item || item->text().trimmed().isEmpty())
                    continue;
                const QString cell = packed(item->foreground().color() == Qt::red ? u'-' + item->text() : item->text());
                EXPECT_TRUE(all.contains(cell)) << caption.toStdString() << " row " << r << ": " << cell.toStdString();
            }
        }
        for (const QString& page : pages)
            if (!page.trimmed().isEmpty())
                for (const QString& key : keys)
                    EXPECT_TRUE(page.contains(key)) << key.toStdString() << " on every page\n" << page.toStdString();
        return int(pages.size());
    }
    int period = 0;
    QString from, to;
    QStringList routines;
    QList<QVariantList> routineArgs;
};

} // namespace ledra::test
