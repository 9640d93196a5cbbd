/*
 * Reads a stage's track entry into a StageFacts, going from the located record to its checked
 * track and then word by word.
 */
#include "screens/stages/stage_facts.hpp"

#include <optional>

#include "screens/stages/stage_reads.hpp"

namespace zelk::screens {

Result<StageFacts> stage_facts(const records::StagesStore& store, const records::StageTableRef& ref,
                               const std::array<std::uint32_t, duration_count>& durations) {
    const auto record = ZELK_TRY(located_stage_record(store, ref));
    const std::uint32_t track = ZELK_TRY(checked_track(store, record));
    std::array<std::uint32_t, records::track_entry_size / 4> words{};
    std::optional<Error> refused;
    // The loop goes on after a refusal, so the remaining words are still read, but only the first
    // error is kept.
    for (std::size_t k = 0; k < words.size(); ++k) {
        Result<std::uint32_t> word = records::stages_store::track_entry_word(store, track, k);
        if (word) words[k] = *word;
        else if (!refused) refused = word.error();
    }
    if (refused) return *refused;
    // Must come before the lookup below, which has no range check of its own: index 36 is the last
    // one allowed.
    if (words[2] >= duration_count) return Error::bad_input(std::string(duration_past_table));
    return StageFacts{durations[words[2]], words[3], words[4], words[5], words[7], words[8],
                      {words[9], words[10], words[11], words[12]}, words[13], words[14], words[15] == 1};
}

}  // namespace zelk::screens
