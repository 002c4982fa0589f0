// The fee item picker, the price tracking window and the product code sets
// offscreen against a real server: what each refuses with which message,
// what a change leaves in the account set and what the windows list after.
#include "basedata/BaseDataFixture.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/TfrmGetCustomPrice.h"
#include "modules/basedata/TfrmGetPUserCode.h"
#include "modules/basedata/TfrmSelectFeeItem.h"

#include <QtWidgets/QCheckBox>

using namespace ledra;
using namespace ledra::basedata;

namespace {

const QString kPen = QStringLiteral("0000079101");
const QString kStationery = QStringLiteral("0000079100");
const QString kCustomer = QStringLiteral("0000079201");
const QString kSupplier = QStringLiteral("0000079202");

class PriceTracksAndFeeItems : public test::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        sql(u"DELETE FROM Price"_qs);
        sql(u"DELETE FROM Xb_spcode"_qs);
        sql(u"DELETE FROM J_Fyzu_lx"_qs);
        sql(u"DELETE FROM gtion WHERE dataid LIKE '00000791%'"_qs);
        sql(u"DELETE FROM ction WHERE dataid LIKE '00000792%'"_qs);
        sql(u"INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, GoodsProp) VALUES "
            "('0000079100', '00000', 1, 1, 'W1', '文具', '00001'), ('0000079101', '0000079100', 2, 0, 'W101', '中性笔', '00001')"_qs);
        sql(u"INSERT INTO ction (dataid, Pid, Lel, child, deled, if_KH, ACode, wh_mc) VALUES "
            "('0000079201', '00000', 1, 0, 0, 1, 'K01', '客户甲'), ('0000079202', '00000', 1, 0, 0, 0, 'G01', '供应商乙')"_qs);
    }
    qint64 count(const QString& table) { return sqlValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong(); }
};

// The grid's text of a column by caption in a view row.
QString cellOf(controls::TGeneralGrid* grid, const char16_t* caption, int row)
{
    const auto& g = grid->Model();
    return g.GetCell(g.KindOfCaption(QStringView(caption)), row).trimmed();
}

} // namespace

TEST_F(PriceTracksAndFeeItems, FeeItemsAreAddedInTheEditBoxAndAUsedOneIsNeitherChangedNorDeleted)
{
    TfrmSelectFeeItem w(dm(), kPurchaseFeeBill);
    w.reload();
    EXPECT_EQ(w.rowCount(), 0);
    // 新增 through the condition box: code, name, the tax box ticked to start with.
    bool taxTicked = false;
    test::whenModal<forms::TfrmCondBox>([&](forms::TfrmCondBox& box) {
        ASSERT_EQ(box.createdControls().size(), 3);
        auto* code = dynamic_cast<controls::TCustomLabelBtnEdit*>(box.createdControls().at(0));
        auto* name = dynamic_cast<controls::TCustomLabelBtnEdit*>(box.createdControls().at(1));
        auto* tax = qobject_cast<QCheckBox*>(box.createdControls().at(2));
        ASSERT_TRUE(code && name && tax);
        taxTicked = tax->isChecked();
        code->SetText(u"01"_qs);
        name->SetText(u"运费"_qs);
        box.btnOKClick();
    });
    w.addClicked();
    EXPECT_TRUE(taxTicked);
    ASSERT_EQ(w.rowCount(), 1);
    EXPECT_EQ(cellOf(w.MainGrid, u"是否", 1), u"T");

    // The rest through the dialog's hook: a clash is refused with message 2276 and nothing is added.
    QList<std::pair<QString, bool>> entries{{u"保险费"_qs, false}, {u"运费"_qs, false}};
    QString nextCode = u"02"_qs;
    w.askItem = [&](forms::TConditions& c) {
        const auto e = entries.takeFirst();
        c.set(btCustom01, nextCode);
        c.set(btCustom02, e.first);
        c.set(btCustom03, e.second);
        return true;
    };
    w.addClicked();
    nextCode = u"03"_qs;
    w.addClicked();
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2276).replace(u"%s"_qs, u"运费"_qs));
    EXPECT_EQ(count(u"J_Fyzu_lx"_qs), 2);
    ASSERT_EQ(w.rowCount(), 2);

    // Choosing hands back the code, name, tax flag (1 only for "T") and id.
    const qint64 insuranceId = sqlValue(u"SELECT dataid FROM J_Fyzu_lx WHERE acode = '02'"_qs).toLongLong();
    for (int row : {1, 2}) {
        w.MainGrid->SetCurrentRow(row);
        w.btnSelected->click();
        const bool insurance = w.Conditions.text(btCustom01) == u"02";
        EXPECT_EQ(w.Conditions.integer(btCustom03), insurance ? 0 : 1) << row;
        if (insurance) {
            EXPECT_EQ(w.Conditions.value(btCustom04).toLongLong(), insuranceId);
        }
    }

    // A fee bill's row names the freight: the change stops before its dialog, the delete after the question.
    sql(u"CREATE TABLE IF NOT EXISTS J_FYtoMx (dcode BIGINT NOT NULL DEFAULT 0, feeitem_id BIGINT NOT NULL DEFAULT 0)"_qs);
    sql(QStringLiteral("DELETE FROM J_FYtoMx"));
    sql(QStringLiteral("INSERT INTO J_FYtoMx (dcode, feeitem_id) SELECT 1, dataid FROM J_Fyzu_lx WHERE acode = '01'"));
    auto rowOf = [&](const char16_t* code) {
        for (int r = 1; r <= w.rowCount(); ++r)
            if (cellOf(w.MainGrid, u"字符串1", r) == QStringView(code))
                return r;
        return 0;
    };
    bool asked = false;
    w.askItem = [&](forms::TConditions&) { return asked = true; };
    w.MainGrid->SetCurrentRow(rowOf(u"01"));
    w.modifyClicked();
    EXPECT_FALSE(asked);
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2278).replace(u"%s"_qs, u"运费"_qs));
    messages.answers = {forms::mrYes};
    w.deleteClicked();
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2277).replace(u"%s"_qs, u"运费"_qs));
    // The unused one: No keeps it, Yes deletes it.
    w.MainGrid->SetCurrentRow(rowOf(u"02"));
    messages.answers = {forms::mrNo};
    w.deleteClicked();
    EXPECT_EQ(count(u"J_Fyzu_lx"_qs), 2);
    messages.answers = {forms::mrYes};
    w.deleteClicked();
    EXPECT_EQ(count(u"J_Fyzu_lx"_qs), 1);
    EXPECT_EQ(w.rowCount(), 1);
    sql(QStringLiteral("DELETE FROM J_FYtoMx"));
}

TEST_F(PriceTracksAndFeeItems, TracksAreAddedOnlyForAPartnerAndAProductAndTheirDiscountStaysBelowTen)
{
    auto* w = new TfrmGetCustomPrice(dm());
    PriceTracking& t = w->tracking();
    // The filter dialog: whatever the test puts into partner and product.
    QString partner = forms::kAllRecordsId, product = forms::kAllRecordsId;
    QString discount;
    t.ask = [&](forms::TConditions& c, const forms::TCondition& set) {
        if (set.TitleNo == 1205) {
            EXPECT_EQ(c.text(btBtype), kCustomer);
            EXPECT_TRUE(set.Items.at(2).Disabled); // a customer's track has no purchase price
            c.set(btLastSaleDiscount, discount);
            c.set(btLastSalePrice, u"3.5"_qs);
            return true;
        }
        c.set(btBtype, partner);
        c.set(btPtype, product);
        return true;
    };
    ASSERT_TRUE(t.askFilter());
    EXPECT_EQ(w->MainGrid->Model().DataRowCount(), 0);

    // No partner or no product: the server messages, nothing stored.
    product = kPen;
    t.add();
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2268));
    partner = kCustomer;
    product = forms::kAllRecordsId;
    t.add();
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2269));
    EXPECT_EQ(count(u"Price"_qs), 0);
    product = kPen;
    t.add();
    partner = kSupplier;
    t.add();
    EXPECT_EQ(count(u"Price"_qs), 2);
    ASSERT_EQ(w->MainGrid->Model().DataRowCount(), 2);
    EXPECT_EQ(t.partnerFilter, forms::kAllRecordsId); // listed with both filters open

    // The customer's track: a discount of 10 is refused, 9.99 is stored.
    int customerRow = 0;
    for (int r = 1; r <= 2; ++r)
        if (cellOf(w->MainGrid, u"单位ID", r) == kCustomer)
            customerRow = r;
    ASSERT_GT(customerRow, 0);
    w->MainGrid->SetCurrentRow(customerRow);
    ASSERT_TRUE(w->currentRow());
    EXPECT_EQ(w->currentRow()->clientType, 1);
    discount = u"10"_qs;
    t.edit(w->currentRow());
    EXPECT_EQ(messages.last(), u"商品销售折扣或进货折扣不能大于10!"_qs);
    discount = u"9.99"_qs;
    t.edit(w->currentRow());
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT agi FROM Price WHERE dcid = '%1'").arg(kCustomer)).toLongLong(), 999000000);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT xsprice FROM Price WHERE dcid = '%1'").arg(kCustomer)).toLongLong(), 350000000);
    EXPECT_EQ(w->Conditions.text(btCMode), u"R");

    // The class delete by partner removes the partner's tracks and lists with empty filters.
    w->MainGrid->SetCurrentRow(customerRow);
    t.chooseOne = [](const QString&, const QList<int>& choices) {
        EXPECT_EQ(choices, (QList<int>{2856, 2857}));
        return 2;
    };
    QString question;
    t.confirm = [&](const QString& q) {
        question = q;
        return true;
    };
    const auto row = w->currentRow();
    t.removeClass(row);
    EXPECT_EQ(question, u"删除客户甲这一类客户？"_qs);
    EXPECT_EQ(count(u"Price"_qs), 1);
    EXPECT_EQ(t.partnerFilter, QString());
    EXPECT_EQ(w->MainGrid->Model().DataRowCount(), 1);
    w->close();
}

TEST_F(PriceTracksAndFeeItems, CodeSetsGoDownAndUpTheTreeAndKeepThePartnersOwnCode)
{
    auto* w = new TfrmGetPUserCode(dm());
    ProductCodeSets& s = w->codeSets();
    s.partnerChosen(kCustomer);
    auto rowWith = [&](const QString& id) {
        for (int r = 1; r <= w->MainGrid->Model().DataRowCount(); ++r)
            if (cellOf(w->MainGrid, u"ID号", r) == id)
                return r;
        return 0;
    };
    ASSERT_GT(rowWith(kStationery), 0);
    w->MainGrid->SetCurrentRow(rowWith(kStationery));
    s.open(w->currentRow());
    EXPECT_EQ(s.shownClass(), kStationery);
    ASSERT_EQ(w->MainGrid->Model().DataRowCount(), 1);
    w->MainGrid->SetCurrentRow(1);

    // The first change starts from the product's own code; the second from the partner's, the own code proposed.
    QStringList starts;
    s.editCode = [&](forms::TConditions& c) {
        starts << c.text(btCustom10) + u'/' + c.text(btUserCode);
        c.set(btUserCode, u"KH-%1"_qs.arg(starts.size()));
        return true;
    };
    s.modify(w->currentRow());
    EXPECT_EQ(cellOf(w->MainGrid, u"职员编号", 1), u"KH-1");
    s.modify(w->currentRow());
    EXPECT_EQ(starts, (QStringList{u"W101/"_qs, u"KH-1/W101"_qs}));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT UserCode FROM Xb_spcode WHERE dcid = '%1'").arg(kCustomer)).toString(), u"KH-2");
    // The level shown stays the class, with the list mode back.
    EXPECT_EQ(s.shownClass(), kStationery);
    EXPECT_EQ(w->Conditions.text(btCMode), u"S");

    // 退出 at a class goes up; at the top it closes.
    EXPECT_FALSE(s.exitClicked());
    EXPECT_EQ(s.shownClass(), forms::kAllRecordsId);
    EXPECT_GT(rowWith(kStationery), 0);
    EXPECT_TRUE(s.exitClicked());
    w->close();
}
