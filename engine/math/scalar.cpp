/*
 * Saturating double-to-int truncation that maps NaN to zero.
 */
#include "math/scalar.h"

#include <climits>

int truncateToInt(double x) {
    if (!(x == x))
        return 0;
    if (x >= 2147483648.0)
        return INT_MAX;
    if (x <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(x);
}
