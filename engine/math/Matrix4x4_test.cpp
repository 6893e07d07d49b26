#include "engine/math/MathTesting.h"
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

namespace Engine
{
namespace
{

using Testing::Near;
using Testing::SameRotation;

struct Pose
{
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

const Pose kPoses[] = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},         {{1, 2, 3}, {10, 20, 30}, {2, 3, 4}},
                       {{-5, 0.5f, 100}, {0, 90, 0}, {1, 1, 1}},  {{0, 0, 0}, {45, 0, 0}, {0.5f, 0.5f, 0.5f}},
                       {{10, -20, 30}, {300, 170, 5}, {1, 2, 1}}, {{3, 3, 3}, {89, 10, 80}, {0.1f, 10, 1}},
                       {{1000, 0, -1000}, {0, 0, 90}, {3, 3, 3}}};
const Vector3 kPoints[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, -2, 3}, {-7, 0.25f, 4}};

TEST(Matrix4x4, LayoutIsColumnMajor)
{
    Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    EXPECT_EQ(t[12], 1.0f);
    EXPECT_EQ(t[13], 2.0f);
    EXPECT_EQ(t[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(Matrix4x4(), Matrix4x4::Zero());
    EXPECT_TRUE(Matrix4x4::Identity().IsIdentity());
    Matrix4x4 m = Matrix4x4::Identity();
    m.SetColumn(1, Vector4(5, 6, 7, 8));
    m.SetRow(3, Vector4(0, 0, 0, 1));
    EXPECT_EQ(m(0, 1), 5.0f);
    EXPECT_EQ(m(2, 1), 7.0f);
    EXPECT_EQ(m(3, 1), 0.0f);
}

TEST(Matrix4x4, TRSMatchesQuaternionRotation)
{
    for (const auto& pose : kPoses)
    {
        Quaternion q = Quaternion::Euler(pose.euler);
        Matrix4x4 m = Matrix4x4::TRS(pose.position, q, pose.scale);
        for (Vector3 p : kPoints)
        {
            Vector3 expected = pose.position + q * Vector3::Scale(pose.scale, p);
            float tol = 1e-5f * (1.0f + expected.Magnitude());
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, tol)) << pose.euler << " " << p;
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, tol)) << pose.euler << " " << p;
            EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(pose.scale, p), tol))
                << pose.euler << " " << p;
            Vector4 h = m * Vector4(p, 1.0f);
            EXPECT_TRUE(Near(h, Vector4(expected, 1.0f), tol));
        }
        EXPECT_TRUE(
            Near(m, Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(pose.scale),
                 1e-4f));
        EXPECT_TRUE(m.ValidTRS());
    }
    // Conventions through the matrix as well.
    Matrix4x4 yaw = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Near(yaw.MultiplyVector(Vector3::Forward()), Vector3::Right(), 1e-6f));
    EXPECT_TRUE(Near(yaw.GetForward(), Vector3::Right(), 1e-6f));
}

TEST(Matrix4x4, ProductComposesRightToLeft)
{
    Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Matrix4x4 b = Matrix4x4::TRS({-4, 0, 1}, Quaternion::Euler(-50, 5, 0), {1, 3, 1});
    for (Vector3 p : kPoints)
        EXPECT_TRUE(Near((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p)), 1e-4f));
    EXPECT_EQ(a * Matrix4x4::Identity(), a);
    EXPECT_EQ(Matrix4x4::Identity() * a, a);
}

TEST(Matrix4x4, InverseGeneralAndAffine)
{
    for (const auto& pose : kPoses)
    {
        Matrix4x4 m = Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
        Matrix4x4 inv = m.Inverse();
        Matrix4x4 fast = m.InverseAffine();
        EXPECT_TRUE(Near(inv * m, Matrix4x4::Identity(), 1e-4f)) << pose.euler;
        EXPECT_TRUE(Near(m * inv, Matrix4x4::Identity(), 1e-4f)) << pose.euler;
        EXPECT_TRUE(Near(fast * m, Matrix4x4::Identity(), 1e-4f)) << pose.euler;
        float scale = 1.0f + pose.position.Magnitude();
        EXPECT_TRUE(Near(fast, inv, 1e-4f * scale)) << pose.euler;
        for (Vector3 p : kPoints)
            EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 2e-4f * scale))
                << pose.euler << " " << p;
        // Inverse of TRS is S^-1 R^-1 T^-1.
        Quaternion q = Quaternion::Euler(pose.euler);
        Vector3 invScale(1.0f / pose.scale.x, 1.0f / pose.scale.y, 1.0f / pose.scale.z);
        Matrix4x4 expected = Matrix4x4::Scale(invScale) * Matrix4x4::Rotate(Quaternion::Inverse(q)) *
                             Matrix4x4::Translate(-pose.position);
        EXPECT_TRUE(Near(inv, expected, 1e-4f * scale)) << pose.euler;
    }
    // A projective matrix through the general inverse.
    Matrix4x4 p = Matrix4x4::Identity();
    p(3, 2) = 0.5f;
    p(3, 3) = 2.0f;
    EXPECT_TRUE(Near(p.Inverse() * p, Matrix4x4::Identity(), 1e-6f));
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(2, 4, 0)), Vector3(1, 2, 0), 1e-6f));

    // Singular matrices.
    Matrix4x4 flat = Matrix4x4::Scale(Vector3(1, 0, 1));
    EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
    Matrix4x4 result;
    EXPECT_FALSE(Matrix4x4::Inverse3DAffine(flat, result));
    EXPECT_EQ(result, Matrix4x4::Identity());
}

TEST(Matrix4x4, TransposeAndDeterminant)
{
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Matrix4x4 t = m.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t(r, c), m(c, r));
    EXPECT_EQ(Matrix4x4::Transpose(t), m);
    EXPECT_NEAR(m.Determinant(), 24.0f, 1e-4f);
    EXPECT_NEAR(m.Determinant3x3(), 24.0f, 1e-4f);
    EXPECT_NEAR(Matrix4x4::Scale({-1, 1, 1}).Determinant(), -1.0f, 0.0f);
    EXPECT_EQ(Matrix4x4::Identity().Determinant(), 1.0f);
    // Rotation-only matrices are orthogonal: the transpose is the inverse.
    Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(33, 44, 55));
    EXPECT_TRUE(Near(r.Transpose() * r, Matrix4x4::Identity(), 1e-5f));
}

TEST(Matrix4x4, DecompositionTable)
{
    for (const auto& pose : kPoses)
    {
        Quaternion q = Quaternion::Euler(pose.euler);
        Matrix4x4 m = Matrix4x4::TRS(pose.position, q, pose.scale);
        EXPECT_EQ(m.GetPosition(), pose.position);
        EXPECT_TRUE(Near(m.LossyScale(), pose.scale, 1e-5f * pose.scale.Magnitude())) << pose.euler;
        EXPECT_TRUE(SameRotation(m.Rotation(), q, 1e-5f)) << pose.euler;
    }
    // A mirror shows up as a negative x scale and still a proper rotation.
    Matrix4x4 mirrored = Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 30, 0), {-2, 1, 1});
    EXPECT_TRUE(Near(mirrored.LossyScale(), Vector3(-2, 1, 1), 1e-5f));
    EXPECT_TRUE(SameRotation(mirrored.Rotation(), Quaternion::Euler(0, 30, 0), 1e-5f));
    // Shear is not a valid TRS.
    Matrix4x4 shear = Matrix4x4::Identity();
    shear(0, 1) = 0.5f;
    EXPECT_FALSE(shear.ValidTRS());
    Matrix4x4 m;
    m.SetTRS({1, 1, 1}, Quaternion::Identity(), {1, 1, 1});
    EXPECT_EQ(m, Matrix4x4::Translate({1, 1, 1}));
    m.SetPosition({4, 5, 6});
    EXPECT_EQ(m.GetPosition(), Vector3(4, 5, 6));
}

TEST(Matrix4x4, LookAt)
{
    Matrix4x4 m = Matrix4x4::LookAt({0, 0, 0}, {10, 0, 0}, Vector3::Up());
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Forward()), Vector3::Right(), 1e-6f));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Up()), Vector3::Up(), 1e-6f));
}

} // namespace
} // namespace Engine
