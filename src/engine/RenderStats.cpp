/*
 * Keeps one process-wide history of frame statistics and formats a frame's counters as text or
 * JSON. Record feeds the history, and the static getters read it back through one function-local
 * object. Nothing here locks, so recording and reading must not overlap on different threads.
 */
#include "engine/RenderStats.h"

#include <algorithm>
#include <vector>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
constexpr std::size_t kRecentFrames = 240;

struct History {
    RenderStats last;
    std::int64_t frames = 0;
    double totalSubmitMicros = 0;
    std::vector<double> recent;  // a ring of the latest submission times
};
History& TheHistory() {
    static History history;
    return history;
}
}  // namespace

std::string RenderStats::Line() const {
    return "frame stats: draw calls " + std::to_string(drawCalls) + " (world " + std::to_string(worldDrawCalls) +
           ", ui " + std::to_string(uiDrawCalls) + "), quads " + std::to_string(quads) + ", materials " +
           std::to_string(materials) + ", texture pages " + std::to_string(texturePages) + ", page runs " +
           std::to_string(pageRuns);
}

nlohmann::json RenderStats::ToJson() const {
    return {{"drawCalls", drawCalls},   {"worldDrawCalls", worldDrawCalls},
            {"uiDrawCalls", uiDrawCalls}, {"quads", quads},
            {"worldQuads", worldQuads}, {"uiQuads", uiQuads},
            {"materials", materials},   {"texturePages", texturePages},
            {"pageRuns", pageRuns},
            {"submitMicros", submitMicros}};
}

// Refers to the shared history itself, so the next Record or ResetHistory changes what a held
// reference shows.
const RenderStats& RenderStats::last() { return TheHistory().last; }
double RenderStats::averageSubmitMicros() {
    const History& h = TheHistory();
    return h.frames > 0 ? h.totalSubmitMicros / static_cast<double>(h.frames) : 0.0;
}
double RenderStats::medianSubmitMicros() {
    // A copy, because nth_element reorders its input and would scramble the ring.
    std::vector<double> times = TheHistory().recent;
    if (times.empty()) return 0;
    // An even count takes the upper middle: times 1, 2, 3, 4 give index 2, so 3.
    auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
}

std::int64_t RenderStats::framesRecorded() { return TheHistory().frames; }

void RenderStats::Record(const RenderStats& frame) {
    History& h = TheHistory();
    h.last = frame;
    ++h.frames;
    h.totalSubmitMicros += frame.submitMicros;
    if (h.recent.size() < kRecentFrames)
        h.recent.push_back(frame.submitMicros);
    else
        h.recent[static_cast<std::size_t>(h.frames) % kRecentFrames] = frame.submitMicros;
}

// Total and frame count go back to zero together, so the average starts over.
void RenderStats::ResetHistory() { TheHistory() = {}; }

}  // namespace engine
