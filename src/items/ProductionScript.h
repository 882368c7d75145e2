// A mine's or collector's production of gold or elixir over real time. Once a whole unit has been
// produced the item is ready: the collect note shows over it, and a tap collects a fixed 100 units
// into storage and starts the clock again. The clock starts when the item is made, so nothing is
// carried over between launches; it runs only while the item's frame update drives it (the village).
#pragma once

#include <string>

#include "items/ItemBehaviourScript.h"

namespace gridhold {

class ProductionScript : public ItemBehaviourScript {
public:
    static constexpr int kCollectedAmount = 100;

    bool readyForCollection = false;

    // Takes the kind's rate and product and starts the clock; only for kinds with a rate above 0.
    void SetData(BaseItemScript* baseItem);
    // A new rate (the catalogue's unit) from now on; what was produced so far stays.
    void SetRate(float productionRate);
    // Advances production by one frame; the item calls it in the village only.
    void UpdateProduction();
    // Collects 100 units if at least one has been produced, with its effect and sound.
    void Collect();

    // Whole units produced since set-up or the last collection.
    int ProducedUnits() const;
    const std::string& productType() const { return _productType; }

private:
    float _productionRate = 0;  // units per hour
    std::string _productType;
    float _lastCollectedTime = 0;  // real time
};

}  // namespace gridhold
