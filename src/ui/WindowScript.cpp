/*
 * By default closes a window by destroying its object, once even if asked again.
 */
#include "ui/WindowScript.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace gridhold {

void WindowScript::Close() {
    if (!gameObject().destroyRequested()) engine::World::Destroy(&gameObject());
}

bool WindowScript::OnBackButton() {
    Close();
    return true;
}

}  // namespace gridhold
