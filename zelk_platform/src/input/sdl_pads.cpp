/*
 * Keeps a table of SDL joysticks and gamepads, reads their state and plays force feedback on them.
 * list_devices opens and closes devices as SDL's list changes; a slot in pads_ is kept and marked
 * gone, so its index stays valid and a device that returns gets its old slot and effects back.
 * put_effect sends an effect to a haptic device through the port, or stores it for pads that have
 * just rumble motors. Those motors are driven from read_pad, so they need it called regularly,
 * with fresh puts in between.
 */
#include "zelk/platform/input/sdl_pads.hpp"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <map>

#include <fmt/format.h>

#include "zelk/base/program_log.hpp"

namespace zelk::input {

// An effect as a rumble pad keeps it: its description and, while it plays, its start.
struct RumbleEffect {
    EffectDescription description;
    std::optional<std::uint64_t> start;  // µs
};

// Held for pads whose effects are imitated with the two rumble motors. low and high mirror what
// the motors were last told, which lets mix_rumble skip calls that would change nothing.
struct RumbleState {
    std::map<std::uint32_t, RumbleEffect> effects;
    std::optional<std::uint64_t> stamp;  // the last put
    std::uint32_t gain = 10000;
    std::uint16_t low = 0, high = 0;       // the last sent
    std::optional<std::uint64_t> sent_at;  // the last send
};

// One slot of pads_. At most one of haptic and rumble is set. A set gamepad owns joystick, which
// must then not be closed by itself. On a gone pad the SDL pointers are null, but info, gain and
// stored remain for its return.
struct SdlPads::Pad {
    void* haptic = nullptr;
    std::uint32_t features = 0;
    std::uint32_t gain = 10000;
    bool gone = false;
    SDL_GameController* gamepad = nullptr;
    SDL_Joystick* joystick = nullptr;
    std::int32_t instance = 0;
    DeviceInfo info;
    std::map<std::uint32_t, std::pair<EffectDescription, bool>> stored;  // by identity, playing
    // The port's ids by effect identity. They belong to the open device, so list_devices clears
    // them once it has closed it.
    std::map<std::uint32_t, int> haptic_ids;
    std::optional<RumbleState> rumble;
    std::array<bool, 4> stick_moved{};
};

namespace {

// Each nonzero rumble runs for rumble_ms, and an unchanged level is sent again after resend_ms,
// well before it runs out. stale_ms is how long the motors may go on without a new put.
constexpr std::uint32_t rumble_ms = 1000;
constexpr std::uint64_t stale_ms = 250, resend_ms = 400;

std::string pad_quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::array<std::uint8_t, 16> guid_of(SDL_Joystick* joystick) {
    const SDL_JoystickGUID guid = SDL_JoystickGetGUID(joystick);
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), guid.data, bytes.size());
    return bytes;
}

std::optional<std::string> serial_of(SDL_Joystick* joystick) {
    const char* serial = SDL_JoystickGetSerial(joystick);
    return serial ? std::optional<std::string>(serial) : std::nullopt;
}

// SDL2's controller types in the numbering the picture styles are chosen by.
std::uint32_t gamepad_type(SDL_GameController* gamepad) {
    switch (SDL_GameControllerGetType(gamepad)) {
    case SDL_CONTROLLER_TYPE_UNKNOWN: return 0;
    case SDL_CONTROLLER_TYPE_XBOX360: return 2;
    case SDL_CONTROLLER_TYPE_XBOXONE: return 3;
    case SDL_CONTROLLER_TYPE_PS3: return 4;
    case SDL_CONTROLLER_TYPE_PS4: return 5;
    case SDL_CONTROLLER_TYPE_PS5: return 6;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return 7;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT: return 8;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT: return 9;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return 10;
    default: return 1;
    }
}

// Types 4 to 6, the PlayStation pads in gamepad_type's numbering, get style 1. Style 2 is tested
// last and so wins; for vendor 0x28DE the SteamDeck environment variable set to exactly 1 is
// enough.
std::uint8_t gamepad_style(std::uint32_t type, std::uint16_t vendor, std::uint16_t product) {
    std::uint8_t style = type >= 4 && type <= 6 ? 1 : 0;
    const char* deck = std::getenv("SteamDeck");
    const bool on_deck = deck != nullptr && std::strcmp(deck, "1") == 0;
    if (vendor == 0x28DE ? (on_deck || type == 12 || product == 0x1205) : type == 12) style = 2;
    return style;
}

std::uint32_t counted(int n, std::uint32_t most) {
    return static_cast<std::uint32_t>(std::clamp(n, 0, static_cast<int>(most)));
}

std::int32_t saturated(std::int32_t v) {
    return std::clamp(v, -32768, 32767);
}

// The level one playing rumble effect adds to its motor, and whether that motor is the low one.
struct MotorShare {
    std::uint32_t level = 0;
    bool low = true;
};
std::optional<MotorShare> motor_share(const RumbleEffect& effect, std::uint64_t now) {
    const EffectDescription& d = effect.description;
    // A start later than now counts as no time elapsed, since the unsigned subtraction would wrap
    // to a huge value. start must be set, which mix_rumble checks first.
    const std::uint64_t elapsed = *effect.start > now ? 0 : now - *effect.start;
    if (d.duration != infinite_duration && elapsed >= d.duration) return std::nullopt;
    const auto value = [&](std::size_t i) -> std::int64_t { return i < d.values.size() ? d.values[i] : 0; };
    std::int64_t level = 0;
    bool low = true;
    switch (d.kind) {
    case EffectKind::Constant: level = std::abs(value(0)); break;
    // Moves linearly from start to end, so 0 to 10000 over 2000000 µs is at 2500 after 500000 µs.
    // With a zero or infinite duration it holds the start value. The sign is dropped afterwards,
    // as motors have no direction.
    case EffectKind::Ramp: {
        const std::int64_t start = value(0), end = value(1);
        level = d.duration == 0 || d.duration == infinite_duration
                    ? start
                    : start + (end - start) * static_cast<std::int64_t>(elapsed) / std::int64_t{d.duration};
        level = std::abs(level);
        break;
    }
    case EffectKind::Square:
    case EffectKind::Sine:
    case EffectKind::Triangle:
    case EffectKind::SawUp:
    case EffectKind::SawDown:
        // Magnitude plus offset stands for the peak of the wave. A period of 100000 µs or more
        // goes to the low motor, a shorter or missing one to the high motor.
        level = std::abs(value(0)) + (d.values.size() >= 2 ? std::abs(value(1)) : 0);
        low = d.values.size() >= 4 && value(3) >= 100000;
        break;
    default: return std::nullopt;
    }
    level = std::min<std::int64_t>(level, 10000);
    const EffectEnvelope& env = d.envelope;
    const auto e = static_cast<std::int64_t>(elapsed);
    if (env.present != 0) {
        // With attack_level 0, a level of 8000 and an attack_time of 200000, 50000 µs in gives
        // 2000. The test also guards the division: e is not negative, so attack_time is above 0
        // here.
        if (e < std::int64_t{env.attack_time}) {
            level = env.attack_level + (level - env.attack_level) * e / env.attack_time;
        } else if (d.duration != infinite_duration && env.fade_time != 0 &&
                   e > std::int64_t{d.duration} - std::int64_t{env.fade_time}) {
            // Scales by the time left: with a duration of 1000000, a fade_time of 200000 and a
            // fade_level of 0, a level of 8000 is down to 4000 at 900000.
            level = env.fade_level + (level - env.fade_level) * (std::int64_t{d.duration} - e) / env.fade_time;
        }
    }
    level = std::clamp<std::int64_t>(level, 0, 10000);
    return MotorShare{static_cast<std::uint32_t>(level * std::min<std::uint32_t>(d.gain, 10000) / 10000), low};
}

// Gain is applied to the sum before the cap, so effects that together exceed full strength can
// still fit: 15000 at gain 5000 is 7500, which gives 49151.
std::uint16_t motor_level(std::uint64_t total, std::uint32_t gain) {
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(total * gain / 10000, 10000) * 65535 / 10000);
}

bool attached(const SdlPads::Pad& pad) {
    return pad.joystick != nullptr && SDL_JoystickGetAttached(pad.joystick) == SDL_TRUE;
}

}  // namespace

// Takes SDL's hat bits, up 1, right 2, down 4 and left 8, and gives hundredths of a degree
// clockwise from up. No direction, or opposite ones together, count as centred.
std::int32_t hat_value(std::uint8_t bits) {
    switch (bits) {
    case 0x1: return 0;
    case 0x3: return 4500;
    case 0x2: return 9000;
    case 0x6: return 13500;
    case 0x4: return 18000;
    case 0xC: return 22500;
    case 0x8: return 27000;
    case 0x9: return 31500;
    default: return hat_centred;
    }
}

SdlPads::SdlPads(std::unique_ptr<HapticPort> port, MicroClock clock)
    : port_(std::move(port)), clock_(std::move(clock)) {}

SdlPads::~SdlPads() {
    // Once SDL's joystick part has ended it has closed every device itself.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
    for (auto& pad : pads_) {
        if (pad->haptic) port_->close(pad->haptic);
        if (pad->gamepad) SDL_GameControllerClose(pad->gamepad);
        else if (pad->joystick) SDL_JoystickClose(pad->joystick);
    }
}

// Serves code that runs on each poll or put. The whole text is the key, so the same event on
// another pad or kind is still logged.
void SdlPads::log_once(const std::string& text) {
    if (std::find(logged_.begin(), logged_.end(), text) != logged_.end()) return;
    logged_.push_back(text);
    program_log::write_line(text);
}

SdlPads::Pad* SdlPads::at(std::uint64_t index) {
    return index < pads_.size() ? pads_[index].get() : nullptr;
}

// Needs pad.joystick open. A haptic device with at least one effect kind is preferred; one without
// is closed again and the rumble motors are tried. The new rumble state holds no effects, so
// list_devices puts the stored ones again for a returning pad.
void SdlPads::set_up_force_feedback(Pad& pad) {
    pad.haptic = nullptr;
    pad.features = 0;
    pad.rumble.reset();
    if (port_->is_haptic(pad.joystick)) {
        void* device = port_->open(pad.joystick);
        const std::uint32_t features = device ? port_->features(device) : 0;
        if (device && (features & haptic_bits::kinds) != 0) {
            pad.haptic = device;
            pad.features = features;
            pad.info.force_feedback = 1;
            return;
        }
        if (device) port_->close(device);
    }
    const bool rumbles = SDL_JoystickHasRumble(pad.joystick) == SDL_TRUE;
    if (rumbles) {
        pad.rumble.emplace();
        pad.rumble->gain = pad.gain;
    }
    pad.info.force_feedback = rumbles ? 1 : 0;
}

// Gives the known pads in slot order, gone ones included, so a position in the result is the index
// the other methods take. Devices are opened and closed only when SDL's instance ids differ from
// those kept in ids_.
std::vector<DeviceInfo> SdlPads::list_devices() {
    std::vector<std::int32_t> ids;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) ids.push_back(SDL_JoystickGetDeviceInstanceID(i));
    if (ids != ids_) {
        for (std::size_t n = 0; n < pads_.size(); ++n) {
            Pad& pad = *pads_[n];
            if (pad.gone || std::find(ids.begin(), ids.end(), pad.instance) != ids.end()) continue;
            program_log::write_line(fmt::format("platform: joystick {}: {} has gone", n, pad_quoted(pad.info.name)));
            if (pad.haptic) port_->close(pad.haptic);
            pad.haptic = nullptr;
            if (pad.rumble) {
                pad.rumble->low = pad.rumble->high = 0;
                pad.rumble->sent_at.reset();
            }
            if (pad.gamepad) SDL_GameControllerClose(pad.gamepad);
            else if (pad.joystick) SDL_JoystickClose(pad.joystick);
            pad.gamepad = nullptr;
            pad.joystick = nullptr;
            pad.gone = true;
            pad.haptic_ids.clear();
        }
        for (int i = 0; i < count; ++i) {
            const std::int32_t id = ids[static_cast<std::size_t>(i)];
            if (std::any_of(pads_.begin(), pads_.end(), [&](const auto& p) { return !p->gone && p->instance == id; }))
                continue;
            SDL_GameController* gamepad = nullptr;
            SDL_Joystick* joystick = nullptr;
            if (SDL_IsGameController(i) == SDL_TRUE) {
                gamepad = SDL_GameControllerOpen(i);
                if (!gamepad) continue;
                joystick = SDL_GameControllerGetJoystick(gamepad);
                if (!joystick) {
                    SDL_GameControllerClose(gamepad);
                    continue;
                }
            } else {
                joystick = SDL_JoystickOpen(i);
                if (!joystick) continue;
            }
            const char* raw_name = SDL_JoystickName(joystick);
            const std::string name = raw_name ? raw_name : "Joystick";
            const std::optional<std::string> serial = serial_of(joystick);
            const std::array<std::uint8_t, 16> guid = guid_of(joystick);
            const auto back = std::find_if(pads_.begin(), pads_.end(), [&](const auto& p) {
                return p->gone && p->info.guid == guid && p->info.name == name && p->info.serial == serial;
            });
            if (back != pads_.end()) {
                Pad& pad = **back;
                const auto n = static_cast<std::size_t>(back - pads_.begin());
                pad.gamepad = gamepad;
                pad.joystick = joystick;
                pad.instance = id;
                pad.gone = false;
                set_up_force_feedback(pad);
                program_log::write_line(fmt::format("platform: joystick {}: {} is back", n, pad_quoted(name)));
                // The gain goes out before the effects, so that they do not start at whatever gain
                // the reopened device has.
                set_gain(n, pad.gain);
                // A copy, because put_effect writes to pad.stored during the loop. Effects marked
                // as playing start again from their beginning.
                const auto stored = pad.stored;
                for (const auto& [identity, entry] : stored)
                    put_effect(n, identity, entry.first, entry.second ? put_started : put_stored);
                continue;
            }
            auto pad = std::make_unique<Pad>();
            pad->gamepad = gamepad;
            pad->joystick = joystick;
            pad->instance = id;
            DeviceInfo& info = pad->info;
            info.name = name;
            info.serial = serial;
            info.guid = guid;
            info.identity = guid;
            const auto instance = static_cast<std::uint32_t>(id);
            // Devices of one model can share a guid, so the instance id is mixed into the first
            // four bytes, lowest first: 0x0102 changes byte 0 by 0x02 and byte 1 by 0x01. A
            // returning pad keeps the identity made here, though its instance is replaced.
            for (int b = 0; b < 4; ++b) info.identity[b] ^= static_cast<std::uint8_t>(instance >> (8 * b));
            info.identity[15] ^= 0x5A;
            std::uint32_t primary = 0;
            if (gamepad) {
                // The six axes are the four stick axes and both triggers kept apart; primary is 5
                // because read_pad joins the triggers into one axis there.
                info.axis_count = 6;
                primary = 5;
                info.button_count = 10;
                info.hat_count = 1;
                info.device_class = class_gamepad;
                info.picture_style = gamepad_style(gamepad_type(gamepad), SDL_JoystickGetVendor(joystick),
                                                   SDL_JoystickGetProduct(joystick));
            } else {
                const int axes = SDL_JoystickNumAxes(joystick);
                info.axis_count = counted(axes, 8);
                primary = counted(axes, 6);
                // read_pad shifts a 32-bit one by the button's number, so no more than 32 can be
                // told apart.
                info.button_count = counted(SDL_JoystickNumButtons(joystick), 32);
                info.hat_count = counted(SDL_JoystickNumHats(joystick), 4);
                info.device_class = SDL_JoystickGetType(joystick) == SDL_JOYSTICK_TYPE_WHEEL ? class_wheel : class_joystick;
                info.picture_style = name == "FANATEC Wheel" ? 1 : no_picture_style;
            }
            // One low bit for each primary axis, so 5 gives 31. read_pad counts these bits to get
            // the number back.
            info.axis_mask = (1u << primary) - 1;
            set_up_force_feedback(*pad);
            program_log::write_line(fmt::format(
                "platform: joystick {}: {}{}, {} axes, {} buttons, {} hats, force feedback {}{} (SDL's effects {:#x}), "
                "serial number {}",
                pads_.size(), pad_quoted(name), gamepad ? " (a gamepad)" : "", primary, info.button_count, info.hat_count,
                info.force_feedback != 0 ? "true" : "false", pad->rumble ? " (its rumble motors)" : "",
                pad->features, serial.value_or("none")));
            pads_.push_back(std::move(pad));
        }
        ids_ = std::move(ids);
    }
    std::vector<DeviceInfo> devices;
    for (const auto& pad : pads_) devices.push_back(pad->info);
    return devices;
}

// Needs pad.rumble set. Sends nothing when the motors are already at 0, so mix_rumble can call it
// on each poll.
void SdlPads::stop_motors(Pad& pad) {
    RumbleState& r = *pad.rumble;
    if (r.low == 0 && r.high == 0) return;
    port_->rumble(pad.joystick, 0, 0, rumble_ms);
    r.low = r.high = 0;
    r.sent_at = clock_();
}

void SdlPads::mix_rumble(Pad& pad) {
    RumbleState& r = *pad.rumble;
    const std::uint64_t now = clock_();
    // Motors stop once puts cease: with the last put at 1000000 µs they stop from 1250000 on. The
    // effects keep their start, so a later put lets them go on from where their time has got to. A
    // stamp ahead of the clock counts as fresh.
    if (!r.stamp || (*r.stamp <= now && (now - *r.stamp) / 1000 >= stale_ms)) {
        stop_motors(pad);
        return;
    }
    std::uint64_t low_total = 0, high_total = 0;
    for (const auto& [identity, effect] : r.effects) {
        if (!effect.start) continue;
        const std::optional<MotorShare> share = motor_share(effect, now);
        if (!share) continue;
        (share->low ? low_total : high_total) += share->level;
    }
    const std::uint32_t gain = std::min<std::uint32_t>(r.gain, 10000);
    const std::uint16_t low = motor_level(low_total, gain), high = motor_level(high_total, gain);
    if (low == 0 && high == 0) {
        stop_motors(pad);
        return;
    }
    // Without the timed resend a steady level would fall silent once its rumble_ms had run out.
    const bool due = !r.sent_at || low != r.low || high != r.high || (now >= *r.sent_at && (now - *r.sent_at) / 1000 >= resend_ms);
    if (!due) return;
    port_->rumble(pad.joystick, low, high, rumble_ms);
    r.low = low;
    r.high = high;
    r.sent_at = now;
}

// Besides reading the pad, this keeps its rumble going. An index out of range, a gone pad or a
// detached device gives the reading as constructed. A detached device is just logged here;
// list_devices closes it and marks it gone.
PadReading SdlPads::read_pad(std::uint64_t index) {
    PadReading reading;
    Pad* pad = at(index);
    if (!pad || pad->gone) return reading;
    if (!attached(*pad)) {
        log_once(fmt::format("platform: joystick {}: {} has gone", index, pad_quoted(pad->info.name)));
        return reading;
    }
    if (pad->rumble) mix_rumble(*pad);
    if (pad->gamepad) {
        if (SDL_GameControllerGetAttached(pad->gamepad) != SDL_TRUE) return reading;
        std::array<std::int32_t, 4> sticks{};
        for (int a = 0; a < 4; ++a) {
            const std::int32_t raw = SDL_GameControllerGetAxis(pad->gamepad, static_cast<SDL_GameControllerAxis>(a));
            // Until an axis has read something else, -32768 is taken as no report yet and given as
            // 0; once 1200, say, has been seen, -32768 is full deflection and passes through.
            if (raw != -32768) pad->stick_moved[a] = true;
            sticks[a] = raw == -32768 && !pad->stick_moved[a] ? 0 : raw;
        }
        const auto trigger = [&](SDL_GameControllerAxis axis) {
            return std::int32_t{SDL_GameControllerGetAxis(pad->gamepad, axis)};
        };
        // Both triggers on one axis: left pulls towards positive, right towards negative, and
        // equal pressure cancels to 0.
        const std::int32_t difference = saturated(trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        // Stretches SDL's 0..32767 over the signed range: 0 gives -32768, 16384 gives 0 and 32767
        // gives 32766.
        const auto profile_trigger = [&](SDL_GameControllerAxis axis) { return std::max(2 * trigger(axis), 0) - 32768; };
        reading.primary = {sticks[0], sticks[1], difference, sticks[2], sticks[3], 0};
        reading.profile_axes = {sticks[0], sticks[1], sticks[2], sticks[3],
                                profile_trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                                profile_trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0, 0};
        static constexpr SDL_GameControllerButton buttons[] = {
            SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
            SDL_CONTROLLER_BUTTON_RIGHTSTICK};
        for (std::size_t b = 0; b < std::size(buttons); ++b)
            if (SDL_GameControllerGetButton(pad->gamepad, buttons[b]) != 0) reading.buttons |= 1u << b;
        const auto down = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad->gamepad, b) != 0; };
        // The same bit layout as an SDL hat, so hat_value serves both: up and left give 9, which
        // is 31500.
        const std::uint8_t bits = (down(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1 : 0) | (down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 2 : 0) |
                                  (down(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 4 : 0) | (down(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 8 : 0);
        reading.hats[0] = hat_value(bits);
    } else {
        const auto primary = static_cast<std::uint32_t>(std::popcount(pad->info.axis_mask));
        for (std::uint32_t a = 0; a < primary && a < 6; ++a)
            reading.primary[a] = SDL_JoystickGetAxis(pad->joystick, static_cast<int>(a));
        for (std::uint32_t a = 0; a < pad->info.axis_count && a < 8; ++a)
            reading.profile_axes[a] = SDL_JoystickGetAxis(pad->joystick, static_cast<int>(a));
        for (std::uint32_t b = 0; b < pad->info.button_count; ++b)
            if (SDL_JoystickGetButton(pad->joystick, static_cast<int>(b)) != 0) reading.buttons |= 1u << b;
        for (std::uint32_t h = 0; h < pad->info.hat_count; ++h)
            reading.hats[h] = hat_value(SDL_JoystickGetHat(pad->joystick, static_cast<int>(h)));
    }
    reading.connected = read_connected;
    return reading;
}

void SdlPads::put_haptic(Pad& pad, std::uint32_t effect, const EffectDescription& description, std::uint8_t mode) {
    const std::uint32_t bit = haptic_bits::of_kind(description.kind);
    const std::string kind_name(effect_kind_name(description.kind));
    if ((pad.features & bit) == 0) {
        log_once("platform: the device has no " + kind_name + " effect in SDL");
        return;
    }
    EffectDescription d = description;
    // The device cannot scale, so the pad's gain is worked into the effect: 5000 turns a d.gain of
    // 8000 into 4000. The envelope levels are scaled here too, because haptic_effect applies its
    // gain to the strengths and not to them.
    if ((pad.features & haptic_bits::gain) == 0 && pad.gain < 10000) {
        const auto scale = [&](auto v) { return static_cast<decltype(v)>(std::int64_t{v} * pad.gain / 10000); };
        d.gain = scale(d.gain);
        d.envelope.attack_level = scale(d.envelope.attack_level);
        d.envelope.fade_level = scale(d.envelope.fade_level);
    }
    const HapticEffect built = haptic_effect(d, d.gain);
    // A known identity updates the effect it already has; a second create would leave the first on
    // the device with no id kept to destroy it.
    const auto held = pad.haptic_ids.find(effect);
    int id = 0;
    if (held != pad.haptic_ids.end()) {
        id = held->second;
        port_->update(pad.haptic, id, built);
    } else {
        id = port_->create(pad.haptic, built);
        if (id < 0) {
            log_once("platform: SDL makes no " + kind_name + " effect: " + port_->error());
            return;
        }
        pad.haptic_ids[effect] = id;
    }
    // Any other mode changes the effect in place and neither starts nor stops it.
    if (mode == put_stored) port_->stop(pad.haptic, id);
    else if (mode == put_started) port_->run(pad.haptic, id);
}

void SdlPads::put_effect(std::uint64_t index, std::uint32_t effect, const EffectDescription& description,
                         std::uint8_t mode) {
    Pad* pad = at(index);
    if (!pad) return;
    // Kept even for a gone pad, so that list_devices can put it again when the device returns.
    pad->stored[effect] = {description, mode != put_stored};
    if (pad->rumble) {
        RumbleEffect& kept = pad->rumble->effects[effect];
        kept.description = description;
        const std::uint64_t now = clock_();
        // A mode that is neither leaves start alone, so a playing effect takes its new description
        // without starting over.
        if (mode == put_started) kept.start = now;
        else if (mode == put_stored) kept.start.reset();
        // A put of either kind or of one effect alone holds off the stale stop in mix_rumble for
        // the whole pad.
        pad->rumble->stamp = now;
    } else if (pad->haptic) {
        put_haptic(*pad, effect, description, mode);
    }
}

void SdlPads::remove_effect(std::uint64_t index, std::uint32_t effect) {
    Pad* pad = at(index);
    if (!pad) return;
    pad->stored.erase(effect);
    if (pad->rumble) pad->rumble->effects.erase(effect);
    const auto held = pad->haptic_ids.find(effect);
    if (held == pad->haptic_ids.end()) return;
    if (pad->haptic) port_->destroy(pad->haptic, held->second);
    pad->haptic_ids.erase(held);
}

void SdlPads::set_gain(std::uint64_t index, std::uint32_t gain) {
    Pad* pad = at(index);
    if (!pad) return;
    // Remembered in the pad for put_haptic's scaling and for list_devices to apply again after a
    // return.
    pad->gain = std::min<std::uint32_t>(gain, 10000);
    if (pad->rumble) pad->rumble->gain = pad->gain;
    if (pad->haptic && (pad->features & haptic_bits::gain) != 0) port_->set_gain(pad->haptic, static_cast<int>(gain / 100));
}

void SdlPads::set_autocentre(std::uint64_t index, bool on) {
    Pad* pad = at(index);
    if (pad && pad->haptic && (pad->features & haptic_bits::autocentre) != 0) port_->set_autocentre(pad->haptic, on ? 100 : 0);
}

// Only a release does anything: playback stops, but the effects stay stored and keep their ids on
// the device.
void SdlPads::set_acquired(std::uint64_t index, bool acquired) {
    Pad* pad = at(index);
    if (!pad || acquired) return;
    if (pad->rumble) {
        RumbleState& r = *pad->rumble;
        // Without this the next read_pad could mix the effects and start the motors again.
        for (auto& [identity, effect] : r.effects) effect.start.reset();
        if ((r.low != 0 || r.high != 0) && pad->joystick) port_->rumble(pad->joystick, 0, 0, 0);
        r.low = r.high = 0;
        r.sent_at.reset();
    }
    if (pad->haptic) port_->stop_all(pad->haptic);
}

}  // namespace zelk::input
