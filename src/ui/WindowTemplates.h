// The templates of Gridhold's windows: the village and raid overlays, the shop, the scene
// transition, the busy-builders and village-not-saved notices, the raid result, troop training,
// the item options and the item information. Each builds a fresh window tree whose root carries its window component.
#pragma once

#include "engine/World.h"

namespace gridhold {
class UIManager;
}

namespace gridhold::WindowTemplates {

const engine::Template& GameOverlayWindow();
const engine::Template& AttackOverlayWindow();
const engine::Template& ShopWindow();
const engine::Template& SceneEnteringWindow();
const engine::Template& BuildersBusyWindow();
const engine::Template& SaveFailedWindow();
// A notice whose line the caller sets (RefusalWindowScript::SetMessage).
const engine::Template& RefusalWindow();
// The choice of rule sets offered to a first-time player.
const engine::Template& RulesChoiceWindow();
const engine::Template& ResultWindow();
const engine::Template& TrainTroopsWindow();
const engine::Template& ItemOptionsWindow();
const engine::Template& InfoWindow();

// Gives the window manager every template.
void AssignTo(UIManager& ui);

}  // namespace gridhold::WindowTemplates
