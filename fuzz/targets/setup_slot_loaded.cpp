// Any bytes as a car set-up slot's file taken into the service area: the first byte picks the
// slot (past 99 refused), the second the current player (past 3 refused), the third the event's
// time credit in minutes, the rest is the file. Every input starts from the same service area
// (its sixteen repair times, each fitted value 1) and highlighted item. A damaged file is refused
// or changes nothing; a taken one leaves each set-up value at the file's word or the fitted one,
// a repair chosen only for the set-up changes, and the highlighted item as it was.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include <fmt/format.h>

#include "../support/work_folder.hpp"
#include "menu/actions/slot_page_actions.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"

namespace {

namespace menu = zelk::menu;

struct SetUpServiceArea {
    SetUpServiceArea() {
        for (std::size_t k = 0; k < start.repair_times.size(); ++k)
            start.repair_times[k] = static_cast<std::uint32_t>(60 * (k + 1));
        for (menu::SetupValue& value : start.values) value = {1, 1, 1};
    }
    zelk::fuzz::WorkFolder folder;
    zelk::Owners& owners = zelk::build_owners();
    menu::ServiceRecord start;
};

constexpr std::uint32_t setup_highlighted = 7;
constexpr std::size_t setup_file_words_at[4] = {68, 48, 56, 60};  // by set-up value
constexpr std::uint32_t setup_repair_items[4] = {14, 15, 18, 19};

std::uint32_t setup_word_at(std::span<const std::uint8_t> file, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4 && at + k < file.size(); ++k) word |= std::uint32_t{file[at + k]} << (8 * k);
    return word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SetUpServiceArea area;
    zelk::Owners& owners = area.owners;
    menu::MenuOwner& menus = *owners.screens;
    if (size < 3) return 0;
    const std::uint32_t slot = data[0] % 128, player = data[1] % 5;
    const std::span<const std::uint8_t> file(data + 3, size - 3);
    if (slot <= 99) area.folder.write(fmt::format("savedata/carsetup/carset{:02}", slot), file);
    zelk::system::owner::write(owners.players->service, [&](menu::ServiceRecord& s) { s = area.start; });
    zelk::system::owner::write(menus.events, [&](zelk::EventStore& e) {
        e.current_player = player;
        e.time_credit = 60u * data[2];
    });
    menus.loop_store.write()->current_value = setup_highlighted;

    const bool taken = zelk::menu::pages::take_setup_slot(owners, menus, player, slot).ok();
    if (menus.loop_store.read()->current_value != setup_highlighted) std::abort();
    if (taken) {
        const menu::ServiceRecord after =
            zelk::system::owner::read(owners.players->service, [](const menu::ServiceRecord& s) { return s; });
        for (std::size_t which = 0; which < 4; ++which) {
            const std::uint32_t chosen = after.values[which].chosen;
            if (chosen != after.values[which].fitted && chosen != setup_word_at(file, setup_file_words_at[which])) std::abort();
        }
        for (std::uint32_t item = 0; item < after.choices.size(); ++item)
            if (after.choices[item] && item != setup_repair_items[0] && item != setup_repair_items[1] &&
                item != setup_repair_items[2] && item != setup_repair_items[3])
                std::abort();
    }
    if (slot <= 99) std::filesystem::remove(area.folder.path() / fmt::format("savedata/carsetup/carset{:02}", slot));
    return 0;
}
