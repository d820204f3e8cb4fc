// Vectors, matrices and quaternions: conventions, compose/decompose and interpolation.
#include <gtest/gtest.h>

#include <cmath>

#include "math/MathUtils.h"
#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

using math::Matrix4;
using math::Quaternion;
using math::Vector3;

namespace {

// Compares by component with an absolute tolerance, for results that went through trigonometry or
// a square root and cannot be expected to match exactly.
void expectNear(const Vector3& actual, const Vector3& expected, float epsilon = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, epsilon);
    EXPECT_NEAR(actual.y, expected.y, epsilon);
    EXPECT_NEAR(actual.z, expected.z, epsilon);
}

// q and -q are the same rotation.
void expectSameRotation(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so it is 1 or -1 when they agree. Both inputs must have unit length. The cosine is flat near
    // 1, so this tolerance still admits a turn of about 0.009 radians.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
}

}  // namespace

TEST(MathVector3, Arithmetic) {
    const Vector3 a(1, 2, 3), b(4, 5, 6);
    EXPECT_EQ(a + b, Vector3(5, 7, 9));
    EXPECT_EQ(b - a, Vector3(3, 3, 3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(2, 4, 8) / 2.0f, Vector3(1, 2, 4));
    EXPECT_EQ(Vector3(7), Vector3(7, 7, 7));
    EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 32);
    EXPECT_EQ(Vector3::Cross(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).Length(), 5);
    EXPECT_FLOAT_EQ(a.Distance(a + Vector3(0, 3, 4)), 5);
    Vector3 n(0, 3, 4);
    n.Normalize();
    expectNear(n, Vector3(0, 0.6f, 0.8f));
    // 1 + 2 * (4 - 1) = 7, past b.
    expectNear(a.lerp(b, 2.0f), Vector3(7, 8, 9));  // not clamped
    Vector3 r(1, 0, 5);
    r.RotateZ(math::PI / 2);
    expectNear(r, Vector3(0, 1, 5));
}

TEST(MathVector3, AngleBetweenRunsFullCircle) {
    // The angle is directed from the first vector to the second, so -y lies three quarters of a
    // turn from +x and not one quarter. The lengths do not matter, as the vectors of length 2 and
    // 3 below show.
    EXPECT_NEAR(math::angleBetween(Vector3(1, 0, 0), Vector3(0, -1, 0)), 3 * math::PI / 2, 1e-5);
    EXPECT_NEAR(math::angleBetween(Vector3(1, 0, 0), Vector3(0, 2, 0)), math::PI / 2, 1e-5);
    EXPECT_NEAR(math::angleBetween(Vector3(3, 0, 0), Vector3(1, 0, 0)), 0, 1e-3);
}

TEST(MathMatrix4, RowVectorConvention) {
    const Matrix4 identity;
    // Index steps of 5 walk the diagonal 0, 5, 10, 15 of a 4 by 4 array.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(identity.m[i], (i % 5 == 0) ? 1.0f : 0.0f);
    const Matrix4 t = Matrix4::translation(10, 20, 30);
    // Translation sits in elements 12 to 14, the last row, as needed when a row vector is
    // multiplied from the left.
    EXPECT_EQ(t.m[12], 10);
    EXPECT_EQ(t.getTranslation(), Vector3(10, 20, 30));
    expectNear(Vector3(1, 1, 1).TransformCoord(t), Vector3(11, 21, 31));
    // Directions ignore the translation, unlike the points above.
    expectNear(Vector3(1, 1, 1).TransformNormal(t), Vector3(1, 1, 1));
    // In A * B, A applies first: scale then translate.
    const Matrix4 st = Matrix4::scaling(2, 2, 2) * t;
    // (1, 0, 0) is scaled to (2, 0, 0) and then moved to (12, 20, 30). In the opposite order the
    // offset would be scaled too, giving (22, 40, 60).
    expectNear(Vector3(1, 0, 0).TransformCoord(st), Vector3(12, 20, 30));
    // rotationZ turns +x toward +y.
    expectNear(Vector3(1, 0, 0).TransformCoord(Matrix4::rotationZ(math::PI / 2)), Vector3(0, 1, 0));
    // The other axes follow the same cycle: X turns +y toward +z, and Y turns +z toward +x.
    expectNear(Vector3(0, 1, 0).TransformCoord(Matrix4::rotationX(math::PI / 2)), Vector3(0, 0, 1));
    expectNear(Vector3(0, 0, 1).TransformCoord(Matrix4::rotationY(math::PI / 2)), Vector3(1, 0, 0));
}

TEST(MathMatrix4, ElementwiseOperationsAndEquality) {
    const Matrix4 a = Matrix4::scaling(2, 3, 4);
    Matrix4 sum = a;
    sum += Matrix4();
    EXPECT_EQ(sum.m[0], 3);
    EXPECT_EQ((a - Matrix4()).m[5], 2);
    EXPECT_EQ((a * 2.0f).m[10], 8);
    EXPECT_EQ(a.lerp(Matrix4(), 0.5f).m[10], 2.5f);
    Matrix4 b = a;
    b.m[3] += 0.000005f;
    // Comparison has a small built-in tolerance: a difference of 0.000005 still counts as equal,
    // while about 0.001 does not. equals() lets the caller choose the limit.
    EXPECT_FALSE(a != b);
    b.m[3] += 0.001f;
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.equals(b, 0.01f));
}

TEST(MathMatrix4, RotationMatchesQuaternion) {
    // Yaw alone is a turn about Y: the same as rotationY.
    EXPECT_TRUE(Matrix4::rotation(0.7f, 0, 0).equals(Matrix4::rotationY(0.7f), 1e-5f));
    EXPECT_TRUE(Matrix4::rotation(0, 0.7f, 0).equals(Matrix4::rotationX(0.7f), 1e-5f));
    EXPECT_TRUE(Matrix4::rotation(0, 0, 0.7f).equals(Matrix4::rotationZ(0.7f), 1e-5f));
    // The argument orders differ: the three-float form takes the turn about Y first, then X, then
    // Z, while the vector form holds them as x, y, z. Hence 0.1 and 0.2 change places.
    EXPECT_TRUE(Matrix4::rotation(Vector3(0.1f, 0.2f, 0.3f)).equals(Matrix4::rotation(0.2f, 0.1f, 0.3f), 1e-6f));
    // A quaternion round trip through its matrix.
    const Quaternion q(0.4f, -1.1f, 2.5f);
    // Compared as rotations, because a matrix is the same for q and -q and cannot say which one it
    // came from.
    expectSameRotation(Quaternion(q.toMatrix()), q);
}

TEST(MathMatrix4, ComposeIgnoresNearUnitScale) {
    const Quaternion q(0.3f, 0.2f, 0.1f);
    const Vector3 t(1, 2, 3);
    // The tolerance is 0, so a scale of 1.0005 has to give exactly the matrix of scale 1, not just
    // a close one.
    EXPECT_TRUE(Matrix4::compose(Vector3(1.0005f, 1, 1), q, t).equals(Matrix4::compose(Vector3(1, 1, 1), q, t), 0));
    const Matrix4 m = Matrix4::compose(Vector3(1, 1, 1), q, t);
    // toMatrix() is laid out the other way round from compose(), so it must be transposed before
    // it is combined with a translation. The rotation applies first, then the move.
    EXPECT_TRUE(m.equals(q.toMatrix().transposed() * Matrix4::translation(t), 1e-6f));
}

TEST(MathMatrix4, DecomposeInvertsCompose) {
    struct Case {
        Vector3 scale;
        Quaternion rotation;
        Vector3 translation;
    };
    // The scales are positive in these cases: mirroring two axes gives the same matrix as a half
    // turn, so negative scales could not be recovered uniquely.
    const Case cases[] = {
        {Vector3(2, 3, 4), Quaternion(0.5f, -0.3f, 1.2f), Vector3(5, -6, 7)},
        {Vector3(1, 1, 1), Quaternion(3.0f, 0.1f, -2.9f), Vector3(0, 0, 0)},
        {Vector3(0.5f, 0.5f, 0.5f), Quaternion(), Vector3(1, 1, 1)},
        {Vector3(1, 2, 1), Quaternion(math::PI, 0, 0), Vector3(-1, 0, 2)},
    };
    for (const Case& c : cases) {
        const Matrix4 m = Matrix4::compose(c.scale, c.rotation, c.translation);
        Vector3 scale, translation;
        Quaternion rotation;
        m.decompose(scale, rotation, translation);
        expectNear(scale, c.scale);
        expectNear(translation, c.translation);
        expectSameRotation(rotation, c.rotation);
        // Composing the parts again checks that they belong together, beyond each one matching by
        // itself.
        EXPECT_TRUE(Matrix4::compose(scale, rotation, translation).equals(m, 1e-5f));
    }
}

TEST(MathQuaternion, SlerpEndsAndShorterArc) {
    const Quaternion a(0.2f, 0, 0), b(1.2f, 0, 0);
    const Quaternion start = a.slerp(b, 0);
    // At 0 the components themselves are compared, so the result must be a with its own sign and
    // not just the same rotation.
    EXPECT_NEAR(start.x, a.x, 1e-6);
    EXPECT_NEAR(start.y, a.y, 1e-6);
    EXPECT_NEAR(start.w, a.w, 1e-6);
    expectSameRotation(a.slerp(b, 0.5f), Quaternion(0.7f, 0, 0));
    // -b is the same rotation; the path still runs the short way.
    const Quaternion minusB(-b.x, -b.y, -b.z, -b.w);
    // The dot product of a and -b is negative, so one sign has to be flipped before blending.
    // Without that, the halfway turn would be 0.7 plus or minus PI.
    expectSameRotation(a.slerp(minusB, 0.5f), Quaternion(0.7f, 0, 0));
    // Identical rotations: the linear weights, no division by sin 0.
    const Quaternion same = a.slerp(a, 0.3f);
    EXPECT_NEAR(same.y, a.y, 1e-6);
    // A default quaternion is the identity, with w = 1, and so can be used as a rotation straight
    // away.
    EXPECT_EQ(Quaternion(), Quaternion(0, 0, 0, 1));
}
