// The game's scenes. "MainScene" holds Main and the managers, created in start-up order: the
// catalogues first, then the base file, then the managers that the scene manager relies on.
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/Main.h"
#include "camera/CameraManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "grid/GroundManager.h"
#include "persistence/DataBaseManager.h"
#include "rendering/WorldView.h"
#include "scene/SceneManager.h"
#include "sound/SoundManager.h"
#include "ui/UIManager.h"

namespace gridhold {

using engine::GameObject;

namespace {
template <typename T>
T* CreateManager(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
}

void BuildMainScene() {
    CreateManager<Main>("Main");
    CreateManager<DataBaseManager>("DataBaseManager");
    GameObject* camera = GameObject::Create("Main Camera");
    WorldView::PlaceMainCamera(*camera->AddComponent<engine::Camera>());
    camera->AddComponent<CameraManager>();
    CreateManager<GroundManager>("GroundManager");
    CreateManager<UIManager>("UIManager");
    CreateManager<SoundManager>("SoundManager");
    CreateManager<SceneManager>("SceneManager");
}
}  // namespace

void RegisterGameScenes(engine::World& world) { world.RegisterScene("MainScene", BuildMainScene); }

const char* FirstSceneName() { return "MainScene"; }

}  // namespace gridhold
