// JSON from outside the program (the player's folder, the command line, the asset folder) parsed
// within limits: a file larger, nested or repeated far beyond anything the game writes is refused
// with a reason instead of exhausting the stack, the memory or the clock. Every reader of such JSON
// goes through here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Files.h"

namespace engine {

struct JsonLimits {
    int maxDepth = 32;                   // arrays and objects inside each other
    std::size_t maxValues = 1u << 20;    // every value, key and container counted once
    std::size_t maxBytes = Files::kMaxReadBytes;
};

// The first key found twice in one object; the parsed document keeps only the last of them.
struct RepeatedKey {
    std::string key;
    std::string object;  // where that object lies, as a JSON pointer ("" for the document itself)

    // "the key "k" appears twice in /list/3" (or "... in the document").
    std::string Describe() const;
};

// Whether the document keeps within the limits (walked once without building it); if not, why.
// When repeated is given, the first repeated key is noted there.
bool WithinJsonLimits(const std::string& text, const JsonLimits& limits, std::string& error,
                      std::optional<RepeatedKey>* repeated = nullptr);
// The document, or a discarded value with the reason in error.
template <typename Json = nlohmann::ordered_json>
Json ParseLimitedJson(const std::string& text, const JsonLimits& limits, std::string& error,
                      std::optional<RepeatedKey>* repeated = nullptr);

}  // namespace engine
