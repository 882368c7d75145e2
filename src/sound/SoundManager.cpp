#include "sound/SoundManager.h"

namespace gridhold {

void SoundManager::Awake() { instance = this; }

}  // namespace gridhold
