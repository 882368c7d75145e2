// The size of the drawable area in pixels and its density, as the platform reports them.
#pragma once

namespace engine::Screen {
int width();
int height();
// Pixels per density-independent unit (1 on a plain desktop, about 2-3 on phones and high-DPI).
float densityScale();
void Set(int width, int height, float densityScale);
}  // namespace engine::Screen
