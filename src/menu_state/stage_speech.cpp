#include "menu_state/stage_speech.hpp"

namespace zelk::menu {

namespace {

// The first key of the stage speech rows, four words a row.
constexpr std::uint32_t stage_rows_key = 0x1048;
constexpr std::uint32_t stage_row_words = 4, announced_word = 1;
constexpr std::size_t further_words = 7;
// The first key of the cars' speech rows, three words a row.
constexpr std::uint32_t car_rows_key = 0x1000, car_row_words = 3;

}  // namespace

void fill_car_speech_keys(ListsStore& lists) {
    for (std::uint32_t s = 0; s < lists::len(stage_speech_list); ++s)
        lists::set(lists, stage_speech_list, s, car_rows_key + car_row_words * s);
    for (std::uint32_t k = 0; k < lists::len(further_speech_list); ++k)
        lists::set(lists, further_speech_list, k, stage_rows_key + stage_row_words * k);
}

StageSpeechStore built_in_stage_speech() {
    StageSpeechStore store;
    for (std::uint32_t t = 0; t < stage_speech_tracks; ++t)
        store.keys[t] = stage_rows_key + stage_row_words * t + announced_word;
    for (std::vector<std::uint32_t>& source : store.further) source.assign(further_words, 0);
    return store;
}

}  // namespace zelk::menu
