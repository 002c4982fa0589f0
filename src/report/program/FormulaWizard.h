#pragma once

// The texts the formula wizard's parameter dialogs write: the calls of the
// accounting functions with every argument filled in. The meaning of the
// arguments is the accounting functions' (report/engine/ledger).

#include <QtCore/QString>

namespace ledra::report {

// The wizard's function kinds with an account dialog and how it shows.
enum class AccountDialogForm { None, WithDirection, WithDefaultDirection, WithoutDirection };
AccountDialogForm accountDialogForm(int kind);
// The function a kind writes (empty for an unknown kind).
QString wizardFunctionName(int kind);

// The period argument from the period box: "当前月" '', "当前上月" 's',
// "关键字月" 'm', "关键字上月" 'm-1', "全年" or "ALL" 'ALL', "m" 'm', any
// other text (a month number) as it is, unquoted.
QString wizardPeriodArgument(const QString& box);
// A text between single quotes, a quote inside doubled.
QString quotedArgument(const QString& text);

struct AccountCallFields {
    QString account, period, direction; // direction: "借", "贷" or "默认"
    QString department, employee, partner, item;
    bool withUnposted = true;
};
// FS('1001',3,'D','','','','','',1 ): 'D' for "借" (and any other text),
// 'L' for "贷", '' for "默认"; the net kinds have no direction. Empty for a
// kind without an account dialog.
QString accountFunctionCall(int kind, const AccountCallFields& f);
// HL('美元','',记账汇率) with the rate kind quoted.
QString exchangeRateCall(const QString& currency, const QString& period, const QString& rateKind);
// XJLL(01,'m','D'): the item code as it is, "流入" 'D', "流出" 'L'.
QString cashFlowCall(const QString& itemCode, const QString& period, const QString& direction);

} // namespace ledra::report
