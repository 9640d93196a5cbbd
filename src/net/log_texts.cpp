#include "net/log_texts.hpp"

#include <algorithm>

#include "logfile/game_log.hpp"
#include "zelk/base/memory/initial_tables.hpp"

namespace zelk::net {

void write_log_text(std::size_t offset) {
    const auto& texts = initial_data::log_texts;
    const auto text = std::find_if(texts.begin(), texts.end(), [&](const auto& entry) { return entry.offset == offset; });
    if (text != texts.end()) logfile::write_line(text->text, true, 2);
}

}  // namespace zelk::net
