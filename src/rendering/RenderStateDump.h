// The "render" section of --dump-state: the last frame's drawing counters, the camera, and where
// each live item lands on the screen (its footprint centre and the box its quads cover, in window
// pixels from the bottom-left), so tests can look for each item in a screenshot.
#pragma once

namespace gridhold::RenderStateDump {

void Register();

}  // namespace gridhold::RenderStateDump
