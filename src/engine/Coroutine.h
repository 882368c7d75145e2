// Timed sequences: C++20 coroutines owned by a component.
//
//   Coroutine BuilderLoop() {
//       while (working) { co_await Wait(2.0f); ... }
//   }
//   _loop = StartCoroutine(BuilderLoop());   // runs at once up to its first wait
//   StopCoroutine(_loop);
//
// A sequence may co_await another Coroutine, which then runs in place until it ends. Waits count
// game time (Time::time) and resume on the first frame at or after the wake time; NextFrame()
// resumes on the next frame. Every sequence of a component ends when the component is destroyed.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class CoroutineScheduler;

// Memory for blocks of one size that are made and released over and over (sequence frames and
// their bookkeeping): a released block is kept for the next request of its size.
void* RecycledAllocate(std::size_t size);
void RecycledFree(void* block, std::size_t size) noexcept;

class Coroutine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    // What the innermost running sequence is waiting for; kept by the outermost sequence.
    struct WaitState {
        handle_type leaf;
        double wakeTime = 0;
        std::int64_t wakeFrame = 0;
        bool done = false;
    };

    struct promise_type {
        // Frames come from a recycling store: sequences restart all the time (a defence's search
        // every half second), and a steady frame must not reach the heap.
        static void* operator new(std::size_t size) { return RecycledAllocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { RecycledFree(p, size); }

        WaitState* root = nullptr;         // shared by every level of one running sequence
        std::coroutine_handle<> continuation;  // the sequence awaiting this one, if any

        Coroutine get_return_object() { return Coroutine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(handle_type h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.root->leaf = handle_type::from_address(p.continuation.address());
                    return p.continuation;
                }
                if (p.root) p.root->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Coroutine() = default;
    explicit Coroutine(handle_type h) : _handle(h) {}
    Coroutine(Coroutine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    // Awaiting a sequence runs it in place of the awaiting one until it ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        auto& parent = awaiting.promise();
        _handle.promise().root = parent.root;
        _handle.promise().continuation = awaiting;
        parent.root->leaf = _handle;
        return _handle;
    }
    void await_resume() const noexcept {}

    handle_type release() { return std::exchange(_handle, {}); }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    handle_type _handle;
};

// co_await Wait(seconds): resume once that much game time has passed.
struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::handle_type h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::handle_type h) const noexcept;
    void await_resume() const noexcept {}
};

// Names one running sequence so its owner can stop it.
struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

}  // namespace engine
