/*
 * Runs the base picker for a single record and hands back its id and full name; the goods variant
 * just fixes the kind.
 */
#include "modules/statistics/GoodsPick.h"

#include "modules/basedata/TfrmBaseSelect.h"

namespace ledra::statistics {

bool pickOneGoods(client::TdmClient& dm, TBaseSelectOptions options, QWidget* parent, QString& id, QString& name)
{
    return pickOneRecord(dm, 1, options, parent, id, name);
}

bool pickOneRecord(client::TdmClient& dm, int kind, TBaseSelectOptions options, QWidget* parent, QString& id, QString& name)
{
    basedata::PickRequest request;
    request.kind = kind;
    request.searchType = QChar(126);
    request.options = options;
    basedata::TBaseArray picked;
    // An accepted pick can still be empty, so both are tested before first() is read; on false, id
    // and name stay untouched.
    if (!basedata::SelectBase(dm, request, picked, parent) || picked.isEmpty())
        return false;
    id = picked.first().TypeID;
    name = picked.first().FullName;
    return true;
}

} // namespace ledra::statistics
