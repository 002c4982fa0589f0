#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/AssetPrint.h"
#include "modules/assets/AssetListGrid.h"
#include "modules/assets/AssetListReport.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace ledra::assets {

// The asset list report window: the conditions asked on opening and by
// "查询(&Q)" (the whole list or a period's additions, of a department), its
// period label and rows; "卡片(&C)" or a double click opens the read-only card.
class TFrmFixListNew : public PrintedAssetWindow {
    Q_OBJECT
public:
    explicit TFrmFixListNew(client::TdmClient& dm, QWidget* parent = nullptr);
    // The list of the whole books (period 0) or of a period's additions.
    void query(int period, const QString& department);
    // Asks the conditions, then the list; a cancelled dialog leaves the
    // grid empty and the label as it was.
    void AcQueryExecute();
    void AcCardExecute();

    QLabel* Label_Month = nullptr;
    AssetListGrid* MainGrid = nullptr;
    QToolButton* btnConfig = nullptr;
    QPushButton *btnQuery = nullptr, *btnCard = nullptr, *btnExit = nullptr;

protected:
    void printGrid(QChar mode) override;

private:
    AssetListReport m_report;
};

// A read-only list grid of the asset windows (whole rows chosen) with its
// captions, and its rows written in (the first row then current).
QTableWidget* makeListGrid(QWidget* parent, const QStringList& captions, const QString& name = QStringLiteral("MainGrid"));
void fillListGrid(QTableWidget* grid, const QList<QStringList>& rows);
// The cells of the report's rows, as the list report and the change list show them.
QList<QStringList> reportCells(const QList<AssetListReport::Row>& rows);

// "ShowFixList": the window in the program's MDI area.
TFrmFixListNew* ShowFixList(client::TdmClient& dm);

} // namespace ledra::assets
