// Per-frame drawing counters (draw calls, quads, materials, texture pages) and the time the CPU
// spent preparing and submitting the frame. Every backend records them, the null one included,
// so headless runs and tests see the same numbers as the window.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct RenderStats {
    int drawCalls = 0;  // world + interface
    int worldDrawCalls = 0;
    int uiDrawCalls = 0;
    int quads = 0;  // world + interface
    int worldQuads = 0;
    int uiQuads = 0;
    int materials = 0;     // distinct materials of the world quads drawn
    int texturePages = 0;  // distinct textures of the world quads drawn
    int pageRuns = 0;      // runs of one page in strict drawing order: the world's draw calls without reordering
    double submitMicros = 0;  // building the frame plus handing it to the backend

    // "frame stats: draw calls N (world N, ui N), quads N, materials N, texture pages N, page runs N"
    std::string Line() const;
    nlohmann::json ToJson() const;

    // The counters of the frame presented last; the submission time so far, on average and as the
    // median of the latest frames (which a frame that uploads textures does not skew).
    static const RenderStats& last();
    static double averageSubmitMicros();
    static double medianSubmitMicros();
    static std::int64_t framesRecorded();
    static void Record(const RenderStats& frame);
    static void ResetHistory();
};

}  // namespace engine
