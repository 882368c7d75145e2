/*
 * Creates scene objects, hands their components to the World and keeps each object's effective
 * active state in step with its ancestors. A changed flag or a new parent leads to the same
 * refresh, which switches the components first and then descends to the children.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& world = World::current();
    auto* object = new GameObject(world, std::move(name));
    world.Register(object);
    if (parent) object->_transform.SetParent(parent);
    return object;
}

GameObject::~GameObject() {
    // Components go first, while the transform still has its parent.
    _components.clear();
    _transform.SetParent(nullptr);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    _world.Register(raw);
    raw->Awake();
    // Awake may already have asked for the component's destruction; such a one is never queued.
    if (!raw->destroyRequested()) _world.QueueEnable(raw);
}

void GameObject::DetachComponent(Component* component) {
    std::erase_if(_components, [component](const auto& c) { return c.get() == component; });
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = _transform.parent();
    // Under an inactive parent this stays false even when SetActive(true) has just set the
    // object's own flag.
    bool active = _activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    // Children depend on this object only through this value, so an unchanged one ends the
    // descent.
    if (active == _activeInHierarchy) return;
    _activeInHierarchy = active;
    // Index loop: an OnEnable may add components to this very object.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (active)
            _world.QueueEnable(c);
        else
            _world.DisableComponent(c);
    }
    // Iterates over a copy, so reparenting during the walk cannot invalidate the loop.
    for (Transform* child : std::vector<Transform*>(_transform.children()))
        child->gameObject().RefreshActiveInHierarchy();
}

}  // namespace engine
