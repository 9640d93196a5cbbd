// Under LeakSanitizer: SDL's X11 video driver and libdbus keep allocations of their own until
// the process ends, which are not this program's leaks. Every test program links this file. The
// OpenGL and Vulkan drivers' leaks are suppressed by gl_driver.supp, which the test command gives.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:libX11.so\n";
}
