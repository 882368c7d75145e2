/*
 * Closes a window by requesting the destruction of its object only once, treats the back button as
 * that close, and collects the screen rectangles of the window's active direct children.
 */
#include "ui/WindowScript.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace gridhold {

void WindowScript::Close() {
    if (!gameObject().destroyRequested()) engine::World::Destroy(&gameObject());
}

// Close is virtual, so a window that overrides it also closes its own way here.
bool WindowScript::OnBackButton() {
    Close();
    return true;
}

std::vector<engine::UIRect> WindowScript::PanelRects() const {
    std::vector<engine::UIRect> rects;
    for (engine::Transform* child : transform().children())
        if (child->gameObject().activeSelf())
            if (auto* rt = child->gameObject().GetComponent<engine::RectTransform>()) rects.push_back(rt->ScreenRect());
    return rects;
}

}  // namespace gridhold
