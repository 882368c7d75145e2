// Model descriptions: joints and clips pose the parts, variants pick them, colours resolve.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "Model.h"
#include "ModelLibrary.h"

namespace spritebaker {
namespace {

using nlohmann::json;

// The highest point of every vertex of the mesh.
double Top(const Mesh& mesh) {
    // The low start only has to lose to any real height, so a mesh without triangles gives -1e9,
    // and a height check on it fails clearly.
    double top = -1e9;
    for (const Triangle& t : mesh.triangles)
        for (const Vertex& v : t.v) top = std::max(top, v.position.y);
    return top;
}

// Averages the corners of the triangles, so a corner counts once for each triangle that uses it. A
// box still gives its true centre: the diagonal that splits a face counts both its ends twice, and
// they lie opposite each other. The mesh must hold at least one triangle, since the sum is divided
// by the corner count.
Vec3 Centre(const Mesh& mesh) {
    Vec3 sum;
    int n = 0;
    for (const Triangle& t : mesh.triangles)
        for (const Vertex& v : t.v) {
            sum = sum + v.position;
            ++n;
        }
    return sum * (1.0 / n);
}

// An arm of length 1 hanging from a shoulder at height 1, swung forward by its clip.
const char* kArm = R"({
  "nodes": [{"name": "arm", "at": [0, 1, 0]}],
  "parts": [{"node": "arm", "shape": "box", "size": [0.1, 1, 0.1], "at": [0, -0.5, 0], "color": "#ff0000"}],
  "clips": {
    "swing": {"frames": 4, "channels": [{"node": "arm", "turn": "z", "smooth": false, "keys": [[0, 0], [0.5, 90], [1, 0]]}]},
    "vanish": {"frames": 2, "channels": [{"node": "arm", "keys": [[0, 1], [0.4, 1], [0.45, 0], [1, 0]]}]}
  }
})";

// Frame f of n samples the loop at f / n. Frame 1 of 4 is at 0.25, half-way between the keys at 0
// and 0.5, so the arm stands at 45 degrees and its top corner is 0.05 * sin 45, about 0.035, above
// the shoulder. Frame 2 lands on the 90 degree key.
TEST(Model, ClipKeysTurnAJointOverTheLoop) {
    Model arm = Model::Parse(json::parse(kArm), Palette{});
    EXPECT_EQ(arm.FrameCount("swing"), 4);
    struct Case {
        int frame;
        double top;  // highest point: the shoulder when hanging, half the arm's width above it when forward
    };
    for (Case c : {Case{0, 1.0}, Case{1, 1.0 + 0.05 * std::sin(kPi / 4)}, Case{2, 1.05}}) {
        Pose pose;
        pose.clip = "swing";
        pose.frame = c.frame;
        EXPECT_NEAR(Top(arm.Build(pose)), c.top, 0.02) << "frame " << c.frame;
    }
    // The top alone cannot tell forward from backward, since a turn of -90 degrees would also
    // reach 1.05. The sign of the centre's x settles the direction: the middle of the arm goes
    // from (0, -0.5) below the joint to (0.5, 0) beside it.
    Pose forward;
    forward.clip = "swing";
    forward.frame = 2;
    EXPECT_NEAR(Centre(arm.Build(forward)).x, 0.5, 1e-6);  // turning +z about z swings -y toward +x
}

TEST(Model, GrowingAJointToNothingHidesItsParts) {
    Model arm = Model::Parse(json::parse(kArm), Palette{});
    Pose pose;
    pose.clip = "vanish";
    EXPECT_FALSE(arm.Build(pose).triangles.empty());
    // Frame 1 of 2 samples the loop at 0.5, past the key at 0.45 where the value reaches 0. Build
    // has to leave the triangles out altogether; ones collapsed to a point would still fail the
    // check.
    pose.frame = 1;
    EXPECT_TRUE(arm.Build(pose).triangles.empty());
}

// The box sits one unit along +x, so after the turn its centre is the unit vector of the facing
// itself, and x and z can be compared with it directly.
TEST(Model, FacingTurnsAModelThatLooksAlongPlusX) {
    json nose = json::parse(R"({"parts": [{"shape": "box", "size": [0.2, 0.2, 0.2], "at": [1, 0, 0], "color": "#ffffff"}]})");
    Model model = Model::Parse(nose, Palette{});
    struct Case {
        Vec3 facing;
        double x, z;
    };
    // The diagonal facing (-1, 0, -1) has length 1.41, yet the centre must stay at distance 1, at
    // -0.707 on both axes. Only the direction of the facing may count, never its length.
    const double h = std::sqrt(0.5);
    for (Case c : {Case{{1, 0, 0}, 1, 0}, Case{{0, 0, -1}, 0, -1}, Case{{-1, 0, -1}, -h, -h}}) {
        Pose pose;
        pose.facing = c.facing;
        Vec3 centre = Centre(model.Build(pose));
        EXPECT_NEAR(centre.x, c.x, 1e-9);
        EXPECT_NEAR(centre.z, c.z, 1e-9);
    }
}

TEST(Model, VariantsShowOnlyThePartsTheyName) {
    json wall = json::parse(R"({
      "variants": ["", "x", "z", "xz"],
      "parts": [
        {"shape": "box", "size": [0.4, 1, 0.4], "color": "#808080"},
        {"when": "x", "shape": "box", "size": [1, 0.5, 0.2], "at": [0.5, 0, 0], "color": "#808080"},
        {"when": "z", "shape": "box", "size": [0.2, 0.5, 1], "at": [0, 0, 0.5], "color": "#808080"}
      ]})");
    Model model = Model::Parse(wall, Palette{});
    // The loop below runs to a fixed 4, so a wrong count has to end the test here, before it asks
    // for variants that do not exist.
    ASSERT_EQ(model.VariantCount(), 4);
    std::vector<size_t> counts;
    for (int v = 0; v < 4; ++v) {
        Pose pose;
        pose.variant = v;
        counts.push_back(model.Build(pose).triangles.size());
    }
    // A box is 12 triangles, so the four variants give 12, 24, 24 and 36. The part without "when"
    // shows in all of them, and "xz" shows both the "x" and the "z" part.
    EXPECT_EQ(counts[1], counts[2]);
    EXPECT_EQ(counts[0] * 2, counts[1]);
    EXPECT_EQ(counts[0] * 3, counts[3]);
}

TEST(Model, RingPlacesCopiesAroundTheUpAxis) {
    json posts = json::parse(R"({"parts": [{"shape": "box", "size": [0.1, 0.1, 0.1], "at": [0, 0, 0], "color": "#808080",
                                   "ring": {"count": 4, "radius": 2}}]})");
    Mesh mesh = Model::Parse(posts, Palette{}).Build(Pose{});
    // Four copies at radius 2 lie on the axes, and half a box adds 0.05, hence 2.05. Checking both
    // x and z fixes the ring's axis: a ring about x would leave maxX at 0.05, and one about z
    // would leave minZ at -0.05.
    double maxX = -1e9, minZ = 1e9;
    for (const Triangle& t : mesh.triangles)
        for (const Vertex& v : t.v) {
            maxX = std::max(maxX, v.position.x);
            minZ = std::min(minZ, v.position.z);
        }
    EXPECT_NEAR(maxX, 2.05, 1e-9);
    EXPECT_NEAR(minZ, -2.05, 1e-9);
}

TEST(ModelLibrary, ExtendingAModelSwapsItsColoursAndAddsParts) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that happen at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("gridhold-models-" + std::to_string(::getpid()));
    fs::create_directories(dir / "models");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the library opens them.
    std::ofstream(dir / "palette.json") << R"({"stone": "#808080", "gold": "#ffc000"})";
    std::ofstream(dir / "models" / "Base.json")
        << R"({"parts": [{"shape": "box", "size": [1, 1, 1], "color": "stone*0.5"}]})";
    std::ofstream(dir / "models" / "Golden.json") << R"({"extends": "Base", "recolor": {"stone": "gold"},
        "parts": [{"shape": "box", "size": [0.2, 0.2, 0.2], "at": [0, 1, 0], "color": "stone"}]})";
    ModelLibrary library(dir.string());
    Mesh golden = library.Get("Golden").Build(Pose{});
    // The mesh is already built, so the folder can go. Removing it before the assertion matters,
    // because a failed ASSERT returns at once and would leave it behind.
    fs::remove_all(dir);
    ASSERT_EQ(golden.triangles.size(), 24u);  // the base's box and the added one
    // The base's parts come first in the mesh and the added ones last, so front() belongs to the
    // base's box and back() to the new one.
    Rgb swapped = golden.triangles.front().surface.colour;
    EXPECT_NEAR(swapped.r, 0.5, 1e-9);                 // gold, still darkened by the base's factor
    EXPECT_NEAR(swapped.g, 0.5 * 0xc0 / 255.0, 1e-9);
    Rgb added = golden.triangles.back().surface.colour;
    EXPECT_NEAR(added.g, 0x80 / 255.0, 1e-9);          // the variant's own parts keep their colour
}

TEST(Palette, ResolvesNamesHexAndShadeFactors) {
    // The hex digits give 128, 64 and 32, so green under the factor 0.5 is 32 / 255.
    Palette palette(json::parse(R"({"wood": "#804020"})"));
    Rgb wood = palette.Resolve("wood");
    EXPECT_NEAR(wood.r, 128 / 255.0, 1e-9);
    Rgb dark = palette.Resolve("wood*0.5");
    EXPECT_NEAR(dark.g, 32 / 255.0, 1e-9);
    Rgb hex = palette.Resolve("#ff0000");
    EXPECT_NEAR(hex.r, 1, 1e-9);
    // A name missing from the palette and a hex colour of five digits both have to throw, so that
    // a typing slip in a model does not turn into some other colour.
    EXPECT_THROW(palette.Resolve("leaf"), std::runtime_error);
    EXPECT_THROW(palette.Resolve("#12345"), std::runtime_error);
}

}  // namespace
}  // namespace spritebaker
