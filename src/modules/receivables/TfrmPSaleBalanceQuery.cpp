/*
 * Shows what customers were shipped and have settled in a period, either class by class or as a
 * flat list. The position is held in m_parentId, m_view, m_savedParent and m_openLength: the
 * navigation methods change these, call updateButtons and then RunQuery, which copies parent and
 * view into Conditions and loads the rows. AskPeriod has to accept a period before the first run.
 * OpenDetail passes the chosen customer and the period on to the detail ledger.
 */
#include "modules/receivables/TfrmPSaleBalanceQuery.h"

#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "forms/base/core/FormRules.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "session/TdmClient.h"

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

forms::QueryDescription shippedSettlementDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmPSaleBalanceQuery");
    d.functionCaption = s(u"发货商品结算查询");
    d.title = d.functionCaption;
    d.procedure = QStringLiteral("Suc_BB_fhjscx");
    d.presets = {{btCMode, s(u"B")}, {btLMode, 1}, {btBtype, QStringLiteral("00000")}, {btOperator, dm.login().LoginOperatorId}};
    d.columns = shippedSettlementColumns(dm);
    return d;
}

} // namespace

// The balance 金额3 is computed from 金额6, 金额1 and 金额2: 100 brought forward, 50 shipped and 30
// settled give 120. The opening amount 金额5 is shown but takes no part in it.
forms::QueryColumns shippedSettlementColumns(client::TdmClient& dm)
{
    forms::QueryColumns c;
    c.bindings = {s(u"客户编号;ACODE"), s(u"客户全名;wh_mc"),     s(u"金额5;QICHUTOTAL"), s(u"金额6;LastRemainIng"), s(u"金额1;CJ_TOTAL"),
                  s(u"金额2;JSTOTAL"),  s(u"金额3;BALANCETOTAL"), s(u"金额4;CBTOTAL"),    s(u"ID号;dcid"),           s(u"儿子数;child")};
    c.shown = {s(u"行号;FIX"),
               s(u"客户编号"),
               s(u"客户全名"),
               s(u"金额5;期初金额"),
               s(u"金额6;上期余额"),
               s(u"金额1;") + dm.GetLibString(2775),
               s(u"金额2;") + dm.GetLibString(1693),
               s(u"金额3;") + dm.GetLibString(1694)};
    // The cost column depends on the state of dm, which is why AskPeriod and SwitchList build the
    // columns again.
    if (dm.IsCwEndStateIn())
        c.shown.append(s(u"金额4;") + dm.GetLibString(3374));
    // The balance is the grid's own: brought forward, plus shipped, less settled.
    c.computed = {s(u"金额3;金额6+金额1-金额2")};
    c.costKinds = {421};
    return c;
}

TfrmPSaleBalanceQuery::TfrmPSaleBalanceQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, shippedSettlementDescription(dm), parent)
    , m_dm(dm)
{
    // SwitchList acts on the answers 1 and 2 and takes another value as no choice. Being a member
    // function object, the question can be replaced by the window's user.
    AskListRange = [this] { return basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this); };
    tblList = AddCommand(QStringLiteral("tblList"), QStringLiteral("列表"), gbtList, [this] { SwitchList(); });
    AddCommand(QStringLiteral("tlbDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    AddCommand(QStringLiteral("tlbDate"), QStringLiteral("日期选择"), gbtDate, [this] {
        if (AskPeriod() == PeriodAnswer::Accepted)
            RunQuery();
    });
    AddPrintAndHelp();
    tblClose = AddCommand(QStringLiteral("tblClose"), QStringLiteral("关闭"), gbtClose, [this] { CloseOrLeave(); });
}

TfrmPSaleBalanceQuery::PeriodAnswer TfrmPSaleBalanceQuery::AskPeriod()
{
    SetColumns(shippedSettlementColumns(m_dm));
    if (!forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
        return PeriodAnswer::Cancelled;
    // The dates are compared as text, which agrees with the calendar for year-first dates of equal
    // width: 2024-01-31 sorts before 2024-02-01.
    if (Conditions.text(btDateEnd) < Conditions.text(btDateBegin)) {
        Inform(s(u"查询条件的结束日期不能小于开始日期！"));
        return PeriodAnswer::Refused;
    }
    return PeriodAnswer::Accepted;
}

int TfrmPSaleBalanceQuery::RunQuery()
{
    // The procedure gets L for the list and B for the class view, although the window itself marks
    // the latter as G.
    Conditions.set(btCMode, QString(m_view == u'L' ? u'L' : u'B'));
    Conditions.set(btBtype, m_parentId);
    const int code = Query();
    // The tree shows customers whose amounts are all zero, the list does not.
    if (code >= 0 && listMode())
        ShowRowsWhere([](const DataPacket& rows, qsizetype r) {
            // One amount other than zero keeps the row. Decimal values are tested exactly, others
            // as doubles.
            for (const char* field : {"QICHUTOTAL", "LastRemainIng", "CJ_TOTAL", "JSTOTAL", "BALANCETOTAL", "CBTOTAL"}) {
                const QVariant v = rows.value(r, rows.fieldIndex(QString::fromLatin1(field)));
                if (v.userType() == qMetaTypeId<Decimal>() ? !v.value<Decimal>().isZero() : v.toDouble() != 0)
                    return true;
            }
            return false;
        });
    return code;
}

void TfrmPSaleBalanceQuery::updateButtons()
{
    const bool inClass = m_openLength > 0;
    tblClose->setText(inClass ? QStringLiteral("退出") : QStringLiteral("关闭"));
    tblList->setText(listMode() ? QStringLiteral("分组") : QStringLiteral("列表"));
}

void TfrmPSaleBalanceQuery::RowDoubleClicked()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    // A class is entered by making it the parent. A customer without children opens its ledger if
    // the right allows it, and a right that is not stated counts as allowed.
    if (CurrentSons() > 0) {
        m_parentId = id;
        m_openLength = int(id.size());
        updateButtons();
        RunQuery();
    } else if (forms::detailRightVisible(DetailRights, DetailRightFlags, gbtSubsidiaryLedger).value_or(true)) {
        OpenDetail();
    }
}

// Ids grow by five characters a level, so leaving 0000100002 leads to 00001, and leaving 00001
// leads to the top. At the top the same button closes the window.
void TfrmPSaleBalanceQuery::CloseOrLeave()
{
    if (m_parentId.isEmpty() || m_parentId == u"00000") {
        close();
        return;
    }
    // One level up; from a first-level class to the top.
    m_parentId = m_parentId.size() <= 5 ? QString() : m_parentId.left(m_parentId.size() - 5);
    // updateButtons just tests the length for being above 0, so it is reset at the top and left
    // alone between levels.
    if (m_parentId.isEmpty())
        m_openLength = 0;
    updateButtons();
    RunQuery();
}

void TfrmPSaleBalanceQuery::SwitchList()
{
    SetColumns(shippedSettlementColumns(m_dm));
    if (!listMode()) {
        const QString id = CurrentId();
        if (id.isEmpty())
            return;
        const int choice = AskListRange();
        // Choice 1 lists under the saved parent. Choice 2 lists under the current row, which must
        // have children, and first saves the present parent so that the way back is known.
        if (choice == 1) {
            m_parentId = m_savedParent;
        } else if (choice == 2) {
            if (CurrentSons() <= 0)
                return;
            m_savedParent = m_parentId;
            m_parentId = id;
        } else {
            return;
        }
        m_view = u'L';
    } else {
        // Leaving the list returns to the parent saved before it.
        m_parentId = m_savedParent;
        m_view = u'G';
    }
    updateButtons();
    RunQuery();
}

void TfrmPSaleBalanceQuery::OpenDetail()
{
    const QString id = CurrentId();
    // No current row and a row with children are refused with a server message each, since the
    // ledger is for a single customer.
    if (id.isEmpty()) {
        Inform(m_dm.GetServerMessage(2111));
        return;
    }
    if (CurrentSons() > 0) {
        Inform(m_dm.GetServerMessage(2101));
        return;
    }
    // The positions are those ShowDetailLedger reads: 2 is the partner, 8 and 9 the begin and end
    // dates. The other texts stay empty.
    std::array<QString, 13> texts;
    texts[2] = id;
    texts[8] = Conditions.text(btDateBegin);
    texts[9] = Conditions.text(btDateEnd);
    forms::drill::openLedger(u'C', 0, 0, texts);
}

void ShowShippedGoodsSettlement(client::TdmClient& dm)
{
    auto* window = new TfrmPSaleBalanceQuery(dm);
    forms::ShowMdiChild(window);
    switch (window->AskPeriod()) {
    case TfrmPSaleBalanceQuery::PeriodAnswer::Cancelled:
        window->close();
        return;
    // A refused period leaves the window open without rows, and the date button can ask again; a
    // cancelled one closes it.
    case TfrmPSaleBalanceQuery::PeriodAnswer::Refused:
        break; // open and empty
    case TfrmPSaleBalanceQuery::PeriodAnswer::Accepted:
        window->RunQuery();
        break;
    }
    window->EndSetup();
}

} // namespace ledra::receivables
