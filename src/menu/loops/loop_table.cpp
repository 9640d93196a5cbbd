/*
 * Joins the catalogue's descriptors with the rows of loop_names.inc by position, into one table
 * that the first lookup builds and later lookups share.
 */
#include "menu/loops/loop_table.hpp"

#include <array>

#include <fmt/format.h>

#include "menu/loops/loop_catalogue.hpp"

namespace zelk::menu {
namespace {

struct LoopRow {
    std::string_view type_name;
    std::uint8_t field;
    MenuNumberFn menu_number;
};

// The id is dropped, so the rows must stand in id order; field must be a constant, being also
// menu_field's template argument.
#define LOOP(id, name, field) LoopRow{name, field, &menu_field<field>},
constexpr std::array<LoopRow, loop_count> loop_rows{{
#include "menu/loops/loop_names.inc"
}};
#undef LOOP

std::array<LoopDescriptor, loop_count> build_loop_descriptors() {
    std::array<LoopDescriptor, loop_count> descriptors = build_loop_catalogue();
    for (std::size_t id = 0; id < loop_count; ++id) {
        descriptors[id].type_name = loop_rows[id].type_name;
        descriptors[id].menu_number = loop_rows[id].menu_number;
    }
    return descriptors;
}

}  // namespace

const LoopDescriptor& loop_descriptor(std::uint32_t id) {
    // Built once, so returned references stay valid until program exit.
    static const std::array<LoopDescriptor, loop_count> descriptors = build_loop_descriptors();
    // Only the low byte counts: 0x105 finds loop 5, while 0x58 (88) panics.
    const std::uint32_t low = id & 0xFFu;
    if (low >= loop_count) panic(fmt::format("a loop id past the 88 loops: {}", low));
    return descriptors[low];
}

std::uint8_t menu_field_of(std::uint8_t id) {
    if (id >= loop_count) panic(fmt::format("a loop id past the 88 loops: {}", id));
    return loop_rows[id].field;
}

std::string_view loop_trace_name(const LoopDescriptor& descriptor) {
    constexpr std::string_view crate = "zelk_decomp::";
    std::string_view name = descriptor.type_name;
    // A name without the prefix passes unchanged; either way the result views the descriptor's own
    // text.
    if (name.starts_with(crate)) name.remove_prefix(crate.size());
    return name;
}

}  // namespace zelk::menu
