#include "game_data/cars_store.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "game_data_fixture.hpp"
#include "logfile/game_log.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace pf = player_field;
namespace car_lists = saves::car_lists;

// Kind 1 starts at the kept list, so its entries are the kept list's.
constexpr std::uint8_t kept_kind = 1;

class CarsStore : public GameDataTest {
  protected:
    void SetUp() override {
        for (std::uint32_t n = 0; n < 34; ++n) set_car(n, n, 1000 + n, 50 + n);
    }
    void set_carousel(std::uint8_t kind, std::uint32_t shown) {
        system::owner::write(owners->screens->events, [&](EventStore& e) {
            e.carousel.list_kind = kind;
            e.shown_car = shown;
        });
    }
    EventStore events() {
        return system::owner::read(owners->screens->events, [](const EventStore& e) { return e; });
    }
    std::uint32_t carousel_index() {
        return static_cast<std::uint32_t>(owners->screens->carousel_store.read()->record.further[scene::carousel_position]);
    }
};

TEST_F(CarsStore, TheCurrentPlayerTakesTheShownEntrysNumberAndClass) {
    set_car(12, 7, 0, 3);
    set_store_list(car_lists::kept_list, {4, 12, 9});
    set_current_player(2);
    set_carousel(0, 1);
    ASSERT_TRUE(cars_store::current_player_car(*owners, kept_kind).ok());
    EXPECT_EQ(player_word(2, pf::car_number), 7u);
    EXPECT_EQ(player_word(2, pf::player_class), 3u);

    EXPECT_EQ(cars_store::current_player_car(*owners, cars_store::no_list).error().text, "no list of cars");
    set_current_player(4);
    EXPECT_EQ(cars_store::current_player_car(*owners, kept_kind).error().text, "a current player past the four");
}

// Without data for the descriptions, each car chosen is its own description's number, of the
// ordinary championship's first class, with a figures table whose figures can be made.
TEST_F(CarsStore, TheDefaultDescriptionsGiveEachChosenCarItsNumberAClassAndATable) {
    cars_store::give_cars_their_default_descriptions(*owners);
    set_store_list(car_lists::kept_list, {0, 1, 33});
    set_current_player(1);
    for (std::uint32_t shown = 0; shown < 3; ++shown) {
        set_carousel(0, shown);
        ASSERT_TRUE(cars_store::current_player_car(*owners, kept_kind).ok());
        EXPECT_EQ(player_word(1, pf::car_number), shown == 2 ? 33u : shown);
        EXPECT_EQ(player_word(1, pf::player_class), cars_store::default_class);
        EXPECT_EQ(cars_store::check_player_car(*owners, 1).value(), cars_store::figures_address);
    }
    set_carousel(kept_kind, 2);
    EXPECT_EQ(cars_store::carousel_car(*owners).value(), 23u);
    // Each names its car's text (546 on) and its long description (1062 on) and carries figures for
    // the car figures pages.
    for (std::uint32_t shown = 0; shown < 3; ++shown) {
        set_carousel(kept_kind, shown);
        const cars_store::DescriptionWords words = cars_store::carousel_description_words(*owners).value();
        const std::uint32_t car = shown == 2 ? 33 : shown;
        EXPECT_EQ(words[1], cars_store::first_car_name_text + car);
        EXPECT_EQ(words[28], cars_store::first_car_description_text + car);
        for (std::size_t w = 3; w < 28; ++w) EXPECT_NE(words[w], 0u) << "car " << car << " word " << w;
    }
}

TEST_F(CarsStore, TheCarouselCarReadsCar33AsCar23AndRefusesWhatNamesNoCar) {
    set_car(5, 33);
    set_store_list(car_lists::kept_list, {5, 6});
    set_carousel(kept_kind, 0);
    EXPECT_EQ(cars_store::carousel_car(*owners).value(), 23u);
    set_carousel(kept_kind, 1);
    EXPECT_EQ(cars_store::carousel_car(*owners).value(), 6u);

    set_carousel(cars_store::no_list, 0);
    EXPECT_EQ(cars_store::carousel_car(*owners).error().text, "no carousel records, or an entry past them");
    set_carousel(kept_kind, 256);
    EXPECT_EQ(cars_store::carousel_car(*owners).error().text, "no carousel records, or an entry past them");
    owners->players->car_lists->store_lists[car_lists::kept_list].write()->at(0) = 0;
    set_carousel(kept_kind, 0);
    EXPECT_EQ(cars_store::carousel_car(*owners).error().text, "an entry without its record");
    owners->players->car_lists->store_lists[car_lists::kept_list].write()->at(0) = car_lists::handle_base | 34;
    EXPECT_EQ(cars_store::carousel_car(*owners).error().text, cars_store::names_none);
}

// The carousel page draws the name text of the shown car's description (an added text here, in
// English while no language is loaded).
// The name is the text of the description's name id as any text id reads: the language's lexicon
// for a car name's id (546 on), the added texts from 0x2000; the list of cars names them alike.
TEST_F(CarsStore, TheCarouselCarsNameIsItsDescriptionsText) {
    ASSERT_TRUE(string_table::write_lexicon_room(owners->language->strings, numbered_lexicon(600, {{547, "Vela GT"}})));
    string_table::publish_lexicon(owners->language->strings);
    set_car(5, 33, 0x20AB);
    set_car(6, 6, 547);
    set_store_list(car_lists::kept_list, {6, 5});
    set_carousel(kept_kind, 1);
    EXPECT_EQ(cars_store::carousel_car_name(*owners).value(), "Frame counter");
    set_carousel(kept_kind, 0);
    EXPECT_EQ(cars_store::carousel_car_name(*owners).value(), "Vela GT");
    const auto listed = cars_store::list_cars(*owners, kept_kind);
    ASSERT_TRUE(listed.ok()) << listed.error().text;
    EXPECT_EQ((*listed)[0].name, "Vela GT");
    EXPECT_EQ((*listed)[1].name, "Frame counter");
    set_carousel(cars_store::no_list, 1);
    EXPECT_EQ(cars_store::carousel_car_name(*owners).error().text, "no carousel records, or an entry past them");
}

TEST_F(CarsStore, AListOfCarsGivesNumbersWithTheirNamesAndAnEmptyOneIsRefused) {
    set_store_list(car_lists::kept_list, {3, 8});
    const auto cars = cars_store::list_cars(*owners, kept_kind);
    ASSERT_TRUE(cars.ok()) << cars.error().text;
    ASSERT_EQ(cars->size(), 2u);
    EXPECT_EQ((*cars)[0].number, 3u);
    EXPECT_EQ((*cars)[1].number, 8u);

    set_store_list(car_lists::kept_list, {});
    EXPECT_EQ(cars_store::list_cars(*owners, kept_kind).error().text, "no cars in a list of cars");
}

TEST_F(CarsStore, TheListCheckRefusesEachKindOfBadEntry) {
    struct Case {
        std::uint32_t entry;
        std::uint32_t number;  // of description 2
        const char* text;      // "" when the list passes
    };
    const Case cases[] = {
        {car_lists::handle_base | 2, 2, ""},
        {0, 2, "a car that is not there"},
        {car_lists::handle_base | 40, 2, "a car description's handle that names none"},
        {0xCB000002u, 2, "a car description's handle that names none"},
        {car_lists::handle_base | 2, 1024, "a car's number past the table"},
    };
    for (const Case& c : cases) {
        set_car(2, c.number);
        set_store_list(car_lists::kept_list, {1, 3});
        owners->players->car_lists->store_lists[car_lists::kept_list].write()->at(1) = c.entry;
        const Status checked = cars_store::check_car_list(*owners->players, kept_kind);
        EXPECT_EQ(checked.ok() ? std::string() : checked.error().text, c.text) << c.entry;
    }
}

TEST_F(CarsStore, PlacingTheCarouselFindsThePlayersCarOrStartsAtZero) {
    set_store_list(car_lists::kept_list, {4, 9, 13});
    set_carousel(kept_kind, 2);
    set_current_player(1);
    set_player_word(1, pf::car_number, 13);
    ASSERT_TRUE(cars_store::place_carousel(*owners).ok());
    EXPECT_EQ(carousel_index(), 2u);
    EXPECT_EQ(events().shown_car, 2u);

    set_player_word(1, pf::car_number, 20);
    ASSERT_TRUE(cars_store::place_carousel(*owners).ok());
    EXPECT_EQ(carousel_index(), 0u);
    EXPECT_EQ(events().shown_car, 0u);
}

// The turn's direction is the drawn carousel's turning state (1 a forward turn under way, 2 a back
// one, 0 at rest): a forward turn moves the position at its end, so a turn moves it at once only
// where that turn is not still to come.
TEST_F(CarsStore, TurningMovesThePositionAfterItsDirectionAndWrapsTheShownIndex) {
    struct Case {
        bool forward;
        std::uint32_t count, position;
        std::uint8_t last;
        std::uint32_t shown, last_shown;
        std::uint32_t new_position, new_shown;
    };
    const Case cases[] = {
        {false, 5, 0, 2, 0, 7, 4, 7},  // back from 0: both wrap to the end
        {false, 5, 3, 1, 3, 7, 3, 2},  // back after a forward turn: the position stays
        {false, 1, 0, 2, 4, 7, 0, 3},  // one position never moves
        {true, 5, 4, 1, 7, 7, 0, 0},   // forward from the end: both wrap to 0
        {true, 5, 2, 2, 2, 7, 2, 3},   // forward after a back turn: the position stays
        {true, 5, 2, 0, 2, 7, 2, 3},   // forward at rest: the turn's end moves it
        {false, 5, 2, 0, 2, 7, 1, 1},  // back at rest: at once
    };
    for (const Case& c : cases) {
        system::owner::write(owners->screens->events, [&](EventStore& e) {
            e.carousel_last_index = c.last_shown;
            e.shown_car = c.shown;
            e.text_entry_flag = 1;
        });
        {
            auto carousel = owners->screens->carousel_store.write();
            carousel->record.count = c.count;
            carousel->record.further[scene::carousel_position] = static_cast<std::int32_t>(c.position);
            carousel->state = c.last;
        }
        cars_store::turn_carousel(*owners, c.forward);
        {
            const auto carousel = owners->screens->carousel_store.read();
            EXPECT_EQ(carousel->state, c.forward ? 1 : 2);
            EXPECT_EQ(carousel->record.further[scene::carousel_motion], c.forward ? 0 : -1);
        }
        const EventStore e = events();
        EXPECT_EQ(carousel_index(), c.new_position) << c.forward << c.position;
        EXPECT_EQ(e.shown_car, c.new_shown) << c.forward << c.shown;
        EXPECT_EQ(e.carousel.last_direction, c.forward ? 1 : 2);
        EXPECT_EQ(e.carousel.turn_offset, c.forward ? 0 : -1);
        EXPECT_EQ(e.text_entry_flag, 0);
    }
}

TEST_F(CarsStore, CarouselPicturesKeepTheSlotsOfCarsStillShown) {
    set_store_list(car_lists::kept_list, {3, 5, 7, 9, 11});
    set_carousel(kept_kind, 0);
    std::vector<std::int32_t> textures(1024, 0);
    ASSERT_TRUE(cars_store::carousel_pictures(*owners, {0, 1, 2, 3}, 100, textures, 10).ok());
    EXPECT_EQ(events().carousel.picture_slots, (std::array<std::int32_t, 4>{3, 5, 7, 9}));

    ASSERT_TRUE(cars_store::carousel_pictures(*owners, {1, 2, 3, 4}, 100, textures, 10).ok());
    EXPECT_EQ(events().carousel.shown, (std::array<std::int32_t, 4>{5, 7, 9, 11}));
    EXPECT_EQ(events().carousel.picture_slots, (std::array<std::int32_t, 4>{11, 5, 7, 9}));
    for (std::uint32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(textures[10 + k], 100 + 8 * 11 + static_cast<std::int32_t>(k));
        EXPECT_EQ(textures[10 + 24 + k], 100 + 8 * 9 + static_cast<std::int32_t>(k));
    }
    EXPECT_EQ(textures[9], 0);
    EXPECT_EQ(textures[42], 0);

    // One car in view four times takes one slot: the three left free show no car's pictures.
    set_store_list(car_lists::kept_list, {3});
    system::owner::write(owners->screens->events, [](EventStore& e) { e.carousel.picture_slots.fill(-1); });
    std::fill(textures.begin(), textures.end(), -1);
    ASSERT_TRUE(cars_store::carousel_pictures(*owners, {0, 0, 0, 0}, 100, textures, 10).ok());
    EXPECT_EQ(events().carousel.picture_slots, (std::array<std::int32_t, 4>{3, -1, -1, -1}));
    EXPECT_EQ(textures[10], 100 + 8 * 3);
    EXPECT_EQ(textures[18], -1);
    // Positions past the list's end (a carousel longer than its list) show no car.
    ASSERT_TRUE(cars_store::carousel_pictures(*owners, {0, 1, 2, 3}, 100, textures, 10).ok());
    EXPECT_EQ(events().carousel.shown, (std::array<std::int32_t, 4>{3, -1, -1, -1}));
    EXPECT_EQ(events().carousel.picture_slots, (std::array<std::int32_t, 4>{3, -1, -1, -1}));
    set_store_list(car_lists::kept_list, {3, 5, 7, 9, 11});

    EXPECT_EQ(cars_store::carousel_pictures(*owners, {0, 1, 2, 3}, 100, textures, 993).error().text,
              "the pictures' slots lie past the table");
    EXPECT_EQ(cars_store::carousel_pictures(*owners, {0, 1, 2, 256}, 100, textures, 0).error().text,
              "a carousel entry past the records");
    set_carousel(cars_store::no_list, 0);
    EXPECT_EQ(cars_store::carousel_pictures(*owners, {0, 1, 2, 3}, 100, textures, 0).error().text,
              "no carousel entries' records");
}

// Car figures: a table inside the figures area with figure i's low and high at 8i and 8i + 4.
class CarFiguresOfThePlayer : public CarsStore {
  protected:
    static constexpr std::uint32_t table = cars_store::figures_address + 256;

    void SetUp() override {
        CarsStore::SetUp();
        set_car(23, 23, 0, 0, table);
        for (std::size_t i = 0; i < 14; ++i) {
            owners->players->figures_area.set_i32(256 + 8 * i, 10);
            owners->players->figures_area.set_i32(256 + 8 * i + 4, 109);
        }
        set_current_player(0);
        set_player_word(0, pf::car_number, 33);
    }
    void set_damage(std::size_t figure, std::uint32_t damage) { set_player_word(0, pf::damage + 4 * figure, damage); }
};

TEST_F(CarFiguresOfThePlayer, TheDamageMovesEachFigureFromItsLowToItsHigh) {
    const std::pair<std::uint32_t, std::int32_t> damages[] = {{0, 0}, {1, 10}, {2, 11}, {50, 59}, {100, 109}};
    for (std::size_t i = 0; i < std::size(damages); ++i) set_damage(i, damages[i].first);
    owners->players->figures_area.set_i32(256 + 8 * 5, 40);  // low = high: the low value
    owners->players->figures_area.set_i32(256 + 8 * 5 + 4, 40);
    set_damage(5, 70);
    ASSERT_TRUE(cars_store::car_figures_text(*owners).ok());
    const zelk::CarFigures f = events().car_figures[0];
    for (std::size_t i = 0; i < std::size(damages); ++i) EXPECT_EQ(f.values[i], damages[i].second) << i;
    EXPECT_EQ(f.values[5], 40);
}

TEST_F(CarFiguresOfThePlayer, SharesAndConditionsFollowTheThresholds) {
    owners->players->figure_thresholds.fill(30);
    set_damage(0, 50);   // at or past its threshold
    set_damage(2, 29);   // below it
    set_damage(1, 10);   // figure 1's threshold is 10
    set_player_word(0, pf::setup_ride_height, 77);
    ASSERT_TRUE(cars_store::car_figures_text(*owners).ok());
    const zelk::CarFigures f = events().car_figures[0];
    // Thirteen highs of 109: each share is round(100 / 13) = 8.
    EXPECT_EQ(f.shares[0], 8);
    EXPECT_EQ(f.conditions[0], 4);  // round(8 x 50 / 100)
    EXPECT_EQ(f.conditions[1], 1);  // round(0.8)
    EXPECT_EQ(f.conditions[2], 0);
    EXPECT_EQ(f.thresholds[1], 10u);
    EXPECT_EQ(f.thresholds[12], 30u);
    EXPECT_EQ(f.ride_height, 77u);

    set_player_word(0, pf::state_flags, 0x1E0);  // figure 1 carries its own entry
    ASSERT_TRUE(cars_store::car_figures_text(*owners).ok());
    EXPECT_EQ(events().car_figures[0].thresholds[1], 30u);
}

TEST_F(CarFiguresOfThePlayer, TheFiguresAreRefusedWithoutACarOrItsTable) {
    struct Case {
        std::uint32_t car_number, table;
        const char* text;
    };
    const Case cases[] = {
        {34, table, "a car number past the car table"},
        {23, 0, "a car without its table"},
        {23, cars_store::figures_address - 4, "a description's table off the texts"},
        {23, cars_store::figures_address + 4224, "a description's table off the texts"},
    };
    for (const Case& c : cases) {
        set_player_word(0, pf::car_number, c.car_number);
        set_car(23, 23, 0, 0, c.table);
        EXPECT_EQ(cars_store::car_figures_text(*owners).error().text, c.text) << c.car_number << " " << c.table;
    }
    set_current_player(4);
    EXPECT_EQ(cars_store::car_figures_text(*owners).error().text, "a current player past 3 or missing");
}

TEST_F(CarFiguresOfThePlayer, TheFiguresWriteTheirThirteenLinesToTheGameLog) {
    TempDir dir;
    const auto before = std::filesystem::current_path();
    std::filesystem::create_directories(dir.path() / "var");
    std::filesystem::current_path(dir.path());
    logfile::set_log_enabled(true);
    logfile::set_log_level(1);
    logfile::set_log_indent(0);
    logfile::start_log();
    set_damage(0, 100);
    const Status made = cars_store::car_figures_text(*owners);
    std::ifstream file(dir.path() / "var/logfile.txt", std::ios::binary);
    const std::string log(std::istreambuf_iterator<char>(file), {});
    logfile::start_log();
    std::filesystem::current_path(before);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 13) << log;
    std::size_t at = 0;
    for (const std::string_view label : cars_store::figure_labels) {
        at = log.find(label, at);
        ASSERT_NE(at, std::string::npos) << label;
    }
    EXPECT_NE(log.find("DriverStats.Engine 109 eax="), std::string::npos) << log;
}

// The lobby's car step chooses on the list of kind 2 once a secret car is among the kept cars,
// else on kind 0's; player 1 takes the chosen car and the session gets its number and the
// record's word at 48 as bytes.
TEST_F(CarsStore, TheLobbysCarStepChoosesItsListByTheSecretCarsKept) {
    set_store_list(2, {20, 21, 22});  // where kind 0 starts
    set_store_list(3, {30, 31, 32});  // where kind 2 starts
    struct Case {
        std::initializer_list<std::uint32_t> kept;
        std::uint8_t kind;
        std::uint32_t car_number;
    } cases[] = {{{4, 9}, 2, 31}, {{4, 5}, 0, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        set_store_list(car_lists::secret_list, {9, 11});
        set_store_list(car_lists::kept_list, c.kept);
        set_current_player(3);
        set_player_word(0, 48, 0x1234);
        std::vector<int> ran;
        std::vector<std::pair<int, int>> handed;
        const cars_store::NetworkCarSteps steps{
            [&](std::uint8_t kind) -> Result<bool> {
                ran.push_back(kind);
                set_carousel(kind, 1);  // the player stops on the second car
                return false;
            },
            [&](std::uint8_t car, std::uint8_t word) { handed.emplace_back(car, word); }};
        const Result<bool> left = cars_store::network_car_choice(*owners, steps);
        ASSERT_TRUE(left.ok()) << left.error().text;
        EXPECT_FALSE(*left);
        EXPECT_EQ(ran, std::vector<int>{c.kind});
        EXPECT_EQ(events().current_player, 0u);
        EXPECT_EQ(player_word(0, pf::car_number), c.car_number);
        EXPECT_EQ(handed, (std::vector<std::pair<int, int>>{{static_cast<int>(c.car_number), 0x34}}));
    }

    // A list without its end mark, a carousel that fails, or one left with Escape hands nothing
    // on; the one left keeps the player's car.
    std::vector<std::pair<int, int>> handed;
    const auto hand = [&](std::uint8_t car, std::uint8_t word) { handed.emplace_back(car, word); };
    set_store_list(car_lists::secret_list, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const auto stays = [](std::uint8_t) -> Result<bool> { return false; };
    EXPECT_EQ(cars_store::network_car_choice(*owners, {stays, hand}).error().text, "a car list's entry past its field");
    set_store_list(car_lists::secret_list, {9});
    const auto refused = [](std::uint8_t) -> Result<bool> { return Error::bad_input("the carousel was left"); };
    EXPECT_EQ(cars_store::network_car_choice(*owners, {refused, hand}).error().text, "the carousel was left");
    const std::uint32_t car_before = player_word(0, pf::car_number);
    const auto escaped = [&](std::uint8_t kind) -> Result<bool> {
        set_carousel(kind, 2);  // the carousel turned on before the player left it
        return true;
    };
    const Result<bool> left = cars_store::network_car_choice(*owners, {escaped, hand});
    ASSERT_TRUE(left.ok()) << left.error().text;
    EXPECT_TRUE(*left);
    EXPECT_EQ(player_word(0, pf::car_number), car_before);
    EXPECT_TRUE(handed.empty());
}

}  // namespace
}  // namespace zelk::test
