#include "persistence/DataBaseManager.h"

namespace gridhold {

void DataBaseManager::Awake() { instance = this; }

}  // namespace gridhold
