#include "drive/network_race.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "drive/car_fields.hpp"
#include "drive/race_records.hpp"
#include "logfile/game_log.hpp"
#include "net/lobby/players_found.hpp"
#include "net/progress.hpp"
#include "net/race_flags.hpp"
#include "net/store.hpp"
#include "race/launch/headings.hpp"
#include "scene/course/course_number.hpp"
#include "race/launch/launch_steps.hpp"
#include "race/launch/settings_copy.hpp"
#include "race/views/player_cars.hpp"
#include "zelk/base/strings/owner.hpp"
#include "zelk/core/net/bots.hpp"
#include "zelk/core/race/race_tables.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::net {
namespace {

namespace rs = race::settings_cell;
namespace fe = race::state_cell;
namespace vc = race::view_cell;

// The words of a car block the network set-up and run write.
namespace net_car {
inline constexpr std::size_t state = 8;  // 64-bit; 2 running
inline constexpr std::size_t word_2c = 0x2C;
inline constexpr std::size_t words_34 = 0x34;
inline constexpr std::size_t positions = 0x50;  // eight words
inline constexpr std::size_t stage_time = 0x70;
inline constexpr std::size_t place_x = 216;  // the car's place on the course, x and z
inline constexpr std::size_t place_z = 224;
inline constexpr std::size_t heading = 1832;  // the way the car looks, a whole turn 2^32
inline constexpr std::size_t option_bits = 0x1B8;
inline constexpr std::size_t word_20c = 0x20C;
inline constexpr std::size_t cleared_words = 0x228;  // to 0x2D4, all but 0x244
inline constexpr std::size_t cleared_words_last = 0x2D4;
inline constexpr std::size_t kept_word = 0x244;
inline constexpr std::size_t word_5c8 = 0x5C8;
inline constexpr std::size_t driver = 0x80C;
inline constexpr std::size_t second_car = 3392;  // byte
}  // namespace net_car
static_assert(drive::car::network_controls + 16 <= blocks::car_size);
static_assert(net_car::second_car < blocks::car_size);

constexpr std::string_view log_rule = "------------------------";
static_assert(log_rule.size() == 24);
constexpr std::uint32_t computer_drivers_piece = 12;
// The car record's nine switch words that build a car's option bits.
constexpr std::size_t option_switch_words = 55;

// What the set-up takes of each of the eight slots.
struct NetRaceSlot {
    std::uint32_t car = 0;
    std::uint8_t second_car = 0;
    std::uint32_t driver = 0;
};

std::size_t net_car_at(std::size_t slot, std::size_t offset) {
    return slot * blocks::car_size + offset;
}

// A driver number that names no driver becomes the slot's own number, so no peer's byte
// indexes past the drivers.
std::uint32_t checked_driver(std::uint32_t driver, std::uint32_t slot) {
    if (driver < strings::driver_count) return driver;
    program_log::write_line(fmt::format("net: player {}'s driver number {} does not exist: set to {}", slot + 1,
                                            driver, slot + 1));
    return slot + 1;
}

// A stage with no course file on this machine becomes the first that has one, so no peer's byte
// loads a course that does not exist (and every machine races the same one).
// The course list is surveyed here when nothing has surveyed it yet (a lobby entered straight from
// the command line shows no front-end scene).
Result<std::uint32_t> checked_stage(Session& session, SceneOwner* scene, std::uint32_t stage) {
    const auto known = *session.course_presence.read();
    if (scene != nullptr && std::none_of(known.begin(), known.end(), [](std::uint32_t present) { return present != 0; }))
        ZELK_TRY(scene::file_numbers_store::count_course_files(session, *scene));
    const auto presence = *session.course_presence.read();
    if (stage < presence.size() && presence[stage] != 0) return stage;
    const auto first = std::find_if(presence.begin(), presence.end(), [](std::uint32_t present) { return present != 0; });
    if (first == presence.end()) return stage;
    const auto course = static_cast<std::uint32_t>(first - presence.begin());
    program_log::write_line(fmt::format("net: the host's stage {} has no course: set to {}", stage, course));
    return course;
}

void prepare_car_blocks(Session& session) {
    auto cars = session::car_blocks_mut(session);
    for (std::size_t n = 0; n < blocks::car_count; ++n) {
        cars->set_u32(net_car_at(n, net_car::driver), static_cast<std::uint32_t>(n + 1));
        cars->set_u32(net_car_at(n, net_car::word_5c8), 4);
        cars->set_u32(net_car_at(n, net_car::word_2c), 0x80);
        constexpr std::array<std::uint32_t, 4> words_34{2, 0x80, 0x80, 0x80};
        for (std::size_t k = 0; k < words_34.size(); ++k)
            cars->set_u32(net_car_at(n, net_car::words_34 + 4 * k), words_34[k]);
        for (std::size_t at = net_car::cleared_words; at <= net_car::cleared_words_last; at += 4)
            if (at != net_car::kept_word) cars->set_u32(net_car_at(n, at), 0);
        for (std::size_t k = 0; k < 8; ++k) cars->set_u32(net_car_at(n, net_car::positions + 4 * k), 0);
        cars->set_i32(net_car_at(n, net_car::word_20c), -1);
        // No car drives by the controls an earlier race's messages left: each machine's fill them.
        for (std::size_t k = 0; k < 4; ++k) cars->set_u32(net_car_at(n, drive::car::network_controls + 4 * k), 0);
    }
}

// Each slot's gearbox (its second car value: 0 and 2 as they are, any other 1) into its car block.
void put_slot_gearboxes(Session& session, std::span<const NetRaceSlot> slots) {
    auto cars = session::car_blocks_mut(session);
    for (std::size_t n = 0; n < slots.size(); ++n) {
        const std::uint8_t second = slots[n].second_car;
        cars->set_u8(net_car_at(n, net_car::second_car), second == 0 || second == 2 ? second : 1);
    }
}

void log_net_start(Session& session) {
    logfile::write_line(log_rule, true, 1);
    logfile::write_line("LOADING NETWORK START   ", true, 1);
    const race::ViewRecord view = *session.race.view.read();
    const race::SettingsRecord settings = *session.race.settings.read();
    race::settings_copy::trace_value("[morvanumcars]", view.i32(vc::car_count));
    race::settings_copy::trace_value("[morvanumplayers]", view.i32(vc::players));
    race::settings_copy::trace_value("[localnpn]", settings.i32(rs::local_car));
    for (std::size_t n = 0; n < blocks::car_count; ++n)
        race::settings_copy::trace_value(fmt::format("[morvacarnum{}]", n + 1), settings.i32(rs::car_kind(n)));
}

// zelk.log: where each car of the race stands at its start (x and z), so that the machines of a
// race can be seen to place every car alike and no two on one spot.
void log_start_places(Session& session) {
    const std::uint32_t count = std::min<std::uint32_t>(session.race.view.read()->u32(vc::car_count), blocks::car_count);
    std::string line = "net: the cars' start places:";
    auto cars = session::car_blocks_mut(session);
    for (std::uint32_t n = 0; n < count; ++n)
        line += fmt::format(" car {} at {},{} heading {:08x};", n, cars->i32(net_car_at(n, net_car::place_x)),
                            cars->i32(net_car_at(n, net_car::place_z)), cars->u32(net_car_at(n, net_car::heading)));
    program_log::write_line(line);
}

// Puts the kept session word back whatever way the race ends.
class KeptSessionWord {
  public:
    explicit KeptSessionWord(InlineSection<std::uint32_t>& word) : word_(word), kept_(*word.read()) { *word_.write() = 1; }
    ~KeptSessionWord() { *word_.write() = kept_; }
    KeptSessionWord(const KeptSessionWord&) = delete;
    KeptSessionWord& operator=(const KeptSessionWord&) = delete;

  private:
    InlineSection<std::uint32_t>& word_;
    std::uint32_t kept_;
};

void clear_network_marks() {
    NetRaceFlags& flags = race_flags();
    flags.session_lost.store(0);
    for (auto& left : flags.player_left) left.store(0);
    auto& notices = drive::race_notices();
    std::lock_guard hold(notices.lock);
    notices.list.clear();
}

}  // namespace

race::NetRaceSession network_race_session(NetStore& store) {
    race::NetRaceSession net;
    if (store.race_networked.load() == 0) return net;
    net.networked = true;
    net.players = std::min<std::uint32_t>(store::human_players(store), player_slot_count);
    net.bots = store::computer_cars(store);
    for (std::uint32_t p = 0; p < net.players; ++p) net.entry_flags[p] = store.players[p].record.read()[0];
    // The computer cars start round the human cars' places along the course's checkpoints.
    net.group_positions = [](std::span<const std::int32_t> progress, std::uint32_t, std::uint32_t bots,
                             std::uint32_t numsorted, std::uint32_t checkpoints) {
        const std::vector<std::uint32_t> places(progress.begin(), progress.end());
        return bots::group_positions(places, bots, checkpoints, numsorted);
    };
    return net;
}

std::vector<std::uint32_t> computer_car_numbers(std::span<const std::uint32_t> list, std::uint32_t host_car,
                                                std::uint32_t first_car, std::uint32_t count) {
    std::vector<std::uint32_t> numbers;
    const std::size_t n = list.size();
    for (std::uint32_t j = 0; j < count; ++j)
        numbers.push_back(n == 0 ? first_car : list[(host_car % n + j) % n]);
    return numbers;
}

Status set_up_race(race::LaunchContext& context) {
    NetStore& store = *context.owners.network;
    Session& session = *context.owners.session;
    const std::uint32_t humans = store::human_players(store);
    if (humans < 1 || humans > player_slot_count) return Error::bad_input("no players, or more than eight");
    const std::uint32_t computers = std::min<std::uint32_t>(host_computer_cars(store), player_slot_count - humans);
    store::set_computer_cars(store, computers);
    const std::uint32_t own = store::own_slot(store);

    std::array<NetRaceSlot, blocks::car_count> slots{};
    for (std::uint32_t i = 0; i < blocks::car_count; ++i) slots[i].driver = i + 1;
    std::optional<std::uint32_t> host_car;
    std::optional<std::uint32_t> host_stage;
    {
        auto settings = session.race.settings.write();
        settings->set_u32(rs::local_car, own);
        for (std::uint32_t i = 0; i < humans; ++i) {
            const PlayerRecord record = store.players[i].record.read();
            slots[i] = {record[1], record[2], checked_driver(record[6], i)};
            settings->set_u32(rs::car_kind(i), record[1]);
            if ((record[0] & player_flags::hosts) == 0) continue;
            host_stage = record[4] & 0x7Fu;
            settings->set_u32(rs::direction, record[5] & 0x01u);
            if (!host_car) host_car = record[1];
        }
    }
    if (host_stage) {
        const std::uint32_t stage = ZELK_TRY(checked_stage(session, context.owners.scene.get(), *host_stage));
        session.race.settings.write()->set_u32(rs::track, stage);
        program_log::write_line(fmt::format("net: the race is run on the host's course {}", stage));
    }
    const race::SetupRecord setup = *session.race.setup.read();
    const std::vector<std::uint32_t> list = ZELK_TRY(race::similar_cars(session, host_car.value_or(0)));
    const std::vector<std::uint32_t> numbers = computer_car_numbers(list, host_car.value_or(0), slots[0].car, computers);
    for (std::uint32_t j = 0; j < computers; ++j) {
        const Result<std::uint32_t> driver = race::race_tables::word_at(setup, computer_drivers_piece, j);
        slots[humans + j] = {numbers[j], 1, driver.ok() ? *driver : j + 1};
        session.race.settings.write()->set_u32(rs::car_kind(humans + j), numbers[j]);
    }
    {
        auto view = session.race.view.write();
        view->set_u32(vc::car_count, humans + computers);
        view->set_u32(vc::players, 1);
    }
    prepare_car_blocks(session);
    ZELK_TRY(race::set_up_arcade_cars(session));
    ZELK_TRY(race::check_chosen_cars(session, {own, 0, 0, store.race_networked.load() != 0}));
    put_slot_gearboxes(session, slots);
    {
        auto cars = session::car_blocks_mut(session);
        for (std::size_t n = 0; n < blocks::car_count; ++n) cars->set_u32(net_car_at(n, net_car::driver), slots[n].driver);
    }
    log_net_start(session);
    ZELK_TRY(race::init_everything(context));
    // The race start's car set-up gives every car a default gearbox and the first two the race
    // settings' players' (this machine's player's choice, whatever its slot); each car drives with
    // the gearbox its own player chose in the lobby.
    put_slot_gearboxes(session, slots);
    log_start_places(session);
    logfile::write_line("LOADING NETWORK COMPLETE", true, 1);
    logfile::write_line(log_rule, true, 1);
    return ok();
}

Result<NetworkRaceResult> run_network_race(race::LaunchContext& context) {
    NetStore& store = *context.owners.network;
    Session& session = *context.owners.session;
    const std::uint32_t own = store::own_slot(store);
    if (own >= blocks::car_count) refuse_player_number();
    session.race.settings.write()->set_u32(rs::word_1512, 0);
    {
        const race::StateRecord front = *session.race.state.read();
        std::array<std::uint32_t, 9> switches{};
        for (std::size_t k = 0; k < switches.size(); ++k)
            switches[k] = front.u32(fe::car_records + (option_switch_words + k) * 4);
        auto cars = session::car_blocks_mut(session);
        for (std::size_t n = 0; n < blocks::car_count; ++n) cars->set_u64(net_car_at(n, net_car::state), 2);
        cars->set_u32(net_car_at(own, net_car::option_bits),
                      race::settings_copy::option_bits(front.u32(fe::option_bits), switches));
        // The own car is watched from the camera view its player chose (the set-up gave every car
        // the chase view).
        cars->set_u32(net_car_at(own, net_car::word_5c8),
                      front.u32(fe::car_records + race::settings_copy::camera_view_record_word * 4));
    }
    Status raced = ok();
    {
        KeptSessionWord kept(context.cells->session_word);
        ZELK_TRY(race::run_op(context.ops.replay_header_kind));
        ZELK_TRY(race::run_op(context.ops.save_replay));
        clear_network_marks();
        race_flags().race_running.store(1);
        raced = race::run_op(context.ops.race_loop);
        race_flags().race_running.store(0);
        clear_network_marks();
        ZELK_TRY(race::run_op(context.ops.record_replay_frame));
    }
    ZELK_TRY(raced);
    const std::uint32_t local = session.race.settings.read()->u32(rs::local_car);
    if (local >= blocks::car_count) refuse_player_number();
    auto cars = session::car_blocks_mut(session);
    session.race.state.write()->set_u32(fe::option_bits, cars->u32(net_car_at(own, net_car::option_bits)));
    return NetworkRaceResult{cars->i32(net_car_at(local, net_car::stage_time)),
                             cars->u64(net_car_at(local, net_car::state)) == 0};
}

}  // namespace zelk::net
