#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/inventory/StockChangeTable.h"

namespace ledra::inventory {

// The store stock change table of one store and range: one level of the
// goods tree at a time from the working table, which is built once, when
// the window first queries (there is no refresh).
class TfrmFactStockChange : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmFactStockChange(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end, QWidget* parent = nullptr);

    const StockChangeTable& Table() const { return m_table; }

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;

private:
    client::TdmClient& m_dm;
    StockChangeTable m_table;
    bool m_built = false;
    int m_buildCode = 0;
};

forms::QueryDescription factStockChangeDescription(const QString& operatorId);

} // namespace ledra::inventory
