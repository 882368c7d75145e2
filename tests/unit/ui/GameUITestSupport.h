// The game's interface without the rest of the game: the window manager with Gridhold's canvas
// and templates, a sound manager with silent clips of known lengths, and a scene manager (with no
// village to load), stepped frame by frame at 60 frames a second.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Settings.h"
#include "scene/SceneManager.h"
#include "sound/SoundManager.h"
#include "ui/InterfaceRoot.h"
#include "ui/UIManager.h"
#include "unit/ui/UITestSupport.h"

namespace uitest {

class GameUIWorld : public UIWorld {
public:
    explicit GameUIWorld(int width = 1280, int height = 720, float density = 1, bool withScene = true)
        : UIWorld(width, height, density, false) {
        dataDir = std::filesystem::temp_directory_path() / ("gridhold-ui-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        engine::Files::CreateDirectory(dataDir.string());
        engine::Files::SetPersistentDataPath(dataDir.string());
        engine::Settings::Reload();
        ui = engine::GameObject::Create("UIManager")->AddComponent<gridhold::UIManager>();
        gridhold::BuildInterfaceRoot(*ui);
        sound = engine::GameObject::Create("SoundManager")->AddComponent<gridhold::SoundManager>();
        music.length = 40;
        tap.length = 0.3f;
        sound->BGM = &music;
        sound->Tap2 = &tap;
        if (withScene) scene = engine::GameObject::Create("SceneManager")->AddComponent<gridhold::SceneManager>();
    }
    ~GameUIWorld() { std::filesystem::remove_all(dataDir); }

    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    // Long enough for any transition to cover, switch and uncover.
    void SettleTransition() { RunFor(1); }

    // An object by path: the first object of the first name, then children by name ("A/B/C").
    engine::GameObject* Find(const std::string& path) const {
        std::size_t slash = path.find('/');
        engine::GameObject* o = world.Find(path.substr(0, slash));
        while (o && slash != std::string::npos) {
            std::size_t next = path.find('/', slash + 1);
            engine::Transform* child = o->transform().Find(path.substr(slash + 1, next - slash - 1));
            o = child ? &child->gameObject() : nullptr;
            slash = next;
        }
        return o;
    }
    // The centre of an object's rectangle, in window pixels.
    engine::Vector2 CentreOf(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o ? o->GetComponent<engine::RectTransform>()->ScreenRect().center() : engine::Vector2{-1, -1};
    }
    void ClickOn(const std::string& name) { Click(CentreOf(name)); }
    std::vector<std::string> windows() const { return ui->OpenWindowNames(); }

    std::filesystem::path dataDir;
    gridhold::UIManager* ui = nullptr;
    gridhold::SoundManager* sound = nullptr;
    gridhold::SceneManager* scene = nullptr;
    engine::AudioClip music, tap;
};

}  // namespace uitest
