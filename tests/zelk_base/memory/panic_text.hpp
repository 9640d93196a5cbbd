// The message of the panic a step ends in ("" when it ends without one).
#pragma once

#include <functional>
#include <string>

#include "zelk/base/error.hpp"

namespace zelk::test {

inline std::string panic_text(const std::function<void()>& step) {
    try {
        step();
    } catch (const Panic& p) {
        return p.message();
    }
    return "";
}

}  // namespace zelk::test
