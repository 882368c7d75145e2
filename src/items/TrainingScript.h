// A barrack's troop training queue. Today it only records its item; the queue comes with the
// training issue.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class BaseItemScript;

class TrainingScript : public engine::Component {
public:
    // Records the item this behaviour belongs to.
    void SetData(BaseItemScript* baseItem);
    BaseItemScript* baseItem() const;

private:
    engine::Handle<BaseItemScript> _baseItem;
};

}  // namespace gridhold
