#include "scene/SceneManager.h"

namespace gridhold {

void SceneManager::Awake() { instance = this; }

}  // namespace gridhold
