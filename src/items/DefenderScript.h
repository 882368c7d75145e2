// A defence building's behaviour: looking for enemy characters in range and shooting at them. Today it
// only records its item; the search and the shots come with the defence issue.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class BaseItemScript;

class DefenderScript : public engine::Component {
public:
    // Records the item this behaviour belongs to.
    void SetData(BaseItemScript* baseItem);
    BaseItemScript* baseItem() const;

private:
    engine::Handle<BaseItemScript> _baseItem;
};

}  // namespace gridhold
