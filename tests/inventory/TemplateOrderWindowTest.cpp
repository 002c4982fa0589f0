// The template order statistics offscreen against a real server holding
// the demonstration business, on both engines: an assembly template whose
// product is short against its sales orders lists its components with
// their stock and orders (checked against the stock and order rows), the
// available quantity by the formula, what the shortfall needs and what is
// left; the confirmed quantity's rules; one draft per supplier of the
// confirmed rows with their figures; and the refusals before any draft.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TemplateOrders.h"
#include "modules/inventory/TfrmProductAssemble.h"
#include "modules/inventory/TfrmProdureOrderStock.h"

#include <QtWidgets/QLineEdit>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Drives the template order window through one long scenario and tests its component arithmetic
// separately on fixed numbers. The scenario saves an assembly template, stores sales orders until
// the product is short, then opens the window on that data. From there its steps depend on order:
// the window must be queried and the template's row made current before components can be read,
// and suppliers and confirmed quantities must be entered before drafts can be made. Expected
// figures come from SQL on the same database. The constants below are the column kinds by which
// grid cells are read.
constexpr int kTemplateIdKind = 178, kGoodsKind = 13, kAvailableKind = 338, kNeededKind = 340, kLeftKind = 339;
constexpr int kConfirmedKind = 329, kAmountKind = 385, kSupplierKind = 31;

// Supplies the expected values by direct SQL, so the window's figures are compared with numbers it
// did not compute. Quantities are stored as whole numbers with 100000000 to the unit; the two
// quantity helpers divide by 1e8 and return units.
class TemplateOrderWindow : public BillTest {
protected:
    // Returns the first column of at most n rows, in the query's order. A shorter list comes back
    // when the data has fewer rows, so callers check the size before indexing.
    QStringList ids(const QString& query, int n)
    {
        QStringList out;
        db::SqlQuery q(*demo->db, query);
        q.exec();
        while (q.next() && out.size() < n)
            out.append(q.value(0).toString());
        return out;
    }
    double stockOf(const QString& goods)
    {
        // Sums the goods over its stores, leaving out rows with a dcid and stores whose id begins
        // with 99999. COALESCE turns the null sum of a goods without rows into 0.
        return sqlValue(QStringLiteral(
                            "SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND dcid = '' AND ccid NOT LIKE '99999%'"),
                        {goods})
                   .toDouble()
            / 1e8;
    }
    double openOrders(const QString& goods, int style)
    {
        // What is still open is the ordered quantity less the quantity in toqty, both taken
        // without sign: a stored qty of -500000000 with a toqty of -200000000 counts as 3. Callers
        // pass style 150 for purchase orders and 151 for sales orders.
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(ABS(d.qty) - ABS(d.toqty)), 0) FROM cddraftorder d JOIN sd_leadorder h "
                                       "ON h.dcode = d.dcode WHERE d.scid = :p1 AND h.billstyle = :p2 AND h.Draft = 2 "
                                       "AND h.ORDEROVER = 0 AND h.USEROVER = 0"),
                        {goods, style})
                   .toDouble()
            / 1e8;
    }
    // The template's row in the upper grid, made current, with its components listed.
    int openTemplate(inventory::TfrmProdureOrderStock& w, int id)
    {
        for (int r = 1; r <= w.GrdMain->Model().DataRowCount(); ++r)
            if (w.Cell(kTemplateIdKind, r).trimmed() == QString::number(id)) {
                // The row must be current before FillComponents, which takes no row of its own.
                // Rows count from 1, so the -1 for a template that is not listed fails the
                // callers' check for a result above 0.
                w.GrdMain->SetCurrentRow(r);
                w.FillComponents();
                return r;
            }
        return -1;
    }
};

TEST_P(TemplateOrderWindow, AShortTemplateListsWhatItsComponentsHaveNeedAndLeaveAndDraftsPerSupplier)
{
    // The first goods becomes the product, the other two its components, so component i is g[i +
    // 1] throughout.
    const QStringList g =
        ids(QStringLiteral("SELECT dataid FROM gtion WHERE child = 0 AND deled = 0 AND dataid LIKE '00000%' ORDER BY dataid"), 3);
    ASSERT_EQ(g.size(), 3);
    const QStringList suppliers =
        ids(QStringLiteral("SELECT dataid FROM ction WHERE child = 0 AND deled = 0 AND dataid <> '00000' ORDER BY dataid"), 2);
    ASSERT_EQ(suppliers.size(), 2);
    const QString store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000'")).toString();
    inventory::TfrmProductAssembleDetail editor(dm(), 1, 0, QString(), QString(), QString());
    editor.edtTempUserCode->setText(QStringLiteral("MBDD-01"));
    editor.edtTempName->setText(QStringLiteral("订单套装"));
    editor.SetProduct(g[0], QStringLiteral("套装"));
    editor.SetComponent(1, g[1], QStringLiteral("部件一"), QStringLiteral("2"));
    editor.SetComponent(2, g[2], QStringLiteral("部件二"), QStringLiteral("1"));
    ASSERT_TRUE(editor.btnSaveClick()) << messages.all().toStdString();
    const int id = editor.TemplateId();
    // Sales orders of the product beyond its stock: a shortfall the components must cover.
    const double productStock = stockOf(g[0]);
    int orders = 0;
    // Adds one sales order per round until open orders exceed the stock by more than 2; with a
    // stock of 10 it stops once they pass 12. The limit of 200 keeps the loop finite, and the
    // counter gives each order its own number.
    while (openOrders(g[0], 151) <= productStock + 2 && orders < 200)
        ASSERT_GT(storedSalesOrder(QStringLiteral("MBDD-%1").arg(++orders), g[0]), 0) << messages.all().toStdString();
    const double shortfall = openOrders(g[0], 151) - productStock;
    ASSERT_GT(shortfall, 0);

    forms::TConditions c;
    c.set(btPtype, QStringLiteral("00000"));
    c.set(btDateBegin, QStringLiteral("2000-01-01"));
    c.set(btDateEnd, dm().login().LoginDateText);
    inventory::TfrmProdureOrderStock w(dm(), c);
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    ASSERT_GT(openTemplate(w, id), 0);
    const QList<inventory::TemplateComponent>& parts = w.Components();
    ASSERT_EQ(parts.size(), 2);
    const auto& down = w.Down_GenGrid->Model();
    EXPECT_TRUE(w.Down_GenGrid->FieldListAll().join(u',').contains(u"模板所需数量"));
    for (int i = 0; i < 2; ++i) {
        const QString goods = g[i + 1];
        const double perUnit = i == 0 ? 2 : 1;
        // The formula in force before any edit: stock plus purchase orders less sales orders. With
        // a shortfall of 4, the first component (2 per unit) needs 8 and the second needs 4.
        const double available = stockOf(goods) + openOrders(goods, 150) - openOrders(goods, 151);
        EXPECT_EQ(parts[i].goods, goods);
        EXPECT_DOUBLE_EQ(parts[i].perUnit, perUnit);
        EXPECT_NEAR(parts[i].available, available, 1e-4);
        EXPECT_NEAR(parts[i].required, shortfall * perUnit, 1e-4);
        EXPECT_NEAR(parts[i].remaining, available - shortfall * perUnit, 1e-4);
        EXPECT_EQ(down.GetDataCell(kGoodsKind, i + 1).trimmed(), goods);
        EXPECT_NEAR(down.GetDataCell(kAvailableKind, i + 1).toDouble(), available, 1e-4);
        EXPECT_NEAR(down.GetDataCell(kNeededKind, i + 1).toDouble(), shortfall * perUnit, 1e-4);
        EXPECT_NEAR(down.GetDataCell(kLeftKind, i + 1).toDouble(), available - shortfall * perUnit, 1e-4);
    }

    // The formula edited to stock less sales-ordered; the editor offers the three names.
    w.editExpression = [](const QStringList& items, QString& formula) {
        // Stands in for the formula dialog: the new text goes back through the reference, and true
        // accepts it.
        EXPECT_EQ(items.size(), 3);
        formula = QStringLiteral("账面库存数量-销售订货数量");
        return true;
    };
    w.btnCalFieldClick();
    // Lists the components again so that the value read next follows the edited formula, in which
    // purchase orders no longer count.
    ASSERT_GT(openTemplate(w, id), 0);
    EXPECT_NEAR(w.Components()[0].available, stockOf(g[1]) - openOrders(g[1], 151), 1e-4);

    // Nothing confirmed: refused before any draft.
    const int draftsBefore = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 1")).toInt();
    // These answers replace the prompts for the warehouse, the draft kind and the confirmation.
    // The question's text is kept so its supplier and draft counts can be checked later.
    w.askStore = [&] { return store; };
    w.askDraftKind = [] { return 2; };
    QString question;
    w.confirm = [&](const QString& q) {
        question = q;
        return true;
    };
    messages.shown.clear();
    EXPECT_EQ(w.GenerateDrafts(), -1);
    EXPECT_TRUE(messages.contains(u"请确保至少一行数据的“供应商全名”和“确认数量”不同时为空。")) << messages.all().toStdString();

    // The suppliers picked by "修改", the quantities confirmed; a too long one is refused.
    for (int row = 1; row <= 2; ++row) {
        // The supplier goes to the current row, so the row is selected before the click. Each
        // round installs a new picker holding its own row number, giving the two rows different
        // suppliers.
        w.Down_GenGrid->SetCurrentRow(row);
        w.pickSupplier = [&, row](QString& pid, QString& name) {
            pid = suppliers[row - 1];
            name = QStringLiteral("供应商%1").arg(row);
            return true;
        };
        w.btnModifySupplierClick();
        EXPECT_EQ(down.GetDataCell(kSupplierKind, row), QStringLiteral("供应商%1").arg(row));
    }
    // Eleven digits are accepted into the cell here; the refusal comes only when drafts are
    // generated.
    w.SetConfirmed(1, QStringLiteral("12345678901"));
    messages.shown.clear();
    EXPECT_EQ(w.GenerateDrafts(), -1);
    EXPECT_TRUE(messages.contains(u"数量超出范围，请输入正确的确认数量！"));
    // A negative quantity is turned into 0 as it is set, while an empty one leaves the amount
    // empty too.
    w.SetConfirmed(1, QStringLiteral("-1"));
    EXPECT_EQ(down.GetDataCell(kConfirmedKind, 1), u"0");
    w.SetConfirmed(1, QString());
    EXPECT_TRUE(down.GetDataCell(kAmountKind, 1).trimmed().isEmpty());
    w.SetConfirmed(1, QStringLiteral("5"));
    w.SetConfirmed(2, QStringLiteral("3"));
    EXPECT_NEAR(down.GetDataCell(kAmountKind, 1).toDouble(), 5 * w.Components()[0].price, 1e-4);

    // Two rows with different suppliers give two drafts, and the return value is the number made,
    // against -1 for a refusal.
    ASSERT_EQ(w.GenerateDrafts(), 2) << messages.all().toStdString();
    EXPECT_TRUE(question.startsWith(u"表格中有2家供应商，系统将尝试生成2张进货订单草稿。")) << question.toStdString();
    EXPECT_TRUE(messages.contains(u"总共有2张草稿成功生成，请检查。"));
    // Our own reading of the drafts: one per supplier, type 150, the summary, the row's figures.
    for (int i = 0; i < 2; ++i) {
        // The draft may lie in either header table, so the one holding a type 150 draft for this
        // supplier is looked up first.
        const QString table = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 1 AND dcid = :p1 AND billstyle = 150"),
                                       {suppliers[i]})
                                  .toInt()
                > 0
            ? QStringLiteral("sd_lead")
            : QStringLiteral("sd_leadorder");
        // The highest dcode picks the newest draft. With no match MAX yields null, which reads as
        // 0 and fails the check below.
        const int draft =
            sqlValue(QStringLiteral("SELECT MAX(dcode) FROM %1 WHERE Draft = 1 AND dcid = :p1 AND billstyle = 150").arg(table),
                     {suppliers[i]})
                .toInt();
        ASSERT_GT(draft, 0) << i;
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT ZY FROM %1 WHERE dcode = :p1").arg(table), {draft}).toString(),
                  u"模板订单统计生成的进货订单草稿");
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT ccid FROM %1 WHERE dcode = :p1").arg(table), {draft}).toString(), store);
        // The detail table must match the header table: cddraft goes with sd_lead, cddraftorder
        // with sd_leadorder.
        const QString rows = table == u"sd_lead" ? QStringLiteral("cddraft") : QStringLiteral("cddraftorder");
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dcode = :p1 AND scid <> ''").arg(rows), {draft}).toInt(), 1);
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT scid FROM %1 WHERE dcode = :p1 AND scid <> ''").arg(rows), {draft}).toString(), g[i + 1]);
        // Confirmed 5 and 3 are stored as 500000000 and 300000000.
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT qty FROM %1 WHERE dcode = :p1 AND scid <> ''").arg(rows), {draft}).toLongLong(),
                  (i == 0 ? 5 : 3) * 100000000LL);
    }
    (void)draftsBefore;
}

// The component rules without a window: a template that is not short shows
// remaining = available; a shortfall of 3 with 2 per unit needs 6.
TEST(TemplateOrderRules, AvailableNeededAndLeftFollowTheFormulaAndTheShortfall)
{
    // A negative computed value is the product's shortfall; 0 or more needs nothing. With the
    // inputs below, the formulas give 10 + 5 - 3 = 12, 10 - 3 = 7 and (10 + 5) * 2 = 30, the last
    // showing that brackets are honoured. In the third case 7 less the needed 6 leaves 1.
    const struct {
        double computed;
        const char16_t* formula;
        double available, required, remaining;
    } cases[] = {
        {5, u"账面库存数量+进货订货数量-销售订货数量", 12, 0, 12},
        {-3, u"账面库存数量+进货订货数量-销售订货数量", 12, 6, 6},
        {-3, u"账面库存数量-销售订货数量", 7, 6, 1},
        {0, u"(账面库存数量+进货订货数量)*2", 30, 0, 30},
    };
    for (const auto& c : cases) {
        // A new component for each case keeps one case's results out of the next.
        QList<inventory::TemplateComponent> parts(1);
        parts[0].perUnit = 2;
        parts[0].stock = 10;
        parts[0].purchaseOrdered = 5;
        parts[0].salesOrdered = 3;
        inventory::computeComponents(parts, c.computed, QString::fromUtf16(c.formula));
        EXPECT_DOUBLE_EQ(parts[0].available, c.available) << QString::fromUtf16(c.formula).toStdString();
        EXPECT_DOUBLE_EQ(parts[0].required, c.required);
        EXPECT_DOUBLE_EQ(parts[0].remaining, c.remaining);
    }
}

// Runs the window scenario once per engine; the rules test above is a plain TEST and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, TemplateOrderWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
