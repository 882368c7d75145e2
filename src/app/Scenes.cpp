// The game's scenes. "StartScene" holds the privacy consent and passes on to "MainScene" once the
// policy is accepted. "MainScene" holds Main and the managers, created in start-up order: the
// catalogues first, then the base file, then the managers that the scene manager relies on.
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/Main.h"
#include "camera/CameraSceneObjects.h"
#include "catalogue/Sprites.h"
#include "engine/GameObject.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "items/BaseItemTemplate.h"
#include "persistence/DataBaseManager.h"
#include "publisher/InterstitialIntegration.h"
#include "publisher/InterstitialTimer.h"
#include "publisher/MoreAppsButton.h"
#include "publisher/PrivacyPolicy.h"
#include "publisher/PublisherStateDump.h"
#include "publisher/Review.h"
#include "publisher/StartScene.h"
#include "rendering/GroundDrawing.h"
#include "rendering/NodeOverlayScript.h"
#include "rendering/RenderQuadTemplate.h"
#include "rendering/RenderStateDump.h"
#include "scene/SceneManager.h"
#include "sound/SoundManager.h"
#include "ui/InterfaceRoot.h"
#include "ui/UIManager.h"
#include "ui/UIScript.h"

namespace gridhold {

using engine::GameObject;

namespace {
template <typename T>
T* CreateManager(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
}

// The sound manager's clips, baked into the assets by the sound tool.
void LoadSoundClips(SoundManager& sound) {
    auto load = [](const char* name) { return engine::AudioClips::Load(std::string("sounds/") + name + ".wav"); };
    sound.BGM = engine::AudioClips::Load("sounds/BGM.ogg");  // streamed
    sound.Tap1 = load("Tap1");
    sound.Tap2 = load("Tap2");
    sound.TapOnItem = load("TapOnItem");
    sound.Collect = load("Collect");
    sound.Yeah = load("Yeah");
    sound.Sword = load("Sword");
    sound.Bow = load("Bow");
}

// Items show their overlays in a world that shows an interface; a simulated raid's go without.
void AttachOverlayWhereShown(BaseItemScript& item) {
    if (item.gameObject().world().showsInterface()) UIScript::AttachTo(item);
}

// The scene content the scene manager works with. The items container stands at the world origin,
// unrotated and unscaled, so item positions are world positions.
SceneContent BuildSceneContent() {
    SceneContent content;
    content.BaseItem = BaseItemTemplate(AttachOverlayWhereShown);
    content.RenderQuad = RenderQuadTemplate();
    // The transparent, unlit quad material that the sprite catalogue copies for every picture.
    Sprites::SetRenderQuadMaterial(RenderQuadMaterial());
    content.Design = GameObject::Create("Design");
    content.ItemsContainer = GameObject::Create("ItemsContainer");
    content.ParticlesContainer = GameObject::Create("ParticlesContainer");
    // The grass, the border of the grid and the grid's cell lines (shown for a moment by ShowGrid).
    content.Grid = GroundDrawing::Create();
    GameObject::Create("NodeOverlay")->AddComponent<NodeOverlayScript>();
    return content;
}

// The publisher's pieces of the game scene: adverts and their timer, the rating prompt's schedule
// and the "more apps" button.
void BuildPublisherObjects() {
    GameObject* adverts = GameObject::Create("Adverts");
    adverts->AddComponent<InterstitialIntegration>();
    adverts->AddComponent<InterstitialTimer>();
    GameObject::Create("Review")->AddComponent<Review>();
    BuildMoreAppsButton();
}

void BuildMainScene() {
    RenderStateDump::Register();
    CreateManager<Main>("Main");
    CreateManager<DataBaseManager>("DataBaseManager");
    CreateCameraRig();
    CreateCameraSceneObjects();  // the camera's bound and the ground its rays land on
    CreateManager<GroundManager>("GroundManager");
    BuildInterfaceRoot(*CreateManager<UIManager>("UIManager"));
    LoadSoundClips(*CreateManager<SoundManager>("SoundManager"));
    SceneContent content = BuildSceneContent();
    GameObject::Create("SceneManager")->AddComponent<SceneManager>(std::move(content));
    BuildPublisherObjects();
}
}  // namespace

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene(kStartSceneName, BuildStartScene);
    world.RegisterScene(GameSceneName(), BuildMainScene);
    PublisherStateDump::Register();
}

const char* FirstSceneName() { return kStartSceneName; }
const char* GameSceneName() { return PrivacyPolicy::kGameScene; }

}  // namespace gridhold
