// Which loaded module (the program or a shared object) holds an address, through the dynamic
// loader's own records. Allocates nothing, so the crash report can ask from a signal handler.
#pragma once

#include <cstdint>

namespace zelk::platform {

struct ModuleAt {
    const char* path = nullptr;  // the loader's path of the module's file; owned by the loader
    std::uintptr_t base = 0;     // the module's load address
};

// Gives whether a module with a file name holds the address.
bool module_at(std::uintptr_t address, ModuleAt& found);

// The file name (after the last "/") of the module holding the program's own code, or null
// when the loader cannot tell.
const char* own_module_name();

}  // namespace zelk::platform
