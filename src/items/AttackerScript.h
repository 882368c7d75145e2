// A troop's attack behaviour: choosing the nearest target, walking there and hitting it. Today it only
// records its item; the hits come with the troop attack issue.
#pragma once

#include "items/ItemBehaviourScript.h"

namespace gridhold {

class AttackerScript : public ItemBehaviourScript {};

}  // namespace gridhold
