#include "items/DefenderScript.h"

#include "items/BaseItemScript.h"

namespace gridhold {

void DefenderScript::SetData(BaseItemScript* baseItem) { _baseItem = baseItem; }

BaseItemScript* DefenderScript::baseItem() const { return _baseItem.get(); }

}  // namespace gridhold
