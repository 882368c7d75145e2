/*
 * Holds the drawable size and density in globals that Set replaces together, turning zero or
 * negative values into 1 so callers can divide by them.
 */
#include "engine/Screen.h"

namespace engine::Screen {
namespace {
int g_width = 1280;
int g_height = 720;
float g_density = 1;
}  // namespace

int width() { return g_width; }
int height() { return g_height; }
float densityScale() { return g_density; }
void Set(int width, int height, float densityScale) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
    g_density = densityScale > 0 ? densityScale : 1;
}

}  // namespace engine::Screen
