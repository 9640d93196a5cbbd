/*
 * Turns each drawn car's 504-byte snapshot and its model record into a 480-byte parts record.
 * car_parts checks the car handles first, then for one car at a time gets the axle values, writes
 * the flag and light bytes, and builds four wheel matrices and the car, body and drawing matrices.
 * car_frame, wheels and drawing_matrix are shared by all cars, so after the call they hold the
 * last drawn car's values, while the parts records and block words are kept per car block.
 */
#include "race/car_parts/car_parts.hpp"

#include <cmath>
#include <cstring>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::race {
namespace {

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

template <typename T>
T load(std::span<const std::uint8_t> bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

Matrix4 matrix_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    Matrix4 m;
    std::memcpy(m.m.data(), bytes.data() + at, 64);
    return m;
}
template <std::size_t N>
Matrix4 matrix_at(const Image<N>& image, std::size_t at) {
    return matrix_at(image.bytes(at, 64), 0);
}
template <std::size_t N>
void put_matrix(Image<N>& image, std::size_t at, const Matrix4& m) {
    image.put_bytes(at, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(m.m.data()), 64));
}
void put_matrix(std::span<std::uint8_t> bytes, std::size_t at, const Matrix4& m) {
    std::memcpy(bytes.data() + at, m.m.data(), 64);
}

Matrix4 identity() {
    Matrix4 m;
    m.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return m;
}
Matrix4 translation(float x, float y, float z) {
    Matrix4 m = identity();
    m.at(3, 0) = x;
    m.at(3, 1) = y;
    m.at(3, 2) = z;
    return m;
}
Matrix4 product(const Matrix4& a, const Matrix4& b) {
    Matrix4 out, scratch = identity();
    compose_matrices(out, a, b, scratch);
    return out;
}

// The sine and cosine of a 4,096-step table angle.
std::array<float, 2> sine_cosine(std::span<const std::uint8_t> engine, std::uint32_t step) {
    // The table size is checked on each call because the payload view is made from a bare pointer.
    if (engine.size() < engine_tables::payload_size) panic("the car parts drawn without the engine tables");
    const engine_tables::Payload sines(engine.data(), engine_tables::payload_size);
    // 1,024 steps are a quarter of the 4,096-step turn, so the sine entry that far ahead is the
    // cosine.
    return {engine_tables::sine_entry(sines, step), engine_tables::sine_entry(sines, step + 1024)};
}

}  // namespace

Result<AxleValues> axle_values(std::span<const std::uint8_t> model) {
    // Words are widened to 64 bits so that adding 195 or negating the lowest 32-bit value cannot
    // overflow before axle_scale checks the range.
    const auto word = [&](std::size_t at) { return std::int64_t{load<std::int32_t>(model, at)}; };
    AxleValues axles{};
    axles.half_track = ZELK_TRY(axle_scale(word(52) + 195));
    axles.front = ZELK_TRY(axle_scale(word(44)));
    axles.rear = ZELK_TRY(axle_scale(-word(48)));
    // The subtraction is done unsigned so that it wraps instead of overflowing. A model word of
    // 700 scales to 45,875 and gives height 0.
    axles.height = static_cast<std::int32_t>(static_cast<std::uint32_t>(ZELK_TRY(axle_scale(word(56)))) - 45875u);
    // The result is dropped, but a word at byte 60 outside the scaling range still refuses the
    // model.
    ZELK_TRY(axle_scale(word(60)));
    return axles;
}

namespace {

// Fields 448 to 476 of the parts record from the snapshot, the masks and the light level.
void write_part_bytes(std::span<const std::uint8_t> snapshot, const CarPartsInputs& in, std::span<std::uint8_t> record,
                      CarBlockWords& block) {
    // Byte 500 masks the shown bytes, c, u and the block's mask. When it is 0 they are all 0 and
    // the light bits are off too.
    const std::uint8_t r = snapshot[500];
    const std::uint8_t s0 = snapshot[494], s1 = snapshot[495], s2 = snapshot[496], s3 = snapshot[497];
    const std::uint8_t t2 = s2 ^ 1, t3 = s3 ^ 1;
    const std::uint8_t a = load<std::uint32_t>(snapshot, 464) != 0 ? 1 : 0;
    const std::uint8_t b = load<std::int32_t>(snapshot, 360) == -1 ? 1 : 0;
    const auto c = static_cast<std::uint8_t>(in.masks[0] & r);
    const auto u = static_cast<std::uint8_t>(static_cast<std::uint8_t>(~snapshot[498]) & (in.masks[1] & r));

    float light = load<float>(snapshot, 352);
    // Written as a negated comparison so that a NaN light level also becomes the floor.
    if (!(light >= in.light_floor)) light = in.light_floor;
    const std::array<std::uint8_t, 4> shown{static_cast<std::uint8_t>((s0 ^ 0xFF) & r), static_cast<std::uint8_t>((s1 ^ 0xFF) & r),
                                            static_cast<std::uint8_t>(t2 & r), static_cast<std::uint8_t>(t3 & r)};
    const std::uint32_t m0 = shown[0], m1 = shown[1];
    // With r, m0 and m1 all 1 the sum is 2. Without flag 0x200, g becomes 8 and the light bits 8 *
    // 32 = 256; with the flag and u = 1, g is (3 * 4) | 2 = 14 and the bits are 448.
    std::uint32_t g = (m0 + m1) % 256;
    if ((load<std::uint32_t>(snapshot, 344) & 0x200) != 0)
        g = (((u + m0 + m1) % 256) * 4) | (std::uint32_t{u} * 2);
    else
        g = (g * 4) % 256;
    const float limit_value = load<float>(snapshot, 348);
    // The negated comparison makes a NaN at byte 348 count as below the limit.
    const bool lit = r != 0 && !(limit_value >= in.light_limit);
    const std::uint32_t light_bits = lit ? g * 32 : 0;
    const std::uint32_t kind = load<std::uint32_t>(snapshot, 332);
    const std::uint32_t lamps = kind == 2 || kind == 3 ? 1 : 0;

    std::memcpy(record.data() + 448, &light, 4);
    std::memcpy(record.data() + 452, &lamps, 4);
    std::memcpy(record.data() + 456, &light_bits, 4);
    std::memcpy(record.data() + 460, shown.data(), 4);
    const std::array<std::uint8_t, 6> pairs{static_cast<std::uint8_t>(t2 & a), static_cast<std::uint8_t>(t3 & a),
                                            static_cast<std::uint8_t>(t2 & b), static_cast<std::uint8_t>(t3 & b),
                                            static_cast<std::uint8_t>(t2 & c), static_cast<std::uint8_t>(t3 & c)};
    std::memcpy(record.data() + 464, pairs.data(), 6);
    // The multiplications copy the byte u into four and then two bytes, filling bytes 470 to 475
    // of the record with the same value.
    const std::uint32_t u4 = u * 0x01010101u;
    const auto u2 = static_cast<std::uint16_t>(u * 0x0101u);
    std::memcpy(record.data() + 470, &u4, 4);
    std::memcpy(record.data() + 474, &u2, 2);
    record[476] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(~snapshot[499]) & a);
    block.mask = in.masks[1] & r;
    block.steering = load<std::uint16_t>(snapshot, 470);
}

}  // namespace

Result<std::int32_t> axle_scale(std::int64_t v) {
    // The bounds are the widest whose result fits 32 bits: -32,768,000 gives exactly -2^31, while
    // 32,768,000 would give 2^31, one too many.
    if (v < -32768000 || v > 32767999) return refused(axle_scaling_faults);
    return static_cast<std::int32_t>(v * 65536 / 1000);
}

Status car_parts(const CarPartsInputs& in, CarPartsOutputs& out) {
    if (in.car_count == 0 || in.car_count > 8) return refused(no_race_cars);
    // All handles are checked before the first car is worked on, so a zero handle refuses the call
    // with no output written.
    for (std::uint32_t i = 0; i < in.car_count; ++i) {
        const std::uint32_t place = in.car_places[i];
        if (place == 0) return refused(no_race_cars);
        // The low three bits of a handle are the block number, so 0xCB000005 names block 5; the
        // other 29 bits must match.
        if ((place & 0xFFFFFFF8u) != 0xCB000000u)
            host_hooks::report_refused("race::blocks_store::block_of", "a car block's handle that names none");
    }
    // The size is tested first, which keeps the read of byte 502 inside the span.
    const bool snapshots_absent = in.snapshots.size() < 8 * snapshot_size || in.snapshots[502] == 2;
    for (std::uint32_t i = 0; i < in.car_count; ++i) {
        const std::uint32_t k = in.car_places[i] & 7;
        if (snapshots_absent) return refused(snapshot_outside_drawing);
        const auto snapshot = in.snapshots.subspan(k * snapshot_size, snapshot_size);
        // A car whose byte 492 is 0 is passed over, and its parts record and block words keep
        // their earlier contents.
        if (snapshot[492] == 0) continue;
        const std::uint32_t model = load<std::uint32_t>(snapshot, 328);
        // The model number is bounded before it is used in the size product and the offset.
        if (model > 33 || in.models.size() < (model + 1) * model_record_size) return refused(model_past_records);
        const AxleValues axles = ZELK_TRY(axle_values(in.models.subspan(model * model_record_size, model_record_size)));

        const auto record = out.parts.subspan(k * parts_record_size, parts_record_size);
        // The checks that can refuse a car lie above this call, so a refused car's own record is
        // not half written.
        write_part_bytes(snapshot, in, record, out.blocks[k]);

        const Matrix4 car = matrix_at(snapshot, 0);
        put_matrix(out.car_frame, 0, car);
        std::uint32_t steering = load<std::uint16_t>(snapshot, 470);
        const std::uint32_t front_turn = load<std::uint32_t>(snapshot, 312), rear_turn = load<std::uint32_t>(snapshot, 316);
        const auto x = static_cast<float>(axles.half_track);
        const struct {
            float x;
            std::int32_t z;
            std::uint32_t turn;
        } wheels[4] = {{-x, axles.front, front_turn}, {x, axles.front, front_turn}, {-x, axles.rear, rear_turn},
                       {x, axles.rear, rear_turn}};
        // The matrices are chained in a fixed order: the axle point goes to the origin, the wheel
        // is spun about x and steered about y, then it is moved back out. The last move takes its
        // height from the snapshot word of this wheel, not from the axle height.
        for (std::uint32_t w = 0; w < 4; ++w) {
            if (w == 2) steering = 0;  // the rear wheels never steer
            const auto z = static_cast<float>(wheels[w].z);
            const Matrix4 to_axle = translation(-wheels[w].x, -static_cast<float>(axles.height), -z);
            // The low 16 bits of the turn are one full circle, so dividing by 16 gives a table
            // step: 0x4000 becomes step 1,024, a quarter turn.
            const auto [s, c] = sine_cosine(in.engine, (wheels[w].turn & 0xFFFF) / 16);
            Matrix4 spin = identity();
            spin.at(1, 1) = c;
            spin.at(1, 2) = s;
            spin.at(2, 1) = -s;
            spin.at(2, 2) = c;
            const Matrix4 spun = product(to_axle, spin);
            put_matrix(out.car_frame, 128, spun);
            const auto [ss, sc] = sine_cosine(in.engine, (steering >> 4) & 0xFFF);
            Matrix4 steer = identity();
            steer.at(0, 0) = sc;
            steer.at(0, 2) = -ss;
            steer.at(2, 0) = ss;
            steer.at(2, 2) = sc;
            const Matrix4 steered = product(spun, steer);
            put_matrix(out.car_frame, 192, steered);
            const float height = static_cast<float>(load<std::int32_t>(snapshot, 224 + 4 * w));
            put_matrix(out.wheels, 272 + 64 * w, product(steered, translation(wheels[w].x, height, z)));
        }
        // The wheel matrices fill bytes 272 to 527, so the body matrix at 208 is an input that
        // this function reads and leaves alone.
        const Matrix4 body = matrix_at(out.wheels, 208);
        out.drawing_matrix = product(car, body);
        // The four wheel matrices take the record's first 256 bytes, followed by car, body and
        // drawing matrix up to 448, where the part bytes begin.
        std::memcpy(record.data(), out.wheels.bytes(272, 256).data(), 256);
        put_matrix(record, 256, car);
        put_matrix(record, 320, body);
        put_matrix(record, 384, out.drawing_matrix);
    }
    return ok();
}

}  // namespace zelk::race
