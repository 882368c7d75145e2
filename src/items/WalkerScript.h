// A character's walking along grid paths. Today it records its item and walking speed; paths,
// movement and the finish notifications come with the walker issue.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class BaseItemScript;

class WalkerScript : public engine::Component {
public:
    // Records the item and takes its walking speed from the item's definition.
    void SetData(BaseItemScript* baseItem);
    // Stops the walk in progress; nothing walks yet.
    void CancelWalk();

    BaseItemScript* baseItem() const;
    float speed() const { return _speed; }

private:
    engine::Handle<BaseItemScript> _baseItem;
    float _speed = 0;
};

}  // namespace gridhold
