#include "rendering/TextureSheetAnimationScript.h"

#include <algorithm>
#include <cmath>

#include "engine/Mesh.h"
#include "engine/Time.h"
#include "rendering/RenderQuadScript.h"

namespace gridhold {

void TextureSheetAnimationScript::Awake() { _playStartTime = engine::Time::time(); }

void TextureSheetAnimationScript::SetTextureSheetData(int tilesX, int tilesY, int frames, float fps) {
    _tilesX = tilesX;
    _tilesY = tilesY;
    _framesCount = frames;
    _fps = fps;
    // A new sheet (a quad showing another picture) plays from its first frame.
    _playStartTime = engine::Time::time();
    _currentFrame = -1;
    SetFrame(0);
    if (_framesCount >= 2) WakeUpdates();
}

void TextureSheetAnimationScript::SetFrame(int frame) {
    if (_currentFrame == static_cast<float>(frame)) return;
    if (!RenderQuad || !RenderQuad->MeshFilter || _tilesX < 1 || _tilesY < 1) return;
    int column = frame % _tilesX;
    int row = frame / _tilesX;
    float du = 1.0f / static_cast<float>(_tilesX);
    float dv = 1.0f / static_cast<float>(_tilesY);
    float left = static_cast<float>(column) * du;
    // Row 0 is the top of the sheet; texture coordinates grow upwards.
    float bottom = static_cast<float>(_tilesY - row - 1) * dv;
    RenderQuad->MeshFilter->mesh.SetUV(
        {engine::Vector2{left, bottom}, {left + du, bottom}, {left, bottom + dv}, {left + du, bottom + dv}});
    _currentFrame = static_cast<float>(frame);
}

// A still picture (a wall, a tree) has nothing to do each frame: it leaves the update list until a
// sheet with frames is set on its quad.
void TextureSheetAnimationScript::Update() {
    if (!RenderQuad || _framesCount < 2) return SleepUpdates();
    // In double and wrapped before the conversion, so that no frame rate overflows the frame number.
    double frames = std::max(0.0, static_cast<double>(engine::Time::time() - _playStartTime) * _fps);
    SetFrame(static_cast<int>(std::fmod(frames, _framesCount)));
}

}  // namespace gridhold
