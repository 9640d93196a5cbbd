#include "drive/replay_state.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "drive/car_fields.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/word_forms.hpp"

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

namespace {

// Where a record word's field lives in the car block: (record byte, block byte, count, kind).
// Words go one for one; a byte field is a record word of its own; the tyre choice and the out
// state are a tag and a value in the block and one word in the record (-1 absent; -1, -2 or the
// value). Car 0's camera bytes are written from the block's first eight bytes, where the replay
// cameras keep them over the tyre choice, and not read back: the tyre choice owns those bytes
// then. The record words no field is named for carry the block word at their own offset when no
// named field claims those block bytes and they are not the camera's, and are 0 otherwise.
enum class Kind : std::uint8_t { none, word, camera, byte, optional, three_state };
struct FieldRun {
    std::uint16_t record, block, count;
    Kind kind;
};
constexpr FieldRun field_runs[] = {
    {0, 0, 2, Kind::camera},       // car 0's packed camera bytes
    {8, 24, 1, Kind::word},        // alive ti: the step clock
    {12, 40, 1, Kind::word},       // the false start's hold
    {20, 36, 1, Kind::word},       // alive tr: the start timer
    {24, 3366, 1, Kind::byte},     // in gear before the start
    {32, 44, 3, Kind::word},       // b bal 1, carnum1, set g 1
    {44, 0, 1, Kind::optional},    // tyret 1: the tyres
    {48, 56, 2, Kind::word},       // set h 1, set s 1
    {56, 3392, 1, Kind::byte},     // autom 1: the gearbox kind
    {60, 64, 1, Kind::word},       // ste s 1
    {64, 148, 1, Kind::word},      // the split points counted
    {68, 72, 1, Kind::word},       // car1digs
    {72, 3360, 6, Kind::byte},     // win1 brk .. win6 brk: the part flags
    {96, 76, 1, Kind::word},       // the ground's bump factor the next probe takes
    {100, 80, 8, Kind::word},      // oct 0 .. oct 7
    {132, 3367, 1, Kind::byte},    // car1 hed: lights on
    {136, 112, 2, Kind::word},     // timetake, car1.TLF
    {144, 120, 7, Kind::word},     // cur seg .. race fin
    {176, 8, 1, Kind::three_state},  // the out state
    {180, 152, 16, Kind::word},    // the orientation: the sixteen words the replay step keeps
    {308, 216, 3, Kind::word},     // the position
    {384, 292, 4, Kind::word},     // zspddif, rotspd x, y, z
    {408, 312, 3, Kind::word},     // the velocity x, y, z
    {420, 324, 1, Kind::word},     // xspddif
    {428, 332, 1, Kind::word},     // zcarspd
    {440, 336, 2, Kind::word},     // fwhlspd, rwhlspd
    {468, 364, 2, Kind::word},     // car1 gea, car1revs
    {512, 408, 3, Kind::word},     // yrotspd, wantyrotspd, steeringpul
    {532, 428, 3, Kind::word},     // rotspdpowr, rotspdspin, rotspdhbrk
    {544, 440, 1, Kind::word},     // c1overbt
    {576, 460, 2, Kind::word},     // ambrgbc1, car1shad
    {604, 3394, 1, Kind::byte},    // driver
    {616, 480, 6, Kind::word},     // tctime .. nextoffc
    {640, 504, 1, Kind::word},     // wetns
    {648, 508, 1, Kind::word},     // skidamt
    {664, 524, 1, Kind::word},     // cpleft
    {672, 528, 85, Kind::word},    // wear, temperatures and damage, then 140 bytes as they stand
    {1012, 868, 6, Kind::word},    // engpower .. steerpull
    {1036, 3375, 10, Kind::byte},  // elecoff .. dropgear
    {1076, 892, 11, Kind::word},   // gearbits, actsh1 .. actsh
    {1124, 940, 5, Kind::word},    // pelkoeax .. car1 ebs
    {1536, 1352, 4, Kind::word},   // susp 1 .. susp 4
    {1568, 1384, 2, Kind::word},   // bloffstx, bloffstz
    {1592, 1408, 6, Kind::word},   // car1 acc .. usteerangle
    {1620, 1436, 3, Kind::word},   // arcadepo, numccbhn, firstcom
    {1644, 3385, 1, Kind::byte},   // addedfir: pace placed
};

// The camera's words of the block, from the camera view to the shake-off byte (the view and the
// switch to the next, the camera's place, angles, offset turns and zoom, the shake and the camera's
// probe hints). A replay carries the players' camera wishes in their place (car 0's camera
// bytes), a play-back takes its views from those and does not act on the camera key, so the
// record keeps none of them: a recording whose player changed the view plays back the same.
constexpr std::size_t camera_words = car::camera_view, camera_words_end = 1572;

std::size_t width_of(Kind kind) {
    switch (kind) {
        case Kind::none: return 0;
        case Kind::word:
        case Kind::camera: return 4;
        case Kind::byte: return 1;
        case Kind::optional:
        case Kind::three_state: return 8;
    }
    return 0;
}

// A record word's home in the block.
struct Home {
    std::size_t block = 0;
    Kind kind = Kind::none;
};
using Homes = std::array<Home, car_record_size / 4>;

Homes make_homes() {
    Homes homes{};
    std::array<bool, blocks::car_size> claimed{};
    for (const FieldRun& run : field_runs) {
        const std::size_t step = run.kind == Kind::byte ? 1 : 4;
        for (std::size_t k = 0; k < run.count; ++k) {
            homes[run.record / 4 + k] = {run.block + k * step, run.kind};
            for (std::size_t b = 0; b < width_of(run.kind); ++b) claimed[run.block + k * step + b] = true;
        }
    }
    for (std::size_t w = 0; w < homes.size(); ++w) {
        const std::size_t at = 4 * w;
        const bool camera = at >= camera_words && at < camera_words_end;
        if (homes[w].kind == Kind::none && !camera && !claimed[at] && !claimed[at + 1] && !claimed[at + 2] &&
            !claimed[at + 3])
            homes[w] = {at, Kind::word};
    }
    return homes;
}

const Homes& homes() {
    static const Homes table = make_homes();
    return table;
}

std::uint32_t block_value(ImageCRef<blocks::car_size> car, const Home& home) {
    switch (home.kind) {
        case Kind::none: return 0;
        case Kind::word:
        case Kind::camera: return car.u32(home.block);
        case Kind::byte: return car.u8(home.block);
        case Kind::optional: return OptionalWord{car.u32(home.block), car.u32(home.block + 4)}.word();
        case Kind::three_state: return ThreeStateWord{car.u32(home.block), car.u32(home.block + 4)}.word();
    }
    return 0;
}

void put_block_value(ImageRef<blocks::car_size> car, const Home& home, std::uint32_t value) {
    switch (home.kind) {
        case Kind::none:
        case Kind::camera: return;
        case Kind::word: car.set_u32(home.block, value); return;
        case Kind::byte: car.set_u8(home.block, static_cast<std::uint8_t>(value)); return;
        case Kind::optional: {
            const OptionalWord w = OptionalWord::of(value);
            car.set_u32(home.block, w.tag);
            car.set_u32(home.block + 4, w.value);
            return;
        }
        case Kind::three_state: {
            const ThreeStateWord w = ThreeStateWord::of(value);
            car.set_u32(home.block, w.tag);
            car.set_u32(home.block + 4, w.value);
            return;
        }
    }
}

}  // namespace

void write_car(ImageCRef<blocks::car_size> car, std::span<std::uint8_t, car_record_size> out) {
    for (std::size_t at = 0; at < car_record_size; at += 4) {
        const std::uint32_t w = written(form_of(at), block_value(car, homes()[at / 4]));
        std::memcpy(out.data() + at, &w, 4);
    }
}

void read_car(std::span<const std::uint8_t, car_record_size> record, ImageRef<blocks::car_size> car) {
    for (std::size_t at = 0; at < car_record_size; at += 4) {
        const Home home = homes()[at / 4];
        if (home.kind == Kind::none || form_of(at) == Form::dropped) continue;
        std::uint32_t w = 0;
        std::memcpy(&w, record.data() + at, 4);
        put_block_value(car, home, read_back(form_of(at), w, 0));
    }
}

std::optional<std::size_t> block_of_record(std::size_t record_at) {
    const Home home = homes()[record_at / 4];
    if (home.kind != Kind::word) return std::nullopt;
    return home.block;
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
