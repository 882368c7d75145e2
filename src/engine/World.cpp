/*
 * Drives a scene frame by frame: Step starts new components, updates them, resumes waiting
 * coroutines, runs the late updates, carries out the queued destructions and last switches scene
 * if one was asked for. Objects and components sit in lists in creation order and remember their
 * own index; a destroyed one leaves a null hole, so the loops test each entry and the other
 * indices stay valid until the lists are closed up. Callbacks may create, wake, stop or destroy
 * things while a list is being walked, which is why additions wait in side lists and destruction
 * is a request served at the end of the frame.
 */
#include "engine/World.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/QuadStore.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

// One started coroutine. The root promise keeps a pointer to state, so an entry must not move in
// memory; the list therefore holds entries by unique_ptr. ownerKey is only compared, never
// dereferenced. running is true while the coroutine's code is on the stack, when its frame must
// not be destroyed; whoever stops it then just sets stopped.
struct World::RunningSequence {
    static void* operator new(std::size_t size) { return RecycledAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { RecycledFree(p, size); }

    std::uint64_t id = 0;
    Handle<Component> owner;
    const Component* ownerKey = nullptr;
    Coroutine::handle_type root;
    Coroutine::WaitState state;
    bool stopped = false;
    bool running = false;
};

namespace {
World* g_current = nullptr;
// A wait that ends "now" should not miss its frame by a rounding error of the summed frame time.
constexpr double kWakeTolerance = 1e-6;

// A sequence ends with its owner: once the owner, its object or a parent of it has been asked to go,
// the sequence never resumes, although the object itself lives until the end of the frame.
bool OwnerLeaving(const Component* owner) {
    // The owner comes from a handle, so null here means the component is already gone.
    if (!owner || owner->destroyRequested()) return true;
    for (const Transform* t = &owner->transform(); t; t = t->parent())
        if (t->gameObject().destroyRequested()) return true;
    return false;
}
}  // namespace

// Worlds nest: the newest is the current one and gives way to the one before it when it ends, so
// they have to be destroyed in the reverse order of their making.
World::World() : _previous(g_current), _quadStore(std::make_unique<QuadStore>()) { g_current = this; }

World::~World() {
    // Done while this world is still the current one, so OnDestroy callbacks that ask for
    // World::current() get the world they belong to.
    DestroyAll();
    g_current = _previous;
}

World& World::current() { return *g_current; }
bool World::exists() { return g_current != nullptr; }

bool World::Step() {
    // Comes before the updates so that a component's Start has run before its first Update.
    StartPending();
    RunUpdates();
    RunSequences();
    RunLateUpdates();
    DestroyPending();
    const bool switching = !_pendingScene.empty();
    // The name is taken out before the scene is built, so a LoadScene called by the builder stays
    // pending for the next Step. The returned flag says that a switch was asked for, even if the
    // name turns out to be unknown.
    if (switching) LoadSceneNow(std::exchange(_pendingScene, {}));
    Compact();
    return switching;
}

void World::Register(GameObject* object) {
    // The index is taken before the append, so it is the slot the object is about to fill; the
    // list owns the object from here on.
    object->_worldIndex = _objects.size();
    _objects.emplace_back(object);
}

void World::Register(Component* component) {
    component->_worldIndex = _components.size();
    _components.push_back(component);
    // Every component enters both phase lists, whether it wants the calls or not; the phases drop
    // those that do not.
    component->_updateSlot = _updaters.size();
    _updaters.push_back(component);
    component->_lateUpdateSlot = _lateUpdaters.size();
    _lateUpdaters.push_back(component);
}

void World::QueueEnable(Component* component) {
    // While a template is being built its components are only collected, so that OnEnable runs on
    // a finished copy that already has its parent and active state.
    if (_instantiateDepth > 0)
        _deferredEnable.push_back(component);
    else
        EnableComponent(component);
}

void World::EnableComponent(Component* c) {
    if (c->_enabledCalled || c->destroyRequested() || !c->isActiveAndEnabled()) return;
    // Set before the callback, so a nested request to enable the same component returns at once.
    // The flag also pairs the calls: OnDisable runs only after an OnEnable.
    c->_enabledCalled = true;
    c->OnEnable();
    if (!c->_started) _pendingStart.emplace_back(c);
}

void World::DisableComponent(Component* c) {
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    c->OnDisable();
}

void World::StartPending() {
    // Components that start may add more components; those start on the next frame.
    std::vector<Handle<Component>> pending = std::exchange(_pendingStart, {});
    for (auto& handle : pending) {
        Component* c = handle.get();
        // A component switched off and on before its start is queued twice, and _started drops the
        // second entry. One that is inactive now loses its entry, but EnableComponent queues it
        // again when it comes back.
        if (!c || c->_started || !c->isActiveAndEnabled()) continue;
        c->_started = true;
        c->Start();
    }
}

template <bool Component::*Wants, std::size_t Component::*Slot, void (Component::*Call)()>
void World::RunPhase(std::vector<Component*>& list) {
    // Components made during the phase are appended beyond count and wait for the next frame; the
    // list closes up behind the loop, keeping creation order.
    const std::size_t count = list.size();
    // Example: with [A, hole, C] and D appended by A's call, count is 3; A keeps slot 0, C moves
    // to 1, the second loop moves D to 2, and the list shrinks to three entries.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !(c->*Wants)) continue;
        if (c->_started && c->isActiveAndEnabled()) (c->*Call)();
        list[kept] = c;
        c->*Slot = kept++;
    }
    for (std::size_t i = count; i < list.size(); ++i) {
        if (Component* c = list[i]) {
            list[kept] = c;
            c->*Slot = kept++;
        }
    }
    list.resize(kept);
}

// Brings back a component that the update phase dropped because it wanted no updates. With inOrder
// it still runs in the current phase if its turn has not passed: with the cursor at 5, component 8
// joins this phase, while component 3 waits in _woken for the next one. _waking keeps it from
// being queued twice.
void World::WakeUpdates(Component* c, bool inOrder) {
    // Asleep but not dropped yet: it simply stays.
    if (c->_waking || c->_listed) return;
    c->_waking = true;
    if (!inOrder || !_updating || c->_worldIndex < _updateCursor) {
        _woken.emplace_back(c);
        return;
    }
    auto byCreation = [](const Component* a, const Component* b) { return a->_worldIndex < b->_worldIndex; };
    _wokenInPhase.insert(std::upper_bound(_wokenInPhase.begin(), _wokenInPhase.end(), c, byCreation), c);
}

void World::MergeWoken() {
    // Components may have been destroyed since they were woken; their handles are empty and would
    // be dereferenced below.
    std::erase_if(_woken, [](const Handle<Component>& h) { return !h; });
    if (_woken.empty()) return;
    for (auto& handle : _woken) {
        handle->_waking = false;
        handle->_listed = true;
    }
    // Creation order is the order in _components, and the update list follows it.
    std::sort(_woken.begin(), _woken.end(),
              [](const Handle<Component>& a, const Handle<Component>& b) { return a->_worldIndex < b->_worldIndex; });
    // The merge reads the index of each entry, so holes have to go first.
    std::erase(_updaters, nullptr);
    std::size_t from = _updaters.size();
    _updaters.resize(from + _woken.size());
    // Merged from the back, so that nothing is overwritten before it has moved.
    for (std::size_t to = _updaters.size(), w = _woken.size(); w > 0;) {
        Component* woken = _woken[w - 1].get();
        if (from > 0 && _updaters[from - 1]->_worldIndex > woken->_worldIndex) {
            _updaters[--to] = _updaters[--from];
        } else {
            _updaters[--to] = woken;
            --w;
        }
    }
    // Unlist finds a component through its slot, so the slots must match the merged order.
    for (std::size_t i = 0; i < _updaters.size(); ++i) _updaters[i]->_updateSlot = i;
    _woken.clear();
}

// Walks two queues in creation order at once, the update list and the components woken during the
// phase, and gathers those that stay in _nextUpdaters. The list being walked is replaced only at
// the end.
void World::RunUpdates() {
    MergeWoken();
    // Components made during the phase are appended beyond count and wait for the next frame.
    const std::size_t count = _updaters.size();
    _nextUpdaters.clear();
    _updating = true;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _updaters[i];
        if (!c) continue;
        UpdateWokenBefore(c->_worldIndex);
        UpdateInPhase(c);
    }
    // Components woken behind the last listed one still get their turn; the bound lies past every
    // index handed out so far.
    UpdateWokenBefore(_components.size());
    _updating = false;
    for (std::size_t i = count; i < _updaters.size(); ++i) {
        if (Component* c = _updaters[i]) {
            c->_updateSlot = _nextUpdaters.size();
            _nextUpdaters.push_back(c);
        }
    }
    _updaters.swap(_nextUpdaters);
}

void World::UpdateInPhase(Component* c) {
    // Set before Update runs, because WakeUpdates compares against it to decide whether a woken
    // component's turn is still to come.
    _updateCursor = c->_worldIndex;
    if (!c->_wantsUpdate) {
        c->_listed = false;
        return;
    }
    // A component that is inactive or not started yet misses the call but keeps its place in the
    // list.
    if (c->_started && c->isActiveAndEnabled()) c->Update();
    c->_updateSlot = _nextUpdaters.size();
    _nextUpdaters.push_back(c);
}

void World::UpdateWokenBefore(std::size_t worldIndex) {
    // One woken here may wake others further on; they join the queue in creation order.
    while (!_wokenInPhase.empty() && _wokenInPhase.front()->_worldIndex < worldIndex) {
        Component* c = _wokenInPhase.front();
        // Removed before its Update runs, since that Update may insert others into the same queue.
        _wokenInPhase.erase(_wokenInPhase.begin());
        c->_waking = false;
        c->_listed = true;
        UpdateInPhase(c);
    }
}

void World::RunLateUpdates() {
    RunPhase<&Component::_wantsLateUpdate, &Component::_lateUpdateSlot, &Component::LateUpdate>(_lateUpdaters);
}

void World::Unlist(Component* c) {
    _components[c->_worldIndex] = nullptr;
    ++_componentHoles;
    c->_listed = false;
    // The slot may be stale: a component dropped from the list keeps its old number, which can
    // belong to another by now. Only an entry that really is this component is cleared.
    if (c->_updateSlot < _updaters.size() && _updaters[c->_updateSlot] == c) _updaters[c->_updateSlot] = nullptr;
    if (c->_lateUpdateSlot < _lateUpdaters.size() && _lateUpdaters[c->_lateUpdateSlot] == c)
        _lateUpdaters[c->_lateUpdateSlot] = nullptr;
}

void World::Resume(RunningSequence& s) {
    s.running = true;
    s.state.leaf.resume();
    s.running = false;
}

void World::RunSequences() {
    const std::int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const std::size_t count = _sequences.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningSequence& s = *_sequences[i];
        if (s.stopped || s.state.done) continue;
        // Both limits must be reached. A wait until 2.0 ends at 1.9999995, because adding the
        // tolerance gives 2.0000005.
        if (frame < s.state.wakeFrame || now + kWakeTolerance < s.state.wakeTime) continue;
        // Looked at only when a sequence is due, so the walk up the parents is not paid for each
        // waiting one.
        if (OwnerLeaving(s.owner.get())) {
            s.stopped = true;
            continue;
        }
        Resume(*_sequences[i]);
    }
    std::erase_if(_sequences, [](const std::unique_ptr<RunningSequence>& s) {
        if (s->running || !(s->stopped || s->state.done)) return false;
        s->root.destroy();
        return true;
    });
}

CoroutineHandle World::StartCoroutine(Component* owner, Coroutine sequence) {
    auto root = sequence.release();
    if (!root) return {};
    auto entry = std::make_unique<RunningSequence>();
    entry->id = ++_nextSequenceId;
    entry->owner = owner;
    entry->ownerKey = owner;
    entry->root = root;
    root.promise().root = &entry->state;
    entry->state.leaf = root;
    RunningSequence& s = *entry;
    // Listed before its first run, so that code in the sequence can already find it and stop it.
    // That first run happens right here, up to the first wait, not on the next frame.
    _sequences.push_back(std::move(entry));
    Resume(s);
    CoroutineHandle handle{s.id};
    if (s.state.done) {
        // Finished without waiting: nothing to keep.
        s.root.destroy();
        // Looked up by address, since the sequence may have started others that now stand behind
        // it.
        std::erase_if(_sequences, [&s](const auto& e) { return e.get() == &s; });
    }
    return handle;
}

void World::StopCoroutine(CoroutineHandle handle) {
    for (auto it = _sequences.begin(); it != _sequences.end(); ++it) {
        RunningSequence& s = **it;
        if (s.id != handle.id) continue;
        s.stopped = true;
        // A sequence that stops itself is still executing; it keeps its frame and RunSequences
        // destroys it later.
        if (!s.running) {
            s.root.destroy();
            _sequences.erase(it);
        }
        return;
    }
}

void World::StopCoroutines(const Component* owner) {
    std::erase_if(_sequences, [owner](const std::unique_ptr<RunningSequence>& s) {
        if (s->ownerKey != owner) return false;
        s->stopped = true;
        if (s->running) return false;  // it ends when it next suspends
        s->root.destroy();
        return true;
    });
}

bool World::IsRunning(CoroutineHandle handle) const {
    // A stopped or finished entry can linger until the next clean-up, so being in the list is not
    // enough.
    for (const auto& s : _sequences)
        if (s->id == handle.id) return !s->stopped && !s->state.done;
    return false;
}

std::size_t World::runningCoroutines() const {
    return std::count_if(_sequences.begin(), _sequences.end(),
                         [](const auto& s) { return !s->stopped && !s->state.done; });
}

void World::Destroy(GameObject* object) {
    if (!object || object->_destroyRequested) return;
    object->_destroyRequested = true;
    // Queued in the object's own world, which need not be the current one.
    object->world()._destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyRequested) return;
    component->_destroyRequested = true;
    component->gameObject().world()._destroyQueue.emplace_back(component);
}

void World::DestroyPending() {
    // OnDestroy may ask for more destruction; it happens in this same frame.
    while (!_destroyQueue.empty()) {
        std::vector<Handle<Object>> batch = std::exchange(_destroyQueue, {});
        for (auto& handle : batch) {
            Object* target = handle.get();
            // When a parent and its child are both queued, destroying the parent takes the child
            // along, and the child's handle is empty by its turn.
            if (!target) continue;
            if (auto* object = dynamic_cast<GameObject*>(target))
                DestroyNow(object);
            else if (auto* component = dynamic_cast<Component*>(target))
                DestroyComponentNow(component);
        }
    }
}

namespace {
void CollectPreOrder(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform().children()) CollectPreOrder(&child->gameObject(), out);
}
}  // namespace

// Works in two passes over the whole subtree: first the callbacks, parents before children, while
// every object still exists; then the removal, children before parents. Handles are used because a
// callback may make an object vanish in between.
void World::DestroyNow(GameObject* object) {
    std::vector<GameObject*> tree;
    CollectPreOrder(object, tree);
    std::vector<Handle<GameObject>> handles(tree.begin(), tree.end());
    for (auto& handle : handles) {
        GameObject* o = handle.get();
        if (!o) continue;
        // Marks the children too, so a Destroy for one of them from a callback is ignored.
        o->_destroyRequested = true;
        // Walked by index with the size read anew each time, as a callback may add components. All
        // of an object's components are disabled before the first OnDestroy.
        for (std::size_t i = 0; i < o->_components.size(); ++i) DisableComponent(o->_components[i].get());
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            c->_destroyRequested = true;
            StopCoroutines(c);
            c->OnDestroy();
            StopCoroutines(c);  // in case OnDestroy started one
        }
    }
    // Children go first so that no transform outlives its parent.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
        GameObject* o = it->get();
        if (!o) continue;
        for (const auto& c : o->_components) Unlist(c.get());
        std::size_t index = o->_worldIndex;
        _objects[index].reset();
        ++_objectHoles;
    }
}

void World::DestroyComponentNow(Component* c) {
    DisableComponent(c);
    StopCoroutines(c);
    c->OnDestroy();
    StopCoroutines(c);
    // Needs the component's stored indices, so it comes before the object lets go of it.
    Unlist(c);
    c->gameObject().DetachComponent(c);
}

void World::DestroyAll() {
    // Roots are enough, because DestroyNow takes each whole subtree.
    for (auto* root : rootObjects()) Destroy(root);
    DestroyPending();
    Compact();
}

namespace {
// Closes the holes of a list in place, keeping the order, and renumbers the entries that moved.
template <class List, class IndexOf>
void CloseHoles(List& list, IndexOf indexOf) {
    // Example: [A, hole, B, C] becomes [A, B, C]; B gets index 1 and C index 2, while A, in front
    // of the first hole, is left alone.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        if (kept != i) {
            list[kept] = std::move(list[i]);
            indexOf(list[kept]) = kept;
        }
        ++kept;
    }
    list.resize(kept);
}
}  // namespace

// The frame loops skip holes, so the lists are closed up only once holes make up half of them: a
// destruction costs its own objects, not a renumbering of the whole world.
void World::Compact() {
    // With ten slots, five holes are left as they are and six trigger the closing. Renumbering
    // keeps the relative order, so lists sorted by world index stay sorted.
    if (_componentHoles * 2 > _components.size()) {
        CloseHoles(_components, [](Component*& c) -> std::size_t& { return c->_worldIndex; });
        _componentHoles = 0;
    }
    if (_objectHoles * 2 > _objects.size()) {
        CloseHoles(_objects, [](std::unique_ptr<GameObject>& o) -> std::size_t& { return o->_worldIndex; });
        _objectHoles = 0;
    }
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent, bool active) {
    ++_instantiateDepth;
    GameObject* root = tmpl.build();
    if (root) {
        // The copy keeps its own local placement under its new parent.
        root->transform().SetParent(parent, false);
        root->SetActive(active);
    }
    // Builds may nest; only the outermost one enables the collected components, after the depth is
    // back to zero so that whatever they add is enabled directly.
    --_instantiateDepth;
    if (_instantiateDepth == 0) {
        // Taken out first, because an OnEnable may instantiate something itself and fill the list
        // again.
        std::vector<Handle<Component>> deferred = std::exchange(_deferredEnable, {});
        for (auto& handle : deferred)
            if (Component* c = handle.get()) EnableComponent(c);
    }
    return root;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) { _scenes[name] = std::move(builder); }

// Only notes the name for the end of the current Step; a later call in the same frame replaces it.
void World::LoadScene(const std::string& name) { _pendingScene = name; }

bool World::LoadSceneNow(const std::string& name) {
    auto it = _scenes.find(name);
    if (it == _scenes.end()) {
        Log::Error("Unknown scene: " + name);
        // Leaves before anything is destroyed, so an unknown name keeps the running scene.
        return false;
    }
    DestroyAll();
    _sceneName = name;
    it->second();
    return true;
}

std::vector<GameObject*> World::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : _objects)
        if (o && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}

GameObject* World::Find(std::string_view name) const {
    // With several objects of one name the earliest made wins. Those asked to go are passed over,
    // although they exist until the end of the frame.
    for (const auto& o : _objects)
        if (o && !o->_destroyRequested && o->name() == name) return o.get();
    return nullptr;
}

namespace {
// Describes an object and, recursively, its children; the position is in world space, and the
// ordered JSON type keeps the keys as written here, so dumps can be compared as text.
nlohmann::ordered_json DumpObject(const GameObject& object) {
    Vector3 p = object.transform().position();
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const auto& c : object.components()) components.push_back(c->typeName());
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const Transform* child : object.transform().children()) children.push_back(DumpObject(child->gameObject()));
    return {{"name", object.name()},
            {"active", object.activeSelf()},
            {"position", {p.x, p.y, p.z}},
            {"components", components},
            {"children", children}};
}
}  // namespace

nlohmann::ordered_json World::DumpSceneGraph() const {
    nlohmann::ordered_json roots = nlohmann::ordered_json::array();
    for (const GameObject* root : rootObjects()) roots.push_back(DumpObject(*root));
    return {{"scene", _sceneName}, {"objects", objectCount()}, {"roots", roots}};
}

}  // namespace engine
