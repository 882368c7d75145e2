#include "engine/Coroutine.h"

#include "engine/Time.h"

namespace engine {

void Wait::await_suspend(Coroutine::handle_type h) const noexcept {
    auto* root = h.promise().root;
    root->leaf = h;
    root->wakeTime = Time::timeAsDouble() + seconds;
    root->wakeFrame = Time::frameCount() + 1;
}

void NextFrame::await_suspend(Coroutine::handle_type h) const noexcept {
    auto* root = h.promise().root;
    root->leaf = h;
    root->wakeTime = 0;
    root->wakeFrame = Time::frameCount() + 1;
}

}  // namespace engine
