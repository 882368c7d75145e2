#include "items/AttackerScript.h"

#include "items/BaseItemScript.h"

namespace gridhold {

void AttackerScript::SetData(BaseItemScript* baseItem) { _baseItem = baseItem; }

BaseItemScript* AttackerScript::baseItem() const { return _baseItem.get(); }

}  // namespace gridhold
