// A scene object: a name, an active flag, a transform and the components that give it behaviour.
// Objects are created in the current World and destroyed through it at the end of a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class World;

// Casts a component to kind T, remembering the answer for the component's class: the interface
// walks ask for components thousands of times a frame, and each dynamic_cast compares class names
// along the class chain. The answer depends only on the class, so a small table keyed by the
// class's type_info holds it; a class whose slot another one took is simply asked again.
template <typename T>
class ComponentKind {
public:
    static T* Cast(Component* component) {
        const std::type_info* type = &typeid(*component);
        Slot& slot = s_slots[SlotOf(type)];
        if (slot.type != type) slot = {type, dynamic_cast<T*>(component) != nullptr};
        return slot.isKind ? static_cast<T*>(component) : nullptr;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        bool isKind = false;
    };
    static constexpr int kSlotBits = 6;
    static std::size_t SlotOf(const std::type_info* type) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >>
                                        (64 - kSlotBits));
    }
    static inline Slot s_slots[1 << kSlotBits];
};

class GameObject : public Object {
public:
    // Creates an active object in the current world, at its root or under parent.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Collision layer name used by ray casts ("" = default).
    const std::string& layer() const { return _layer; }
    void SetLayer(std::string layer) { _layer = std::move(layer); }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = ComponentKind<T>::Cast(c.get()); t && !t->destroyRequested()) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : _transform.children())
            if (T* found = child->gameObject().GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = ComponentKind<T>::Cast(c.get()); t && !t->destroyRequested()) out.push_back(t);
        return out;
    }
    // Calls f for each live component of type T, in order, without gathering them into a list.
    template <typename T, typename F>
    void ForEachComponent(F&& f) const {
        for (const auto& c : _components)
            if (auto* t = ComponentKind<T>::Cast(c.get()); t && !t->destroyRequested()) f(t);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Tells every component that what the object draws may have changed.
    void NotifyDrawingChanged() const {
        for (const auto& c : _components) c->OnDrawingChanged();
    }

    World& world() const { return _world; }

private:
    explicit GameObject(World& world, std::string name);
    friend class Transform;
    friend class World;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void DetachComponent(Component* component);

    World& _world;
    std::string _name;
    std::string _layer;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    std::size_t _worldIndex = 0;
};

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
