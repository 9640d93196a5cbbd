// The object that carries the precompiled header of the program's tests (program_test_headers.hpp);
// it holds no code.
