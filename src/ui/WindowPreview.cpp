#include "ui/WindowPreview.h"

#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "ui/GameOverlayWindowScript.h"
#include "ui/UIManager.h"

namespace gridhold {

void WindowPreview::AddIfAsked(engine::GameObject& object) {
    const char* asked = std::getenv(kVariable);
    if (!asked || !*asked) return;
    object.AddComponent<WindowPreview>()->window = asked;
}

void WindowPreview::Update() {
    UIManager* ui = UIManager::instance.get();
    // The village overlay opens at the transition's switch point; the cover has gone within a second.
    if (!ui || !GameOverlayWindowScript::instance || engine::Time::time() < kOpensAfterSeconds) return;
    if (window == "BuildersBusy")
        ui->ShowBuildersBusyWindow();
    else
        engine::Log::Error(std::string("Unknown window to preview: ") + window);
    engine::World::Destroy(this);
}

}  // namespace gridhold
