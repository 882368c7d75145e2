// The notice that the rules refuse what the player asked for ("Not enough gold", "Upgrade the town
// centre"): the reason in one line; its close control closes it.
#pragma once

#include <string>

#include "ui/WindowScript.h"

namespace gridhold {

class RefusalWindowScript : public WindowScript {
public:
    void SetMessage(const std::string& message);
};

}  // namespace gridhold
