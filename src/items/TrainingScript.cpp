#include "items/TrainingScript.h"

#include "items/BaseItemScript.h"

namespace gridhold {

void TrainingScript::SetData(BaseItemScript* baseItem) { _baseItem = baseItem; }

BaseItemScript* TrainingScript::baseItem() const { return _baseItem.get(); }

}  // namespace gridhold
