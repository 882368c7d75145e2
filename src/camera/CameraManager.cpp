#include "camera/CameraManager.h"

namespace gridhold {

void CameraManager::Awake() { instance = this; }

}  // namespace gridhold
