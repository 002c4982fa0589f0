/*
 * Drives the list of tracked prices per partner and product: filtering, adding, editing and
 * deleting. Values travel to the stored procedure in the shared condition slots, while
 * partnerFilter, productFilter and mode remember what the list itself is showing. A step
 * overwrites the slots, executes, and then calls setQueryParameters() to make them describe the
 * list again before any reload(). Questions to the operator go through ask, confirm and chooseOne.
 * The object only refers to the services and conditions, so both must outlive it.
 */
#include "modules/basedata/PriceTracking.h"

#include "session/TdmClient.h"
#include "common/routines/NumberParsers.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/messages/Messages.h"

namespace ledra::basedata {
namespace {

using forms::TCondControl;
using forms::TCondDataType;

const QString kProcedure = QStringLiteral("Suc_BB_zdyprice");
constexpr int kCostRight = 1519;
constexpr int kAddTitleText = 1025;
constexpr int kFindTitleText = 1030;
constexpr int kEditTitleText = 1205;
constexpr int kDeleteQuestionMessage = 2171;
constexpr int kNoPartnerMessage = 2268;
constexpr int kNoProductMessage = 2269;
constexpr int kClassQuestionText = 2855;
constexpr int kByProductText = 2856;
constexpr int kByPartnerText = 2857;

forms::TConditionItem item(TBasicType slot, TCondControl control, TCondDataType type, bool disabled = false)
{
    forms::TConditionItem i;
    i.BasicType = slot;
    i.ControlType = control;
    i.DataType = type;
    i.Disabled = disabled;
    return i;
}

// An empty id and the all-records id both mean that no single record was picked.
bool isAll(const QString& id)
{
    const QString t = id.trimmed();
    return t.isEmpty() || t == forms::kAllRecordsId;
}

} // namespace

PriceTracking::PriceTracking(forms::FrameworkServices& services, forms::TConditions& conditions)
    : m_services(services)
    , m_conditions(conditions)
{
}

// Rewrites each slot the list query needs, because an edit or delete leaves its own mode, ids and
// prices there. Prices go back to 0 and discounts to 1.
void PriceTracking::setQueryParameters()
{
    m_conditions.set(btCMode, QString(mode));
    filtersToSlots();
    m_conditions.set(btOperator, m_services.dataModule().login().LoginOperatorId);
    m_conditions.set(btLastBuyPrice, 0);
    m_conditions.set(btLastSalePrice, 0);
    m_conditions.set(btLastBuyDiscount, 1);
    m_conditions.set(btLastSaleDiscount, 1);
}

void PriceTracking::filtersToSlots()
{
    m_conditions.set(btBtype, partnerFilter);
    m_conditions.set(btPtype, productFilter);
}

forms::TCondition PriceTracking::filterSet() const
{
    forms::TCondition set;
    // The same two fields serve searching and adding; the mode at the time of the call only
    // decides the title, so add() must set N before it builds this set.
    set.TitleNo = mode == u'N' ? kAddTitleText : kFindTitleText;
    set.Items = {item(btBtype, TCondControl::ButtonEdit, TCondDataType::dtString),
                 item(btPtype, TCondControl::ButtonEdit, TCondDataType::dtString)};
    return set;
}

// Client type 1 can edit the sale price and sale discount, other types the buying pair. The
// opposite pair is shown disabled, as are partner and product, which identify the row.
forms::TCondition PriceTracking::editSet(int clientType) const
{
    const bool customer = clientType == 1;
    forms::TCondition set;
    set.TitleNo = kEditTitleText;
    set.Items = {item(btBtype, TCondControl::PlainEdit, TCondDataType::dtString, true),
                 item(btPtype, TCondControl::PlainEdit, TCondDataType::dtString, true),
                 item(btLastBuyPrice, TCondControl::PlainEdit, TCondDataType::dtTotal, customer),
                 item(btLastSalePrice, TCondControl::PlainEdit, TCondDataType::dtPrice, !customer),
                 item(btLastBuyDiscount, TCondControl::PlainEdit, TCondDataType::dtDouble, customer),
                 item(btLastSaleDiscount, TCondControl::PlainEdit, TCondDataType::dtDouble, !customer)};
    return set;
}

void PriceTracking::information(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// An exception becomes -1 after its text has been shown, so callers need only test the sign.
int PriceTracking::execute()
{
    try {
        return forms::execConditionProc(m_services, kProcedure, m_conditions);
    } catch (const std::exception& e) {
        // The server's refusal (a discount it does not take, no right).
        forms::ShowMsg(QString::fromUtf8(e.what()), QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return -1;
    }
}

void PriceTracking::executeAndRelist(const QString& filterAfter)
{
    // Done: listed again under the filters the step leaves; refused: the
    // slots back to the list's.
    if (execute() >= 0) {
        partnerFilter = filterAfter;
        productFilter = filterAfter;
        setQueryParameters();
        reload();
        return;
    }
    setQueryParameters();
}

bool PriceTracking::askFilter()
{
    // In modes other than R and N nothing is asked, and the answer is true without a reload.
    if (mode != u'R' && mode != u'N')
        return true;
    filtersToSlots();
    if (!ask(m_conditions, filterSet()))
        return false;
    // The filters are taken over only after the question was confirmed; a cancelled one leaves
    // them and the mode unchanged.
    partnerFilter = m_conditions.text(btBtype);
    productFilter = m_conditions.text(btPtype);
    mode = u'R';
    setQueryParameters();
    reload();
    return true;
}

void PriceTracking::find()
{
    mode = u'R';
    askFilter();
}

void PriceTracking::add()
{
    mode = u'N';
    filtersToSlots();
    const bool asked = ask(m_conditions, filterSet());
    // Back to R before the answer is looked at: each way out below restores the list's slots, and
    // setQueryParameters() copies this mode into them. The N for the procedure is therefore set by
    // hand further down.
    mode = u'R';
    if (!asked) {
        setQueryParameters();
        return;
    }
    m_conditions.set(btCMode, QStringLiteral("N"));
    // A new entry needs one definite partner and one definite product. When both are missing, the
    // partner's message is the one shown.
    if (isAll(m_conditions.text(btBtype)) || isAll(m_conditions.text(btPtype))) {
        information(m_services.GetServerMessage(isAll(m_conditions.text(btBtype)) ? kNoPartnerMessage : kNoProductMessage));
        setQueryParameters();
        return;
    }
    executeAndRelist(forms::kAllRecordsId);
}

void PriceTracking::edit(const std::optional<PriceTrackRow>& row)
{
    if (!m_services.HasRight(kCostRight)) {
        information(QStringLiteral("没有查看成本的权限，不能修改价格和折扣。"));
        return;
    }
    if (!row)
        return;
    const bool supplier = row->clientType != 1;
    m_conditions.set(btBtype, row->partnerId);
    m_conditions.set(btPtype, row->productId);
    m_conditions.set(btLastBuyPrice, row->buyPrice);
    m_conditions.set(btLastSalePrice, row->salePrice);
    // The row has a single discount, which goes to the side its client type uses; the other side
    // gets 0.00. A customer row with 0.95 thus fills the sale discount with 0.95 and the buying
    // discount with 0.00.
    m_conditions.set(btLastBuyDiscount, supplier ? row->discount : QStringLiteral("0.00"));
    m_conditions.set(btLastSaleDiscount, supplier ? QStringLiteral("0.00") : row->discount);
    if (!ask(m_conditions, editSet(row->clientType))) {
        setQueryParameters();
        return;
    }
    // A field the operator emptied is sent as 0, so the check below and the procedure both get a
    // number.
    for (int slot : {btLastBuyPrice, btLastBuyDiscount, btLastSalePrice, btLastSaleDiscount})
        if (m_conditions.text(slot).trimmed().isEmpty())
            m_conditions.set(slot, QStringLiteral("0"));
    if (StrToFloat6(m_conditions.text(btLastBuyDiscount)) >= 10 || StrToFloat6(m_conditions.text(btLastSaleDiscount)) >= 10) {
        information(QStringLiteral("商品销售折扣或进货折扣不能大于10!"));
        setQueryParameters();
        return;
    }
    m_conditions.set(btCMode, QStringLiteral("W"));
    // The code is kept because the slots must be restored whether or not the change was accepted.
    // Unlike adding or deleting, an edit leaves the filters alone, so the operator returns to the
    // same selection.
    const int code = execute();
    setQueryParameters();
    if (code >= 0)
        reload();
}

void PriceTracking::remove(const std::optional<PriceTrackRow>& row)
{
    // The row is tested first, so without one the question is not asked.
    if (!row || !confirm(m_services.GetServerMessage(kDeleteQuestionMessage)))
        return;
    m_conditions.set(btCMode, QStringLiteral("D"));
    m_conditions.set(btBtype, row->partnerId);
    m_conditions.set(btPtype, row->productId);
    // After the delete both filters stand at all records, so a narrower selection made before is
    // given up.
    executeAndRelist(forms::kAllRecordsId);
}

void PriceTracking::removeClass(const std::optional<PriceTrackRow>& row)
{
    if (!row)
        return;
    // The answer counts from 1 in the order of the texts: 1 is by product, 2 by partner. Anything
    // else ends the step without a change.
    const int choice = chooseOne(m_services.GetLibString(kClassQuestionText), {kByProductText, kByPartnerText});
    if (choice != 1 && choice != 2)
        return;
    const bool byProduct = choice == 1;
    const QString question = byProduct ? QStringLiteral("删除") + row->productName + QStringLiteral("这一类商品？")
                                       : QStringLiteral("删除") + row->partnerName + QStringLiteral("这一类客户？");
    if (!confirm(question))
        return;
    m_conditions.set(btCMode, QStringLiteral("D"));
    // Uses the same mode D as remove(), but only one id is filled and the other stays empty.
    // Choosing by product for product 00007 sends an empty partner and 00007.
    m_conditions.set(btBtype, byProduct ? QString() : row->partnerId);
    m_conditions.set(btPtype, byProduct ? row->productId : QString());
    executeAndRelist(QString());
}

} // namespace ledra::basedata
