// The options state: the bridge between the game's option variables, spread over the owners and
// stores, and the options model. The 69 pieces of the old options image each have a reader and a
// writer on the variable that holds them; the values the old image never had travel beside them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/options/model.hpp"

namespace zelk::saves {

namespace options_state {

struct OptionPiece {
    enum class Kind : std::uint8_t { Word, Bytes, PlayerRecord };
    Kind kind = Kind::Word;
    std::size_t length = 4;  // 4, the byte count, or 652
    std::function<std::vector<std::uint8_t>()> read;
    std::function<void(std::span<const std::uint8_t>)> write;  // given exactly `length` bytes
};

// The 69 pieces in file order, each reaching its holder among the owners.
std::vector<OptionPiece> option_pieces(Owners& owners);

// The model's 69 runs in piece order, each as long as the model's field is now.
std::vector<std::vector<std::uint8_t>> pieces_of_model(const options::OptionsModel& model);

// Applies the model to the game: the pieces in order ("too few bytes for an option" stops at a
// short run, the pieces before it written), then the values outside the pieces.
Status read_option_bytes(Owners& owners, const options::OptionsModel& model);

// The value conversions between the model and the game's words.
std::uint32_t stored_frame_limit(const options::document::FrameLimit& limit);
options::document::FrameLimit frame_limit_of(std::uint32_t stored);
std::uint32_t stepped_render_scale(std::uint32_t scale);
std::uint32_t stepped_anisotropy(std::uint32_t level);
std::uint32_t stepped_multisampling(std::uint32_t level);
std::uint8_t window_mode_byte(const std::optional<std::string>& text);
std::uint8_t hud_box_byte(const std::optional<std::string>& text);
// A custom size is valid when both are present, 320..16384 wide and 240..16384 high.
bool custom_size_valid(std::optional<std::uint32_t> width, std::optional<std::uint32_t> height);
// The profile lists as applied: the touch screen's unset binding mended, the last 16 kept.
std::vector<options::document::Profile> applied_profiles(std::vector<options::document::Profile> profiles);

}  // namespace options_state

// The options model gathered from the game; "the options' pieces do not fit the model" when its
// pieces cannot fill it.
Result<options::OptionsModel> options_from_pieces(Owners& owners);

}  // namespace zelk::saves
