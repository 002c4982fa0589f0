/*
 * Fills the open bill from other records: production tasks, material rows, or the header, rows,
 * batches and serials of another bill. The three ways share one path, in which layoutFields
 * matches the layout's columns to the record fields once, writeLayoutRow copies a record, further
 * cells are set on top, and the grid is rendered once at the end. Tasks and materials replace the
 * main grid's content, while rows of another bill are generally added behind those present. Cells
 * 172 and 173 remember the source row, which is how a repeated copy finds what it has already
 * brought.
 */
#include "modules/bills/BillCopy.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "protocol/client/ServerConnection.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/BillKindNames.h"
#include "common/routines/NumberParsers.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "session/messages/Messages.h"
#include "modules/bills/BillDocument.h"
#include "modules/bills/BillLoader.h"
#include "modules/bills/BillTypeSets.h"

#include <QtCore/QHash>

#include <cmath>
#include <tuple>

namespace ledra::bills {
namespace {

using billgrid::GeneralWGridModel;
using client::ClientDataSet;
using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

constexpr int kUnitNameKind = 6, kSecondUnitNameKind = 7, kUnitRatioKind = 11;
// Together these two cells identify a source row. LoadRowsFromBill stores them negated when the
// source is an order.
constexpr int kSourceBillKind = 172;
constexpr int kSourceRowKind = 173;

// The grid row already holding the link, or 0.
int copiedRow(const GeneralWGridModel& grid, const QString& bill, const QString& row)
{
    // Row 0 is the title row, which frees 0 to mean "not found". The comparison is on text, so the
    // caller has to build its link exactly as it was stored.
    for (int r = 1; r < grid.RowCount(); ++r)
        if (grid.GetDataCell(kSourceBillKind, r).trimmed() == bill && grid.GetDataCell(kSourceRowKind, r).trimmed() == row)
            return r;
    return 0;
}

// Goods, warehouse and serial make a line unique; partner and quantity are not compared. It serves
// serial lines only, as two batch lines may well be alike.
bool hasLine(const QList<BillDocument::SideLine>& lines, const QString& goods, const QString& store, const QString& serial)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const BillDocument::SideLine& l) { return l[4] == goods && l[5] == store && l[7] == serial; });
}

// A sale (11, 151) copied from another bill: the gathering date from the
// partner's collection term (days after the log-in date) and, with option
// 26, the partner's receivable in custom field 4.
void takePartnerTerms(client::TdmClient& dm, BillDocument& doc, const QString& partner)
{
    // Without a partner there is no term to count from, so the date is cleared and custom field 4
    // stays as it is.
    if (partner.isEmpty()) {
        doc.setHeadValue(hfGatheringDate, QString());
        return;
    }
    ClientDataSet row;
    const bool read = dm.OpenSQLData(QStringLiteral("BillCopy.PartnerTerms"), row, {{QStringLiteral("id"), partner}});
    if (read) {
        row.first();
        // A term of 30 days puts the date 30 days after the log-in date, which need not be the
        // bill's own date.
        doc.setHeadValue(hfGatheringDate,
                         dm.login().LoginDate.addDays(row.fieldByName(u"RDate").asInteger()).toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        // A failed lookup only informs the user: the date is cleared and the copy goes on.
        ShowMsg(QStringLiteral("查找客户(%1)的收款期限时出错！").arg(dm.GetParamFullName(5, partner)), QString(), TMsgKind::mkInformation,
                TMsgButton::mbtOK);
        doc.setHeadValue(hfGatheringDate, QString());
    }
    // The -1 marks a receivable that could not be read, which a 0 would not show.
    if (dm.SysOption(26))
        doc.setHeadValue(hfCustom4, read ? RoundTo4Str(row.fieldByName(u"sktotal").asFloat()) : QStringLiteral("-1"));
}

// The grid's current column back to its key column (the name of its
// record) when it stood beside it, so that the copied rows are not entered
// from a neighbouring column.
void returnToKeyColumn(GeneralWGridModel& grid, const GridKey& key)
{
    const int keyColumn = grid.ColumnOfKind(key.nameKind);
    // Moves only from a directly neighbouring column. A key column inside the fixed columns can't
    // be current, and a cursor further away stays where it is.
    if (keyColumn >= grid.FixedCols() && std::abs(grid.GetCurrentCol() - keyColumn) == 1)
        grid.SetCurrentCell(keyColumn, grid.GetCurrentRow());
}

} // namespace

// Finds the first row at or after from whose key cell is blank, adding one row when none is left:
// with 5 rows and 1 to 4 filled it returns 5 and the grid grows to 6. The row is not reserved, so
// a caller that leaves its key blank gets the same row again unless it moves from on.
int nextFreeRow(GeneralWGridModel& grid, int keyKind, int from)
{
    int r = std::max(from, 1);
    while (r < grid.RowCount() && !grid.GetDataCell(keyKind, r).trimmed().isEmpty())
        ++r;
    if (r >= grid.RowCount())
        grid.SetRowCount(r + 1);
    return r;
}

// Returns the number of tasks written. Fewer than ids holds means that some id was not met in the
// order of the records.
int TakeProductionTasks(BillDocument& doc, const client::ClientDataSet& rows, const QVariantList& ids)
{
    GeneralWGridModel& grid = doc.mainGrid();
    grid.ClearData();
    const std::vector<int> fields = BillDocument::layoutFields(doc.layout().Columns, rows);
    const int idField = rows.data().fieldIndex(u"ID");
    const int key = doc.formLayout().main.key.idKind;
    int row = 1, taken = 0;
    for (qsizetype r = 0; r < rows.recordCount() && taken < ids.size(); ++r) {
        // One forward pass serves both lists, so ids must follow the order of the records. With
        // records 5, 7 and 9, the ids 7 and 9 are both taken, but 9 and 7 give only the 9.
        if (rows.data().value(r, idField).toLongLong() != ids.at(taken).toLongLong())
            continue;
        // The row is not moved on by hand: nextFreeRow steps over the one just written because its
        // key cell is now filled.
        row = nextFreeRow(grid, key, row);
        BillDocument::writeLayoutRow(grid, doc.layout().Columns, rows, r, row, fields, false);
        // Here cell 172 holds the task's ID alone. It is set after writeLayoutRow so that a layout
        // column can't replace it.
        grid.SetDataCell(172, row, rows.data().value(r, idField).toString());
        grid.RefreshRow(row);
        ++taken;
    }
    grid.RenderView();
    return taken;
}

int TakeMaterialRows(BillDocument& doc, const client::ClientDataSet& rows)
{
    GeneralWGridModel& grid = doc.mainGrid();
    grid.ClearData();
    const TBillColumns& columns = doc.layout().Columns;
    const std::vector<int> fields = BillDocument::layoutFields(columns, rows);
    const int count = rows.recordCount();
    // One row more than the records, for the title row. The grid only grows; a longer one keeps
    // its blank rows at the end.
    if (grid.RowCount() < count + 1)
        grid.SetRowCount(count + 1);
    for (int r = 0; r < count; ++r) {
        // Record r goes to row r + 1 without a search, since the grid was just cleared. The last
        // argument names columns to leave out, here those with SJ_dq set, as mainSkip does for a
        // copied bill.
        BillDocument::writeLayoutRow(grid, columns, rows, r, r + 1, fields, false, [&](int n) { return columns[size_t(n)].SJ_dq != 0; });
        grid.RefreshRow(r + 1);
    }
    grid.RenderView();
    return count;
}

// Puts columns 30 and 35 of the two bill types to the server. Both calls must return 0, and the
// first other result or server error ends it with false; exceptions of another kind pass through
// to the caller.
bool CheckColumnNumbers(client::TdmClient& dm, int billstyle1, int billstyle2)
{
    const QStringList names{QStringLiteral("@nbillstyle1"), QStringLiteral("@nbillstyle2"), QStringLiteral("@nColNo"),
                            QStringLiteral("@nSJ_dq")};
    try {
        for (const int column : {30, 35})
            if (dm.ExecProc(QStringLiteral("Suc_BJ_djgs;1"), names, {billstyle1, billstyle2, column, 0}) != 0)
                return false;
    } catch (const ServerError&) {
        return false;
    }
    return true;
}

// Copies another bill into doc, either the rows in selected or all of them. Both ways of returning
// false, a failed load and a declined row limit, come before the first write to doc, so a refused
// copy leaves it untouched.
bool LoadRowsFromBill(client::TdmClient& dm, BillDocument& doc, int sourceStyle, int sourceDcode, const std::optional<QSet<int>>& selected)
{
    const int style = doc.billstyle();
    // An order as source changes three things below: how it is loaded, the sign of the links, and
    // that only the quantity still open is copied.
    const bool sourceOrder = inSet(sourceStyle, BillTypeSet::Order);
    const BillFormLayout& form = doc.formLayout();
    const TBills& layout = doc.layout();

    // The partner of the source must be of the kind this bill asks for.
    const HeaderFieldLayout& partnerField = form.head[hfPartner];
    // An unfitting partner does not stop the copy; the partner field is just left blank further
    // down.
    bool partnerFits = true;
    if (partnerField.visible && !dm.CheckBillPartnerKind(sourceDcode, sourceStyle, partnerField.basicType)) {
        partnerFits = false;
        ShowMsg(QStringLiteral("当前单据要求往来单位为[%1]，被选单据的单位不符合条件，因此系统没有引入往来单位信息。")
                    .arg(partnerField.caption.trimmed()),
                QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
    }

    ClientDataSet title(QStringLiteral("cdsTitle")), detail(QStringLiteral("cdsDetail")), serial(QStringLiteral("cdsSerial"));
    // A negative result is a message number with its sign turned: -6053 would show message 6053.
    // If that message is blank, the number itself is shown.
    const int loaded = LoadBill(dm, sourceDcode, sourceStyle, title, detail, serial, sourceOrder);
    if (loaded < 0) {
        const QString text = dm.GetServerMessage(-loaded);
        ShowMsg(text.isEmpty() ? QStringLiteral("单据不能打开（%1）。").arg(loaded) : text, QString(), TMsgKind::mkError,
                TMsgButton::mbtOK);
        return false;
    }
    const DataPacket& rows = detail.data();
    const int usedField = rows.fieldIndex(u"usedtype"), rowIdField = rows.fieldIndex(u"dj_jlid");
    // Not each source delivers the same fields, so a missing one reads as blank here and as 0 in
    // number, without an error.
    auto text = [&](qsizetype r, QStringView name) {
        const int f = rows.fieldIndex(name);
        return f < 0 ? QString() : rows.value(r, f).toString().trimmed();
    };
    auto number = [&](qsizetype r, QStringView name) {
        const int f = rows.fieldIndex(name);
        return f < 0 ? 0.0 : rowNumber(rows.value(r, f));
    };
    // No selection means all rows. An empty selection is something else and chooses none.
    auto chosen = [&](qsizetype r) { return !selected || selected->contains(StrToIntSafe(text(r, u"dj_jlid"))); };

    // The row limit of the account set.
    GeneralWGridModel& main = doc.mainGrid();
    GeneralWGridModel& other = doc.otherGrid();
    const int keyKind = form.main.key.idKind;
    int filled = 0;
    for (int r = 1; r < main.RowCount(); ++r)
        if (!main.GetDataCell(keyKind, r).trimmed().isEmpty())
            ++filled;
    int count = 0;
    // Counts the rows for either grid together, so it is an upper estimate for each of them.
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        if (chosen(r) && (selected || StrToIntSafe(rows.value(r, usedField).toString()) > 0))
            ++count;
    const int maximum = StrToIntSafe(dm.ReadSysValue(QStringLiteral("BillRow")));
    // With a maximum of 50, 45 rows filled and 8 chosen, only 5 places are left and the user is
    // asked.
    if (maximum - filled < count) {
        if (ShowMsg(QStringLiteral("您选择的单据的行数超过了您所配置的最大单据行数（%1），是否继续？").arg(maximum), QString(),
                    TMsgKind::mkWarning, TMsgButton::mbtOK | TMsgButton::mbtCancel)
            != forms::mrOk)
            return false;
        // Once the user agrees, the space is made in one go, with one row extra for the title row.
        // Otherwise nextFreeRow adds rows as they are needed.
        main.SetRowCount(std::max(main.RowCount(), filled + count + 1));
        if (form.other.visible)
            other.SetRowCount(std::max(other.RowCount(), count + 1));
    }
    const bool returnFromSale = (style == 6 || style == 45) && (sourceStyle == 11 || sourceStyle == 34);
    // A return shows the rows of its sale alone, so earlier rows are dropped. This waits until the
    // user can no longer decline.
    if (returnFromSale)
        main.ClearData();

    // The header, through the fields this bill shows.
    auto head = [&](QStringView name) { return title.hasField(name) ? title.fieldByName(name).asString().trimmed() : QString(); };
    // Without a title record the header fields stay as they are, and the notes of the rows below
    // get no source number.
    if (!title.isEmpty()) {
        title.first();
        if (partnerField.visible) {
            doc.setHeadValue(hfPartner, partnerFits ? head(u"dcid") : QString());
            // Reads the partner that was just set, so it must come after it; an unfitting partner
            // arrives blank and clears the gathering date.
            if (style == 11 || style == 151)
                takePartnerTerms(dm, doc, doc.headValue(hfPartner));
        }
        // Type 47 takes over from a transfer the warehouse the goods went to, even if the form
        // hides the field.
        if (style == 47 && inSet(sourceStyle, BillTypeSet::Transfer))
            doc.setHeadValue(hfWarehouse, head(u"ccid2"));
        else if (form.head[hfWarehouse].visible)
            doc.setHeadValue(hfWarehouse, head(u"ccid"));
        for (auto [field, name] :
             {std::pair{hfDepartment, u"proctid"}, {hfEmployee, u"zcid"}, {hfOtherEmployee, u"zcid2"}, {hfWarehouse2, u"ccid2"}})
            if (form.head[size_t(field)].visible)
                doc.setHeadValue(field, head(name));
        // Assembly bills take the two warehouses crosswise. This must follow the plain copies
        // above, which it overwrites.
        if (inSet(style, BillTypeSet::Assembly)) {
            doc.setHeadValue(hfWarehouse2, head(u"ccid"));
            doc.setHeadValue(hfWarehouse, head(u"ccid2"));
        }
        // The custom fields are copied only between bills of the same type.
        if (style == sourceStyle)
            for (int i = 0; i < 4; ++i)
                doc.setHeadValue(hfCustom1 + i, head(QStringLiteral("zdy%1").arg(i + 1)));
        doc.setHeadValue(hfRelationNo, head(u"Number"));
    }
    doc.setSource(sourceDcode, sourceStyle);

    // The rows.
    const bool keepSign = inSet(style, BillTypeSet::SignedAmount) && inSet(sourceStyle, BillTypeSet::SignedAmount);
    // The field positions are looked up once for each layout and reused for all rows.
    const std::vector<int> mainFields = BillDocument::layoutFields(layout.Columns, detail);
    const std::vector<int> otherFields = BillDocument::layoutFields(layout.OtherColumns, detail);
    const bool costColumns = style == 6 || style == 29 || style == 30 || style == 31 || style == 45;
    // Skips the warehouse column for transfers, and columns 33, 34 and 41 unless this bill is one
    // of the types that take them over.
    auto mainSkip = [&](int n) {
        return (n == 0 && inSet(style, BillTypeSet::Transfer)) || (!costColumns && (n == 33 || n == 34 || n == 41));
    };
    auto otherSkip = [](int n) { return n == 33 || n == 34 || n == 41; };
    // Decides whether a row also records its source quantity, the part already taken and a note.
    // Warehouse bills under option 98 are left out.
    const bool remainder = (!inSet(style, BillTypeSet::Warehouse) || !dm.SysOption(98)) && inSet(sourceStyle, BillTypeSet::RemainderSource);
    const QString sourceNumber = title.isEmpty() ? QString() : head(u"Number");
    const bool option33 = dm.SysOption(33);
    const bool warehouseSource = inSet(sourceStyle, BillTypeSet::Warehouse);
    // Remembers the answer for each goods, so the server is asked once even if many rows share it.
    QHash<QString, bool> batchManaged; // goods id: keeps batches
    returnToKeyColumn(main, form.main.key);
    if (form.other.visible)
        returnToKeyColumn(other, form.other.key);
    // Each grid has its own position, since rows for the two can come mixed.
    int nextMain = 1, nextOther = 1;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        if (!chosen(r))
            continue;
        const int used = StrToIntSafe(rows.value(r, usedField).toString());
        const int sign = sourceOrder ? -1 : 1;
        // The sign keeps orders and other bills apart: order 120 links as -120 and can't be
        // mistaken for bill 120.
        const QString linkBill = QString::number(sign * StrToIntSafe(text(r, u"dcode")));
        const QString linkRow = QString::number(sign * StrToIntSafe(rows.value(r, rowIdField).toString()));
        // A row of usedtype 5 from type 11 joins the main grid on types 45 and 47 and goes to the
        // second grid otherwise.
        const bool toMain = used == 1 || (used == 5 && sourceStyle == 11 && (style == 45 || style == 47));
        const bool toOther = !toMain && ((used == 2 && inSet(style, BillTypeSet::Assembly)) || used == 3 || used == 4 || used == 5);
        // On assembly bills usedtype 2 is a goods row of the second grid, so only the other types
        // read it as money.
        if (used == 2 && !toOther) {
            // The money row of the source: its account and amount.
            doc.setHeadValue(hfAccount, text(r, u"acid"));
            doc.setHeadValue(hfAccountTotal, RoundTo4Str(number(r, u"total")));
            continue;
        }
        if (!toMain && !toOther)
            continue;
        // Type 11 receives its second grid rows even while that grid is hidden.
        if (toOther && !form.other.visible && style != 11)
            continue;
        GeneralWGridModel& grid = toMain ? main : other;
        if (copiedRow(grid, linkBill, linkRow) > 0)
            continue; // never copied twice
        // A reference, so moving it on below advances the position of the grid that was chosen.
        int& next = toMain ? nextMain : nextOther;
        const int row = nextFreeRow(grid, toMain ? keyKind : form.other.key.idKind, next);
        next = row + 1;
        // Comes before the single cells below, which correct or add to what the layout copied.
        BillDocument::writeLayoutRow(grid, toMain ? layout.Columns : layout.OtherColumns, detail, r, row, toMain ? mainFields : otherFields,
                                     keepSign, toMain ? std::function<bool(int)>(mainSkip) : std::function<bool(int)>(otherSkip));
        if (style == 11 || style == 34)
            grid.SetDataCell(329, row, QStringLiteral("0"));
        grid.SetDataCell(441, row, QStringLiteral("-9999"));
        // Has to be taken before the unit steps below, which may write another name into cell 6.
        grid.SetDataCell(176, row, grid.GetDataCell(6, row));
        QString unit = text(r, u"unit");
        // With option 33 a source unit of "0" is treated as the first unit.
        if (option33 && unit == u"0")
            unit = QStringLiteral("1");
        if (!unit.isEmpty())
            grid.SetDataCell(442, row, unit);
        // Any unit but "2", a blank one included, counts as the first. BillChecks reads this cell
        // to decide whether a quantity needs the ratio.
        grid.SetDataCell(158, row, unit == u"2" ? QStringLiteral("0") : QStringLiteral("1"));
        // The unit names by the layout's unit column (14): without it a row
        // of the second unit shows the first unit's name, as its quantity is
        // counted in the first unit; with it both names.
        const TBillColumns& cols = toMain ? layout.Columns : layout.OtherColumns;
        if (rows.fieldIndex(u"unit_mc1") >= 0) {
            if (!cols[14].Visible) {
                if (unit == u"2")
                    grid.SetDataCell(kUnitNameKind, row, text(r, u"unit_mc1"));
            } else {
                grid.SetDataCell(kUnitNameKind, row, text(r, u"unit_mc1"));
                grid.SetDataCell(kSecondUnitNameKind, row, text(r, u"unit_mc2"));
            }
        }
        // A field the source lacks leaves the cell as the layout filled it, whereas a blank field
        // blanks it.
        for (auto [kind, name] : {std::pair{12, u"Cbsf"}, {79, u"Rec"}, {81, u"SC_RQ"}, {10, u"SP_PH"}})
            if (rows.fieldIndex(name) >= 0)
                grid.SetDataCell(kind, row, text(r, name));
        grid.SetDataCell(kSourceBillKind, row, linkBill);
        grid.SetDataCell(kSourceRowKind, row, linkRow);
        // A warehouse bill's row copied into another bill brings its batch
        // as a batch line when its goods keep batches; a row of goods
        // without batches takes nothing more of its source.
        if (toMain && warehouseSource && !inSet(style, BillTypeSet::Warehouse)) {
            const QString goods = text(r, u"scID");
            if (!batchManaged.contains(goods))
                batchManaged.insert(goods, dm.GetGoodsHzPz(goods) == 1);
            if (!batchManaged.value(goods))
                continue;
            if (const QString batch = text(r, u"SP_PH"); !batch.isEmpty()) {
                BillDocument::SideLine line;
                line[1] = RoundTo4Str(std::abs(number(r, u"qty")));
                line[2] = batch;
                line[3] = text(r, u"SC_RQ");
                line[4] = goods;
                // Blank warehouse and partner ids fall back on the header, which is why the header
                // is filled before the rows.
                line[5] = text(r, u"ccID").isEmpty() ? doc.headValue(hfWarehouse) : text(r, u"ccID");
                line[6] = text(r, u"dcID").isEmpty() ? doc.headValue(hfPartner) : text(r, u"dcID");
                // Needs no search for duplicates: a row copied before has already been skipped by
                // copiedRow.
                doc.sideLines(false, false).append(line);
            }
        }
        // With two units a row entered in the second unit shows in it where
        // the layout has no column of its own for that unit: its name, its
        // quantity and its prices per second unit.
        const bool inSecondUnit = option33 && unit == u"2" && !cols[14].Visible;
        // A missing, zero or negative ratio counts as 1, which also keeps the division below from
        // failing.
        const double rate = number(r, u"Unit_pec1") > 0 ? number(r, u"Unit_pec1") : 1;
        if (inSecondUnit) {
            grid.SetDataCell(kUnitNameKind, row, text(r, u"unit_mc2"));
            for (const auto& [kind, name, six] : {std::tuple{361, u"price", true},
                                                  {362, u"HS_price", false},
                                                  {363, u"agiprice", true},
                                                  {364, u"cbprice", false},
                                                  {374, u"zjPrice", false}}) {
                // The source prices are per first unit: 2 at a ratio of 12 shows as 24 per second
                // unit. The sign is dropped.
                const double v = std::abs(number(r, name)) * rate;
                grid.SetDataCell(kind, row, six ? RoundTo6Str(v) : RoundTo4Str(v));
            }
            // Orders and returns replace this quantity below with the part still open.
            grid.SetDataCell(311, row, RoundTo4Str(std::abs(number(r, u"FZQty"))));
            grid.SetDataCell(kUnitRatioKind, row, RoundTo4Str(rate)); // the save counts the quantity back in the first unit
        }
        if (option33 && cols[14].Visible)
            grid.SetDataCell(442, row, QStringLiteral("1"));
        // With a quantity of 10 and 4 already taken, 6 remain; if more was taken than ordered, the
        // rest is 0 and not negative. Other sources are copied in full.
        const double qty = std::abs(number(r, u"qty"));
        const double taken = std::abs(number(r, u"toqty"));
        double remaining = qty;
        if (returnFromSale && rows.fieldIndex(u"ToQty") >= 0)
            remaining = std::max(qty - taken, 0.0);
        if (sourceOrder)
            remaining = qty - taken > 0 ? qty - taken : 0;
        // The remainder is counted in first units, so a row shown in the second unit is divided
        // back: 24 at a ratio of 12 shows as 2.
        if (returnFromSale || sourceOrder)
            grid.SetDataCell(311, row, RoundTo4Str(inSecondUnit ? remaining / rate : remaining));
        if (toMain && remainder) {
            grid.SetDataCell(339, row, RoundTo4Str(qty));
            grid.SetDataCell(340, row, RoundTo4Str(taken));
            const QString note = text(r, u"Notes");
            // A row without a note of its own gets the source's kind name and number instead.
            grid.SetDataCell(100, row, note.isEmpty() ? BillKindName(sourceStyle) + QStringLiteral(": ") + sourceNumber : note);
        }
        // Amounts multiply first unit prices by first unit quantities, so they hold for either
        // display: 2 times 24 equals 24 times 2. Without this the row would keep the amounts of
        // the whole source row.
        if ((sourceOrder || returnFromSale) && layout.Columns[27].Visible && layout.Columns[29].Visible) {
            grid.SetDataCell(385, row, RoundTo4Str(std::abs(number(r, u"price")) * remaining));
            grid.SetDataCell(387, row, RoundTo4Str(std::abs(number(r, u"HS_price")) * remaining));
            grid.SetDataCell(396, row, RoundTo4Str(std::abs(number(r, u"agiprice")) * remaining));
        }
        grid.RefreshRow(row);
        // RecalcHiddenDiscountTax: a line whose discount or tax column this
        // layout hides is worked out again from what was copied (the tax of
        // an order's remainder, not of the whole order row).
        if (toMain && !cols[30].Visible)
            grid.RecalcCell(187, row);
        if (toMain && !cols[37].Visible)
            grid.RecalcCell(188, row);
    }
    main.RenderView();
    if (form.other.visible)
        other.RenderView();

    // Batch and serial lines.
    if (serial.active()) {
        const DataPacket& lines = serial.data();
        auto at = [&](qsizetype r, QStringView name) {
            const int f = lines.fieldIndex(name);
            return f < 0 ? QString() : lines.value(r, f).toString().trimmed();
        };
        for (qsizetype r = 0; r < lines.rowCount(); ++r) {
            const int tag = StrToIntSafe(at(r, u"Tag"));
            BillDocument::SideLine line;
            line[4] = at(r, u"scID");
            line[5] = at(r, u"ccID");
            // Warehouse sources deliver serials only. Tag 1 belongs to the second grid and tag 2
            // to the main one; other tags are dropped, and so is tag 1 from type 48.
            if (warehouseSource) {
                if ((sourceStyle == 48 && tag == 1) || (tag != 1 && tag != 2))
                    continue;
                line[7] = at(r, u"XULIE");
                // A serial stands for a single piece, so its quantity is not read from the source.
                line[1] = QStringLiteral("1");
                auto& target = doc.sideLines(tag == 1, true);
                if (!hasLine(target, line[4], line[5], line[7]))
                    target.append(line);
                continue;
            }
            // Depending on its type, this bill takes only one side of the source's tagged lines.
            if ((style == 46 && tag == 2) || ((style == 47 || style == 48 || style == 17 || style == 21) && tag == 1))
                continue;
            const int lineUsed = StrToIntSafe(at(r, u"usedtype"));
            const bool toMain = lineUsed == 1 || (lineUsed == 5 && sourceStyle == 11);
            line[6] = at(r, u"dcID");
            // A line with a serial number is a serial line even if it names a batch too. The rest
            // are batch lines, which warehouse bills do not take over.
            if (!at(r, u"xlh_no").isEmpty()) {
                line[7] = at(r, u"xlh_no");
                line[1] = QStringLiteral("1");
                auto& target = doc.sideLines(!toMain, true);
                if (!hasLine(target, line[4], line[5], line[7]))
                    target.append(line);
            } else if (!inSet(style, BillTypeSet::Warehouse)) {
                line[2] = at(r, u"KC_SP_BH");
                line[3] = at(r, u"KC_SC_RQ");
                // Stored without its sign, like the batch quantities taken from the rows above.
                line[1] = RoundTo4Str(std::abs(StrToFloat4(at(r, u"Qty"))));
                doc.sideLines(!toMain, false).append(line);
            }
        }
    }
    // Noted once after header, rows and side lines are in place; a copy that was refused never
    // gets here and leaves the bill unmarked.
    doc.state().noteChange();
    return true;
}

} // namespace ledra::bills
