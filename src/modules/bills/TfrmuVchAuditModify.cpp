/*
 * Edits one audit level of a bill type together with its auditors, using a single stored procedure
 * for reading and writing. LevelId decides where auditors are kept: with a positive id each
 * addition or removal goes to the server at once, otherwise they gather in Auditors until
 * SaveAuditLevel has stored the level and can send them under its new id. LoadAuditors rebuilds
 * m_auditors and the grid from whichever source applies and has to run after each change, since
 * RemoveAuditor finds its auditor by the row in that packet.
 */
#include "modules/bills/TfrmuVchAuditModify.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "protocol/client/ServerConnection.h"
#include "session/ClientDataSet.h"
#include "session/ClientTables.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <limits>

namespace ledra::bills {
namespace {

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

// This number is a kind for SelectBase, the next one a kind for GetParamFullName. They are
// separate numberings and cannot be swapped.
constexpr int kOperatorPick = 23;
constexpr int kOperatorName = 7;
constexpr int kRemoveQuestion = 2171;

void inform(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
}

QString libText(client::TdmClient& dm, int number, const char* fallback)
{
    const QString text = dm.GetLibString(number);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// Matched by position with the nine values passed in call and in LoadAuditors; a parameter added
// or moved here must change in both.
const QStringList kParams{QStringLiteral("@cMode"),  QStringLiteral("@billstyle"), QStringLiteral("@lMode"),
                          QStringLiteral("@zdy1"),   QStringLiteral("@zdy2"),      QStringLiteral("@zdy3"),
                          QStringLiteral("@dTotal"), QStringLiteral("@szzcId"),    QStringLiteral("@Oper_ID")};

} // namespace

TfrmuVchAuditModify::TfrmuVchAuditModify(client::TdmClient& dm, QChar mode, int billstyle, int level, double amount, const QString& name,
                                         int order, int levelId, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , Mode(mode)
    , BillStyle(billstyle)
    , LevelId(levelId)
{
    setObjectName(QStringLiteral("frmuVchAuditModify"));
    SetTitle(QStringLiteral("业务流程控制设置修改"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("单据类型"), new QLabel(dm.tables().billStyleName(billstyle), pnlEntry));
    // A level of 0 or less shows as blank. SaveAuditLevel reads this label back, and blank text
    // converts to 0, so a level without a number is sent as 0.
    lbAuditLeveal = new QLabel(level > 0 ? QString::number(level) : QString(), pnlEntry);
    form->addRow(libText(dm, 3458, "审核级数"), lbAuditLeveal);
    edtAuditName = new QLineEdit(name, pnlEntry);
    edtAuditName->setObjectName(QStringLiteral("edtAuditName"));
    edtAuditName->setMaxLength(15);
    form->addRow(libText(dm, 2731, "审核名称"), edtAuditName);
    lcbAuditOrder = new QComboBox(pnlEntry);
    lcbAuditOrder->setObjectName(QStringLiteral("lcbAuditOrder"));
    // The index of the entry, not its text, is what the server gets as the order, so the sequence
    // 0, 1, 2 must not change. An order outside that range selects 暂停审核.
    lcbAuditOrder->addItems({QStringLiteral("暂停审核"), libText(dm, 3454, "逐级审核"), libText(dm, 3455, "无序审核")});
    lcbAuditOrder->setCurrentIndex(order >= 0 && order <= 2 ? order : 0);
    form->addRow(libText(dm, 3456, "审核顺序"), lcbAuditOrder);
    // Shown with two decimals and read back from this text on saving, so 99.999 would be stored as
    // 100.00.
    edtAuditTotal = new QLineEdit(QString::number(amount, 'f', 2), pnlEntry);
    edtAuditTotal->setObjectName(QStringLiteral("edtAuditTotal"));
    form->addRow(libText(dm, 3457, "审核金额"), edtAuditTotal);
    layout->addLayout(form);
    MainGrid = new controls::TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->Model().FieldListNameVs() = {QStringLiteral("字符串;AuditlelID"), QStringLiteral("字符串1;AESORID"),
                                           QStringLiteral("字符串2;wh_mc"), QStringLiteral("字符串3;acode")};
    MainGrid->FieldListAll() = {QStringLiteral("行号;FIX"), QStringLiteral("字符串3;审核人编号"), QStringLiteral("字符串2;审核人姓名")};
    layout->addWidget(MainGrid, 1);
    auto* buttons = new QHBoxLayout;
    btnNew = new QPushButton(QStringLiteral("新增"), pnlEntry);
    GBitbtn3 = new QPushButton(QStringLiteral("删除"), pnlEntry);
    BtnOK = new QPushButton(QStringLiteral("确定"), pnlEntry);
    BtnCancel = new QPushButton(QStringLiteral("取消"), pnlEntry);
    for (QPushButton* b : {btnNew, GBitbtn3})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {BtnOK, BtnCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Read only locks the inputs and the two auditor buttons. 确定 stays enabled and then just
    // closes the dialog.
    const bool readOnly = Mode == u'R';
    for (QWidget* w : {static_cast<QWidget*>(edtAuditName), static_cast<QWidget*>(edtAuditTotal), static_cast<QWidget*>(lcbAuditOrder),
                       static_cast<QWidget*>(btnNew), static_cast<QWidget*>(GBitbtn3)})
        w->setEnabled(!readOnly);
    connect(btnNew, &QPushButton::clicked, this, [this] {
        basedata::PickRequest request;
        request.kind = kOperatorPick;
        basedata::TBaseArray picked;
        // One auditor is added per pick: if several come back, the first is taken.
        if (basedata::SelectBase(services().dataModule(), request, picked, this) && !picked.isEmpty())
            AddAuditor(picked.first().TypeID);
    });
    connect(GBitbtn3, &QPushButton::clicked, this, &TfrmuVchAuditModify::RemoveAuditor);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        // In mode 'R' the test stops at its first half, so nothing is written.
        if (Mode == u'R' || SaveAuditLevel())
            accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it needs MainGrid as well as LevelId and BillStyle.
    LoadAuditors();
}

// Runs the procedure for this bill type; lMode is 0 for the level itself and 1 for its auditors. A
// ServerError is shown here and turned into the smallest int, which is negative like the server's
// refusals but equals none of the codes tested below, so callers fail without a second message.
int TfrmuVchAuditModify::call(QChar mode, int lMode, int zdy1, int zdy2, const QString& zdy3, double total, const QString& zcid,
                              const QString& oper)
{
    try {
        return services().dataModule().ExecProc(QStringLiteral("Suc_dj_audit_pz;1"), kParams,
                                                {QString(mode), BillStyle, lMode, zdy1, zdy2, zdy3, total, zcid, oper});
    } catch (const ServerError& e) {
        inform(e.message());
        return std::numeric_limits<int>::min();
    }
}

void TfrmuVchAuditModify::LoadAuditors()
{
    client::TdmClient& dm = services().dataModule();
    if (LevelId > 0) {
        client::ClientDataSet rows;
        dm.OpenProcData(QStringLiteral("Suc_dj_audit_pz;1"), kParams,
                        {QStringLiteral("R"), BillStyle, 1, LevelId, 0, QString(), 0, QString(), QString()}, rows);
        m_auditors = rows.data();
    } else {
        // The same field names as the grid mapping and RemoveAuditor use, so both work alike for
        // stored and pending auditors. Pending ones have no level id yet and get their name looked
        // up; their number column stays empty.
        m_auditors = DataPacket({{QStringLiteral("AuditlelID"), FieldType::LargeInt},
                                 {QStringLiteral("AESORID"), FieldType::String, 25},
                                 {QStringLiteral("wh_mc"), FieldType::String, 60},
                                 {QStringLiteral("acode"), FieldType::String, 25}});
        for (const QString& id : Auditors)
            m_auditors.appendRow({0, id, dm.GetParamFullName(kOperatorName, id), QString()});
    }
    MainGrid->Model().LoadFromDataSet(m_auditors);
    MainGrid->Model().ApplyFieldList();
}

void TfrmuVchAuditModify::AddAuditor(const QString& operatorId)
{
    if (operatorId.trimmed().isEmpty())
        return;
    // Before the level is stored the operator is just remembered, and picking the same one twice
    // keeps one entry. For a stored level the server is asked at once, with the name and order now
    // in the boxes, and a negative answer leaves the grid as it was.
    if (LevelId <= 0) {
        if (!Auditors.contains(operatorId))
            Auditors.append(operatorId);
    } else if (call(u'A', 1, LevelId, lcbAuditOrder->currentIndex(), edtAuditName->text(), 0, operatorId, QString()) < 0) {
        return;
    }
    LoadAuditors();
}

void TfrmuVchAuditModify::RemoveAuditor()
{
    // DataRowOf counts from 1, so 0 means no data row and link - 1 is the row in m_auditors.
    const int link = MainGrid->Model().DataRowOf(MainGrid->GetCurrentRow());
    if (link <= 0 || link > m_auditors.rowCount())
        return;
    if (ShowMsg(services().dataModule().GetServerMessage(kRemoveQuestion), QString(), TMsgKind::mkInformation,
                TMsgButton::mbtOK | TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    // Taken before anything changes, because LoadAuditors replaces the packet.
    const QString who = m_auditors.value(link - 1, m_auditors.fieldIndex(u"AESORID")).toString();
    if (LevelId <= 0) {
        Auditors.removeAll(who);
        LoadAuditors();
        return;
    }
    // A removal names the auditor in the last parameter (@Oper_ID), whereas an addition passes it
    // in @szzcId.
    switch (call(u'D', 1, LevelId, 0, QString(), 0, QString(), who)) {
    case -5:
        inform(QStringLiteral("该审核人被删除成功,并导致其所属的审核级数被删除,从而使该审核等级无效。"));
        // The level went with its last auditor, so the dialog returns to the state of a level not
        // stored: auditors picked from now on gather in Auditors again, and the LoadAuditors below
        // shows an empty grid.
        LevelId = 0;
        Auditors.clear();
        break;
    case -4:
        inform(QStringLiteral("如果删除该审核人,会导致其所属的审核级数被删除,从而使该单据类型停止审核，但该单据类型存在未完成审核的单据,"
                              "因此请对本级至少保留一个审核人。"));
        // Refused, so the auditor is still there and the grid needs no reload.
        return;
    case -1:
        inform(QStringLiteral("数据库操作失败！"));
        return;
    default:
        break;
    }
    LoadAuditors();
}

bool TfrmuVchAuditModify::SaveAuditLevel()
{
    // m_auditors holds the pending as well as the stored auditors, so the question comes up for
    // new and existing levels alike. Any answer but Yes stops the save.
    if (m_auditors.rowCount() == 0
        && ShowMsg(QStringLiteral("该级没有设置审核人，将不会对业务流程控制产生影响，是否继续保存？"), QString(), TMsgKind::mkInformation,
                   TMsgButton::mbtYes | TMsgButton::mbtNo)
            != forms::mrYes)
        return false;
    QString amountText = edtAuditTotal->text().trimmed();
    if (amountText.isEmpty())
        amountText = QStringLiteral("0");
    bool ok = false;
    const double amount = amountText.toDouble(&ok);
    // A negative amount passes only while auditing is paused: -5 is refused with 逐级审核 but accepted
    // with 暂停审核. The test compares the shown text, so it must match the first entry of
    // lcbAuditOrder. Text that is no plain number, such as "1,000", is refused for every order.
    if (!ok || (amount < 0 && lcbAuditOrder->currentText() != u"暂停审核")) {
        inform(QStringLiteral("请录入不小于0的数字！"));
        return false;
    }
    const int r = call(Mode, 0, lbAuditLeveal->text().toInt(), lcbAuditOrder->currentIndex(), edtAuditName->text(), amount,
                       QString::number(LevelId), QString());
    if (r == -2) {
        ShowMsg(QStringLiteral("该单据类型还有未完成审核的单据，不能修改审核顺序或停止审核。"), QString(), TMsgKind::mkError,
                TMsgButton::mbtOK);
        return false;
    }
    if (r < 0) {
        // The other negative results end without a message here; for a ServerError call has
        // already shown one.
        if (r == -1)
            inform(QStringLiteral("数据库操作失败！"));
        return false;
    }
    // A result that is not negative is the level's id. It must be set before the loop, which files
    // the auditors under it.
    LevelId = r;
    // AddAuditor fills this list just for levels not yet stored, so for an existing level there is
    // normally nothing to send. Clearing it afterwards keeps a second save from adding the same
    // auditors again.
    for (const QString& who : std::as_const(Auditors))
        call(u'A', 1, LevelId, lcbAuditOrder->currentIndex(), edtAuditName->text(), 0, who, QString());
    Auditors.clear();
    return true;
}

} // namespace ledra::bills
