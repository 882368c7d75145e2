#include "items/ProductionScript.h"

#include "items/BaseItemScript.h"

namespace gridhold {

// Counting the produced units comes with the production issue.
void ProductionScript::UpdateProduction() {}

}  // namespace gridhold
