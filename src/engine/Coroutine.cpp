#include "engine/Coroutine.h"

#include <mutex>
#include <new>
#include <vector>

#include "engine/Time.h"

namespace engine {

namespace {
// Released blocks by size; a program makes sequences of a few dozen sizes at most.
class RecycledBlocks {
public:
    void* Take(std::size_t size) {
        std::lock_guard lock(_mutex);
        Bucket& bucket = Of(size);
        if (bucket.blocks.empty()) return ::operator new(size);
        void* block = bucket.blocks.back();
        bucket.blocks.pop_back();
        return block;
    }
    void Give(void* block, std::size_t size) {
        std::lock_guard lock(_mutex);
        Of(size).blocks.push_back(block);
    }

private:
    struct Bucket {
        std::size_t size;
        std::vector<void*> blocks;
    };
    Bucket& Of(std::size_t size) {
        for (Bucket& bucket : _buckets)
            if (bucket.size == size) return bucket;
        return _buckets.emplace_back(Bucket{size, {}});
    }
    std::mutex _mutex;
    std::vector<Bucket> _buckets;
};
// Never destroyed: a sequence may still end while static objects go at exit.
RecycledBlocks& Blocks() {
    static RecycledBlocks* blocks = new RecycledBlocks;
    return *blocks;
}
}  // namespace

void* RecycledAllocate(std::size_t size) { return Blocks().Take(size); }

void RecycledFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    try {
        Blocks().Give(block, size);
    } catch (const std::bad_alloc&) {
        ::operator delete(block);  // no room to keep it: give it back
    }
}

void Wait::await_suspend(Coroutine::handle_type h) const noexcept {
    auto* root = h.promise().root;
    root->leaf = h;
    root->wakeTime = Time::timeAsDouble() + seconds;
    root->wakeFrame = Time::frameCount() + 1;
}

void NextFrame::await_suspend(Coroutine::handle_type h) const noexcept {
    auto* root = h.promise().root;
    root->leaf = h;
    root->wakeTime = 0;
    root->wakeFrame = Time::frameCount() + 1;
}

}  // namespace engine
