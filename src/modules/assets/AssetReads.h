#pragma once

// The reads the asset windows share.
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

} // namespace ledra::assets
