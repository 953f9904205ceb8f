/*
 * Builds affine, camera and projection matrices and applies them to points and directions. The
 * factories start from the identity that a default Matrix4x4 holds and overwrite just the elements
 * they need, except Perspective, which clears the matrix first. Since matrices act on column
 * vectors, a product applies its right operand first: projection * view * TRS carries a local
 * point to clip space. MultiplyPoint then does the divide by w, which affine matrices do not need.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace platform {

// Expects a unit quaternion; any other length skews the axes. The columns are the rotated x, y and
// z axes. For 90 degrees about y, y = w = 0.7071, so m(0, 2) = 1 and m(2, 2) = 0: forward turns to
// +x.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    Matrix4x4 m;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m(0, 0) = 1 - 2 * (y * y + z * z);
    m(0, 1) = 2 * (x * y - w * z);
    m(0, 2) = 2 * (x * z + w * y);
    m(1, 0) = 2 * (x * y + w * z);
    m(1, 1) = 1 - 2 * (x * x + z * z);
    m(1, 2) = 2 * (y * z - w * x);
    m(2, 0) = 2 * (x * z - w * y);
    m(2, 1) = 2 * (y * z + w * x);
    m(2, 2) = 1 - 2 * (x * x + y * y);
    return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 m;
    m(0, 3) = t.x;
    m(1, 3) = t.y;
    m(2, 3) = t.z;
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 m;
    m(0, 0) = s.x;
    m(1, 1) = s.y;
    m(2, 2) = s.z;
    return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 m = Rotate(rotation);
    // Scaling the columns equals Rotate * Scale, so the scale acts along the object's own axes
    // before the rotation. Scaling the rows instead would stretch along the parent's axes.
    for (int r = 0; r < 3; ++r) {
        m(r, 0) *= scale.x;
        m(r, 1) *= scale.y;
        m(r, 2) *= scale.z;
    }
    m(0, 3) = position.x;
    m(1, 3) = position.y;
    m(2, 3) = position.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    Matrix4x4 m;
    // Dividing by 360 converts to radians and halves the angle in one step. A field of view of 90
    // degrees gives f = 1 / tan(45 degrees) = 1.
    const float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
    // The identity's m(3, 3) = 1 has to go, or it would be added to the w that the divide uses.
    for (float& v : m.data) v = 0.0f;
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    // Depth is hyperbolic after the divide. With zNear = 1 and zFar = 3 the two terms are 2 and
    // -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. The planes must differ.
    m(2, 2) = (zFar + zNear) / (zFar - zNear);
    m(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies the view-space z into w, so dividing by w shrinks distant points.
    m(3, 2) = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    // Maps each range linearly onto [-1, 1] and leaves w at 1. With left = 0 and right = 10 the
    // scale is 0.2 and the offset -1, so x = 10 lands on 1. The two bounds of a pair must differ.
    m(0, 0) = 2.0f / (right - left);
    m(1, 1) = 2.0f / (top - bottom);
    m(2, 2) = 2.0f / (zFar - zNear);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
    // Inverse only conjugates, so rotation must have unit length for this to undo it.
    const Quaternion inv = Quaternion::Inverse(rotation);
    Matrix4x4 m = Rotate(inv);
    // Undoing the pose means moving by -position first and rotating second, so the translation
    // column is the negated position seen in the camera's frame. The camera's own position
    // therefore maps to the origin.
    const Vector3 t = inv * (-position);
    m(0, 3) = t.x;
    m(1, 3) = t.y;
    m(2, 3) = t.z;
    return m;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            // Row of this matrix times column of o, summed into a separate result so that an
            // operand may also be the assignment target.
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = (*this)(row, 0) * in[0] + (*this)(row, 1) * in[1] + (*this)(row, 2) * in[2] + (*this)(row, 3) * in[3];
    return {out[0], out[1], out[2], out[3]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = (*this) * Vector4{p.x, p.y, p.z, 1.0f};
    // A w of zero has no finite projection; dividing by 1 instead returns the undivided
    // coordinates and avoids infinities.
    const float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Vector4 r = (*this) * Vector4{p.x, p.y, p.z, 1.0f};
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // With w = 0 the translation column drops out. Rotation and scale still apply, so a scaled
    // matrix changes the vector's length.
    const Vector4 r = (*this) * Vector4{v.x, v.y, v.z, 0.0f};
    return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion in double precision.
    double m[16], inv[16];
    for (int i = 0; i < 16; ++i) m[i] = data[i];
    // These are the signed 3x3 cofactors, already transposed, and still to be divided by the
    // determinant. The same index pattern serves row-major and column-major storage, because the
    // inverse of a transpose is the transpose of the inverse.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Reuses four finished cofactors: the first column of the matrix times the first row of the
    // adjugate.
    double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Matrix4x4 r;
    // A singular matrix, such as one with a zero scale on an axis, yields the identity, since r is
    // still untouched here.
    if (std::fabs(det) < 1e-30) return r;
    det = 1.0 / det;
    for (int i = 0; i < 16; ++i) r.data[i] = static_cast<float>(inv[i] * det);
    return r;
}

}  // namespace platform
