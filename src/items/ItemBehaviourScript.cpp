/*
 * SetData stores the item in a handle that baseItem() looks up at each call, so behaviours ask
 * again after a wait instead of keeping the pointer.
 */
#include "items/ItemBehaviourScript.h"

#include "items/BaseItemScript.h"

namespace gridhold {

void ItemBehaviourScript::SetData(BaseItemScript* baseItem) { _baseItem = baseItem; }

BaseItemScript* ItemBehaviourScript::baseItem() const { return _baseItem.get(); }

}  // namespace gridhold
