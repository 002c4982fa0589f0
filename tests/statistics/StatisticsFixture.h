#pragma once

// Posted sales, returns, collections and money bills written behind the
// server's back for the statistics windows' tests (removed again by the
// fixture), over the demonstration business of bills/BillFixture.h.
#include "bills/BillFixture.h"

#include <QtCore/QScopeGuard>

#include <cmath>

namespace ledra::test {

class StatisticsTest : public BillTest {
protected:
    ~StatisticsTest() override
    {
        for (qint64 id : m_bills) {
            sql(QStringLiteral("DELETE FROM dly WHERE dcode = %1").arg(id));
            sql(QStringLiteral("DELETE FROM wl_mx WHERE dcode = %1").arg(id));
            sql(QStringLiteral("DELETE FROM kc_mx WHERE dcode = %1").arg(id));
            sql(QStringLiteral("DELETE FROM sd_lead WHERE dcode = %1").arg(id));
        }
        for (const QString& e : m_employees)
            sql(QStringLiteral("DELETE FROM etion WHERE dataid = '%1'").arg(e));
    }
    struct Bill {
        int billstyle;
        QString date, partner, employee, department;
        double amount; // as sold (a return's amount positive too)
        double cost = 0;
        double paid = 0; // collected on the bill (a receipt's whole amount)
        QString maker = {};
        double roundedOff = 0; // dropped from the amount (its oddment row)
    };
    // A posted bill: a header, for a goods bill one goods row with the stock's
    // sign, and its ledger rows on the receivable as the posting writes them.
    qint64 post(const Bill& b)
    {
        sql(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, Draft, dcid, zcid, proctid, Red_Z, RED_ndx, DJJE, ZDR, ccid) "
                           "VALUES ('%1', 'TJ-TEST', %2, 2, '%3', '%4', '%5', 'F', 'F', %6, '%7', '0000000001')")
                .arg(b.date)
                .arg(b.billstyle)
                .arg(b.partner, b.employee, b.department)
                .arg(qint64(b.amount * 10000))
                .arg(b.maker));
        const qint64 id = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead")).toLongLong();
        m_bills.append(id);
        const bool goods = b.billstyle != 4 && b.billstyle != 66 && b.billstyle != 93 && b.billstyle != 35 && b.billstyle != 36;
        const bool back = b.billstyle == 45 || b.billstyle == 13;
        if (goods) {
            const qint64 sign = back ? 1 : -1; // a sale takes goods out of the store
            sql(QStringLiteral("INSERT INTO dly (dcode, billstyle, date, period, dcid, zcid, proctid, scid, ccid, red_Z, qty, total, "
                               "agitotal, cbtotal, CJ_total, FamB) VALUES (%1, %2, '%3', 1, '%4', '%5', '%6', '000000000100001', "
                               "'0000000001', 'F', %7, %8, %8, %9, %8, 'S')")
                    .arg(id)
                    .arg(b.billstyle)
                    .arg(b.date, b.partner, b.employee, b.department)
                    .arg(sign * 100000000)
                    .arg(sign * qint64(b.amount * 10000))
                    .arg(sign * qint64(b.cost * 10000)));
            if (b.roundedOff != 0)
                sql(QStringLiteral("INSERT INTO dly (dcode, billstyle, date, period, dcid, scid, red_Z, usedtype, total) "
                                   "VALUES (%1, %2, '%3', 1, '%4', '', 'F', 6, %5)")
                        .arg(id)
                        .arg(b.billstyle)
                        .arg(b.date, b.partner)
                        .arg(qint64(std::llround(b.roundedOff * 10000))));
            ledger(id, b, 'B', back ? -b.amount : b.amount);
            if (b.paid != 0)
                ledger(id, b, 'G', back ? b.paid : -b.paid);
        } else if (b.billstyle == 4) {
            ledger(id, b, 'B', -b.amount);
        }
        return id;
    }
    // A posted purchase (34) of one goods row with its stock move (as the
    // readers by goods find a goods' rows): quantity, price, discounted
    // price and price with tax.
    qint64 postPurchase(const QString& date, const QString& supplier, const QString& goods, double qty, double price, double agiPrice,
                        double taxPrice)
    {
        sql(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, Draft, dcid, Red_Z, RED_ndx, PostSeq) "
                           "VALUES ('%1', 'JH-TEST', 34, 2, '%2', 'F', 'F', 900000)")
                .arg(date, supplier));
        const qint64 id = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead")).toLongLong();
        m_bills.append(id);
        auto units = [](double v, double scale) { return qint64(std::llround(v * scale)); };
        sql(QStringLiteral(
                "INSERT INTO dly (dcode, billstyle, date, period, dcid, scid, ccid, red_Z, qty, price, agiprice, HS_price, total, "
                "agitotal, CJ_total, cbtotal, FamB) VALUES (%1, 34, '%2', 1, '%3', '%4', '0000000001', 'F', %5, %6, %7, %8, %9, "
                "%10, %11, %10, 'B')")
                .arg(id)
                .arg(date, supplier, goods)
                .arg(units(qty, 1e8))
                .arg(units(price, 1e8))
                .arg(units(agiPrice, 1e8))
                .arg(units(taxPrice, 1e8))
                .arg(units(qty * price, 1e4))
                .arg(units(qty * agiPrice, 1e4))
                .arg(units(qty * taxPrice, 1e4)));
        const qint64 row = sqlValue(QStringLiteral("SELECT MAX(dj_jlid) FROM dly")).toLongLong();
        sql(QStringLiteral(
                "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, cbTotal) "
                "VALUES (900000, 1, %1, %2, 34, '%3', 1, '%4', '0000000001', 0, %5, %6)")
                .arg(id)
                .arg(row)
                .arg(date, goods)
                .arg(units(qty, 1e8))
                .arg(units(qty * agiPrice, 1e4)));
        return id;
    }
    // A posted sale (11) of one goods row in the store 0000000001: the
    // quantity and amount as sold, stored with the stock's sign.
    qint64 postGoodsSale(const QString& date, const QString& customer, const QString& goods, double qty, double amount)
    {
        sql(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, Draft, dcid, Red_Z, RED_ndx, ccid) "
                           "VALUES ('%1', 'XS-TEST', 11, 2, '%2', 'F', 'F', '0000000001')")
                .arg(date, customer));
        const qint64 id = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead")).toLongLong();
        m_bills.append(id);
        sql(QStringLiteral("INSERT INTO dly (dcode, billstyle, date, period, dcid, scid, ccid, red_Z, qty, total, agitotal, cbtotal, "
                           "CJ_total, FamB) VALUES (%1, 11, '%2', 1, '%3', '%4', '0000000001', 'F', %5, %6, %6, 0, %6, 'S')")
                .arg(id)
                .arg(date, customer, goods)
                .arg(-qint64(std::llround(qty * 1e8)))
                .arg(-qint64(std::llround(amount * 1e4))));
        return id;
    }
    // A posted bill of one goods row in a store, quantity and amount with
    // their stored sign (a shipment into the shipped store positive).
    qint64 postStoreRow(int billstyle, const QString& date, const QString& customer, const QString& goods, const QString& store, double qty,
                        double amount)
    {
        sql(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, Draft, dcid, Red_Z, RED_ndx, ccid) "
                           "VALUES ('%1', 'FH-TEST', %2, 2, '%3', 'F', 'F', '%4')")
                .arg(date)
                .arg(billstyle)
                .arg(customer, store));
        const qint64 id = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead")).toLongLong();
        m_bills.append(id);
        sql(QStringLiteral("INSERT INTO dly (dcode, billstyle, date, period, dcid, scid, ccid, red_Z, qty, total, agitotal, cbtotal, "
                           "CJ_total, FamB) VALUES (%1, %2, '%3', 1, '%4', '%5', '%6', 'F', %7, %8, %8, 0, %8, 'S')")
                .arg(id)
                .arg(billstyle)
                .arg(date, customer, goods, store)
                .arg(qint64(std::llround(qty * 1e8)))
                .arg(qint64(std::llround(amount * 1e4))));
        return id;
    }
    // What the settlement by bill ("Suc_BB_Adjscx") leaves open of a customer's (a supplier's) bills of a range.
    double openOfBills(const QString& customer, const QString& begin, const QString& end, bool customers = true)
    {
        client::ClientDataSet settled(QStringLiteral("settled"));
        EXPECT_GE(dm().OpenProcData(QStringLiteral("Suc_BB_Adjscx"),
                                    {QStringLiteral("@szdcid"), QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"),
                                     QStringLiteral("@cMode")},
                                    {customer, begin, end, customers ? QStringLiteral("1") : QStringLiteral("0")}, settled),
                  0);
        double open = 0;
        const DataPacket& p = settled.data();
        for (qsizetype r = 0; r < p.rowCount(); ++r)
            open += p.value(r, p.fieldIndex(u"BalanceTotal")).value<Decimal>().toDouble();
        return open;
    }
    // An employee of its own under the root, removed with the fixture.
    QString employee(const QString& id, const QString& name)
    {
        sql(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '00000', 1, 'T%1', '%2')").arg(id, name));
        m_employees.append(id);
        return id;
    }

private:
    void ledger(qint64 id, const Bill& b, char kind, double amount)
    {
        sql(QStringLiteral("INSERT INTO wl_mx (dcode, billstyle, Date, Period, dcid, zcid, proctid, Side, Kind, Amount) "
                           "VALUES (%1, %2, '%3', 1, '%4', '%5', '%6', 'R', '%7', %8)")
                .arg(id)
                .arg(b.billstyle)
                .arg(b.date, b.partner, b.employee, b.department)
                .arg(QLatin1Char(kind))
                .arg(qint64(amount * 10000)));
    }
    QList<qint64> m_bills;
    QStringList m_employees;
};

} // namespace ledra::test
