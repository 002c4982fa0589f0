#pragma once

#include "forms/base/core/Conditions.h"

#include "controls/dataset/QueryDataSet.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantList>

// The one protocol of the windows that run a stored procedure: every slot
// that is not Null becomes a named parameter (its name the kind's ParamName),
// a negative return code is shown once with the server's text, and output
// parameters flow back into the slots by parameter name. Qt Core only.
namespace ledra::client {
class ClientDataSet;
}

namespace ledra::forms {

class FrameworkServices;

struct ConditionParameters {
    QStringList names;
    QVariantList values;
    QList<int> kinds; // the slot each parameter came from
};

// Slots 0 to 148 in order. Several kinds share one parameter name (the
// partner kinds all send "@szdcid"); the server takes the first element of
// a name, so only one element goes per name: the first slot that holds a
// non-empty value, else the first slot of that name. A kind without a
// parameter name sends nothing.
ConditionParameters conditionParameters(const TConditions& conditions, const FrameworkServices& services);

// A parameter's value converted by its data type, as a slot receives it.
QVariant slotValueOf(const controls::TParam& param);

// Writes every output and input/output parameter (from index `first` on)
// into the slot of its name (slot 0 when no kind has that name).
void conditionsFromOutputs(TConditions& conditions, const controls::TParams& params, const FrameworkServices& services, int first = 0);

// How a query run reports a negative return code.
enum class RefusalStyle : quint8 {
    // -2106: the server's message 2106 alone; any other code: text 3046 +
    // " (" + |code| + ")：" + the server's message. The rows stay open.
    Dialog,
    // The code with its sign + ": " + the server's message; the rows closed.
    Extended,
};

// The message shown for a refused query run.
QString queryRefusalText(int code, RefusalStyle style, FrameworkServices& services);

inline constexpr int kNotRun = -20000;

// ExecProc: runs the procedure through the server's ExecuteProc. A negative
// code shows the server's message of its absolute value once and leaves
// the slots alone; otherwise the outputs go into the slots (and `outputs`).
// A failing call throws to the caller (the application's handler).
int execConditionProc(FrameworkServices& services, const QString& procedure, TConditions& conditions, controls::TParams* outputs = nullptr);

// How a query run brings the rows: all in one answer, or kept on the server
// and read in pages as the grid shows them (the windows whose results may
// be long: ledgers, journals, stock and bill lists).
enum class QueryFetch : quint8 { Whole, Pages };

// The query run: the rows of the procedure into `dataset` (provider
// "pv_sp_Open"), the return code from parameter 0, refusals reported by
// `style`, outputs into the slots. `outputs` receives copies of the output
// and input/output parameters.
int runConditionQuery(FrameworkServices& services, const QString& procedure, TConditions& conditions, client::ClientDataSet& dataset,
                      RefusalStyle style, controls::TParams* outputs = nullptr, QueryFetch fetch = QueryFetch::Whole);

} // namespace ledra::forms
