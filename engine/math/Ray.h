#pragma once
// A half-line from origin along a unit direction. The direction is normalised when set.
#include "engine/math/Vector3.h"

namespace Engine
{

class Ray
{
public:
    constexpr Ray() : origin_(), direction_(Vector3::Forward()) {}
    // direction is normalised (a zero direction stays zero).
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(Vector3::Normalize(direction)) {}

    constexpr Vector3 Origin() const { return origin_; }
    constexpr Vector3 Direction() const { return direction_; }
    void SetOrigin(Vector3 origin) { origin_ = origin; }
    void SetDirection(Vector3 direction) { direction_ = Vector3::Normalize(direction); }

    // The point distance units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

    friend constexpr bool operator==(const Ray& a, const Ray& b)
    {
        return a.origin_ == b.origin_ && a.direction_ == b.direction_;
    }
    friend constexpr bool operator!=(const Ray& a, const Ray& b) { return !(a == b); }

private:
    Vector3 origin_;
    Vector3 direction_;
};

// A 2D ray (x right, y up), direction normalised.
class Ray2D
{
public:
    constexpr Ray2D() : origin_(), direction_(Vector2::Right()) {}
    Ray2D(Vector2 origin, Vector2 direction) : origin_(origin), direction_(Vector2::Normalize(direction)) {}

    constexpr Vector2 Origin() const { return origin_; }
    constexpr Vector2 Direction() const { return direction_; }
    void SetOrigin(Vector2 origin) { origin_ = origin; }
    void SetDirection(Vector2 direction) { direction_ = Vector2::Normalize(direction); }
    constexpr Vector2 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector2 origin_;
    Vector2 direction_;
};

} // namespace Engine
