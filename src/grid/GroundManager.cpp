#include "grid/GroundManager.h"

namespace gridhold {

void GroundManager::Awake() { instance = this; }

}  // namespace gridhold
