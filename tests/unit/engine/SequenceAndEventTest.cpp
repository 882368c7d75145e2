// Timed sequences (game-time waits, nesting, stopping) and multicast events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {

class Owner : public Component {
public:
    std::vector<float> stamps;
    Coroutine Ticker(float every) {
        for (;;) {
            co_await Wait{every};
            stamps.push_back(Time::time());
        }
    }
    Coroutine Step(float seconds) {
        co_await Wait{seconds};
        stamps.push_back(-Time::time());
    }
    Coroutine TwoSteps() {
        co_await Step(1.0f);
        co_await Step(1.0f);
        stamps.push_back(100);
    }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void RunFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            Time::BeginFrame(0.25f);
            world.Step();
        }
    }
    World world;
    Owner* owner = GameObject::Create("Owner")->AddComponent<Owner>();
};

TEST_F(SequenceTest, WaitsCountGameTime) {
    owner->StartCoroutine(owner->Ticker(1.0f));
    RunFor(9);  // up to 2.25 s
    EXPECT_EQ(owner->stamps, (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(SequenceTest, NestedSequencesRunInPlace) {
    owner->StartCoroutine(owner->TwoSteps());
    RunFor(8);
    EXPECT_EQ(owner->stamps, (std::vector<float>{-1.0f, -2.0f, 100}));
    EXPECT_EQ(world.runningCoroutines(), 0u);
}

TEST_F(SequenceTest, StoppedByHandleWhileOthersGoOn) {
    auto first = owner->StartCoroutine(owner->Ticker(1.0f));
    auto second = owner->StartCoroutine(owner->Step(3.0f));
    RunFor(4);
    owner->StopCoroutine(first);
    EXPECT_FALSE(first) << "stopping clears the handle";
    RunFor(8);
    EXPECT_EQ(owner->stamps, (std::vector<float>{1.0f, -3.0f}));
    EXPECT_FALSE(owner->IsRunning(second));
}

TEST_F(SequenceTest, EndWhenTheirOwnerIsDestroyed) {
    owner->StartCoroutine(owner->Ticker(1.0f));
    owner->Invoke([this] { owner->stamps.push_back(42); }, 0.5f);
    EXPECT_EQ(world.runningCoroutines(), 2u);
    World::Destroy(&owner->gameObject());
    RunFor(1);
    EXPECT_EQ(world.runningCoroutines(), 0u);
    RunFor(8);  // nothing may touch the dead owner
}

// A sequence that wakes later in the frame in which its owner's object, or a parent of it, was
// asked to go does not run, although the objects live until the end of that frame.
TEST_F(SequenceTest, NeverResumeOnceTheOwnerIsAskedToGo) {
    GameObject* parent = GameObject::Create("Parent");
    Owner* child = GameObject::Create("Child", &parent->transform())->AddComponent<Owner>();
    class Killer : public Component {
    public:
        GameObject* victim = nullptr;
        Coroutine Kill() {
            co_await Wait{1.0f};
            World::Destroy(victim);
        }
    };
    Killer* killer = GameObject::Create("Killer")->AddComponent<Killer>();
    killer->victim = parent;
    killer->StartCoroutine(killer->Kill());            // started first, so it runs first in the frame
    owner->StartCoroutine(owner->Ticker(1.0f));        // its own object stays: it ticks
    int childCalls = 0;
    child->Invoke([&childCalls] { ++childCalls; }, 1.0f);  // wakes in the same frame, after the kill
    RunFor(4);
    EXPECT_EQ(owner->stamps, (std::vector<float>{1.0f}));
    EXPECT_EQ(childCalls, 0);
}

TEST_F(SequenceTest, InvokeCallsOnceAfterTheDelay) {
    int calls = 0;
    owner->Invoke([&calls] { ++calls; }, 2.0f);
    RunFor(7);
    EXPECT_EQ(calls, 0);
    RunFor(1);
    EXPECT_EQ(calls, 1);
    RunFor(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, ASequenceMayStopItselfAndNextFrameWaitsOneFrame) {
    struct SelfStopper : Component {
        CoroutineHandle handle;
        int runs = 0;
        Coroutine Loop() {
            for (;;) {
                ++runs;
                if (runs == 3) StopCoroutine(handle);
                co_await NextFrame{};
            }
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<SelfStopper>();
    s->handle = s->StartCoroutine(s->Loop());
    RunFor(10);
    EXPECT_EQ(s->runs, 3);
}

struct Listener : Component {
    int calls = 0;
    void OnValue(int v) { calls += v; }
};

TEST(EventTest, RemovesExactlyTheGivenHandler) {
    Event<int> evt;
    int a = 0, b = 0;
    auto idA = evt.Add([&a](int v) { a += v; });
    evt.Add([&b](int v) { b += v; });
    evt.Remove(idA);
    evt.Raise(5);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);
}

TEST(EventTest, MemberHandlersAreRemovedByOwnerAndMethodAndSkippedOnceTheOwnerIsGone) {
    World world;
    Event<int> evt;
    auto* first = GameObject::Create("A")->AddComponent<Listener>();
    auto* second = GameObject::Create("B")->AddComponent<Listener>();
    evt.Add(first, &Listener::OnValue);
    evt.Add(second, &Listener::OnValue);
    evt.Remove(first, &Listener::OnValue);
    evt.Raise(2);
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(second->calls, 2);

    World::Destroy(&second->gameObject());
    Time::BeginFrame(0.1f);
    world.Step();
    evt.Raise(2);  // must not call into the destroyed listener
    EXPECT_TRUE(evt.empty());
}

TEST(EventTest, HandlersMayChangeTheListWhileItIsRaised) {
    Event<> evt;
    std::vector<std::string> calls;
    HandlerId second = 0;
    evt.Add([&] {
        calls.push_back("first");
        evt.Remove(second);                                // removed before its turn: not called
        evt.Add([&] { calls.push_back("added"); });       // called from the next raise on
    });
    second = evt.Add([&] { calls.push_back("second"); });
    evt.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    evt.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

// A walker's end-of-walk handler clears the list and subscribes again from inside the raise, and a
// walk without a route raises the same list once more before the first raise is over.
TEST(EventTest, AHandlerMayRemoveItselfAndRaiseTheListAgainWhileItRuns) {
    Event<> evt;
    std::vector<std::string> calls;
    auto label = std::make_shared<std::string>("self-removing");
    HandlerId self = 0;
    self = evt.Add([&, label] {
        evt.Remove(self);
        evt.Add([&] { calls.push_back("inner"); });
        evt.Raise();                // sees the handler added just now
        calls.push_back(*label);  // its own captures live until it returns
    });
    evt.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"inner", "self-removing"}));
    EXPECT_EQ(label.use_count(), 1) << "the removed handler's captures are released after the raise";
    calls.clear();
    evt.Clear();
    evt.Add([&] { calls.push_back("reused"); });
    evt.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"reused"}));
}

TEST(EventTest, RaisingAnEmptyListDoesNothing) {
    Event<int> evt;
    evt.Raise(1);
    EXPECT_TRUE(evt.empty());
}

}  // namespace
