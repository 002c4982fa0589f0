#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

// What the shared routines of the forms ask of the client's data module.
// The client serves it from its data module; the routines stay free of the
// client and its connection.
namespace ledra::forms {

class DataModuleCalls {
public:
    using Values = QList<QPair<QString, QVariant>>;

    virtual ~DataModuleCalls() = default;
    virtual QString GetServerMessage(int number) = 0;
    virtual QString ReadSysValue(const QString& name) = 0;
    virtual QString ReadSysValueCW(const QString& name) = 0;
    virtual void SetSysValueCW(const QString& name, const QString& value) = 0;
    // False when the server has no dates for the period; server errors throw.
    virtual bool GetPeriodDates(int period, QString& begin, QString& end) = 0;
    // Runs a procedure with named input values; its return code.
    virtual int ExecProc(const QString& procedure, const QStringList& names, const QVariantList& values) = 0;
    // Runs a procedure for its rows; its return code.
    virtual int OpenProcData(const QString& procedure, const QStringList& names, const QVariantList& values, DataPacket& rows) = 0;
    // The first value of the first row of a catalogue statement; null when
    // there is no row.
    virtual QVariant SQLFirstValue(const QString& statement, const Values& values) = 0;
    virtual QDate LoginDate() const = 0;
    virtual QString LoginOperatorId() const = 0;
    virtual QString LoginOperatorName() const = 0;
};

} // namespace ledra::forms
