/*
 * Checks JSON text against limits on size, nesting and number of values before a document is built
 * from it. WithinJsonLimits compares the byte count, then runs the SAX parser with a LimitCheck,
 * whose callbacks return false to stop at the first breach. ParseLimitedJson parses text that
 * passed a second time to build the document. Repeated keys are looked for in the same walk, but
 * only when the caller gives a place to note them.
 */
#include "engine/LimitedJson.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace engine {
namespace {
// Walks the document once without building it and stops at the first limit crossed. Asked to, it
// also follows where it is (the key or index of each open container) to name a repeated key's object.
class LimitCheck : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    // Both arguments are kept by address and must outlive the check; a null repeated turns off all
    // path tracking.
    LimitCheck(const JsonLimits& limits, std::optional<RepeatedKey>* repeated) : _limits(limits), _repeated(repeated) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    // Keys count towards the limit too: {"a":1} makes three, the object, its key and the number.
    bool key(string_t& key) override {
        if (_repeated) NoteKey(key);
        return Count();
    }
    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        error = "it is not valid JSON";
        return false;
    }

    std::string error;

private:
    struct Container {
        bool object;
        std::set<std::string> keys;
        std::string key;            // the object's key being read
        std::size_t nextIndex = 0;  // the array's next element
        std::size_t index = 0;      // the array's element being read
    };

    bool Count() {
        if (++_values <= _limits.maxValues) return true;
        error = "it holds more than " + std::to_string(_limits.maxValues) + " values";
        return false;
    }
    bool Value() {
        if (_repeated) EnterValue();
        return Count();
    }
    bool Open(bool object) {
        // With a maxDepth of 32, the 32nd level still passes and the 33rd is refused.
        if (++_depth > _limits.maxDepth) {
            error = "it is nested more than " + std::to_string(_limits.maxDepth) + " levels deep";
            return false;
        }
        if (_repeated) {
            // The parent's index must advance before the new container is pushed, or the new one
            // would be counted instead.
            EnterValue();
            _open.push_back({object, {}, {}});
        }
        return Count();
    }
    bool Close() {
        --_depth;
        if (_repeated) _open.pop_back();
        return true;
    }

    // Only arrays need this, as an object's position is set by NoteKey. In [5, {}] the 5 gets
    // index 0 and the object index 1.
    void EnterValue() {
        if (!_open.empty() && !_open.back().object) _open.back().index = _open.back().nextIndex++;
    }
    void NoteKey(const std::string& key) {
        Container& object = _open.back();
        object.key = key;
        // A failed insert means the key was there already. Only an empty *_repeated is filled, so
        // the first find is kept and the caller must pass it in empty.
        if (object.keys.insert(key).second || *_repeated) return;
        *_repeated = RepeatedKey{key, PointerToInnermost()};
    }
    std::string PointerToInnermost() const {
        std::string pointer;
        // The innermost container is left out, since its own key is not part of its path: for
        // {"list":[5,{"k":1,"k":2}]} the result is "/list/1".
        for (std::size_t i = 0; i + 1 < _open.size(); ++i) {
            const Container& c = _open[i];
            pointer += "/" + (c.object ? Escaped(c.key) : std::to_string(c.index));
        }
        return pointer;
    }
    static std::string Escaped(const std::string& key) {
        std::string out;
        // Each character is replaced once, as JSON pointers require: "a/b~c" becomes "a~1b~0c".
        for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        return out;
    }

    const JsonLimits& _limits;
    std::optional<RepeatedKey>* _repeated;
    std::vector<Container> _open;
    std::size_t _values = 0;
    int _depth = 0;
};
}  // namespace

std::string RepeatedKey::Describe() const {
    return "the key \"" + key + "\" appears twice in " + (object.empty() ? std::string("the document") : object);
}

bool WithinJsonLimits(const std::string& text, const JsonLimits& limits, std::string& error,
                      std::optional<RepeatedKey>* repeated) {
    // The size is compared first because it costs nothing and bounds the walk that follows.
    if (text.size() > limits.maxBytes) {
        error = "it is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    LimitCheck check(limits, repeated);
    if (nlohmann::ordered_json::sax_parse(text, &check)) return true;
    error = check.error.empty() ? "it is not valid JSON" : check.error;
    return false;
}

template <typename Json>
Json ParseLimitedJson(const std::string& text, const JsonLimits& limits, std::string& error,
                      std::optional<RepeatedKey>* repeated) {
    if (!WithinJsonLimits(text, limits, error, repeated)) return Json(Json::value_t::discarded);
    // The false turns exceptions off, so a failure here would also give a discarded value.
    return Json::parse(text, nullptr, false);
}

// The template's body is visible only in this source file, so another document type needs its own
// instantiation here to link.
template nlohmann::json ParseLimitedJson<nlohmann::json>(const std::string&, const JsonLimits&, std::string&,
                                                         std::optional<RepeatedKey>*);
template nlohmann::ordered_json ParseLimitedJson<nlohmann::ordered_json>(const std::string&, const JsonLimits&,
                                                                         std::string&, std::optional<RepeatedKey>*);

}  // namespace engine
