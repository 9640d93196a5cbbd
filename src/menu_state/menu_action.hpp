// A menu action as a value: what picking an item (or moving along an item's action link) does.
// It travels as a 32-bit word: bits 0..7 the action's number 0..160, bits 8..15 its first field,
// bits 16..23 its second, bits 24..31 unused. The actions and the shapes of their fields are the
// rows of menu_actions.inc.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::menu {

enum class ActionId : std::uint8_t {
#pragma push_macro("ACTION")
#undef ACTION
#define ACTION(number, name, shape, handler, constant) name = number,
#include "menu_state/menu_actions.inc"
#undef ACTION
#pragma pop_macro("ACTION")
};
inline constexpr std::size_t action_count = 161;

// The field types of the actions.
enum class EventKind : std::uint8_t { SingleRally, TimeTrial, Championship, A8 };
enum class PlayerMode : std::uint8_t { One, Split, Two, Three, Four, SplitThree, SplitFour };
enum class PlayerSetting : std::uint8_t {
    Nationality, View, SecondView, RaceNumber, Sensitivity, CodriverSex, MapArea, RearMirror, RevCounter,
    CarInfo, MessageDisplay, ProgressBar, DriverInfo, PaceNotes, MetricUnits,
};
enum class VolumeKind : std::uint8_t {
    General, MenuMusic, RaceMusic, RaceEffects, MenuVoices, CodriverVoice, Engine, MenuEffects, Film,
};
enum class OptionSwitchKind : std::uint8_t {
    RaceMusicOn, StageRecordsSet, StageRecordsAlt, Mipmapping, Buffering, ScreenModeCard, LensFlare,
    Reflections, CarShadows, Headlights, Dolby, Channels, SoundInBackground,
};
enum class StageCounterKind : std::uint8_t { Group, InGroup };
enum class SlotUse : std::uint8_t { Loading, Saving };

// What a field holds: a boolean (bit 0 of its byte), a byte, or one of the enumerations.
enum class FieldType : std::uint8_t {
    Bool, Byte, EventKind, PlayerMode, PlayerSetting, VolumeKind, OptionSwitchKind, StageCounterKind, SlotUse,
};
// The names of an enumeration's values, value 0 first (empty for Bool and Byte).
std::span<const std::string_view> field_value_names(FieldType type);

// One field: its type, its name in the Debug text (empty: unnamed) and the byte of the word it
// is read from (1 or 2).
struct ActionField {
    FieldType type = FieldType::Byte;
    std::string_view name;
    std::uint8_t byte = 1;
};
// The fields of an action in the order its Debug text and the menu catalogue write them.
struct ActionShape {
    std::uint8_t count = 0;
    std::array<ActionField, 2> fields{};
};

std::string_view action_name(ActionId id);
const ActionShape& action_shape(ActionId id);
// The action of a name (as the rows write it), none for a name of no action.
std::optional<ActionId> action_named(std::string_view name);

inline constexpr std::string_view no_such_action = "a menu action word that names no action";

// An action as the word gives it: the number and the two field bytes (bits 24..31 dropped).
struct MenuAction {
    ActionId id = ActionId::Nothing;
    std::uint8_t first = 0, second = 0;

    // The field byte the shape's field k is read from.
    std::uint8_t field_byte(std::size_t k) const;
    bool up() const;  // the action's boolean field (bit 0 of its byte)
    friend bool operator==(const MenuAction&, const MenuAction&) = default;
};

// The action of a word: refused ("a menu action word that names no action: 0x…") for a number
// past 160 or an enumeration field past its values.
Result<MenuAction> decode_action(std::uint32_t word);

// "Nothing", "Toggle(View)", "StartEvent(Championship, SplitThree)",
// "SavegamePage { up: true, using: Saving }".
std::string debug_text(const MenuAction& action);

}  // namespace zelk::menu
