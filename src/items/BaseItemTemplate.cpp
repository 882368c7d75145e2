#include "items/BaseItemTemplate.h"

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "items/AttackerScript.h"
#include "items/BaseItemScript.h"
#include "items/DefenderScript.h"
#include "items/ProductionScript.h"
#include "items/TrainingScript.h"
#include "items/WalkerScript.h"
#include "rendering/BaseItemRendererScript.h"
#include "rendering/ParticlesScript.h"

namespace gridhold {

namespace {
// Taps are ray cast against this layer.
constexpr const char* kBaseItemLayer = "BaseItemCollider";

engine::GameObject* BuildBaseItem(AttachOverlay attachOverlay) {
    engine::GameObject* object = engine::GameObject::Create("BaseItem");
    object->SetLayer(kBaseItemLayer);
    // The item is scaled by its footprint, so a unit box covers the footprint.
    auto* collider = object->AddComponent<engine::BoxCollider>();
    collider->center = {0.5f, 0.5f, 0.5f};
    collider->size = {1, 1, 1};
    engine::GameObject* uiRoot = engine::GameObject::Create("UIRoot", &object->transform());

    auto* item = object->AddComponent<BaseItemScript>();
    item->BoxCollider = collider;
    item->UIRoot = uiRoot;
    item->Renderer = object->AddComponent<BaseItemRendererScript>();
    item->Walker = object->AddComponent<WalkerScript>();
    item->Attacker = object->AddComponent<AttackerScript>();
    item->Defender = object->AddComponent<DefenderScript>();
    item->Production = object->AddComponent<ProductionScript>();
    item->Training = object->AddComponent<TrainingScript>();
    // Before the particles, as it always came: the scene graph of the state dump keeps its order.
    attachOverlay(*item);
    item->Particles = object->AddComponent<ParticlesScript>();
    return object;
}
}  // namespace

engine::Template BaseItemTemplate(AttachOverlay attachOverlay) {
    return {"BaseItem", [attachOverlay] { return BuildBaseItem(attachOverlay); }};
}

}  // namespace gridhold
