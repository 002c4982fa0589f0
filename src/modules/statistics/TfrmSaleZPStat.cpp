/*
 * Runs the query on goods given away with sales, its rows being goods or goods classes.
 * ShowGiftStat hands the window over with ChooseConditions, which fills the shared Conditions from
 * the dialog, adds the operator and starts Query. Each query passes through the OpenQuery
 * override, which puts the customer into the partner slot before the base class does the reading.
 * From a goods row the gift ledger opens for the same dates.
 */
#include "modules/statistics/TfrmSaleZPStat.h"

#include "controls/edits/Buttons.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/statistics/OpenWindow.h"
#include "modules/statistics/StatisticsConditions.h"
#include "session/TdmClient.h"

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

constexpr int kClassRowMessage = 2101, kEmployeeCaption = 1473;

forms::TCondition giftConditions(client::TdmClient& dm)
{
    forms::TCondition set;
    set.Title = dm.GetLibString(1008);
    set.Items = {pickItem(btCType, classOrAll()), pickItem(btKtype, classOrAll()), pickItem(btEtype, classOrAll(), kEmployeeCaption)};
    addDateRange(set);
    return set;
}

} // namespace

forms::QueryColumns giftColumns()
{
    forms::QueryColumns c;
    // The goods id as ID号, the kind the query window reads a row's id from.
    c.bindings = {s(u"商品编号;ACODE"), s(u"商品全名;wh_mc"), s(u"规格;GG"),          s(u"型号;TYPE"),
                  s(u"单位;UNIT_mc1"),  s(u"数量1;QTY"),      s(u"成本单价;CBPRICE"), s(u"成本金额;CBTOTAL"),
                  s(u"ID号;dataid"),    s(u"儿子数;child")}; // the row's id as the query window reads it
    // An entry here is name;heading, while in bindings it is name;field, so 数量1 reads QTY and is
    // headed 赠品数量. ID号 and 儿子数 are bound but not shown, as they serve the window and not the
    // reader.
    c.shown = {s(u"行号;FIX"), s(u"商品编号"),       s(u"商品全名"), s(u"规格"),    s(u"型号"),
               s(u"单位"),     s(u"数量1;赠品数量"), s(u"成本单价"), s(u"成本金额")};
    c.totals = true;
    return c;
}

TfrmSaleZPStat::TfrmSaleZPStat(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmSaleZPStat");
            d.functionCaption = s(u"销售赠品统计");
            d.title = s(u"销售赠品统计");
            d.helpTopic = s(u"业务查询/销售分析");
            d.procedure = QStringLiteral("Suc_BB_salehztj");
            d.presets = {{btKtype, QStringLiteral("00000")}, {btEtype, QStringLiteral("00000")}, {btCType, QStringLiteral("00000")}};
            d.columns = giftColumns();
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] { ChooseConditions(); });
    AddCommand(QStringLiteral("GBitbtn5"), QStringLiteral("明细账"), gbtCustom02, [this] { OpenGiftLedger(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

bool TfrmSaleZPStat::ChooseConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, giftConditions(m_dm), UnitType))
        return false;
    // The operator has neither a preset nor an entry in the dialog, so it must be set before Query
    // sends the conditions.
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    Query();
    return true;
}

int TfrmSaleZPStat::OpenQuery(controls::TParams* outputs)
{
    // The customer travels as the partner.
    Conditions.set(btBtype, Conditions.value(btCType));
    return TfrmQueryWindow::OpenQuery(outputs);
}

bool TfrmSaleZPStat::OpenGiftLedger()
{
    const QString goods = CurrentId();
    if (goods.isEmpty())
        return false;
    // The son count tells classes from single goods: a row with 3 sons gets the message, a row
    // with 0 goes on to the ledger.
    if (CurrentSons() > 0) {
        Inform(m_dm.GetServerMessage(kClassRowMessage));
        return false;
    }
    // The ledger takes its arguments by position, so each value must keep its index; slots not
    // filled below go over as empty strings.
    std::array<QString, 13> texts;
    texts[0] = QStringLiteral("ZENGPIN");
    texts[1] = goods;
    texts[8] = Conditions.text(btDateBegin);
    texts[9] = Conditions.text(btDateEnd);
    texts[11] = QStringLiteral("5");
    forms::drill::openLedger(u'S', 0, 0, texts);
    return true;
}

TfrmSaleZPStat* ShowGiftStat(client::TdmClient& dm)
{
    return showAfterConditions(new TfrmSaleZPStat(dm), &TfrmSaleZPStat::ChooseConditions);
}

} // namespace ledra::statistics
