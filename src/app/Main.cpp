#include "app/Main.h"

#include "catalogue/Items.h"

namespace gridhold {

void Main::Awake() {
    instance = this;
    Items::LoadItems();
}

}  // namespace gridhold
