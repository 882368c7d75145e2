/*
 * Sets the shared instance first, so both catalogue loads can reach it.
 */
#include "app/Main.h"

#include "catalogue/Items.h"
#include "catalogue/Sprites.h"

namespace gridhold {

void Main::Awake() {
    instance = this;
    Items::LoadItems();
    Sprites::LoadSprites();
}

}  // namespace gridhold
