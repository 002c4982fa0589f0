/*
 * Wraps the server calls that several asset windows need, so that procedure names, parameter order
 * and fixed arguments stand in one place. The functions keep no state: the reads fill the caller's
 * data set and pass the server's code back unchanged. A voucher made by makeAssetVoucher can be
 * looked up with findFinanceVoucher and the result opened with openFinanceVoucher.
 */
#include "modules/assets/AssetReads.h"

#include "forms/base/core/FrameworkServices.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::assets {

int readDueAssets(forms::FrameworkServices& services, int period, client::ClientDataSet& rows)
{
    // Names and values are matched by position. Both dates are passed as 0, so the period alone is
    // given as the range.
    return services.ServerOpenProc(QStringLiteral("G_HQ_mx"),
                                   {QStringLiteral("@szType"), QStringLiteral("@lPeriod"), QStringLiteral("@dDate1"),
                                    QStringLiteral("@dDate2")},
                                   {QStringLiteral("Z"), period, 0, 0}, rows);
}

int readCard(forms::FrameworkServices& services, qint64 asset, client::ClientDataSet& rows)
{
    return services.ServerOpenProc(QStringLiteral("G_object"),
                                   {QStringLiteral("@szCurOP_id"), QStringLiteral("@IsBaseInfo"), QStringLiteral("@szFixID")},
                                   {0, 0, asset}, rows);
}

int findFinanceVoucher(forms::FrameworkServices& services, qint64 assetVoucher)
{
    // An id of 0 or less answers 0 without a server call, so callers may pass the id of an event
    // that has no voucher and test only for a result above 0.
    return assetVoucher > 0 ? services.dataModule().ExecProc(QStringLiteral("Pz_FGdcode;1"),
                                                             {QStringLiteral("@nMode"), QStringLiteral("@olddcode")}, {2, assetVoucher})
                            : 0;
}

void openFinanceVoucher(int voucher, QChar use)
{
    // The routine is reached by name through the area registry with positional arguments, so this
    // module does not link to the voucher window. Only the voucher and the last letter vary.
    client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"), {125, voucher, QChar(u'D'), QChar(u'N'), use}, QStringLiteral("凭证录入"));
}

int makeAssetVoucher(forms::FrameworkServices& services, const AssetVoucherRequest& r, QString& error, const QString& account)
{
    controls::TParams outputs;
    // The thirteen values follow the order of the names above them, so both lists must change
    // together. "@ErrorMessage" goes in empty and comes back through `outputs`.
    const int code = services.ServerExecuteProc(QStringLiteral("G_New_dj"),
                                                {QStringLiteral("@cType"), QStringLiteral("@Date"), QStringLiteral("@Period"),
                                                 QStringLiteral("@ZDR"), QStringLiteral("@acid"), QStringLiteral("@total"),
                                                 QStringLiteral("@szTmp"), QStringLiteral("@lTmp"), QStringLiteral("@lclear_Rk"),
                                                 QStringLiteral("@lclear_Ck"), QStringLiteral("@Proctid"), QStringLiteral("@Addmins"),
                                                 QStringLiteral("@ErrorMessage")},
                                                {QString(r.kind), r.date.toString(QStringLiteral("yyyy/MM/dd")), r.period,
                                                 services.dataModule().login().LoginOperatorId, account, r.total, r.name, r.accumulated,
                                                 r.clearanceIncome, 0, QString(), r.mode, QString()},
                                                &outputs);
    // `why` points into `outputs` and is null when the server returned no such parameter. `error`
    // is overwritten on success as well, so the returned code, not the text, tells whether the
    // voucher was made.
    const controls::TParam* why = outputs.FindParam(u"@ErrorMessage");
    error = why ? why->AsString() : QString();
    return code;
}

} // namespace ledra::assets
