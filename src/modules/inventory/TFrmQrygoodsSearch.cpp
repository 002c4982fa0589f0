/*
 * Looks up the purchases and stock of one goods in a query window and leads on from there to other
 * views. goodsSearchDescription names the procedure, its slots and the columns; the picked goods
 * lives in the btPtype slot of Conditions, which the toolbar commands read. The commands for
 * record, ledgers and distribution first pass goodsPicked, so they do nothing but inform while no
 * single goods is chosen. After a query, AfterQuery shows the stock in a toolbar label.
 */
#include "modules/inventory/TFrmQrygoodsSearch.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "modules/basedata/KindSwitch.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kStockAccountNo = 8;
constexpr int kNoGoodsMessage = 2107;

forms::QueryDescription goodsSearchDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("FrmQrygoodsSearch");
    d.functionCaption = QStringLiteral("快速查找商品");
    d.title = dm.GetLibString(3319);
    d.procedure = QStringLiteral("Suc_BB_spcx");
    // The goods slot starts empty, so goodsPicked refuses until the user picks one.
    d.presets = {{btPtype, QString()}, {btQty, QStringLiteral("0")}};
    d.columns.bindings = {QStringLiteral("字符串;jglx"),    QStringLiteral("最近进价;agiPrice"), QStringLiteral("日期;date"),
                          QStringLiteral("单据编号;dcode"), QStringLiteral("摘要;ZY"),           QStringLiteral("经手人;ENAME"),
                          QStringLiteral("金额;total"),     QStringLiteral("红冲;red_ndx")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("字符串;") + dm.GetLibString(3321),
                       QStringLiteral("最近进价;") + dm.GetLibString(3322),
                       QStringLiteral("日期"),
                       QStringLiteral("单据编号"),
                       QStringLiteral("摘要"),
                       QStringLiteral("经手人"),
                       QStringLiteral("金额")};
    d.columns.costKinds = {374, 385}; // 最近进价, 金额: what the goods was bought at
    return d;
}

} // namespace

// The description is built from the parameter dm, since the base class is constructed before m_dm
// is bound.
TFrmQrygoodsSearch::TFrmQrygoodsSearch(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, goodsSearchDescription(dm), parent)
    , m_dm(dm)
{
    lbtnPtype = AddSlotEdit(btPtype, dm.GetLibString(3320), TBaseSelectOption::bopDisplayQty | TBaseSelectOption::bopSelectClass);
    lbtnPtype->setObjectName(QStringLiteral("lbtnPtype"));
    LBLqty = new QLabel(ToolBar);
    LBLqty->setObjectName(QStringLiteral("LBLqty"));
    ToolBar->addWidget(LBLqty);
    AddCommand(QStringLiteral("btnGoods"), dm.GetLibString(2571), gbtPTypeDetail, [this] {
        if (goodsPicked())
            basedata::ShowBaseInfoView(1, Conditions.text(btPtype));
    });
    AddCommand(QStringLiteral("btnsalelist"), dm.GetLibString(1739), gbtCustom01, [this] { openLedger(u'S'); });
    AddCommand(QStringLiteral("btnbuylist"), dm.GetLibString(1738), gbtCustom02, [this] { openLedger(u'I'); });
    AddCommand(QStringLiteral("btnstock"), dm.GetLibString(3330), gbtCustom03, [this] { openLedger(u'P'); });
    // The routine is called by its name as text, so renaming it is not caught when compiling; the
    // arguments go by position.
    AddCommand(QStringLiteral("btnstorage"), dm.GetLibString(3331), gbtGoodsDist, [this] {
        if (goodsPicked())
            client::runAreaRoutine(QStringLiteral("ShowGoodsDistribution"),
                                   {Conditions.text(btPtype), QStringLiteral("00000"), QStringLiteral("1")}, QStringLiteral("商品分布"));
    });
    AddCommand(QStringLiteral("btnHelp"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QString()); });
}

// The all-records id counts as no pick, because the views behind the commands are for one goods.
// The user is informed here, so callers only have to return.
bool TFrmQrygoodsSearch::goodsPicked()
{
    const QString goods = Conditions.text(btPtype).trimmed();
    if (!goods.isEmpty() && goods != forms::kAllRecordsId)
        return true;
    Inform(m_dm.GetServerMessage(kNoGoodsMessage));
    return false;
}

void TFrmQrygoodsSearch::openLedger(QChar letter)
{
    if (!goodsPicked())
        return;
    // The ledger takes its texts by position, and slots not set here stay empty. Slot 0 holds the
    // account id and slot 1 the goods for every letter; 'S' adds the date range in 8 and 9, 'P'
    // the all-records id in 4, 'I' nothing more.
    std::array<QString, 13> texts;
    texts[0] = m_dm.AccountIdByNo(kStockAccountNo);
    texts[1] = Conditions.text(btPtype);
    if (letter == u'S') {
        texts[8] = Conditions.text(btDateBegin);
        texts[9] = Conditions.text(btDateEnd);
    }
    if (letter == u'P')
        texts[4] = forms::kAllRecordsId;
    forms::drill::openLedger(letter, 0, 0, texts);
}

void TFrmQrygoodsSearch::AfterQuery()
{
    // The procedure answers the stock into the quantity slot.
    LBLqty->setText(m_dm.GetLibString(1780) + Conditions.text(btQty));
}

void ShowGoodsSearch(client::TdmClient& dm)
{
    auto* window = new TFrmQrygoodsSearch(dm);
    forms::ShowMdiChild(window);
    // Emptied before EndSetup, so the label shows no stock until AfterQuery writes one.
    window->LBLqty->clear();
    window->EndSetup();
}

} // namespace ledra::inventory
