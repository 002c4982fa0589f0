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

    bool option21 = false;
    QString goods;
    QStringList undo;
    QList<QPointer<bills::TfrmBillParent>> windows;
};

} // namespace ledra::test
