// A troop's attack behaviour: choosing the nearest target, walking there and hitting it. Today it only
// records its item; the hits come with the troop attack issue.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class BaseItemScript;

class AttackerScript : public engine::Component {
public:
    // Records the item this behaviour belongs to.
    void SetData(BaseItemScript* baseItem);
    BaseItemScript* baseItem() const;

private:
    engine::Handle<BaseItemScript> _baseItem;
};

}  // namespace gridhold
