#include "items/WalkerScript.h"

#include "items/BaseItemScript.h"

namespace gridhold {

void WalkerScript::SetData(BaseItemScript* baseItem) {
    _baseItem = baseItem;
    _speed = baseItem && baseItem->itemData ? baseItem->itemData->configuration.speed : 0;
}

// Walks arrive with the walker issue; until then there is no walk to stop.
void WalkerScript::CancelWalk() {}

BaseItemScript* WalkerScript::baseItem() const { return _baseItem.get(); }

}  // namespace gridhold
