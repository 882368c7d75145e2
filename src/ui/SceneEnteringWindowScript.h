// The scene transition: a cover fades in over the whole screen, calls IntermediateAction exactly
// once while the screen is covered (the mode switch and the new scene's loading happen there),
// then fades out and stops taking the pointer. The window itself stays until the next
// CloseAllWindows.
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

    void IntermediateAction();
    bool covering() const;
    // It stays (uncovered) until the next change of mode and is never closed by the back button.
    bool OnBackButton() override { return false; }

    void OnEnable() override;

private:
    engine::Coroutine Transition();
    bool _started = false;
};

}  // namespace gridhold
