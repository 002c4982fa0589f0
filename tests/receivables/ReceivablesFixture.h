#pragma once

// The receivables windows' fixture: the demonstration business on a real
// server per engine, a customer of the test's own (so that no other bill
// of the set is in its ledger) and sales and receipts posted through the
// bill windows as a user posts them.
#include "bills/BillFixture.h"

#include "db/procedures/system/SysValues.h"
#include "modules/bills/BillRowFill.h"
#include "modules/bills/TfrmBillParent.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>

#include <utility>

namespace ledra::test {

class ReceivablesTest : public BillTest {
protected:
    void TearDown() override
    {
        for (const QPointer<bills::TfrmBillParent>& w : windows)
            delete w.data();
        windows.clear();
    }
    // A new customer leaf under the class (the root by default) with a credit limit.
    QString newCustomer(const QString& name, qint64 creditLimit = 0, const QString& parent = QStringLiteral("00000"))
    {
        const int n = sqlValue(QStringLiteral("SELECT COUNT(*) FROM ction WHERE Pid = :p1"), {parent}).toInt() + 1;
        const QString id = parent == u"00000" ? QStringLiteral("00000990%1").arg(n, 2, 10, QChar(u'0'))
                                              : parent + QStringLiteral("%1").arg(n, 5, 10, QChar(u'0'));
        sql(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, if_KH, SK_LMT) "
                           "VALUES ('%1', '%2', %3, 0, 'T%4', '%5', '%5', 1, %6)")
                .arg(id, parent)
                .arg(id.size() / 5 - 1)
                .arg(id.right(4), name)
                .arg(creditLimit * 10000));
        sql(QStringLiteral("UPDATE ction SET child = child + 1 WHERE dataid = '%1' AND dataid <> '00000'").arg(parent));
        dm().LoadAccountSetCaches();
        return id;
    }
    // A new class of partners under the root.
    QString newPartnerClass(const QString& name)
    {
        const int n = sqlValue(QStringLiteral("SELECT COUNT(*) FROM ction WHERE dataid LIKE '00000980%'")).toInt() + 1;
        const QString id = QStringLiteral("00000980%1").arg(n, 2, 10, QChar(u'0'));
        sql(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, if_KH) VALUES ('%1', '00000', 1, 0, 'K%2', "
                           "'%3', '%3', 1)")
                .arg(id, id.right(2), name));
        return id;
    }
    // The first day of the open trade period.
    QDate periodStart()
    {
        return QDate::fromString(db::readSysValue(*demo->db, QStringLiteral("inidate"), db::SysValueSide::Trade).trimmed(),
                                 QStringLiteral("yyyy-MM-dd"));
    }
    QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

    // A receipt from the partner dated `date` settling the sales by the
    // amounts given (taken by the employee when given), posted through the
    // bill window; its code.
    int postReceipt(const QString& partner, const QDate& date, const QList<std::pair<int, double>>& settles, const QString& employee = {})
    {
        bills::TfrmBillParent* w = bills::NewBill(dm(), 4);
        windows.append(w);
        if (!w)
            return 0;
        bills::BillDocument& doc = w->document();
        doc.setHeadValue(bills::hfBillDate, day(date));
        doc.setHeadValue(bills::hfPartner, partner);
        w->rowFill().afterHeaderPick(bills::hfPartner, partner);
        doc.setHeadValue(bills::hfAccount, QStringLiteral("0000100001"));
        if (!employee.isEmpty())
            doc.setHeadValue(bills::hfEmployee, employee);
        auto& g = doc.otherGrid();
        double sum = 0;
        for (const auto& [sale, amount] : settles) {
            int row = -1;
            for (int r = 1; r < g.RowCount(); ++r)
                if (g.GetDataCell(97, r).trimmed() == QString::number(sale))
                    row = r;
            EXPECT_GT(row, 0) << "sale " << sale << " is open";
            g.SetDataCell(419, row, QString::number(amount, 'f', 2));
            sum += amount;
        }
        doc.setHeadValue(bills::hfAccountTotal, QString::number(sum, 'f', 2));
        doc.state().noteChange();
        EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        return w->billStatus() == bills::bsPosted ? w->dcode() : 0;
    }
    // Closes the open trade period ending on `lastDay` as the month end
    // does: the cost carry-forward, then the close; false when refused.
    bool closeTradePeriod(const QDate& lastDay)
    {
        return dm().ExecProc(QStringLiteral("Pz_pzcbjz;1"),
                             {QStringLiteral("@szEndDate"), QStringLiteral("@MS_zt"), QStringLiteral("@szOperator")},
                             {day(lastDay), 1, dm().login().LoginOperatorId})
            >= 0
            && dm().ExecProcNoParams(QStringLiteral("Jb_Jxcjz;1")) >= 0;
    }
    // The receivable of the partner at the end of the date ("Suc_HQ_Curtotal;1").
    double receivableAt(const QString& partner, const QString& date)
    {
        double qty = 0, total = 0;
        dm().GetCurTotal(QStringLiteral("ction"), dm().AccountIdByNo(9), QString(), partner, QString(), QString(), date, qty, total);
        return total;
    }

    QList<QPointer<bills::TfrmBillParent>> windows;
};

} // namespace ledra::test
