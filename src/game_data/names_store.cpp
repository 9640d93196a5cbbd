/*
 * Presents four separately owned pieces of the name store as one run of byte positions. The byte
 * functions pass through with_part, which picks the piece and makes the position relative to it,
 * while name_entry and write_names go to the names piece directly. Positions out of range panic,
 * whereas a bad name slot or write range comes back as an error.
 */
#include "game_data/names_store.hpp"

#include "owners/access.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::names_store {

namespace {

// The part holding a position and the position inside it.
template <typename Fn>
decltype(auto) with_part(NameStore& store, std::size_t position, Fn&& fn) {
    // The tests run in rising order, so each needs only its upper bound. Position 260 fails the
    // first two and becomes byte 4 of the edited piece.
    if (position < 128) return fn(store.names, position);
    if (position < 256) return fn(store.second, position - 128);
    if (position < 288) return fn(store.edited, position - 256);
    if (position < area_length) return fn(store.last, position - 288);
    panic("a position past the names area");
}

}  // namespace

std::uint8_t byte_at(NameStore& store, std::size_t position) {
    // The lambda is generic because the pieces are passed on as they are and may differ in type.
    return with_part(store, position, [](auto& part, std::size_t at) {
        return system::owner::read(part, [&](const auto& bytes) { return bytes.u8(at); });
    });
}

void set_byte(NameStore& store, std::size_t position, std::uint8_t value) {
    with_part(store, position, [&](auto& part, std::size_t at) {
        system::owner::write(part, [&](auto& bytes) { bytes.set_u8(at, value); });
    });
}

Result<NameEntry> slot_name(NameStore& store, std::uint32_t slot) {
    // Slots count from 1, unlike the index of name_entry, so 0 must be refused before slot - 1 can
    // wrap. Slot 2 starts at name_size.
    if (slot < 1 || slot > 4) return Error::bad_input(std::string(player_without_name));
    NameEntry name;
    const std::size_t from = std::size_t{slot - 1} * name_size;
    for (std::size_t k = 0; k < name_size; ++k) name.set_u8(k, byte_at(store, from + k));
    return name;
}

Place names_place(NameStore& store) {
    // The returned place keeps a pointer to this table, so it is static to outlive the call. The
    // place also points at the store, which must live as long as the place is used.
    static constexpr ByteOps ops{
        [](const void*) -> std::size_t { return area_length; },
        [](const void*) -> std::size_t { return 0; },
        [](void* o, std::size_t p) { return byte_at(*static_cast<NameStore*>(o), p); },
        [](void* o, std::size_t p, std::uint8_t b) { set_byte(*static_cast<NameStore*>(o), p, b); },
    };
    return {&store, &ops, 0};
}

NameEntry name_entry(NameStore& store, std::size_t n) {
    if (n >= 4) panic("a name past the fourth");
    return system::owner::read(store.names, [&](const Image<128>& names) {
        NameEntry entry;
        entry.put_bytes(0, names.bytes(n * name_size, name_size));
        return entry;
    });
}

std::uint8_t names_byte(NameStore& store, std::size_t position) {
    if (position >= 128) panic("a position past the names");
    return byte_at(store, position);
}

std::uint8_t edited_byte(NameStore& store, std::size_t position) {
    if (position >= name_size) panic("a position past the edited name");
    return byte_at(store, 256 + position);
}

void set_edited_byte(NameStore& store, std::size_t position, std::uint8_t value) {
    // The check is on the position within the edited name, before 256 is added; without it a
    // larger position would reach the piece that follows.
    if (position >= name_size) panic("a position past the edited name");
    set_byte(store, 256 + position, value);
}

Status write_names(NameStore& store, std::size_t offset, std::span<const std::uint8_t> bytes, std::string_view what) {
    // The whole range is checked before the write, so a refused call changes no byte.
    ZELK_TRY(plain_buffer::check_area_range("names", 128, offset, bytes.size(), what));
    system::owner::write(store.names, [&](Image<128>& names) { names.put_bytes(offset, bytes); });
    return ok();
}

Status write_names(NameStore& store, std::size_t offset, std::string_view bytes, std::string_view what) {
    // The length comes from the view, so no terminator is written and the rest of a longer old
    // name stays unless the caller passes padding.
    return write_names(store, offset, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), what);
}

}  // namespace zelk::names_store
