/*
 * Keeps one bill in memory and moves it between the stored records, the header values and the two
 * grids. setUp loads the layout of the bill type first, and startNew refuses to run until that has
 * succeeded. From there a bill is either started empty by startNew or read by showBill, which
 * moveTo also uses; both go through the blank status and clearBill, so nothing of the previous
 * bill is carried over. Every status change passes through setBillStatus, which colours the grids
 * and tells the listener. On the way out fillTitle and buildRecords turn the bill back into title
 * and detail records.
 */
#include "modules/bills/BillDocument.h"

#include "modules/bills/BillFeeAllocation.h"
#include "modules/bills/BillCustomItems.h"

#include "protocol/client/ServerConnection.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "common/format/NumberRead.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "common/routines/BillKindNames.h"
#include "common/routines/NumberParsers.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "forms/base/core/FormRules.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/bills/BillLoader.h"
#include "modules/bills/BillStyle.h"
#include "modules/bills/BillTypeSets.h"

#include <QtCore/QLoggingCategory>

#include <cmath>

namespace ledra::bills {
namespace {

Q_LOGGING_CATEGORY(lcBillDocument, "ledra.bills.document")

using billgrid::GeneralWGridModel;
using client::ClientDataSet;

// These are grid kinds, the numbers by which cells are addressed in SetDataCell and GetDataCell.
// They are not layout column numbers, which index the Columns arrays.
constexpr int kUnitRatioKind = 11;
constexpr int kSecondUnitNameKind = 7;
constexpr int kUnitKind = 6;
constexpr int kGoodsIdKind = 13;

// Takes layout column numbers, not grid kinds. writeLayoutRow asks this before isNumericColumn, so
// a column that both accept is written as a whole number.
bool isIntegerColumn(int n)
{
    return n == 41 || n == 42 || n == 43 || n == 46 || n == 57 || n == 58 || n == 60;
}

// The header fields that hold the id of a base record, with its kind.
int baseKindOfField(int field)
{
    switch (field) {
    case hfPartner:
        return 3;
    case hfWarehouse:
    case hfWarehouse2:
        return 8;
    case hfDepartment:
        return 9;
    case hfEmployee:
    case hfOtherEmployee:
        return 7;
    case hfAccount:
        return 1;
    // 0 tells nameOf that the field holds no record id, so its value is shown as it stands and no
    // name is looked up.
    default:
        return 0;
    }
}

// Hands one side of the layout to its grid. Definitions, field map, digits and masks are all set
// before ApplyFieldList is called, so a new setting belongs above that call.
void applyGrid(GeneralWGridModel& grid, const GridLayout& g, int vchtype, int rowCount)
{
    grid.FieldListAll() = g.definitions;
    grid.FieldListNameVs() = g.fieldMap;
    grid.SetBasicType(billgrid::LineBasicType(g.basicType));
    grid.SetVchtype(vchtype);
    for (int kind : {385, 396, 386, 387, 391})
        grid.SetKindDigits(kind, 2);
    // Runs after the two-decimal loop on purpose: a kind in both lists, for example 385, ends with
    // 6 digits. Swapping the loops would bring it back to 2.
    for (int kind : g.sixDecimalKinds)
        grid.SetKindDigits(kind, 6);
    // Masks of an earlier setup are dropped first, so a layout without masked kinds shows its
    // amounts again when the same grid is set up once more.
    grid.ClearMaskedKinds();
    // The layout's list serves only as a switch: a single masked kind in it masks this whole fixed
    // set of kinds.
    if (!g.maskedKinds.isEmpty())
        grid.MaskKinds({361, 385, 396, 363, 362, 386, 387});
    grid.SetLimitMaxLength(true);
    grid.SetNeedRowCount(rowCount);
    try {
        grid.ApplyFieldList();
    } catch (const std::exception& e) {
        // A caption twice in one grid: the columns before it stay.
        qCWarning(lcBillDocument) << "bill grid columns:" << e.what();
    }
}

} // namespace

// Loads nothing from the server. Until setUp has run there is no layout, and with it no knowledge
// of which grids are visible.
BillDocument::BillDocument(client::TdmClient& dm, int billstyle, bool isOrder, GeneralWGridModel& mainGrid, GeneralWGridModel& otherGrid)
    : m_dm(dm)
    , m_billstyle(billstyle)
    , m_isOrder(isOrder)
    , m_main(mainGrid)
    , m_other(otherGrid)
{
}

// Returns 1 on success; any other result of LoadBillStyle is passed on unchanged. m_layoutLoaded
// is lowered at the start and raised only at the end, so after a failed reload startNew refuses
// instead of working with a half-built layout.
int BillDocument::setUp()
{
    m_layoutLoaded = false;
    m_layout = TBills{};
    m_layout.billstyle = m_billstyle;
    const int loaded = LoadBillStyle(m_dm, m_layout);
    if (loaded != 1)
        return loaded;
    LayoutContext context;
    context.option = [this](int n) { return m_dm.SysOption(n); };
    context.right = [this](int n) { return m_dm.HasRight(n); };
    context.sameCostMode4 = m_dm.IsSameCostMode4();
    context.useSameCostMode = m_dm.GetUseSameCostMode();
    // Must precede ApplyBillLayout, because the custom type's direction goes into the context.
    // Types below 1000 get an empty record, which also clears what an earlier setup left.
    m_customBill = m_billstyle >= 1000 ? loadCustomBill(m_dm, m_billstyle) : TCustomBill{};
    context.customDirection = m_customBill.Direct;
    m_form = ApplyBillLayout(m_layout, context);
    // Type 52 has exactly one row. For the others the system value BillRow counts, but at least 1:
    // a stored 0 still gives one row.
    const int rows = m_billstyle == 52 ? 1 : std::max(StrToIntSafe(m_dm.ReadSysValue(QStringLiteral("BillRow"))), 1);
    // Type 52 sets up its main grid with type 0 instead of its own number.
    if (m_form.main.visible)
        applyGrid(m_main, m_form.main, m_billstyle == 52 ? 0 : m_billstyle, rows);
    // The second grid learns the bill type only for types 11, 16 and 49; for the others it works
    // with 0.
    if (m_form.other.visible)
        applyGrid(m_other, m_form.other, (m_billstyle == 11 || m_billstyle == 16 || m_billstyle == 49) ? m_billstyle : 0, rows);
    setBillStatus(bsBlank);
    m_layoutLoaded = true;
    return 1;
}

// The one place where the status changes. The state machine works out the effects and this method
// applies them: first the red word of both grids, then the listener, which therefore finds the
// grids already in their new colour.
void BillDocument::setBillStatus(BillStatus status)
{
    const BillStateMachine::Effects e = m_state.setBillStatus(status);
    // When only redOff is set, redOn is false and switches the red word off. With neither flag set
    // the grids keep the colour they have.
    if (e.redOn || e.redOff) {
        m_main.SetRedWord(e.redOn);
        m_other.SetRedWord(e.redOn);
    }
    if (e.changed && onStatusEffects)
        onStatusEffects(e);
}

// Gives 0 for types other than 4 and 66. For these two an empty or zero choice counts as 1, so
// callers can rely on a nonzero receipt type there.
int BillDocument::receiptType() const
{
    if (m_billstyle != 4 && m_billstyle != 66)
        return 0;
    const int chosen = StrToIntSafe(headValue(hfDetailType));
    return chosen == 0 ? 1 : chosen;
}

// Only gathers the facts; RefreshCommands decides from them, the status and the edit mode. Rights
// and options are passed as functions that capture this document, so the context must not outlive
// it.
BillCommands BillDocument::commands(bool allocationPending) const
{
    BillCommandContext c;
    c.allocationPending = allocationPending;
    c.receiptType = receiptType();
    c.billstyle = m_billstyle;
    c.endStateIn = m_dm.IsEndStateIn();
    c.useSameCostMode = m_dm.GetUseSameCostMode();
    c.right = [this](int n) { return hasBillRight(n); };
    c.option = [this](int n) { return m_dm.SysOption(n); };
    c.operatorAudits = m_operatorAudits;
    return RefreshCommands(m_state.billStatus(), m_state.editMode(), c);
}

// Detail rights are found by the caption of the bill type, not by its number. Where they give no
// answer for n, the right counts as granted.
bool BillDocument::hasBillRight(int n) const
{
    const QString caption = BillKindName(m_billstyle);
    forms::FrameworkServices services(m_dm);
    return forms::detailRightVisible(services.GetFunctionDetailRights(caption), services.GetDetailRightFlags(caption), n).value_or(true);
}

// Keeps the stored value and the shown text in step. Without a text the name is looked up, which
// for id fields asks the data module; pass the text when it is known. A field number out of range
// throws, because of at().
void BillDocument::setHeadValue(int field, const QString& value, const QString& text)
{
    m_headValue.at(size_t(field)) = value;
    m_headText.at(size_t(field)) = text.isEmpty() ? nameOf(field, value) : text;
}

QString BillDocument::nameOf(int field, const QString& id) const
{
    const int kind = baseKindOfField(field);
    // A blank id returns itself without a lookup, so clearing a field costs no request.
    if (kind == 0 || id.trimmed().isEmpty())
        return id;
    return m_dm.GetParamFullName(kind, id);
}

// Empties the bill but keeps the layout and the custom type. The maker and the serial texts are
// not touched here: startNew sets them itself, while showBill clears the texts and takes the maker
// from the header.
void BillDocument::clearBill()
{
    m_headValue.fill(QString());
    m_headText.fill(QString());
    // A new bill starts on the login date, not on the clock's date. Both arrays are written
    // directly because a date has no name to look up.
    const QString today = m_dm.login().LoginDateText;
    m_headValue[hfBillDate] = m_headText[hfBillDate] = today;
    m_headValue[hfGatheringDate] = m_headText[hfGatheringDate] = today;
    m_dcode = 0;
    m_sourceDcode = m_sourceBillstyle = m_attach = m_feeBasis = 0;
    m_rowsTaken = m_returnFromSource = m_costSpecified = false;
    m_settlementTaxRate.clear();
    m_settledReceivable.clear();
    m_currentReceivable.clear();
    m_operatingTypeRec = 0;
    m_mainRows = m_otherRows = 0;
    m_mainSerials.clear();
    m_otherSerials.clear();
    m_mainBatches.clear();
    m_otherBatches.clear();
    // A hidden grid was not set up by applyGrid, so it is not cleared either; its row counter
    // above is reset in any case.
    if (m_form.main.visible)
        m_main.ClearData();
    if (m_form.other.visible)
        m_other.ClearData();
}

// Returns false, with nothing changed, while no layout is loaded.
bool BillDocument::startNew()
{
    if (!m_layoutLoaded)
        return false;
    m_holdsOrderDraft = false;
    // A new bill starts from the blank state, so that starting again after
    // a cancel sets the new bill's mode even when the status was new before.
    setBillStatus(bsBlank);
    // Has to come before the steps below: it would wipe the custom type's account and summary, and
    // assignBillNumber needs the bill date that it sets.
    clearBill();
    m_makerId = m_dm.login().LoginOperatorId;
    m_makerName = m_dm.login().LoginOperatorName;
    m_serialText1 = QStringLiteral("序列号1");
    m_serialText2 = QStringLiteral("序列号2");
    // A custom bill shows its type's main account and starts with its summary.
    if (m_billstyle >= 1000) {
        setHeadValue(hfAccount, m_customBill.AcID, m_customBill.AcName);
        setHeadValue(hfSummary, m_customBill.Summary, m_customBill.Summary);
    }
    assignBillNumber();
    // Comes last, so a listener that reacts to the new status finds the maker, the default values
    // and the number already filled in.
    setBillStatus(bsNew);
    return true;
}

// Without option 13 the number stays as it is, which on a new bill means empty.
void BillDocument::assignBillNumber()
{
    if (!m_dm.SysOption(13))
        return;
    QDate day = QDate::fromString(headValue(hfBillDate), QStringLiteral("yyyy-MM-dd"));
    // An unreadable bill date falls back to the login date and, if that is invalid too, to today.
    // The time of day is the current one in each case, even for a bill dated on another day.
    if (!day.isValid())
        day = m_dm.login().LoginDate.isValid() ? m_dm.login().LoginDate : QDate::currentDate();
    const QDateTime moment(day, QTime::currentTime());
    QString number = MakeBillNumber(m_dm, m_layout, moment);
    QString taken;
    // The server is asked about the number only with option 48. If it answers YES, GetVchNumber3
    // is called for this type and day before the number is made a second time; without that answer
    // the first number stands.
    if (m_dm.SysOption(48) && m_dm.GetVchNumber1(m_dcode, m_billstyle, number, taken) && taken.compare(u"YES", Qt::CaseInsensitive) == 0) {
        m_dm.GetVchNumber3(m_billstyle, day.toString(QStringLiteral("yyyy-MM-dd")));
        number = MakeBillNumber(m_dm, m_layout, moment);
    }
    m_headValue[hfNumber] = m_headText[hfNumber] = number;
}

// Returns 0 when the bill is shown, the loader's negative code when loading failed, and kBillGone
// when no title record came back. The order matters: header, rows, fee items, grids, serials, and
// the status last, once the flags read from the header are known.
int BillDocument::showBill(int dcode)
{
    m_serialText1.clear();
    m_serialText2.clear();
    setBillStatus(bsBlank);
    clearBill();
    m_dcode = dcode;
    const bool storedOrder = holdsStoredOrder();
    const int loaded = LoadBill(m_dm, dcode, m_billstyle, m_cdsTitle, m_cdsDetail, m_cdsSerial, storedOrder);
    // A failed load leaves an empty bill in the new status, with bill code 0, rather than parts of
    // the requested one.
    if (loaded < 0) {
        setBillStatus(bsNew);
        clearBill();
        return loaded;
    }
    if (m_cdsTitle.isEmpty())
        return kBillGone;
    int draft = 0;
    bool red = false, redCancelled = false, orderDone = false;
    m_cdsTitle.first();
    readHeader(m_cdsTitle, draft, red, redCancelled, orderDone);
    m_dcode = dcode;
    readRows(m_cdsDetail, draft);
    // A custom bill's main account is its type's; a draft keeps no money row of it.
    if (m_billstyle >= 1000 && headValue(hfAccount).isEmpty())
        setHeadValue(hfAccount, m_customBill.AcID, m_customBill.AcName);
    ShowStoredFeeBill(m_dm, *this); // a fee bill keeps its fee items apart from its rows
    if (m_form.main.visible) {
        m_main.SetRedWord(red);
        m_main.RenderView();
    }
    if (m_form.other.visible) {
        m_other.SetRedWord(red);
        m_other.RenderView();
    }
    // Needs the red flag from the header, because for some types it decides which of the serial
    // records are shown.
    if (m_cdsSerial.active())
        readSerials(m_cdsSerial, red);
    // An order knows only done or posted. For other bills red is tested before reversed: draft 2
    // with red off and redCancelled on gives bsReversed, with both on bsRedWord. A draft value not
    // listed here, 0 included, means the bill is in audit.
    if (storedOrder)
        setBillStatus(orderDone ? bsOrderDone : bsPosted);
    else if (draft == 1)
        setBillStatus(bsDraft);
    else if (draft == 2 || draft == 8) // 8: a kept opening bill, stored as its save left it
        setBillStatus(red ? bsRedWord : redCancelled ? bsReversed : bsPosted);
    else
        setBillStatus(bsInAudit);
    return 0;
}

// Settles the record number of the operating type first, then replaces the shown text by the memo
// of that record. The stored header value stays the id, so fillTitle writes back what was read.
void BillDocument::showOperatingTypeText()
{
    // An empty id resets the record number. One that is already set, as readHeader does from zdy2,
    // is kept; only a missing one is taken from the id.
    if (headValue(hfOperatingType).trimmed().isEmpty())
        m_operatingTypeRec = 0;
    else if (m_operatingTypeRec == 0) // the picker's id is the record number
        m_operatingTypeRec = StrToIntSafe(headValue(hfOperatingType));
    // Types without an operating type stop here, after the record number has been settled, since
    // fillTitle writes that number for every bill that is not an order.
    if (!inSet(m_billstyle, BillTypeSet::OperatingType))
        return;
    ClientDataSet memo;
    try {
        if (m_dm.OpenSQLData(QStringLiteral("BillEntry.OperatingTypeText"), memo,
                             {{QStringLiteral("billstyle"), m_billstyle}, {QStringLiteral("rec"), m_operatingTypeRec}})) {
            memo.first();
            m_headText.at(size_t(hfOperatingType)) = memo.fieldByName(u"MEMO").asString().trimmed();
        }
    } catch (const ServerError&) {
        // A server error is reported but not passed on: the bill is still shown, with the text the
        // field had before.
        forms::ShowMsg(QStringLiteral("提取[%1]的%2失败。").arg(BillKindName(m_billstyle), m_form.head[hfOperatingType].caption), QString(),
                       forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
    }
}

// Sets red and redCancelled only for bills and orderDone only for orders, so the caller must start
// them as false.
void BillDocument::readHeader(const ClientDataSet& h, int& draft, bool& red, bool& redCancelled, bool& orderDone)
{
    // A field the title set does not have reads as empty text or 0. That lets orders and bills,
    // whose titles differ, share this code.
    auto text = [&](QStringView name) { return h.hasField(name) ? h.fieldByName(name).asString().trimmed() : QString(); };
    auto integer = [&](QStringView name) { return h.hasField(name) ? int(h.fieldByName(name).asInteger()) : 0; };
    const bool assembly = inSet(m_billstyle, BillTypeSet::Assembly);
    draft = integer(u"Draft");
    setHeadValue(hfPartner, text(u"dcid"));
    setHeadValue(hfDepartment, text(u"proctid"));
    setHeadValue(hfEmployee, text(u"zcid"));
    setHeadValue(hfOtherEmployee, text(u"zcid2"));
    // Assembly types keep their two warehouses crosswise: ccid belongs to hfWarehouse2 and ccid2
    // to hfWarehouse. fillTitle makes the same exchange when writing; change one only together
    // with the other, or a save swaps the warehouses.
    setHeadValue(assembly ? hfWarehouse2 : hfWarehouse, text(u"ccid"));
    setHeadValue(assembly ? hfWarehouse : hfWarehouse2, text(u"ccid2"));
    setHeadValue(hfCustom1, text(u"zdy1"));
    // zdy2 has two uses: a custom field on orders, the record number of the operating type on
    // other bills. It has to be read before showOperatingTypeText, which relies on that number.
    if (inSet(m_billstyle, BillTypeSet::Order))
        setHeadValue(hfCustom1 + 1, text(u"zdy2"));
    else
        m_operatingTypeRec = StrToIntSafe(text(u"zdy2"));
    setHeadValue(hfCustom1 + 2, text(u"zdy3"));
    setHeadValue(hfCustom4, text(u"zdy4"));
    setHeadValue(hfBillDate, text(u"Date"));
    setHeadValue(hfNumber, text(u"Number"));
    setHeadValue(hfSummary, text(u"ZY"));
    setHeadValue(hfOperatingType, text(u"IF_DJSH"));
    showOperatingTypeText();
    if (!m_isOrder && m_form.head[hfDetailType].visible)
        setHeadValue(hfDetailType, QString::number(integer(u"TS_Type")));
    if (m_form.head[hfSetCost].visible) {
        m_costSpecified = integer(u"XJ_JS") == 1;
        setHeadValue(hfSetCost, QString::number(integer(u"XJ_JS")));
    }
    if (!m_isOrder)
        setHeadValue(hfRelationNo, text(u"stionnumber"));
    // An order with draft 2 has its date in todate; an order in any other state, like other bills,
    // has it in DJSJ_RQ.
    if (inSet(m_billstyle, BillTypeSet::Order) && draft == 2)
        setHeadValue(hfGatheringDate, text(u"todate"));
    else
        setHeadValue(hfGatheringDate, text(u"DJSJ_RQ"));
    m_makerId = text(u"ZDR");
    m_makerName = m_makerId.isEmpty() ? QString() : m_dm.GetParamFullName(7, m_makerId);
    m_attach = integer(u"Attach");
    // Any value other than 1 counts as 0, so the fee basis has just two states.
    m_feeBasis = integer(u"BZ") == 1 ? 1 : 0;
    if (!m_isOrder) {
        m_sourceDcode = integer(u"Sourcedcode");
        m_sourceBillstyle = integer(u"Sourcebillstyle");
        red = text(u"Red_Z") == u"T";
        redCancelled = text(u"RED_ndx") == u"T";
    } else {
        // Either flag is enough to make an order done.
        orderDone = integer(u"ORDEROVER") == 1 || integer(u"USEROVER") == 1;
    }
}

// Returns one field index for each layout column, or -1 where the column is disabled, has no field
// name or is absent from the record set. writeLayoutRow skips the -1 entries, so it needs no name
// lookup for each row.
std::vector<int> BillDocument::layoutFields(const TBillColumns& columns, const ClientDataSet& rows)
{
    std::vector<int> out(kBillColumnCount, -1);
    for (int n = 0; n < kBillColumnCount; ++n) {
        const TBillColumn& c = columns[size_t(n)];
        if (c.Enabled && !c.Col_mc.isEmpty() && rows.hasField(c.Col_mc))
            out[size_t(n)] = rows.data().fieldIndex(c.Col_mc);
    }
    return out;
}

// Copies one record into one grid row, column by column. fieldOf must come from layoutFields with
// the same columns and the same record set, as its positions are used unchecked. Without keepSign
// amounts lose their sign: -12.5 is shown as 12.5.
void BillDocument::writeLayoutRow(GeneralWGridModel& grid, const TBillColumns& columns, const ClientDataSet& rows, qsizetype record,
                                  int row, const std::vector<int>& fieldOf, bool keepSign, const std::function<bool(int)>& skip)
{
    const DataPacket& data = rows.data();
    for (int n = 0; n < kBillColumnCount; ++n) {
        const int field = fieldOf[size_t(n)];
        if (field < 0 || n == 130 || (skip && skip(n)))
            continue;
        // The grid is addressed by kind, found through the caption in ZD_mc. A caption the
        // catalogue does not know is passed over and leaves no cell.
        const int kind = grid::KindOfCaption(columns[size_t(n)].ZD_mc, grid::CatalogueGrid::Bill);
        if (kind == grid::kUnknownCaptionKind)
            continue;
        const QVariant v = data.value(record, field);
        QString text;
        if (isIntegerColumn(n)) {
            text = QString::number(v.toLongLong());
        } else if (isNumericColumn(n)) {
            const double d = rowNumber(v);
            text = RoundTo6Str(keepSign ? d : std::abs(d));
        } else {
            text = v.toString();
        }
        grid.SetDataCell(kind, row, text);
    }
}

// Distributes the detail records by usedtype: 1 goes to the main grid, others to the second grid,
// and some are no rows at all but amounts of the header. Expects cleared grids and a header
// already read.
void BillDocument::readRows(const ClientDataSet& rows, int draft)
{
    Q_UNUSED(draft);
    // The field of each layout column, looked up once for the whole walk.
    const std::vector<int> mainFields = layoutFields(m_layout.Columns, rows);
    const std::vector<int> otherFields = layoutFields(m_layout.OtherColumns, rows);
    auto index = [&](QStringView name) { return rows.data().fieldIndex(name); };
    const int usedType = index(u"usedtype"), unit = index(u"unit"), cbsf = index(u"cbsf"), xlbh = index(u"XL_BH"),
              source = index(u"Sourcedj_jlid"), toqty = index(u"TOQTY"), ratio = index(u"Unit_pec1"), rowId = index(u"dj_jlid"),
              total = index(u"total"), acid = index(u"acid"), unit2 = index(u"unit_mc2"), fzqty = index(u"FZQty"),
              orderCode = index(u"OrderCode");
    const bool option33 = m_dm.SysOption(33);
    const bool order = inSet(m_billstyle, BillTypeSet::Order);
    const int count = rows.recordCount();
    // Rows are filled from 1 on, so the last of 3 records may need row 3 and with it 4 rows. Both
    // grids get room for every record, since how they divide is known only during the walk. A
    // larger grid is not shrunk.
    if (m_form.main.visible && m_main.RowCount() < count + 1)
        m_main.SetRowCount(count + 1);
    if (m_form.other.visible && m_other.RowCount() < count + 1)
        m_other.SetRowCount(count + 1);
    m_mainRows = m_otherRows = 0;

    auto& data = rows.data();
    for (int r = 0; r < count; ++r) {
        auto cell = [&](int column) { return column < 0 ? QVariant() : data.value(r, column); };
        auto textOf = [&](int column) { return cell(column).toString(); };
        auto numberOf = [&](int column) { return rowNumber(cell(column)); };
        const int used = StrToIntSafe(textOf(usedType));
        // usedtype 2 is a row of the second grid only on assembly types. On other bills the same
        // value marks a header amount, handled in the branches further down.
        const bool second = (used == 2 && inSet(m_billstyle, BillTypeSet::Assembly)) || used == 3 || used == 4 || used == 5 || used == 7;
        if (used == 1 || second) {
            GeneralWGridModel& grid = second ? m_other : m_main;
            const GridLayout& layout = second ? m_form.other : m_form.main;
            // Records of a hidden grid are dropped before counting, so its row counter stays 0.
            if (!layout.visible)
                continue;
            const int row = second ? ++m_otherRows : ++m_mainRows;
            writeLayoutRow(grid, second ? m_layout.OtherColumns : m_layout.Columns, rows, r, row, second ? otherFields : mainFields,
                           inSet(m_billstyle, BillTypeSet::SignedAmount));
            grid.SetDataCell(441, row, QStringLiteral("-9999"));
            // Copied before the second unit's name may replace kind 6 below, so kind 176 keeps the
            // unit name the layout wrote.
            grid.SetDataCell(176, row, grid.GetDataCell(kUnitKind, row));
            if (unit >= 0) {
                const QString u = textOf(unit).trimmed();
                grid.SetDataCell(442, row, u);
                // A row of the second unit shows in it only with two units (option 33) and
                // no column of its own for that unit (14); otherwise its quantity shows in
                // the first unit, and the row keeps its unit 2 for the save. Kind 158 says
                // which unit the quantity is shown in; the ratio is the goods' own either way.
                const TBillColumns& cols = second ? m_layout.OtherColumns : m_layout.Columns;
                const bool inSecondUnit = option33 && u == u"2" && !cols[14].Visible;
                grid.SetDataCell(158, row, inSecondUnit ? QStringLiteral("0") : QStringLiteral("1"));
                // A missing or practically zero ratio leaves the cell as the layout filled it.
                if (const double rate = numberOf(ratio); rate > 0.00001)
                    grid.SetDataCell(kUnitRatioKind, row, RoundTo4Str(rate));
                // The second unit's name, as a typed row has it, for the notes in both units.
                if (unit2 >= 0 && grid.GetDataCell(kSecondUnitNameKind, row).isEmpty())
                    grid.SetDataCell(kSecondUnitNameKind, row, textOf(unit2));
                if (inSecondUnit) {
                    grid.SetDataCell(kUnitKind, row, textOf(unit2));
                    // Stored prices are multiplied by the ratio to fit the second unit: a price of
                    // 2 with ratio 12 is shown as 24. The sign is dropped.
                    const double r4 = numberOf(ratio);
                    for (auto [kind, name] :
                         {std::pair{361, u"price"}, {362, u"HS_price"}, {363, u"agiprice"}, {364, u"cbprice"}, {374, u"zjPrice"}})
                        grid.SetDataCell(kind, row, RoundTo4Str(std::abs(numberOf(index(name))) * r4));
                    // The quantity and the unit ratio as numbers: an exact decimal has no
                    // text, so a row read as text showed no quantity and no ratio, and a
                    // change stored it with the quantity 0. The ratio lets the save count
                    // the quantity back in the first unit.
                    const double fz = numberOf(fzqty);
                    // A negative stored quantity is shown as positive: -5 becomes 5.
                    grid.SetDataCell(311, row, RoundTo4Str(fz < 0.00001 ? -fz : fz));
                }
            }
            if (cbsf >= 0)
                grid.SetDataCell(12, row, textOf(cbsf));
            if (!order) {
                // Kind 172 has two sources: XL_BH for rows of usedtype 1 or 2, OrderCode for the
                // other rows of the second grid.
                grid.SetDataCell(172, row, used == 1 || used == 2 ? textOf(xlbh) : textOf(orderCode));
                grid.SetDataCell(173, row, textOf(source));
            }
            if (used == 1) {
                double r6 = numberOf(ratio);
                if (order || m_billstyle == 11 || m_billstyle == 34) {
                    // Without a usable ratio 1 is taken, which prevents a division by zero below
                    // and leaves the quantity unchanged.
                    if (r6 < 0.000001)
                        r6 = 1;
                    double taken = numberOf(toqty);
                    if (!order)
                        taken = std::abs(taken);
                    // The quantity already taken follows the unit the row is shown in, which kind
                    // 158 tells: 24 taken with ratio 12 gives 2 on a row in the second unit and 24
                    // on one in the first. So kind 158 has to be set before this point.
                    const QString t = grid.GetDataCell(158, row) == u"0" ? RoundTo4Str(taken / r6) : RoundTo4Str(taken);
                    grid.SetDataCell(338, row, t);
                    grid.SetDataCell(329, row, t);
                    if (!order && std::abs(numberOf(toqty)) > 0.0000001)
                        m_rowsTaken = true;
                }
                if ((m_billstyle == 6 || m_billstyle == 45) && grid.RedWord() == false && StrToIntSafe(textOf(source)) != 0)
                    m_returnFromSource = true;
            }
            grid.SetDataCell(177, row, textOf(rowId));
            Q_UNUSED(kGoodsIdKind);
        } else if (used == 2 && m_billstyle == 24) {
            // On type 24 a usedtype 2 record is not an account row; its total becomes the amount
            // to be assigned.
            setHeadValue(hfAssignable, RoundTo4Str(numberOf(total)));
        } else if (used == 2) {
            // The money row fills the header's account and total. The total keeps its sign only on
            // types 4 and 66; elsewhere -100 is shown as 100. If several such records exist, the
            // last one stays.
            setHeadValue(hfAccount, textOf(acid));
            const double t = numberOf(total);
            setHeadValue(hfAccountTotal, RoundTo4Str(m_billstyle == 4 || m_billstyle == 66 ? t : std::abs(t)));
        } else if (used == 6) {
            setHeadValue(hfOddment, RoundTo4Str(numberOf(total)));
        } else if (used == 9) {
            setHeadValue(hfCustomSum, RoundTo4Str(numberOf(total)));
        }
    }
}

// Sorts the stored serial and batch records into the lists of the two grids. In a line, 1 is the
// quantity, 2 the batch, 3 the production date, 4 scid, 5 ccid, 6 dcid and 7 the serial number.
// The lists and texts are only appended to, so showBill empties them first.
void BillDocument::readSerials(const ClientDataSet& serial, bool red)
{
    const DataPacket& data = serial.data();
    auto index = [&](QStringView name) { return data.fieldIndex(name); };
    const int tag = index(u"tag"), scid = index(u"scid"), ccid = index(u"ccid"), dcid = index(u"dcid"), xulie = index(u"xulie"),
              xlh = index(u"xlh_no"), usedType = index(u"usedtype"), batch = index(u"KC_SP_BH"), produced = index(u"KC_SC_RQ"),
              qty = index(u"Qty");
    auto text = [&](qsizetype r, int c) { return c < 0 ? QString() : data.value(r, c).toString().trimmed(); };
    for (qsizetype r = 0; r < data.rowCount(); ++r) {
        const int t = StrToIntSafe(text(r, tag));
        SideLine line;
        // Warehouse types take the serial from xulie instead of xlh_no and have no batch branch.
        // Each record stands for one piece, hence quantity 1.
        if (inSet(m_billstyle, BillTypeSet::Warehouse)) {
            if (m_billstyle == 48 && t == 1)
                continue;
            // Each number is followed by a semicolon, the last one too: A1 and A2 give A1;A2;
            m_serialText1 += text(r, xulie) + u';';
            line[4] = text(r, scid);
            line[5] = text(r, ccid);
            line[7] = text(r, xulie);
            line[1] = QStringLiteral("1");
            (m_billstyle == 49 && t == 1 ? m_otherSerials : m_mainSerials).append(line);
            continue;
        }
        // On types 17 and 21 the tag to leave out depends on the colour: a red bill skips tag 2,
        // any other bill skips tag 1.
        if ((m_billstyle == 17 || m_billstyle == 21) && ((red && t == 2) || (!red && t == 1)))
            continue;
        const bool main = StrToIntSafe(text(r, usedType)) == 1;
        line[4] = text(r, scid);
        line[5] = text(r, ccid);
        line[6] = text(r, dcid);
        // A serial number makes the record one single piece. Without one it is a batch record,
        // which carries its own quantity.
        if (!text(r, xlh).isEmpty()) {
            line[7] = text(r, xlh);
            line[1] = QStringLiteral("1");
            (main ? m_serialText1 : m_serialText2) += line[7] + u';';
            (main ? m_mainSerials : m_otherSerials).append(line);
        } else {
            line[2] = text(r, batch);
            line[3] = text(r, produced);
            line[1] = RoundTo4Str(data.value(r, qty).toDouble());
            (main ? m_mainBatches : m_otherBatches).append(line);
        }
    }
}

// Returns the code of the bill now shown, 0 when there is nowhere to move, or the negative result
// of showBill. Modes 0, 1 and 2 are first, previous and next; any other value goes to the last
// bill.
int BillDocument::moveTo(int mode)
{
    const int period = m_dm.GetJxcPeriod();
    int found = m_dcode;
    switch (mode) {
    case 0:
        found = GetFirstBill(m_dm, m_dcode, m_billstyle, period);
        break;
    case 1:
        found = GetPrevBill(m_dm, m_dcode, m_billstyle, period);
        break;
    case 2:
        found = GetNextBill(m_dm, m_dcode, m_billstyle, period);
        break;
    default:
        found = GetLastBill(m_dm, m_dcode, m_billstyle, period);
        break;
    }
    // Returns before anything is cleared, so at either end of the list the current bill stays on
    // screen untouched.
    if (found == m_dcode || found <= 0)
        return 0;
    m_holdsOrderDraft = false; // the stored bills of the type
    const int shown = showBill(found);
    return shown < 0 ? shown : found;
}

// Reads a cell by layout column number instead of grid kind. Row 0 gives the heading: the display
// name, or the catalogue caption if that is empty. From row 1 on a blank cell gives defaultText.
// columnNo is not range checked.
QString BillDocument::columnValueText(bool other, int row, int columnNo, const QString& defaultText) const
{
    const TBillColumn& c = (other ? m_layout.OtherColumns : m_layout.Columns)[size_t(columnNo)];
    // A fixed kind takes precedence over the caption; only columns without one are looked up in
    // the catalogue.
    const int fixed = fixedKindOfColumn(columnNo);
    const int kind = fixed >= 0 ? fixed : grid::KindOfCaption(c.ZD_mc, grid::CatalogueGrid::Bill);
    const GeneralWGridModel& grid = other ? m_other : m_main;
    if (row == 0)
        return c.dis_fsname.isEmpty() ? c.ZD_mc : c.dis_fsname;
    const QString text = grid.GetCell(kind, row).trimmed();
    return text.isEmpty() ? defaultText : text;
}

// The counterpart of readHeader: the header as it is now, including changes not yet saved, goes
// into the title record. A field added to one of the two usually needs its line in the other.
void BillDocument::fillTitle(TBillTitleData& t) const
{
    const bool assembly = inSet(m_billstyle, BillTypeSet::Assembly);
    // Starts from an empty record, so nothing the caller's title held before can slip into this
    // one.
    t = TBillTitleData{};
    t.dcode = m_dcode;
    t.Date = headValue(hfBillDate);
    t.Number = headValue(hfNumber);
    t.billstyle = m_billstyle;
    t.ZY = summaryText();
    t.dcid = headValue(hfPartner);
    t.zcid = headValue(hfEmployee);
    t.ccid = headValue(assembly ? hfWarehouse2 : hfWarehouse);
    t.ccid2 = headValue(assembly ? hfWarehouse : hfWarehouse2);
    t.IF_DJSH = headValue(hfOperatingType);
    t.ZDR = m_makerId;
    t.Attach = m_attach;
    // The fee basis is written for types 160 and 165 only; elsewhere BZ keeps its default.
    if (m_billstyle == 160 || m_billstyle == 165)
        t.BZ = m_feeBasis;
    t.DJSJ_RQ = headValue(hfGatheringDate);
    t.proctid = headValue(hfDepartment);
    t.zdy1 = headValue(hfCustom1);
    t.zdy2 = inSet(m_billstyle, BillTypeSet::Order) ? headValue(hfCustom1 + 1) : QString::number(m_operatingTypeRec);
    t.zdy3 = headValue(hfCustom1 + 2);
    t.zdy4 = headValue(hfCustom4);
    t.zcid2 = headValue(hfOtherEmployee);
    t.SourceNumber = headValue(hfRelationNo);
    t.Sourcedcode = m_sourceDcode;
    t.Sourcebillstyle = m_sourceBillstyle;
    // 指定成本 as it is ticked now (a new bill has no stored value).
    t.XJ_JS = m_form.head[hfSetCost].visible && headValue(hfSetCost).trimmed() == u"1" ? 1 : 0;
    // Only a starting value: buildRecords adds the row amounts to it.
    t.dTotal = 0;
    if (m_billstyle == 4 || m_billstyle == 66)
        t.szTemp1 = QString::number(receiptType());
}

// The title comes from the current header, but the rows come from the detail set that showBill
// loaded, not from the grids. Changes typed into a grid are therefore not in these records.
void BillDocument::buildRecords(TBillTitleData& t, TBillDetailDatas& details) const
{
    fillTitle(t);
    details.Clear();
    const DataPacket& data = m_cdsDetail.data();
    auto index = [&](QStringView name) { return data.fieldIndex(name); };
    // A column the detail set lacks gives 0 or empty text here and in the two helpers below, so
    // sets with fewer fields can be read too.
    auto number = [&](qsizetype r, int c) { return c < 0 ? 0.0 : rowNumber(data.value(r, c)); };
    auto text = [&](qsizetype r, int c) { return c < 0 ? QString() : data.value(r, c).toString(); };
    auto integer = [&](qsizetype r, int c) { return c < 0 ? 0 : int(data.value(r, c).toLongLong()); };
    // The entries are read by position in the loop below, from cols[0] to cols[10]. Insert a new
    // one at the end, or every field after it gets its neighbour's value.
    const int cols[] = {index(u"acid"),    index(u"dcid"),  index(u"zcid"),  index(u"ccid"),  index(u"ccid2"), index(u"scid"),
                        index(u"proctid"), index(u"zcid2"), index(u"SP_PH"), index(u"SC_RQ"), index(u"Notes")};
    // With no detail set open the loop does not run, and the result is a title without rows and
    // with total 0.
    for (qsizetype r = 0; m_cdsDetail.active() && r < data.rowCount(); ++r) {
        TBillDetailData* d = details.Add();
        d->dcode = m_dcode;
        d->billstyle = m_billstyle;
        d->Date = t.Date;
        d->acid = text(r, cols[0]);
        d->dcid = text(r, cols[1]);
        d->zcid = text(r, cols[2]);
        d->ccid = text(r, cols[3]);
        d->ccid2 = text(r, cols[4]);
        d->scid = text(r, cols[5]);
        d->proctid = text(r, cols[6]);
        d->zcid2 = text(r, cols[7]);
        d->SP_PH = text(r, cols[8]);
        d->SC_RQ = text(r, cols[9]);
        d->Notes = text(r, cols[10]);
        d->Red_Z = text(r, index(u"red_Z"));
        d->zdy1 = text(r, index(u"zdy1"));
        d->GoodsNo = integer(r, index(u"goodsno"));
        d->cbsf = integer(r, index(u"cbsf"));
        d->XL_BH = integer(r, index(u"XL_BH"));
        d->Unit = integer(r, index(u"unit"));
        d->Qty = number(r, index(u"qty"));
        d->Price = number(r, index(u"price"));
        d->Total = number(r, index(u"total"));
        d->agi = number(r, index(u"agi"));
        d->agiPrice = number(r, index(u"agiprice"));
        d->agiTotal = number(r, index(u"agitotal"));
        d->cbTotal = number(r, index(u"cbtotal"));
        d->cbPrice = number(r, index(u"cbprice"));
        d->Tax = number(r, index(u"tax"));
        d->HS_Price = number(r, index(u"HS_price"));
        d->HS_Total = number(r, index(u"HS_total"));
        d->CJ_Total = number(r, index(u"CJ_total"));
        d->JF_TTotal = number(r, index(u"JF_Ttotal"));
        d->DF_TTotal = number(r, index(u"DF_Ttotal"));
        d->kp_Total = number(r, index(u"KP_total"));
        d->UsedType = integer(r, index(u"usedtype"));
        d->Sourcedj_jlid = integer(r, index(u"Sourcedj_jlid"));
        d->toqty = number(r, index(u"TOQTY"));
        // The stored row's own id goes along as the original id, so a record can be traced to the
        // row it came from.
        d->originaldj_jlid = integer(r, index(u"dj_jlid"));
        t.dTotal += d->CJ_Total;
    }
}

// Adds up the main grid only. If layout column 38 is visible the sum is that of kind 387,
// otherwise that of kind 396.
double BillDocument::billTotal() const
{
    return m_main.GetColumnTotal(m_layout.Columns[38].Visible ? 387 : 396);
}

} // namespace ledra::bills
