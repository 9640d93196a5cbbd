// The play decision of a sample command and the loading of a sound-set command's list.
#include "audio/commands.hpp"

#include "audio/fill_buffer.hpp"
#include "audio/sample_data.hpp"
#include "audio/thread_state.hpp"
#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::audio {
namespace {

// Whether the list has an n-th entry, and its value.
using ListSource = std::function<std::optional<std::uint32_t>(std::uint32_t)>;

// Turns the command into a function from position to list entry. An empty optional means the field
// has no such slot, which the loader treats as an error; 0xFFFFFFFF is the proper end. The sets
// store is captured by reference, so the source must not outlive it.
Result<ListSource> list_of(const SoundSetSources& sources, const AudioCommand& command) {
    const std::uint32_t number = command.u32(set_fields::number);
    switch (static_cast<ListKind>(command.u8(set_fields::list_kind))) {
        case ListKind::TenEntryList:
            return ListSource([list = *sources.ten_list](std::uint32_t n) -> std::optional<std::uint32_t> {
                if (n >= list.size()) return std::nullopt;
                return list[n];
            });
        case ListKind::SetsEntry: {
            const std::uint32_t section = command.u8(set_fields::section);
            if (section >= set_section_sizes.size()) return Error::bad_input("a sound list off the race's sets");
            // If the report returns, the entry is still looked up, counted on into the sections
            // that follow.
            if (number >= set_section_sizes[section]) {
                host_hooks::report_refused("audio::sets_store_entry", "an entry past its section's size");
            }
            const auto& store = *sources.sets_store;
            return ListSource([&store, section, number](std::uint32_t n) { return sets_store_entry(store, section, number, n); });
        }
        case ListKind::OneSample:
            return ListSource([number](std::uint32_t n) -> std::optional<std::uint32_t> {
                return n == 0 ? number : 0xFFFFFFFFu;
            });
        case ListKind::SampleRun: {
            const std::uint32_t count = command.u32(set_fields::count);
            // The end mark is made up here: number 455 with count 3 gives 455, 456, 457 and then
            // the end, and count 0 gives an empty list.
            return ListSource([number, count](std::uint32_t n) -> std::optional<std::uint32_t> {
                return n < count ? number + n : 0xFFFFFFFFu;
            });
        }
        default:
            // An empty function tells load_sample_list that this kind has nothing to load, which
            // is no error.
            return ListSource(nullptr);
    }
}

}  // namespace

std::optional<std::uint32_t> sets_store_entry(const std::array<std::uint32_t, 619>& store, std::uint32_t section,
                                              std::uint32_t entry, std::uint32_t n) {
    // Summed in 64 bits, so a large entry plus n cannot wrap round to a valid place.
    std::uint64_t at = std::uint64_t{entry} + n;
    // Sections follow one another by number, not by place in the store: one step past the end of
    // section 0 (from word 8) is word 360, where section 1 starts. So the position is reduced
    // section by section before the store is indexed.
    std::size_t s = section;
    while (s < set_section_sizes.size() && at >= set_section_sizes[s]) at -= set_section_sizes[s++];
    if (s >= set_section_sizes.size()) return std::nullopt;
    // Answered before the lookup, because set_section_words has no element 10.
    if (s == 10) return 0u;
    return store[set_section_words[s] + at];
}

namespace {

// Prepares a sample's voices, one after another, while the pool has room.
Status prepare_voices(AudioThreadState& state, std::size_t sample) {
    const SampleRecord row = sample_row(sample);
    const std::uint32_t key = state.shared.name_keys[sample].load();
    if (key == 0) return ok();
    for (std::uint32_t k = 0; k < row.voices; ++k) {
        const std::uint32_t created = state.device.voices_created.load();
        if (created >= VOICES) break;
        std::uint32_t shared_voice = 0;
        // Voices share sample data by name key, so the sample is loaded only when no created voice
        // carries its key, even if that voice was made for another sample number.
        for (std::uint32_t id = 1; id <= created; ++id) {
            if (voice_at(state, id).name_key == key) {
                shared_voice = id;
                break;
            }
        }
        // A sample that gives false is passed over and the list goes on; an error ends the whole
        // load.
        if (shared_voice == 0 && !ZELK_TRY(load_sample(state, sample))) return ok();
        const std::uint32_t voice = created + 1;
        state.device.voices_created.store(voice);
        // Only the first voice is recorded, and later ones leave it alone: play_decision starts
        // its search from this id.
        if (state.shared.first_voice[sample].load() == 0) state.shared.first_voice[sample].store(voice);
        ZELK_TRY(fill_buffer(state, sample, voice, shared_voice));
        // Set last, after the buffer is filled, since play_decision ignores a sample whose first
        // voice is not ready.
        voice_at(state, voice).ready = 1;
    }
    return ok();
}

}  // namespace

// First looks for the sample's first voice on the playing list and stops or changes it there.
// Failing that, it takes a voice and starts it, on a new channel or on one taken from a playing
// victim. A sample that is negative, has no voice or is not ready is quietly ignored.
Status play_decision(AudioThreadState& state, const AudioCommand& command) {
    using namespace play_fields;
    const std::int16_t sample = command.load<std::int16_t>(play_fields::sample);
    if (sample < 0) return ok();
    if (sample > 1274) return Error::bad_input("a sound past the sample records");
    const std::uint32_t first = state.shared.first_voice[static_cast<std::size_t>(sample)].load();
    if (first == 0) return ok();
    if (first > VOICES) host_hooks::report_refused(voices_area, "a voice id past the pool");
    if (voice_at(state, first).ready != 1) return ok();
    VoicePool& pool = state.pool;
    SoundDeviceState& device = state.device;
    // Volume 0 alone is not a stop; the command's first word must be 1 as well.
    const bool silence = command.u32(0) == 1 && command.i32(play_fields::volume) == 0;
    bool found = false;
    // An overlapping sound skips the search unless it is being silenced, so each play command asks
    // for another voice.
    if (silence || voice_at(state, first).kind != SoundKind::Overlapping) {
        std::uint32_t before = 0, walked = 0;
        for (std::uint32_t at = pool.playing; at != 0; before = at, at = voice_at(state, at).next) {
            if (++walked > VOICES) return Error::bad_input("a playing list without its end");
            if (at != first) continue;
            found = true;
            Voice& voice = voice_at(state, at);
            if (silence) {
                if (voice.channel == 0) return Error::bad_input("a playing voice without its channel");
                stop_voice(state, at, before);
                device.busy_channels.store(device.busy_channels.load() - 1);
            } else {
                set_voice_params(state, voice, command);
            }
            // The walk must end here: stop_voice may have relinked this voice, so its next no
            // longer leads along the playing list.
            break;
        }
    }
    // With update_only set, a command can change a voice that is playing but never starts one.
    if (!found && !silence && command.u8(update_only) == 0) {
        const TakenVoice taken = ZELK_TRY(take_voice(state, first));
        if (taken.kind != TakenVoice::Kind::None) {
            Voice& voice = voice_at(state, taken.voice);
            if (voice.sound < 0 || voice.sound > 1274) return Error::bad_input("a voice whose sound is past the sample records");
            if (taken.kind == TakenVoice::Kind::NewChannel) {
                channel_at(state, taken.channel).in_use = 1;
                voice.channel = taken.channel;
                device.busy_channels.store(device.busy_channels.load() + 1);
            } else {
                // The channel passes from victim to new voice, so the busy count stays as it is: 8
                // busy before, 8 after. Its number is copied before stop_voice, and in_use is set
                // again afterwards because the channel now belongs to the new voice.
                Voice& victim = voice_at(state, taken.victim);
                voice.channel = victim.channel;
                channel_at(state, voice.channel).in_use = 1;
                // The victim leaves the playing list for the stopping list without its channel.
                const std::uint32_t channel = victim.channel;
                stop_voice(state, taken.victim, taken.predecessor);
                channel_at(state, channel).in_use = 1;
            }
            start_voice(state, taken.voice);
            set_voice_params(state, voice, command);
        }
    }
    return ok();
}

// Reads and checks the whole list before loading any of it, so a bad number near the end refuses
// the list with nothing prepared.
Status load_sample_list(AudioThreadState& state, const SoundSetSources& sources, const AudioCommand& command) {
    if (static_cast<ListKind>(command.u8(set_fields::list_kind)) == ListKind::None) return ok();
    const ListSource source = ZELK_TRY(list_of(sources, command));
    if (!source) return ok();
    std::vector<std::uint32_t> numbers;
    for (std::uint32_t n = 0;; ++n) {
        // Tested before the next entry is read: 4095 numbers and an end pass, while 4096 numbers
        // are refused even if the end follows.
        if (numbers.size() == 4096) return Error::bad_input("a list without its end");
        const std::optional<std::uint32_t> value = source(n);
        if (!value) return Error::bad_input("a list of sounds without its end in its field");
        if (*value == 0xFFFFFFFFu) break;
        // This value fills a slot without naming a sample; the list continues after it.
        if (*value == 0xFFFFFFFEu) continue;
        if (*value > 1274) return Error::bad_input("a sound past the sample records in the list");
        numbers.push_back(*value);
    }
    for (std::uint32_t sample : numbers) {
        // A quit between samples ends the load with ok, keeping the voices already prepared.
        if (sources.quit != nullptr && sources.quit->load() != 0) break;
        ZELK_TRY(prepare_voices(state, sample));
    }
    return ok();
}

}  // namespace zelk::audio
