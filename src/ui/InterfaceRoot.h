// The user interface's scene content: the top canvas scaled from a 1280 x 720 landscape layout,
// the event system and UI root that route the pointer and draw, the container every window
// opens in, the window templates, and the frame-rate counter when the command line asks for it.
#pragma once

#include "engine/GameObject.h"

namespace gridhold {

class UIManager;

// Builds it all under the window manager's object and gives the manager its container and templates.
void BuildInterfaceRoot(UIManager& ui);

}  // namespace gridhold
