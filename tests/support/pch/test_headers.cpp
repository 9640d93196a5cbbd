// Holds the test programs' shared precompiled headers (see tests/CMakeLists.txt); no code of its own.
