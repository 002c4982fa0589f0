#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// The workload entry of the current period ("工作量录入"): the assets of the
// workload method that are depreciated, their total and used workload and
// this period's workload, checked when its cell is left and written through
// "G_Insert_GZL_0001" on saving. An asset depreciated in the period is
// locked. Qt Core only; TfrmFixWork is the window.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::assets {

class WorkloadEntry {
public:
    struct Row {
        qint64 asset = 0;
        QString code, name;
        int total = 0, used = 0;
        QString workload; // as the cell shows it
        bool locked = false;
    };

    explicit WorkloadEntry(forms::FrameworkServices& services);

    // False, after its message, when there is nothing to enter.
    bool load();
    const QList<Row>& rows() const { return m_rows; }
    bool changed() const { return m_changed; }

    // The workload cell of a row left with the text: kept as a whole number,
    // or emptied after its message.
    void leaveWorkload(int row, const QString& text);
    // Every row written; false (after the message) at the first row refused.
    bool save();

private:
    forms::FrameworkServices& m_services;
    QList<Row> m_rows;
    QString m_period;
    bool m_changed = false;
};

} // namespace ledra::assets
