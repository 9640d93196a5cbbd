/*
 * Turns a developer row into a 32-bit value and that value into text. A row's own reader goes
 * first, an unhomed row reads 0, and the rest read a session field that is looked up once and
 * remembered. Values travel as raw bits until value_text reads them by the row's kind.
 */
#include "dev_window/dev_rows.hpp"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <mutex>
#include <unordered_map>

#include "zelk/base/error.hpp"

namespace zelk::dev_window {

namespace {

const fields::SessionField* find_nth_field(const RowRead& read) {
    std::uint8_t seen = 0;
    for (const fields::SessionField& entry : fields::session_fields()) {
        if (entry.use != fields::FieldUse::Row || entry.key != read.field || entry.car != read.car) continue;
        // Counts matches from zero: nth 1 passes over the first matching field and returns the
        // second.
        if (seen++ == read.nth) return &entry;
    }
    return nullptr;
}

constexpr std::array<std::string_view, 16> surface_names = {
    "null", "tarmac", "gravel",     "mud",        "snow",        "water", "dust", "grass",
    "rough", "ice",   "cattlegrid", "thick snow", "snow gravel", "null",  "null", "null",
};

}  // namespace

const fields::SessionField* row_field(const RowRead& read) {
    if (read.own || read.unhomed) return nullptr;
    // The rows are static: each one's field is looked up once.
    static std::mutex lock;
    static std::unordered_map<const RowRead*, const fields::SessionField*> found;
    std::lock_guard hold(lock);
    // The key is the row's address, so a row must not move or be replaced during the run. A failed
    // lookup is remembered too, as null.
    auto [at, fresh] = found.try_emplace(&read, nullptr);
    if (fresh) at->second = find_nth_field(read);
    return at->second;
}

std::uint32_t read_dev_row(const DevRow& row, const RowSource& source) {
    if (row.read.own) return row.read.own(source);
    if (row.read.unhomed) return 0;
    const fields::SessionField* entry = row_field(row.read);
    if (!entry) panic(fmt::format("a developer row without its field: \"{}\"", row.name));
    return fields::read_row(*entry, source.watch);
}

std::string_view surface_name(std::uint32_t bits) {
    // The mask keeps the index within the sixteen names: 0x13 gives 3, "mud".
    return surface_names[bits & 15];
}

std::string value_text(std::uint32_t bits, DevRowKind kind) {
    switch (kind) {
        case DevRowKind::Integer:
            return fmt::format("{}", static_cast<std::int32_t>(bits));
        case DevRowKind::Float:
            // The bits are reinterpreted, not converted: 0x3F800000 prints as 1.000.
            return fmt::format("{:.3f}", std::bit_cast<float>(bits));
        case DevRowKind::Hex:
            return fmt::format("{:08x}", bits);
        case DevRowKind::Surface:
            return std::string(surface_name(bits));
    }
    return {};
}

std::string key_tooltip(const DevRow& row, std::uint32_t bits) {
    const std::string hex = fmt::format("{:08x}", bits);
    if (row.page_x == 0 && row.page_y == 0) return hex;
    return fmt::format("{}; at ({}, {}) on the developers' page", hex, row.page_x, row.page_y);
}

}  // namespace zelk::dev_window
