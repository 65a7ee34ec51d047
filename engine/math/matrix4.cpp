/*
 * Entry-by-entry operations on the sixteen stored floats: copying in a rotation block, negating
 * every entry, and transposing by swapping storage indices.
 */
#include "math/matrix4.h"

Matrix4& Matrix4::operator=(const Matrix3& rotation) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = rotation.m[r][c];
    return *this;
}

Matrix4 Matrix4::operator-() const {
    Matrix4 n;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) n.m[r][c] = -m[r][c];
    return n;
}

Matrix4 Matrix4::transpose() const {
    Matrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.m[r][c] = m[c][r];
    return t;
}
