// Sections of the --dump-state document: each subsystem registers a function that describes its
// live state as JSON; the dump calls them in registration order.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine::StateDump {
void Register(const std::string& section, std::function<nlohmann::json()> describe);
void Unregister(const std::string& section);
nlohmann::ordered_json Collect();
}  // namespace engine::StateDump
