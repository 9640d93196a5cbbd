/*
 * Reads and writes single settings through descriptors, which lead to a car block field, a word or
 * a pair of accessor calls. A car field made of a flag and a value is seen from outside as one
 * number, with reserved numbers for the flag's special states.
 */
#include "race/settings/field_descriptor.hpp"

#include <string>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/car_places.hpp"

namespace zelk::race::settings_copy {

namespace {

// An Optional field reserves the first number and a ThreeState field both, so they cannot be kept
// there as ordinary values.
constexpr std::uint32_t absent = 0xFFFFFFFFu;     // -1
constexpr std::uint32_t state_one = 0xFFFFFFFEu;  // -2

// The car's block under the car blocks' write borrow for the call.
template <typename F>
auto with_car(const Descriptor& descriptor, Session& session, F&& fn) {
    if (descriptor.car >= blocks::car_count)
        panic("a car index past the eight in a setting: " + std::to_string(descriptor.car));
    // The write borrow lasts until fn returns, so fn must not open the car blocks again itself.
    auto cars = session::car_blocks_mut(session);
    physics::CarRef car(cars->data() + descriptor.car * blocks::car_size);
    return fn(car, descriptor.field);
}

}  // namespace

std::uint32_t get_field(const Descriptor& descriptor, Session& session) {
    switch (descriptor.tag) {
    case Descriptor::Tag::CarBlock:
        return with_car(descriptor, session, [](physics::CarRef car, const CarField& f) -> std::uint32_t {
            switch (f.kind) {
            case FieldKind::Byte: return car.u8(f.offset);
            // Just the low byte of the flag word counts: 0x100 reads as absent.
            case FieldKind::Optional: return (car.u32(f.offset) & 0xFF) != 0 ? car.u32(f.offset + 4) : absent;
            case FieldKind::ThreeState: {
                const std::uint32_t state = car.u32(f.offset);
                return state == 0 ? absent : state == 1 ? state_one : car.u32(f.offset + 4);
            }
            default: return car.u32(f.offset);
            }
        });
    case Descriptor::Tag::Word:
    case Descriptor::Tag::OtherWord: return *descriptor.word(session);
    case Descriptor::Tag::Accessors: return descriptor.get(session);
    case Descriptor::Tag::End: break;
    }
    return 0;
}

void set_field(const Descriptor& descriptor, Session& session, std::uint32_t value) {
    switch (descriptor.tag) {
    case Descriptor::Tag::CarBlock:
        with_car(descriptor, session, [value](physics::CarRef car, const CarField& f) {
            switch (f.kind) {
            // Any value but 0 is stored as 1, so a written 5 reads back as 1.
            case FieldKind::Byte: car.set_u8(f.offset, value != 0 ? 1 : 0); break;
            case FieldKind::Optional:
                car.set_u32(f.offset, value != absent ? 1 : 0);
                car.set_u32(f.offset + 4, value);
                break;
            case FieldKind::ThreeState:
                // 7 is stored as state 2 with 7 after it, 0xFFFFFFFE as state 1 and 0xFFFFFFFF as
                // state 0; get_field ignores the value word in states 0 and 1.
                car.set_u32(f.offset, value == absent ? 0 : value == state_one ? 1 : 2);
                car.set_u32(f.offset + 4, value);
                break;
            default: car.set_u32(f.offset, value);
            }
            return 0;
        });
        break;
    case Descriptor::Tag::Word:
    case Descriptor::Tag::OtherWord: *descriptor.word(session) = value; break;
    case Descriptor::Tag::Accessors: descriptor.set(session, value); break;
    case Descriptor::Tag::End: break;
    }
}

void apply_settings(std::span<const SettingEntry> list, Session& session) {
    for (const SettingEntry& entry : list) {
        // An End entry stops the list early but is not required. Entries go in order, so the last
        // one for a field wins.
        if (entry.descriptor.tag == Descriptor::Tag::End) return;
        set_field(entry.descriptor, session, entry.value);
    }
}

std::vector<SettingEntry> repair_list(std::uint64_t car) {
    // The damage and wear words in the list's own order.
    constexpr std::array<std::size_t, 43> wear = {552, 556, 640, 560, 564, 672, 568, 572, 692, 724, 704,
                                                   668, 612, 636, 576, 584, 588, 592, 596, 600, 604, 608,
                                                   616, 620, 624, 628, 632, 644, 648, 652, 656, 660, 664,
                                                   676, 680, 684, 688, 696, 700, 708, 712, 716, 720};
    std::vector<SettingEntry> list;
    const auto add = [&](FieldKind kind, std::size_t offset, std::uint32_t value) {
        Descriptor d;
        d.tag = Descriptor::Tag::CarBlock;
        d.car = car;
        d.field = {kind, offset};
        list.push_back({d, value});
    };
    // Word2 and Word0 take the default branch of set_field, a plain word store.
    for (std::size_t offset : wear) add(FieldKind::Word2, offset, 0);
    for (std::size_t offset = 80; offset < 112; offset += 4) add(FieldKind::Word2, offset, 0);
    // Being a plain word, 524 receives 0xFFFFFFFF itself and no flag is written.
    add(FieldKind::Word0, 524, absent);
    return list;
}

}  // namespace zelk::race::settings_copy
