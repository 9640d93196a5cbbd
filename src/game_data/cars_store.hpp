// The cars store: the 34 car descriptions of 120 bytes (word 0 the car number, word 1 its name's
// text id, word 2 its class, word 29 the game address of its figures table) and the menus'
// questions about cars: the current player's car, the carousel's car and pictures, the cars of a
// list, and the figures of a car's condition for the service screens.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::cars_store {

inline constexpr std::uint8_t no_list = 255;
// The car figures' area of the game data, by game address.
inline constexpr std::uint32_t figures_address = 0x757558;
inline constexpr std::size_t figures_size = 4224;
// Where the carousel's 32 picture numbers may start in the scene's texture table.
inline constexpr std::size_t last_picture_entry = 992;

inline constexpr std::string_view names_none = "a car description's handle that names none";
inline constexpr std::string_view past_car_table = "a car number past the car table";

// The description a handle (0xCA000000 | n, n below 34) names.
Result<std::uint32_t> description_of(std::uint32_t handle);
// Car number 33 stands for car 23 where the carousel and the figures look a car up.
constexpr std::uint32_t looked_up_number(std::uint32_t number) {
    return number == 33 ? 23 : number;
}

// The entry of list kind `kind` at the shown-car index becomes the current player's car: its car
// number and its class.
Status current_player_car(Owners& owners, std::uint8_t kind);

// The name text of the carousel's current car, for the carousel page to draw; refused as
// carousel_car is.
Result<std::string> carousel_car_name(Owners& owners);

// The name text of car description n (0..33, a fault past it).
std::string car_name(Owners& owners, std::uint32_t n);

// A won car: the shown car list's car at the shown-car index joins the kept car list.
Status add_shown_car(Owners& owners);


// The lobby's car step: player 1 becomes the current player and chooses a car on the carousel, of
// list kind 2 when one of the secret cars stands among the kept cars, else of kind 0 ("a car list's
// entry past its field" for a list without its end mark). The carousel answers whether the player
// left it with Escape: then the player keeps his car and the step answers true. Otherwise the
// chosen car becomes the player's, and its car number and the record's word at 48, each as one
// byte, go to the network session.
struct NetworkCarSteps {
    std::function<Result<bool>(std::uint8_t kind)> run_carousel;
    std::function<void(std::uint8_t car_number, std::uint8_t record_byte)> hand_to_session;
};
Result<bool> network_car_choice(Owners& owners, const NetworkCarSteps& steps);

// The car number (33 read as 23) of the carousel's entry at the shown-car index.
Result<std::uint32_t> carousel_car(Owners& owners);

// The 30 words of the description of the carousel's entry at the shown-car index, in order: the
// car figures pages read word 0 (the car number), words 3 to 27 (the figures) and word 28 (the
// long description's text id). Refused as carousel_car is.
using DescriptionWords = std::array<std::uint32_t, 30>;
Result<DescriptionWords> carousel_description_words(Owners& owners);

// The cars of a kind before its end mark (at most 256): each car number with its name's text
// and that text's id.
struct ListedCar {
    std::uint32_t number = 0;
    std::string name;
    std::uint32_t name_text = 0;
};
Result<std::vector<ListedCar>> list_cars(Owners& owners, std::uint8_t kind);

// Every entry of a kind up to its end mark (within 256) must be a description of a car number
// below 1024. The carousel's set-up checks its list so before it takes the list's cars.
Status check_car_list(PlayersOwner& players, std::uint8_t kind);

// The carousel's entries for its list, placed on the current player's car: the carousel's
// current position (the carousel store's index) and the shown-car index become the place of the
// player's car among the carousel kind's cars (0 when it is not there). The car choice and car
// figures screens call it after the carousel's set-up.
Status place_carousel(Owners& owners);

// One turn of the carousel, forward or back: its position (the carousel store's count and index)
// and the shown-car index.
void turn_carousel(Owners& owners, bool forward);

// The four shown entries (positions in the carousel's kind) get picture slots, each slot keeping
// its car while that car stays shown (a position past the list's end mark shows none); the slots' 8 pictures each are written into `textures` from
// `first_entry` on as base + 8 x (the slot's car number) + k.
Status carousel_pictures(Owners& owners, const std::array<std::uint32_t, 4>& positions, std::uint32_t base,
                         std::span<std::int32_t> textures, std::size_t first_entry);

// No game data gives the cars' descriptions their contents, so the start-up gives each a default
// that no data gives: description n is car number n, of class 1 (the ordinary championship's
// first class, so that a championship's results find the player who chose it), and names the
// figures area's first table (all its figures 0) as its own, so that a car's figures can be made.
// Its name is text 546 + n (word 1), the car names' texts that the command line's fixed names give
// (546 to 580); its long description, which the car figures' first page shows, text 1062 + n (word
// 28, the language's stretch after the cars' figure words); and words 3 to 27 its figures, the
// project's own (cars_store.cpp).
inline constexpr std::uint32_t default_class = 1;
inline constexpr std::uint32_t first_car_name_text = 546, first_car_description_text = 1062;
void give_cars_their_default_descriptions(Owners& owners);

// The player's car (33 read as 23) must have a description with a figures table inside the
// figures area; gives the table's game address.
Result<std::uint32_t> check_player_car(Owners& owners, std::uint32_t player);

// The figures of the current player's car by its damage, kept in the event store's figures of the
// player and written to the game log, a "DriverStats." line a figure.
Status car_figures_text(Owners& owners);

// The labels of the thirteen figures that the condition counts (all but figure 4).
extern const std::array<std::string_view, 13> figure_labels;

}  // namespace zelk::cars_store
