#pragma once

#include "modules/assets/TfrmFixInput.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

// The depreciation table ('D', "固定资产折旧表": the assets depreciated in
// one period) and the cumulative workload report ('L', "累计工作量查询":
// the workloads of a range of periods) without their window: the rows as
// the grid shows them, each led by its row number, and the total row.
// Qt Core only.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::assets {

class FixReport {
public:
    FixReport(forms::FrameworkServices& services, QChar kind);

    QChar kind() const { return m_kind; }
    // "固定资产折旧表" or "累计工作量查询".
    QString caption() const;
    QStringList captions() const;
    // Reads the rows for the conditions and adds the total row ("合    计"
    // under the code, the summed columns); a failed read leaves the total
    // row alone.
    void fill(const FixReportConditions& conditions);
    // The period text of the header: "P", or "S 至 E".
    const QString& periodText() const { return m_periodText; }
    const QList<QStringList>& rows() const { return m_rows; }

private:
    void readDepreciation(int period);
    void readWorkload(int first, int last, const QString& category);
    void addTotalRow();
    forms::FrameworkServices& m_services;
    QChar m_kind;
    QString m_periodText;
    QList<QStringList> m_rows;
};

} // namespace ledra::assets
