/*
 * Holds named describe functions in a list and runs them, one after the other, into a single JSON
 * object.
 */
#include "engine/StateDump.h"

#include <algorithm>
#include <vector>
#include <nlohmann/json.hpp>

namespace engine::StateDump {
namespace {
std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& Sections() {
    static std::vector<std::pair<std::string, std::function<nlohmann::json()>>> sections;
    return sections;
}
}  // namespace

void Register(const std::string& section, std::function<nlohmann::json()> describe) {
    // A name registered again replaces the earlier function and moves to the end of the order.
    Unregister(section);
    Sections().emplace_back(section, std::move(describe));
}

void Unregister(const std::string& section) {
    std::erase_if(Sections(), [&section](const auto& s) { return s.first == section; });
}

nlohmann::ordered_json Collect() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // A describe function must not register or unregister sections, which would invalidate this
    // iteration.
    for (const auto& [name, describe] : Sections()) out[name] = describe();
    return out;
}

}  // namespace engine::StateDump
