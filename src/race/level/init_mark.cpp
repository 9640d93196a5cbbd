/*
 * Fills the marks settings record for the cars of a race, and on the way out of the level checks
 * that record's car count before the marks' lists are given back. init_mark_step first gathers and
 * checks the count, the car handles and the models, and only then starts its own writes to the
 * record, so a refused race does not leave it half filled. Both steps hold a LogSwitchOff for
 * their whole run.
 */
#include "race/level/init_mark.hpp"

#include <algorithm>
#include <array>

#include "effects/lines.hpp"
#include "effects/stage_surface.hpp"
#include "logfile/game_log.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/car_model_table.hpp"

namespace zelk::race {
namespace {

namespace ms = marks_settings;

constexpr std::size_t car_model_word = 48;
constexpr std::size_t mark_kind_row = 4;
constexpr std::int32_t last_sized_model = 22;  // the model records of the marks' sizes

// Car 0 gets slot 90, car 1 slot 110 and car 7 slot 230; the body slot written beside it lies ten
// lower, so 80 for car 0.
constexpr std::uint32_t car_object_slot(std::uint32_t car) {
    return 90 + 20 * car;
}

// The game log's switch off for the step's life, given back however the step ends.
class LogSwitchOff {
  public:
    // Keeps the state it found, so a log that was already off stays off afterwards.
    LogSwitchOff() : was_(logfile::log_enabled()) { logfile::set_log_enabled(false); }
    ~LogSwitchOff() { logfile::set_log_enabled(was_); }
    // A copy would give the switch back a second time, so copying is ruled out.
    LogSwitchOff(const LogSwitchOff&) = delete;
    LogSwitchOff& operator=(const LogSwitchOff&) = delete;

  private:
    bool was_;
};

// The car number of each of the first count car places: an empty place is refused, a word that is
// no car handle ends the program through the refusal path.
Result<std::array<std::uint32_t, 8>> placed_cars(Session& session, std::uint32_t count) {
    std::array<std::uint32_t, 8> cars{};
    auto store = blocks_store::blocks_store_ref(session);
    for (std::uint32_t place = 0; place < count; ++place) {
        // A place that gives no word is read as 0, which then goes through the same two checks as
        // a stored word.
        const std::uint32_t word = blocks_store::place_word(store.image(), place).value_or(0);
        if (word == blocks_store::no_car) return Error::bad_input(std::string(init_mark_no_car));
        cars[place] = blocks_store::checked_handle_car(word);
    }
    return cars;
}

// The model must already lie within the model table: a negative one would turn into a huge offset
// in the cast below. init_mark_step clamps it to 0..22 before the call.
void write_car_part(ImageRef<ms::size> record, std::uint32_t car, std::uint32_t object_slot,
                    ImageCRef<blocks::CarModels::size> models, std::int32_t model) {
    const std::size_t part = ms::car_part(car);
    const std::size_t model_record = static_cast<std::size_t>(model) * blocks::car_model_size;
    // model_size_floats holds the index of each wanted float within the model record, so values
    // scattered there end up side by side in the car's part.
    for (std::size_t k = 0; k < ms::model_size_floats.size(); ++k)
        record.set_f32(part + ms::model_sizes + 4 * k, models.f32(model_record + 4 * ms::model_size_floats[k]));
    record.set_i32(part + ms::body_slot, static_cast<std::int32_t>(object_slot - 10));
    record.set_i32(part + ms::object_slot, static_cast<std::int32_t>(object_slot));
    for (std::size_t k = 0; k < ms::car_line_kinds.size(); ++k)
        record.set_i32(part + ms::line_kinds + 4 * k, ms::car_line_kinds[k]);
}

}  // namespace

Status init_mark_step(Session& session, SceneOwner&, bool networked) {
    const LogSwitchOff log_off;
    std::uint32_t count, local;
    {
        count = owner_shared::race_view::read(session)->u32(networked ? view_cell::car_count : view_cell::players);
        local = owner_shared::settings::read(session)->u32(settings_cell::local_car);
    }
    // The arrays below have eight places, so the count is bounded before anything is indexed with
    // it.
    if (count == 0 || count > 8) return Error::bad_input(std::string(init_mark_count));
    const auto marks = ZELK_TRY(blocks_store::view_mark_cars(blocks_store::StorePlace::live(session.blocks_store)));
    const auto cars = ZELK_TRY(placed_cars(session, count));
    // This is the body slot of the local car in a networked race: local car 2 gives 80 + 20 * 2 =
    // 120. Without a network, or with a local number of 8 or more, it is that of car 0.
    const std::uint32_t first_slot = networked && local < 8 ? 80 + 20 * local : 80;
    const std::int32_t mark_kind = car_models::value(
        mark_kind_row, blocks_store::current_block(session, networked).record().i32(car_model_word));
    {
        std::array<std::int32_t, 8> models{};
        {
            // The models are copied out in a block of their own, so the access to the car blocks
            // ends before the record is taken for writing.
            auto blocks = blocks_store::car_blocks_ref(session);
            for (std::uint32_t i = 0; i < count; ++i)
                models[i] = std::clamp(blocks->i32(cars[i] * blocks::car_size + car_model_word), 0, last_sized_model);
        }
        auto record = session.car_records.write();
        auto model_records = session::read(session.car_models);
        record->set_u32(ms::car_count, count);
        record->set_i32(ms::mark_kind, mark_kind);
        record->set_u32(ms::handed, 1);
        record->set_u32(ms::first_car_slot, first_slot);
        // Three numberings meet here and must not be swapped: marks[i] picks the part of the
        // record, cars[i] picked the car block the model came from, and i itself gives the object
        // slot.
        for (std::uint32_t i = 0; i < count; ++i)
            write_car_part(*record, marks[i], car_object_slot(i), model_records.image(), models[i]);
    }
    return ok();
}

Status tidy_world3d(Session& session) {
    const LogSwitchOff log_off;
    // Checked before any list is given back, so a bad count leaves the marks' lists alone.
    const std::int32_t count = session.car_records.read()->i32(ms::car_count);
    if (count < 0 || count > 8) return Error::bad_input(std::string(world_tidy_count));
    effects::lines::give_back_base_lists(session.marks);
    return effects::mask_store::free_mask_lists(session.marks);
}

}  // namespace zelk::race
