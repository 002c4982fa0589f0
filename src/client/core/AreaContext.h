#pragma once

namespace ledra::client {

class TdmClient;

// The data module the business areas' entry routines work on: the
// program's one TdmClient while its message loop runs, nullptr before and
// after. Entry routines receive only their arguments, so an area reaches
// the connection through this.
TdmClient* areaDataModule();
void setAreaDataModule(TdmClient* dm);

} // namespace ledra::client
