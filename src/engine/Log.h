// The developer log: information and error lines, to stderr by default; tests capture them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Info(std::string_view text);
void Error(std::string_view text);
// Replaces where lines go; an empty function restores stderr.
void SetSink(std::function<void(const LogLine&)> sink);
// Hides information lines from stderr (errors still show); used by quiet runs.
void SetQuiet(bool quiet);
}  // namespace Log

// Collects every line logged while it lives, then restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return _lines; }
    bool Contains(LogLevel level, std::string_view text) const;

private:
    std::vector<LogLine> _lines;
    std::function<void(const LogLine&)> _previous;
};

}  // namespace engine
