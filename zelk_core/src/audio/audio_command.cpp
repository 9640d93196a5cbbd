// Building audio commands and their trace form.
#include "zelk/core/audio/audio_command.hpp"

#include <numeric>

namespace zelk::audio {

// Each builder below starts here: the kind goes in as the 32-bit word at offset 0, the word
// command_trace_form reads back to choose its case.
AudioCommand command_of(CommandKind kind) {
    AudioCommand command;
    command.set_u32(0, static_cast<std::uint32_t>(kind));
    return command;
}

// A volume equal to no_volume switches the kind to PlaySampleOwnVolume, yet it is still stored in
// the volume field.
AudioCommand play_sample(std::int16_t sample, std::int32_t volume) {
    AudioCommand command =
        command_of(volume == no_volume ? CommandKind::PlaySampleOwnVolume : CommandKind::PlaySample);
    command.set_i32(play_fields::volume, volume);
    command.set_u32(play_fields::pan_given, 1);  // the centre
    command.set_i32(play_fields::pan, 0);
    command.set_u32(play_fields::rate_choice, 0);  // the sample's own rate
    // With rate_choice 0 the trace form does not look at this field, so the value here is only a
    // filler.
    command.set_i32(play_fields::rate, no_volume);
    command.store<std::int16_t>(play_fields::sample, sample);
    return command;
}

AudioCommand sound_set(ListKind kind, std::uint8_t section, std::uint32_t number, std::uint32_t count) {
    AudioCommand command = command_of(CommandKind::SoundSet);
    command.set_u8(set_fields::list_kind, static_cast<std::uint8_t>(kind));
    command.set_u8(set_fields::section, section);
    command.set_u32(set_fields::number, number);
    command.set_u32(set_fields::count, count);
    return command;
}

AudioCommand reopen_sound(std::uint32_t modes) {
    AudioCommand command = command_of(CommandKind::ReopenSound);
    command.set_u32(4, modes);
    return command;
}

AudioCommand master_volume(std::int32_t volume) {
    AudioCommand command = command_of(CommandKind::MasterVolume);
    command.set_i32(4, volume);
    return command;
}

// Fields sit at fixed byte offsets after the kind: sample at 4, volume at 8, and mode as the
// single byte at 12. A reader must use the same offsets and widths.
AudioCommand stream_sample(std::uint32_t sample, std::int32_t volume, std::uint8_t mode) {
    AudioCommand command = command_of(CommandKind::StreamSample);
    command.set_u32(4, sample);
    command.set_i32(8, volume);
    command.set_u8(12, mode);
    return command;
}

AudioCommand tune(std::uint32_t number, std::uint32_t next, std::int32_t volume, std::uint8_t mode) {
    AudioCommand command = command_of(CommandKind::Tune);
    command.set_u32(4, number);
    command.set_u32(8, next);
    command.set_i32(12, volume);
    command.set_u8(16, mode);
    return command;
}

// Sums the sizes of the sections before this one, so section 0 starts at 0. The section must not
// exceed the number of sizes, or the end iterator runs past the table; sound_set_word tests this
// before calling.
std::uint32_t set_section_start(std::size_t section) {
    return std::accumulate(set_section_sizes.begin(), set_section_sizes.begin() + section, 0u);
}

namespace {

constexpr std::uint32_t word_of(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// Packs a sound set command into one trace word whose form depends on the list kind; an unknown
// kind gives 0.
std::uint32_t sound_set_word(const AudioCommand& command) {
    const std::uint32_t number = command.u32(set_fields::number);
    switch (static_cast<ListKind>(command.u8(set_fields::list_kind))) {
        case ListKind::TenEntryList:
            return 1;
        case ListKind::SetsEntry: {
            const std::size_t section = command.u8(set_fields::section);
            // A section past the eleventh is refused by the thread; its trace word is 0.
            if (section >= set_section_sizes.size()) return 0;
            // For section 0 and number 5 this is 4 * (0 + 5) + 2 = 22.
            return 4 * (set_section_start(section) + number) + 2;
        }
        case ListKind::OneSample:
            return number | 0x40000000u;
        case ListKind::SampleRun:
            // The shift binds before the ors: number 3 with count 4 gives 0x20000304. Number and
            // count stay apart only while the count is below 256.
            return number << 8 | command.u32(set_fields::count) | 0x20000000u;
        default:
            return 0;
    }
}

}  // namespace

// Words a case does not set stay 0, and an unknown kind gives a form of zeros throughout.
TraceForm command_trace_form(const AudioCommand& command) {
    TraceForm form{};
    const std::uint32_t kind = command.u32(0);
    switch (kind) {
        case 0:
        case 1: {
            using namespace play_fields;
            form[0] = 1;
            // The sample is read back unsigned, so -1 becomes 0xFFFF and cannot spill into the
            // flag in bit 31. Sample 5 with update_only 1 gives 0x80000005.
            form[1] = std::uint32_t{command.u8(update_only)} << 31 | command.u16(sample);
            form[2] = kind == 1 ? command.u32(volume) : word_of(no_volume);
            form[3] = (command.u32(pan_given) & 1) != 0 ? command.u32(pan) : word_of(no_volume);
            const std::uint32_t choice = command.u32(rate_choice);
            // Choice 0 and choice 1 each give a fixed marker; any other choice passes the stored
            // rate through.
            form[4] = choice == 0 ? word_of(no_volume) : choice == 1 ? word_of(own_loaded_rate) : command.u32(rate);
            form[5] = form[6] = form[7] = 0xFF800000u;  // the bits of a float's negative infinity
            break;
        }
        case 2:
            form[0] = 3;
            form[1] = sound_set_word(command);
            break;
        case 3:
            form[0] = 4;
            break;
        case 4:
            form[0] = 5;
            form[1] = command.u32(4);
            break;
        case 5:
            form[0] = 7;
            break;
        case 6:
            form[0] = 8;
            form[1] = command.u32(4);
            break;
        case 7:
            form[0] = 9;
            form[1] = command.u32(4);
            // Word 2 stays 0 for this kind: the value at offset 8 goes to word 3, unlike kind 9
            // below, which fills words 1 to 4 without a gap.
            form[3] = command.u32(8);
            form[4] = command.u8(12);
            break;
        case 8:
            // Tag 10 is the one on which SoundHash::feed closes its line and starts a new hash.
            form[0] = 10;
            break;
        case 9:
            form[0] = 11;
            form[1] = command.u32(4);
            form[2] = command.u32(8);
            form[3] = command.u32(12);
            form[4] = command.u8(16);
            break;
        default:
            break;
    }
    return form;
}

}  // namespace zelk::audio
