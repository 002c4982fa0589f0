// 选单 (Ctrl+O): rows of an earlier bill taken into the bill being entered.
// The source type comes from the bill type (BillSourcePick), the bill from
// the source-bill picker, the copy from LoadRowsFromBill.
#include "modules/bills/TfrmBillParent.h"

#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/bills/BillCopy.h"
#include "modules/bills/BillFeeAllocation.h"
#include "modules/bills/BillRowFill.h"
#include "modules/bills/BillSourcePick.h"
#include "modules/bills/BillTracking.h"
#include "modules/bills/BillTypeSets.h"
#include "modules/bills/TfrmGetBillByVchType.h"
#include "modules/bills/TfrmGetProduceTLD.h"
#include "session/ClientTables.h"
#include "session/TdmClient.h"

#include <QtCore/QDate>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>

namespace ledra::bills {

namespace {

// The acceptance and material-issue bills take from production tasks.
bool takesProductionTasks(int billstyle)
{
    return billstyle == 162 || billstyle == 163 || billstyle == 166 || billstyle == 168;
}

} // namespace

void TfrmBillParent::buildLoadFromOtherCommand()
{
    acLoadFromOther = new QAction(QStringLiteral("选单"), this);
    acLoadFromOther->setObjectName(QStringLiteral("acLoadFromOther"));
    acLoadFromOther->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    acLoadFromOther->setShortcutContext(Qt::WindowShortcut);
    ToolBar->insertAction(acFirst, acLoadFromOther);
    connect(acLoadFromOther, &QAction::triggered, this, [this] { LoadFromOther(); });
}

void TfrmBillParent::refreshLoadFromOtherCommand(const BillCommands& k)
{
    // The types with a single source bill type, and the warehouse bills that choose one.
    const bool offered = sourceBillRule(billstyle(), m_doc->sourceBillstyle()).has_value()
        || !warehouseSourceChoices(billstyle(), services().dataModule().SysOption(98)).isEmpty()
        || (feeAllocationSourceType(billstyle()) != 0 && m_doc->formLayout().other.visible) || takesProductionTasks(billstyle());
    acLoadFromOther->setVisible(k.loadFromOther.visible && offered);
    // A sale or purchase whose rows later bills took keeps its rows (the header lock).
    const bool rowsKept = (billstyle() == 11 || billstyle() == 34) && m_doc->rowsTaken();
    acLoadFromOther->setEnabled(k.loadFromOther.enabled && offered && !rowsKept);
}

bool TfrmBillParent::LoadFromOther()
{
    completeEdits();
    client::TdmClient& dm = services().dataModule();
    if (feeAllocationSourceType(billstyle()) != 0)
        return loadFeeAllocationGoods();
    if (takesProductionTasks(billstyle()))
        return PickProductionTask();
    std::optional<SourceBillRule> rule = sourceBillRule(billstyle(), m_doc->sourceBillstyle());
    // A warehouse bill takes from the type the user chooses.
    if (const QList<int> choices = warehouseSourceChoices(billstyle(), dm.SysOption(98)); !rule && !choices.isEmpty()) {
        QStringList names;
        for (const int type : choices)
            names.append(dm.tables().billStyleName(type));
        const int chosen = basedata::SelectOneOfStrings(dm, dm.GetServerMessage(6092), names, 1, this);
        if (chosen < 1 || chosen > choices.size())
            return false;
        rule = SourceBillRule{.sourceType = choices.at(chosen - 1), .multiRow = isOrderSource(choices.at(chosen - 1))};
    }
    if (!rule)
        return false;
    // A return takes the rows column by column: its layout must show the
    // discount and tax columns as the bill it returns does.
    if ((billstyle() == 6 || billstyle() == 45) && !CheckColumnNumbers(dm, billstyle(), rule->sourceType)) {
        forms::ShowMsg(QStringLiteral("退货单的单据格式与原单的单据格式不一致，不能使用选单方式退货。"), QString(),
                       forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    // A header field whose text was emptied holds no id any more: it must not narrow the list.
    auto idOf = [this](int field) {
        QLineEdit* edit = headEdit(field);
        return edit && edit->text().trimmed().isEmpty() ? QString() : m_doc->headValue(field);
    };
    const SourcePickHeader header{idOf(hfPartner), idOf(hfEmployee), dm.login().LoginOperatorId};
    forms::TConditions asked;
    asked.setAllNull();
    // The bills of the current period up to the log-in date, unless the user asks otherwise.
    asked.set(btDateBegin, QDate::fromString(services().currentPeriodBegin(forms::TUnitType::utJxc), Qt::ISODate));
    asked.set(btDateEnd,
              std::max(dm.login().LoginDate, QDate::fromString(services().currentPeriodEnd(forms::TUnitType::utJxc), Qt::ISODate)));
    const bool returning = billstyle() == 6 || billstyle() == 45;
    if (returning && !header.partner.isEmpty())
        asked.set(returnPartnerKind(billstyle()), header.partner);
    if (!forms::ShowCondBox(dm, asked, sourcePickConditionSet(billstyle(), returning && m_doc->returnFromSource()),
                            forms::TUnitType::utJxc))
        return false;
    const forms::TConditions conditions = sourcePickConditions(billstyle(), rule->sourceType, header, asked);
    // With the row mode the picker also tells which lines of the bill to take.
    QStringList marks;
    const int source = rule->multiRow ? SelectSourceBillRows(dm, conditions, marks, this) : SelectSourceBill(dm, conditions, this);
    if (source <= 0)
        return false;
    const QString partnerBefore = m_doc->headValue(hfPartner), storeBefore = m_doc->headValue(hfWarehouse);
    const qsizetype linesBefore = sideLineCount();
    const bool copied = m_actions->runLoadFromOtherHooks([&] {
        forms::BusyCursor busy;
        const bool taken = rule->multiRow ? LoadRowsFromBill(dm, *m_doc, rule->sourceType, source, tickedLines(marks))
                                          : LoadRowsFromBill(dm, *m_doc, rule->sourceType, source);
        if (taken) {
            m_doc->setReturnFromSource(true);
            afterRowsTaken(rule->sourceType, partnerBefore, storeBefore, sideLineCount() > linesBefore);
        }
        return taken;
    });
    RefreshCommands();
    return copied;
}

qsizetype TfrmBillParent::sideLineCount() const
{
    qsizetype n = 0;
    for (const bool other : {false, true})
        n += m_doc->serials(other).size() + m_doc->batches(other).size();
    return n;
}

void TfrmBillParent::afterRowsTaken(int sourceType, const QString& partnerBefore, const QString& storeBefore, bool linesTaken)
{
    BillRowFill& fill = rowFill();
    // The copied rows' goods bring their batch and serial settings (the
    // checks before the save ask for their batches and serials), and the
    // rows show the batches and serials that came with them.
    BillTracking& tracking = fill.tracking();
    tracking.loadTrackFlags();
    if (linesTaken && !inSet(billstyle(), BillTypeSet::Warehouse))
        tracking.fillRowBatchTexts();
    tracking.fillRowSerialTexts();
    fill.takeGiftsOfCopiedRows();
    const BillFormLayout& form = m_doc->formLayout();
    const QString partner = m_doc->headValue(hfPartner);
    if (isOrderSource(sourceType)) {
        // An order of another store or partner: the rows' store and what the
        // partner brings (its price level, receivable, open bills) follow the order's.
        if (const QString store = m_doc->headValue(hfWarehouse); form.head[hfWarehouse].visible && store != storeBefore)
            fill.afterHeaderPick(hfWarehouse, store);
        if (form.head[hfPartner].visible && partner != partnerBefore)
            fill.afterHeaderPick(hfPartner, partner);
    }
    showHeader();
    showTotals();
    if (form.head[hfPartner].visible) {
        fill.readPartnerPriceLevel(partner);
        if (QLineEdit* edit = headEdit(hfPartner))
            edit->setFocus();
        return;
    }
    for (const int field : {hfWarehouse2, hfEmployee, hfDepartment})
        if (QLineEdit* edit = headEdit(field); edit && form.head[size_t(field)].visible) {
            edit->setFocus();
            return;
        }
}

// The acceptance bills take the ticked tasks, the material issues the
// material list of a task, through the task picker.
bool TfrmBillParent::PickProductionTask()
{
    client::TdmClient& dm = services().dataModule();
    const int b = billstyle();
    const bool acceptance = b == 162 || b == 163;
    Conditions.set(btCMode, b == 162 ? QStringLiteral("SCRWD") : b == 163 ? QStringLiteral("WWJGRWD") : QStringLiteral("TLD"));
    Conditions.set(btCustom25, b);
    client::ClientDataSet rows(QStringLiteral("cdsGetRecordSet"));
    if (!SelectProductionTask(dm, Conditions, rows, this))
        return false;
    const int taken = acceptance ? TakeProductionTasks(*m_doc, rows, Conditions.value(btCustom30).toList())
                                 : TakeMaterialRows(*m_doc, rows);
    m_doc->state().noteChange();
    showTotals();
    RefreshCommands();
    return taken > 0;
}

// The fee bills take the goods of one posted purchase (or outsourced
// receipt) of the period, of the header's partner, employee and store.
bool TfrmBillParent::loadFeeAllocationGoods()
{
    client::TdmClient& dm = services().dataModule();
    const int sourceType = feeAllocationSourceType(billstyle());
    if (!m_doc->formLayout().other.visible)
        return false; // a layout without the goods grid has nowhere to take the goods
    m_doc->setSource(0, sourceType);
    forms::TConditions asked;
    asked.setAllNull();
    const QDate begin = QDate::fromString(services().currentPeriodBegin(forms::TUnitType::utJxc), Qt::ISODate);
    const QDate end = QDate::fromString(services().currentPeriodEnd(forms::TUnitType::utJxc), Qt::ISODate);
    // As the other bills pick: the period up to the log-in date.
    asked.set(btDateBegin, begin.isValid() ? begin : dm.login().LoginDate);
    asked.set(btDateEnd, std::max(dm.login().LoginDate, end));
    const BillFinderHeader header{m_doc->headValue(hfPartner), m_doc->headValue(hfEmployee), m_doc->headValue(hfWarehouse),
                                  dm.login().LoginOperatorId};
    forms::TConditions c = billFinderConditions(billstyle(), header, asked);
    c.set(btVchType, sourceType);
    c.set(btCMode, QStringLiteral("N"));
    const int source = SelectSourceBill(dm, c, this);
    m_doc->setSource(std::max(source, 0), sourceType);
    if (source <= 0)
        return false;
    bool taken = false;
    {
        forms::BusyCursor busy;
        taken = TakeFeeAllocationGoods(dm, *m_doc, source);
    }
    if (taken && m_doc->state().noteChange())
        showTotals();
    RefreshCommands();
    return taken;
}

} // namespace ledra::bills
