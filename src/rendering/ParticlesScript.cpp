/*
 * Turns an item's requests for effects into copies of its templates, placed by the scene manager.
 * SetData has to link an item first, because _Show quietly does nothing without both an item and a
 * scene.
 */
#include "rendering/ParticlesScript.h"

#include "items/BaseItemScript.h"
#include "rendering/EffectTemplates.h"
#include "scene/SceneManager.h"

namespace gridhold {

ParticlesScript::ParticlesScript()
    : GoldCollectionParticle(EffectTemplates::GoldCollection()),
      ElixirCollectionParticle(EffectTemplates::ElixirCollection()),
      DestructionParticle(EffectTemplates::Destruction()) {}

void ParticlesScript::SetData(BaseItemScript* baseItem) { _baseItem = baseItem; }

BaseItemScript* ParticlesScript::baseItem() const { return _baseItem.get(); }

void ParticlesScript::ShowCollectionParticle(const std::string& type) {
    if (type == "gold")
        _Show(GoldCollectionParticle);
    else if (type == "elixir")
        _Show(ElixirCollectionParticle);
}

void ParticlesScript::ShowDestructionParticle() {
    // Counted before _Show runs, so a request is on record even when there is no item or scene to
    // show it.
    ++_destructionRequests;
    _Show(DestructionParticle);
}

void ParticlesScript::_Show(const engine::Template& effect) {
    BaseItemScript* item = _baseItem.get();
    SceneManager* scene = SceneManager::instance.get();
    if (!item || !scene) return;
    // The centre of the footprint, at ground height.
    scene->ShowParticle(effect, item->GetPosition() + item->GetSize() / 2);
}

}  // namespace gridhold
