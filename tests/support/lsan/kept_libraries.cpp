// Under AddressSanitizer a test program never unloads a library. The system's OpenGL and Vulkan
// drivers are loaded and unloaded by SDL and the Vulkan loader; a driver unloaded before the leak
// check at exit leaves what it kept for its life unreachable and its stacks without a library's
// name, so its leaks could not be told from the program's own. Kept loaded, the driver's own
// allocations stay reachable from its data, and what it truly leaks names its library, which
// tests/support/lsan/gl_driver.supp suppresses. Every test program links this file.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) {
    return 0;
}
#endif
