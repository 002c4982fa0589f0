#include "modules/assets/AssetReads.h"

#include "forms/base/core/FrameworkServices.h"
#include "session/ClientDataSet.h"

namespace ledra::assets {

int readDueAssets(forms::FrameworkServices& services, int period, client::ClientDataSet& rows)
{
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

} // namespace ledra::assets
