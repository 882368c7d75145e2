/*
 * Passes a component's requests on to the world of its object, which does the scheduling; here
 * only the component's own flags change, before the world is told. The object pointer starts out
 * null, so these calls need a component that is already attached. Invoke is a small sequence run
 * through StartCoroutine, so its handle can be stopped like any other.
 */
#include "engine/Component.h"

#include <typeinfo>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#include <cstdlib>
#endif

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (enabled)
        _gameObject->world().QueueEnable(this);
    else
        _gameObject->world().DisableComponent(this);
}

void Component::WakeUpdates() {
    if (_wantsUpdate) return;
    _wantsUpdate = true;
    _gameObject->world().WakeUpdates(this, false);
}

void Component::WakeUpdatesInOrder() {
    if (_wantsUpdate) return;
    _wantsUpdate = true;
    _gameObject->world().WakeUpdates(this, true);
}

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

CoroutineHandle Component::StartCoroutine(Coroutine sequence) {
    return _gameObject->world().StartCoroutine(this, std::move(sequence));
}

// Clears the caller's handle too, so stopping through it again does nothing.
void Component::StopCoroutine(CoroutineHandle& handle) {
    if (!handle) return;
    _gameObject->world().StopCoroutine(handle);
    handle = {};
}

void Component::StopAllCoroutines() { _gameObject->world().StopCoroutines(this); }

bool Component::IsRunning(CoroutineHandle handle) const { return _gameObject->world().IsRunning(handle); }

namespace {
// fn is taken by value so that it lives in the sequence's frame across the wait; a reference would
// dangle once Invoke has returned. Wait always suspends, so even a zero delay does not call fn
// inside Invoke.
Coroutine CallLater(std::function<void()> fn, float delay) {
    co_await Wait{delay};
    fn();
}
}  // namespace

CoroutineHandle Component::Invoke(std::function<void()> fn, float delay) {
    return StartCoroutine(CallLater(std::move(fn), delay));
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status == 0 && readable) {
        // The demangled text is a malloc buffer, so it is copied before being freed;
        // "engine::Camera" then becomes "Camera".
        std::string name(readable);
        std::free(readable);
        auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
#endif
    return mangled;
}

}  // namespace engine
