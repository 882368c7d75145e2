#include "engine/LimitedJson.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Walks the document once without building it and stops at the first limit crossed.
class LimitCheck : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    explicit LimitCheck(const JsonLimits& limits) : _limits(limits) {}

    bool null() override { return Count(); }
    bool boolean(bool) override { return Count(); }
    bool number_integer(number_integer_t) override { return Count(); }
    bool number_unsigned(number_unsigned_t) override { return Count(); }
    bool number_float(number_float_t, const string_t&) override { return Count(); }
    bool string(string_t&) override { return Count(); }
    bool binary(binary_t&) override { return Count(); }
    bool key(string_t&) override { return Count(); }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        error = "it is not valid JSON";
        return false;
    }

    std::string error;

private:
    bool Count() {
        if (++_values <= _limits.maxValues) return true;
        error = "it holds more than " + std::to_string(_limits.maxValues) + " values";
        return false;
    }
    bool Open() {
        if (++_depth <= _limits.maxDepth) return Count();
        error = "it is nested more than " + std::to_string(_limits.maxDepth) + " levels deep";
        return false;
    }
    bool Close() {
        --_depth;
        return true;
    }

    const JsonLimits& _limits;
    std::size_t _values = 0;
    int _depth = 0;
};
}  // namespace

bool WithinJsonLimits(const std::string& text, const JsonLimits& limits, std::string& error) {
    LimitCheck check(limits);
    if (nlohmann::ordered_json::sax_parse(text, &check)) return true;
    error = check.error.empty() ? "it is not valid JSON" : check.error;
    return false;
}

nlohmann::ordered_json ParseLimitedJson(const std::string& text, const JsonLimits& limits, std::string& error) {
    if (!WithinJsonLimits(text, limits, error)) return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    return nlohmann::ordered_json::parse(text, nullptr, false);
}

}  // namespace engine
