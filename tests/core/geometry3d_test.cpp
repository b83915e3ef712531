/*
 * Checks 3D vectors, lines, boxes, planes, triangles and 4x4 matrices against hand-computed
 * values, and the matrix inverse on random input as well. The matrix tests follow a cached flag
 * meaning "known to be the identity": write access clears it and a successful isIdentity sets it
 * again, so the order of calls matters there. They also fix what a failed inverse leaves behind,
 * which differs between getInverse and the constructors.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "core/aabbox3d.h"
#include "core/line3d.h"
#include "core/matrix4.h"
#include "core/plane3d.h"
#include "core/triangle3d.h"
#include "core/vector3d.h"

using namespace kel;
using namespace kel::core;

TEST(Geometry3d, VectorArithmetic)
{
    const vector3df a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a - b, vector3df(-3, 7, -3));
    EXPECT_FLOAT_EQ(a.dotProduct(b), 12.0f);
    EXPECT_EQ(vector3df(1, 0, 0).crossProduct(vector3df(0, 1, 0)), vector3df(0, 0, 1));
    // Worked out: 2*6 - 3*(-5) = 27, 3*4 - 1*6 = 6, 1*(-5) - 2*4 = -13. Swapping the operands
    // would flip all three signs.
    EXPECT_EQ(a.crossProduct(b), vector3df(27, 6, -13));
    vector3df zero;
    zero.normalize();
    EXPECT_EQ(zero, vector3df(0, 0, 0));
    vector3df v(0, 3, 4);
    v.normalize();
    EXPECT_EQ(v, vector3df(0, 0.6f, 0.8f));
    EXPECT_FLOAT_EQ(vector3df(2, 3, 6).getLength(), 7.0f);
}

TEST(Geometry3d, DefaultsAndSixFloatForms)
{
    EXPECT_EQ(line3df().start, vector3df(0, 0, 0));
    EXPECT_EQ(line3df().end, vector3df(1, 1, 1));
    EXPECT_EQ(line3di().end, vector3di(1, 1, 1));
    EXPECT_EQ(aabbox3df().minEdge, vector3df(-1, -1, -1));
    EXPECT_EQ(aabbox3df().maxEdge, vector3df(1, 1, 1));
    const plane3df def;
    EXPECT_EQ(def.normal, vector3df(0, 1, 0));
    EXPECT_EQ(def.d, 0.0f);
    // Minus zero equals 0.0f in a comparison, so the check above cannot tell them apart; only the
    // sign bit does.
    EXPECT_TRUE(std::signbit(def.d)); // minus zero
    EXPECT_EQ(triangle3df().pointC, vector3df(0, 0, 0));

    const line3df l(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(l.start, vector3df(1, 2, 3));
    EXPECT_EQ(l.end, vector3df(4, 5, 6));
    const aabbox3df box(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(box.minEdge, vector3df(1, 2, 3));
    EXPECT_EQ(box.maxEdge, vector3df(4, 5, 6));
    EXPECT_TRUE(box.isPointInside(vector3df(2, 3, 4)));
    // Point and normal: the normal is kept as given.
    const plane3df p(1, 2, 3, 0, 2, 0);
    EXPECT_EQ(p.normal, vector3df(0, 2, 0));
    // d is minus the dot product of point and normal: -(1*0 + 2*2 + 3*0) = -4. With a normalized
    // normal it would be -2.
    EXPECT_FLOAT_EQ(p.d, -4.0f);
}

TEST(Geometry3d, PlaneFromThreePoints)
{
    // The edges (1, 0, 0) and (0, 1, 0) from the first point give the normal (0, 0, 1). The order
    // of the points matters: swapping the last two would turn the normal around.
    const plane3df p(vector3df(0, 0, 5), vector3df(1, 0, 5), vector3df(0, 1, 5));
    EXPECT_EQ(p.normal, vector3df(0, 0, 1));
    EXPECT_FLOAT_EQ(p.d, -5.0f);
    // The distance is the dot product with the normal plus d: 7 - 5 = 2.
    EXPECT_FLOAT_EQ(p.getDistanceTo(vector3df(3, 3, 7)), 2.0f);
    const triangle3df t(vector3df(0, 0, 5), vector3df(1, 0, 5), vector3df(0, 1, 5));
    EXPECT_EQ(t.getPlane(), p);
    EXPECT_EQ(t.getNormal(), vector3df(0, 0, 1));
}

TEST(Matrix4, ConstructorsNeverLeaveElementsUnset)
{
    // Neither tag fills in a matrix, yet the elements must read as zero and not as leftover
    // memory.
    const matrix4 nothing(matrix4::NOTHING);
    const matrix4 copy(matrix4::COPY);
    for (u32 i = 0; i < 16; ++i) {
        EXPECT_EQ(nothing[i], 0.0f);
        EXPECT_EQ(copy[i], 0.0f);
    }
    // An all-zero matrix is not the identity, so the flag must not start out set here as it does
    // for the default constructor.
    EXPECT_FALSE(nothing.getDefinitelyIdentityMatrix());
    const matrix4 identity;
    EXPECT_TRUE(identity.getDefinitelyIdentityMatrix());
    EXPECT_EQ(identity(2, 2), 1.0f);
    EXPECT_EQ(identity(2, 3), 0.0f);
}

TEST(Matrix4, WriteAccessClearsTheFlagAndTheTestSetsIt)
{
    matrix4 m;
    // The non-const access hands out a reference, so the matrix cannot see which value is written
    // and has to drop the flag on access alone.
    m(1, 1) = 1.0f; // still the identity, but no longer known to be
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(m.isIdentity());
    // True only because the isIdentity call just above compared the elements and recorded the
    // result.
    EXPECT_TRUE(m.getDefinitelyIdentityMatrix());
    m[4] = 0.5f;
    EXPECT_FALSE(m.isIdentity());
    m[4] = 0.0000005f; // within tolerance
    EXPECT_TRUE(m.isIdentity());
}

TEST(Matrix4, TransposeAndKinds)
{
    // Sixteen different values make any misplaced element visible after the transpose.
    matrix4 m(matrix4::NOTHING);
    for (u32 i = 0; i < 16; ++i)
        m[i] = static_cast<f32>(i);
    const matrix4 t(m, matrix4::TRANSPOSED);
    EXPECT_EQ(t(0, 1), m(1, 0));
    EXPECT_EQ(t(3, 2), m(2, 3));
    // Neighbouring rows differ by (4, 4, 4, 4) each time, so the determinant is 0. A constructor
    // cannot return a failure, so it leaves all zeros instead.
    const matrix4 singularInverse(m, matrix4::INVERSE); // rows are dependent
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(singularInverse[i], 0.0f);
    const matrix4 copy(m);
    EXPECT_EQ(copy, m);
    matrix4 assigned;
    assigned = m;
    EXPECT_EQ(assigned, m);
    // Self-assignment has to leave the elements as they were.
    const matrix4& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned, m);
}

TEST(Matrix4, InverseOfScaleAndSingularCase)
{
    matrix4 scale;
    scale(0, 0) = 2.0f;
    scale(1, 1) = 2.0f;
    scale(2, 2) = 2.0f;
    matrix4 out(matrix4::NOTHING);
    ASSERT_TRUE(scale.getInverse(out));
    EXPECT_FLOAT_EQ(out(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(out(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(out(2, 2), 0.5f);
    EXPECT_FLOAT_EQ(out(3, 3), 1.0f);
    EXPECT_EQ(out(0, 1), 0.0f);

    matrix4 tiny;
    // This matrix has an inverse on paper, but a determinant this close to 0 is treated as
    // singular.
    tiny(0, 0) = 1e-7f; // determinant 1e-7
    matrix4 untouched(matrix4::NOTHING);
    // The marker shows that a failed getInverse does not write to its output, so callers keep
    // their old matrix.
    untouched[5] = 42.0f;
    EXPECT_FALSE(tiny.getInverse(untouched));
    EXPECT_EQ(untouched[5], 42.0f);
    const matrix4 inverseTransposed(tiny, matrix4::INVERSE_TRANSPOSED);
    EXPECT_EQ(inverseTransposed[0], 0.0f);
    EXPECT_EQ(inverseTransposed[15], 0.0f);
}

TEST(Matrix4, InverseTimesMatrixIsIdentityOnRandomMatrices)
{
    // The fixed seed makes the generator repeat the same sequence in every run.
    std::mt19937 random(99);
    std::uniform_real_distribution<f32> value(-3.0f, 3.0f);
    int inverted = 0;
    for (int round = 0; round < 200; ++round) {
        matrix4 m(matrix4::NOTHING);
        for (u32 i = 0; i < 16; ++i)
            m[i] = value(random);
        matrix4 inverse(matrix4::NOTHING);
        // Near-singular matrices are refused and skipped; the count checked after the loop keeps
        // the test from passing with hardly any matrix inverted.
        if (!m.getInverse(inverse))
            continue;
        ++inverted;
        const matrix4 product = m * inverse;
        // The tolerance is absolute and fairly wide because float errors grow as a matrix gets
        // closer to singular.
        for (u32 row = 0; row < 4; ++row)
            for (u32 column = 0; column < 4; ++column)
                EXPECT_NEAR(product(row, column), row == column ? 1.0f : 0.0f, 2e-3f);
        const matrix4 transposedInverse(m, matrix4::INVERSE_TRANSPOSED);
        EXPECT_FLOAT_EQ(transposedInverse(1, 2), inverse(2, 1));
        // Inverting in place must match the two-matrix form exactly. Overwriting elements that
        // later terms still read would show up here.
        matrix4 inPlace(m);
        ASSERT_TRUE(inPlace.makeInverse());
        EXPECT_EQ(inPlace, inverse);
    }
    EXPECT_GT(inverted, 150);
}
