// Whole numbers read from JSON without undefined behaviour: nlohmann's get<int>() casts a float such
// as 3e23 straight to int. A value within the type's range reads as get<T>() reads it (a float is
// truncated toward zero); one outside it throws std::out_of_range naming the field.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

template <typename T, typename Json>
T CheckedGet(const Json& value, const std::string& field) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        using Limits = std::numeric_limits<T>;
        auto refuse = [&] { return std::out_of_range(field + " is out of range"); };
        if (value.is_number_float()) {
            const double d = value.template get<double>();
            // Both bounds are exact in a double for every integer type; NaN fails both.
            if (!(d > static_cast<double>(Limits::min()) - 1 && d < static_cast<double>(Limits::max()) + 1)) throw refuse();
            return static_cast<T>(d);
        }
        if (value.is_number_unsigned()) {
            const std::uint64_t u = value.template get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(Limits::max())) throw refuse();
            return static_cast<T>(u);
        }
        if (value.is_number_integer()) {
            const std::int64_t i = value.template get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max())) throw refuse();
            } else if (i < 0) {
                throw refuse();
            }
            return static_cast<T>(i);
        }
    }
    return value.template get<T>();
}

}  // namespace engine
