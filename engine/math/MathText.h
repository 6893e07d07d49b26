#pragma once
// Text forms of the math types, "(x, y, z)" with two decimals as the original engine prints them,
// plus operator<< so that test frameworks print values in failure messages.
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <iosfwd>
#include <string>

namespace Engine
{

// decimals: digits after the point (2 by default).
std::string ToString(Vector2 v, int decimals = 2);
std::string ToString(Vector3 v, int decimals = 2);
std::string ToString(Vector4 v, int decimals = 2);
std::string ToString(Quaternion q, int decimals = 2);
std::string ToString(Color c, int decimals = 3);
std::string ToString(const Rect& r, int decimals = 2);
std::string ToString(const Bounds& b, int decimals = 2);
std::string ToString(const Ray& r, int decimals = 2);
std::string ToString(const Matrix4x4& m, int decimals = 5);

// Full precision (9 significant digits), for diagnostics.
std::ostream& operator<<(std::ostream& os, Vector2 v);
std::ostream& operator<<(std::ostream& os, Vector3 v);
std::ostream& operator<<(std::ostream& os, Vector4 v);
std::ostream& operator<<(std::ostream& os, Quaternion q);
std::ostream& operator<<(std::ostream& os, Color c);
std::ostream& operator<<(std::ostream& os, const Rect& r);
std::ostream& operator<<(std::ostream& os, const Bounds& b);
std::ostream& operator<<(std::ostream& os, const Ray& r);
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

} // namespace Engine
