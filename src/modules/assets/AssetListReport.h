#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The asset list report ("固定资产清单") without its window: the rows of
// "G_LB" for the whole list or a period's additions, of a department, with
// its period label and the columns as the report shows them. Qt Core only.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::assets {

class AssetListReport {
public:
    explicit AssetListReport(forms::FrameworkServices& services);

    // The report's captions, in the order of a row's cells.
    static QStringList captions();
    // Reads the list: the whole list (period 0) or the additions of the
    // period, of the department's tree id ("" every department).
    bool query(int period, const QString& department);
    // "" for the whole list, else "会计期间：" + period + "月　　".
    const QString& periodLabel() const { return m_label; }
    // Each row: the asset id and the cells under captions().
    struct Row {
        qint64 asset = 0;
        QStringList cells;
    };
    const QList<Row>& rows() const { return m_rows; }

private:
    forms::FrameworkServices& m_services;
    QString m_label;
    QList<Row> m_rows;
};

} // namespace ledra::assets
