// STAND-IN: see option_holders.hpp.
#include "saves/option_holders.hpp"

namespace zelk::saves::holders {

OptionHolders& option_holders() {
    static OptionHolders holders;
    return holders;
}

}  // namespace zelk::saves::holders
