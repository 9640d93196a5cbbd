// The message of the panic a call raises, or "no panic".
#pragma once

#include <functional>
#include <string>

#include "zelk/base/error.hpp"

namespace zelk::test {

inline std::string panic_text(const std::function<void()>& run) {
    try {
        run();
    } catch (const Panic& stop) {
        return stop.message();
    }
    return "no panic";
}

}  // namespace zelk::test
