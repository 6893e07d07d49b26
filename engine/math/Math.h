#pragma once
// The engine math library: include this for every math type.
//
// Coordinate conventions (the same as the original engine the game code was written for):
// - Left-handed coordinates: +X right, +Y up, +Z forward.
// - Rotations: a positive angle about an axis turns clockwise when seen from the tip of the axis
//   looking towards the origin. So +90 degrees about Y turns Forward() into Right(), +90 about X
//   turns Forward() into Down(), +90 about Z turns Right() into Up().
// - Euler angles are in degrees and are applied Z first, then X, then Y (about the fixed axes):
//   Quaternion::Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
//   EulerAngles() returns each angle in [0, 360).
// - Quaternion and matrix products compose right to left: (a * b) * v == a * (b * v).
// - Matrix4x4 is column-major and multiplies column vectors; TRS(p, r, s) = T * R * S.
// - Values are float; == on every type compares components exactly.
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
// Text forms and operator<< live in "engine/math/MathText.h"; gtest helpers in "engine/math/MathTesting.h".
