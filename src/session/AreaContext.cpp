/*
 * Keeps one process-wide data module pointer and four replaceable callbacks through which business
 * areas reach the rest of the program. Each sits in a function-local static, created on first use,
 * so a setter works whatever the order of static initialisation. Callers need no check of their
 * own, since an unset callback is skipped.
 */
#include "session/AreaContext.h"

namespace ledra::client {
namespace {

// Returns a reference to the pointer so that the setter can assign through it; the module is not
// owned here.
TdmClient*& current()
{
    static TdmClient* dm = nullptr;
    return dm;
}

} // namespace

TdmClient* areaDataModule()
{
    return current();
}

void setAreaDataModule(TdmClient* dm)
{
    current() = dm;
}

namespace {

AreaFunctionOpener& opener()
{
    static AreaFunctionOpener o;
    return o;
}

AreaCodeDispatcher& codeDispatcher()
{
    static AreaCodeDispatcher d;
    return d;
}

} // namespace

void setAreaCodeDispatcher(AreaCodeDispatcher d)
{
    codeDispatcher() = std::move(d);
}

void dispatchAreaCode(int code, const TFunParams& params)
{
    // Calling an empty std::function would throw std::bad_function_call, hence the test.
    if (codeDispatcher())
        codeDispatcher()(code, params);
}

void setAreaFunctionOpener(AreaFunctionOpener o)
{
    opener() = std::move(o);
}

void openAreaFunction(const QString& caption)
{
    if (opener())
        opener()(caption);
}

namespace {

AreaRoutineRunner& routineRunner()
{
    static AreaRoutineRunner r;
    return r;
}

} // namespace

void setAreaRoutineRunner(AreaRoutineRunner r)
{
    routineRunner() = std::move(r);
}

QVariant runAreaRoutine(const QString& routine, const QVariantList& args, const QString& caption)
{
    return routineRunner() ? routineRunner()(routine, args, caption) : QVariant();
}

namespace {

AreaStatusRefresher& statusRefresher()
{
    static AreaStatusRefresher r;
    return r;
}

} // namespace

void setAreaStatusRefresher(AreaStatusRefresher r)
{
    statusRefresher() = std::move(r);
}

void refreshAreaStatusBar(int flags)
{
    if (statusRefresher())
        statusRefresher()(flags);
}

} // namespace ledra::client
