// Small vector, quaternion and matrix types for the scene graph, the camera and the renderer.
// Conventions: y is up, the ground is the x-z plane; rotations are Euler angles in degrees applied
// z first, then x, then y (so a camera's pitch tilts it before its yaw turns it around the ground).
#pragma once

#include <cmath>

namespace engine {

// Radians per degree, pi / 180: 90 degrees times this is about 1.5708.
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    // Compares exactly, with no tolerance: 0 equals -0, and a vector holding a NaN does not even
    // equal itself.
    constexpr bool operator==(const Vector3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // The zero vector comes back as zero instead of NaN, and Physics::Raycast relies on that to
    // recognise a ray without a direction.
    Vector3 Normalized() const { float l = Length(); return l > 0 ? *this / l : Vector3{}; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments matters: x cross y gives +z, and swapping them gives -z.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // t is not clamped, so 1.5 lands beyond b by half the distance from a to b.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// The default is the identity. Rotating a vector assumes unit length, which AngleAxis gives for a
// non-zero axis and products keep up to rounding.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    // The axis may have any length. Half the angle is stored because rotating a vector uses the
    // quaternion twice: 90 degrees around y gives about (0, 0.707, 0, 0.707).
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        float half = degrees * kDegToRad * 0.5f;
        float s = std::sin(half);
        Vector3 n = axis.Normalized();
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Applies z, then x, then y.
    static Quaternion Euler(Vector3 degrees) {
        // The rightmost factor acts first. With y and z both 90, the x axis turns to +y and then
        // stays there; the reverse order would send it to -z.
        return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
               AngleAxis(degrees.z, {0, 0, 1});
    }
    // The product rotates by q first and then by this one, so swapping the factors generally gives
    // another rotation.
    Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Expands q * v * inverse(q) into two cross products, which is right only for a unit
    // quaternion. A quarter turn around y takes (1, 0, 0) to (0, 0, -1).
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
};

// Column-major 4x4 matrix, m[column * 4 + row], the layout OpenGL expects.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Takes the row first although columns are stored together: at(0, 3) is m[12], the x
    // translation.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    // Each of the first three columns is where a scaled and rotated axis ends up. A point is
    // scaled, rotated, then moved: scale 2 and translation x = 5 without rotation take x = 1 to 7.
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s) {
        Matrix4x4 out;
        Vector3 cx = r * Vector3{1, 0, 0} * s.x;
        Vector3 cy = r * Vector3{0, 1, 0} * s.y;
        Vector3 cz = r * Vector3{0, 0, 1} * s.z;
        out.m[0] = cx.x; out.m[1] = cx.y; out.m[2] = cx.z; out.m[3] = 0;
        out.m[4] = cy.x; out.m[5] = cy.y; out.m[6] = cy.z; out.m[7] = 0;
        out.m[8] = cz.x; out.m[9] = cz.y; out.m[10] = cz.z; out.m[11] = 0;
        out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
        return out;
    }
    // The result applies b first and then this matrix, so a parent's matrix goes on the left of
    // its child's.
    Matrix4x4 operator*(const Matrix4x4& b) const {
        Matrix4x4 out;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += at(r, k) * b.at(k, c);
                out.at(r, c) = sum;
            }
        return out;
    }
    // The bottom row is ignored and nothing is divided by w, so a projection matrix gives wrong
    // points here.
    Vector3 MultiplyPoint(Vector3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    // Inverse of a matrix made of rotation, scale and translation (no projection).
    Matrix4x4 InverseAffine() const {
        float a = at(0, 0), b = at(0, 1), c = at(0, 2), d = at(1, 0), e = at(1, 1), f = at(1, 2),
              g = at(2, 0), h = at(2, 1), i = at(2, 2);
        float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        // A scale of 0 on an axis has no inverse. The factor 0 then clears the whole result, which
        // sends points to the origin instead of to infinity.
        float inv = det != 0 ? 1.0f / det : 0.0f;
        Matrix4x4 out;
        // The transposed cofactors times 1 / det invert the 3x3 part.
        out.at(0, 0) = (e * i - f * h) * inv; out.at(0, 1) = (c * h - b * i) * inv; out.at(0, 2) = (b * f - c * e) * inv;
        out.at(1, 0) = (f * g - d * i) * inv; out.at(1, 1) = (a * i - c * g) * inv; out.at(1, 2) = (c * d - a * f) * inv;
        out.at(2, 0) = (d * h - e * g) * inv; out.at(2, 1) = (b * g - a * h) * inv; out.at(2, 2) = (a * e - b * d) * inv;
        // The translation must be undone in the inverted axes, so this follows the 3x3 part. With
        // scale 2 and translation x = 6 the inverse has scale 0.5 and translation -3: 8 goes back
        // to 1.
        Vector3 t = out.MultiplyVector({at(0, 3), at(1, 3), at(2, 3)});
        out.at(0, 3) = -t.x; out.at(1, 3) = -t.y; out.at(2, 3) = -t.z;
        return out;
    }
    // For directions and offsets: translation is left out, but scale still changes the length.
    Vector3 MultiplyVector(Vector3 v) const {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
    }
};

}  // namespace engine
