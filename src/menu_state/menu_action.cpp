/*
 * Unpacks menu actions from 32-bit words and writes them out as text. One table, generated from
 * the action list, gives each number its name and a shape saying which argument byte holds which
 * kind of field. decode_action checks a word against that shape, and up() and debug_text read the
 * bytes through the same shape, so all three agree on the layout.
 */
#include "menu_state/menu_action.hpp"

#include <fmt/format.h>

namespace zelk::menu {
namespace {

namespace shapes {
constexpr ActionShape None{};
// Each field gives its type, its printed name and the argument byte it travels in, 1 for `first`
// and 2 for `second`. The order of the fields is the order in which they are printed.
constexpr ActionShape UpUsing{2, {{{FieldType::Bool, "up", 1}, {FieldType::SlotUse, "using", 2}}}};
constexpr ActionShape SettingUp{2, {{{FieldType::PlayerSetting, "setting", 1}, {FieldType::Bool, "up", 2}}}};
constexpr ActionShape Setting{1, {{{FieldType::PlayerSetting, "", 1}}}};
constexpr ActionShape VolumeUp{2, {{{FieldType::VolumeKind, "which", 1}, {FieldType::Bool, "up", 2}}}};
constexpr ActionShape Switch{1, {{{FieldType::OptionSwitchKind, "", 1}}}};
constexpr ActionShape CounterUp{2, {{{FieldType::StageCounterKind, "which", 1}, {FieldType::Bool, "up", 2}}}};
constexpr ActionShape Byte{1, {{{FieldType::Byte, "", 1}}}};
constexpr ActionShape Up{1, {{{FieldType::Bool, "up", 1}}}};
constexpr ActionShape RowUp{2, {{{FieldType::Byte, "row", 1}, {FieldType::Bool, "up", 2}}}};
// The event's kind is written first but travels in byte 2; the player mode is byte 1.
constexpr ActionShape Event{2, {{{FieldType::EventKind, "", 2}, {FieldType::PlayerMode, "", 1}}}};
}  // namespace shapes

struct ActionRow {
    std::string_view name;
    const ActionShape* shape;
};

// The rows are looked up by action number, so their order in the list matters; the shapes are
// shared, and each row only points at one.
constexpr std::array<ActionRow, action_count> action_rows{{
#define ACTION(number, name, shape, handler, constant) {#name, &shapes::shape},
#include "menu_state/menu_actions.inc"
#undef ACTION
}};

// Expands the list again to compare each number with its place: a gap, a repeat or a swap stops
// the build instead of shifting the names and shapes.
constexpr bool numbered_in_order() {
    std::size_t k = 0;
#define ACTION(number, name, shape, handler, constant) \
    if (number != k++) return false;
#include "menu_state/menu_actions.inc"
#undef ACTION
    return k == action_count;
}
static_assert(numbered_in_order(), "the actions are numbered 0..160 in order");

// In these name tables the place of a name is its encoded value, and the table's length is the
// limit decode_action enforces. Reordering changes what existing words mean; adding a name at the
// end widens the accepted range.
constexpr std::string_view event_kinds[] = {"SingleRally", "TimeTrial", "Championship", "A8"};
constexpr std::string_view player_modes[] = {"One", "Split", "Two", "Three", "Four", "SplitThree", "SplitFour"};
constexpr std::string_view player_settings[] = {
    "Nationality", "View",           "SecondView",  "RaceNumber", "Sensitivity",
    "CodriverSex", "MapArea",        "RearMirror",  "RevCounter", "CarInfo",
    "MessageDisplay", "ProgressBar", "DriverInfo",  "PaceNotes",  "MetricUnits"};
constexpr std::string_view volume_kinds[] = {"General",   "MenuMusic",     "RaceMusic", "RaceEffects", "MenuVoices",
                                             "CodriverVoice", "Engine", "MenuEffects", "Film"};
constexpr std::string_view option_switches[] = {
    "RaceMusicOn", "StageRecordsSet", "StageRecordsAlt", "Mipmapping", "Buffering", "ScreenModeCard", "LensFlare",
    "Reflections", "CarShadows",      "Headlights",      "Dolby",      "Channels",  "SoundInBackground"};
constexpr std::string_view stage_counters[] = {"Group", "InGroup"};
constexpr std::string_view slot_uses[] = {"Loading", "Saving"};

std::string field_text(const ActionField& field, std::uint8_t byte) {
    switch (field.type) {
    // Only the lowest bit counts, as in up(), so a byte of 2 prints false and 3 prints true.
    case FieldType::Bool: return (byte & 1) ? "true" : "false";
    case FieldType::Byte: return std::to_string(byte);
    default: break;
    }
    const std::span<const std::string_view> values = field_value_names(field.type);
    // A byte past the names prints as its number, which covers an action that was built without
    // decode_action's check.
    return byte < values.size() ? std::string(values[byte]) : std::to_string(byte);
}

}  // namespace

// An empty result means the type has no named values, and decode_action then accepts any byte for
// it.
std::span<const std::string_view> field_value_names(FieldType type) {
    switch (type) {
    case FieldType::Bool:
    case FieldType::Byte: return {};
    case FieldType::EventKind: return event_kinds;
    case FieldType::PlayerMode: return player_modes;
    case FieldType::PlayerSetting: return player_settings;
    case FieldType::VolumeKind: return volume_kinds;
    case FieldType::OptionSwitchKind: return option_switches;
    case FieldType::StageCounterKind: return stage_counters;
    case FieldType::SlotUse: return slot_uses;
    }
    return {};
}

std::string_view action_name(ActionId id) {
    return action_rows[static_cast<std::size_t>(id)].name;
}

const ActionShape& action_shape(ActionId id) {
    return *action_rows[static_cast<std::size_t>(id)].shape;
}

std::optional<ActionId> action_named(std::string_view name) {
    for (std::size_t k = 0; k < action_count; ++k)
        if (action_rows[k].name == name) return static_cast<ActionId>(k);
    return std::nullopt;
}

std::uint8_t MenuAction::field_byte(std::size_t k) const {
    return action_shape(id).fields[k].byte == 2 ? second : first;
}

// The first Bool field decides; an action whose shape has none gives false, the same answer as a
// stored false.
bool MenuAction::up() const {
    const ActionShape& shape = action_shape(id);
    for (std::size_t k = 0; k < shape.count; ++k)
        if (shape.fields[k].type == FieldType::Bool) return (field_byte(k) & 1) != 0;
    return false;
}

Result<MenuAction> decode_action(std::uint32_t word) {
    const std::uint32_t number = word & 0xFFu;
    const auto refused = [word] { return Error::bad_input(fmt::format("{}: {:#x}", no_such_action, word)); };
    // This must precede the shape lookup, which indexes the table unchecked.
    if (number >= action_count) return refused();
    // Bits 8 to 15 become `first` and 16 to 23 `second`; the top byte is dropped. For the Event
    // shape, first 1 and second 2 mean Split and Championship.
    const MenuAction action{static_cast<ActionId>(number), static_cast<std::uint8_t>(word >> 8),
                            static_cast<std::uint8_t>(word >> 16)};
    const ActionShape& shape = action_shape(action.id);
    for (std::size_t k = 0; k < shape.count; ++k) {
        const std::span<const std::string_view> values = field_value_names(shape.fields[k].type);
        // Only bytes the shape uses are checked: a SlotUse of 2 is refused, as it has two names,
        // while an unused byte passes through as it came.
        if (!values.empty() && action.field_byte(k) >= values.size()) return refused();
    }
    return action;
}

std::string debug_text(const MenuAction& action) {
    const ActionShape& shape = action_shape(action.id);
    std::string text(action_name(action.id));
    if (shape.count == 0) return text;
    // The first field's name picks the style for the whole action: UpUsing with both bytes 1 gives
    // " { up: true, using: Saving }" after the name, and Event with bytes 1 and 2 gives
    // "(Championship, Split)".
    const bool named = !shape.fields[0].name.empty();
    text += named ? " { " : "(";
    for (std::size_t k = 0; k < shape.count; ++k) {
        if (k > 0) text += ", ";
        if (named) text += fmt::format("{}: ", shape.fields[k].name);
        text += field_text(shape.fields[k], action.field_byte(k));
    }
    text += named ? " }" : ")";
    return text;
}

}  // namespace zelk::menu
