#include "zelk/base/memory/game_data_tables.hpp"

namespace zelk::initial_data {

GameDataTables& game_data_tables() {
    static GameDataTables tables;
    return tables;
}

}  // namespace zelk::initial_data
