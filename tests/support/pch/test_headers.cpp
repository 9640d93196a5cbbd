// The object that carries the test programs' precompiled header (test_headers.hpp); it holds no code.
