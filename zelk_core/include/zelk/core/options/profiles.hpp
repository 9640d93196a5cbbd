// A player's control profiles in the options document: one profile for each input device the
// player has used (its identity, bindings, axis settings and device options), and the device
// identity that the player's `controller_device` also holds. Their readers and writers, which
// take the document's TOML values, are in profiles_document.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace zelk::options::document {

struct DeviceId {
    std::string name;
    std::optional<std::string> serial;
    std::uint32_t nth = 0;  // the place among connected devices of the same name, from 1
    friend bool operator==(const DeviceId&, const DeviceId&) = default;
};

struct AxisSettings {
    std::uint32_t dead_zone = 0;
    std::uint32_t range = 0;
    std::int32_t sensitivity = 0;
    bool invert = false;
    friend bool operator==(const AxisSettings&, const AxisSettings&) = default;
};

// How an axis drives an axis action. `flag` is `rest_high` of a pedal or `positive` of a half
// axis, and false for a centred one.
struct AxisUse {
    enum Kind : std::uint8_t { Centred, Pedal, Half };
    Kind kind = Centred;
    std::uint8_t axis = 0;
    bool flag = false;
    friend bool operator==(const AxisUse&, const AxisUse&) = default;
};

enum class HatDirection : std::uint8_t { up, right, down, left };

// A button, or one direction of a hat, driving a digital action.
struct Digital {
    enum Kind : std::uint8_t { Button, Hat };
    Kind kind = Button;
    std::uint8_t number = 0;  // the button's or the hat's number
    HatDirection direction = HatDirection::up;
    friend bool operator==(const Digital&, const Digital&) = default;
};

inline constexpr std::size_t axis_action_count = 3;
inline constexpr std::size_t digital_action_count = 27;

// The action keys in their order: the three axis actions, then the digital ones.
extern const std::array<std::string_view, axis_action_count + digital_action_count> action_keys;

struct Bindings {
    std::array<std::optional<AxisUse>, axis_action_count> axes{};
    std::array<std::optional<Digital>, digital_action_count> digital{};
    friend bool operator==(const Bindings&, const Bindings&) = default;
};

enum class ButtonIcons : std::uint8_t { automatic, xbox, play_station, steam_deck, numbers };

struct Profile {
    DeviceId device;
    bool wheel = false;
    std::uint32_t full_rotation_degrees = 900;
    bool shifter = false;
    std::vector<AxisSettings> axes;
    Bindings bindings;
    ButtonIcons button_icons = ButtonIcons::automatic;
    bool engine_vibration = true;
    friend bool operator==(const Profile&, const Profile&) = default;
};

}  // namespace zelk::options::document
