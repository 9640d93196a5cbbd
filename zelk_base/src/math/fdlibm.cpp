// The fdlibm sine, cosine and arc tangent: kernels on [-pi/4, pi/4], the reduction by pi/2
// (three-stage Cody-Waite for medium arguments, the multi-word product with 2/pi for large
// ones), and atan by table of atan(0.5), atan(1), atan(1.5), atan(inf) plus a polynomial.
// Every step is round-to-nearest f64 and must not be contracted or reordered.
#include "zelk/base/math/fdlibm.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace zelk::fdlibm {

namespace {

std::uint32_t high_word(double x) {
    return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(x) >> 32);
}
std::uint32_t low_word(double x) {
    return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(x));
}

// x * 2^n for the small exponents of the reduction (the results stay normal).
double scale_by_power(double x, int n) {
    // The bias sum n + 1023 has to stay within 1..2046 to form a normal power of two, so a large
    // exponent is first worked off in steps of 1000, which leaves n in -1000..1000.
    while (n > 1000) {
        x *= 0x1p1000;
        n -= 1000;
    }
    while (n < -1000) {
        x *= 0x1p-1000;
        n += 1000;
    }
    return x * std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

// sin(x + y) for |x| <= pi/4, y the tail of x; iy = 0 when y is zero.
double kernel_sin(double x, double y, int iy) {
    constexpr double S1 = -1.66666666666666324348e-01;
    constexpr double S2 = 8.33333333332248946124e-03;
    constexpr double S3 = -1.98412698298579493134e-04;
    constexpr double S4 = 2.75573137070700676789e-06;
    constexpr double S5 = -2.50507602534068634195e-08;
    constexpr double S6 = 1.58969099521155010221e-10;
    double z = x * x;
    double w = z * z;
    double r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
    double v = z * x;
    // x is kept apart and added last, so that the rounding errors of the small correction terms
    // hardly reach the result.
    if (iy == 0) return x + v * (S1 + z * r);
    // The tail enters as y * (1 - z / 2), its first-order effect on the sine with cos x cut after
    // the second term.
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

// cos(x + y) for |x| <= pi/4.
double kernel_cos(double x, double y) {
    constexpr double C1 = 4.16666666666666019037e-02;
    constexpr double C2 = -1.38888888888741095749e-03;
    constexpr double C3 = 2.48015872894767294178e-05;
    constexpr double C4 = -2.75573143513906633035e-07;
    constexpr double C5 = 2.08757232129817482790e-09;
    constexpr double C6 = -1.13596475577881948265e-11;
    double z = x * x;
    double w = z * z;
    double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    double hz = 0.5 * z;
    w = 1.0 - hz;
    // (1.0 - w) - hz recovers what rounding lost in 1 - hz, and x * y is the tail's first-order
    // effect on the cosine. Regrouping the sum would throw the recovered part away.
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// 2/pi in 24-bit pieces, enough for every finite f64.
constexpr std::int32_t two_over_pi[] = {
    0xA2F983, 0x6E4E44, 0x1529FC, 0x2757D1, 0xF534DD, 0xC0DB62, 0x95993C, 0x439041, 0xFE5163, 0xABDEBB,
    0xC561B7, 0x246E3A, 0x424DD2, 0xE00649, 0x2EEA09, 0xD1921C, 0xFE1DEB, 0x1CB129, 0xA73EE8, 0x8235F5,
    0x2EBB44, 0x84E99C, 0x7026B4, 0x5F7E41, 0x3991D6, 0x398353, 0x39F49C, 0x845F8B, 0xBDF928, 0x3B1FF8,
    0x97FFDE, 0x05980F, 0xEF2F11, 0x8B5A0A, 0x6D1F6D, 0x367ECF, 0x27CB09, 0xB74F46, 0x3F669E, 0x5FEA2D,
    0x7527BA, 0xC7EBE5, 0xF17B3D, 0x0739F7, 0x8A5292, 0xEA6BFB, 0x5FB11F, 0x8D5D08, 0x560330, 0x46FC7B,
    0x6BABF0, 0xCFBC20, 0x9AF436, 0x1DA9E3, 0x91615E, 0xE61B08, 0x659985, 0x5F14A0, 0x68408D, 0xFFD880,
    0x4D7327, 0x310606, 0x1556CA, 0x73A8C9, 0x60E27B, 0xC08C6B,
};

// pi/2 in pieces of 24 bits.
constexpr double pi_over_2_pieces[] = {
    1.57079625129699707031e+00, 7.54978941586159635335e-08, 5.39030252995776476554e-15,
    3.28200341580791294123e-22, 1.27065575308067607349e-29, 1.22933308981111328932e-36,
    2.73370053816464559624e-44, 2.16741683877804819444e-51,
};

// The reduction of a large argument given as nx 24-bit pieces x[] scaled by 2^e0; double
// precision result in y[0] + y[1]; returns n mod 8.
int rem_pio2_large(const double* x, double* y, int e0, int nx) {
    constexpr int jk = 4;  // terms of 2/pi used at first, for a 53-bit result
    constexpr int jp = jk;
    std::int32_t iq[20] = {};
    double f[20] = {}, fq[20] = {}, q[20] = {};

    int jx = nx - 1;
    // jv is the first word of 2/pi that matters to the top piece of x: earlier words give it
    // multiples of 8, which alter neither n mod 8 nor the fraction. For e0 = 1000, jv = 997 / 24 =
    // 41 and q0 = 1000 - 24 * 42 = -8.
    int jv = (e0 - 3) / 24;
    if (jv < 0) jv = 0;
    // One unit of q[0] is worth 2^q0. For the arguments rem_pio2 passes on, q0 lies in -27..2,
    // which is why the masks further down handle just 1 and 2.
    int q0 = e0 - 24 * (jv + 1);

    // f[] starts jx words ahead of jv, with 0 for places before the table, so that the lower
    // pieces of x can be paired with the earlier words.
    for (int i = 0, j = jv - jx; i <= jx + jk; ++i, ++j)
        f[i] = j < 0 ? 0.0 : static_cast<double>(two_over_pi[j]);
    for (int i = 0; i <= jk; ++i) {
        double fw = 0.0;
        // The factors are whole numbers below 2^24 and rem_pio2 passes at most three pieces, so
        // these sums stay below 2^50 and are exact.
        for (int j = 0; j <= jx; ++j) fw += x[j] * f[jx + i - j];
        q[i] = fw;
    }

    int jz = jk;
    int n, ih;
    double z;
    for (;;) {
        // Distill q[] into iq[], reversed.
        int i = 0;
        z = q[jz];
        // Carries run from the least significant term upward: the low 24 bits stay in iq[i] and
        // the rest joins the next term. For z = 0x3000005, iq[i] becomes 5 and 3 is carried. iq[0]
        // ends up as the lowest digit.
        for (int j = jz; j > 0; ++i, --j) {
            double fw = static_cast<double>(static_cast<std::int32_t>(0x1p-24 * z));
            iq[i] = static_cast<std::int32_t>(z - 0x1p24 * fw);
            z = q[j - 1] + fw;
        }

        z = scale_by_power(z, q0);
        // Multiples of 8 are dropped because n is returned mod 8, which also keeps the cast below
        // in range. z = 13.75 becomes 5.75, so n = 5 with the fraction 0.75.
        z -= 8.0 * std::floor(z * 0.125);
        n = static_cast<std::int32_t>(z);
        z -= static_cast<double>(n);
        ih = 0;
        // With q0 >= 0 the scaled z is a whole number, so the fraction lies entirely in iq. For q0
        // = 2 the two top bits of iq[jz - 1] still belong to n, and the bit below them tells
        // whether the fraction reaches one half.
        if (q0 > 0) {
            std::int32_t top = iq[jz - 1] >> (24 - q0);
            n += top;
            iq[jz - 1] -= top << (24 - q0);
            ih = iq[jz - 1] >> (23 - q0);
        } else if (q0 == 0) {
            ih = iq[jz - 1] >> 23;
        } else if (z >= 0.5) {
            // 2 marks that z itself holds the top of the fraction and has to be complemented along
            // with the digits.
            ih = 2;
        }

        if (ih > 0) {  // the fraction is above one half: take 1 - q
            n += 1;
            int carry = 0;
            // Subtracts the digits from one in base 2^24, lowest first: zeros stay until the first
            // non-zero digit, later digits are taken from 0xFFFFFF. {0, 5, 7} becomes {0,
            // 0xFFFFFB, 0xFFFFF8}.
            for (int k = 0; k < jz; ++k) {
                std::int32_t j = iq[k];
                if (carry == 0) {
                    if (j != 0) {
                        carry = 1;
                        iq[k] = 0x1000000 - j;
                    }
                } else {
                    iq[k] = 0xFFFFFF - j;
                }
            }
            // The complement also set the top q0 bits, which belong to the integer part, so they
            // are cleared again.
            if (q0 == 1) iq[jz - 1] &= 0x7FFFFF;
            if (q0 == 2) iq[jz - 1] &= 0x3FFFFF;
            if (ih == 2) {
                z = 1.0 - z;
                // Non-zero digits below z borrow one unit of z, which is 2^q0.
                if (carry != 0) z -= scale_by_power(1.0, q0);
            }
        }

        // More terms are needed when the fraction cancelled down to zero.
        if (z != 0) break;
        std::int32_t any = 0;
        // On the first pass jz equals jk and this loop is empty, so a z of zero then brings in
        // further terms whatever the digits are.
        for (int k = jz - 1; k >= jk; --k) any |= iq[k];
        if (any != 0) break;
        // k becomes one more than the number of zero digits from iq[jk - 1] downward, so the terms
        // added make up for the precision that cancelled.
        int k = 1;
        while (iq[jk - k] == 0) ++k;
        for (int m = jz + 1; m <= jz + k; ++m) {
            f[jx + m] = static_cast<double>(two_over_pi[jv + m]);
            double fw = 0.0;
            for (int j = 0; j <= jx; ++j) fw += x[j] * f[jx + m - j];
            q[m] = fw;
        }
        // Distilling leaves q[] as it was, so the next pass rebuilds iq, n and ih from it with the
        // longer product.
        jz += k;
    }

    if (z == 0.0) {
        // Leading zero digits are dropped, and each one lowers the exponent q0 of the leading
        // digit by 24.
        jz -= 1;
        q0 -= 24;
        while (iq[jz] == 0) {
            jz--;
            q0 -= 24;
        }
    } else {
        // z goes back to whole units and becomes the top digit. With q0 = -27 it can reach 2^24,
        // and it then fills two digits.
        z = scale_by_power(z, -q0);
        if (z >= 0x1p24) {
            double fw = static_cast<double>(static_cast<std::int32_t>(0x1p-24 * z));
            iq[jz] = static_cast<std::int32_t>(z - 0x1p24 * fw);
            jz += 1;
            q0 += 24;
            iq[jz] = static_cast<std::int32_t>(fw);
        } else {
            iq[jz] = static_cast<std::int32_t>(z);
        }
    }

    double fw = scale_by_power(1.0, q0);
    for (int i = jz; i >= 0; --i) {
        q[i] = fw * static_cast<double>(iq[i]);
        fw *= 0x1p-24;
    }
    // Multiplies the fraction by pi/2 piece by piece; fq[0] receives the leading products and
    // fq[jz] the smallest.
    for (int i = jz; i >= 0; --i) {
        fw = 0.0;
        for (int k = 0; k <= jp && k <= jz - i; ++k) fw += pi_over_2_pieces[k] * q[i + k];
        fq[jz - i] = fw;
    }

    fw = 0.0;
    // Adding the smallest first limits the rounding error. The second sum starts from fq[0] minus
    // the first and so collects what y[0] could not hold. Both change sign when the fraction was
    // replaced by its complement.
    for (int i = jz; i >= 0; --i) fw += fq[i];
    y[0] = ih == 0 ? fw : -fw;
    fw = fq[0] - fw;
    for (int i = 1; i <= jz; ++i) fw += fq[i];
    y[1] = ih == 0 ? fw : -fw;
    return n & 7;
}

}  // namespace

// Leaves x - n * pi/2 in y[0] + y[1], with y[1] the part y[0] could not hold, and returns n.
// Callers may use only n & 3, since large arguments yield n mod 8, negated for negative x.
// Infinity and NaN put NaN in both parts and return 0.
int rem_pio2(double x, double y[2]) {
    // 1.5 * 2^52: adding it pushes the fraction bits out of an f64, and subtracting it again
    // leaves the nearest whole number.
    constexpr double toint = 1.5 / 0x1p-52;
    constexpr double pio4 = 0x1.921fb54442d18p-1;
    constexpr double invpio2 = 6.36619772367581382433e-01;
    // Holds just the leading bits of pi/2, so that its product with a multiple up to about 2^20 is
    // exact; pio2_1t is the remainder. The later pairs carry the same split further down.
    constexpr double pio2_1 = 1.57079632673412561417e+00;
    constexpr double pio2_1t = 6.07710050650619224932e-11;
    constexpr double pio2_2 = 6.07710050630396597660e-11;
    constexpr double pio2_2t = 2.02226624879595063154e-21;
    constexpr double pio2_3 = 2.02226624871116645580e-21;
    constexpr double pio2_3t = 8.47842766036889956997e-32;

    std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    bool negative = (bits >> 63) != 0;
    std::uint32_t ix = static_cast<std::uint32_t>(bits >> 32) & 0x7FFFFFFF;

    // Near k*pi/2 for k = 1..4 one step of pi/2 in two pieces suffices, unless x lies so close
    // to a multiple that the difference cancels.
    auto small = [&](int k) {
        // For x = 2 the caller picks k = 1, which gives y[0] of about 0.4292, and y[1] keeps the
        // rounding error of the last subtraction.
        double s = negative ? -1.0 : 1.0;
        double z = x - s * k * pio2_1;
        y[0] = z - s * k * pio2_1t;
        y[1] = (z - y[0]) - s * k * pio2_1t;
        return negative ? -k : k;
    };
    bool medium = false;
    if (ix <= 0x400F6A7A) {  // |x| ~<= 5pi/4
        // pi/2 and pi share these upper mantissa bits, so a match means x lies next to one of them
        // and needs the staged reduction. The tests for 3pi/2 and 2pi below serve the same end.
        if ((ix & 0xFFFFF) == 0x921FB)
            medium = true;
        else if (ix <= 0x4002D97C)  // |x| ~<= 3pi/4
            return small(1);
        else
            return small(2);
    } else if (ix <= 0x401C463B) {  // |x| ~<= 9pi/4
        if (ix <= 0x4015FDBC) {     // |x| ~<= 7pi/4
            if (ix == 0x4012D97C)
                medium = true;
            else
                return small(3);
        } else {
            if (ix == 0x401921FB)
                medium = true;
            else
                return small(4);
        }
    }
    if (medium || ix < 0x413921FB) {  // |x| ~< 2^20 * pi/2
        // For x = 10 the quotient 6.37 rounds to 6, leaving about 0.5752; 6 & 3 = 2 then makes sin
        // return -sin(0.5752), about -0.544.
        double fn = (x * invpio2 + toint) - toint;
        int n = static_cast<std::int32_t>(fn);
        double r = x - fn * pio2_1;
        double w = fn * pio2_1t;
        // The kernels expect at most pi/4, so a remainder beyond it moves to the neighbouring
        // multiple.
        if (r - w < -pio4) {
            n--;
            fn--;
            r = x - fn * pio2_1;
            w = fn * pio2_1t;
        } else if (r - w > pio4) {
            n++;
            fn++;
            r = x - fn * pio2_1;
            w = fn * pio2_1t;
        }
        y[0] = r - w;
        int ey = static_cast<int>(high_word(y[0]) >> 20) & 0x7FF;
        int ex = static_cast<int>(ix >> 20);
        // The drop in exponent from x to y[0] counts the leading bits that cancelled. Past 16 the
        // first split of pi/2 is too coarse for a full result, and past 49 so is the second.
        if (ex - ey > 16) {
            double t = r;
            w = fn * pio2_2;
            r = t - w;
            // (t - r) - w is the rounding error of r = t - w; carrying it in w keeps it for y[0]
            // and y[1].
            w = fn * pio2_2t - ((t - r) - w);
            y[0] = r - w;
            ey = static_cast<int>(high_word(y[0]) >> 20) & 0x7FF;
            if (ex - ey > 49) {
                t = r;
                w = fn * pio2_3;
                r = t - w;
                w = fn * pio2_3t - ((t - r) - w);
                y[0] = r - w;
            }
        }
        y[1] = (r - y[0]) - w;
        return n;
    }
    if (ix >= 0x7FF00000) {
        // Turns infinity into NaN and passes a NaN on.
        y[0] = y[1] = x - x;
        return 0;
    }
    // |x| scaled to [2^23, 2^24), cut into three 24-bit pieces.
    double z = std::bit_cast<double>((bits & (~0ull >> 12)) | (static_cast<std::uint64_t>(0x3FF + 23) << 52));
    double tx[3], ty[2];
    int i;
    // The 53 bits of the mantissa fall into whole numbers of 24, 24 and 5 significant bits, the
    // last one scaled like the others.
    for (i = 0; i < 2; ++i) {
        tx[i] = static_cast<double>(static_cast<std::int32_t>(z));
        z = (z - tx[i]) * 0x1p24;
    }
    tx[i] = z;
    while (tx[i] == 0.0) i--;
    // Trailing zero pieces are not passed; tx[0] is at least 2^23, so one always remains. For x =
    // 2^30 the call gets the single piece 2^23 with e0 = 7.
    int n = rem_pio2_large(tx, ty, static_cast<int>(ix >> 20) - (0x3FF + 23), i + 1);
    if (negative) {
        y[0] = -ty[0];
        y[1] = -ty[1];
        return -n;
    }
    y[0] = ty[0];
    y[1] = ty[1];
    return n;
}

double sin(double x) {
    std::uint32_t ix = high_word(x) & 0x7FFFFFFF;
    if (ix <= 0x3FE921FB) {
        // The cubic term is below half a unit of x here; returning x also keeps the sign of zero.
        if (ix < 0x3E500000) return x;  // |x| < 2^-26
        return kernel_sin(x, 0.0, 0);
    }
    if (ix >= 0x7FF00000) return x - x;
    double y[2];
    int n = rem_pio2(x, y);
    // The mask also works for negative n in two's complement: n = -1 gives 3, and sin(y - pi/2) is
    // -cos(y).
    switch (n & 3) {
        case 0:
            return kernel_sin(y[0], y[1], 1);
        case 1:
            return kernel_cos(y[0], y[1]);
        case 2:
            return -kernel_sin(y[0], y[1], 1);
        default:
            return -kernel_cos(y[0], y[1]);
    }
}

double cos(double x) {
    std::uint32_t ix = high_word(x) & 0x7FFFFFFF;
    if (ix <= 0x3FE921FB) {
        // x * x / 2 is below 2^-54 here, so the result rounds to 1.
        if (ix < 0x3E46A09E) return 1.0;  // |x| < 2^-27 * sqrt(2)
        return kernel_cos(x, 0.0);
    }
    if (ix >= 0x7FF00000) return x - x;
    double y[2];
    int n = rem_pio2(x, y);
    switch (n & 3) {
        case 0:
            return kernel_cos(y[0], y[1]);
        case 1:
            return -kernel_sin(y[0], y[1], 1);
        case 2:
            return -kernel_cos(y[0], y[1]);
        default:
            return kernel_sin(y[0], y[1], 1);
    }
}

double atan(double x) {
    constexpr double atanhi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                 9.82793723247329054082e-01, 1.57079632679489655800e+00};
    constexpr double atanlo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                 1.39033110312309984516e-17, 6.12323399573676603587e-17};
    constexpr double aT[] = {
        3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
        -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
        6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
        -3.65315727442169155270e-02, 1.62858201153657823623e-02,
    };
    std::uint32_t ix = high_word(x);
    bool negative = (ix >> 31) != 0;
    ix &= 0x7FFFFFFF;
    int id;
    if (ix >= 0x44100000) {  // |x| >= 2^66
        // A NaN also lands in this branch, because its high word compares above that of 2^66.
        if (std::isnan(x)) return x;
        return negative ? -atanhi[3] : atanhi[3];
    }
    if (ix < 0x3FDC0000) {              // |x| < 0.4375
        if (ix < 0x3E400000) return x;  // |x| < 2^-27
        // No reduction: x keeps its sign, and the return for id < 0 comes before the final
        // negation. The other branches work on |x|.
        id = -1;
    } else {
        x = std::fabs(x);
        if (ix < 0x3FF30000) {      // |x| < 1.1875
            if (ix < 0x3FE60000) {  // 7/16 <= |x| < 11/16
                id = 0;
                // This is (x - c) / (1 + c * x) for c = 0.5, with both parts doubled; atan(c) is
                // added back from the table. The next two cases use c = 1 and 1.5, and -1 / x is
                // the limit for infinite c.
                x = (2.0 * x - 1.0) / (2.0 + x);
            } else {  // 11/16 <= |x| < 19/16
                id = 1;
                x = (x - 1.0) / (x + 1.0);
            }
        } else if (ix < 0x40038000) {  // |x| < 2.4375
            id = 2;
            x = (x - 1.5) / (1.0 + 1.5 * x);
        } else {  // 2.4375 <= |x| < 2^66
            id = 3;
            x = -1.0 / x;
        }
    }
    double z = x * x;
    double w = z * z;
    // Odd and even coefficients are summed separately in powers of w = x^4.
    double s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    if (id < 0) return x - x * (s1 + s2);
    // The large table value is added last, after its low part atanlo has been merged into the
    // small terms.
    z = atanhi[id] - ((x * (s1 + s2) - atanlo[id]) - x);
    return negative ? -z : z;
}

double atan2(double y, double x) {
    constexpr double pi = 3.1415926535897931160e+00;
    constexpr double pi_lo = 1.2246467991473531772e-16;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    std::uint32_t ix = high_word(x), lx = low_word(x);
    std::uint32_t iy = high_word(y), ly = low_word(y);
    if (((ix - 0x3FF00000) | lx) == 0) return atan(y);      // x = 1.0
    // For y = -1 and x = -2, m = 1 + 2 = 3, the quadrant whose result is atan(|y/x|) - pi.
    std::uint32_t m = ((iy >> 31) & 1) | ((ix >> 30) & 2);  // 2*sign(x) + sign(y)
    ix &= 0x7FFFFFFF;
    iy &= 0x7FFFFFFF;

    // The sign bits decide for zeros as well: y = -0.0 with x = -0.0 gives -pi.
    if ((iy | ly) == 0) {
        switch (m) {
            case 0:
            case 1:
                return y;
            case 2:
                return pi;
            default:
                return -pi;
        }
    }
    if ((ix | lx) == 0) return (m & 1) ? -pi / 2 : pi / 2;
    if (ix == 0x7FF00000) {
        if (iy == 0x7FF00000) {
            switch (m) {
                case 0:
                    return pi / 4;
                case 1:
                    return -pi / 4;
                case 2:
                    return 3 * pi / 4;
                default:
                    return -3 * pi / 4;
            }
        }
        switch (m) {
            case 0:
                return 0.0;
            case 1:
                return -0.0;
            case 2:
                return pi;
            default:
                return -pi;
        }
    }
    // y exceeds x by more than about 2^64, so the angle rounds to a right angle and the division,
    // which could overflow, is avoided.
    if (ix + (64u << 20) < iy || iy == 0x7FF00000) return (m & 1) ? -pi / 2 : pi / 2;

    double z;
    // Next to pi so small a quotient vanishes. For positive x it is itself the result and has to
    // be computed.
    if ((m & 2) && iy + (64u << 20) < ix)
        z = 0;
    else
        z = atan(std::fabs(y / x));
    switch (m) {
        case 0:
            return z;
        case 1:
            return -z;
        case 2:
            // pi_lo is the part of pi that the f64 cannot hold; it joins the small term first. y =
            // 1, x = -1 gives pi - pi/4 = 3pi/4.
            return pi - (z - pi_lo);
        default:
            return (z - pi_lo) - pi;
    }
}

}  // namespace zelk::fdlibm
