#include "session/AreaContext.h"

namespace ledra::client {
namespace {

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

} // namespace ledra::client
