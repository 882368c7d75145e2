// A mine's or collector's production of gold or elixir over real time. Today it only records its
// item; counting, the collect note and collecting come with the production issue.
#pragma once

#include "items/ItemBehaviourScript.h"

namespace gridhold {

class ProductionScript : public ItemBehaviourScript {
public:

    // Advances production by one frame; the item calls it in the village only.
    void UpdateProduction();
};

}  // namespace gridhold
