/*
 * Runs a query on one business partner and shows the balance that comes back as a label in the
 * tool bar. Both ways to choose a partner, the edit in the tool bar and the pick made before the
 * window opens, end in ShowPartner, which fills the conditions and queries. The customer flag set
 * there decides the label's caption, the kind of record opened and the ledger account, so it must
 * be in the conditions before those are used.
 */
#include "modules/inventory/TfrmQryBTypeInfo.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "modules/basedata/KindSwitch.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/TdmClient.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kReceivableAccountNo = 9, kPayableAccountNo = 10;
constexpr int kLatestBills = 12; // how many of the partner's latest bills are listed
constexpr int kAmountKind = 385;

forms::QueryDescription partnerSearchDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryBTypeInfo");
    d.functionCaption = QStringLiteral("快速查找单位");
    d.title = dm.GetLibString(1378);
    d.procedure = QStringLiteral("Suc_ksczdw");
    d.presets = {{btBtype, QString()}, {btIsClient, 0}, {btCustom01, kLatestBills}};
    // 单内编 and 红冲 are bound here but left out of the shown columns below.
    d.columns.bindings = {QStringLiteral("日期;date"),    QStringLiteral("单据编号;number"), QStringLiteral("单据类型;billstyle"),
                          QStringLiteral("摘要;ZY"),      QStringLiteral("经手人;ewh_mc"),   QStringLiteral("金额;total"),
                          QStringLiteral("单内编;dCode"), QStringLiteral("红冲;red_ndx")};
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("日期"),   QStringLiteral("单据编号"), QStringLiteral("单据类型"),
                       QStringLiteral("摘要"),     QStringLiteral("经手人"), QStringLiteral("金额")};
    d.columns.costKinds = {kAmountKind};
    return d;
}

} // namespace

TfrmQryBTypeInfo::TfrmQryBTypeInfo(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, partnerSearchDescription(dm), parent)
    , m_dm(dm)
{
    lbtnBtype = AddSlotEdit(btBtype, QStringLiteral("单位"), TBaseSelectOptions());
    lbtnBtype->setObjectName(QStringLiteral("lbtnBtype"));
    // The picked partner's customer flag goes with it (the edit wrote slot 3).
    lbtnBtype->OnChange = [this](QObject*) {
        // ShowPartnerSearch has already queried when it writes the name into the edit, and it
        // calls EndSetup after that, so a change during setup must not start a second query.
        if (SettingUp())
            return;
        // The edit's value has to reach the conditions first, since the next line reads the
        // partner id from there.
        ControlsToConditions();
        ShowPartner(Conditions.text(btBtype));
    };
    lbArAp = new QLabel(ToolBar);
    lbArAp->setObjectName(QStringLiteral("lbArAp"));
    ToolBar->addWidget(lbArAp);
    AddCommand(QStringLiteral("btnBtype"), dm.GetLibString(2530), gbtBType, [this] {
        if (!Conditions.text(btBtype).trimmed().isEmpty())
            basedata::ShowBaseInfoView(IsCustomer() ? 3 : 4, Conditions.text(btBtype));
    });
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtAccountDetail, [this] { btnDetailClick(); });
    AddCommand(QStringLiteral("btnView"), QStringLiteral("调阅单据"), gbtViewBill, [this] { btnViewClick(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

int TfrmQryBTypeInfo::ShowPartner(const QString& partnerId)
{
    Conditions.set(btBtype, partnerId);
    Conditions.set(btIsClient, m_dm.GetUnitIsClient(partnerId));
    // This slot carries the row limit in and the balance out. Without writing it again, the
    // balance of the last query would go in as the limit of the next one.
    Conditions.set(btCustom01, kLatestBills);
    return Query();
}

void TfrmQryBTypeInfo::AfterQuery()
{
    // The procedure answers the receivable or payable into slot 41.
    lbArAp->setText(m_dm.GetLibString(IsCustomer() ? 1529 : 1530) + Conditions.text(btCustom01));
}

void TfrmQryBTypeInfo::btnDetailClick()
{
    const QString partner = Conditions.text(btBtype).trimmed();
    if (partner.isEmpty())
        return;
    std::array<QString, 13> texts;
    // A customer (flag 1) opens the ledger of account number 9, any other partner that of number
    // 10. Entry 2 narrows it to the partner and the other entries stay empty.
    texts[0] = m_dm.AccountIdByNo(IsCustomer() ? kReceivableAccountNo : kPayableAccountNo);
    texts[2] = partner;
    forms::drill::openLedger(u'B', 0, 0, texts);
}

void TfrmQryBTypeInfo::btnViewClick()
{
    const int bill = CurrentBillId();
    if (bill > 0)
        forms::drill::openBill(bill, CurrentBillType());
}

void ShowPartnerSearch(client::TdmClient& dm)
{
    // Created before the pick because the selection dialog takes it as parent, so a cancelled or
    // empty pick has to close it again.
    auto* window = new TfrmQryBTypeInfo(dm);
    basedata::PickRequest request;
    request.kind = iface::sbtBType;
    basedata::TBaseArray picked;
    if (!basedata::SelectBase(dm, request, picked, window) || picked.isEmpty()) {
        window->close();
        return;
    }
    forms::ShowMdiChild(window);
    window->ShowPartner(picked.first().TypeID);
    window->lbtnBtype->SetText(picked.first().FullName);
    window->EndSetup();
}

} // namespace ledra::inventory
