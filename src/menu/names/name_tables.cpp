/*
 * Gives four name stores one interface: each table carries a pair of closures over its store, and
 * the methods test the range before calling them. The closures copy without a test, so callers
 * should use read, write and write_byte, not get and put.
 */
#include "menu/names/name_tables.hpp"

#include <algorithm>

#include "owners/access.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::menu::names {
namespace {

template <std::size_t N>
NameTable table_of_buffer(PlainBuffer<N>& buffer) {
    NameTable table;
    table.size = N;
    // The closures hold a reference to the buffer, so a table must not outlive the owners it was
    // made from.
    table.get = [&buffer](std::size_t at, std::span<std::uint8_t> out) {
        const auto bytes = buffer.read();
        std::copy_n(bytes->data() + at, out.size(), out.begin());
    };
    table.put = [&buffer](std::size_t at, std::span<const std::uint8_t> in) {
        auto bytes = buffer.write();
        std::copy(in.begin(), in.end(), bytes->data() + at);
    };
    return table;
}

}  // namespace

Result<std::vector<std::uint8_t>> NameTable::read(std::size_t at, std::size_t length, std::string_view what) const {
    ZELK_TRY(plain_buffer::check_range(size, at, length, what));
    std::vector<std::uint8_t> bytes(length);
    get(at, bytes);
    return bytes;
}

Status NameTable::write(std::size_t at, std::span<const std::uint8_t> bytes, std::string_view what) const {
    ZELK_TRY(plain_buffer::check_range(size, at, bytes.size(), what));
    put(at, bytes);
    return ok();
}

Status NameTable::write_byte(std::size_t at, std::uint8_t byte, std::string_view what) const {
    // Goes through write as a span of one, so a single byte gets the same range test.
    const std::uint8_t one[] = {byte};
    return write(at, one, what);
}

NameTable player_names(Owners& owners) {
    Flagged<Image<128>>& names = owners.players->names.names;
    NameTable table;
    // Four slots of 32 bytes: the last starts at 96 and ends exactly at 128.
    table.size = 128;
    // These names are a flagged image, not a plain buffer, hence closures of their own.
    table.get = [&names](std::size_t at, std::span<std::uint8_t> out) {
        system::owner::read(names, [&](const Image<128>& bytes) { std::copy_n(bytes.data() + at, out.size(), out.begin()); });
    };
    table.put = [&names](std::size_t at, std::span<const std::uint8_t> in) {
        system::owner::write(names, [&](Image<128>& bytes) { std::copy(in.begin(), in.end(), bytes.data() + at); });
    };
    return table;
}

NameTable setup_names(Owners& owners) {
    return table_of_buffer(owners.saves->slots.setup_names);
}

NameTable savegame_names(Owners& owners) {
    return table_of_buffer(owners.saves->slots.savegame_names);
}

NameTable replay_names(Owners& owners) {
    return table_of_buffer(owners.saves->slots.replay_names);
}

}  // namespace zelk::menu::names
