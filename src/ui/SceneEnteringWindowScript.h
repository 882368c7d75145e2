// The scene transition: a cover fades in over the whole screen, calls IntermediateAction exactly
// once while the screen is covered (the mode switch and the new scene's loading happen there),
// then fades out and stops taking the pointer. The window itself stays until the next
// CloseAllWindows. The opening transition of a run starts covered and switches on its first
// frame, so the player sees the title card and then the village, never the empty ground.
#pragma once

#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "ui/WindowScript.h"

namespace gridhold {

class SceneEnteringWindowScript : public WindowScript {
public:
    static constexpr float kCoverSeconds = 0.3f;
    static constexpr float kUncoverSeconds = 0.4f;

    engine::Event<> OnIntermediate;
    engine::Handle<engine::CanvasGroup> Cover;
    // Called right after the window opens: it is drawn fully covered from then on, and the switch
    // point comes on its first frame, without a fade-in.
    void OpenCovered();

    void IntermediateAction();
    bool covering() const;
    // The cover is fully opaque: nothing of the world shows.
    bool hidesTheWorld() const;
    // It stays (uncovered) until the next change of mode and is never closed by the back button.
    bool OnBackButton() override { return false; }

    void Start() override;

private:
    engine::Coroutine Transition();
    bool _opensCovered = false;
};

}  // namespace gridhold
