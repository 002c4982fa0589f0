#pragma once

#include "forms/base/TfrmDialogParent.h"

class QPushButton;
class QTableWidget;

namespace ledra::inventory {

// The opening serials of a goods' warehouse stock in one warehouse
// ("仓库库存序列号"): the list read from the opening row, filled through the
// serial generator, checked for serials given twice (in the list and in
// the other opening rows of the goods and warehouse) and saved whole.
class TfrmFactSerial : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFactSerial(client::TdmClient& dm, const QString& goods, const QString& store, int mode, QWidget* parent = nullptr);

    QString RowId() const { return m_rowId; }
    QStringList Serials() const;
    void SetSerials(const QStringList& serials);
    bool Editable() const { return m_editable; }
    // "新增": the generator over the list.
    void btnAddClick();
    // "删除": the current row.
    void btnDelClick();
    // "保存单据": the checks, then the list stored; true when stored.
    bool btnSaveClick();

    // The generator as 新增 opens it (the test's seam).
    std::function<bool(QStringList& serials)> generate;

    QTableWidget* grdSerials = nullptr;
    QPushButton *btnAdd = nullptr, *btnDel = nullptr, *btnSave = nullptr;

private:
    void load();

    client::TdmClient& m_dm;
    QString m_goods, m_store;
    int m_mode = 0;
    QString m_rowId = QStringLiteral("0");
    bool m_editable = false;
};

// ShowWarehouseSerials(goods, store, mode): 0 the opening entry, 1 the status
// (read only); true when the list was saved.
bool ShowWarehouseSerials(client::TdmClient& dm, const QString& goods, const QString& store, int mode, QWidget* parent = nullptr);

} // namespace ledra::inventory
