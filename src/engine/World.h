// The live scene: owns every scene object, runs the frame phases, the timed sequences and the
// end-of-frame destruction, and switches scenes by name.
//
// One frame (World::Step): Start for components that have not started, Update, timed sequences,
// LateUpdate, then destruction of everything asked to be destroyed during the frame (children
// with their parent), then a scene switch if one was asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"

namespace engine {

class QuadStore;

// A named function that builds an object tree and returns its root.
struct Template {
    std::string name;
    std::function<GameObject*()> build;
};

// A scene is a function that builds its root objects.
using SceneBuilder = std::function<void()>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world new objects are created in (the most recently constructed live one).
    static World& current();
    static bool exists();

    // One frame; true when it ended by building the scene asked for with LoadScene, so that what
    // the frame laid out for the screen belongs to the scene that is gone.
    bool Step();

    // Asks for destruction at the end of the frame; a destroyed object takes its children along.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);

    // Builds a copy of a template under parent (or at the root), keeping the copy's own local
    // placement, active or not. OnEnable of the copy's components runs once it is in place.
    GameObject* Instantiate(const Template& tmpl, Transform* parent, bool active);

    void RegisterScene(const std::string& name, SceneBuilder builder);
    // Switches at the end of the current frame: every object is destroyed, then the scene is built.
    void LoadScene(const std::string& name);
    // Builds a scene at once (start-up).
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return _sceneName; }

    std::vector<GameObject*> rootObjects() const;
    std::size_t objectCount() const { return _objects.size() - _objectHoles; }
    GameObject* Find(std::string_view name) const;

    // The scene graph as JSON: every root with its children, components and placement.
    nlohmann::ordered_json DumpSceneGraph() const;

    // Whether anyone sees this world's interface: a world without a window or a picture to show
    // (a simulated raid) lays out and draws none.
    bool showsInterface() const { return _showsInterface; }
    void SetShowsInterface(bool shows) { _showsInterface = shows; }

    // The quads of this world's renderers, kept between frames (the renderers' own bookkeeping:
    // reading or changing it never changes the game).
    QuadStore& quadStore() const { return *_quadStore; }

    // Timed sequences (used through Component).
    CoroutineHandle StartCoroutine(Component* owner, Coroutine sequence);
    void StopCoroutine(CoroutineHandle handle);
    void StopCoroutines(const Component* owner);
    bool IsRunning(CoroutineHandle handle) const;
    std::size_t runningCoroutines() const;

private:
    friend class GameObject;
    friend class Component;
    struct RunningSequence;

    void Register(GameObject* object);
    void Register(Component* component);
    void QueueEnable(Component* component);
    void EnableComponent(Component* component);
    void DisableComponent(Component* component);
    // inOrder: during the update phase, a component whose place is still to come updates this frame.
    void WakeUpdates(Component* component, bool inOrder);
    // Puts the woken components back into the update list, in creation order.
    void MergeWoken();
    void StartPending();
    void RunUpdates();
    // Updates one component of the update phase (or drops it from the list when it sleeps).
    void UpdateInPhase(Component* component);
    // Updates the components woken in order during this phase that come before worldIndex.
    void UpdateWokenBefore(std::size_t worldIndex);
    // Calls update on every component of list that wants it, dropping those that no longer do.
    template <bool Component::*Wants, std::size_t Component::*Slot, void (Component::*Call)()>
    static void RunPhase(std::vector<Component*>& list);
    void RunSequences();
    void RunLateUpdates();
    void DestroyPending();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    // Takes a component that is about to be destroyed off every list of the world.
    void Unlist(Component* component);
    void DestroyAll();
    void Compact();
    void Resume(RunningSequence& sequence);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // every live component in creation order
    // The components that may still update (late update), in creation order: a kind whose base
    // Update ran once drops out, so a frame visits only the components that have work to do.
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    std::vector<Handle<Component>> _woken;  // to go back into _updaters before the next update phase
    // The update phase builds the next update list here, then the two swap.
    std::vector<Component*> _nextUpdaters;
    // Woken in order during the update phase, their places still to come, in creation order.
    std::vector<Component*> _wokenInPhase;
    bool _updating = false;
    bool _showsInterface = true;
    std::size_t _updateCursor = 0;  // the creation index of the component the update phase is at
    std::vector<Handle<Component>> _pendingStart;
    std::vector<Handle<Object>> _destroyQueue;
    std::vector<std::unique_ptr<RunningSequence>> _sequences;
    std::uint64_t _nextSequenceId = 0;
    int _instantiateDepth = 0;
    std::vector<Handle<Component>> _deferredEnable;
    std::map<std::string, SceneBuilder> _scenes;
    std::string _sceneName;
    std::string _pendingScene;
    std::size_t _componentHoles = 0;  // destroyed entries still standing in _components
    std::size_t _objectHoles = 0;     // and in _objects
    World* _previous = nullptr;
    std::unique_ptr<QuadStore> _quadStore;  // outlives every renderer: destroyed after the objects
};

}  // namespace engine
