/*
 * Turns a bill into the nested QVariant lists that are sent to the server. Each parameter becomes
 * a four-part element, the elements of one header or one row form a list, and the owner data joins
 * header, rows and info into one five-part list. The functions share no state and can be called in
 * any order. They check nothing, so an empty or odd value goes into the packet as it was given.
 * Header names carry one leading @, while the names in rows are enclosed in @ on both sides.
 */
#include "BillPackets.h"

#include <QtCore/QStringList>

namespace ledra::test {

// Name, value, type code and a constant 1, in this order. The value is not converted to suit the
// code: "@BZ" in the header carries the integer 0 under the text code.
static QVariant el(const char* name, const QVariant& v, int type)
{
    return QVariantList{QString::fromLatin1(name), v, type, 1};
}

// The number follows from the bill style alone: style 11 gives "T-11", so two bills of one style
// get the same number. "@zcid" and "@Attach" each occur twice and count towards the 35 elements,
// so the list must not be turned into a map by name.
QVariant headPacket(int billstyle, const QString& date, const QString& partner, const QString& store, const QString& store2)
{
    const int T = 1, I = 3, F = 6;
    return QVariantList{el("@dcode", 0, I),
                        el("@Date", date, T),
                        el("@number", QStringLiteral("T-%1").arg(billstyle), T),
                        el("@billstyle", billstyle, I),
                        el("@ZY", QString(), T),
                        el("@BZ", 0, T),
                        el("@dcid", partner, T),
                        el("@zcid", QString(), T),
                        el("@ccid", store, T),
                        el("@ccid2", store2, T),
                        el("@IF_DJSH", QString(), T),
                        el("@Checke", QString(), T),
                        el("@Period", 0, I),
                        el("@accte", QString(), T),
                        el("@ZDR", QString(), T),
                        el("@Draft", 3, I),
                        el("@Red_Z", QStringLiteral("F"), T),
                        el("@Attach", 0, I),
                        el("@BL_LX", 0, I),
                        el("@DJSJ_RQ", QString(), T),
                        el("@proctid", QString(), T),
                        el("@zdy1", QString(), T),
                        el("@zdy2", QString(), T),
                        el("@zdy3", QString(), T),
                        el("@zdy4", QString(), T),
                        el("@zdy5", QString(), T),
                        el("@zcid", QString(), T),
                        el("@SourceNumber", QString(), T),
                        el("@Sourcedcode", 0, I),
                        el("@Sourcebillstyle", 0, I),
                        el("@dTotal", 0.0, F),
                        el("@szTemp1", QString(), T),
                        el("@szTemp2", QString(), T),
                        el("@XJ_JS", 0, I),
                        el("@Attach", 0, I)};
}

// Unlike the header, a row takes account, goods and stores from its BillLine; only style, date and
// partner are passed in for the whole bill.
QVariant rowPacket(int billstyle, const QString& date, const QString& partner, const BillLine& l)
{
    const int T = 1, I = 3, F = 6;
    // A negative total means "not given". With qty 3 and price 5, total -1 gives 15, while an
    // explicit 0 stays 0.
    const double total = l.total >= 0 ? l.total : l.qty * l.price;
    // The rate plays no part here: total 100 with taxAmount 13 gives 113, and with taxAmount 0 it
    // stays 100 whatever taxRate says.
    const double taxIncluded = total + l.taxAmount;
    return QVariantList{el("@dcode@", 0, I),
                        el("@billstyle@", billstyle, I),
                        el("@Date@", date, T),
                        el("@Period@", 0, I),
                        el("@acid@", l.account, T),
                        el("@dcid@", partner, T),
                        el("@zcid@", QString(), T),
                        el("@ccid@", l.store, T),
                        el("@ccid2@", l.store2, T),
                        el("@scid@", l.goods, T),
                        el("@Red_Z@", QStringLiteral("F"), T),
                        el("@proctid@", QString(), T),
                        el("@zdy1@", QString(), T),
                        el("@zdy2@", QString(), T),
                        el("@zdy3@", QString(), T),
                        el("@zdy4@", QString(), T),
                        el("@zdy5@", QString(), T),
                        el("@zcid2@", QString(), T),
                        el("@SP_PH@", l.batch, T),
                        el("@GoodsNo@", 1, I),
                        el("@SC_RQ@", l.expiry, T),
                        el("@cbsf@", 0, I),
                        el("@XL_BH@", 0, I),
                        el("@Sourcedj_jlid@", l.sourceRow, I),
                        el("@Unit@", 1, I),
                        el("@Qty@", l.qty, F),
                        el("@Price@", l.price, F),
                        el("@Total@", total, F),
                        el("@agi@", 1.0, F),
                        el("@agiPrice@", l.price, F),
                        el("@agiTotal@", total, F),
                        el("@cbTotal@", 0.0, F),
                        el("@cbPrice@", l.cbPrice, F),
                        el("@Tax@", l.taxRate, F),
                        el("@HS_Price@", l.price, F),
                        el("@HS_Total@", l.taxAmount > 0 ? l.taxAmount : total, F),
                        el("@CJ_Total@", taxIncluded, F),
                        el("@JF_TTotal@", 0.0, F),
                        el("@DF_TTotal@", 0.0, F),
                        el("@kp_Total@", 0.0, F),
                        el("@Notes@", QString(), T),
                        el("@UsedType@", l.usedType, I),
                        el("@toqty@", 0.0, F)};
}

// Batch lines, serials and fee items share this one layout; the fields a kind does not use go out
// with their defaults. The function ownerData has no parameter for such rows, so the caller has to
// place them.
QVariant secondRowPacket(int billstyle, const QString& partner, const SecondLine& l)
{
    const int T = 1, I = 3, F = 6;
    return QVariantList{el("@billstyle@", billstyle, I),
                        el("@dcid@", partner, T),
                        el("@zcid@", QString(), T),
                        el("@ccid@", l.store, T),
                        el("@scid@", l.goods, T),
                        el("@Ddataid@", QString(), T),
                        el("@SP_PH@", l.batch, T),
                        el("@SC_RQ@", l.expiry, T),
                        el("@xlh_no@", l.serial, T),
                        el("@Qty@", l.qty, F),
                        el("@Tag@", l.tag, I),
                        el("@vchlineno@", 0, I),
                        el("@dcode@", 0, I),
                        el("@Sdcode@", 0, I),
                        el("@Total@", l.total, F),
                        el("@TaxRate@", 0.0, F),
                        el("@type@", 0, I),
                        el("@BZ@", QString(), T),
                        el("@Fyzu_id@", l.feeItem, I),
                        el("@HS_Total@", 0.0, F),
                        el("@usedtype@", l.usedType, I)};
}

// Without rows the second part is a null QVariant, not an empty list. Otherwise the whole list is
// wrapped as one element, which keeps the packet at five parts however many rows there are.
QVariant ownerData(const QVariant& head, const QVariantList& rows, const QVariant& info)
{
    return QVariantList{head, rows.isEmpty() ? QVariant() : QVariant(rows), QVariant(), info, QStringLiteral("e")};
}

} // namespace ledra::test
