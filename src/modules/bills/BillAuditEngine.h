#pragma once

#include <QtCore/QChar>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::bills {

// The audit engine of the bill window (business-flow control): before each
// save it asks the server whether the bill enters the audit flow of its
// type, and after a save into the flow it makes the bill's audit rows. The
// window owns one engine for its whole life; the fields are plain state the
// caller sets before each call. Windowless: messages go through ShowMsg.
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

private:
    client::TdmClient& m_dm;
};

} // namespace ledra::bills
