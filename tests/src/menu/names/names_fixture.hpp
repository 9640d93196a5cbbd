// Fresh owners in a game folder of the test's own, a menu context over them, a fixed-width menu
// font (10 px a character, 'i' 5 px, 'W' 236 px), a lexicon whose text 4 (the cursor) is "_", a local clock
// at 31 December 2024 23:59, and the window pump's part played by hand: typed text and last keys.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "../../install/in_folder.hpp"
#include "fatal/local_time.hpp"
#include "game_data/players_store.hpp"
#include "menu/loops/loop_context.hpp"
#include "menu/names/name_entry.hpp"
#include "owners/access.hpp"
#include "shell/window/loop_handles.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu::test_names {

class NamesFixture : public test::InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        std::filesystem::create_directories("savedata/carsetup");
        std::filesystem::create_directories("savedata/savegame");
        os::set_local_clock([] { return std::optional<os::LocalTime>({2024, 12, 31, 23, 59, 0}); });
        set_name_width([](Owners&, std::span<const std::uint8_t> text) -> Result<std::uint32_t> {
            std::uint32_t width = 0;
            for (const std::uint8_t c : text) width += c == 'W' ? 236 : c == 'i' ? 5 : 10;
            return width;
        });
        ASSERT_TRUE(string_table::write_lexicon_room(owners->language->strings, test::numbered_lexicon(8, {{4, "_"}})));
        string_table::publish_lexicon(owners->language->strings);
        players_store::number_players(*owners);
        (void)text::take_typed_text();
    }
    void TearDown() override {
        (void)text::take_typed_text();
        set_name_width(nullptr);
        os::set_local_clock(nullptr);
        InFolder::TearDown();
    }
    void type(std::string_view bytes) {
        shell::TextEntry& entry = shell::text_entry();
        std::lock_guard hold(entry.lock);
        for (const char c : bytes) entry.typed_text.push_back(static_cast<std::uint8_t>(c));
    }
    void press(std::uint8_t key) { owners->input->last_key.store(key); }
    void set_page(std::size_t word, std::uint32_t page, std::uint32_t highlighted) {
        menu().pages_store.write()->pages[word] = page;
        menu().loop_store.write()->current_value = highlighted;
    }
    void begin_entry(std::string_view saved, std::uint32_t length = 0) {
        NameEntryState state;
        std::copy(saved.begin(), saved.end(), state.saved.begin());
        state.length = length;
        state.active = 1;
        *menu().name_entry.write() = state;
    }
    NameEntryState entry() { return *menu().name_entry.read(); }
    // The bytes of a 32-byte slot of a table as a text up to its NUL.
    template <std::size_t N>
    static std::string slot_text(PlainBuffer<N>& table, std::size_t slot) {
        const auto bytes = table.read();
        return std::string(reinterpret_cast<const char*>(bytes->data() + 32 * slot));
    }
    template <std::size_t N>
    static void set_slot(PlainBuffer<N>& table, std::size_t slot, std::string text) {
        text.resize(32, '\0');
        ASSERT_TRUE(table.write_at(32 * slot, text, "a test's name"));
    }
    MenuOwner& menu() { return *owners->screens; }

    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    race::PlainSlot plain;
    LoopContext context{*owners, *owners->screens, plain};
    test::ProgramLog log;
};

inline constexpr std::uint8_t key_escape = 1, key_backspace = 14, key_return = 28, key_delete = 110;

}  // namespace zelk::menu::test_names
