#include "items/ProductionScript.h"

#include "items/BaseItemScript.h"

namespace gridhold {

void ProductionScript::SetData(BaseItemScript* baseItem) { _baseItem = baseItem; }

BaseItemScript* ProductionScript::baseItem() const { return _baseItem.get(); }

// Counting the produced units comes with the production issue.
void ProductionScript::UpdateProduction() {}

}  // namespace gridhold
