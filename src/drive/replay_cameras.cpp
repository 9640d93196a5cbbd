/*
 * Turns each car's camera wish into a camera mode and hands the players' option bits to the cars
 * on view. A wish is looked up in the replay work; the result is either a mode, taken when it
 * differs from the car's present one, or a class code, for which a random record of that class is
 * drawn. The change blocks carry over from step to step and limit how often a class is drawn
 * again. The view switches are filled in last, so a refused wish leaves them unset.
 */
#include "drive/replay_cameras.hpp"
#include "zelk/base/math/random.hpp"

#include <cstring>

namespace zelk::drive {
namespace {

Error camera_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// '#' accepts any class but 0, '$' only class 1, and the remaining code, '%', only class 2.
bool class_fits(std::uint32_t code, std::uint32_t record_class) {
    switch (code) {
        case '#': return record_class != 0;
        case '$': return record_class == 1;
        default: return record_class == 2;
    }
}

// The step clock is stamped with the mode, so camera_690 tells at which step the car's camera last
// changed.
void take_camera(CarCamera& car, std::uint32_t mode) {
    car.pending_2 = mode;
    car.camera_flag = 0;
    car.camera_690 = car.step_clock;
}

Status choose_camera(const ReplayCameraInputs& in, std::uint32_t code, CarCamera& car, std::uint32_t& random,
                     const std::function<void()>& wait_for_turn) {
    // The draw below repeats until a record fits, so without one fitting record it would never
    // end.
    bool any = false;
    for (std::uint32_t c : in.camera_classes) any = any || class_fits(code, c);
    if (!any) return camera_refused(no_camera_mode);
    std::uint32_t index = 0;
    do {
        if (wait_for_turn) wait_for_turn();
        random = math::step_random_word(random);
        // Scales the 32-bit word to an index of 0 to 51: 0x80000000 gives 26.
        index = static_cast<std::uint32_t>((std::uint64_t{random} * 52) >> 32);
    } while (!class_fits(code, in.camera_classes[index]));
    // Both tests mean a kind of 23 or more, and car 1 counts only when there is not exactly one
    // player. Mode 4 is taken here without a class test of its own.
    if ((index == 2 || index == 3) && (in.car0_kind > 22 || (in.players != 1 && in.car1_kind >= 23))) index = 4;
    take_camera(car, index);
    return ok();
}

void hand_option_bits(const ReplayCameraInputs& in, std::span<CarCamera, 8> cars) {
    const std::uint32_t code = in.camera_bytes[5] | in.camera_bytes[6] << 8 | in.camera_bytes[7] << 16;
    const std::array<std::uint32_t, 2> kind = in.camera_kind ? in.camera_kind(code) : std::array<std::uint32_t, 2>{0, 0};
    const std::uint32_t first = in.players_car_word & 0xFFFF, second = in.players_car_word >> 16;
    if (kind[0] == 1 && kind[1] != 0) {
        if (first <= 7) cars[first].option_bits = in.option_h;
        if (second <= 7) cars[second].option_bits = in.option_m;
        return;
    }
    if (kind[0] == 2) {
        for (std::uint32_t view = 1; view <= std::min<std::uint32_t>(in.views, 4); ++view) {
            // Views 3 and 4 follow the offset: with an offset of 0 they show cars 2 and 3. The
            // range test must precede the shift by the car number.
            const std::uint32_t car = view == 1 ? first : view == 2 ? second : view - 1 + in.further_offset;
            if (car <= 7 && ((in.taking_part >> car) & 1) != 0) cars[car].option_bits = in.option_h;
        }
        return;
    }
    cars[0].option_bits = in.option_h;
    cars[1].option_bits = in.option_m;
}

}  // namespace

Status replay_cameras(ReplayWork& work, const ReplayCameraInputs& in, std::span<CarCamera, 8> cars,
                      std::uint32_t& random, const std::function<void()>& wait_for_turn, ReplayCameraWords& words) {
    std::memcpy(words.cameras.data(), in.camera_bytes.data(), 8);
    const std::uint32_t last = in.four_car != 0 ? 7 : 1;
    static constexpr std::array<std::size_t, 4> wish_bytes{0, 1, 6, 7};
    for (std::uint32_t i = 0; i <= last; ++i) {
        const std::uint32_t wish = i < 4 ? in.camera_bytes[wish_bytes[i]] : in.later_wishes[i - 4];
        std::uint32_t code = 0;
        // Wishes 47 and 48 lie past the table and read the change blocks of cars 0 and 1 as their
        // code.
        if (wish <= 46) code = work.wishes[wish];
        else if (wish <= 48) code = work.change_blocks[wish - 47];
        else return camera_refused(wish_past_work);
        std::uint32_t& change = i < 4 ? work.change_blocks[i] : work.later_change_blocks[i - 4];
        CarCamera& car = cars[i];
        if (code >= '#' && code <= '%') {
            // The difference is unsigned. After a change at block 10, block 12 keeps the camera
            // and block 13 draws again; a jump back to block 4 wraps to a huge difference and
            // draws at once.
            if (in.block - change < 3) continue;
            change = in.block;
            ZELK_TRY(choose_camera(in, code, car, random, wait_for_turn));
        } else if (code != car.pending_2) {
            car.pending_1 = code;
            take_camera(car, code);
            // Clearing the change block lets a later class wish draw at once from block 3 on.
            change = 0;
        }
    }
    hand_option_bits(in, cars);
    words.view_1_on = in.camera_bytes[2];
    words.view_2_on = in.camera_bytes[3];
    words.after_credits = in.camera_bytes[4];
    words.view_switch = in.camera_bytes[5];
    return ok();
}

}  // namespace zelk::drive
