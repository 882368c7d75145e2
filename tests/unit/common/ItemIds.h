// The item ids of the shipped catalogue that tests place by kind.
#pragma once

namespace gridhold::test::item_ids {
constexpr int kTownCenter = 2496, kBuilderHut = 3635, kGoldMine = 3265, kElixirCollector = 4856,
              kGoldStorage = 9074, kElixirStorage = 2090, kGemMine = 3336, kWindmill = 6677, kBarrack = 8833,
              kArmyCamp = 2728, kCannon = 1712, kTower = 4764, kBoat = 6871, kWall = 7666, kSpikes = 5007,
              kStatue = 4797, kGoldStatue = 3171, kMonument = 4011, kOakTree = 2949, kPalmTree = 1251,
              kTree = 5341,  // the pine of the default village
              kSwordMan = 6704, kArcher = 5492, kBuilder = 3823, kTowerUnit = 1502;
}  // namespace gridhold::test::item_ids
