/*
 * Turns bill records into the packet the server takes and runs the calls that save, change, copy,
 * reverse or delete a bill. A save goes from the thin wrappers through ProcessBillEx, which has
 * BuildBillPacket convert the head, the rows and the serials, and then through callWithReply,
 * which makes the call and unpacks the reply. ModifyBillUpdate and ModifyBillDelete encode their
 * own packets but share callWithReply. DeleteBill, CopyBillToDraft and SubmitDraft build no packet
 * and run a stored procedure directly. The server call is passed in as a ProcessBillCall, so the
 * packing code doesn't depend on the client.
 */
#include "modules/bills/BillStorage.h"

#include "session/TdmClient.h"
#include "controls/dataset/QueryDataSet.h"

namespace ledra::bills {
namespace {

// Used for the totals; quantities, prices and rates go through scale8 instead. Swapping the two
// would change how many decimals reach the server.
Decimal money(double v)
{
    return Decimal::fromDouble(v, Decimal::kMoneyScale);
}
Decimal scale8(double v)
{
    return Decimal::fromDouble(v, Decimal::kQuantityScale);
}

} // namespace

// The order of the tests decides the overlaps. Draft mode comes first, so bill 170 stored as a
// draft gives 1 and not 8; orders come next, so an order never reaches the test for 170 and 171. A
// plain bill in pmSave or pmUpdate ends at 3.
int DraftStateFor(int mode, bool isOrder, int billstyle)
{
    if (mode == pmDraft)
        return isOrder ? 7 : 1;
    if (isOrder)
        return 2;
    if (billstyle == 170 || billstyle == 171)
        return 8;
    return 3;
}

// The draft state is a parameter because it follows from the mode of the call, which the title
// record is not asked for here. The other values are taken from the record.
BillHead toPacketHead(const TBillTitleData& t, int draft)
{
    BillHead h;
    h.dcode = t.dcode;
    h.date = t.Date;
    h.number = t.Number;
    h.billstyle = t.billstyle;
    h.zy = t.ZY;
    h.bz = t.BZ;
    h.dcid = t.dcid;
    h.zcid = t.zcid;
    h.ccid = t.ccid;
    h.ccid2 = t.ccid2;
    h.ifDjsh = t.IF_DJSH;
    h.checke = t.Checke;
    h.period = t.Period;
    h.accte = t.accte;
    h.zdr = t.ZDR;
    h.draft = draft;
    h.redZ = t.Red_Z;
    h.attach = t.Attach;
    h.blLx = t.BL_LX;
    h.djsjRq = t.DJSJ_RQ;
    h.proctid = t.proctid;
    // The record holds five separate fields and the packet an array, so the order in this list
    // fixes which field lands in which slot.
    const QString zdy[5] = {t.zdy1, t.zdy2, t.zdy3, t.zdy4, t.zdy5};
    for (int i = 0; i < 5; ++i)
        h.zdy[i] = zdy[i];
    h.zcid2 = t.zcid2;
    h.sourceNumber = t.SourceNumber;
    h.sourceDcode = t.Sourcedcode;
    h.sourceBillstyle = t.Sourcebillstyle;
    h.dTotal = money(t.dTotal);
    h.temp1 = t.szTemp1;
    h.temp2 = t.szTemp2;
    h.xjJs = t.XJ_JS;
    return h;
}

// Copies one detail row; the double values are fixed to decimals here, by kind. A new numeric
// field needs the scale that fits it: money for totals, scale8 for quantities, prices and rates.
BillRow toPacketRow(const TBillDetailData& d)
{
    BillRow r;
    r.dcode = d.dcode;
    r.billstyle = d.billstyle;
    r.date = d.Date;
    r.period = d.Period;
    r.acid = d.acid;
    r.dcid = d.dcid;
    r.zcid = d.zcid;
    r.ccid = d.ccid;
    r.ccid2 = d.ccid2;
    r.scid = d.scid;
    r.redZ = d.Red_Z;
    r.proctid = d.proctid;
    const QString zdy[5] = {d.zdy1, d.zdy2, d.zdy3, d.zdy4, d.zdy5};
    for (int i = 0; i < 5; ++i)
        r.zdy[i] = zdy[i];
    r.zcid2 = d.zcid2;
    r.spPh = d.SP_PH;
    r.goodsNo = d.GoodsNo;
    r.scRq = d.SC_RQ;
    r.cbsf = d.cbsf;
    r.xlBh = d.XL_BH;
    r.sourceRow = d.Sourcedj_jlid;
    r.unit = d.Unit;
    r.qty = scale8(d.Qty);
    r.price = scale8(d.Price);
    r.total = money(d.Total);
    r.agi = scale8(d.agi);
    r.agiPrice = scale8(d.agiPrice);
    r.agiTotal = money(d.agiTotal);
    r.cbTotal = money(d.cbTotal);
    r.cbPrice = scale8(d.cbPrice);
    r.tax = scale8(d.Tax);
    r.hsPrice = scale8(d.HS_Price);
    r.hsTotal = money(d.HS_Total);
    r.cjTotal = money(d.CJ_Total);
    r.jfTotal = money(d.JF_TTotal);
    r.dfTotal = money(d.DF_TTotal);
    r.kpTotal = money(d.kp_Total);
    r.notes = d.Notes;
    r.usedType = d.UsedType;
    r.toQty = scale8(d.toqty);
    r.originalRow = d.originaldj_jlid;
    // A zero symbol becomes a null string, any other a string of one character, so an unmarked row
    // can be told from a marked one.
    r.symbol = d.symbol ? QString(QChar(d.symbol)) : QString();
    return r;
}

// Also used for the fee item lines of ModifyBillUpdate, not only for the serials of a saved bill.
BillSerial toPacketSerial(const TBillSerialData& s)
{
    BillSerial b;
    b.billstyle = s.billstyle;
    b.dcid = s.dcid;
    b.zcid = s.zcid;
    b.ccid = s.ccid;
    b.scid = s.scid;
    b.ddataid = s.Ddataid;
    b.spPh = s.SP_PH;
    b.scRq = s.SC_RQ;
    b.xlhNo = s.xlh_no;
    b.qty = scale8(s.Qty);
    b.tag = s.Tag;
    b.lineNo = s.vchlineno;
    b.dcode = s.dcode;
    b.sdcode = s.Sdcode;
    b.total = money(s.Total);
    b.taxRate = scale8(s.TaxRate);
    b.type = s.type;
    b.bz = s.BZ;
    b.feeGroup = s.Fyzu_id;
    b.hsTotal = money(s.HS_Total);
    b.usedType = s.usedtype;
    return b;
}

// A null result has two causes, a mode that is not sent and a bill without rows; noRows is what
// tells them apart.
QVariant BuildBillPacket(int mode, bool isOrder, const TBillTitleData& title, const TBillDetailDatas* details,
                         const TBillSerialDatas* serials, const QVariant& extra, bool* noRows)
{
    // Cleared first, so that a value left from an earlier call can't be taken for this one's.
    if (noRows)
        *noRows = false;
    switch (mode) {
    case pmSave:
    case pmDraft:
    case pmUpdate: {
        // A missing list counts the same as an empty one. The test comes before any conversion, so
        // nothing is encoded for a bill without rows.
        if (!details || details->Count() < 1) {
            if (noRows)
                *noRows = true;
            return {};
        }
        const BillHead head = toPacketHead(title, DraftStateFor(mode, isOrder, title.billstyle));
        QList<BillRow> rows;
        // Items may give null for an entry; such an entry is passed over and leaves no gap in the
        // packet.
        for (int i = 0; i < details->Count(); ++i)
            if (const TBillDetailData* d = details->Items(i))
                rows.append(toPacketRow(*d));
        QList<BillSerial> lines;
        // Serials are optional: with a null pointer the condition ends the loop before Count is
        // asked, and the packet carries an empty list.
        for (int i = 0; serials && i < serials->Count(); ++i)
            if (const TBillSerialData* s = serials->Items(i))
                lines.append(toPacketSerial(*s));
        return encodeBillPacket(&head, rows, lines, extra);
    }
    // These modes work on a bill the server already has, so only the extra value travels, with no
    // head; the title, rows and serials passed in are ignored.
    case pmSaveAs:
    case pmRed:
        return encodeBillPacket(nullptr, {}, {}, extra);
    default:
        return {};
    }
}

namespace {

// The returned function keeps a reference to dm and the bare pointer to the method name. The
// client must therefore outlive it, and the name must be a string that lasts, as the literals of
// both callers do.
ProcessBillCall billMethodOf(client::TdmClient& dm, const char16_t* method)
{
    return [&dm, method](int mode, bool isOrder, const QVariant& ownerData, QVariant& outParams) {
        // The fourth argument goes out empty and only holds the place of the out parameter, which
        // is read back from index 3.
        const auto r = dm.call(QStringView(method), {mode, isOrder, ownerData, QVariant()});
        outParams = r.args.value(3);
        return r.result.toInt();
    };
}

// With a null reply outParams keeps what it held before, so a caller that reuses the object must
// not read it as this call's answer. The result is returned in either case.
int callWithReply(const ProcessBillCall& call, int mode, bool isOrder, const QVariant& packet, controls::TParams* outParams)
{
    QVariant reply;
    const int result = call(mode, isOrder, packet, reply);
    if (!reply.isNull() && outParams)
        *outParams = controls::TParams::unpack(reply);
    return result;
}

} // namespace

ProcessBillCall processBillOf(client::TdmClient& dm)
{
    return billMethodOf(dm, u"ProcessBill");
}
ProcessBillCall modifyBillOf(client::TdmClient& dm)
{
    return billMethodOf(dm, u"ModifyBill");
}

// The range includes both ends: 23 and 31 are in it, 32 is not.
bool isUndeletableType(int b)
{
    return (b >= 23 && b <= 31) || b == 50 || b == 51 || b == 52 || b == 57;
}

// Doesn't go through BuildBillPacket, so an empty list of rows is not stopped here with
// kNoDetailRows. The draft state comes out as 8 for bills 170 and 171 and as 3 for the others,
// since orders have already left.
int ModifyBillUpdate(const ProcessBillCall& modify, bool isOrder, const TBillTitleData& title, const TBillDetailDatas& details,
                     const QString& operatorId, controls::TParams* outParams, const TBillSerialDatas* feeItems)
{
    if (isOrder)
        return 0;
    const BillHead head = toPacketHead(title, DraftStateFor(pmUpdate, false, title.billstyle));
    QList<BillRow> rows;
    for (int i = 0; i < details.Count(); ++i)
        if (const TBillDetailData* d = details.Items(i))
            rows.append(toPacketRow(*d));
    QList<BillSerial> lines;
    if (feeItems)
        for (int i = 0; i < feeItems->Count(); ++i)
            if (const TBillSerialData* s = feeItems->Items(i))
                lines.append(toPacketSerial(*s));
    // The values are told apart by position alone, so their order must stay. The last is the
    // bill's own date, where ModifyBillDelete sends the log-in date.
    const QVariant extra = QVariantList{title.dcode, title.billstyle, operatorId, title.Date};
    return callWithReply(modify, pmUpdate, false, encodeBillPacket(&head, rows, lines, extra, true), outParams);
}

// The order test comes first: an order returns 0 even if its type is one of the undeletable ones.
int ModifyBillDelete(const ProcessBillCall& modify, bool isOrder, int billstyle, int dcode, const QString& operatorId,
                     const QString& loginDate, controls::TParams* outParams)
{
    if (isOrder)
        return 0;
    if (isUndeletableType(billstyle))
        return -8112;
    const QVariant extra = QVariantList{dcode, billstyle, operatorId, loginDate};
    return callWithReply(modify, pmDelete, false, encodeBillPacket(nullptr, {}, {}, extra), outParams);
}

// An order that is a draft fails the first test and is deleted as any other draft by the second,
// so isDraft outweighs isOrder.
int DeleteBill(client::TdmClient& dm, int dcode, bool isDraft, bool isOrder)
{
    if (isOrder && !isDraft)
        return dm.ExecProc(QStringLiteral("Suc_deledOrder"), {QStringLiteral("@dcode")}, {dcode});
    if (isDraft)
        return dm.ExecProc(QStringLiteral("suc_deledsd_lead"), {QStringLiteral("@dcode")}, {dcode});
    // The bill's dcode travels under the name @szAtypeID, with @lMode fixed at 0.
    return dm.ExecProc(QStringLiteral("P_SC_JXC_DEL_VCHTYPE_DATA;1"), {QStringLiteral("@lMode"), QStringLiteral("@szAtypeID")}, {0, dcode});
}

int CopyBillToDraft(client::TdmClient& dm, int dcode, int billstyle, int zdy1, const QString& szzcid)
{
    // Names and values are paired by position, so a parameter added to one list needs its value at
    // the same place in the other.
    return dm.ExecProc(QStringLiteral("Suc_Fzdraftto;1"),
                       {QStringLiteral("@dCode"), QStringLiteral("@billstyle"), QStringLiteral("@zdy1"), QStringLiteral("@szzcid")},
                       {dcode, billstyle, zdy1, szzcid});
}

int SubmitDraft(client::TdmClient& dm, int dcode, const QString& zdr, bool isDelete)
{
    return dm.ExecProc(QStringLiteral("Suc_Tjdraft;1"), {QStringLiteral("@dCode"), QStringLiteral("@ZDR"), QStringLiteral("@IsDelete")},
                       {dcode, zdr, isDelete ? 1 : 0});
}

// Returns before the call when there is nothing to send, so a 0 may also mean that the server was
// not asked.
int ProcessBillEx(const ProcessBillCall& call, int mode, bool isOrder, const TBillTitleData& title, const TBillDetailDatas* details,
                  const TBillSerialDatas* serials, const QVariant& extra, controls::TParams* outParams)
{
    bool noRows = false;
    const QVariant packet = BuildBillPacket(mode, isOrder, title, details, serials, extra, &noRows);
    // Must stay ahead of the null test: a bill without rows gives a null packet too and would
    // otherwise return 0 instead of kNoDetailRows.
    if (noRows)
        return kNoDetailRows;
    if (packet.isNull())
        return 0;
    return callWithReply(call, mode, isOrder, packet, outParams);
}

int SaveBill(const ProcessBillCall& call, bool isOrder, const TBillTitleData& title, const TBillDetailDatas& details,
             const TBillSerialDatas* serials, const QVariant& extra, controls::TParams* outParams)
{
    return ProcessBillEx(call, pmSave, isOrder, title, &details, serials, extra, outParams);
}

int UpdateBill(const ProcessBillCall& call, bool isOrder, const TBillTitleData& title, const TBillDetailDatas& details,
               const TBillSerialDatas* serials, const QVariant& extra, controls::TParams* outParams)
{
    return ProcessBillEx(call, pmUpdate, isOrder, title, &details, serials, extra, outParams);
}

// The reply's parameters are unpacked into a local object and dropped; the caller gets the result
// only.
int SaveBillDraft(const ProcessBillCall& call, bool isOrder, const TBillTitleData& title, const TBillDetailDatas& details,
                  const TBillSerialDatas* serials, const QVariant& extra)
{
    controls::TParams ignored;
    return ProcessBillEx(call, pmDraft, isOrder, title, &details, serials, extra, &ignored);
}

int SaveBillDraftNoSerials(const ProcessBillCall& call, bool isOrder, const TBillTitleData& title, const TBillDetailDatas& details)
{
    return SaveBillDraft(call, isOrder, title, details, nullptr, QVariant());
}

int SaveBillDraftNotOrder(const ProcessBillCall& call, const TBillTitleData& title, const TBillDetailDatas& details)
{
    return SaveBillDraftNoSerials(call, false, title, details);
}

// Meant for the modes whose packet is the owner value alone. With pmSave, pmDraft or pmUpdate the
// null rows make it return kNoDetailRows without a call.
int ProcessBillOwner(const ProcessBillCall& call, int mode, bool isOrder, const QVariant& owner, controls::TParams* outParams)
{
    return ProcessBillEx(call, mode, isOrder, TBillTitleData{}, nullptr, nullptr, owner, outParams);
}

// Without doCopy nothing is sent and the result is 0. The copy sends the dcode followed by three
// zeros.
int CopyBill(const ProcessBillCall& call, int dcode, bool doCopy)
{
    if (!doCopy)
        return 0;
    controls::TParams ignored;
    return ProcessBillOwner(call, pmSaveAs, false, QVariantList{dcode, 0, 0, 0}, &ignored);
}

// Sends the same four places as CopyBill, with the operator and the log-in date in the last two.
int RedReverseBill(const ProcessBillCall& call, int dcode, const QString& operatorId, const QString& loginDate,
                   controls::TParams* outParams)
{
    return ProcessBillOwner(call, pmRed, false, QVariantList{dcode, 0, operatorId, loginDate}, outParams);
}

} // namespace ledra::bills
