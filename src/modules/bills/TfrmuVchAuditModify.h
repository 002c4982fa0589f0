#pragma once

#include "common/data/DataPacket.h"
#include "forms/base/TfrmDialogParent.h"

#include <QtCore/QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::bills {

// The audit level dialog: one level of a bill type (its name, the amount
// from which it audits, the type's audit order) and its auditors. A new
// level gets its number and id from the server when it is stored; the
// auditors picked for it before are stored with it.
class TfrmuVchAuditModify : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    // mode 'A' add, 'M' modify, 'R' read only.
    TfrmuVchAuditModify(client::TdmClient& dm, QChar mode, int billstyle, int level, double amount, const QString& name, int order,
                        int levelId, QWidget* parent = nullptr);

    // 新增: the operator as an auditor of the level (once).
    void AddAuditor(const QString& operatorId);
    // 删除: the auditor of the grid's current row, after the question.
    void RemoveAuditor();
    // 确定: stores the level (and the auditors of a new one); true when stored.
    bool SaveAuditLevel();
    void LoadAuditors();

    QChar Mode;
    int BillStyle = 0;
    int LevelId = 0;
    QStringList Auditors; // of a level not stored yet
    QLabel* lbAuditLeveal = nullptr;
    QLineEdit* edtAuditName = nullptr;
    QLineEdit* edtAuditTotal = nullptr;
    QComboBox* lcbAuditOrder = nullptr;
    controls::TGeneralGrid* MainGrid = nullptr;
    QPushButton *BtnOK = nullptr, *BtnCancel = nullptr, *btnNew = nullptr, *GBitbtn3 = nullptr;

private:
    int call(QChar mode, int lMode, int zdy1, int zdy2, const QString& zdy3, double total, const QString& zcid, const QString& oper);
    DataPacket m_auditors;
};

} // namespace ledra::bills
