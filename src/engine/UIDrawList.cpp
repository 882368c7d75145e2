/*
 * Collects interface quads in drawing order in one shared list, stamping them with the clip on top
 * of a stack. PushClip narrows a new clip to the one in force before stacking it, so the top entry
 * alone describes the visible area.
 */
#include "engine/UIDrawList.h"

#include <algorithm>

namespace engine {

UIDrawList& UIDrawList::current() {
    static UIDrawList list;
    return list;
}

// Drops clips left on the stack too, so they cannot reach into the next list.
void UIDrawList::Clear() {
    _quads.clear();
    _clips.clear();
}

void UIDrawList::AddQuad(const Texture* texture, const UIVertex corners[4]) {
    UIQuad quad;
    quad.texture = texture;
    std::copy(corners, corners + 4, quad.corners);
    // The clip is copied, so later pushes and pops leave this quad alone.
    if (!_clips.empty()) quad.clip = _clips.back();
    _quads.push_back(quad);
}

void UIDrawList::AddRect(const Texture* texture, float x, float y, float width, float height, Vector2 uv0, Vector2 uv1,
                         Color color) {
    UIVertex corners[4] = {{{x, y}, {uv0.x, uv0.y}, color},
                           {{x + width, y}, {uv1.x, uv0.y}, color},
                           {{x, y + height}, {uv0.x, uv1.y}, color},
                           {{x + width, y + height}, {uv1.x, uv1.y}, color}};
    AddQuad(texture, corners);
}

void UIDrawList::PushClip(UIClip clip) {
    const bool clipped = !_clips.empty() && _clips.back().width >= 0;
    if (clipped && clip.width < 0) {
        clip = _clips.back();  // "no clip of its own" inside a clipped area keeps the outer clip
    } else if (clipped) {
        const UIClip& outer = _clips.back();
        float x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
        float x1 = std::min(clip.x + clip.width, outer.x + outer.width);
        float y1 = std::min(clip.y + clip.height, outer.y + outer.height);
        // Clips that do not meet get size 0, since a negative width would mean no clip. An outer
        // clip spanning x 0 to 100 cuts one from 80 to 120 down to width 20.
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    _clips.push_back(clip);
}

void UIDrawList::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
}

}  // namespace engine
