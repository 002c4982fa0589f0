/*
 * Shows the daily business report and changes its lines through one stored procedure. The slot
 * btCMode selects the job: R reads the report, A adds a line, D deletes one. The commands ask
 * their questions first, then use RunLine for the change and Report for the list. These runs share
 * the slots in Conditions, so RunLine puts the mode back to R and Report resets the line kind
 * before it queries.
 */
#include "modules/statistics/TfrmPSaleDayReportQuery.h"

#include "controls/edits/Buttons.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/statistics/GoodsPick.h"
#include "modules/statistics/OpenWindow.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

const QString kSystemLine = QStringLiteral("00000");

} // namespace

// A binding joins a grid caption to a result field; a shown column names that caption, with its
// title after the semicolon where the two differ. dataid and ISSALE are bound but not shown.
forms::QueryColumns dailyBusinessColumns(client::TdmClient& dm)
{
    forms::QueryColumns c;
    c.bindings = {s(u"字符串;PJNAME"), s(u"商品编号;ACODE"), s(u"商品全名;wh_mc"), s(u"数量;QTY"),
                  s(u"金额;TOTAL"),    s(u"ID号;dataid"),    s(u"数量1;ISSALE")};
    c.shown = {s(u"行号;FIX"), s(u"字符串;") + dm.GetLibString(1353), s(u"商品编号"), s(u"商品全名"), s(u"数量"), s(u"金额")};
    c.costKinds = {385}; // 金额: what the goods cost on the purchase lines
    return c;
}

TfrmPSaleDayReportQuery::TfrmPSaleDayReportQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm] {
            // Built from the parameter dm, because the base is constructed before m_dm is bound.
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmPSaleDayReportQuery");
            d.functionCaption = s(u"商品经营日报表");
            d.title = dm.GetLibString(1361);
            d.procedure = QStringLiteral("Suc_BB_saledaybb");
            d.presets = {{btPtype, kSystemLine}, {btCMode, QStringLiteral("R")}, {btLMode, 0}, {btOperator, dm.login().LoginOperatorId}};
            d.columns = dailyBusinessColumns(dm);
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    ChooseLineKind = [this] {
        // The choice counts from 1 and the line kind from 0: choice 1 gives 0, choice 2 gives 1,
        // and 0 or less becomes the cancel value -1.
        const int chosen = basedata::SelectOneOf(m_dm, m_dm.GetLibString(1367), {1354, 1355}, 1, this);
        return chosen <= 0 ? -1 : chosen - 1;
    };
    PickGoods = [this](QString& id, QString& name) { return pickOneGoods(m_dm, TBaseSelectOptions(), this, id, name); };
    AddCommand(QStringLiteral("btnDate"), QStringLiteral("日期选择"), gbtDate, [this] { ChooseDates(); });
    AddCommand(QStringLiteral("btnNewAdd"), QStringLiteral("新增"), gbtNew, [this] { AddLine(); });
    AddCommand(QStringLiteral("btnDelete"), QStringLiteral("删除"), gbtDelete, [this] { DeleteLine(); });
    AddPrintAndHelp([this] { TemplatePrint(m_dm.GetLibString(1361)); });
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

bool TfrmPSaleDayReportQuery::ChooseDates()
{
    forms::TCondition set = forms::conditionSets().CondDates;
    set.Title = m_dm.GetLibString(1229);
    if (!forms::ShowCondBox(m_dm, Conditions, set, UnitType))
        return false;
    Report();
    return true;
}

int TfrmPSaleDayReportQuery::Report()
{
    // RunLine leaves the kind of the last change in btLMode, so after a line of kind 1 the report
    // would otherwise run with 1 instead of 0.
    Conditions.set(btCMode, QStringLiteral("R"));
    Conditions.set(btLMode, 0);
    return Query();
}

int TfrmPSaleDayReportQuery::RunLine(QChar operation, int kind, const QString& goods)
{
    Conditions.set(btCMode, QString(operation));
    Conditions.set(btLMode, kind);
    // The goods of the last change stays in its slot for the following queries.
    Conditions.set(btPtype, goods);
    const int code = ExecProc(); // a refusal's message is shown by the run
    // Restored after a refusal too, so that a later query from these slots reads the list instead
    // of repeating the change.
    Conditions.set(btCMode, QStringLiteral("R"));
    return code;
}

bool TfrmPSaleDayReportQuery::AddLine()
{
    // An unset function counts as a cancel; the slots are untouched until RunLine.
    const int kind = ChooseLineKind ? ChooseLineKind() : -1;
    if (kind < 0)
        return false;
    QString id, name;
    if (!PickGoods || !PickGoods(id, name))
        return false;
    const QString confirmation = m_dm.GetLibString(1795) + s(u"“") + name + s(u"”");
    if (RunLine(u'A', kind, id) < 0)
        return false; // the list is not read again
    Inform(forms::fillMessage(m_dm.GetServerMessage(2005), {confirmation}));
    Report();
    return true;
}

bool TfrmPSaleDayReportQuery::DeleteLine()
{
    const QString id = CurrentId();
    if (id.isEmpty() || id == kSystemLine) {
        Inform(s(u"你选中的是系统默认行，不能删除！"));
        return false;
    }
    if (!Confirmed(s(u"请确认是否删除你选中的记录？")))
        return false;
    // The kind is read from the row before Report reloads the list; a cell without a number gives
    // 0.
    if (RunLine(u'D', CurrentCell(331).toInt(), id) < 0)
        return false;
    Report();
    return true;
}

TfrmPSaleDayReportQuery* ShowDailyBusinessReport(client::TdmClient& dm)
{
    return showAfterConditions(new TfrmPSaleDayReportQuery(dm), &TfrmPSaleDayReportQuery::ChooseDates);
}

} // namespace ledra::statistics
