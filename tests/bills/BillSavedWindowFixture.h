#pragma once

#include "BillFixture.h"

#include "modules/bills/TfrmBillParent.h"

#include <QtCore/QPointer>

// Bill windows whose saved bill stays on screen (option 21 off), a goods
// item no bill has moved yet, and layout changes of the account set that
// are set back after the test.
namespace ledra::test {

class BillSavedWindowTest : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        option21 = dm().SysOption(21);
        dm().tables().setSysOption(21, false);
        goods = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid <> '00000'"
                                        " AND dataid NOT IN (SELECT scid FROM dly) AND dataid NOT IN (SELECT scid FROM cddraft)"
                                        " AND dataid NOT IN (SELECT scid FROM qsckgoods)"))
                    .toString();
        ASSERT_FALSE(goods.isEmpty());
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        dm().tables().setSysOption(21, option21);
        for (const QPointer<bills::TfrmBillParent>& w : windows)
            delete w.data();
        for (const QString& statement : undo)
            sql(statement);
    }
    // A layout change, set back by `back` after the test.
    void changeLayout(const QString& statement, const QString& back)
    {
        sql(back);
        sql(statement);
        undo.prepend(back);
    }
    // A new bill window of the type, closed after the test.
    bills::TfrmBillParent* newBill(int billstyle)
    {
        bills::TfrmBillParent* w = bills::NewBill(dm(), billstyle);
        windows.append(w);
        return w;
    }
    bills::TfrmBillParent* track(bills::TfrmBillParent* w)
    {
        windows.append(w);
        return w;
    }

    // One row of a bill stored by `postedBill`.
    struct StoredRow {
        QString goods;
        double qty = 0;
        int unit = 1;
        QString batch, madeOn;
    };
    // A bill of the type posted through the storage calls as the window
    // posts it, from the supplier 0000000007 into store 0000000003, one row
    // per line at 5.00; its code.
    int postedBill(int style, const QList<StoredRow>& lines)
    {
        bills::TBillTitleData title;
        title.Date = dm().login().LoginDateText;
        title.Number = QStringLiteral("POSTED-%1-%2").arg(style).arg(++numbered);
        title.billstyle = style;
        title.dcid = QStringLiteral("0000000007");
        title.ccid = QStringLiteral("0000000003");
        title.ZDR = dm().login().LoginOperatorId;
        bills::TBillDetailDatas rows;
        for (const StoredRow& line : lines) {
            title.dTotal += line.qty * 5;
            bills::TBillDetailData* r = rows.Add();
            r->billstyle = style;
            r->Date = title.Date;
            r->dcid = title.dcid;
            r->ccid = title.ccid;
            r->scid = line.goods;
            r->Red_Z = QStringLiteral("F");
            r->Unit = line.unit;
            r->Qty = line.qty;
            r->SP_PH = line.batch;
            r->SC_RQ = line.madeOn;
            r->Price = r->agiPrice = r->HS_Price = 5;
            r->Total = r->agiTotal = r->CJ_Total = line.qty * 5;
            r->agi = 1;
        }
        controls::TParams out;
        return bills::SaveBill(bills::processBillOf(dm()), false, title, rows, nullptr, QVariantList{0, style, QString(), QString()}, &out);
    }
    // The goods get the units `first` and `second` (`rate` of the first in
    // one of the second) for the test.
    void giveUnits(const QString& id, const QString& first, const QString& second, double rate)
    {
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT unit_mc1, unit_mc2, Unit_pec1 FROM gtion WHERE dataid = :p1"));
        q.bind(QStringLiteral("p1"), id);
        q.exec();
        ASSERT_TRUE(q.next());
        undo.prepend(QStringLiteral("UPDATE gtion SET unit_mc1 = '%1', unit_mc2 = '%2', Unit_pec1 = %3 WHERE dataid = '%4'")
                         .arg(q.text(0), q.text(1), q.value(2).toString().isEmpty() ? QStringLiteral("NULL") : q.value(2).toString(), id));
        sql(QStringLiteral("UPDATE gtion SET unit_mc1 = '%1', unit_mc2 = '%2', Unit_pec1 = %3 WHERE dataid = '%4'")
                .arg(first, second)
                .arg(qint64(rate * 1e8))
                .arg(id));
    }

    bool option21 = false;
    int numbered = 0;
    QString goods;
    QStringList undo;
    QList<QPointer<bills::TfrmBillParent>> windows;
};

} // namespace ledra::test
