/*
 * Holds the force-feedback work on a player's six effect slots. A command word is decoded,
 * carry_out turns it into a list of changes, these go into the slot's stored values, and
 * act_on_device then copies the values into the device's effect. make_effects fills the slots and
 * creates the effects; drop_effect takes one away. Changes are stored even when a slot has no
 * effect. The request functions at the end only leave words for the input pass, which holds the
 * player's lock when it carries them out.
 */
#include "input/effects.hpp"

#include <algorithm>
#include <vector>

#include "input/device_backend.hpp"
#include "logfile/game_log.hpp"

namespace zelk::input::effects {
namespace {

enum class ParameterBlock : std::uint8_t { Constant, Ramp, Periodic, Condition };

struct SlotShape {
    EffectKind kind;
    ParameterBlock block;
};
// Slot k answers effect_commands[k], and the functions below choose by the same numbers, so a
// change of order must be made there too.
constexpr SlotShape slot_shapes[effect_slot_count] = {
    {EffectKind::Spring, ParameterBlock::Condition}, {EffectKind::Sine, ParameterBlock::Periodic},
    {EffectKind::Sine, ParameterBlock::Periodic},    {EffectKind::Constant, ParameterBlock::Constant},
    {EffectKind::Damper, ParameterBlock::Condition}, {EffectKind::Constant, ParameterBlock::Constant},
};

struct BlockDefaults {
    std::size_t count;
    std::array<std::int32_t, 6> values;
};
// The count says how many of the six stored values go to the device for this block; the rest stay
// in the slot only.
constexpr BlockDefaults block_defaults(ParameterBlock block) {
    switch (block) {
    case ParameterBlock::Constant: return {1, {10000}};
    case ParameterBlock::Ramp: return {2, {10000, 10000}};
    case ParameterBlock::Periodic: return {4, {10000, 0, 0, 50000}};
    case ParameterBlock::Condition: return {6, {0, 10000, 10000, 10000, 10000, 0}};
    }
    return {0, {}};
}

// A row of the vibration table: magnitude and frequency (0.1 Hz) at blend 0 and at blend 256.
struct VibrationRow {
    std::int32_t m0, f0, m1, f1;
};
constexpr VibrationRow vibration_rows[] = {
    {48, 100, 0, 550},  {16, 50, 32, 330},   {30, 100, 150, 200}, {32, 80, 128, 180}, {50, 75, 100, 150},
    {35, 100, 128, 200}, {10, 100, 32, 300},  {40, 90, 140, 270},  {0, 400, 0, 800},   {100, 80, 200, 80},
    {125, 20, 250, 250}, {33, 100, 140, 250}, {100, 100, 250, 200}, {32, 50, 150, 80},
};

// One change an operation makes to a slot's stored values.
struct Change {
    enum class What : std::uint8_t { Duration, Envelope, Parameter, NotWanted } what;
    std::size_t index = 0;
    std::int32_t value = 0;
};

// Nothing changes stored values alone, Update sends them and keeps the playing state, Start sends
// them and plays.
enum class DeviceAct : std::uint8_t { Nothing, Update, Start };

Status apply_changes(EffectSlot& slot, const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        switch (change.what) {
        case Change::What::Duration: slot.duration = static_cast<std::uint32_t>(change.value); break;
        // Giving a fade time also turns the envelope on.
        case Change::What::Envelope:
            slot.envelope = 1;
            slot.fade_time = static_cast<std::uint32_t>(change.value);
            break;
        case Change::What::Parameter:
            if (change.index >= 6) return Error::bad_input("a type-specific parameter past the six");
            slot.parameters[change.index] = change.value;
            break;
        case Change::What::NotWanted: slot.wanted = 0; break;
        }
    }
    return ok();
}

Change parameter_change(std::size_t i, std::int32_t v) {
    return {Change::What::Parameter, i, v};
}

// Sends parameters only; duration, gain and envelope enter the description in make_effects alone.
void act_on_device(EffectSlot& slot, DeviceAct device) {
    if (device == DeviceAct::Nothing || !slot.effect) return;
    EffectDescription& d = *slot.effect;
    // The description was sized by its block's count, so a constant effect takes one value and a
    // condition six.
    std::copy_n(slot.parameters.begin(), d.values.size(), d.values.begin());
    // An effect that isn't playing is only stored, so an update after a stop doesn't start it
    // again.
    std::uint8_t mode = d.playing != 0 ? put_playing : put_stored;
    if (device == DeviceAct::Start) {
        d.playing = 1;
        mode = put_started;
    }
    backend_put_effect(d.pad, d.identity, d, mode);
}

// Takes 256 as full strength: 256 gives 10000 and 128 gives 5000. Twelve-bit input can't overflow
// the product, but the result isn't clamped: 512 gives 20000.
std::int32_t full_scale(std::int32_t v) {
    return (v * 10000) >> 8;
}

// Brings a slot to its resting values. Slot 0 keeps what it has, and only slot 4 tells the device;
// the others wait for their next set or start.
Status reset_changes(const PlayerDevice& player, std::size_t k, std::vector<Change>& changes, DeviceAct& device) {
    switch (k) {
    case 1: changes.push_back(parameter_change(0, 0)); break;
    case 2:
    case 3:
    case 5: {
        const std::int32_t t = k == 2 ? 500000 : k == 3 ? 250000 : 200000;
        changes.push_back({Change::What::Duration, 0, t});
        if (k != 3) changes.push_back({Change::What::Envelope, 0, t});
        if (k == 2) changes.push_back(parameter_change(3, 100000));
        changes.push_back(parameter_change(0, 0));
        // At sensitivity levels 2 and 3 slot 5 is marked unwanted, and make_effects then creates
        // no effect for it.
        if (k == 5 && player.sensitivity_level > 1) changes.push_back({Change::What::NotWanted});
        break;
    }
    case 4:
        changes.push_back(parameter_change(1, 0));
        changes.push_back(parameter_change(2, 0));
        device = DeviceAct::Update;
        break;
    default: break;
    }
    return ok();
}

Status set_changes(std::size_t k, std::int32_t a, std::int32_t b, std::vector<Change>& changes, DeviceAct& device) {
    const std::int32_t g = full_scale(a);
    switch (k) {
    case 0:
        // a becomes both values 1 and 2, and b becomes value 0.
        changes.push_back(parameter_change(1, g));
        changes.push_back(parameter_change(2, g));
        changes.push_back(parameter_change(0, full_scale(b)));
        device = DeviceAct::Update;
        break;
    case 1: {
        // For slot 1, a is a row number and not a strength, so it is checked before the table is
        // read.
        if (a < 0 || static_cast<std::size_t>(a) >= std::size(vibration_rows))
            return Error::bad_input("a row past the effect's table");
        // b blends between the row's two ends. Row 0 with b = 128 gives frequency 100 + 225 = 325
        // and magnitude 48 - 24 = 24, which full_scale turns into 937.
        const VibrationRow& row = vibration_rows[a];
        const std::int32_t frequency = row.f0 + (((row.f1 - row.f0) * b) >> 8);
        if (frequency == 0) return Error::bad_input("a blend of 0 (the original's idiv traps)");
        const std::int32_t magnitude = row.m0 + (((row.m1 - row.m0) * b) >> 8);
        changes.push_back(parameter_change(0, full_scale(magnitude)));
        // The frequency is in 0.1 Hz, so this is the period in microseconds: 325 gives 30769.
        changes.push_back(parameter_change(3, 10000000 / frequency));
        device = DeviceAct::Update;
        break;
    }
    case 4:
        changes.push_back(parameter_change(1, g));
        changes.push_back(parameter_change(2, g));
        device = DeviceAct::Update;
        break;
    // Slots 2, 3 and 5 have a limited duration, so each set plays them anew; they need no start
    // command.
    default:
        changes.push_back(parameter_change(0, g));
        device = DeviceAct::Start;
        break;
    }
    return ok();
}

// Moves bit 11 into the sign bit and back, so 0xFFF gives -1, 0x800 gives -2048 and 0x100 gives
// 256.
std::int32_t twelve_bits(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits << 20) >> 20;
}

}  // namespace

// The low byte holds the operation plus one, which leaves a word of 0 free to mean no command.
// Then come a in bits 8 to 19 and b in bits 20 to 31: 0x08010001 is operation 0 with a = 256 and b
// = 128.
std::optional<EffectWord> decode(std::uint32_t word) {
    const std::uint32_t low = word & 0xFF;
    if (low == 0 || low - 1 > operation::stop) return std::nullopt;
    return EffectWord{low - 1, twelve_bits((word >> 8) & 0xFFF), twelve_bits(word >> 20)};
}

EffectKind slot_kind(std::size_t k) {
    // The remainder keeps the index inside the table: 7 gives slot 1's kind.
    return slot_shapes[k % effect_slot_count].kind;
}

Status carry_out(PlayerDevice& player, std::size_t k, const EffectWord& word) {
    if (k >= effect_slot_count) return Error::bad_input("an effect slot past the six");
    EffectSlot& slot = player.effects[k];
    std::vector<Change> changes;
    DeviceAct device = DeviceAct::Nothing;
    switch (word.operation) {
    case operation::reset: ZELK_TRY(reset_changes(player, k, changes, device)); break;
    case operation::start:
        // Only slots 0, 1 and 4 start on command; for the others this does nothing.
        if (k == 0 || k == 1 || k == 4) device = DeviceAct::Start;
        break;
    case operation::set: ZELK_TRY(set_changes(k, word.a, word.b, changes, device)); break;
    case operation::stop:
        ZELK_TRY(apply_changes(slot, changes));
        if (slot.effect) {
            // The stored parameters stay, so a later start sends the latest ones.
            slot.effect->playing = 0;
            backend_put_effect(slot.effect->pad, slot.effect->identity, *slot.effect, put_stored);
        }
        return ok();
    default: return ok();
    }
    // Storing comes first, because act_on_device copies from the slot.
    ZELK_TRY(apply_changes(slot, changes));
    act_on_device(slot, device);
    return ok();
}

void drop_effect(PlayerDevice&, EffectSlot& slot) {
    if (!slot.effect) return;
    // The slot is emptied first, then the device is told to stop the effect and after that to
    // remove it.
    EffectDescription d = std::move(*slot.effect);
    slot.effect.reset();
    d.playing = 0;
    backend_put_effect(d.pad, d.identity, d, put_stored);
    backend_remove_effect(d.pad, d.identity);
}

// Needs player.pad and final settings. A failure on the way leaves force_feedback_on unset, though
// slots made before it keep their effects.
Status make_effects(PlayerDevice& player) {
    logfile::write_line("INP: using force feedback", true, 2);
    if (!player.pad) return Error::bad_input("force feedback for a record with no pad");
    PadHandle& pad = *player.pad;
    // Strength 0 makes no effects: the device's own centring goes on and force_feedback_on is not
    // set.
    if (player.strength == 0) {
        backend_set_autocentre(pad.index, true);
        return ok();
    }
    backend_set_autocentre(pad.index, false);
    // A percentage in steps of 1/10000: 75 gives 7500. The 64-bit product can't wrap before it is
    // capped.
    backend_set_gain(pad.index, static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{player.strength} * 100, 10000)));
    for (std::size_t k = 0; k < effect_slot_count; ++k) {
        EffectSlot& slot = player.effects[k];
        // An effect left from before is removed on the device before its slot is filled again.
        drop_effect(player, slot);
        const BlockDefaults defaults = block_defaults(slot_shapes[k].block);
        slot.duration = infinite_duration;
        slot.gain = 10000;
        slot.envelope = 0;
        slot.parameters = defaults.values;
        // A released pad's slots are no longer wanted; making them again wants them all.
        slot.wanted = 1;
        // The slot has no effect yet, so this only adjusts stored values, and it may clear wanted.
        ZELK_TRY(carry_out(player, k, {operation::reset, static_cast<std::int32_t>(k), 0}));
        if (slot.wanted == 0) continue;
        if (pad.device.force_feedback == 0) return Error::bad_input("a force-feedback effect on a pad without force feedback");
        EffectDescription d;
        d.values.assign(slot.parameters.begin(), slot.parameters.begin() + static_cast<std::ptrdiff_t>(defaults.count));
        if (slot.envelope != 0) d.envelope = {1, 0, 0, 0, slot.fade_time};
        d.duration = slot.duration;
        d.gain = std::min<std::uint32_t>(slot.gain, 10000);
        d.kind = slot_shapes[k].kind;
        d.pad = pad.index;
        // The counter belongs to the pad, so each effect made through this handle has its own
        // number.
        d.identity = pad.next_effect++;
        backend_put_effect(d.pad, d.identity, d, put_stored);
        slot.effect = std::move(d);
    }
    player.force_feedback_on = 1;
    return ok();
}

}  // namespace zelk::input::effects

namespace zelk::input::store {
namespace {
// Replaces words not yet read. It takes each player's lock in turn, so the caller must hold none
// of them.
void request_all(InputStore& store, std::uint32_t word) {
    for (PlayerDevice& player : store.players) {
        std::lock_guard guard(player.lock);
        if (player.force_feedback_on == 0) continue;
        for (auto& command : player.effect_commands) command.exchange(word);
    }
}
}  // namespace

void request_effects_stop(InputStore& store) {
    request_all(store, effects::encode(effects::operation::stop, 0, 0));
}

// Reaches all six slots, but carry_out acts on a start only for slots 0, 1 and 4.
void request_effects_start(InputStore& store) {
    request_all(store, effects::encode(effects::operation::start, 0, 0));
}

}  // namespace zelk::input::store
