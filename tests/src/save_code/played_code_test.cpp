// A save code from end to end, as a player without a camera carries it: the built game on a
// virtual X display in the demo folder with a player's saves, real keys typed to the options
// menu's "Save code" item, the QR symbols on the screen read with zbarimg and the copied code read
// from the display's clipboard; then a second demo folder without those saves, the code put on
// the clipboard and pasted: a changed code refused, Escape at the question keeping everything,
// and the code replacing the state only after "yes, replace".
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "zelk/core/saves/code/mod.hpp"
#include "zelk/core/saves/code/parts.hpp"
#include "zelk/core/saves/setup_words.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/toml_file.hpp"

namespace zelk::test {
namespace {

namespace code = saves::code;

// The game's picture: 800 x 600 for the menus, shown whole in the middle of a larger screen.
constexpr std::uint32_t picture_width = 800, picture_height = 600;
constexpr std::uint32_t page_background = 0x05081A;
// The save-code page's information rectangle (under the code box) on a 600-pixel-high picture.
constexpr std::uint32_t information_top = 320, information_height = 150, information_left = 16;

struct Rect {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The bounds of the pixels of one colour.
Rect bounds_of(const ScreenGrab& grab, std::uint32_t colour, const Rect& within) {
    Rect found{within.x1, within.y1, within.x0, within.y0};
    for (std::uint32_t y = within.y0; y < within.y1; ++y)
        for (std::uint32_t x = within.x0; x < within.x1; ++x)
            if (grab.at(x, y) == colour) {
                found = {std::min(found.x0, x), std::min(found.y0, y), std::max(found.x1, x + 1), std::max(found.y1, y + 1)};
            }
    return found;
}

std::uint32_t word_at(const std::string& bytes, std::size_t at) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

std::string name_at(const std::string& bytes, std::size_t at) {
    const std::string field = bytes.substr(at, 32);
    return field.substr(0, field.find('\0'));
}

// Every file below a folder but the logs and the screen grabs the run writes as it goes.
std::map<std::string, std::string> folder_files(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = std::filesystem::relative(entry.path(), folder).string();
        if (path == "zelk.log" || path == "var/logfile.txt" || path == "played.out" || path == "screen.xwd") continue;
        files[path] = file_text(entry.path());
    }
    return files;
}

// The options of a folder's var/zelk.toml but the records a save code carries.
TomlFile options_but_records(const std::filesystem::path& folder) {
    return TomlFile(folder / "var/zelk.toml").without("records");
}

// The code with one character of its compressed data changed, the Base45 group it stands in still
// a valid one: the first character of a group is its lowest digit, lowered by one.
std::string changed_code(const std::string& text) {
    constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    std::string changed = text;
    for (std::size_t at = 5 + 3 * ((text.size() - 6) / 6); at + 3 < text.size(); at += 3) {
        const std::size_t digit = alphabet.find(text[at]);
        if (digit == 0 || digit == std::string_view::npos) continue;
        changed[at] = alphabet[digit - 1];
        return changed;
    }
    return changed;
}

class PlayedSaveCode : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
        DemoFolder with_saves = demo;
        for (FolderFile& save : demo_saves()) with_saves.files.push_back(std::move(save));
        write_folder(first.path(), with_saves);
        write_folder(second.path(), demo);
    }

    // The picture's place on the screen: the window stands in the middle of it.
    Rect picture(const ScreenGrab& grab) const {
        const std::uint32_t x = (grab.width - picture_width) / 2, y = (grab.height - picture_height) / 2;
        return {x, y, x + picture_width, y + picture_height};
    }

    // Types a key once the last one showed, and waits until the picture shows this one's effect.
    ::testing::AssertionResult key_shown(PlayedGame& game, const std::string& key, std::size_t more_than = 0) {
        // The first grab that reads: one grab can fail while the clipboard tool still holds the
        // display.
        const ScreenGrab before = game.grab_until([](const ScreenGrab&) { return true; });
        if (!before.present()) return ::testing::AssertionFailure() << "no grab of the screen";
        const Rect at = picture(before);
        if (!game.key(key)) return ::testing::AssertionFailure() << "xdotool did not type " << key;
        if (!game.grab_changed_from(before, at.x0, at.y0, at.x1, at.y1, more_than).present())
            return ::testing::AssertionFailure() << key << " changed nothing on the screen\n" << game.log();
        return ::testing::AssertionSuccess();
    }

    // A menu drawn over the demo's backdrop: its title's and items' texts and buttons and its
    // turning models (the pixels neither black nor the backdrop's body, on the body's rows), a
    // third of the picture at most (the main menu's models about a fifth); a film's picture, or a
    // page, covers much more.
    bool menu_shown(const ScreenGrab& grab) const {
        const Rect at = picture(grab);
        std::size_t dots = 0;
        for (std::uint32_t y = at.y0 + demo::backdrop_body_top; y < at.y0 + demo::backdrop_body_bottom; ++y)
            for (std::uint32_t x = at.x0; x < at.x1; ++x) dots += any_ink(grab.at(x, y));
        return dots >= 1 && dots <= picture_width * picture_height / 3;
    }

    // The main menu drawn (the folder holds no films to play first).
    ::testing::AssertionResult to_main_menu(PlayedGame& game) {
        if (!game.wait_for("menu::play_films: done")) return ::testing::AssertionFailure() << game.log();
        if (!game.grab_until([this](const ScreenGrab& grab) { return menu_shown(grab); }).present())
            return ::testing::AssertionFailure() << "the main menu never showed\n" << game.log();
        return ::testing::AssertionSuccess();
    }

    // Types a key a menu loop takes once the last one showed, and waits for the loop's log to say it
    // took it, then for the picture to show it: a key typed before the loop reads keys is lost,
    // however drawn the menu already is.
    ::testing::AssertionResult key_taken(PlayedGame& game, MenuWalk& walk, const std::string& key) {
        const ScreenGrab before = game.grab_until([](const ScreenGrab&) { return true; });
        if (!before.present()) return ::testing::AssertionFailure() << "no grab of the screen";
        const Rect at = picture(before);
        if (WalkStep moved = walk.move(key); !moved) return ::testing::AssertionFailure() << moved.why;
        if (!game.grab_changed_from(before, at.x0, at.y0, at.x1, at.y1, 0).present())
            return ::testing::AssertionFailure() << key << " changed nothing on the screen\n" << game.log();
        return ::testing::AssertionSuccess();
    }

    // From the start to the save-code page: Right three times to the main menu's options item,
    // Return, Down seven times to "Save code", Return; each key once the menu's log says it takes
    // keys and the last one's effect shows.
    ::testing::AssertionResult open_page(PlayedGame& game) {
        if (auto menu = to_main_menu(game); !menu) return menu;
        MenuWalk walk(game);
        if (WalkStep ready = walk.wait("menu::main_menu_loop: takes keys"); !ready)
            return ::testing::AssertionFailure() << ready.why;
        for (int k = 0; k < 3; ++k)
            if (auto moved = key_taken(game, walk, "Right"); !moved) return moved;
        const ScreenGrab main_menu = game.grab();
        if (WalkStep opened = walk.open("menu::options_loop"); !opened)
            return ::testing::AssertionFailure() << "the options menu did not open: " << opened.why;
        // The options menu drawn: its first item highlighted, elsewhere than the main menu's.
        const Rect at = picture(main_menu);
        if (!game.grab_until([&](const ScreenGrab& grab) {
                    return menu_shown(grab) && pixels_differing(main_menu, grab, at.x0, at.y0, at.x1, at.y1) > 0;
                }).present())
            return ::testing::AssertionFailure() << "the options menu never showed\n" << game.log();
        for (int k = 0; k < 7; ++k)
            if (auto moved = key_taken(game, walk, "Down"); !moved) return moved;
        return key_shown(game, "Return", picture_width * picture_height / 2);
    }

    // The characters drawn in the page's information rectangle, left of the symbol: the demo font
    // draws each as a framed dot, three pixels square, the only pixels with all four neighbours
    // drawn too.
    // The pixels the page's message inks in its information area (left of the code's picture).
    std::size_t information_ink(const ScreenGrab& grab) const {
        const Rect at = picture(grab);
        const std::uint32_t right = bounds_of(grab, 0xFFFFFF, at).x0;
        std::size_t inked = 0;
        for (std::uint32_t y = at.y0 + information_top; y < at.y0 + information_top + information_height; ++y)
            for (std::uint32_t x = at.x0 + information_left; x < right; ++x) inked += grab.at(x, y) != page_background;
        return inked;
    }

    // Presses the selected button and waits for the page to show its message.
    ScreenGrab press_for_message(PlayedGame& game) {
        const ScreenGrab before = game.grab();
        const Rect at = picture(before);
        EXPECT_TRUE(game.key("Return"));
        return game.grab_changed_from(before, at.x0 + information_left, at.y0 + information_top, at.x0 + picture_width / 2,
                                      at.y0 + information_top + information_height, 0);
    }

    // Puts a text on the display's clipboard, pastes it (the paste button selected) and waits for
    // the replace question to cover the page.
    ::testing::AssertionResult paste_to_question(PlayedGame& game, const std::string& text) {
        if (!game.tool_input({"xclip", "-selection", "clipboard", "-i"}, text))
            return ::testing::AssertionFailure() << "xclip took no text";
        return key_shown(game, "Return", picture_width * picture_height / 4);
    }

    void expect_clean_log(PlayedGame& game) {
        const std::string log = game.log();
        EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        EXPECT_EQ(log.find("fatal"), std::string::npos) << log;
    }

    VirtualDisplay display{"1024x768x24"};
    TempDir first, second;
    DemoFolder demo = demo_folder();
};

TEST_F(PlayedSaveCode, CopiedInOneFolderAndPastedInAnotherReplacesOnlyAfterYes) {
    std::string copied;
    {
        PlayedGame game(display, first.path(), {});
        ASSERT_TRUE(open_page(game));
        const ScreenGrab page = game.grab();
        const Rect at = picture(page);
        // The symbol's white square starts at y 54 of the picture and ends 16 pixels from its right.
        const Rect symbol = bounds_of(page, 0xFFFFFF, at);
        EXPECT_EQ(symbol.y0, at.y0 + 54);
        EXPECT_EQ(symbol.x1, at.x1 - 16);

        // Down from "back" selects "copy"; Return puts the code on the clipboard.
        ASSERT_TRUE(key_shown(game, "Down"));
        ASSERT_TRUE(press_for_message(game).present()) << game.log();
        const std::optional<std::string> clipboard = game.tool_output({"xclip", "-selection", "clipboard", "-o"});
        ASSERT_TRUE(clipboard && clipboard->starts_with("ZELK:")) << clipboard.value_or("no clipboard");
        copied = *clipboard;
        // It carries the two games, the set-up and player 1's time, not the computer drivers'.
        const code::CodeResult<code::ReadSaveCode> carried = code::read_save_code(copied);
        ASSERT_TRUE(carried.ok());
        EXPECT_EQ(carried.value().saved_games->size(), std::size(demo_game_slots));
        EXPECT_EQ(carried.value().set_ups->size(), 1u);
        ASSERT_EQ(carried.value().best->best_times.size(), 1u);
        EXPECT_EQ(carried.value().best->best_times[0].table, demo_player_time.image);

        // The symbols say the same: the whole code, or its parts, Right showing each in turn.
        const std::optional<std::string> shown = game.read_symbol();
        ASSERT_TRUE(shown) << "zbarimg read no symbol";
        if (const std::optional<code::CodePart> part = code::read_code_part(*shown)) {
            std::vector<std::string> pieces(part->count);
            pieces[part->number - 1] = part->piece;
            for (std::uint32_t k = 1; k < part->count; ++k) {
                ASSERT_TRUE(key_shown(game, "Right"));
                const std::optional<code::CodePart> next = code::read_code_part(game.read_symbol().value_or(""));
                ASSERT_TRUE(next && next->count == part->count && next->check == part->check);
                pieces[next->number - 1] = next->piece;
            }
            const code::CodeResult<std::string> joined = code::join_code_parts(pieces, part->check);
            ASSERT_TRUE(joined.ok());
            EXPECT_EQ(*joined, copied);
        } else {
            EXPECT_EQ(*shown, copied);
        }
        ASSERT_TRUE(key_shown(game, "Escape"));
        EXPECT_EQ(game.stop(), 0);
        expect_clean_log(game);
    }

    PlayedGame game(display, second.path(), {});
    ASSERT_TRUE(open_page(game));
    // Down twice from "back": "copy", then "paste".
    ASSERT_TRUE(key_shown(game, "Down"));
    ASSERT_TRUE(key_shown(game, "Down"));
    const std::map<std::string, std::string> before = folder_files(second.path());

    // One character changed: refused with its reason, every file as it was.
    ASSERT_TRUE(game.tool_input({"xclip", "-selection", "clipboard", "-i"}, changed_code(copied)));
    const ScreenGrab refused = press_for_message(game);
    ASSERT_TRUE(refused.present()) << game.log();
    const std::string_view refusal = "That is not a usable save code: the save code's check number is wrong";
    const std::size_t refused_ink = information_ink(refused);
    EXPECT_GT(refused_ink, 0u);
    EXPECT_EQ(folder_files(second.path()), before);

    // Escape at the question keeps everything too.
    ASSERT_TRUE(paste_to_question(game, copied));
    ASSERT_TRUE(key_shown(game, "Escape", picture_width * picture_height / 4));
    EXPECT_EQ(folder_files(second.path()), before);

    // Up selects "yes, replace", Return answers.
    ASSERT_TRUE(paste_to_question(game, copied));
    ASSERT_TRUE(key_shown(game, "Up"));
    const ScreenGrab replaced = press_for_message(game);
    ASSERT_TRUE(replaced.present()) << game.log();
    // The message of 23 characters inks a third or so of what the refusal's 69 did.
    const std::size_t replaced_ink = information_ink(replaced);
    EXPECT_GT(replaced_ink, 0u);
    EXPECT_GT(refused_ink, 2 * replaced_ink) << refusal;
    ASSERT_TRUE(key_shown(game, "Escape"));
    EXPECT_EQ(game.stop(), 0);
    expect_clean_log(game);

    // The code's slots hold the first folder's files but for their time stamp; no other slot.
    std::vector<std::string> slots;
    for (const std::uint8_t slot : demo_game_slots) slots.push_back(fmt::format("savedata/savegame/svgame{:02}", slot));
    slots.push_back(fmt::format("savedata/carsetup/carset{:02}", demo_set_up_slot));
    for (const std::string& slot : slots) {
        std::string theirs = file_text(first.path() / slot), ours = file_text(second.path() / slot);
        ASSERT_EQ(ours.size(), theirs.size()) << slot;
        ASSERT_GE(ours.size(), 16u);
        ours.replace(12, 4, 4, '\0');
        theirs.replace(12, 4, 4, '\0');
        EXPECT_EQ(ours, theirs) << slot;
    }
    // The set-up it wrote holds the folder's six words, each one the service area gives.
    {
        const std::string set_up = file_text(second.path() / fmt::format("savedata/carsetup/carset{:02}", demo_set_up_slot));
        std::array<std::uint32_t, 6> words{};
        for (std::size_t k = 0; k < words.size(); ++k) words[k] = word_at(set_up, saves::setup_words::first_word_at + 4 * k);
        EXPECT_TRUE(std::equal(words.begin(), words.end(), std::begin(demo_set_up_words)));
        EXPECT_FALSE(saves::setup_words::first_word_past(words));
    }
    for (const std::string_view folder : {"savedata/savegame", "savedata/carsetup"})
        for (const auto& entry : std::filesystem::directory_iterator(second.path() / folder)) {
            const std::string path = std::filesystem::relative(entry.path(), second.path()).string();
            EXPECT_NE(std::find(slots.begin(), slots.end(), path), slots.end()) << path;
        }

    // Player 1's time ranked first in its list, the computer drivers' after it.
    const std::string best = file_text(second.path() / "var/hst.dat");
    const BestImagePlace image = best_image_place(demo_player_time.image);
    ASSERT_EQ(best.size(), best_image_place(5).at + best_image_place(5).size);
    const std::size_t first_place = image.at + demo_player_time.list * 10 * image.record;
    EXPECT_EQ(word_at(best, first_place + 4), 1u);
    EXPECT_EQ(word_at(best, first_place + 20), demo_player_time.time);
    EXPECT_EQ(name_at(best, first_place + 32), demo_player_time.holder);
    EXPECT_EQ(word_at(best, first_place + image.record + 4), 0u);
    EXPECT_GT(word_at(best, first_place + image.record + 20), demo_player_time.time);

    // The options are the first folder's but for the records the code carries.
    EXPECT_EQ(options_but_records(second.path()), options_but_records(first.path()));
}

}  // namespace
}  // namespace zelk::test
