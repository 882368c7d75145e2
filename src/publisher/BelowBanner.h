// Keeps a part of the interface that hangs from the top of the screen clear of the advert banner:
// while a banner shows, the part stands the banner's height lower than its window placed it, and
// goes back up when the banner goes (turned off in the settings panel, say).
#pragma once

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace gridhold {

class BelowBanner : public engine::Component {
public:
    void LateUpdate() override;

private:
    bool _lowered = false;
};

// Adds BelowBanner to a top-anchored part; returns it for chaining.
engine::RectTransform* KeepBelowBanner(engine::RectTransform* part);

}  // namespace gridhold
