// Files read (and decoded) on a thread of their own while the main thread does something else,
// such as waiting for the window and the GL context at start-up: each value is made in the order
// of its key and handed over once, to whoever asks for that key first. The thread only reads and
// decodes; what the game does with a value happens where it is taken, in the same order as without
// the read-ahead. Without threads (a browser page without them) nothing is read ahead and every
// Take finds nothing, so the caller reads as usual.
#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

template <typename T>
class ReadAhead {
public:
    using Make = std::function<std::optional<T>(const std::string& key)>;

    ReadAhead(std::vector<std::string> keys, Make make) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
        std::vector<std::promise<std::optional<T>>> promises(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) _entries.push_back({keys[i], promises[i].get_future()});
        _thread = std::thread([keys = std::move(keys), promises = std::move(promises), make = std::move(make)]() mutable {
            for (std::size_t i = 0; i < keys.size(); ++i) promises[i].set_value(make(keys[i]));
        });
#else
        (void)keys;
        (void)make;
#endif
    }
    ~ReadAhead() {
        if (_thread.joinable()) _thread.join();
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The value made for the key, once it is ready; none for a key not read ahead, taken before,
    // or whose value could not be made (the caller then reads it itself and reports why).
    std::optional<T> Take(const std::string& key) {
        for (Entry& entry : _entries)
            if (entry.key == key && entry.value.valid()) return entry.value.get();
        return std::nullopt;
    }

private:
    struct Entry {
        std::string key;
        std::future<std::optional<T>> value;  // no longer valid once taken
    };
    std::vector<Entry> _entries;
    std::thread _thread;
};

}  // namespace engine
