/*
 * Turns the backend's effect descriptions into SDL2 haptic effects and drives SDL's haptic devices
 * with them. haptic_effect converts units and applies the gain; SdlHapticPort then lays the result
 * out as SDL's union with sdl_effect on each create or update. The type bit from
 * haptic_bits::of_kind links the two, as haptic_effect stores it and sdl_effect picks the union
 * member by it. The bit table, the order of EffectKind and those branches must therefore change
 * together.
 */
#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "zelk/platform/input/sdl_pads.hpp"

namespace zelk::input {
namespace {

// A value the description leaves out counts as 0, so the callers need no length checks.
std::int32_t value_at(const EffectDescription& d, std::size_t i) {
    return i < d.values.size() ? d.values[i] : 0;
}

// Maps -10000..10000 to SDL's signed range and scales it by a gain where 10000 is full: 5000 at
// gain 5000 gives 16383, then 8191. An s of 20000 at full gain is held at 32767.
std::int16_t strength(std::int32_t s, std::uint32_t gain) {
    const std::int64_t v = std::int64_t{s} * 32767 / 10000 * std::int64_t{gain} / 10000;
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32767, 32767));
}

// Negative input becomes 0 and input over 10000 becomes 65535; 5000 gives 32767.
std::uint16_t level(std::int32_t l) {
    return static_cast<std::uint16_t>(std::int64_t{std::clamp(l, 0, 10000)} * 65535 / 10000);
}

// SDL keeps envelope times in 16 bits, so 70000000 µs is cut to 65535 ms instead of wrapping.
std::uint16_t milliseconds_of(std::uint32_t us) {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(us / 1000, 65535));
}

// Relies on EffectKind listing the conditions, Spring and after, last; SDL's condition effects
// have no envelope fields.
bool has_envelope(EffectKind kind) {
    return kind < EffectKind::Spring;
}

// SDL2 numbers its kinds as the backend does but for bit 2 (left-right, not square), and keeps
// gain and autocentre in bits 12 and 13.
std::uint32_t features_of_sdl2(unsigned int bits) {
    std::uint32_t features = bits & (haptic_bits::kinds & ~haptic_bits::of_kind(EffectKind::Square));
    if ((bits & SDL_HAPTIC_GAIN) != 0) features |= haptic_bits::gain;
    if ((bits & SDL_HAPTIC_AUTOCENTER) != 0) features |= haptic_bits::autocentre;
    return features;
}

SDL_HapticEffect sdl_effect(const HapticEffect& e) {
    SDL_HapticEffect out{};
    // The union's members share these field names but not a type, hence the generic lambdas. The
    // direction points along the first axis, and a missing length plays until stopped.
    const auto common = [&](auto& kind) {
        kind.type = static_cast<Uint16>(e.type);
        kind.direction.type = SDL_HAPTIC_CARTESIAN;
        kind.direction.dir[0] = 1;
        kind.length = e.length_ms ? *e.length_ms : SDL_HAPTIC_INFINITY;
    };
    const auto envelope = [&](auto& kind) {
        kind.attack_length = e.attack_length;
        kind.attack_level = e.attack_level;
        kind.fade_length = e.fade_length;
        kind.fade_level = e.fade_level;
    };
    const std::uint32_t t = e.type;
    if (t == haptic_bits::of_kind(EffectKind::Constant)) {
        common(out.constant);
        out.constant.level = e.level;
        envelope(out.constant);
    } else if (t == haptic_bits::of_kind(EffectKind::Ramp)) {
        common(out.ramp);
        out.ramp.start = e.start;
        out.ramp.end = e.end;
        envelope(out.ramp);
    } else if (t >= haptic_bits::of_kind(EffectKind::Spring)) {
        common(out.condition);
        out.condition.center[0] = e.centre;
        out.condition.right_coeff[0] = e.right_coefficient;
        out.condition.left_coeff[0] = e.left_coefficient;
        out.condition.right_sat[0] = e.right_saturation;
        out.condition.left_sat[0] = e.left_saturation;
        out.condition.deadband[0] = e.dead_band;
    } else {
        common(out.periodic);
        out.periodic.magnitude = e.magnitude;
        out.periodic.offset = e.offset;
        out.periodic.phase = e.phase;
        out.periodic.period = e.period_ms;
        envelope(out.periodic);
    }
    return out;
}

// Keeps no state: the void* handed back to a method must be one that open returned, as haptic
// casts it without a check.
class SdlHapticPort : public HapticPort {
  public:
    bool is_haptic(SDL_Joystick* joystick) override { return SDL_JoystickIsHaptic(joystick) == SDL_TRUE; }
    void* open(SDL_Joystick* joystick) override { return SDL_HapticOpenFromJoystick(joystick); }
    std::uint32_t features(void* device) override { return features_of_sdl2(SDL_HapticQuery(haptic(device))); }
    void close(void* device) override { SDL_HapticClose(haptic(device)); }
    int create(void* device, const HapticEffect& effect) override {
        SDL_HapticEffect e = sdl_effect(effect);
        return SDL_HapticNewEffect(haptic(device), &e);
    }
    void update(void* device, int id, const HapticEffect& effect) override {
        SDL_HapticEffect e = sdl_effect(effect);
        SDL_HapticUpdateEffect(haptic(device), id, &e);
    }
    void run(void* device, int id) override { SDL_HapticRunEffect(haptic(device), id, 1); }
    void stop(void* device, int id) override { SDL_HapticStopEffect(haptic(device), id); }
    void stop_all(void* device) override { SDL_HapticStopAll(haptic(device)); }
    void destroy(void* device, int id) override { SDL_HapticDestroyEffect(haptic(device), id); }
    void set_gain(void* device, int percent) override { SDL_HapticSetGain(haptic(device), percent); }
    void set_autocentre(void* device, int percent) override { SDL_HapticSetAutocenter(haptic(device), percent); }
    std::string error() override { return SDL_GetError(); }
    void rumble(SDL_Joystick* joystick, std::uint16_t low, std::uint16_t high, std::uint32_t ms) override {
        SDL_JoystickRumble(joystick, low, high, ms);
    }

  private:
    static SDL_Haptic* haptic(void* device) { return static_cast<SDL_Haptic*>(device); }
};

}  // namespace

std::uint32_t haptic_bits::of_kind(EffectKind kind) {
    // Follows the order of EffectKind, not of the bits: Ramp is second but has 0x40, and Square
    // with 0x4 comes before Sine with 0x2. A kind outside the table gives 0.
    static constexpr std::uint32_t bits[] = {0x1, 0x40, 0x4, 0x2, 0x8, 0x10, 0x20, 0x80, 0x100, 0x200, 0x400};
    const auto k = static_cast<std::size_t>(kind);
    return k < std::size(bits) ? bits[k] : 0;
}

HapticEffect haptic_effect(const EffectDescription& d, std::uint32_t gain) {
    HapticEffect e;
    e.type = haptic_bits::of_kind(d.kind);
    // Descriptions count in µs and SDL in ms; an infinite duration leaves length_ms empty, which
    // sdl_effect turns into SDL_HAPTIC_INFINITY.
    if (d.duration != infinite_duration) e.length_ms = d.duration / 1000;
    switch (d.kind) {
    case EffectKind::Constant: e.level = strength(value_at(d, 0), gain); break;
    case EffectKind::Ramp:
        e.start = strength(value_at(d, 0), gain);
        e.end = strength(value_at(d, 1), gain);
        break;
    case EffectKind::Spring:
    case EffectKind::Damper:
    case EffectKind::Inertia:
    case EffectKind::Friction:
        // The centre is a position, so unlike the coefficients it is not scaled by the gain.
        e.centre = static_cast<std::int16_t>(std::clamp<std::int64_t>(std::int64_t{value_at(d, 0)} * 32767 / 10000, -32768, 32767));
        e.right_coefficient = strength(value_at(d, 1), gain);
        e.left_coefficient = strength(value_at(d, 2), gain);
        e.right_saturation = level(value_at(d, 3));
        e.left_saturation = level(value_at(d, 4));
        e.dead_band = level(value_at(d, 5));
        break;
    default: {
        e.magnitude = strength(value_at(d, 0), gain);
        e.offset = strength(value_at(d, 1), gain);
        // Hundredths of a degree wrapped into one turn; % keeps the sign, so -9000 needs the added
        // 36000 to become 27000.
        const std::int32_t phase = value_at(d, 2) % 36000;
        e.phase = static_cast<std::uint16_t>(phase < 0 ? phase + 36000 : phase);
        e.period_ms = static_cast<std::uint16_t>(std::clamp<std::int32_t>(value_at(d, 3) / 1000, 0, 65535));
        break;
    }
    }
    if (d.envelope.present != 0 && has_envelope(d.kind)) {
        e.attack_level = level(d.envelope.attack_level);
        e.fade_level = level(d.envelope.fade_level);
        e.attack_length = milliseconds_of(d.envelope.attack_time);
        e.fade_length = milliseconds_of(d.envelope.fade_time);
    }
    return e;
}

std::unique_ptr<HapticPort> sdl_haptic_port() {
    return std::make_unique<SdlHapticPort>();
}

// Monotonic, so the difference between two readings holds even when the wall clock is set.
std::uint64_t steady_microseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace zelk::input
