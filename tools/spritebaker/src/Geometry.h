// Small vector maths for the sprite baker, and the fixed Gridhold camera the pictures are drawn from.
#pragma once

#include <cmath>

namespace spritebaker {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(double s, Vec3 a) { return a * s; }
constexpr double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalize(Vec3 a) {
    double len = Length(a);
    return len > 0 ? a * (1.0 / len) : a;
}

constexpr double kPi = 3.14159265358979323846;
inline double Radians(double degrees) { return degrees * kPi / 180.0; }

// Row-major 3x3 rotation matrix.
struct Mat3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

inline Vec3 operator*(const Mat3& a, Vec3 v) {
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
            a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

inline Mat3 operator*(const Mat3& a, const Mat3& b) {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

inline Mat3 RotationX(double degrees) {
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
inline Mat3 RotationY(double degrees) {
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
inline Mat3 RotationZ(double degrees) {
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

// Euler angles in degrees, applied about x first, then y, then z (fixed axes).
inline Mat3 EulerRotation(Vec3 degrees) {
    return RotationZ(degrees.z) * RotationY(degrees.y) * RotationX(degrees.x);
}

// Turns a model that faces +x so that it faces the ground direction (dx, dz); y stays up.
inline Mat3 FacingRotation(double dx, double dz) {
    double angle = std::atan2(dz, dx);
    double c = std::cos(angle), s = std::sin(angle);
    return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}

// The game's camera: orthographic, pitched 30 degrees down and turned 45 degrees about y.
// Constants, not values computed while the program starts: the order in which a program initialises
// such values across its files is unspecified, and one build read the light direction before it was set.
namespace view {
constexpr double kSin45 = 0.70710678118654752440;  // sqrt(0.5)
constexpr double kCos30 = 0.86602540378443864676;  // sqrt(3) / 2
constexpr Vec3 kForward{kSin45 * kCos30, -0.5, kSin45 * kCos30};
constexpr Vec3 kRight{kSin45, 0.0, -kSin45};
constexpr Vec3 kUp{kSin45 * 0.5, kCos30, kSin45 * 0.5};
// Direction toward the sun: from the screen's upper left, a little toward the viewer.
inline Vec3 ToLight() {
    static const Vec3 toLight = Normalize(kRight * -0.6 + kUp * 0.9 + kForward * -0.5);
    return toLight;
}
}  // namespace view

// A world point as the camera sees it: screen x and y in world units, depth grows away from the viewer.
struct ScreenPoint {
    double x = 0, y = 0, depth = 0;
};

inline ScreenPoint Project(Vec3 p) { return {Dot(p, view::kRight), Dot(p, view::kUp), Dot(p, view::kForward)}; }

// The ground point (y = 0) that shows at screen position (x, y).
inline Vec3 GroundPointAt(double x, double y) {
    // p = x*right + y*up + t*forward with p.y = 0.
    double t = y * view::kCos30 / 0.5;
    return view::kRight * x + view::kUp * y + view::kForward * t;
}

}  // namespace spritebaker
