// A defence building's behaviour: looking for enemy characters in range and shooting at them. Today it
// only records its item; the search and the shots come with the defence issue.
#pragma once

#include "items/ItemBehaviourScript.h"

namespace gridhold {

class DefenderScript : public ItemBehaviourScript {};

}  // namespace gridhold
