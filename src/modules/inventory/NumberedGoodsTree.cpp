/*
 * Runs the figure procedures of the tree tables with one fixed store, date range and operator,
 * changing just the mode between calls.
 */
#include "modules/inventory/NumberedGoodsTree.h"

#include "session/TdmClient.h"

namespace ledra::inventory {

NumberedFigures::NumberedFigures(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end)
    : m_dm(dm)
    , m_values{store, begin, end, 0, dm.login().LoginOperatorId}
{
}

bool NumberedFigures::Open(const QString& procedure, int mode, client::ClientDataSet& rows)
{
    static const QStringList names{QStringLiteral("@szccid"), QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"),
                                   QStringLiteral("@lMode"), QStringLiteral("@Oper_ID")};
    // Slot 3 is @lMode; names and m_values pair by position.
    m_values[3] = mode;
    const int code = m_dm.OpenProcData(procedure, names, m_values, rows);
    // A later failure must not replace the first code.
    if (code < 0 && m_failure == 0)
        m_failure = code;
    return code >= 0;
}

} // namespace ledra::inventory
