#pragma once

#include "forms/base/TfrmDialogParent.h"

#include <QtCore/QList>

#include <functional>
#include <optional>

class QPushButton;
class QTreeWidget;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::bills {

// 单据格式配置: per bill type, which main-grid columns the bill shows and what
// their captions read. Each switch and rename is stored at once.
class TfrmVchConfig : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmVchConfig(client::TdmClient& dm, QWidget* parent = nullptr);

    // The columns of a bill type (a tree node chosen, or 11 on opening).
    void LoadColumns(int billstyle);
    // A double click: shows or hides the column of the row (0-based), with
    // every column of its group; nothing where the column may not be set.
    void SwitchColumn(int row);
    // 修改: asks the caption of the current column and stores it.
    void RenameColumn();
    // How the caption is asked (replaceable for tests); none when cancelled.
    std::function<std::optional<QString>()> askCaption;

    int ShownType() const { return m_billstyle; }
    QList<int> TreeTypes; // the bill type of each tree node, by position
    // A listed column of the shown type, as the grid shows it.
    struct Column {
        QString caption;
        QString visible; // "1" / "0"
        bool canSet = false;
        QString group; // zu_no; "0" switches alone
        int columnNo = 0, grid = 0;
    };
    QList<Column> Columns;

    QTreeWidget* TreeView1 = nullptr;
    controls::TGeneralGrid* MainGrid = nullptr;
    QPushButton *GBitbtn1 = nullptr, *btnExit = nullptr;

private:
    void showColumns();
    void storeVisible(int row, const QString& value);
    int currentRow() const;
    int m_billstyle = 11;
};

bool OpenVchConfig(client::TdmClient& dm);

} // namespace ledra::bills
