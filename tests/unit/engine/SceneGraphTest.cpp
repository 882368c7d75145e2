// Life cycle order, end-of-frame destruction, weak handles, templates and world transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {
// Exercises the world's frame step through small components that write each callback into this
// shared list, which the tests compare with the exact order expected. Objects are created in the
// current world, stepped frame by frame and watched through weak handles as they are destroyed,
// put to sleep or replaced by another scene. The transform tests check placement arithmetic and
// need no frames. The list is global, so it outlives each test and has to be cleared before the
// next.
std::vector<std::string> g_calls;

// Writes the tag and the callback's name for every life cycle call. The tag tells recorders apart
// when a test has more than one kind of object.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : _tag(std::move(tag)) {}
    void Awake() override { g_calls.push_back(_tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(_tag + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(_tag + ".OnDisable"); }
    void Start() override { g_calls.push_back(_tag + ".Start"); }
    void Update() override { g_calls.push_back(_tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(_tag + ".LateUpdate"); }
    void OnDestroy() override { g_calls.push_back(_tag + ".OnDestroy"); }

private:
    std::string _tag;
};

class SceneGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        Time::Reset();
    }
    // The clock moves first, so that the components updated by Step see this frame's time.
    void Frame() {
        Time::BeginFrame(0.1f);
        world.Step();
    }
    World world;
};

TEST_F(SceneGraphTest, LifeCycleRunsInDocumentedOrder) {
    GameObject::Create("A")->AddComponent<Recorder>();
    // Both calls come from AddComponent itself, before any frame has run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frame();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                                 "r.Update", "r.LateUpdate"}));
}

TEST_F(SceneGraphTest, InactiveObjectsGetNoUpdatesAndReEnableCallsOnEnableAgain) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    // Switched off before its first frame, the recorder has not started yet. Start therefore comes
    // after the second OnEnable, in the first frame in which the object is active.
    a->SetActive(false);
    Frame();
    a->SetActive(true);
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start",
                                                 "r.Update", "r.LateUpdate"}));
}

TEST_F(SceneGraphTest, DeactivatingAParentDisablesItsChildren) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<Recorder>("child");
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // A child keeps its own flag when its parent is switched off; only the combined state changes.
    EXPECT_TRUE(child->activeSelf());
    Frame();
    // That OnDisable is still the last entry after a whole frame shows that neither Start nor
    // Update ran.
    EXPECT_EQ(g_calls.back(), "child.OnDisable");
}

TEST_F(SceneGraphTest, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    struct Spawner : Component {
        void Update() override {
            // Awake and OnEnable run at once, in the middle of the update pass, while Start and
            // the first Update wait for the next frame. The flag keeps this to a single spawn.
            if (!spawned) gameObject().AddComponent<Recorder>("late");
            spawned = true;
        }
        bool spawned = false;
    };
    GameObject::Create("A")->AddComponent<Spawner>();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                                 "late.LateUpdate"}));
}

// A component with nothing to do sleeps out of the update list; woken, from any component's update,
// it updates again from the next frame on, in its place among the others.
TEST_F(SceneGraphTest, ASleepingComponentIsWokenBackIntoItsPlaceInTheUpdateOrder) {
    struct Sleeper : Component {
        void Update() override {
            g_calls.push_back(tag + ".Update");
            // Falling asleep takes effect after this update, so a sleeper always records the call
            // in which it dozes off.
            if (sleepy) SleepUpdates();
        }
        void Wake() { WakeUpdates(); }
        std::string tag;
        bool sleepy = true;
    };
    struct Waker : Component {
        void Update() override {
            g_calls.push_back("waker.Update");
            // The handle gives null once the sleeper is destroyed, so the waker can go on updating
            // after its target has gone.
            if (Sleeper* s = target.get(); s && wake) {
                s->Wake();
                if (destroy) World::Destroy(s);
            }
            // Each request to wake is good for one update only.
            wake = false;
        }
        Handle<Sleeper> target;
        bool wake = false;
        bool destroy = false;
    };
    GameObject* object = GameObject::Create("A");
    auto* waker = object->AddComponent<Waker>();
    auto* first = object->AddComponent<Sleeper>();
    auto* second = object->AddComponent<Sleeper>();
    first->tag = "first";
    second->tag = "second";
    second->sleepy = false;
    waker->target = first;
    Frame();  // first updates once and falls asleep
    Frame();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"waker.Update", "first.Update", "second.Update", "waker.Update",
                                                 "second.Update", "waker.Update", "second.Update"}));
    g_calls.clear();
    // Without this the woken sleeper would doze off again after one update.
    first->sleepy = false;
    // The waker runs before the sleeper's place is reached, yet this kind of wake still waits a
    // frame: the first frame records only the waker and second, and the next one all three in
    // creation order.
    waker->wake = true;
    Frame();  // woken during this frame's updates: back from the next frame
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"waker.Update", "second.Update", "waker.Update", "first.Update",
                                                 "second.Update"}));
    // Woken twice, it is put back once; a sleeper woken and destroyed in the same frame is not.
    first->sleepy = true;
    second->sleepy = true;
    Frame();  // both fall asleep
    first->sleepy = false;
    // These two calls come between frames, outside any update. If each put the sleeper back,
    // "first.Update" would appear twice in the last frame.
    first->Wake();
    first->Wake();
    waker->target = second;
    // The waker wakes second and destroys it in the same update. Its pending return to the list
    // must be dropped, or the next frame would update a destroyed component.
    waker->wake = waker->destroy = true;
    Frame();
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"waker.Update", "first.Update"}));
}

// Woken in order, a sleeper behaves as though it had never slept: a component before it in the
// update order wakes it in time for this frame's update, at its place; one after it, or a timed
// sequence (which runs after every update), wakes it for the next frame.
struct InOrderSleeper : Component {
    void Update() override {
        g_calls.push_back("sleeper.Update");
        if (--updatesLeft <= 0) SleepUpdates();
    }
    void Wake() {
        updatesLeft = 2;
        WakeUpdatesInOrder();
    }
    int updatesLeft = 1;
};

struct InOrderWaker : Component {
    void Update() override {
        g_calls.push_back("waker.Update");
        // The target is a plain pointer, so it must be set before wake is, and must outlive the
        // waker's use of it.
        if (wake) target->Wake();
        wake = false;
    }
    InOrderSleeper* target = nullptr;
    bool wake = false;
};

// The await moves the wake out of the StartCoroutine call and into the next frame, after its
// updates. Woken straight away, the sleeper would still be in time for that frame's update.
Coroutine WakeAfterTheNextUpdates(InOrderSleeper* sleeper) {
    co_await NextFrame();
    sleeper->Wake();
}

struct InOrderWakeCase {
    const char* name;
    bool wakerFirst;    // the waker was created before the sleeper
    bool fromSequence;  // the sleeper is woken by a timed sequence instead of the waker's update
    std::vector<std::string> frame;  // the calls of the frame in which it is woken
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the struct.
// Without it, a failing case would be printed as raw bytes.
void PrintTo(const InOrderWakeCase& c, std::ostream* out) { *out << c.name; }

// SceneGraphTest is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InOrderWakeTest : public SceneGraphTest, public ::testing::WithParamInterface<InOrderWakeCase> {};

TEST_P(InOrderWakeTest, UpdatesWhereItWouldHaveHadItNeverSlept) {
    GameObject* object = GameObject::Create("A");
    InOrderWaker* waker = nullptr;
    InOrderSleeper* sleeper = nullptr;
    // Creation order decides update order, so swapping these two calls is all that separates an
    // earlier waker from a later one.
    if (GetParam().wakerFirst) {
        waker = object->AddComponent<InOrderWaker>();
        sleeper = object->AddComponent<InOrderSleeper>();
    } else {
        sleeper = object->AddComponent<InOrderSleeper>();
        waker = object->AddComponent<InOrderWaker>();
    }
    waker->target = sleeper;
    Frame();  // the sleeper updates once and falls asleep
    Frame();
    g_calls.clear();
    // Both ways are armed between frames and act during the next one: the sequence after the
    // updates, the flag inside the waker's own update.
    if (GetParam().fromSequence)
        waker->StartCoroutine(WakeAfterTheNextUpdates(sleeper));
    else
        waker->wake = true;
    Frame();
    EXPECT_EQ(g_calls, GetParam().frame);
    g_calls.clear();
    Frame();
    // One frame after the wake, how it was woken no longer matters: both update, in the order they
    // were created.
    const std::vector<std::string> inCreationOrder =
        GetParam().wakerFirst ? std::vector<std::string>{"waker.Update", "sleeper.Update"}
                              : std::vector<std::string>{"sleeper.Update", "waker.Update"};
    EXPECT_EQ(g_calls, inCreationOrder) << "awake from then on, in its place";
}

// In the second case the sleeper's place has already passed when the waker runs, so the frame
// shows the waker alone. The names become part of the test names, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Wakers, InOrderWakeTest,
    ::testing::Values(InOrderWakeCase{"earlier_update", true, false, {"waker.Update", "sleeper.Update"}},
                      InOrderWakeCase{"later_update", false, false, {"waker.Update"}},
                      InOrderWakeCase{"sequence_after_the_updates", true, true, {"waker.Update"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneGraphTest, DestructionHappensAtTheEndOfTheFrameWithChildren) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    auto* recorder = child->AddComponent<Recorder>("child");
    Handle<GameObject> parentHandle(parent), childHandle(child);
    Handle<Recorder> recorderHandle(recorder);

    // Only the parent is named here; the child and its recorder must go with it.
    World::Destroy(parent);
    EXPECT_TRUE(parentHandle) << "destruction waits for the end of the frame";
    EXPECT_TRUE(childHandle);
    Frame();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recorderHandle);
    EXPECT_EQ(recorderHandle.get(), nullptr);
    ASSERT_GE(g_calls.size(), 2u);
    // Only the last two entries are compared, so the test does not settle which updates the child
    // gets in its final frame.
    EXPECT_EQ(g_calls[g_calls.size() - 2], "child.OnDisable");
    EXPECT_EQ(g_calls.back(), "child.OnDestroy");
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(SceneGraphTest, HandleOfADestroyedObjectStaysNoneWhenItsSlotIsReused) {
    Handle<GameObject> old(GameObject::Create("Old"));
    // The object is still alive here, so the handle can supply the pointer.
    World::Destroy(old.get());
    Frame();
    GameObject* fresh = GameObject::Create("Fresh");
    // A handle that compared only the slot would now lead to the new object; the old one has to
    // stay empty whatever takes its place.
    EXPECT_FALSE(old);
    EXPECT_EQ(Handle<GameObject>(fresh).get(), fresh);
}

TEST_F(SceneGraphTest, OnDestroyMayDestroyOtherObjectsInTheSameFrame) {
    struct TakesPartner : Component {
        Handle<GameObject> partner;
        // The two partners point at each other, so destroying the hut asks for the builder, whose
        // own OnDestroy turns back to the hut. The round must end there, and both must be gone
        // within the one frame even though the second request came during destruction.
        void OnDestroy() override { World::Destroy(partner.get()); }
    };
    GameObject* hut = GameObject::Create("Hut");
    GameObject* builder = GameObject::Create("Builder");
    hut->AddComponent<TakesPartner>()->partner = builder;
    builder->AddComponent<TakesPartner>()->partner = hut;
    Handle<GameObject> builderHandle(builder);
    World::Destroy(hut);
    Frame();
    EXPECT_FALSE(builderHandle);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(SceneGraphTest, DestroyingOnlyAComponentKeepsItsObject) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    Handle<Recorder> handle(r);
    World::Destroy(r);
    // The lookup skips the component as soon as its destruction is asked for, although OnDestroy
    // runs only at the end of the frame.
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr) << "a component asked to die is no longer found";
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(a->components().size(), 0u);
    EXPECT_EQ(g_calls.back(), "r.OnDestroy");
}

TEST_F(SceneGraphTest, TemplateCopyKeepsItsLocalPlacementAndEnablesOnceInPlace) {
    // The builder sets a local position without knowing its future parent. Instantiate must keep
    // those numbers and let the parent add its own: 10 + 1 = 11 in x.
    Template quad{"Quad", [] {
                      GameObject* root = GameObject::Create("Quad");
                      root->transform().SetLocalPosition({1, 2, 3});
                      GameObject::Create("Child", &root->transform())->AddComponent<Recorder>("child");
                      return root;
                  }};
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    GameObject* copy = world.Instantiate(quad, &parent->transform(), true);
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_EQ(copy->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->transform().position(), (Vector3{11, 2, 3}));
    // A single OnEnable shows that the child was not enabled once while being built and again when
    // put under its parent.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));

    g_calls.clear();
    GameObject* hidden = world.Instantiate(quad, nullptr, false);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.Awake"})) << "an inactive copy is not enabled";
}

TEST(TransformTest, WorldPlacementUnderRotatedAndScaledParents) {
    // There is no fixture here, so the test keeps its own world alive for the objects it creates.
    World world;
    GameObject* parent = GameObject::Create("P");
    parent->transform().SetLocalPosition({5, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});

    // A quarter turn about y takes +x to -z; the parent's scale doubles the offset.
    Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.z, -2, 1e-5);

    // Setting a world position works back through the parent: (5, 4, 0) less (5, 0, 0) leaves (0,
    // 4, 0), which the quarter turn about y does not change, and dividing by the scale of 2 gives
    // a local y of 2.
    child->transform().SetPosition({5, 4, 0});
    EXPECT_NEAR(child->transform().localPosition().y, 2, 1e-5);
    EXPECT_NEAR(child->transform().localPosition().x, 0, 1e-5);

    parent->transform().SetLocalPosition({0, 0, 0});  // children follow a moved parent
    EXPECT_NEAR(child->transform().position().x, 0, 1e-5);
    EXPECT_NEAR(child->transform().position().y, 4, 1e-5);
}

TEST(TransformTest, EulerAnglesApplyRollThenPitchThenYaw) {
    // A camera pitched down 30 degrees and turned 45 degrees looks across the diagonal of the ground.
    Quaternion q = Quaternion::Euler({30, 45, 0});
    // Pitch first takes +z to (0, -0.5, 0.8660); yaw then shares the level part equally between x
    // and z, as sin 45 = cos 45 = 0.7071.
    Vector3 forward = q * Vector3{0, 0, 1};
    EXPECT_NEAR(forward.x, 0.7071f * 0.8660f, 1e-4);
    EXPECT_NEAR(forward.y, -0.5f, 1e-4);
    EXPECT_NEAR(forward.z, 0.7071f * 0.8660f, 1e-4);
    Vector3 right = q * Vector3{1, 0, 0};
    // The right axis stays level only because pitch comes before yaw. In the other order the pitch
    // would tilt it.
    EXPECT_NEAR(right.y, 0, 1e-5);
}

TEST(TransformTest, ReparentingCanKeepTheWorldPosition) {
    World world;
    GameObject* a = GameObject::Create("A");
    a->transform().SetLocalPosition({3, 0, 0});
    GameObject* b = GameObject::Create("B");
    b->transform().SetLocalPosition({1, 1, 1});
    // The flag asks for the world position to be kept, so the local one is recomputed: 1 - 3 = -2
    // in x.
    b->transform().SetParent(&a->transform(), true);
    EXPECT_NEAR(b->transform().position().x, 1, 1e-5);
    EXPECT_NEAR(b->transform().localPosition().x, -2, 1e-5);
}

}  // namespace

// The game loop leaves unpainted the frame that swaps scenes: Step tells it which frame that is.
TEST_F(SceneGraphTest, OnlyTheFrameThatBuildsTheAskedForSceneSaysItSwitched) {
    struct Leaver : Component {
        void Update() override {
            // The request comes in the middle of the second frame's updates, and the swap waits
            // until that frame ends. This makes the second entry of the list below the true one.
            if (++frames == 2) World::current().LoadScene("Next");
        }
        int frames = 0;
    };
    // Registering only stores the builder; its objects appear when the scene is loaded.
    world.RegisterScene("First", [] { GameObject::Create("Old")->AddComponent<Leaver>(); });
    world.RegisterScene("Next", [] { GameObject::Create("New")->AddComponent<Recorder>("new"); });
    // Builds the first scene at once, outside Step, so it does not count as a switch in the first
    // frame.
    ASSERT_TRUE(world.LoadSceneNow("First"));
    std::vector<bool> switched;
    for (int frame = 0; frame < 4; ++frame) {
        Time::BeginFrame(0.1f);
        switched.push_back(world.Step());
    }
    EXPECT_EQ(switched, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(world.sceneName(), "Next");
    EXPECT_FALSE(world.Find("Old"));
    // The new scene was built at the end of the switching frame and starts on the one after it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"new.Awake", "new.OnEnable", "new.Start", "new.Update",
                                                 "new.LateUpdate", "new.Update", "new.LateUpdate"}));
}
