#include "modules/statistics/GoodsPick.h"

#include "modules/basedata/TfrmBaseSelect.h"

namespace ledra::statistics {

bool pickOneGoods(client::TdmClient& dm, TBaseSelectOptions options, QWidget* parent, QString& id, QString& name)
{
    basedata::PickRequest request;
    request.kind = 1;
    request.searchType = QChar(126);
    request.options = options;
    basedata::TBaseArray picked;
    if (!basedata::SelectBase(dm, request, picked, parent) || picked.isEmpty())
        return false;
    id = picked.first().TypeID;
    name = picked.first().FullName;
    return true;
}

} // namespace ledra::statistics
