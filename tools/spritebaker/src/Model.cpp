// Reading model descriptions and posing them into meshes.
#include "Model.h"

#include <cmath>
#include <stdexcept>

namespace spritebaker {

using nlohmann::json;

namespace {

// Channels come out in 0..1: "#ff8000" gives 1, about 0.502, and 0. The length check keeps the
// three two-digit reads inside the string, and stoi throws when a pair does not start with a
// number.
Rgb ParseHex(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error("bad colour: " + hex);
    auto channel = [&](int i) { return std::stoi(hex.substr(size_t(i), 2), nullptr, 16) / 255.0; };
    return {channel(1), channel(3), channel(5)};
}

int AxisIndex(const std::string& axis) {
    if (axis == "x") return 0;
    if (axis == "y") return 1;
    if (axis == "z") return 2;
    throw std::runtime_error("bad axis: " + axis);
}

// Returns a reference so that Build can add a channel's value straight into the chosen axis. The
// numbering matches AxisIndex.
double& Component(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The placements a part's "repeat" or "ring" asks for; a plain part has one at its own spot.
std::vector<std::pair<Vec3, double>> Copies(const json& part) {
    // "repeat" wins when a part has both keys. Copy 0 of a repeat sits at the part's own spot, and
    // a count of 0 leaves no copies, so the part is not drawn.
    std::vector<std::pair<Vec3, double>> copies;
    if (part.contains("repeat")) {
        const json& r = part["repeat"];
        Vec3 step = ReadVec3(r["step"]);
        for (int i = 0; i < r.value("count", 1); ++i) copies.push_back({step * double(i), 0.0});
    } else if (part.contains("ring")) {
        const json& r = part["ring"];
        int count = r.value("count", 4);
        double radius = r.value("radius", 1.0), start = r.value("start", 0.0);
        double arc = r.value("arc", 360.0);
        bool closed = std::abs(arc - 360.0) < 1e-9;
        for (int i = 0; i < count; ++i) {
            // A full circle divides by count so the last copy does not land on the first: 4 copies
            // stand at 0, 90, 180 and 270. An open arc divides by count - 1 to fill both ends: 3
            // copies over 180 stand at 0, 90 and 180. The max keeps a single copy from dividing by
            // zero.
            double angle = start + arc * i / (closed ? count : std::max(1, count - 1));
            double a = Radians(angle);
            copies.push_back({Vec3{std::cos(a) * radius, 0, std::sin(a) * radius}, -angle});
        }
    } else {
        copies.push_back({Vec3{}, 0.0});
    }
    return copies;
}

}  // namespace

// Callers pass a null json for an absent field, which selects the fallback. A single number fills
// all three components, so a scale of 2 means (2,2,2); an array with fewer than three entries
// throws.
Vec3 ReadVec3(const json& value, Vec3 fallback) {
    if (value.is_null()) return fallback;
    if (value.is_number()) {
        double v = value.get<double>();
        return {v, v, v};
    }
    return {value.at(0).get<double>(), value.at(1).get<double>(), value.at(2).get<double>()};
}

// Entries must be plain "#rrggbb" strings; ParseHex rejects a "*factor" or a reference to another
// name here.
Palette::Palette(const json& doc) {
    for (auto& [name, value] : doc.items()) _colours[name] = ParseHex(value.get<std::string>());
}

// Splits at the first star, so "wood*0.8" looks up "wood" and scales it by 0.8. Unknown names
// throw instead of falling back to a default colour.
Rgb Palette::Resolve(const std::string& text) const {
    std::string name = text;
    double factor = 1.0;
    if (size_t star = text.find('*'); star != std::string::npos) {
        name = text.substr(0, star);
        factor = std::stod(text.substr(star + 1));
    }
    Rgb colour;
    if (!name.empty() && name[0] == '#') {
        colour = ParseHex(name);
    } else {
        auto it = _colours.find(name);
        if (it == _colours.end()) throw std::runtime_error("unknown palette colour: " + name);
        colour = it->second;
    }
    return Scale(colour, factor);
}

// Keys must be sorted by time. Before the first and after the last key the value is held, not
// wrapped, so a seamless loop needs matching values at both ends; a sine joins up when its cycle
// count is whole.
double Model::Channel::ValueAt(double t) const {
    if (isSine) return sinAmplitude * std::sin(2 * kPi * (sinCycles * t + sinPhase));
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].first) continue;
        auto [t0, v0] = keys[i - 1];
        auto [t1, v1] = keys[i];
        double u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
        // Eases in and out between keys. From (0, 0) to (0.5, 20), t = 0.125 gives u = 0.25, eased
        // to about 0.146, so the value is about 2.9 instead of 5.
        if (smooth) u = 0.5 - 0.5 * std::cos(u * kPi);
        return v0 + (v1 - v0) * u;
    }
    return keys.back().second;
}

Model Model::Parse(const json& doc, const Palette& shared) {
    Model model;
    Palette palette = shared;
    if (doc.contains("outline")) model._outlineColour = palette.Resolve(doc["outline"].get<std::string>());
    if (doc.contains("variants")) model._variants = doc["variants"].get<std::vector<std::string>>();

    std::map<std::string, int> nodeIndex{{"root", 0}};
    model._nodes.push_back({"root", -1, {}, {}});
    for (const json& n : doc.value("nodes", json::array())) {
        // The parent must already be in nodeIndex, otherwise at() throws. This puts parents before
        // their children in _nodes, which the single pass in Build relies on.
        Node node{n.at("name").get<std::string>(), nodeIndex.at(n.value("parent", "root")), ReadVec3(n.value("at", json())),
                  ReadVec3(n.value("rot", json()))};
        nodeIndex[node.name] = int(model._nodes.size());
        model._nodes.push_back(node);
    }

    int partId = 0;
    for (const json& p : doc.at("parts")) {
        Part part;
        part.shape = p;
        auto node = nodeIndex.find(p.value("node", "root"));
        if (node == nodeIndex.end()) throw std::runtime_error("unknown node: " + p.value("node", ""));
        part.node = node->second;
        part.at = ReadVec3(p.value("at", json()));
        part.rotation = ReadVec3(p.value("rot", json()));
        part.scale = ReadVec3(p.value("scale", json()), {1, 1, 1});
        part.surface.colour = palette.Resolve(p.at("color").get<std::string>());
        part.surface.unlit = p.value("unlit", false);
        part.surface.casts = p.value("shadow", true);
        part.surface.pattern = ParsePattern(p.value("pattern", ""));
        // The counter advances even when "group" is given, because the default is evaluated first.
        // The third part without a group therefore gets its position among all parts, and parts
        // naming the same group share one id.
        part.surface.partId = p.value("group", ++partId);
        part.when = p.value("when", "");
        part.copies = Copies(p);
        model._parts.push_back(part);
    }

    // Kept in a named variable because items() refers to it; a temporary in the loop header could
    // be gone before the loop runs.
    const json clips = doc.value("clips", json::object());
    for (auto& [name, c] : clips.items()) {
        Clip clip;
        clip.frames = c.value("frames", 1);
        clip.fps = c.value("fps", 1);
        for (const json& ch : c.value("channels", json::array())) {
            Channel channel;
            channel.node = ch.at("node").get<std::string>();
            if (!nodeIndex.count(channel.node)) throw std::runtime_error("clip " + name + ": unknown node " + channel.node);
            if (ch.contains("turn")) {
                channel.axis = AxisIndex(ch["turn"].get<std::string>());
            } else if (ch.contains("move")) {
                channel.kind = Channel::Kind::MOVE;
                channel.axis = AxisIndex(ch["move"].get<std::string>());
            } else {
                channel.kind = Channel::Kind::GROW;
            }
            channel.smooth = ch.value("smooth", true);
            // The array is amplitude, phase, cycles, with the last two optional. Without "sin" the
            // "keys" array is required.
            if (ch.contains("sin")) {
                const json& s = ch["sin"];
                channel.isSine = true;
                channel.sinAmplitude = s.at(0).get<double>();
                channel.sinPhase = s.size() > 1 ? s[1].get<double>() : 0.0;
                channel.sinCycles = s.size() > 2 ? s[2].get<double>() : 1.0;
            } else {
                for (const json& k : ch.at("keys")) channel.keys.push_back({k.at(0).get<double>(), k.at(1).get<double>()});
            }
            clip.channels.push_back(channel);
        }
        model._clips[name] = clip;
    }
    // Guarantees the clip that a default Pose names; this one has a single frame and no motion.
    if (!model._clips.count("idle")) model._clips["idle"] = Clip{};
    return model;
}

// An unknown clip counts as one still frame, in line with Build, which then poses the joints at
// rest.
int Model::FrameCount(const std::string& clip) const {
    auto it = _clips.find(clip);
    return it == _clips.end() ? 1 : it->second.frames;
}

int Model::Fps(const std::string& clip) const {
    auto it = _clips.find(clip);
    return it == _clips.end() ? 1 : it->second.fps;
}

// Gives the primitive in its own space with a default surface; Build adds the surface, scale and
// placement. Missing required fields and unknown shapes throw.
Mesh Model::BuildPart(const Part& part) const {
    const json& p = part.shape;
    std::string shape = p.at("shape").get<std::string>();
    if (shape == "box") {
        json top = p.value("top", json::array({1.0, 1.0}));
        return primitives::Block(ReadVec3(p.at("size")), top.at(0).get<double>(), top.at(1).get<double>());
    }
    if (shape == "cylinder")
        return primitives::Cylinder(p.at("radius").get<double>(), p.at("height").get<double>(), p.value("segments", 12),
                                    p.value("top", 1.0), !p.value("flat", false));
    if (shape == "sphere")
        return primitives::Sphere(p.at("radius").get<double>(), p.value("segments", 12), !p.value("flat", false),
                                  p.value("jitter", 0.0), p.value("seed", 1u));
    if (shape == "extrude") {
        std::vector<std::pair<double, double>> outline;
        for (const json& pt : p.at("points")) outline.push_back({pt.at(0).get<double>(), pt.at(1).get<double>()});
        return primitives::Extrusion(outline, p.value("depth", 0.05));
    }
    throw std::runtime_error("unknown shape: " + shape);
}

Mesh Model::Build(const Pose& pose) const {
    auto clip = _clips.find(pose.clip);
    double t = 0;
    // Dividing by the frame count, not by the last index, stops the loop from showing its start
    // twice: with 8 frames, frame 2 is at 0.25 and frame 7 at 0.875.
    if (clip != _clips.end() && clip->second.frames > 0) t = double(pose.frame) / clip->second.frames;

    // Pose every joint: its own placement plus what the clip adds, composed down from the root.
    std::vector<Vec3> extraTurn(_nodes.size()), extraMove(_nodes.size());
    std::vector<double> extraGrow(_nodes.size(), 1.0);
    if (clip != _clips.end()) {
        for (const Channel& ch : clip->second.channels) {
            for (size_t i = 0; i < _nodes.size(); ++i) {
                if (_nodes[i].name != ch.node) continue;
                double value = ch.ValueAt(t);
                // Channels on the same joint combine: growth factors multiply from 1, while turns
                // and moves add up from 0.
                if (ch.kind == Channel::Kind::GROW) extraGrow[i] *= value;
                else Component(ch.kind == Channel::Kind::TURN ? extraTurn[i] : extraMove[i], ch.axis) += value;
            }
        }
    }
    std::vector<Mat3> rotation(_nodes.size());
    std::vector<Vec3> origin(_nodes.size());
    std::vector<double> size(_nodes.size(), 1.0);
    for (size_t i = 0; i < _nodes.size(); ++i) {
        Mat3 local = EulerRotation(_nodes[i].rotation) * EulerRotation(extraTurn[i]);
        Vec3 at = _nodes[i].at + extraMove[i];
        if (_nodes[i].parent < 0) {
            rotation[i] = local;
            origin[i] = at;
            size[i] = extraGrow[i];
        } else {
            int p = _nodes[i].parent;
            rotation[i] = rotation[p] * local;
            // A joint's offset grows and turns with its parent. With a parent of size 2 at (0,3,0)
            // and no rotation, an offset of (1,0,0) lands at (2,3,0). The joint's own growth
            // affects its parts and children, not its own origin.
            origin[i] = rotation[p] * (at * size[p]) + origin[p];
            size[i] = size[p] * extraGrow[i];
        }
    }

    // Variant numbers wrap around, so 5 with four variants picks index 1. The list must hold at
    // least one entry.
    const std::string& variant = _variants.at(size_t(pose.variant) % _variants.size());
    Mat3 facing;
    if (pose.facing) facing = FacingRotation(pose.facing->x, pose.facing->z);

    Mesh mesh;
    for (const Part& part : _parts) {
        bool shown = true;
        // Every letter of "when" must occur in the variant: "xz" shows in variant "xz" but not in
        // "x", and an empty "when" always shows.
        for (char c : part.when) shown = shown && variant.find(c) != std::string::npos;
        if (!shown) continue;
        Mesh local = BuildPart(part);
        local.SetSurface(part.surface);
        int copyIndex = 0;
        for (const auto& [offset, yaw] : part.copies) {
            Mesh placed;
            Mat3 partRotation = RotationY(yaw) * EulerRotation(part.rotation);
            Vec3 at = part.at + offset;
            placed.Append(local, part.scale, partRotation, at);
            if (part.copies.size() > 1)
                for (Triangle& tri : placed.triangles) tri.surface.partId = part.surface.partId * 64 + copyIndex;
            size_t node = size_t(part.node);
            // This must come before the Append below, which divides normals by the scale.
            if (size[node] <= 0) continue;  // grown to nothing: hidden in this frame
            // Facing turns the whole posed model about the origin; pose.offset is added afterwards
            // and so is not turned.
            mesh.Append(placed, {size[node], size[node], size[node]}, facing * rotation[node],
                        facing * origin[node] + pose.offset);
            ++copyIndex;
        }
    }
    return mesh;
}

}  // namespace spritebaker
