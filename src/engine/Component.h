// Behaviour attached to a scene object.
//
// Life cycle, in this exact order:
//   Awake      right after the component is added (during a template build, after the whole tree
//              of that build exists is not guaranteed: Awake may only touch its own object)
//   OnEnable   when it becomes active and enabled: at once when added to an active object, or, for
//              objects built by a template, once the copy is placed under its parent and activated;
//              again every time it is re-enabled or its object (or a parent) is re-activated
//   Start      once, at the beginning of the first frame's update phase in which it is active and
//              enabled, before its first Update; components added during a frame start on the next
//   Update     every frame while active and enabled
//   (timed sequences resume after every Update of the frame)
//   LateUpdate every frame after all Updates and sequences
//   OnDisable  when it becomes inactive or disabled, and before OnDestroy if it was enabled
//   OnDestroy  at the end of the frame in which its object (or the component) was destroyed;
//              its timed sequences end there
#pragma once

#include <functional>
#include <string>

#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Active and enabled: the component receives updates.
    bool isActiveAndEnabled() const;

    // Runs the sequence at once up to its first wait; the handle stops it.
    CoroutineHandle StartCoroutine(Coroutine sequence);
    void StopCoroutine(CoroutineHandle& handle);
    void StopAllCoroutines();
    bool IsRunning(CoroutineHandle handle) const;
    // Calls fn once, after delay seconds of game time, unless this component is gone by then.
    CoroutineHandle Invoke(std::function<void()> fn, float delay);

    template <typename T>
    T* GetComponent() const;

    // The class name, for state dumps.
    std::string typeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // What the object draws may have changed: its world placement (once until the placement is
    // read again) or its mesh. Renderers report it to their world's quad store.
    virtual void OnDrawingChanged() {}
    virtual void Start() {}
    // The base versions tell the world that this kind needs no per-frame call.
    virtual void Update() { _wantsUpdate = false; }
    virtual void LateUpdate() { _wantsLateUpdate = false; }
    virtual void OnDestroy() {}

protected:
    // A component with nothing to do for a while leaves the world's update list (from the next
    // frame on); WakeUpdates puts it back in its place, so that it updates again from the next
    // frame on, in creation order as before.
    void SleepUpdates() { _wantsUpdate = false; }
    void WakeUpdates();
    // Puts it back as though it had never slept: woken during the update phase before its place
    // in the order has come, it updates in this very frame, at its place. For a component whose
    // Update did nothing while it slept, so that sleeping changes nothing the game does.
    void WakeUpdatesInOrder();

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable was the last of OnEnable/OnDisable to run
    bool _wantsUpdate = true;
    bool _wantsLateUpdate = true;
    bool _waking = false;  // waiting to go back into the update list
    bool _listed = true;   // in the world's update list (perhaps asleep and about to be dropped)
    std::size_t _worldIndex = 0;
    std::size_t _updateSlot = 0;      // its place in the world's list of components that update
    std::size_t _lateUpdateSlot = 0;  // and in the list of those with a late update
};

}  // namespace engine
