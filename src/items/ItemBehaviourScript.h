// Base of the behaviours that sit beside BaseItemScript on every item (attacking, defending,
// producing, training): each is handed its item once, when the item gets its data.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class BaseItemScript;

class ItemBehaviourScript : public engine::Component {
public:
    // Records the item this behaviour belongs to.
    void SetData(BaseItemScript* baseItem);
    BaseItemScript* baseItem() const;

private:
    engine::Handle<BaseItemScript> _baseItem;
};

}  // namespace gridhold
