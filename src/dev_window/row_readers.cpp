/*
 * Each reader borrows one record, takes one field and returns it as a 32-bit word, whatever the
 * field's type. Whoever shows the row must therefore know whether the word holds a float's bits, a
 * signed number or a plain count.
 */
#include "dev_window/row_readers.hpp"

#include <bit>

#include "zelk/base/memory/crash_record.hpp"
#include "zelk/base/memory/physics_records.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/race_sounds.hpp"

namespace zelk::dev_window {

std::uint32_t force_readout(const RowSource& source, std::size_t byte) {
    auto readouts = source.watch.session.force_readouts.read();
    return readouts->u32(byte);
}

std::uint32_t wheel_share(const RowSource& source) {
    auto crash = source.watch.session.crash_record.read();
    return crash->u32(sections::crash_record::deepbody);
}

std::uint32_t body_hit_ground(const RowSource& source) {
    auto crash = source.watch.session.crash_record.read();
    // One byte, widened with zeros; a 32-bit read would take in the three bytes after it.
    return crash->u8(sections::crash_record::hitbody);
}

namespace {

std::uint32_t effect_word(const sound::RequestedSound& slot) {
    // The sample counts only while requested is exactly 1; otherwise the word is -2, which is
    // 0xFFFFFFFE unsigned.
    return static_cast<std::uint32_t>(slot.requested == 1 ? static_cast<std::int32_t>(slot.sample) : no_effect);
}

}  // namespace

std::uint32_t sound_field(const RowSource& source, std::size_t car, SoundField what) {
    // Missing sounds or a car past the last object read as 0, the same word a true zero gives.
    if (!source.sounds || car >= source.sounds->objects.size()) return 0;
    auto object = source.sounds->objects[car].read();
    // o points into the borrowed object, so it is valid only while object lives.
    const sound::RaceSoundObject& o = *object;
    // Keeps the float's bits: 1.0 gives 0x3F800000, where a plain cast would give 1.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    switch (what) {
        case SoundField::Revs: return static_cast<std::uint32_t>(o.revs);
        case SoundField::X: return bits(o.position[0]);
        case SoundField::Y: return bits(o.position[1]);
        case SoundField::Z: return bits(o.position[2]);
        case SoundField::Local: return o.active;
        case SoundField::CueEffect: return effect_word(o.cue);
        case SoundField::CueVolume: return static_cast<std::uint32_t>(o.cue.volume);
        case SoundField::CueX: return bits(o.cue.position[0]);
        case SoundField::CueY: return bits(o.cue.position[1]);
        case SoundField::CueZ: return bits(o.cue.position[2]);
        case SoundField::HitEffect: return effect_word(o.hit);
        case SoundField::HitVolume: return static_cast<std::uint32_t>(o.hit.volume);
        case SoundField::HitX: return bits(o.hit.position[0]);
        case SoundField::HitY: return bits(o.hit.position[1]);
        case SoundField::HitZ: return bits(o.hit.position[2]);
    }
    return 0;
}

}  // namespace zelk::dev_window
