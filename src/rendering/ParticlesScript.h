// The effects of one item: sparks of gold or elixir drops when its product is collected, dust and
// debris when it falls in battle. Each effect is a copy of its template placed at the centre of
// the item's footprint under the scene manager's effects container; it plays once, removes
// itself and may outlive the item.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace gridhold {

class BaseItemScript;

class ParticlesScript : public engine::Component {
public:
    engine::Template GoldCollectionParticle;
    engine::Template ElixirCollectionParticle;
    engine::Template DestructionParticle;

    ParticlesScript();

    // Records the item the effects belong to.
    void SetData(BaseItemScript* baseItem);
    // type is the product key: "gold" and "elixir" have an effect, anything else shows nothing.
    void ShowCollectionParticle(const std::string& type);
    void ShowDestructionParticle();

    BaseItemScript* baseItem() const;
    // How many destruction effects this item has asked for.
    int destructionRequests() const { return _destructionRequests; }

private:
    void _Show(const engine::Template& effect);

    engine::Handle<BaseItemScript> _baseItem;
    int _destructionRequests = 0;
};

}  // namespace gridhold
