#include "ui/UIManager.h"

namespace gridhold {

void UIManager::Awake() { instance = this; }

}  // namespace gridhold
