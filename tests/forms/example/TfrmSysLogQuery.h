#pragma once

#include "forms/base/TfrmQueryParent.h"

namespace ledra::controls {
class TGeneralGrid;
class TLabelEmptyDate;
} // namespace ledra::controls

// An example module window on the query parent: the system log between two
// dates. Everything a query window needs beyond the parent is its
// conditions, its procedure and its grid's columns.
namespace ledra::example {

class TfrmSysLogQuery : public forms::TfrmQueryParent {
    Q_OBJECT
public:
    explicit TfrmSysLogQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    // Runs the query and shows its rows; the return code.
    int Query();
    void InitForm() override;

    controls::TLabelEmptyDate* edtFrom = nullptr;
    controls::TLabelEmptyDate* edtTo = nullptr;
    controls::TGeneralGrid* grdLog = nullptr;
};

} // namespace ledra::example
