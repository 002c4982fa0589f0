#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/TfrmQueryWindow.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;

namespace ledra::inventory {

// One repair record as the entry dialog edits it.
struct RepairRecord {
    int state = 0; // 0, 1 or 2
    QString date;  // "YYYY-MM-DD"
    QString repair;
    QString question;
    QString recorder;
};

// The repair records of one serial number with the goods and customer it
// belongs to. Modal; `kind` " " from the warehouse stock's service list, "G"
// from the book stock's.
class TfrmSerialModifyRecord : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmSerialModifyRecord(client::TdmClient& dm, int serialLine, const QString& serial, const QString& kind, QWidget* parent = nullptr);

    // The records and the header again; false when the server refused.
    bool Load();
    // 新增 and 修改 (also the double click) through `edit` (action "A" or
    // "M", the record) -> saved; 删除 after `confirm`.
    void btnAddClick();
    void btnModifyClick();
    void btnDelClick();
    std::function<bool(const QString& action, RepairRecord& record)> edit;
    std::function<bool()> confirm;

    int Count() const { return m_count; }
    QLabel *lblSendRepairSerial = nullptr, *lblClient = nullptr, *lblClientUserCode = nullptr, *lblProductDate = nullptr,
           *lblGoodsUserCode = nullptr, *lblGoodsName = nullptr, *lblStand = nullptr, *lblType = nullptr, *lblArea = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override { btnModifyClick(); }

private:
    int save(int recordId, const RepairRecord& record);

    client::TdmClient& m_dm;
    int m_line;
    QString m_kind;
    int m_count = 0;
};

// The entry dialog of one repair record.
class TfrmSerialRepail : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmSerialRepail(client::TdmClient& dm, const QString& serial, const QString& action, const RepairRecord& record,
                     QWidget* parent = nullptr);
    RepairRecord Record() const;

    QComboBox* cboState = nullptr;
    QDateEdit* dtpDate = nullptr;
    QPlainTextEdit *mmoExplane = nullptr, *MmoRepairRecord = nullptr;
    QLabel *lblSerial = nullptr, *lblRecorder = nullptr;
};

// The state's text: texts 3177 to 3179, another number as it is.
QString repairStateText(client::TdmClient& dm, const QString& state);
// ShowSerialRepairRecords: modal; the number of records at the last load.
int ShowSerialRepairRecords(client::TdmClient& dm, int serialLine, const QString& serial, const QString& kind);
// EditSerialRepair: modal; true on 确定 with the record edited.
bool EditSerialRepair(client::TdmClient& dm, const QString& serial, const QString& action, RepairRecord& record, QWidget* parent = nullptr);

} // namespace ledra::inventory
