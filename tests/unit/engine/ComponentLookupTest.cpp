// Finding components by kind: through a base class, among many classes (more than the lookup's
// table of remembered answers has places), and not once asked to be destroyed.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

using namespace engine;

namespace {

struct Marked : Component {};
template <int N>
struct MarkedKind : Marked {};
template <int N>
struct PlainKind : Component {};

// Adds one component of each class MarkedKind<0..N-1> and PlainKind<0..N-1>, each on its own object.
template <int... N>
void AddKinds(std::vector<std::pair<GameObject*, bool>>& objects, std::integer_sequence<int, N...>) {
    auto add = [&objects](auto make, bool marked) {
        GameObject* object = GameObject::Create("Kind");
        make(object);
        objects.push_back({object, marked});
    };
    (add([](GameObject* o) { o->AddComponent<MarkedKind<N>>(); }, true), ...);
    (add([](GameObject* o) { o->AddComponent<PlainKind<N>>(); }, false), ...);
}

TEST(ComponentLookupTest, FindsEveryClassOfAKindAndNoOtherAmongManyClasses) {
    World world;
    std::vector<std::pair<GameObject*, bool>> objects;
    AddKinds(objects, std::make_integer_sequence<int, 80>{});
    // Asked over and over, in an order that makes classes take each other's remembered places.
    for (int round = 0; round < 3; ++round) {
        for (auto& [object, marked] : objects) {
            Marked* found = object->GetComponent<Marked>();
            EXPECT_EQ(found != nullptr, marked) << object->components().front()->typeName();
            if (found) EXPECT_EQ(found, object->components().front().get());
            EXPECT_EQ(object->GetComponent<Component>(), object->components().front().get());
        }
    }
    EXPECT_EQ(objects.front().first->GetComponent<MarkedKind<1>>(), nullptr) << "a sibling class is not a kind";
}

TEST(ComponentLookupTest, SkipsAComponentAskedToBeDestroyedAndFindsTheNextOfItsKind) {
    World world;
    GameObject* object = GameObject::Create("Two");
    auto* first = object->AddComponent<MarkedKind<0>>();
    auto* second = object->AddComponent<MarkedKind<1>>();
    ASSERT_EQ(object->GetComponent<Marked>(), first);
    World::Destroy(first);
    EXPECT_EQ(object->GetComponent<Marked>(), second);
    EXPECT_EQ(object->GetComponents<Marked>(), (std::vector<Marked*>{second}));
}

}  // namespace
