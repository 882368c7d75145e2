// The notice that every builder is busy: it has no behaviour of its own; its close control
// closes it.
#pragma once

#include "ui/WindowScript.h"

namespace gridhold {

class BuildersBusyWindowScript : public WindowScript {};

}  // namespace gridhold
