// The base of every window component: a window closes by destroying its own object (and its
// children with it). Only the item options window closes differently. The Escape key and the
// phone's back button go to the top window first.
#pragma once

#include "engine/Component.h"

namespace gridhold {

class WindowScript : public engine::Component {
public:
    virtual void Close();
    // The back button reached this window: true when the window took it (by default it closes);
    // false lets it pass on to the window below.
    virtual bool OnBackButton();
};

}  // namespace gridhold
