#include "drive/replay_state.hpp"

#include <algorithm>
#include <cstring>

#include "zelk/base/error.hpp"

namespace zelk::drive::replay_state {
namespace {

// How one record word is written and read back.
enum class Form : std::uint8_t {
    plain,
    flag,       // 0 or 1; read back, non-zero is 1
    low_flag,   // only bit 0 kept
    dropped,    // written 0, ignored when read
    three_56,   // 0, 1, 2; read: 0 -> 0, 2 -> 2, else 1
    three_604,  // 0, 1, 2; read: 0 -> 0, 1 -> 1, else 2
    three_568,  // states 0, 1, 2 as 1, -1, 0
    three_644,  // states 0, 1, 2 as 0, 1, -1
};

Form form_of(std::size_t at) {
    const auto in = [at](std::size_t from, std::size_t to) { return at >= from && at <= to; };
    if (in(244, 307) || in(400, 403) || in(432, 439)) return Form::dropped;
    if (in(72, 84) || in(1036, 1048)) return Form::low_flag;
    if (at == 24 || in(88, 92) || at == 132 || at == 564 || at == 572 || in(584, 596) || at == 668 ||
        in(1052, 1072) || at == 1644)
        return Form::flag;
    switch (at) {
        case 56: return Form::three_56;
        case 604: return Form::three_604;
        case 568: return Form::three_568;
        case 644: return Form::three_644;
        default: return Form::plain;
    }
}

std::uint32_t written(Form form, std::uint32_t v) {
    switch (form) {
        case Form::plain: return v;
        case Form::flag: return v != 0 ? 1 : 0;
        case Form::low_flag: return v & 1;
        case Form::dropped: return 0;
        case Form::three_56:
        case Form::three_604: return v;
        case Form::three_568: return v == 0 ? 1 : v == 1 ? 0xFFFFFFFF : 0;
        case Form::three_644: return v == 0 ? 0 : v == 1 ? 1 : 0xFFFFFFFF;
    }
    return v;
}

std::uint32_t read_back(Form form, std::uint32_t w, std::uint32_t kept) {
    switch (form) {
        case Form::plain: return w;
        case Form::flag:
        case Form::low_flag: return w != 0 ? 1 : 0;
        case Form::dropped: return kept;
        case Form::three_56: return w == 0 ? 0 : w == 2 ? 2 : 1;
        case Form::three_604: return w == 0 ? 0 : w == 1 ? 1 : 2;
        case Form::three_568: return w == 1 ? 0 : w == 0xFFFFFFFF ? 1 : 2;
        case Form::three_644: return w == 0 ? 0 : w == 1 ? 1 : 2;
    }
    return w;
}

bool race_word_zeroed(std::size_t word) {
    return word == 32 || (word >= 75 && word <= 77) || (word >= 177 && word <= 180) || (word >= 193 && word <= 196);
}

std::size_t record_size(StoreRecord kind) {
    return kind == StoreRecord::place ? place_record_size : race_record_size;
}

void check_room(std::size_t buffer, std::size_t offset, std::size_t size) {
    if (offset > buffer || size > buffer - offset) panic("a replay record past its buffer");
}

}  // namespace

void write_car(ImageCRef<blocks::car_size> car, std::span<std::uint8_t, car_record_size> out) {
    for (std::size_t at = 0; at < car_record_size; at += 4) {
        const std::uint32_t w = written(form_of(at), car.u32(at));
        std::memcpy(out.data() + at, &w, 4);
    }
}

void read_car(std::span<const std::uint8_t, car_record_size> record, ImageRef<blocks::car_size> car) {
    for (std::size_t at = 0; at < car_record_size; at += 4) {
        std::uint32_t w = 0;
        std::memcpy(&w, record.data() + at, 4);
        car.set_u32(at, read_back(form_of(at), w, car.u32(at)));
    }
}

Image<car_record_size> car_record(ImageCRef<blocks::car_size> car) {
    Image<car_record_size> record;
    write_car(car, record.all_mut());
    return record;
}

void write_store_record(std::span<std::uint8_t> buffer, std::size_t offset, StoreRecord kind,
                        std::span<const std::uint8_t> record) {
    const std::size_t size = record_size(kind);
    check_room(buffer.size(), offset, size);
    check_room(record.size(), 0, size);
    std::memcpy(buffer.data() + offset, record.data(), size);
    if (kind == StoreRecord::race)
        for (std::size_t word = 0; word < size / 4; ++word)
            if (race_word_zeroed(word)) std::memset(buffer.data() + offset + 4 * word, 0, 4);
}

void read_store_record(std::span<const std::uint8_t> buffer, std::size_t offset, StoreRecord kind,
                       std::span<std::uint8_t> record) {
    const std::size_t size = record_size(kind);
    check_room(buffer.size(), offset, size);
    check_room(record.size(), 0, size);
    for (std::size_t word = 0; word < size / 4; ++word)
        if (kind != StoreRecord::race || !race_word_zeroed(word))
            std::memcpy(record.data() + 4 * word, buffer.data() + offset + 4 * word, 4);
}

std::vector<std::uint8_t> take_starting_state(std::array<ImageCRef<blocks::car_size>, 4> cars,
                                              std::span<const std::uint8_t> place_records,
                                              std::span<const std::uint8_t> race_record) {
    std::vector<std::uint8_t> state(kept_state_size, 0);
    for (std::size_t c = 0; c < 4; ++c)
        write_car(cars[c], std::span<std::uint8_t, car_record_size>(state.data() + c * car_record_size, car_record_size));
    for (std::size_t i = 0; i < 8; ++i)
        write_store_record(state, places_at + place_record_size * i, StoreRecord::place,
                           place_records.subspan(place_record_size * i, place_record_size));
    write_store_record(state, race_record_at, StoreRecord::race, race_record);
    if (state.size() != kept_state_size) panic("the starting state's size");
    state.resize(starting_state_size, 0);
    return state;
}

}  // namespace zelk::drive::replay_state
