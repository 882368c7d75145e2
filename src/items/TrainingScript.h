// A barrack's troop training queue. Today it only records its item; the queue comes with the
// training issue.
#pragma once

#include "items/ItemBehaviourScript.h"

namespace gridhold {

class TrainingScript : public ItemBehaviourScript {};

}  // namespace gridhold
