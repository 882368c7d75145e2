/*
 * Empties the shared UI draw list in Update and refills it in LateUpdate, unless the world hides
 * its interface.
 */
#include "engine/ui/UIRoot.h"

#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/UIDrawList.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UIRoot::Update() { UIDrawList::current().Clear(); }

void UIRoot::LateUpdate() {
    if (!gameObject().world().showsInterface()) return;
    Canvas::DrawAll(UIDrawList::current());
    Font::FlushAll();
}

}  // namespace engine
