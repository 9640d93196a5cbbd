// The host's own directed rounding, as a reference for the emulated primitives.
#pragma once

namespace zelk::test::oracle {

// Each runs one operation with the host rounding mode set to the x87 mode (1 down, 2 up,
// 3 toward zero) and restores round-to-nearest afterwards.
double sum(int mode, double a, double b);
double product(int mode, double a, double b);
double quotient(int mode, double a, double b);
double root(int mode, double x);
float to_f32(int mode, double x);

}  // namespace zelk::test::oracle
