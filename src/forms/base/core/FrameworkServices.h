#pragma once

#include "session/TdmClient.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The services the base forms use: they never reach the server or the data
// module otherwise. Most are the data module's own routines; the few that
// decide something are here in full: the name of an id held in a condition
// slot, the slot of a parameter name and the texts of the period choice.
// Qt Core only.
namespace ledra::forms {

// Which half of the system a window belongs to: stock and trade (stock
// periods) or finance (accounting periods).
enum class TUnitType : quint8 { utJxc, utCW };

inline constexpr int kDetailRightCount = 137;

// The dates a condition box remembers for the rest of the run
// ("yyyy-mm-dd" each, empty at program start).
struct SavedConditionDates {
    QString begin;
    QString end;
    QString other;
};
SavedConditionDates& savedConditionDates();

class FrameworkServices {
public:
    explicit FrameworkServices(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    client::TdmClient& dataModule() const { return m_dm; }

    // ---- services that decide --------------------------------------------------
    // The display name of an id in a slot of the kind: the id itself for a
    // blank id, a kind that holds no id or an id the server does not know;
    // the fixed names of "all customers", "all suppliers" and the special
    // warehouses without asking the server.
    QString ConditionIdToName(int kind, const QString& id) const;
    // The slot whose parameter name equals the name, letter case ignored; 0
    // when none does.
    int IndexOfParamName(QStringView name) const;
    QString GetUIText(int number) const { return m_dm.tables().uiText(number); }
    QString GetBillStyleName(int billType) const { return m_dm.tables().billStyleName(billType); }
    static int MsgCaptionNumber(int kind) { return kind >= 0 && kind <= 3 ? 1601 + kind : 0; }
    bool UseQuantityTotals() const { return m_dm.SysOption(110); }
    // "(本期)", then "01" to "12".
    static const QStringList& PeriodChoiceTexts();

    // ---- base kinds and buttons ------------------------------------------------------
    QString paramName(int kind) const { return m_dm.tables().basicTypeAttr(kind).ParamName; }
    QString kindCaption(int kind) const { return m_dm.tables().basicTypeAttr(kind).Caption; }
    client::TldBasicTypeAttr GetBasicTypeAttr(int kind) const { return m_dm.tables().basicTypeAttr(kind); }
    client::TldButtonType GetButtonType(int entry) const { return m_dm.tables().buttonType(entry); }

    // ---- forwards to the data module ----------------------------------------------------
    QString GetLibString(int number) const { return m_dm.GetLibString(number); }
    QString GetServerMessage(int number) const { return m_dm.GetServerMessage(number); }
    QString ReadSysValue(const QString& name) const { return m_dm.ReadSysValue(name); }
    bool HasRight(int number) const { return m_dm.HasRight(number); }
    QString GetFunctionDetailRights(const QString& caption) const;
    // kDetailRightCount flags: flag k set when the function defines detail right k.
    QList<bool> GetDetailRightFlags(const QString& caption) const;
    QString GetFunctionHelp(const QString& caption) const { return m_dm.GetFunctionHelp(caption); }
    int GetAccPeriod() const { return m_dm.GetAccPeriod(); }
    int GetJxcPeriod() const { return m_dm.GetJxcPeriod(); }
    int currentPeriod(TUnitType unit) const { return unit == TUnitType::utCW ? GetAccPeriod() : GetJxcPeriod(); }
    // Begin and end of the current period of the window's half ("yyyy-mm-dd";
    // the log-in date when the period has no dates).
    QString currentPeriodBegin(TUnitType unit) const;
    QString currentPeriodEnd(TUnitType unit) const;
    QDate GetLoginDate() const { return m_dm.login().LoginDate; }
    QString GetOperatorName() const { return m_dm.login().LoginOperatorName; }

    // ---- the two procedure calls --------------------------------------------------------
    int ServerExecuteProc(const QString& procedure, const QStringList& names, const QVariantList& values, controls::TParams* outputs)
    {
        return m_dm.ExecProc(procedure, names, values, outputs);
    }
    int ServerOpenProc(const QString& procedure, const QStringList& names, const QVariantList& values, client::ClientDataSet& dataset)
    {
        return m_dm.OpenProcData(procedure, names, values, dataset);
    }
    // The same for a result that may be long: the rows stay on the server and
    // the dataset reads them in pages.
    int ServerOpenProcPages(const QString& procedure, const QStringList& names, const QVariantList& values, client::ClientDataSet& dataset)
    {
        return m_dm.OpenProcPages(procedure, names, values, dataset);
    }

    // The system-log row of entering or leaving a module ("进入" / "退出" +
    // name + "!"). True when the log procedure accepted it.
    bool WriteModuleLog(const QString& event);

private:
    client::TdmClient& m_dm;
};

} // namespace ledra::forms
