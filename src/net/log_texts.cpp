/*
 * Builds the block of log texts once and writes entries of it to the game log by byte offset. The
 * writers all fetch the table, cut the text out with log_text_at and hand it to the log file;
 * write_log_text_code goes through write_log_text_and.
 */
#include "net/log_texts.hpp"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "logfile/game_log.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/initial_tables.hpp"

namespace zelk::net {

std::span<const std::uint8_t> log_text_table() {
    // Built on the first call and kept for the program's life, so the returned span stays valid.
    static const Image<initial_data::log_texts_size> table = [] {
        Image<initial_data::log_texts_size> texts;
        for (const auto& entry : initial_data::log_texts) texts.put_text(entry.offset, entry.text);
        return texts;
    }();
    return {table.data(), initial_data::log_texts_size};
}

// With the bytes "ab", NUL, "cd", offset 1 gives "b", 2 gives nothing and 3 gives "cd", ended by
// the table.
Bytes log_text_at(std::span<const std::uint8_t> table, std::size_t length, std::size_t offset) {
    const auto within = table.first(std::min(length, table.size()));
    if (offset >= within.size()) return {};
    const auto from = within.begin() + static_cast<std::ptrdiff_t>(offset);
    return Bytes(from, std::find(from, within.end(), std::uint8_t{0}));
}

void write_log_text(std::size_t offset) {
    const auto table = log_text_table();
    const Bytes text = log_text_at(table, table.size(), offset);
    if (!text.empty()) logfile::write_line(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), true, 2);
}

// Unlike write_log_text, an empty text does not stop the line: the value is still written.
void write_log_text_and(std::size_t offset, std::string_view value, std::uint8_t value_level) {
    const auto table = log_text_table();
    const Bytes text = log_text_at(table, table.size(), offset);
    logfile::write_line(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), false, 2);
    logfile::write_line(value, true, value_level);
}

void write_log_text_code(std::size_t offset, std::uint32_t code) {
    write_log_text_and(offset, fmt::format("{:08X}", code));
}

}  // namespace zelk::net
