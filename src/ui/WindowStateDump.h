// What an open window shows, for the state dump: its buttons (object name, caption, whether they
// take presses) and its visible texts, so play tests can check a window as a player reads it.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace gridhold {

class WindowScript;

nlohmann::json DescribeWindow(const WindowScript& window);

}  // namespace gridhold
