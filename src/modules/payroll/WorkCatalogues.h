#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// The piece-work catalogues as their list windows keep them: the work kinds
// ("Z_HQ_gzgz", "Z_new_gx1", "Z_dele_gxone") and the work orders with their
// unit prices ("Z_HQ_gxxx", "Z_new_gzone1", "Z_dele_gzonexx"), with the
// windows' refusals and messages. Qt Core only; TFrmGZWorkKNew and
// TFrmGZWorkONew are the windows, TAddWorkKform and TAddWorkOform the dialogs.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

struct WorkKind {
    qint64 id = 0;
    QString code, name, memo;
};

struct WorkOrder {
    qint64 id = 0, kindId = 0;
    QString code, name, kindName, kindCode;
    QString cost; // four decimals, shortest form
};

// The dialogs' refusal of what was typed, "" when it may be saved.
QString workKindRefusal(const WorkKind& kind);
QString workOrderRefusal(const WorkOrder& order);
// The unit price box left: four decimals, shortest form ("" stays "").
QString workOrderCostText(const QString& typed);

class WorkKindList {
public:
    explicit WorkKindList(forms::FrameworkServices& services);
    void load();
    const QList<WorkKind>& kinds() const { return m_kinds; }
    // Saves a new kind ('A') or the kind of a row ('U'); the list is read
    // again when it was saved. False after the refusal's message.
    bool save(QChar mode, const WorkKind& kind);
    // The question, the call; true when deleted.
    bool remove(int row);

private:
    forms::FrameworkServices& m_services;
    QList<WorkKind> m_kinds;
};

class WorkOrderList {
public:
    explicit WorkOrderList(forms::FrameworkServices& services);
    void load();
    const QList<WorkOrder>& orders() const { return m_orders; }
    bool save(QChar mode, const WorkOrder& order);
    bool remove(int row);

private:
    forms::FrameworkServices& m_services;
    QList<WorkOrder> m_orders;
};

} // namespace ledra::payroll
