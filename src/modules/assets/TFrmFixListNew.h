#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/AssetListReport.h"

class QLabel;
class QTableWidget;

namespace ledra::assets {

// The asset list report window: the whole list of the assets on the books
// (the condition dialog is not built yet), its period label and rows.
class TFrmFixListNew : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrmFixListNew(client::TdmClient& dm, QWidget* parent = nullptr);
    void query(int period, const QString& department);

    QLabel* Label_Month = nullptr;
    QTableWidget* MainGrid = nullptr;

private:
    AssetListReport m_report;
};

// The grid of the report's rows, as the list report and the change list show it.
QTableWidget* makeReportGrid(QWidget* parent);
void fillReportGrid(QTableWidget* grid, const QList<AssetListReport::Row>& rows);

// "ShowFixList": the window in the program's MDI area.
TFrmFixListNew* ShowFixList(client::TdmClient& dm);

} // namespace ledra::assets
