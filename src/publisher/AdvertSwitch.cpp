/*
 * Combines a flag kept in memory with a stored setting, where any value but 0 means off.
 */
#include "publisher/AdvertSwitch.h"

#include "engine/Settings.h"

namespace gridhold::AdvertSwitch {
namespace {
bool g_offForThisRun = false;
}

bool advertsOn() { return !g_offForThisRun && engine::Settings::GetInt(kSettingKey, 0) == 0; }
void SetOffForThisRun(bool off) { g_offForThisRun = off; }

}  // namespace gridhold::AdvertSwitch
