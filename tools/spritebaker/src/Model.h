// A Gridhold model: low-poly parts hung on a small joint tree, with looping animation clips,
// read from the JSON files in assets/art/models and turned into a triangle mesh for one pose.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Mesh.h"

namespace spritebaker {

// Named colours shared by all models ("wood", "roofRed", ...).
class Palette {
public:
    Palette() = default;
    explicit Palette(const nlohmann::json& doc);
    // Accepts "#rrggbb", a palette name, or either followed by "*factor" to darken or lighten.
    Rgb Resolve(const std::string& text) const;

private:
    std::map<std::string, Rgb> _colours;
};

// Which picture of a model to build.
struct Pose {
    std::string clip = "idle";
    int frame = 0;
    int variant = 0;                  // frame of a variant sheet (walls)
    std::optional<Vec3> facing;       // ground direction a character looks toward; none for buildings
    Vec3 offset;                      // moves the whole model (a unit standing on its tower)
};

class Model {
public:
    static Model Parse(const nlohmann::json& doc, const Palette& palette);

    Mesh Build(const Pose& pose) const;
    bool HasClip(const std::string& clip) const { return _clips.count(clip) > 0; }
    int FrameCount(const std::string& clip) const;
    int Fps(const std::string& clip) const;
    int VariantCount() const { return int(_variants.size()); }
    Rgb OutlineColour() const { return _outlineColour; }

private:
    struct Channel {
        std::string node;
        enum class Kind { TURN, MOVE, GROW } kind = Kind::TURN;  // degrees, world units, or a size factor
        int axis = 0;  // 0 x, 1 y, 2 z (unused by GROW)
        std::vector<std::pair<double, double>> keys;  // (loop time 0..1, value), linear between keys
        bool smooth = false;
        double sinAmplitude = 0, sinPhase = 0, sinCycles = 1;
        bool isSine = false;

        double ValueAt(double t) const;
    };
    struct Clip {
        int frames = 1;
        int fps = 1;
        std::vector<Channel> channels;
    };
    struct Node {
        std::string name;
        int parent = -1;
        Vec3 at;
        Vec3 rotation;
    };
    struct Part {
        nlohmann::json shape;  // the primitive's own fields
        int node = 0;
        Vec3 at, rotation, scale{1, 1, 1};
        Surface surface;
        std::string when;  // variant letters this part needs ("x", "z", "xz"); empty = always
        std::vector<std::pair<Vec3, double>> copies;  // extra placements (offset, yaw) from repeat/ring
    };

    Mesh BuildPart(const Part& part) const;

    std::vector<Node> _nodes;
    std::vector<Part> _parts;
    std::map<std::string, Clip> _clips;
    std::vector<std::string> _variants{""};
    Rgb _outlineColour{0.23, 0.16, 0.12};
};

Vec3 ReadVec3(const nlohmann::json& value, Vec3 fallback = {});

}  // namespace spritebaker
