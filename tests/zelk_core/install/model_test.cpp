/*
 * Drives the installer's pages as plain data, with no window. A test copies a page, lets
 * apply_page_state hide or grey its items for a given state, and then moves the focus or feeds
 * keys to the item list. A key can yield an answer, and next_page turns the page and that answer
 * into the following page, the end of the installer or an error. Text keys follow a begin_edit on
 * the field, which also fixes the text that Escape brings back.
 */
#include "zelk/core/install/model.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace zelk::install::model {
namespace {

TEST(InstallModel, TransitionsTable) {
    struct Case {
        int page;
        std::uint8_t answer;
        int entered_as;
        std::optional<int> next;  // none: the installer ends
    };
    // An answer has a meaning only together with its page. Answer 0 ends the installer from pages
    // 2, 3, 0 and 8, but leads to 3 from pages 5 and 1 and to 5 from page 7.
    const Case cases[] = {
        {2, 0, 2, std::nullopt},
        {2, 1, 2, 3},
        {3, 0, 3, std::nullopt},
        {3, 2, 3, 5},
        {3, 3, 3, 10},
        {3, 4, 3, 1},
        {5, 0, 5, 3},
        {5, 5, 5, 6},
        {7, 0, 7, 5},
        {7, 5, 7, 6},
        {1, 0, 1, 3},
        {0, 0, 0, std::nullopt},
        {8, 0, 8, std::nullopt},
        {0, 6, 0, 9},
        {1, 7, 1, 9},
    };
    for (const Case& one : cases) {
        auto next = next_page(one.page, one.answer, one.entered_as);
        // Two layers are checked here: the call has to succeed, and the value inside may still be
        // none. Ending the installer is thus a success and differs from a refused pair.
        ASSERT_TRUE(next) << one.page << "/" << int(one.answer);
        EXPECT_EQ(next.value(), one.next) << one.page << "/" << int(one.answer);
    }
    // Pairs with no entry in the table are errors and do not end the installer. Pages 6, 9 and 10
    // are reached by answers above, yet answer 0 leads nowhere from them.
    for (auto [page, answer] : {std::pair{2, 2}, {3, 1}, {5, 6}, {7, 1}, {0, 5}, {6, 0}, {9, 0}, {10, 0}}) {
        auto next = next_page(page, static_cast<std::uint8_t>(answer), page);
        ASSERT_FALSE(next);
        EXPECT_EQ(next.error().text, no_way_text);
    }
}

TEST(InstallModel, FocusSkipsHiddenAndGreyedEntries) {
    // Status 0 and no same version: only 150 and 153 can take the focus.
    auto main = *page(3);
    ASSERT_TRUE(apply_page_state(main, {0, 0, 0, 0}));
    EXPECT_EQ(main.items[1].greyed, 1);
    EXPECT_EQ(main.items[2].greyed, 1);
    // Entries 1 and 2 are greyed, so the search from 1 passes both and stops at 3. The starting
    // entry itself is tried first, as the languages below show from the other side.
    auto down = place_focus(main.items, 1, +1, true);
    ASSERT_TRUE(down);
    EXPECT_EQ(down.value(), 3u);
    EXPECT_TRUE(main.items[3].focused());
    EXPECT_EQ(place_focus(main.items, 2, -1, false).value(), 0u);

    // Three languages: the six after them are hidden; the focus never rests on them.
    auto languages = *page(2);
    ASSERT_TRUE(apply_page_state(languages, {3, 0, 0, 0}));
    for (std::size_t n = 3; n < 9; ++n) EXPECT_FALSE(languages.items[n].shown()) << n;
    // With three languages, entries 3 to 8 are hidden. Going forward from 3 the first free entry
    // is 9, and going back from 8 it is 2.
    EXPECT_EQ(place_focus(languages.items, 3, +1, false).value(), 9u);
    EXPECT_EQ(place_focus(languages.items, 8, -1, false).value(), 2u);
    // Entries 0 to 8 stand for languages, so ten of them do not fit and the state is refused.
    EXPECT_EQ(apply_page_state(languages, {10, 0, 0, 0}).error().text,
              "more languages than the language page's items");

    EXPECT_EQ(place_focus(main.items, 4, +1, false).error().text, "an item past the items of a list");
    // With nothing left to choose, the search has to end in an error rather than go round the list
    // for ever.
    for (auto& item : main.items) item.greyed = 1;
    EXPECT_EQ(place_focus(main.items, 0, +1, false).error().text, "a page whose every item cannot be chosen");
}

TEST(InstallModel, DestinationNotes) {
    auto destination = *page(5);
    // Collects the notes now visible, in item order. Label 158 is left out because it is not one
    // of the notes that depend on the state. The page is captured by reference, so each call sees
    // the latest state.
    auto shown_ids = [&] {
        std::vector<std::uint16_t> ids;
        for (auto& item : destination.items)
            if (item.kind == ItemKind::Label && item.text_id != 158 && item.shown())
                ids.push_back(item.text_id);
        return ids;
    };
    ASSERT_TRUE(apply_page_state(destination, {0, 1, 0, 0}));
    EXPECT_EQ(shown_ids(), (std::vector<std::uint16_t>{170, 172}));
    // The same copy takes one state after another, so the notes of the earlier state must be
    // hidden again and not merely joined by the new ones.
    ASSERT_TRUE(apply_page_state(destination, {0, 2, 0, 0}));
    EXPECT_EQ(shown_ids(), (std::vector<std::uint16_t>{173, 171}));
    ASSERT_TRUE(apply_page_state(destination, {0, 0, 0, 0}));
    EXPECT_TRUE(shown_ids().empty());
}

TEST(InstallModel, EditFieldKeys) {
    auto destination = *page(5);
    auto& field = destination.items[1];
    field.text = "/old";
    // Each byte measures 10, which makes the width limit further down easy to count.
    KeyContext context{[](std::string_view text) { return static_cast<std::uint32_t>(text.size() * 10); },
                       "/home/u/.local/share/oskevar", true};
    begin_edit(destination.items, 1);
    ASSERT_EQ(field.editing, 1);

    for (char c : std::string("/x"))
        take_key(destination.items, 1, static_cast<std::uint8_t>(c), true, context);
    EXPECT_EQ(field.text, "/old/x");
    take_key(destination.items, 1, key_backspace, false, context);
    EXPECT_EQ(field.text, "/old/");
    // Escape restores the text held when editing began, not the text before the last key, and
    // gives answer 0, which leads from this page back to page 3.
    auto cancelled = take_key(destination.items, 1, key_escape, false, context);
    EXPECT_EQ(field.text, "/old");
    EXPECT_EQ(cancelled.answer, std::optional<std::uint8_t>(0));

    // Return on an empty field puts in the default folder and goes on to the install.
    begin_edit(destination.items, 1);
    take_key(destination.items, 1, key_delete, false, context);
    // Delete has cleared the whole text at once. A lone space typed after it does not count as a
    // folder, since Return still puts in the default.
    take_key(destination.items, 1, ' ', true, context);
    auto confirmed = take_key(destination.items, 1, key_return, false, context);
    EXPECT_EQ(field.text, "/home/u/.local/share/oskevar");
    ASSERT_EQ(confirmed.answer, std::optional<std::uint8_t>(5));
    EXPECT_EQ(next_page(5, *confirmed.answer, 5).value(), std::optional<int>(6));

    // At the width limit a typed byte is taken off again; at the length limit nothing is added.
    begin_edit(destination.items, 1);
    // 76 bytes measure 760 and are kept; a 77th would make 770 and is taken off, so the limit lies
    // between the two.
    field.text.assign(75, 'a');
    take_key(destination.items, 1, 'b', true, context);
    EXPECT_EQ(field.text.size(), 76u);
    take_key(destination.items, 1, 'b', true, context);
    EXPECT_EQ(field.text.size(), 76u);
    field.max_length = 3;
    field.text = "abc";
    take_key(destination.items, 1, 'd', true, context);
    EXPECT_EQ(field.text, "abc");
}

TEST(InstallModel, ChoiceAnswersAndBlink) {
    auto space = *page(7);
    auto meaning = take_key(space.items, 1, key_return, false, {});
    EXPECT_EQ(meaning.answer, std::optional<std::uint8_t>(5));
    EXPECT_EQ(meaning.skip_flag, 1);
    auto languages = language_items();
    auto chosen = take_key(languages, 2, key_return, false, {});
    EXPECT_EQ(chosen.answer, std::optional<std::uint8_t>(1));
    // The value is the entry's index plus one, so entry 2 gives 3. remembered_focus undoes this
    // below: value 3 puts the focus back on entry 2, and value 1 on entry 0.
    EXPECT_EQ(chosen.value, 3);
    EXPECT_EQ(remembered_focus(2, 1, 3), 2u);
    EXPECT_EQ(remembered_focus(2, 1, 1), 0u);
    EXPECT_EQ(remembered_focus(3, 6, 0), 0u);

    // 16-tick period: 8 ticks lit, 8 ticks dark, wrapping with the tick counter.
    for (std::uint32_t t = 0; t < 32; ++t) EXPECT_EQ(highlight_on(100 + t, 100), (t % 16) < 8) << t;
    // The start lies just before the counter wraps. Unsigned subtraction gives 3 - 0xFFFFFFFC = 7
    // ticks, which is still in the lit half.
    EXPECT_TRUE(highlight_on(3, 0xFFFFFFFCu));
}

TEST(InstallModel, FileSets) {
    const auto& set = installed_file_set();
    bool program = false;
    // The name alone is not enough: the entry must also be of kind 0.
    for (const auto& node : set) program |= node.kind == 0 && node.name == "zelk";
    EXPECT_TRUE(program);
    EXPECT_EQ(uninstall_roots(true).size(), 3u);
    EXPECT_EQ(uninstall_roots(false).size(), 7u);
}

}  // namespace
}  // namespace zelk::install::model
