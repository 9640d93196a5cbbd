/*
 * Feeds small TOML texts to read_profiles and checks either the exact refusal text or the exact
 * Profile values, then sends profiles through write_profiles and back. Refusals go through
 * profiles_outcome; accepted texts go through profiles_of, which unwraps the result. Both usually
 * start from one_profile, which supplies the device that a profile must have, so a case spells out
 * just the lines it is about. Binding positions come from the library's own action_keys by way of
 * slot, so the reading test does not fix numbers for the digital actions. The tests share these
 * helpers but no state.
 */
#include "zelk/core/options/profiles_document.hpp"

#include <gtest/gtest.h>

#include "zelk/test/option_texts.hpp"

namespace zelk::options::document {
namespace {

using test::read_outcome;
using test::toml_value;

// A player's `profiles` text with one profile: its device, then the given lines.
std::string one_profile(const std::string& lines) {
    // The text ends inside the open profiles table, so added lines belong to this profile and two
    // calls joined give two profiles. A [profiles.bindings] header among the lines captures
    // whatever follows it, so the profile's own keys have to come before it.
    return "[[profiles]]\ndevice = { name = \"Pad\", nth = 1 }\n" + lines;
}

std::string profiles_outcome(const std::string& text) { return read_outcome(read_profiles, "profiles", text); }

// Whole texts are compared, so the message, the path line and the line ends are all fixed. Paths
// are made of keys alone: a bad item in profiles or axes is reported without its index.
TEST(ControlProfiles, RefusalTexts) {
    // A binding that fits neither the button nor the hat shape gets this one text whatever is
    // wrong inside it. Button 256, button -1 and a hat without a direction therefore read alike,
    // and the path stops at the binding's key instead of going on to button or hat.
    const std::string digital = "data did not match any variant of untagged enum Digital\n";
    // Cases built with one_profile have a valid device, so the refusal can come just from the
    // added line. The cases about the device itself, and those in array form, write the profile
    // out in full.
    struct Case {
        std::string text;
        // For an axis binding written as an array, the length in the message leaves out the
        // leading kind: ["centred"] is length 0, ["pedal", 1] is length 1 and ["centred", 1, 2] is
        // length 2.
        std::string outcome;
    } cases[] = {
        {"profiles = 3", "invalid type: integer `3`, expected a sequence\nin `profiles`\n"},
        {"profiles = [3]", "invalid type: integer `3`, expected struct Profile\nin `profiles`\n"},
        {"[[profiles]]\nwheel = true\n", "missing field `device`\nin `profiles`\n"},
        {"[[profiles]]\ndevice = { name = \"Pad\" }\n", "missing field `nth`\nin `profiles.device`\n"},
        {"[[profiles]]\ndevice = { nth = 1 }\n", "missing field `name`\nin `profiles.device`\n"},
        {"[[profiles]]\ndevice = { name = \"Pad\", nth = -1 }\n",
         "invalid value: integer `-1`, expected u32\nin `profiles.device.nth`\n"},
        {"[[profiles]]\ndevice = 5\n", "invalid type: integer `5`, expected struct DeviceId\nin `profiles.device`\n"},
        {one_profile("full_rotation_degrees = 4294967296\n"),
         "invalid value: integer `4294967296`, expected u32\nin `profiles.full_rotation_degrees`\n"},
        {one_profile("button_icons = \"Xbox\"\n"),
         "unknown variant `Xbox`, expected one of `automatic`, `xbox`, `play_station`, `steam_deck`, `numbers`\n"
         "in `profiles.button_icons`\n"},
        {one_profile("button_icons = 2\n"),
         "invalid type: unit variant, expected string only\nin `profiles.button_icons`\n"},
        {one_profile("button_icons = {}\n"),
         "wanted exactly 1 element, found 0 elements\nin `profiles.button_icons`\n"},
        {one_profile("button_icons = { xbox = [], numbers = [] }\n"),
         "wanted exactly 1 element, more than 1 element\nin `profiles.button_icons`\n"},
        {one_profile("bindings = { left = { hat = 1 } }\n"), digital + "in `profiles.bindings.left`\n"},
        {one_profile("bindings = { left = { hat = 1, direction = \"Up\" } }\n"), digital + "in `profiles.bindings.left`\n"},
        {one_profile("bindings = { left = { button = 256 } }\n"), digital + "in `profiles.bindings.left`\n"},
        {one_profile("bindings = { left = { button = -1 } }\n"), digital + "in `profiles.bindings.left`\n"},
        {one_profile("bindings = { gear_up = 5 }\n"), digital + "in `profiles.bindings.gear_up`\n"},
        {one_profile("bindings = { steering_axis = { kind = \"pedal\", axis = 2 } }\n"),
         "missing field `rest_high`\nin `profiles.bindings.steering_axis`\n"},
        {one_profile("bindings = { steering_axis = { kind = \"centre\", axis = 2 } }\n"),
         "unknown variant `centre`, expected one of `centred`, `pedal`, `half`\n"
         "in `profiles.bindings.steering_axis.kind`\n"},
        {one_profile("bindings = { steering_axis = { axis = 2 } }\n"),
         "missing field `kind`\nin `profiles.bindings.steering_axis`\n"},
        {one_profile("bindings = { steering_axis = { kind = 0 } }\n"),
         "invalid type: integer `0`, expected variant identifier\nin `profiles.bindings.steering_axis.kind`\n"},
        {one_profile("bindings = { steering_axis = \"centred\" }\n"),
         "invalid type: string \"centred\", expected internally tagged enum AxisUse\n"
         "in `profiles.bindings.steering_axis`\n"},
        {one_profile("bindings = { brake_axis = { kind = \"half\", axis = 256, positive = true } }\n"),
         "invalid value: integer `256`, expected u8\nin `profiles.bindings.brake_axis.axis`\n"},
        {one_profile("bindings = { brake_axis = [\"centred\"] }\n"),
         "invalid length 0, expected struct variant AxisUse::Centred with 1 element\n"
         "in `profiles.bindings.brake_axis`\n"},
        {one_profile("bindings = { brake_axis = [\"centred\", 1, 2] }\n"),
         "invalid length 2, expected 1 element in sequence\nin `profiles.bindings.brake_axis`\n"},
        {one_profile("bindings = { brake_axis = [\"pedal\", 1] }\n"),
         "invalid length 1, expected struct variant AxisUse::Pedal with 2 elements\n"
         "in `profiles.bindings.brake_axis`\n"},
        {one_profile("bindings = 4\n"), "invalid type: integer `4`, expected struct Bindings\nin `profiles.bindings`\n"},
        {one_profile("axes = 1\n"), "invalid type: integer `1`, expected a sequence\nin `profiles.axes`\n"},
        {one_profile("axes = [1]\n"), "invalid type: integer `1`, expected struct AxisSettings\nin `profiles.axes`\n"},
        {one_profile("axes = [[10, 100, 50]]\n"),
         "invalid length 3, expected struct AxisSettings with 4 elements\nin `profiles.axes`\n"},
        {one_profile("axes = [{ dead_zone = 1, range = 2, sensitivity = 3 }]\n"),
         "missing field `invert`\nin `profiles.axes`\n"},
        {one_profile("axes = [{ dead_zone = -1, range = 2, sensitivity = 3, invert = true }]\n"),
         "invalid value: integer `-1`, expected u32\nin `profiles.axes.dead_zone`\n"},
        {one_profile("wheel = 1\n"), "invalid type: integer `1`, expected a boolean\nin `profiles.wheel`\n"},
        {"profiles = [[{ name = \"P\", nth = 1 }, false, 900, false, [], {}, \"automatic\", true, 9]]",
         "invalid length 9, expected fewer elements in array\nin `profiles`\n"},
        {"profiles = [[]]", "invalid length 0, expected struct Profile with 8 elements\nin `profiles`\n"},
    };
    // The cases share this one assertion, so the input text is printed to tell which of them
    // failed, and a failure does not stop the rest.
    for (const Case& c : cases) EXPECT_EQ(profiles_outcome(c.text), c.outcome) << c.text;

    // The second profile's bad binding names no position.
    EXPECT_EQ(profiles_outcome(one_profile("") + one_profile("bindings = { pause = { hat = 0 } }\n")),
              digital + "in `profiles.bindings.pause`\n");
}

// A refused text is recorded as a test failure with its error and gives an empty vector. A valid
// empty list gives the same vector, so the recorded failure is what tells the two apart.
std::vector<Profile> profiles_of(const std::string& text) {
    auto read = read_profiles(toml_value("profiles", text));
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : to_text(read.error()));
    return read.ok() ? *read : std::vector<Profile>{};
}

// Searches in list order. An unknown key gives the size of the list, which is not a valid
// position, so callers pass keys that are in it.
std::size_t slot(std::string_view key) {
    for (std::size_t i = 0; i < action_keys.size(); ++i) {
        if (action_keys[i] == key) return i;
    }
    return action_keys.size();
}

// Values may be written as tables, with keys in any order, or as arrays in field order. The
// unknown keys odd and nonsense are passed over without a refusal.
TEST(ControlProfiles, ValuesRead) {
    EXPECT_TRUE(profiles_of("profiles = []").empty());
    const Profile plain = profiles_of(one_profile("shifter = false\nengine_vibration = true\nbutton_icons = \"automatic\"\n"))[0];
    // The three lines given above spell out default values, so equality with a default profile
    // checks them together with the defaults of the keys left out, such as wheel and axes.
    Profile defaults;
    // The text has no key for the middle value, and it must come back as absent, not as an empty
    // string.
    defaults.device = {"Pad", std::nullopt, 1};
    EXPECT_EQ(plain, defaults);

    const Profile p = profiles_of(one_profile(
        "axes = [[10, 100, 50, false], { invert = true, sensitivity = -1, range = 2, dead_zone = 3, odd = 1 }]\n"
        "button_icons = \"steam_deck\"\n"
        "[profiles.bindings]\n"
        "steering_axis = { kind = \"centred\", axis = 0 }\n"
        "accelerate_axis = [\"pedal\", 4, true]\n"
        "brake_axis = { axis = 3, positive = true, kind = \"half\" }\n"
        "left = { button = 3, hat = 1, direction = \"up\" }\n"
        "right = [7]\n"
        "menu_up = [1, \"left\"]\n"
        "menu_down = { hat = 0, direction = \"down\" }\n"
        "nonsense = 1\n"))[0];
    // The second item lists its keys in reverse with an unknown one at the end, yet the values
    // land by name. Its sensitivity of -1 is accepted, while a dead_zone of -1 is refused in the
    // test above.
    EXPECT_EQ(p.axes, (std::vector<AxisSettings>{{10, 100, 50, false}, {3, 2, -1, true}}));
    EXPECT_EQ(p.button_icons, ButtonIcons::steam_deck);
    // The axis uses sit in key order: steering, accelerate, brake. A centred use takes just an
    // axis, so its flag stays false.
    EXPECT_EQ(p.bindings.axes[0], (AxisUse{AxisUse::Centred, 0, false}));
    EXPECT_EQ(p.bindings.axes[1], (AxisUse{AxisUse::Pedal, 4, true}));
    EXPECT_EQ(p.bindings.axes[2], (AxisUse{AxisUse::Half, 3, true}));
    // action_keys lists the axis actions first, but the digital array starts after them, so their
    // count is taken off: left, the first digital key, lands at 0.
    const auto digital = [&](std::string_view key) { return p.bindings.digital[slot(key) - axis_action_count]; };
    // The text gives left both a button and a hat. The button shape wins and the hat number 1 is
    // dropped.
    EXPECT_EQ(digital("left"), (Digital{Digital::Button, 3, HatDirection::up}));
    // The length of an array picks the shape: [7] is a button, while [1, "left"] is a hat with its
    // direction.
    EXPECT_EQ(digital("right"), (Digital{Digital::Button, 7, HatDirection::up}));
    EXPECT_EQ(digital("menu_up"), (Digital{Digital::Hat, 1, HatDirection::left}));
    EXPECT_EQ(digital("menu_down"), (Digital{Digital::Hat, 0, HatDirection::down}));
    // An action the text does not name stays empty, which differs from being bound to button 0.
    EXPECT_FALSE(digital("pause").has_value());

    // Two profiles of one device both read, in document order.
    const auto twice = profiles_of(one_profile("wheel = true\n") + one_profile(""));
    // Asserted, not just expected, because the next lines index both items.
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_TRUE(twice[0].wheel);
    EXPECT_FALSE(twice[1].wheel);
}

TEST(ControlProfiles, WriterKeysAndReadBack) {
    Profile bare;
    bare.device = {"Pad", std::nullopt, 1};
    Table player;
    write_profiles(player, {bare});
    const Table& written = player.at("profiles").as_array()[0].as_table();
    std::vector<std::string> keys;
    for (const auto& [key, value] : written) keys.push_back(key);
    // The shifter, button_icons and engine_vibration keys are left out while they hold their
    // defaults. The other keys appear even when the profile is bare.
    EXPECT_EQ(keys, (std::vector<std::string>{"device", "wheel", "full_rotation_degrees", "axes", "bindings"}));
    // Just name and nth: the absent middle value of the device gets no key.
    EXPECT_EQ(written.at("device").as_table().size(), 2u);

    Profile full;
    full.device = {"Wheel", "SN-1", 2};
    full.wheel = true;
    full.full_rotation_degrees = 540;
    full.shifter = true;
    full.axes = {{1, 2, -3, true}};
    full.bindings.axes[1] = AxisUse{AxisUse::Pedal, 2, true};
    full.bindings.axes[2] = AxisUse{AxisUse::Half, 1, false};
    full.bindings.digital[0] = Digital{Digital::Hat, 0, HatDirection::right};
    // 255 is the highest button number that reads, as 256 is refused above. The direction is up
    // because that is what a button reads back with; another value would break the comparison
    // below.
    full.bindings.digital[26] = Digital{Digital::Button, 255, HatDirection::up};
    full.button_icons = ButtonIcons::numbers;
    // The default is true, so false is the value that makes the writer emit this key.
    full.engine_vibration = false;
    Table both;
    write_profiles(both, {bare, full});
    auto back = read_profiles(both.at("profiles"));
    ASSERT_TRUE(back.ok()) << to_text(back.error());
    // Equality also shows that the keys left out for the bare profile come back as their defaults,
    // and that the order of profiles is kept.
    EXPECT_EQ(*back, (std::vector<Profile>{bare, full}));
    const Table& bindings = both.at("profiles").as_array()[1].as_table().at("bindings").as_table();
    std::vector<std::string> bound;
    for (const auto& [key, value] : bindings) bound.push_back(key);
    // Unbound actions get no key: axes[0] was not set, so steering_axis is missing. The rest
    // follow action order, with digital[0] as left and digital[26] as menu_tab.
    EXPECT_EQ(bound, (std::vector<std::string>{"accelerate_axis", "brake_axis", "left", "menu_tab"}));
}

}  // namespace
}  // namespace zelk::options::document
