// The notice that the village could not be saved (a read-only or full data folder): it has no
// behaviour of its own; its close control closes it.
#pragma once

#include "ui/WindowScript.h"

namespace gridhold {

class SaveFailedWindowScript : public WindowScript {};

}  // namespace gridhold
