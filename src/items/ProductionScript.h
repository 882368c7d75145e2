// A mine's or collector's production of gold or elixir over real time. Today it only records its
// item; counting, the collect note and collecting come with the production issue.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class BaseItemScript;

class ProductionScript : public engine::Component {
public:
    // Records the item this behaviour belongs to.
    void SetData(BaseItemScript* baseItem);

    // Advances production by one frame; the item calls it in the village only.
    void UpdateProduction();
    BaseItemScript* baseItem() const;

private:
    engine::Handle<BaseItemScript> _baseItem;
};

}  // namespace gridhold
