/*
 * Keeps sixteen floats and a flag that lets identity matrices skip work in comparison,
 * isIdentity() and getInverse(). A set flag makes the elements count as the identity, so code that
 * writes elements must also clear or update it. setAll() clears it, makeIdentity() sets it, and
 * isIdentity() sets it after a passed test. Transposing and inverting finish reading their source
 * before they write, so the output may be the same matrix.
 */
#pragma once
// 4x4 float matrix, element (row, column) at index row * 4 + column, with a
// flag that marks it as certainly the identity; a value of attributes only.
#include <cmath>
#include "core/kelMath.h"
#include "core/kelTypes.h"
#include "core/vector3d.h"

namespace kel {
namespace core {

class matrix4 {
public:
    // How a constructor fills the new matrix.
    enum Kind {
        NOTHING = 0,
        COPY = 1,
        IDENTITY = 2,
        TRANSPOSED = 3,
        INVERSE = 4,
        INVERSE_TRANSPOSED = 5
    };

    // NOTHING and COPY have nothing to copy here: the elements start at 0
    // rather than unset.
    explicit matrix4(Kind kind = IDENTITY)
    {
        // Without a source matrix the transposed and inverse kinds also come down to the identity.
        if (kind == NOTHING || kind == COPY)
            setAll(0.0f);
        else
            makeIdentity();
    }

    matrix4(const matrix4& other) : matrix4(other, COPY) {}

    matrix4(const matrix4& other, Kind kind)
    {
        setAll(0.0f);
        switch (kind) {
        case NOTHING:
            break;
        case COPY:
            *this = other;
            break;
        case IDENTITY:
            makeIdentity();
            break;
        case TRANSPOSED:
            other.getTransposed(*this);
            break;
        case INVERSE:
            // A source that getInverse() refuses yields all zeros, the only sign of failure a
            // constructor call gives.
            if (!other.getInverse(*this))
                setAll(0.0f);
            break;
        case INVERSE_TRANSPOSED: {
            matrix4 inverse(NOTHING);
            if (other.getInverse(inverse))
                inverse.getTransposed(*this);
            else
                setAll(0.0f);
            break;
        }
        }
    }

    matrix4& operator=(const matrix4& other)
    {
        if (this == &other)
            return *this;
        for (int i = 0; i < 16; ++i)
            M[i] = other.M[i];
        definitelyIdentity = other.definitelyIdentity;
        return *this;
    }

    // Any write access clears the identity flag.
    f32& operator()(u32 row, u32 column)
    {
        // Cleared when the reference is handed out, not when it is written, so do not write
        // through a kept reference after a later isIdentity() call. The indices are not checked;
        // both run from 0 to 3.
        definitelyIdentity = false;
        return M[row * 4 + column];
    }
    f32 operator()(u32 row, u32 column) const { return M[row * 4 + column]; }
    f32& operator[](u32 index)
    {
        definitelyIdentity = false;
        return M[index];
    }
    f32 operator[](u32 index) const { return M[index]; }

    const f32* pointer() const { return M; }
    f32* pointer()
    {
        definitelyIdentity = false;
        return M;
    }

    // Elements in index order, row by row.
    matrix4& setM(const f32* data)
    {
        for (int i = 0; i < 16; ++i)
            M[i] = data[i];
        definitelyIdentity = false;
        return *this;
    }

    bool operator==(const matrix4& other) const
    {
        // Two flagged matrices are equal without a look at their elements; otherwise the
        // comparison is exact, unlike the tolerant one in isIdentity().
        if (definitelyIdentity && other.definitelyIdentity)
            return true;
        for (int i = 0; i < 16; ++i)
            if (M[i] != other.M[i])
                return false;
        return true;
    }
    bool operator!=(const matrix4& other) const { return !(*this == other); }

    matrix4& makeIdentity()
    {
        setAll(0.0f);
        M[0] = M[5] = M[10] = M[15] = 1.0f;
        // Has to follow setAll(), which clears the flag.
        definitelyIdentity = true;
        return *this;
    }

    // A matrix that passes the test gets the flag set.
    bool isIdentity() const
    {
        if (definitelyIdentity)
            return true;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                if (!core::equals(M[row * 4 + column], row == column ? 1.0f : 0.0f))
                    return false;
        // Caches the answer from a const method, which is why the flag is mutable. A negative
        // answer is not cached, so the next call compares the elements again.
        definitelyIdentity = true;
        return true;
    }

    bool getDefinitelyIdentityMatrix() const { return definitelyIdentity; }
    // Takes the caller's word: elements are neither checked nor changed, and a wrong true makes
    // isIdentity() and getInverse() treat the matrix as the identity.
    void setDefinitelyIdentityMatrix(bool flag) { definitelyIdentity = flag; }

    void getTransposed(matrix4& out) const
    {
        const matrix4 source(*this); // out may be this matrix
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                out.M[row * 4 + column] = source.M[column * 4 + row];
        out.definitelyIdentity = source.definitelyIdentity;
    }

    matrix4 getTransposed() const
    {
        matrix4 out(NOTHING);
        getTransposed(out);
        return out;
    }

    // False, leaving out unchanged, when |determinant| <= 1e-6.
    bool getInverse(matrix4& out) const
    {
        // A matrix within the tolerance of isIdentity() is returned as it is, flag included.
        if (isIdentity()) {
            out = *this;
            return true;
        }
        const f32* a = M;
        // s0 to s5 are the 2x2 determinants of rows 0 and 1, c0 to c5 those of rows 2 and 3, both
        // over the column pairs 01, 02, 03, 12, 13, 23. d sums the products of complementary
        // pairs.
        const f32 s0 = a[0] * a[5] - a[1] * a[4];
        const f32 s1 = a[0] * a[6] - a[2] * a[4];
        const f32 s2 = a[0] * a[7] - a[3] * a[4];
        const f32 s3 = a[1] * a[6] - a[2] * a[5];
        const f32 s4 = a[1] * a[7] - a[3] * a[5];
        const f32 s5 = a[2] * a[7] - a[3] * a[6];
        const f32 c5 = a[10] * a[15] - a[11] * a[14];
        const f32 c4 = a[9] * a[15] - a[11] * a[13];
        const f32 c3 = a[9] * a[14] - a[10] * a[13];
        const f32 c2 = a[8] * a[15] - a[11] * a[12];
        const f32 c1 = a[8] * a[14] - a[10] * a[12];
        const f32 c0 = a[8] * a[13] - a[9] * a[12];
        const f32 d = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
        // The limit holds for plain scales too: 0.005 on three axes gives a determinant of 1.25e-7
        // and is refused.
        if (std::fabs(d) <= ROUNDING_ERROR_f32)
            return false;
        const f32 inv = 1.0f / d;
        // Collected apart from out, because a still points into this matrix, which may be out. For
        // a scale of 2 on three axes d is 8, b[0] is 2 * 2 / 8 = 0.5 and b[15] is 1.
        f32 b[16];
        b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
        b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
        b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
        b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
        b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
        b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
        b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
        b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
        b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
        b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
        b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
        b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
        b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
        b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
        b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
        b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
        // False at this point, since isIdentity() has just failed, so the inverse starts
        // unflagged.
        const bool flag = definitelyIdentity;
        for (int i = 0; i < 16; ++i)
            out.M[i] = b[i];
        out.definitelyIdentity = flag;
        return true;
    }

    bool makeInverse()
    {
        matrix4 out(NOTHING);
        if (!getInverse(out))
            return false;
        *this = out;
        return true;
    }

    // Row-vector convention: the translation sits in row 3.
    void setTranslation(const vector3d<f32>& t)
    {
        M[12] = t.x;
        M[13] = t.y;
        M[14] = t.z;
        definitelyIdentity = false;
    }
    vector3d<f32> getTranslation() const { return vector3d<f32>(M[12], M[13], M[14]); }

    // With row vectors the left factor acts first: a translation by (1,0,0) times a scale of 2
    // moves by 2, the reverse order by 1. The result is unflagged even for two identities, until
    // isIdentity() tests it.
    matrix4 operator*(const matrix4& o) const
    {
        matrix4 out(NOTHING);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                f32 sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += M[row * 4 + k] * o.M[k * 4 + column];
                out.M[row * 4 + column] = sum;
            }
        return out;
    }

private:
    void setAll(f32 value)
    {
        for (int i = 0; i < 16; ++i)
            M[i] = value;
        definitelyIdentity = false;
    }

    f32 M[16];
    mutable bool definitelyIdentity = false;
};

} // namespace core
} // namespace kel
