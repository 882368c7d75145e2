// The publisher's random choices (profile, advert network, timer, promoted app) come from a side
// stream of the seeded random, so that adverts never shift the village's or a raid's choices.
#pragma once

#include "engine/Random.h"

namespace gridhold {

inline engine::RandomStream& PublisherRandom() { return engine::Random::SideStream(0x50554231); }

}  // namespace gridhold
