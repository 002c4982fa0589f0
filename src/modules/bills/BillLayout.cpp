/*
 * Turns the stored layout of a bill type into what the bill window shows. ApplyBillLayout first
 * changes the header titles by bill type, options and rights, and copies them into the result. It
 * then hides or locks grid columns and lets buildGrid turn the remaining ones into definitions,
 * field map and a provisional key. Last it settles the keys, the six-decimal kinds and the masked
 * cost kinds. The order matters, because the copy and buildGrid read the entries as the rules left
 * them.
 */
#include "modules/bills/BillLayout.h"

#include "common/grid/ColumnKindCatalogue.h"

#include <QtCore/QLoggingCategory>

#include <map>

namespace ledra::bills {
namespace {

Q_LOGGING_CATEGORY(lcBillLayout, "ledra.bills.layout")

bool oneOf(int v, std::initializer_list<int> values)
{
    for (int x : values)
        if (v == x)
            return true;
    return false;
}

// Known base types have fixed key kinds, and the last number is the layout column of the name. Any
// other type, 0 included, uses the given first column for id, name and code alike.
GridKey keyOf(int basicType, int firstKind, int firstColumn)
{
    switch (basicType) {
    case 1:
        return {56, 55, 54, 5}; // accounts
    case 2:
        return {13, 2, 1, 9}; // goods
    case 3:
        return {40, 27, 26, 20}; // partners
    case 7:
        return {53, 49, 50, 23}; // employees
    case 8:
        return {48, 47, 46, 2}; // warehouses
    case 9:
        return {59, 58, 57, 26}; // departments
    default:
        return {firstKind, firstKind, firstKind, firstColumn};
    }
}

// One grid's definitions from its entries, by display order; a later entry
// at the same place replaces an earlier one.
void buildGrid(int billstyle, int gridNo, const TBillColumns& columns, GridLayout& g, QStringList& skipped)
{
    // The map is ordered by col_ord, so walking it later yields display order whatever the order
    // of the stored entries.
    std::map<int, std::pair<QString, QString>> byPlace;
    int firstKind = 0, firstColumn = 0;
    bool first = true;
    for (const TBillColumn& c : columns) {
        if (!c.Visible || !c.Enabled || c.ZD_mc.isEmpty())
            continue;
        const int kind = grid::KindOfCaption(c.ZD_mc, grid::CatalogueGrid::Bill);
        // A column of unknown kind is left out of the grid but reported twice, in the log and in
        // the list handed back to the caller.
        if (kind == grid::kUnknownCaptionKind) {
            const QString what =
                QStringLiteral("bill type %1, grid %2, column %3: %4").arg(billstyle).arg(gridNo).arg(c.ColumnNo).arg(c.ZD_mc);
            qCWarning(lcBillLayout).noquote() << "layout column skipped, unknown column kind:" << what;
            skipped.append(what);
            continue;
        }
        // The fallback key is the first accepted column in stored order, which need not be the
        // first one displayed.
        if (first) {
            firstKind = kind;
            firstColumn = c.ColumnNo;
            first = false;
        }
        // The display name is added only when it differs from the caption: caption A shown as B
        // gives "A;B", while A shown as A gives just "A". The field map always pairs the plain
        // caption with the stored field.
        const QString definition = c.dis_fsname.isEmpty() || c.dis_fsname == c.ZD_mc ? c.ZD_mc : c.ZD_mc + u';' + c.dis_fsname;
        byPlace[c.col_ord] = {definition, c.ZD_mc + u';' + c.Col_mc};
        if (c.Readonly)
            g.readOnlyKinds.append(kind);
    }
    // The row number column has no stored field, so definitions is one entry longer than fieldMap:
    // definition 1 belongs to field map entry 0.
    g.definitions.append(QStringLiteral("行号"));
    for (const auto& [place, lines] : byPlace) {
        Q_UNUSED(place);
        g.definitions.append(lines.first);
        g.fieldMap.append(lines.second);
    }
    // Type 0 forces the fallback key here. ApplyBillLayout reads the first column back out of this
    // key when it resolves the grid's real base type.
    g.key = keyOf(0, firstKind, firstColumn);
}

} // namespace

int kindOfLayoutColumn(const TBillColumn& column)
{
    // A negative answer means the column number has no fixed kind, and only then does the caption
    // decide.
    const int fixed = fixedKindOfColumn(column.ColumnNo);
    return fixed >= 0 ? fixed : grid::KindOfCaption(column.ZD_mc, grid::CatalogueGrid::Bill);
}

BillFormLayout ApplyBillLayout(TBills& layout, const LayoutContext& ctx)
{
    // Without a callback an option counts as off but a right as granted, so a context left empty
    // restricts nothing by rights.
    auto option = [&](int n) { return ctx.option && ctx.option(n); };
    auto right = [&](int n) { return !ctx.right || ctx.right(n); };
    const int b = layout.billstyle;
    const bool custom = b >= 1000;
    TBillTitles& t = layout.Titles;
    BillFormLayout out;

    // The header rules of the bill types and options.
    if (option(32) && !custom && !oneOf(b, {4, 35, 36, 66, 98, 99}))
        t[hfAccount].Visible = t[hfAccountTotal].Visible = false;
    // Direction D or L selects its own caption number for the account; any other direction keeps
    // the number of the layout.
    if (custom) {
        t[hfAccount].StringNo = ctx.customDirection == u"D" ? 3473 : ctx.customDirection == u"L" ? 3474 : t[hfAccount].StringNo;
        // The main account is the voucher pattern's: shown, never typed.
        t[hfAccount].Readonly = true;
        t[hfAccount].BtnVisible = false;
        t[hfCustomSum].Visible = true;
        if (t[hfPartner].DataType != 3)
            t[hfPartner].Required = true;
    }
    if (b == 11 && !option(70))
        t[hfOperatingType].Visible = t[hfRealTotal].Visible = t[hfOddment].Visible = false;
    if ((b == 57 || b == 6) && ctx.sameCostMode4)
        t[hfOperatingType].Visible = false;
    // A cost given by hand only where each issue is costed on its own.
    if ((b == 140 || b == 141) && ctx.useSameCostMode != 0)
        t[hfSetCost].Visible = false;
    if ((b == 11 || b == 151) && !option(26))
        t[hfCustom4].Visible = false;
    // The copy must follow the rules above, since later changes to the titles would not reach the
    // result. Places 19 and 20 keep their defaults and so stay invisible.
    for (int i = 0; i < kBillTitleCount; ++i) {
        if (i == 19 || i == 20)
            continue; // no control
        const TBillTitle& title = t[size_t(i)];
        HeaderFieldLayout& h = out.head[size_t(i)];
        h.visible = title.Visible;
        h.enabled = title.Enabled;
        h.readOnly = title.Readonly;
        h.required = title.Required;
        h.buttonVisible = title.BtnVisible;
        h.basicType = title.DataType;
        h.stringNo = title.StringNo;
        h.caption = title.dis_fsName;
    }
    // Set on the result after the copy, which would otherwise overwrite it; the layout's own title
    // keeps its caption.
    if ((b == 11 || b == 151) && option(26)) {
        out.head[hfCustom4].caption = QStringLiteral("应收账款");
        out.head[hfCustom4].buttonVisible = false;
        out.head[hfCustom4].readOnly = true;
    }
    // The quantity total shows only where quantities are totalled.
    if (!option(110))
        out.head[hfSumQty].visible = false;
    // The footer needs its taller form as soon as one of these five fields is visible, so this
    // reads the final visibility in the result.
    const auto shown = [&](HeadField f) { return out.head[size_t(f)].visible; };
    out.footerHeight = (shown(hfAccount) || shown(hfAccountTotal) || shown(hfOperatingType) || shown(hfOddment) || shown(hfSetCost)) ? 57
                                                                                                                                     : 27;

    // The columns of both grids.
    for (TBillColumns* grid : {&layout.Columns, &layout.OtherColumns}) {
        if (b == 11 && !option(79))
            for (int n : {0, 1, 2})
                (*grid)[size_t(n)].Visible = false;
        if (!option(33))
            for (int n : {14, 129, 130})
                (*grid)[size_t(n)].Visible = false;
        // Locking the entries here is enough, because buildGrid collects the kinds of read-only
        // columns into readOnlyKinds.
        if (!right(1557))
            for (int n : {28, 29, 31, 32, 36, 37, 38})
                (*grid)[size_t(n)].Readonly = true;
    }
    out.main.visible = layout.flag(0);
    if (out.main.visible)
        buildGrid(b, 0, layout.Columns, out.main, out.skippedColumns);
    // The second grid has one role at a time and the last matching test wins: with flags 2 and 3
    // both set its tag ends as 3. Flag 4 counts only with option 78.
    if (layout.flag(2)) {
        out.other.visible = true;
        out.other.tag = 2;
    }
    if (layout.flag(4) && option(78)) {
        out.other.visible = true;
        out.other.tag = 4;
    }
    if (layout.flag(3)) {
        out.other.visible = true;
        out.other.tag = 3;
    }
    if (out.other.visible)
        buildGrid(b, 1, layout.OtherColumns, out.other, out.skippedColumns);
    out.main.basicType = layout.ZY_gridtype;
    out.other.basicType = layout.QT_gridtype;
    // Type 52 keeps the first-column keys from buildGrid. For the others a known base type
    // replaces the key, and an unknown one returns the first column unchanged.
    if (b != 52) {
        out.main.key = keyOf(layout.ZY_gridtype, out.main.key.idKind, out.main.key.nameColumn);
        // The gift grid of a sale holds goods whatever the type's second grid kind.
        out.other.key = keyOf(out.other.tag == 4 ? 2 : layout.QT_gridtype, out.other.key.idKind, out.other.key.nameColumn);
    }
    // Columns 28 and 31 carry the kinds 361 and 363, and each grid gets the six-decimal form only
    // for those its own layout shows.
    if (layout.Columns[28].Visible)
        out.main.sixDecimalKinds.append(361);
    if (layout.Columns[31].Visible)
        out.main.sixDecimalKinds.append(363);
    if (layout.OtherColumns[28].Visible)
        out.other.sixDecimalKinds.append(361);
    if (layout.OtherColumns[31].Visible)
        out.other.sixDecimalKinds.append(363);
    // This goes by the stored grid type, so a gift grid keyed as goods above does not count
    // through its key alone.
    out.goodsActionVisible = (out.main.visible && out.main.basicType == 2) || (out.other.visible && out.other.basicType == 2);
    // Prices and amounts of the stock-cost bills are what stock costs.
    if (oneOf(b, {6, 9, 16, 17, 21, 27, 28, 31, 34, 140, 141}) && !right(1519) && (!oneOf(b, {6, 27, 28, 31, 34}) || option(104)))
        out.main.maskedKinds = {361, 385, 396, 363, 362, 386, 387};
    return out;
}

} // namespace ledra::bills
