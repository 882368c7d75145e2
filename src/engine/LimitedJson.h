// JSON from the player's folder (base file, settings) parsed within limits: a file nested or
// repeated far beyond anything the game writes is refused with a reason instead of exhausting the
// stack or the clock.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct JsonLimits {
    int maxDepth = 32;                   // arrays and objects inside each other
    std::size_t maxValues = 1u << 20;    // every value, key and container counted once
};

// Whether the document keeps within the limits (walked once without building it); if not, why.
bool WithinJsonLimits(const std::string& text, const JsonLimits& limits, std::string& error);
// The document, or a discarded value with the reason in error.
nlohmann::ordered_json ParseLimitedJson(const std::string& text, const JsonLimits& limits, std::string& error);

}  // namespace engine
