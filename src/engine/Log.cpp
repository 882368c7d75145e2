/*
 * Sends each log line to one place: the sink in g_sink if there is one, otherwise stderr.
 * LogCapture works by swapping that same sink, so captures must end in the reverse order of their
 * creation.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
std::function<void(const LogLine&)> g_sink;
bool g_quiet = false;

void Emit(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    // The sink comes before the quiet test, so it receives information lines even in a quiet run.
    if (g_sink) {
        g_sink(line);
        return;
    }
    if (level == LogLevel::Info && g_quiet) return;
    std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", line.text.c_str());
}
}  // namespace

namespace Log {
void Info(std::string_view text) { Emit(LogLevel::Info, text); }
void Error(std::string_view text) { Emit(LogLevel::Error, text); }
void SetSink(std::function<void(const LogLine&)> sink) { g_sink = std::move(sink); }
void SetQuiet(bool quiet) { g_quiet = quiet; }
}  // namespace Log

// The old sink is saved before the body replaces it. The new one holds this, which is why the
// class cannot be copied.
LogCapture::LogCapture() : _previous(g_sink) {
    g_sink = [this](const LogLine& line) { _lines.push_back(line); };
}

LogCapture::~LogCapture() { g_sink = std::move(_previous); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    // Matches the whole text, not a part of it.
    for (const auto& line : _lines)
        if (line.level == level && line.text == text) return true;
    return false;
}

}  // namespace engine
