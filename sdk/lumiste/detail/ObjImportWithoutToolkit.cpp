#include "lumiste/detail/Importers.h"

namespace lumiste {

// Built while the kit lacks what the OBJ toolkit's interface needs: without that interface
// the toolkit cannot be reached, which is what a missing import module means.
HxSkResult importObj(DatabaseData&, const std::wstring&, HxSkBaseImportParams*)
{
  throw Failure(eHxSkImportModuleMissed, "the OBJ toolkit interface is not available");
}

} // namespace lumiste
