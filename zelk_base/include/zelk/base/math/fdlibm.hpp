// Sine, cosine and arc tangents by the fdlibm algorithms, written out so that every machine
// gets the same bits (the host's libm may round differently). Plain round-to-nearest f64.
#pragma once

namespace zelk::fdlibm {

double sin(double x);
double cos(double x);
double atan(double x);
double atan2(double y, double x);

// The reduction of x by pi/2: returns n (the quadrant count, low bits significant) and
// x - n*pi/2 as the pair y[0] + y[1].
int rem_pio2(double x, double y[2]);

}  // namespace zelk::fdlibm
