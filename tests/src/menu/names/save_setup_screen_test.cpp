// The save page of the set-ups run as a screen: picking a slot begins its name entry, the typed
// name and Return write the set-up file and leave the page, and the next start reads the name
// back from the file.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "../../install/in_folder.hpp"
#include "fatal/local_time.hpp"
#include "menu/actions/perform_action.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "owners/access.hpp"
#include "saves/slot_names.hpp"
#include "shell/window/loop_handles.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::menu {
namespace {

using ::zelk::test::action_word;

class SaveSetupScreen : public test::InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        std::filesystem::create_directories("savedata/carsetup");
        os::set_local_clock([] { return std::optional<os::LocalTime>({2025, 3, 1, 8, 30, 0}); });
        (void)text::take_typed_text();
    }
    void TearDown() override {
        os::set_local_clock(nullptr);
        InFolder::TearDown();
    }
};

LoopContext* screen_context = nullptr;

TEST_F(SaveSetupScreen, ANamedSetupIsWrittenAndReadBackOnTheNextStart) {
    test::MenuScreenHarness h;
    test::bind_screen_program(h);
    screen_context = &h.context;
    // The name entries run as the program runs them; the page's other steps do nothing here.
    h.loop_step = [](const LoopStep& step) -> Result<bool> {
        if (step.kind >= edit_player_name_kind && step.kind <= edit_replay_name_kind)
            return run_loop_step(step, *screen_context);
        return false;
    };
    h.on_action = [](LoopContext& context, std::uint32_t action) { ASSERT_TRUE(perform_action(context, action)); };
    {
        shell::TextEntry& entry = shell::text_entry();
        std::lock_guard hold(entry.lock);
        for (const char c : std::string_view("Snow")) entry.typed_text.push_back(static_cast<std::uint8_t>(c));
    }
    (*h.menu.screen_items_store.write())[6] = 1;  // the page opens on its first slot
    h.feed({{test::screen_key::enter}, {}, {test::screen_key::enter}});
    const Result<ScreenEnd> end = h.run(loop_descriptor(63));
    ASSERT_TRUE(end) << end.error().text << ": " << fmt::format("{}", fmt::join(h.taken, ", "));
    EXPECT_TRUE(h.has(fmt::format("action {}", action_word(ActionId::BeginSetupName)))) << fmt::format("{}", fmt::join(h.taken, ", "));
    ASSERT_TRUE(std::filesystem::exists("savedata/carsetup/carset00"));

    // The next start: fresh owners read the slot's name from its file.
    auto next = std::make_unique<Owners>(owners::construct_owners());
    ASSERT_EQ(saves::carsetup_slot_name(next->saves->slots, 0).value(), saves::SlotState::Named);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(next->saves->slots.setup_names.read()->data())), "Snow");
}

}  // namespace
}  // namespace zelk::menu
