// A network race of two machines' players on the demo stage, set up and run as the lobby runs it
// (net::set_up_race, then net::run_network_race with the race's steps and frames on a clock the
// test moves), seen from the joining machine: its own car 1 stands at its start place with no key
// held, in neutral, while car 0 is driven only by the host's race messages, which come into its
// inbox as the receive worker stores them. The own car's physics reads only its own inputs and
// the course: whenever the messages come, wherever they put car 0, however long the frames and
// whether they are drawn, car 1 goes through the same states.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "drive/car_fields.hpp"
#include "drive/network_race.hpp"
#include "input/read_device.hpp"
#include "input/store.hpp"
#include "net/inboxes.hpp"
#include "net/player_message.hpp"
#include "net/race_message.hpp"
#include "net/store.hpp"
#include "network_race_fixture.hpp"
#include "physics/contact_layout.hpp"
#include "physics/layout.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/test/network_demo_race.hpp"

namespace zelk::test::network_own_car {
namespace {

namespace pc = physics::car;

constexpr std::uint32_t joiner_car = 1, hosts_car = 0;
constexpr std::int32_t race_steps = 1100;  // past the go at step 800
constexpr std::uint32_t race_start_ms = 100000;

// How the host's messages of car 0 reach this machine and how its frames go: `delay(n)` is how
// many steps after the host's step n its messages are in the inbox, `apart` how far (in the
// course's units) the host's car stands from where this machine placed it, `frame_ms(f)` how long
// frame f takes (a loaded machine's frames run several steps each) and `drawn` whether the race
// frame is drawn after each frame's steps.
struct Delivery {
    const char* name;
    std::function<std::int32_t(std::int32_t)> delay;
    std::array<std::int32_t, 3> apart;
    std::function<std::uint32_t(std::int32_t)> frame_ms;
    bool drawn = false;
};

struct Sent {
    std::int32_t due;  // the step by whose time it is in the inbox
    std::uint8_t kind;
    std::vector<std::uint32_t> words;
};

// Car 1's block after the frames, by its step clock.
using BlocksByClock = std::map<std::int32_t, std::vector<std::uint8_t>>;

struct Raced {
    BlocksByClock joiner;
    std::array<std::int32_t, 3> host_car_place{};  // car 0's place on this machine at the end
};

class NetworkOwnCar : public InNetworkDemoRace {
  protected:
    // Each run on owners of a fresh start of the game, this machine's player in slot 1 (slot 0
    // hosts), both with the manual box: the cars stay in neutral.
    void start_game() {
        tidy_folder_race(owners);
        owners = owners::construct_owners();
        const Status ready = ready_for_network_race(owners, dir.path(), demo());
        ASSERT_TRUE(ready.ok()) << ready.error().text;
        seat_demo_players(owners, demo(), demo().track, joiner_car, {manual_gearbox, manual_gearbox}, 0);
        queue.clear();
    }

    // The host's messages of its step n, as it sends them: its controls every fourth step (no key
    // held), its car's state every 32nd and its marks every 256th. Its car stands where this
    // machine placed car 0, `apart` away, a unit or two further each time as a settling car would.
    void host_sends(std::int32_t n, const Delivery& delivery) {
        for (const std::uint8_t kind : {net::message_kind_j, net::message_kind_p, net::message_kind_x}) {
            const bool due = kind == net::message_kind_j   ? (n & 3) == 0
                             : kind == net::message_kind_p ? (n & 0x1F) == 2
                                                           : (n & 0xFF) == 1;
            if (!due) continue;
            const ImageCRef<blocks::car_size> placed(host_start.data());
            std::vector<std::uint32_t> words = net::read_message_words(kind, placed);
            if (kind == net::message_kind_j) words = {0, input::cleared_word, 0, 0};
            if (kind == net::message_kind_p) {
                for (std::size_t axis = 0; axis < 3; ++axis)
                    words[axis] += static_cast<std::uint32_t>(delivery.apart[axis] +
                                                              (n >> 5) % 3 * (axis == 0 ? 1 : -1));
            }
            queue.push_back({n + delivery.delay(n), kind, std::move(words)});
        }
    }
    // The messages in the inbox by the time of step n, in the order they were sent.
    void deliver(std::int32_t n) {
        net::with_inboxes(*owners.network, [&](net::Inboxes& inboxes) {
            for (auto it = queue.begin(); it != queue.end();) {
                if (it->due > n) {
                    ++it;
                    continue;
                }
                sequence = net::next_sequence(sequence);
                const net::Bytes bytes =
                    net::encode_player_message(net::TaggedPlayerMessage{it->kind, it->words, {}});
                EXPECT_TRUE(net::inbox::store_received(inboxes[hosts_car], sequence, n, bytes).ok());
                it = queue.erase(it);
            }
        });
    }

    // The race run over frames as the delivery has them until the host's last step; car 1's
    // block after each frame.
    Raced race(const Delivery& delivery) {
        Raced raced;
        race::LaunchContext context{owners, quiet_launch_ops(owners)};
        context.ops.race_loop = [&]() -> Status {
            {
                auto cars = race::blocks_store::car_blocks_ref(*owners.session);
                const std::uint8_t* block = cars->data() + hosts_car * blocks::car_size;
                host_start.assign(block, block + blocks::car_size);
            }
            std::uint32_t now = race_start_ms;
            system::freeze_clock(owners.system->clock, now);
            ZELK_TRY(context.ops.start_race_frames());
            std::int32_t host_steps = 0;
            for (std::int32_t frame = 0; host_steps < race_steps; ++frame) {
                input::set_state_words(owners.input->players[0], {0, 0, 0, input::cleared_word});
                // The last frame ends at the last step.
                now += std::min(delivery.frame_ms(frame), race_start_ms + 10 * race_steps - now);
                const auto by_now = static_cast<std::int32_t>((now - race_start_ms) / 10);
                for (; host_steps < std::min(by_now, race_steps);) host_sends(++host_steps, delivery);
                deliver(by_now);
                system::freeze_clock(owners.system->clock, now);
                ZELK_TRY(context.ops.due_steps());
                if (delivery.drawn) ZELK_TRY(context.ops.race_frame());
                auto cars = race::blocks_store::car_blocks_ref(*owners.session);
                const std::uint8_t* block = cars->data() + joiner_car * blocks::car_size;
                const ImageCRef<blocks::car_size> own(block);
                raced.joiner[own.i32(drive::car::step_clock)].assign(block, block + blocks::car_size);
                for (std::size_t axis = 0; axis < 3; ++axis)
                    raced.host_car_place[axis] =
                        cars->i32(hosts_car * blocks::car_size + drive::car::position + 4 * axis);
            }
            return context.ops.end_race_frames();
        };
        const Status set_up = net::set_up_race(context);
        EXPECT_TRUE(set_up.ok()) << set_up.error().text;
        if (!set_up.ok()) return raced;
        const auto ran = net::run_network_race(context);
        EXPECT_TRUE(ran.ok()) << ran.error().text;
        return raced;
    }

    std::vector<std::uint8_t> host_start;
    std::vector<Sent> queue;
    std::uint8_t sequence = 0;
};

// The car's motion in its block: how it lies and where it is, how it moves and turns, its wheels'
// speeds, its gear and engine, its springs and its wheels' places. A drawn frame writes what it
// shows of the car's notices and panel into the block as well, so a run with drawn frames is
// compared by these.
struct ByteRange {
    std::size_t at, size;
};
constexpr ByteRange car_motion[] = {
    {pc::orientation, 76},  {pc::forward_slip, 64}, {pc::gear, 8},     {pc::yaw_spin, 8}, {pc::squeeze, 32},
    {pc::rest_heights, 16}, {pc::wheel_x, 16},      {pc::wheel_y, 16}, {pc::wheel_z, 16},
};
static_assert(pc::orientation + 64 == pc::position && pc::forward_slip + 64 == pc::shift_delay);

// The byte places at which two blocks differ (in the car's motion only, or anywhere), as a text;
// empty when they are the same.
std::string differing_bytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                            bool motion_only) {
    std::string places;
    const auto compare = [&](std::size_t from, std::size_t size) {
        for (std::size_t at = from; at < from + size && at < a.size() && at < b.size(); ++at)
            if (a[at] != b[at]) places += " " + std::to_string(at);
    };
    if (!motion_only)
        compare(0, a.size());
    else
        for (const ByteRange& range : car_motion) compare(range.at, range.size);
    return places;
}

TEST_F(NetworkOwnCar, TheOwnCarGoesThroughTheSameStatesWheneverAndWhereverTheOtherCarsMessagesPutIt) {
    const auto each_step = [](std::int32_t) { return std::uint32_t{10}; };
    const Delivery deliveries[] = {
        {"every message in the next step, a frame a step",
         [](std::int32_t) { return 1; },
         {0, 0, 0},
         each_step},
        {"the messages late and bunched, the host's car standing apart",
         [](std::int32_t n) { return 3 + n * 7919 % 13; },
         {37, -5, -91},
         each_step},
        {"a loaded machine's long frames, each drawn, the host's car further apart",
         [](std::int32_t n) { return 2 + n * 31 % 5; },
         {-900, 12, 640},
         [](std::int32_t f) { return std::uint32_t{10} * (1 + f * 7 % 9); },
         true},
    };
    std::vector<Raced> runs;
    for (const Delivery& d : deliveries) {
        SCOPED_TRACE(d.name);
        start_game();
        runs.push_back(race(d));
        if (HasFailure()) return;
    }
    const BlocksByClock& first = runs[0].joiner;
    ASSERT_TRUE(first.contains(race_steps)) << "the race ran to its last step";
    for (std::size_t r = 1; r < runs.size(); ++r) {
        SCOPED_TRACE(deliveries[r].name);
        EXPECT_NE(runs[r].host_car_place, runs[0].host_car_place) << "the messages moved car 0 elsewhere";
        std::size_t compared = 0;
        std::string first_difference;
        for (const auto& [clock, block] : runs[r].joiner) {
            const auto same_step = first.find(clock);
            if (same_step == first.end()) continue;
            ++compared;
            const std::string differing = differing_bytes(block, same_step->second, deliveries[r].drawn);
            if (first_difference.empty() && !differing.empty())
                first_difference = "step " + std::to_string(clock) + ", bytes" + differing;
        }
        EXPECT_EQ(first_difference, "") << "car 1 went another way";
        EXPECT_TRUE(runs[r].joiner.contains(race_steps));
        EXPECT_GT(compared, 100u);
    }
}

}  // namespace
}  // namespace zelk::test::network_own_car
