#pragma once

#include <QtCore/QChar>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::bills {

// The audit engine of business-flow control. The bill window owns one for
// its whole life: before each save it asks the server whether the bill
// enters the audit flow of its type, and after a save into the flow it
// makes the bill's audit rows. The audit list owns one to act on the levels
// of a bill (Execute: audit, cancel the audit, mark wrong, cancel the mark,
// finish after the post). The fields are plain state the caller sets
// before each call. Windowless: messages go through ShowMsg, the remark of
// a mark through the desktop's input box.
class BillAuditEngine {
public:
    // Answers of CheckFlow.
    static constexpr int kEntersFlow = 1;
    static constexpr int kBelowRequirement = 2;
    static constexpr int kInFlowNotWrong = -1;
    static constexpr int kInFlowMakerOnly = -2;

    // As the bill window creates it: mode 'D', level, bill, type and amount 0.
    explicit BillAuditEngine(client::TdmClient& dm);

    void SetMode(QChar mode) { Mode = mode; }
    void SetAuditLevel(int level) { AuditLevel = level; }
    void SetRemark(const QString& remark) { RemarkMemo = remark; }
    void SetBillState(int state) { BillState = state; }
    void SetTotal(double amount) { AuditAmount = amount; }
    void SetNewDCode(int dcode) { NewDCode = dcode; }
    void SetAuditPass(bool pass) { AuditPass = pass; }
    // Stores d; for d > 0 the bill's state is read.
    void SetDCode(int d);
    // Stores b; for b > 0 the operator's audit levels and the type's audit
    // order are read.
    void SetBillStyle(int b);

    // "suc_Aud_jc;1" for (DCode, BillStyle, AuditAmount) with its message;
    // the answer (-1 and -2 are not told during an audit pass).
    int CheckFlow();
    // "suc_Aud_mx;1" for (DCode, BillStyle, AuditAmount); false after the
    // message of a failure.
    bool MakeAuditDetail();
    // Draft of the stored bill DCode; 0 when there is none.
    int ReadBillState();
    // The posted bill the post of DCode made (after its audit); 0 while none.
    qint64 PostedBill();

    // Mode on (DCode, AuditLevel) through "Suc_Dj_AuditProcess;1": the
    // server's answer told as information, or -1 when a check refused (its
    // text told) or the server refused (the server's text told). 'F' skips
    // the checks and tells nothing.
    int Execute();
    // The statuses of AuditLevel and its nearest lower and higher levels of
    // DCode; false when AuditLevel <= 0 or the bill has no row at it.
    bool LoadLevelStates();
    // Whether Mode may act now, its refusal told: the operator's levels, the
    // bill's state, the level's and its neighbours' statuses, the order,
    // then the own action of a cancel or the remark of a mark.
    bool CheckAction();
    // Deletes the items of DCode from the list of the kind ('M' the maker's:
    // a bill waiting for audit, with its draft; 'W' the auditor's: a
    // finished one, with the draft left by its post), the refusal told.
    bool DeleteAuditItem(QChar listKind);
    // After its question, clears the audit rows of every bill ('A'), of the
    // bills marked wrong ('E') or of the finished ones ('F'); true after
    // "清除成功！", false when not confirmed or refused (told).
    bool ClearAuditItems(QChar kind);
    // 'U' / 'C': the operator audited / marked AuditLevel himself; 'D' and
    // 'R' true; other letters false.
    bool IsOwnAction(QChar mode);

    QChar Mode = u'D';
    int DCode = 0;
    int NewDCode = 0;
    int BillStyle = 0;
    double AuditAmount = 0;
    int AuditLevel = 0;
    int BillState = 0;
    int AuditOrder = -1;
    QString RemarkMemo;
    bool AuditPass = false;
    QList<int> OperatorLevels;
    int PrevLevelStatus = -1;
    int LevelStatus = 0;
    int NextLevelStatus = -1;

private:
    struct LevelRow {
        int level;
        int status;
        QString actor;
    };
    QList<LevelRow> levelRows();

    client::TdmClient& m_dm;
};

} // namespace ledra::bills
