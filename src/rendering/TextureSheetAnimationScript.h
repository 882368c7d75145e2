// Shows one cell of a quad's sprite sheet by rewriting the four texture coordinates of the quad's
// own mesh, and for sheets of two or more frames steps through them at the sheet's rate, for ever.
// Cells are numbered in reading order from the top-left; the coordinates are within the picture
// (the renderer maps them onto the picture's place in its atlas page).
#pragma once

#include "engine/Component.h"

namespace gridhold {

class RenderQuadScript;

class TextureSheetAnimationScript : public engine::Component {
public:
    RenderQuadScript* RenderQuad = nullptr;  // the quad on the same object, set by the quad template

    int _tilesX = 1;
    int _tilesY = 1;
    int _framesCount = 1;
    float _fps = 1;
    float _currentFrame = -1;  // the frame the mesh shows; -1 before the first
    float _playStartTime = 0;  // frame time at creation: the animation's origin

    void Awake() override;
    void Update() override;

    // Stores the sheet layout and shows frame 0.
    void SetTextureSheetData(int tilesX, int tilesY, int frames, float fps);
    // Shows a frame; writes the mesh only when the frame changes.
    void SetFrame(int frame);
};

}  // namespace gridhold
