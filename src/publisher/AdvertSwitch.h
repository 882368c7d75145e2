// Whether adverts may show at all: the player's "ADS_OFF" setting and the --no-ads run option
// each turn every banner and interstitial off.
#pragma once

namespace gridhold::AdvertSwitch {
inline constexpr const char* kSettingKey = "ADS_OFF";
bool advertsOn();
void SetOffForThisRun(bool off);
}  // namespace gridhold::AdvertSwitch
