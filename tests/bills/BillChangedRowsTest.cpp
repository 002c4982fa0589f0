// The change list of a reopened posted bill: the rows on screen against the
// rows as they were loaded, marked 'M', 'D' and 'N'.
#include "modules/bills/BillRows.h"

#include <gtest/gtest.h>

using namespace ledra::bills;

namespace {

// One bill line in short form. A row given only goods and quantity, such as {"X", 4}, keeps stored
// id 0, which marks it as entered on screen and not loaded.
struct Row {
    const char* goods;
    double qty;
    int stored = 0; // the stored row's id (loaded rows, and rows shown from them)
    const char* date = "2026-12-01";
    double agi = 1;
};

void fill(TBillDetailDatas& list, const std::vector<Row>& rows, bool loaded)
{
    for (const Row& r : rows) {
        TBillDetailData* d = list.Add();
        d->Date = QString::fromLatin1(r.date);
        d->scid = QString::fromLatin1(r.goods);
        d->ccid = QStringLiteral("0000000001");
        // Stored rows of an issue carry the stock sign; the screen does not.
        d->Qty = loaded ? -r.qty : r.qty;
        // The amounts follow the quantity but not agi, so a case that changes only agi differs
        // from its loaded row in that one field.
        d->Total = d->CJ_Total = d->agiTotal = r.qty * 2;
        d->agi = r.agi;
        // Loaded and shown rows differ here on purpose: the unchanged case expects an empty list,
        // so neither this nor the sign of Qty may count as a change.
        d->Unit = loaded ? 1 : 0;
        d->originaldj_jlid = r.stored;
    }
}

// "M:goods:qty@stored" per change, in order.
QStringList changes(int billstyle, const std::vector<Row>& loadedRows, const std::vector<Row>& currentRows, int source = 0)
{
    TBillDetailDatas loaded, current, out;
    fill(loaded, loadedRows, true);
    fill(current, currentRows, false);
    GetChangedDetails(billstyle, source, false, loaded, current, out);
    QStringList texts;
    for (int i = 0; i < out.Count(); ++i) {
        const TBillDetailData* d = out.Items(i);
        // The absolute value lets rows taken from the signed loaded list and from the unsigned
        // screen list be written alike.
        texts.append(QStringLiteral("%1:%2:%3@%4").arg(QChar(d->symbol)).arg(d->scid).arg(std::abs(d->Qty)).arg(d->originaldj_jlid));
    }
    return texts;
}

} // namespace

TEST(BillChangedRows, OnlyTheRowsThatDifferAreSentWithTheirMarks)
{
    const std::vector<Row> loaded = {{"A", 1, 11}, {"B", 2, 12}, {"C", 3, 13}};
    struct Case {
        const char* what;
        int billstyle;
        std::vector<Row> current;
        std::vector<const char*> expected;
    };
    // The expected lists show matching by position. With X inserted, position 2 holds X against
    // stored B, giving D for B and N for X; position 3 holds B against C, giving another pair; C
    // then stands past the loaded rows and comes as N with id 0. The same goods with a new
    // quantity gives a single M, while a new date gives D and N for each row.
    const std::vector<Case> cases = {
        {"nothing changed", 11, {{"A", 1, 11}, {"B", 2, 12}, {"C", 3, 13}}, {}},
        {"the quantity of row 2", 11, {{"A", 1, 11}, {"B", 5, 12}, {"C", 3, 13}}, {"M:B:5@12"}},
        {"a row inserted before row 2",
         34,
         {{"A", 1, 11}, {"X", 4}, {"B", 2, 12}, {"C", 3, 13}},
         {"D:B:2@12", "N:X:4@12", "D:C:3@13", "N:B:2@12", "N:C:3@0"}},
        {"the last row deleted", 11, {{"A", 1, 11}, {"B", 2, 12}}, {"D:C:3@13"}},
        {"the bill date changed",
         11,
         {{"A", 1, 11, "2026-12-02"}, {"B", 2, 12, "2026-12-02"}, {"C", 3, 13, "2026-12-02"}},
         {"D:A:1@11", "N:A:1@11", "D:B:2@12", "N:B:2@12", "D:C:3@13", "N:C:3@13"}},
        {"a loss report's discount alone", 9, {{"A", 1, 11, "2026-12-01", 0.9}, {"B", 2, 12}, {"C", 3, 13}}, {}},
        {"a sale's discount", 11, {{"A", 1, 11, "2026-12-01", 0.9}, {"B", 2, 12}, {"C", 3, 13}}, {"M:A:1@11"}},
        {"a type sent whole", 17, {{"A", 1, 11}, {"B", 2, 12}}, {"N:A:1@0", "N:B:2@0"}},
    };
    for (const Case& c : cases) {
        QStringList expected;
        for (const char* e : c.expected)
            expected.append(QString::fromLatin1(e));
        // The lists are compared in order, so a D must come before the N that replaces it.
        EXPECT_EQ(changes(c.billstyle, c.billstyle == 9 ? std::vector<Row>{{"A", 1, 11}, {"B", 2, 12}, {"C", 3, 13}} : loaded, c.current),
                  expected)
            << c.what;
    }
}
