/*
 * Keeps the particle ring as one circle of linked entries in which the live run starts at the head
 * and the free entries lie just before it. Taking an entry steps the head back and freeing one
 * puts it before the head, so both keep the circle whole. Entry numbers start at 1, and the table
 * accesses check them under the ring's lock before touching a word. The head and live count sit in
 * a separate section that is written after the entries have been dealt with.
 */
#include "effects/ring_entries.hpp"

#include <bit>
#include <vector>

#include "fatal/refuse.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects {
namespace {

namespace w = marks::ring_word;
using Entries = std::vector<marks::RingEntry>;
using x87::Value;

bool valid(const Entries& entries, std::uint64_t index) {
    // Testing for 1 first keeps index - 1 from wrapping at 0.
    return index >= 1 && index - 1 < entries.size();
}

Error past_ring() {
    return Error::bad_input(std::string(entry_past_ring));
}

float entry_word_f32(std::uint32_t word) {
    return std::bit_cast<float>(word);
}

}  // namespace

Result<marks::RingEntry> ring_entries::entry(marks::ParticleRing& ring, std::uint64_t index) {
    return ring.entries.with([index](Entries& entries) -> Result<marks::RingEntry> {
        if (!valid(entries, index)) return past_ring();
        return entries[index - 1];
    });
}

Result<std::uint32_t> ring_entries::entry_rgb(marks::ParticleRing& ring, std::uint64_t index) {
    return ring.entries.with([index](Entries& entries) -> Result<std::uint32_t> {
        if (!valid(entries, index)) return past_ring();
        return entries[index - 1][w::rgb];
    });
}

Status ring_entries::put_entry(marks::ParticleRing& ring, std::uint64_t index, const marks::RingEntry& e) {
    return ring.entries.with([index, &e](Entries& entries) -> Status {
        if (!valid(entries, index)) return past_ring();
        entries[index - 1] = e;
        return ok();
    });
}

Result<std::uint32_t> ring_entries::take_entry(marks::ParticleRing& ring) {
    const std::uint32_t head = ring.variables.read()->head;
    // The head is checked before the variables are opened, so a failure leaves them unchanged.
    // With head 5 whose prev is 4, the head becomes 4 and 4 is returned.
    const marks::RingEntry at_head = ZELK_TRY(entry(ring, head));
    auto vars = ring.variables.write();
    vars->head = at_head[w::prev];
    ++vars->live;
    return at_head[w::prev];
}

Status ring_entries::free_entry(marks::ParticleRing& ring, std::uint64_t index) {
    const std::uint32_t head = ring.variables.read()->head;
    const Result<std::uint32_t> new_head = ring.entries.with([&](Entries& entries) -> Result<std::uint32_t> {
        if (!valid(entries, index)) return past_ring();
        const auto i = static_cast<std::uint32_t>(index);
        marks::RingEntry& e = entries[i - 1];
        // Freeing the head needs no relinking: once its next is the head, the old head already
        // lies just before it, where free entries belong.
        if (i == head) return e[w::next];
        const std::uint32_t before = e[w::prev], after = e[w::next];
        if (!valid(entries, before) || !valid(entries, after) || !valid(entries, head)) return past_ring();
        const std::uint32_t tail = entries[head - 1][w::prev];
        if (!valid(entries, tail)) return past_ring();
        // In the circle 1 2 3 4 5 6 with head 2, freeing 3 joins 2 to 4 and then sets 3 between 1
        // and 2, giving 1 3 2 4 5 6. The head stays 2.
        entries[before - 1][w::next] = after;
        entries[after - 1][w::prev] = before;
        // In that case the unlinking has just made `before` the head's neighbour; using tail would
        // link i to itself.
        const std::uint32_t last_free = tail == i ? before : tail;  // i may have been just before the head
        entries[head - 1][w::prev] = i;
        entries[last_free - 1][w::next] = i;
        e[w::prev] = last_free;
        e[w::next] = head;
        return head;
    });
    if (!new_head.ok()) return new_head.error();
    // Reached only when the relinking succeeded, so the count and head never change for a refused
    // index.
    auto vars = ring.variables.write();
    --vars->live;
    vars->head = *new_head;
    return ok();
}

std::array<double, 3> ring_entries::placed_position(const Placement& placement, marks::ParticleRing& ring,
                                                    std::uint64_t index) {
    std::array<Value, 3> p{};
    for (std::size_t axis = 0; axis < 3; ++axis)
        p[axis] = entry_word_f32(ring_entries::or_refuse(entry(ring, index))[w::pos_x + axis]);
    std::array<double, 3> out{};
    const auto& r = placement.rotation;
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = (p[0] * Value(r[0][i]) + (p[1] * Value(r[1][i]) + p[2] * Value(r[2][i])) +
                  Value(placement.position[i]))
                     .f64();
    return out;
}

void ring_entries::move_entry(marks::ParticleRing& ring, std::uint64_t index, std::int32_t ms, float gain) {
    const Value time = ms;
    // The axis loop relies on the x, y and z words being consecutive, for position and velocity
    // alike.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const marks::RingEntry e = ring_entries::or_refuse(entry(ring, index));
        const Value moved = Value(entry_word_f32(e[w::pos_x + axis])) + Value(entry_word_f32(e[w::vel_x + axis])) * time;
        const Status set = ring_field_setter::set_f32(ring, index, static_cast<RingField>(w::pos_x + axis), moved.f32());
        if (!set.ok()) refuse(set.error().text);
    }
    const marks::RingEntry e = ring_entries::or_refuse(entry(ring, index));
    // The velocity changes after the position has used it. With vel_y 2, gain 0.5 and 4 ms, y
    // rises by 8 and vel_y becomes 4.
    const Value fall = Value(entry_word_f32(e[w::vel_y])) + Value(gain) * time;
    const Status set = ring_field_setter::set_f32(ring, index, RingField::vel_y, fall.f32());
    if (!set.ok()) refuse(set.error().text);
}

void ring_entries::refuse(std::string_view why) {
    fatal::refuse("a ring entry", why);
}

Status ring_field_setter::set_word(marks::ParticleRing& ring, std::uint64_t index, RingField field,
                                   std::uint32_t word) {
    return ring.entries.with([&](Entries& entries) -> Status {
        if (!valid(entries, index)) return past_ring();
        // The field's number is the word's position in the entry, so RingField must keep the
        // numbering of the entry layout.
        entries[index - 1][static_cast<std::size_t>(field)] = word;
        return ok();
    });
}

Status ring_field_setter::set_f32(marks::ParticleRing& ring, std::uint64_t index, RingField field, float value) {
    return set_word(ring, index, field, std::bit_cast<std::uint32_t>(value));
}

Status ring_field_setter::set_i32(marks::ParticleRing& ring, std::uint64_t index, RingField field,
                                  std::int32_t value) {
    return set_word(ring, index, field, static_cast<std::uint32_t>(value));
}

}  // namespace zelk::effects
