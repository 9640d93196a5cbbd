/*
 * Converts controller profiles between parsed document values and typed structs, in both
 * directions. Reading is steered by rule tables: read_profiles passes list elements to
 * read_profile, whose rules lead to the readers for the device, axes, bindings and icons, and a
 * failing reader ends the read with its error. Writing goes the other way with one put per key and
 * leaves several optional keys out. Both directions turn words into enum values and back by their
 * index in shared tables, so the order of those tables and of the enums has to agree.
 */
#include "zelk/core/options/profiles_document.hpp"

#include <utility>

#include <fmt/format.h>

#include "zelk/core/options/record.hpp"

namespace zelk::options::document {

// Position carries the meaning here: the first axis_action_count keys belong to Bindings::axes,
// the rest to Bindings::digital, shifted by that count. Reader and writer both rely on this, so a
// key moved here without its enum counterpart ties it to another action. An array with fewer words
// than its size still compiles and leaves empty keys at the end.
const std::array<std::string_view, axis_action_count + digital_action_count> action_keys{
    "steering_axis", "accelerate_axis", "brake_axis", "left",       "right",     "accelerate", "brake",
    "gear_up",       "gear_down",       "handbrake",  "camera",     "pause",     "lights",     "reset",
    "gear_1",        "gear_2",          "gear_3",     "gear_4",     "gear_5",    "gear_6",     "gear_7",
    "reverse",       "menu_enter",      "menu_back",  "menu_up",    "menu_down", "menu_left",  "menu_right",
    "menu_third",    "menu_tab",
};

namespace {

// Indexed by AxisUse::Kind and parallel to axis_shapes: "pedal" at index 1 goes with `rest_high`.
const std::vector<std::string_view> axis_kinds{"centred", "pedal", "half"};
// The index is cast to HatDirection on reading and used the other way round on writing, so "down"
// at index 2 must match the enumerator of value 2.
const std::vector<std::string_view> hat_words{"up", "right", "down", "left"};
// Same order as ButtonIcons, as the index is cast both ways.
const std::vector<std::string_view> icon_words{"automatic", "xbox", "play_station", "steam_deck", "numbers"};

// The key each axis kind adds after `axis`, and its name in the array form's texts.
struct AxisKindShape {
    const char* flag_key;  // nullptr for a centred axis
    const char* variant;
};
// Looked up with use.kind, so the rows keep the order of axis_kinds.
const std::array<AxisKindShape, 3> axis_shapes{{{nullptr, "Centred"}, {"rest_high", "Pedal"}, {"positive", "Half"}}};

// The writer leaves `serial` out for a device without one, which is why its rule differs from the
// other two.
const std::array<FieldRule<DeviceId>, 3> device_rules{
    required<&DeviceId::name, read_string>("name"),
    defaulted<&DeviceId::serial, read_string>("serial"),
    required<&DeviceId::nth, read_u32>("nth"),
};

const std::array<FieldRule<AxisSettings>, 4> axis_settings_rules{
    required<&AxisSettings::dead_zone, read_u32>("dead_zone"),
    required<&AxisSettings::range, read_u32>("range"),
    required<&AxisSettings::sensitivity, read_i32>("sensitivity"),
    required<&AxisSettings::invert, read_bool>("invert"),
};

Read<AxisSettings> read_axis_settings(const Value& value) { return read_record(value, "AxisSettings", axis_settings_rules); }

// The slot index is a template argument, so each action gets its own function with one common
// signature. That lets a rule name its target slot without carrying an index.
template <std::size_t I>
ReadStatus read_axis_slot(const Value& value, Bindings& bindings) {
    bindings.axes[I] = ZELK_TRY(read_axis_use(value));
    return done();
}
template <std::size_t I>
ReadStatus read_digital_slot(const Value& value, Bindings& bindings) {
    bindings.digital[I] = ZELK_TRY(read_digital(value));
    return done();
}
template <std::size_t... A, std::size_t... D>
std::array<FieldRule<Bindings>, sizeof...(A) + sizeof...(D)> binding_rules_of(std::index_sequence<A...>,
                                                                              std::index_sequence<D...>) {
    // Both packs count from zero, so D = 0 pairs action_keys[axis_action_count] with digital[0].
    return {{FieldRule<Bindings>{action_keys[A], false, read_axis_slot<A>}...,
             FieldRule<Bindings>{action_keys[axis_action_count + D], false, read_digital_slot<D>}...}};
}
const auto binding_rules = binding_rules_of(std::make_index_sequence<axis_action_count>{},
                                            std::make_index_sequence<digital_action_count>{});

// For a profile to survive writing and reading, a missing key must come out as the value that
// write_profiles omits: false for `shifter`, automatic for `button_icons` and true for
// `engine_vibration`. A change to one of these defaults therefore needs the matching change in the
// writer.
const std::array<FieldRule<Profile>, 8> profile_rules{
    required<&Profile::device, read_device_id>("device"),
    defaulted<&Profile::wheel, read_bool>("wheel"),
    defaulted<&Profile::full_rotation_degrees, read_u32>("full_rotation_degrees"),
    defaulted<&Profile::shifter, read_bool>("shifter"),
    defaulted<&Profile::axes, read_axes>("axes"),
    defaulted<&Profile::bindings, read_bindings>("bindings"),
    defaulted<&Profile::button_icons, read_button_icons>("button_icons"),
    defaulted<&Profile::engine_vibration, read_bool>("engine_vibration"),
};

// The fields of an axis kind, from the entries of its table other than `kind`.
Read<AxisUse> axis_fields_from_table(AxisUse use, const std::vector<std::pair<std::string, const Value*>>& entries) {
    // Null for a centred axis, which turns off both the flag branch in the loop and the last
    // missing-key check.
    const char* flag_key = axis_shapes[use.kind].flag_key;
    bool have_axis = false;
    bool have_flag = false;
    for (const auto& [key, item] : entries) {
        // Keys that match neither branch are passed over without an error. That includes the flag
        // of another kind: `positive` in a pedal table has no effect.
        if (key == "axis") {
            if (have_axis) return duplicate_field("axis");
            have_axis = true;
            use.axis = ZELK_TRY(at_key("axis", read_u8(*item)));
        } else if (flag_key != nullptr && key == flag_key) {
            if (have_flag) return duplicate_field(flag_key);
            have_flag = true;
            use.flag = ZELK_TRY(at_key(flag_key, read_bool(*item)));
        }
    }
    // The order decides which error shows: a pedal table with neither key reports `axis`, not
    // `rest_high`.
    if (!have_axis) return missing_field("axis");
    if (flag_key != nullptr && !have_flag) return missing_field(flag_key);
    return use;
}

// Reads the positional form, where item 0 is the kind and the fields follow: ["pedal", 2, true]
// gives axis 2 and flag true.
Read<AxisUse> axis_fields_from_array(AxisUse use, const Array& items) {
    const bool two = axis_shapes[use.kind].flag_key != nullptr;
    const std::size_t wanted = two ? 2 : 1;
    // Needs a non-empty array, since size() - 1 would otherwise wrap to a huge count;
    // read_axis_use turns empty ones away first.
    const std::size_t given = items.size() - 1;
    // Fields are read before the length is judged, so an unreadable axis number is reported ahead
    // of a wrong count.
    if (given >= 1) use.axis = ZELK_TRY(read_u8(items[1]));
    if (two && given >= 2) use.flag = ZELK_TRY(read_bool(items[2]));
    // Counts leave out the kind: ["pedal", 2] has given 1 and wanted 2, and the text expects
    // "struct variant AxisUse::Pedal with 2 elements".
    if (given < wanted) {
        return invalid_length(given, fmt::format("struct variant AxisUse::{} with {} element{}",
                                                 axis_shapes[use.kind].variant, wanted, two ? "s" : ""));
    }
    if (given > wanted) return invalid_length(given, fmt::format("{} element{} in sequence", wanted, two ? "s" : ""));
    return use;
}

// Returns an AxisUse with only its kind settled. The field readers fill in the rest, and for a
// centred axis the flag stays false.
Read<AxisUse> axis_kind_of(const Value& tag) {
    const auto text = text_of(tag);
    if (!text) return invalid_type(found_text(tag), "variant identifier");
    for (std::size_t i = 0; i < axis_kinds.size(); ++i) {
        if (axis_kinds[i] == *text) return AxisUse{static_cast<AxisUse::Kind>(i), 0, false};
    }
    return unknown_variant(*text, axis_kinds);
}

// Accepts { button = n } or [n]. A mismatch gives nullopt without a reason, because read_digital
// still has the hat form to try.
std::optional<Digital> as_button(const Value& value) {
    const Value* number = nullptr;
    if (value.is_table()) {
        for (const auto& [key, item] : value.as_table()) {
            if (key != "button") continue;
            if (number != nullptr) return std::nullopt;
            number = &item;
        }
    } else if (value.is_array() && value.as_array().size() == 1) {
        number = &value.as_array()[0];
    }
    if (number == nullptr) return std::nullopt;
    const auto button = read_u8(*number);
    if (!button) return std::nullopt;
    // The direction only fills the struct; write_digital does not look at it for a button.
    return Digital{Digital::Button, *button, HatDirection::up};
}

// Accepts { hat = n, direction = "left" } or [n, "left"]; both parts must be there and readable.
std::optional<Digital> as_hat(const Value& value) {
    const Value* number = nullptr;
    const Value* direction = nullptr;
    if (value.is_table()) {
        for (const auto& [key, item] : value.as_table()) {
            // Points at whichever pointer the key should fill, so a single check catches a repeat
            // of either key.
            const Value** slot = key == "hat" ? &number : key == "direction" ? &direction : nullptr;
            if (slot == nullptr) continue;
            if (*slot != nullptr) return std::nullopt;
            *slot = &item;
        }
    } else if (value.is_array() && value.as_array().size() == 2) {
        number = &value.as_array()[0];
        direction = &value.as_array()[1];
    }
    if (number == nullptr || direction == nullptr) return std::nullopt;
    const auto hat = read_u8(*number);
    // The detailed error for a misspelt direction is dropped here, and the user sees the general
    // message of read_digital instead.
    const auto way = read_hat_direction(*direction);
    if (!hat || !way) return std::nullopt;
    return Digital{Digital::Hat, *hat, *way};
}

}  // namespace

Read<std::vector<Profile>> read_profiles(const Value& value) { return read_list<Profile>(value, read_profile); }

Read<Profile> read_profile(const Value& value) { return read_record(value, "Profile", profile_rules); }

Read<DeviceId> read_device_id(const Value& value) { return read_record(value, "DeviceId", device_rules); }

Read<std::vector<AxisSettings>> read_axes(const Value& value) {
    return read_list<AxisSettings>(value, read_axis_settings);
}

Read<Bindings> read_bindings(const Value& value) { return read_record(value, "Bindings", binding_rules); }

// In a table `kind` may stand at any position: the other entries are held back until the kind is
// known, because it decides which of them count.
Read<AxisUse> read_axis_use(const Value& value) {
    if (value.is_table()) {
        const Value* tag = nullptr;
        // The item pointers refer into the table of `value`, so this list must not outlive it.
        std::vector<std::pair<std::string, const Value*>> entries;
        for (const auto& [key, item] : value.as_table()) {
            if (key == "kind") {
                if (tag != nullptr) return duplicate_field("kind");
                tag = &item;
            } else {
                entries.emplace_back(key, &item);
            }
        }
        if (tag == nullptr) return missing_field("kind");
        // The table form attaches the key to the error; the array form below has no key to attach.
        const AxisUse use = ZELK_TRY(at_key("kind", axis_kind_of(*tag)));
        return axis_fields_from_table(use, entries);
    }
    if (value.is_array()) {
        const Array& items = value.as_array();
        // Reported as a missing kind, and it also keeps the field count in axis_fields_from_array
        // from wrapping.
        if (items.empty()) return missing_field("kind");
        const AxisUse use = ZELK_TRY(axis_kind_of(items[0]));
        return axis_fields_from_array(use, items);
    }
    return invalid_type(found_text(value), "internally tagged enum AxisUse");
}

// The order of the attempts matters: a table with a valid `button` is a button even if it also
// holds `hat` and `direction`. Arrays are told apart by length, one item for a button and two for
// a hat.
Read<Digital> read_digital(const Value& value) {
    if (auto button = as_button(value)) return *button;
    if (auto hat = as_hat(value)) return *hat;
    return ReadError{"data did not match any variant of untagged enum Digital", {}, {}};
}

// The index of the matching word becomes the enum value, so "left" gives 3. The comparison is
// exact, including case.
Read<HatDirection> read_hat_direction(const Value& value) {
    if (!value.is_string()) return invalid_type(found_text(value), "a string");
    const std::string& text = value.as_string().str;
    for (std::size_t i = 0; i < hat_words.size(); ++i) {
        if (hat_words[i] == text) return static_cast<HatDirection>(i);
    }
    return unknown_variant(text, hat_words);
}

Read<ButtonIcons> read_button_icons(const Value& value) {
    const std::size_t index = ZELK_TRY(read_word(value, icon_words));
    return static_cast<ButtonIcons>(index);
}

Value write_device_id(const DeviceId& device) {
    Table table;
    put(table, "name", Value(device.name));
    if (device.serial) put(table, "serial", Value(*device.serial));
    put(table, "nth", integer_value(device.nth));
    return Value(std::move(table));
}

// An unbound action writes no key at all, rather than an empty table that read_axis_use would
// refuse for its missing kind.
void write_axis_use(Table& bindings, std::string_view key, const std::optional<AxisUse>& use) {
    if (!use) return;
    Table table;
    put(table, "kind", Value(std::string(axis_kinds[use->kind])));
    put(table, "axis", integer_value(use->axis));
    // A centred axis has no flag key, so a flag set on one is not written.
    if (const char* flag_key = axis_shapes[use->kind].flag_key) put(table, flag_key, Value(use->flag));
    put(bindings, key, Value(std::move(table)));
}

// Writes the table form whatever form was read: a binding given as [3] comes back as { button = 3
// }.
void write_digital(Table& bindings, std::string_view key, const std::optional<Digital>& digital) {
    if (!digital) return;
    Table table;
    if (digital->kind == Digital::Button) {
        put(table, "button", integer_value(digital->number));
    } else {
        put(table, "hat", integer_value(digital->number));
        put(table, "direction", Value(std::string(hat_words[static_cast<std::size_t>(digital->direction)])));
    }
    put(bindings, key, Value(std::move(table)));
}

void write_profiles(Table& player, const std::vector<Profile>& profiles) {
    Array list;
    for (const Profile& profile : profiles) {
        Table table;
        put(table, "device", write_device_id(profile.device));
        put(table, "wheel", Value(profile.wheel));
        put(table, "full_rotation_degrees", integer_value(profile.full_rotation_degrees));
        if (profile.shifter) put(table, "shifter", Value(true));
        Array axes;
        for (const AxisSettings& axis : profile.axes) {
            Table settings;
            put(settings, "dead_zone", integer_value(axis.dead_zone));
            put(settings, "range", integer_value(axis.range));
            put(settings, "sensitivity", integer_value(axis.sensitivity));
            put(settings, "invert", Value(axis.invert));
            axes.emplace_back(std::move(settings));
        }
        put(table, "axes", Value(std::move(axes)));
        Table bindings;
        for (std::size_t i = 0; i < axis_action_count; ++i) write_axis_use(bindings, action_keys[i], profile.bindings.axes[i]);
        // Uses the same shift into action_keys as binding_rules_of; the two have to change
        // together.
        for (std::size_t i = 0; i < digital_action_count; ++i) {
            write_digital(bindings, action_keys[axis_action_count + i], profile.bindings.digital[i]);
        }
        put(table, "bindings", Value(std::move(bindings)));
        if (profile.button_icons != ButtonIcons::automatic) {
            put(table, "button_icons", Value(std::string(icon_words[static_cast<std::size_t>(profile.button_icons)])));
        }
        if (!profile.engine_vibration) put(table, "engine_vibration", Value(false));
        list.emplace_back(std::move(table));
    }
    put(player, "profiles", Value(std::move(list)));
}

}  // namespace zelk::options::document
