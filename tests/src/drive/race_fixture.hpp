// A race to drive in tests: a fresh Session with its cars placed, the race's records, a clock
// frozen where the test puts it, the default hooks and a stand-in car step that moves each car
// by its pedals and steering, so that inputs show in the car blocks.
#pragma once

#include <memory>

#include "drive/car_fields.hpp"
#include "drive/race_records.hpp"
#include "input/layouts.hpp"
#include "input/store.hpp"
#include "net/store.hpp"
#include "net/store_handle.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::test {

class RaceFixture {
  public:
    explicit RaceFixture(std::uint32_t cars = 2) {
        place_race_cars(*session_, cars);
        // The race view cell as a race starts: the cars, one player, one view on car 0 (the
        // second on car 1) and no replay layout.
        {
            namespace vc = race::view_cell;
            auto view = race::owner_shared::race_view::write(*session_);
            view->set_u32(vc::car_count, cars);
            view->set_u32(vc::players, 1);
            view->set_u32(vc::views, 1);
            view->set_u32(vc::view1_car, race::blocks_store::car_handle(0));
            view->set_u32(vc::view2_car, race::blocks_store::car_handle(1));
            view->set_u32(vc::view_switch, 0x100);
        }
        set_clock(100000);
        // A US keyboard and the answers "yes", "no" and "cancel": the quit question reads y, n, c.
        language::KeyboardLayout keyboard;
        language::reset_keyboard(keyboard);
        input::layouts::take_keyboard(input_store.keyboard, keyboard);
        context.answer_texts = &answer_texts;
        hooks.car_physics_step = [](drive::RaceContext& context) {
            auto car = context.session.current_car.write();
            car->set_i32(drive::car::position, car->i32(drive::car::position) + car->i32(drive::car::throttle));
            car->set_i32(drive::car::position + 8,
                         car->i32(drive::car::position + 8) + (car->i32(drive::car::steering_a) >> 16));
            return ok();
        };
    }

    Session& session() { return *session_; }
    void set_clock(std::uint32_t ms) { system::freeze_clock(clock, ms); }
    void set_replay_mode(std::uint32_t mode) { session_->replay_mode.write()->set_u32(0, mode); }

    std::int32_t car_i32(std::uint32_t car, std::size_t offset) {
        return race::blocks_store::car_blocks_ref(*session_)->i32(car * blocks::car_size + offset);
    }
    std::uint8_t car_u8(std::uint32_t car, std::size_t offset) {
        return race::blocks_store::car_blocks_ref(*session_)->u8(car * blocks::car_size + offset);
    }
    void set_car_i32(std::uint32_t car, std::size_t offset, std::int32_t value) {
        session::car_blocks_mut(*session_)->set_i32(car * blocks::car_size + offset, value);
    }
    void set_car_u8(std::uint32_t car, std::size_t offset, std::uint8_t value) {
        session::car_blocks_mut(*session_)->set_u8(car * blocks::car_size + offset, value);
    }

  private:
    std::unique_ptr<Session> session_ = session::build_session();

  public:
    drive::RaceWords race;
    ClockRecord clock;
    drive::InputRecord& input = session_->race.input_record;
    input::InputStore input_store;
    net::NetStoreHandle net_store = net::build_store();
    net::NetStore& net = *net_store;
    drive::DrawRecords draws;
    drive::RaceHooks hooks = drive::default_hooks();
    input::layouts::AnswerTexts answer_texts{[](std::uint32_t id) -> Result<std::string> {
        return std::string(id == 195 ? "yes" : id == 196 ? "no" : "cancel");
    }};
    // The game key codes of the answers' letters on the US keyboard.
    static constexpr std::uint8_t key_y = 21, key_n = 49, key_c = 46;
    void type_answer(std::int32_t answer) {
        input_store.last_key = answer == 1 ? key_y : answer == -1 ? key_n : answer == 2 ? key_c : 0;
    }
    drive::RaceContext context{*session_, race, clock, input, input_store, net, draws, hooks};
};

}  // namespace zelk::test
