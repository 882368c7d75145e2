#include "publisher/BelowBanner.h"

#include "engine/GameObject.h"
#include "publisher/AdNetwork.h"

namespace gridhold {

void BelowBanner::LateUpdate() {
    const bool lowered = AdNetworks::bannerNetwork().bannerShown();
    if (lowered == _lowered) return;
    _lowered = lowered;
    // A shift rather than a stored position, so that whatever else moves the part is kept.
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->anchoredPosition.y += lowered ? -kBannerStripHeight : kBannerStripHeight;
}

engine::RectTransform* KeepBelowBanner(engine::RectTransform* part) {
    part->gameObject().AddComponent<BelowBanner>();
    return part;
}

}  // namespace gridhold
