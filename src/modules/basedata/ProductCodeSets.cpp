#include "modules/basedata/ProductCodeSets.h"

#include "common/routines/TreeCodes.h"

namespace ledra::basedata {

ProductCodeSets::ProductCodeSets(forms::TConditions& conditions)
    : m_conditions(conditions)
{
}

void ProductCodeSets::partnerChosen(const QString& partnerId)
{
    const QString id = partnerId.trimmed();
    if (id == m_partner)
        return;
    m_conditions.set(btBtype, id);
    m_conditions.set(btPtype, forms::kAllRecordsId);
    m_conditions.set(btUserCode, QString());
    m_conditions.set(btCMode, QStringLiteral("S"));
    if (!id.isEmpty())
        reload();
    m_partner = id;
}

void ProductCodeSets::open(const CodeSetRow& row)
{
    if (row.childCount <= 0 || row.id.isEmpty())
        return;
    m_conditions.set(btPtype, row.id);
    reload();
}

bool ProductCodeSets::exitClicked()
{
    const QString shown = shownClass().trimmed();
    if (shown.isEmpty() || shown == forms::kAllRecordsId)
        return true;
    m_conditions.set(btPtype, ParentCode5(shown));
    reload();
    return false;
}

void ProductCodeSets::modify(const CodeSetRow& row)
{
    if (row.id.isEmpty() || row.childCount > 0 || m_conditions.text(btBtype).trimmed().isEmpty())
        return;
    // A product with a code of the partner changes from that code, the
    // product's own code proposed; else from its own code.
    const bool hasPartnerCode = !row.partnerCode.trimmed().isEmpty();
    const QString shown = shownClass();
    m_conditions.set(btCustom10, hasPartnerCode ? row.partnerCode.trimmed() : row.code.trimmed());
    m_conditions.set(btUserCode, hasPartnerCode ? row.code.trimmed() : QString());
    m_conditions.set(btPtype, row.id);
    if (editCode(m_conditions)) {
        m_conditions.set(btCMode, QStringLiteral("U"));
        reload();
    }
    // The level stays the one shown (the store answers the product's level,
    // which is it).
    m_conditions.set(btPtype, shown);
    m_conditions.set(btUserCode, QString());
    m_conditions.set(btCustom10, QString());
    m_conditions.set(btCMode, QStringLiteral("S"));
}

} // namespace ledra::basedata
