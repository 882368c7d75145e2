// The base of every window component: a window closes by destroying its own object (and its
// children with it). Only the item options window closes differently. The Escape key and the
// phone's back button go to the top window first.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace gridhold {

class WindowScript : public engine::Component {
public:
    virtual void Close();
    // The back button reached this window: true when the window took it (by default it closes);
    // false lets it pass on to the window below.
    virtual bool OnBackButton();
    // Where the window's shown controls (its top-level children) lie on the screen (window pixels,
    // bottom-left origin): what a first view of the village or of a raid keeps clear of.
    std::vector<engine::UIRect> PanelRects() const;
};

}  // namespace gridhold
