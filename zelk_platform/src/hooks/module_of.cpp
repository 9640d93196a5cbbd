/*
 * Asks the dynamic loader which module holds an address. The path points at the loader's own
 * string, so it is not freed here.
 */
#include "zelk/platform/module_of.hpp"

#include <dlfcn.h>

#include <cstring>

namespace zelk::platform {

bool module_at(std::uintptr_t address, ModuleAt& found) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0) return false;
    if (!info.dli_fname || info.dli_fname[0] == '\0') return false;
    found.path = info.dli_fname;
    found.base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    return true;
}

const char* own_module_name() {
    ModuleAt here;
    // This function's own address leads to the module it was linked into.
    if (!module_at(reinterpret_cast<std::uintptr_t>(&own_module_name), here)) return nullptr;
    const char* slash = std::strrchr(here.path, '/');
    return slash ? slash + 1 : here.path;
}

}  // namespace zelk::platform
