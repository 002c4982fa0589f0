#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

// The reads and the voucher call the asset windows share.
namespace ledra::client {
class ClientDataSet;
}
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::assets {

// "G_HQ_mx" 'Z': the assets on the books in the period with what the
// period gave them (depTotal, -1 none); -1 when there is none.
int readDueAssets(forms::FrameworkServices& services, int period, client::ClientDataSet& rows);
// "G_object": one card with its names; -1 when there is none.
int readCard(forms::FrameworkServices& services, qint64 asset, client::ClientDataSet& rows);

// The finance voucher made from an asset voucher ("Pz_FGdcode" mode 2);
// below 1 when there is none.
int findFinanceVoucher(forms::FrameworkServices& services, qint64 assetVoucher);
// Opens a finance voucher in the voucher window of the voucher area.
// use 'E' opens it for editing, 'V' for viewing.
void openFinanceVoucher(int voucher, QChar use = u'E');

// What "G_New_dj" takes for the voucher of an asset event.
struct AssetVoucherRequest {
    QChar kind; // A, D, C, V or Z
    QDate date;
    int period = 0; // the depreciation run's number for 'Z'
    double total = 0;
    QString name;
    double accumulated = 0, clearanceIncome = 0; // "@lTmp", "@lclear_Rk"
    qint64 mode = 0;                             // "@Addmins"
};
// "G_New_dj": the asset voucher's id (> 0) or the refusal, its reason in `error`.
// `account` is "@acid" (the impairment account of 'V').
int makeAssetVoucher(forms::FrameworkServices& services, const AssetVoucherRequest& request, QString& error,
                     const QString& account = QString());

} // namespace ledra::assets
