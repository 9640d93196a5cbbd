/*
 * Gathers values from several owners into plain structs, so that the drawing steps need not know
 * where each one is kept. The section place and the switches are read at once, while the card's
 * facts come back as a function that reads them when it is called.
 */
#include "screens/steps/stage_step_reads.hpp"

#include <array>
#include <tuple>

#include "game_data/event_store.hpp"
#include "menu_state/lists_store.hpp"
#include "screens/stages/stage_facts.hpp"
#include "screens/steps/stage_steps.hpp"
#include "strings/language_owner.hpp"

namespace zelk::screens {

SectionPlace section_place(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    SectionPlace place;
    // Section and stage come from one read of the events, so the pair belongs to the same moment.
    std::tie(place.section, place.stage) = system::owner::read(
        menus.events, [](const EventStore& e) { return std::pair{e.section, e.champ.record}; });
    place.event_mode = menus.champ_store.read()->event_mode;
    for (std::size_t k = 0; k < place.listed_titles.size(); ++k)
        place.listed_titles[k] = menu::lists::get(menus.lists_store, section_titles_list, k);
    return place;
}

StageFactsReader stage_card_facts(Owners& owners, const records::StagesStore& stages, const records::StageTableRef& ref) {
    // The reference is copied, but owners and stages are captured by reference: call the reader
    // only while the borrow that gave stages lasts. The durations are fetched anew on each call.
    return [&owners, &stages, ref]() -> Result<StageCardFacts> {
        std::array<std::uint32_t, duration_count> durations{};
        for (std::size_t k = 0; k < durations.size(); ++k)
            durations[k] = menu::lists::get(owners.screens->lists_store, stage_durations_list, k);
        const StageFacts facts = ZELK_TRY(stage_facts(stages, ref, durations));
        StageCardFacts card;
        card.duration = facts.duration;
        card.length = facts.length;
        card.long_text = facts.long_text;
        card.line_text = facts.text;
        card.temperature = static_cast<std::int32_t>(facts.temperature);
        card.distance = facts.distance;
        card.shares = facts.shares;
        card.race_word = facts.word_13;
        card.figure = facts.number;
        card.flag = facts.flagged;
        return card;
    };
}

TimeAndUnit time_and_unit(Owners& owners) {
    // Only the exact value 1 turns hours on; the unit word is passed on as it is.
    return {owners.language->always_show_hours == 1, owners.language->globals.read_word(0)};
}

}  // namespace zelk::screens
