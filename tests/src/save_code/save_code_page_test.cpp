// The save-code page: its keys on the record, the part label and information text, the
// selection past buttons that cannot be used, the right stick's repeat on an injected clock, the
// layout, and the page's loop on the menus' screen with scripted keys and a clipboard of its own.
#include "save_code/save_code_page.hpp"

#include <gtest/gtest.h>

#include <mutex>

#include "page_run.hpp"
#include "shell/input/menu_keys.hpp"

namespace zelk::save_code {
namespace {

SaveCodeQr record_of(std::vector<std::string> normal, std::vector<std::string> small, bool camera = false) {
    return lay_out_code_qr("ZELK:ABCDEFGH:", std::move(normal), std::move(small), 800, 600, false, camera);
}

TEST(SaveCodePageKeys, AOneSymbolCodeHasNoPartsAndLeftRightMoveTheSelection) {
    SaveCodeQr qr = record_of({"ZELK:ABCDEFGH:"}, {"ZELK:ABCDEFGH:"});
    EXPECT_EQ(information_text(qr, nullptr), "14 letters. The QR code holds everything.");
    EXPECT_EQ(part_label(qr, nullptr), "");
    ASSERT_EQ(qr.selected_button, 4u);
    EXPECT_EQ(page_key(qr, key::left, {}), PageKey::none);
    EXPECT_EQ(qr.selected_button, 1u);  // past the part size and the camera
    EXPECT_EQ(page_key(qr, key::right, {}), PageKey::none);
    EXPECT_EQ(qr.selected_button, 4u);
}

TEST(SaveCodePageKeys, LeftAndRightGoRoundThePartsAndRemakeTheSymbol) {
    SaveCodeQr qr = record_of({"P1", "P2", "P3"}, {});
    EXPECT_EQ(part_label(qr, nullptr), "1 / 3");
    page_key(qr, key::left, {});
    EXPECT_EQ(part_label(qr, nullptr), "3 / 3");
    EXPECT_EQ(qr.symbol, saves::code::encode_qr_symbol("P3"));
    page_key(qr, key::right, {});
    EXPECT_EQ(part_label(qr, nullptr), "1 / 3");
    EXPECT_EQ(qr.selected_button, 4u);
    EXPECT_EQ(information_text(qr, nullptr),
              "14 letters. The code is longer than one QR code: it is in 3 parts, shown one at a time.");
}

TEST(SaveCodePageKeys, TheSelectionSkipsButtonsThatCannotBeUsed) {
    struct Case {
        const char* name;
        SaveCodeQr qr;
        std::uint32_t from;
        std::uint8_t key;
        std::uint32_t to;
    };
    const std::vector<Case> cases = {
        {"no camera: Down from paste to the part size", record_of({"A", "B"}, {"a", "b", "c"}), 1, key::down, 3},
        {"no camera, equal lists: Down from paste to back", record_of({"A"}, {"A"}), 1, key::down, 4},
        {"equal lists: Up from back to paste", record_of({"A"}, {"A"}), 4, key::up, 1},
        {"a camera: Down from paste to it", record_of({"A"}, {}, true), 1, key::down, 2},
        {"Down from back wraps to copy", record_of({"A"}, {}), 4, key::down, 0},
    };
    for (Case c : cases) {
        c.qr.selected_button = c.from;
        page_key(c.qr, c.key, {});
        EXPECT_EQ(c.qr.selected_button, c.to) << c.name;
    }
}

TEST(SaveCodePageKeys, AnyKeyClearsTheMessageAndThePageKeysScrollWithinTheText) {
    SaveCodeQr qr = record_of({"A"}, {});
    qr.message = "The code is in the clipboard.";
    EXPECT_EQ(page_key(qr, 0, {}), PageKey::none);
    EXPECT_EQ(qr.message, "The code is in the clipboard.");
    EXPECT_EQ(page_key(qr, key::other, {}), PageKey::none);
    EXPECT_EQ(qr.message, "");
    EXPECT_EQ(page_key(qr, key::escape, {}), PageKey::end);
    EXPECT_EQ(page_key(qr, key::enter, {}), PageKey::press);

    const CodeLines short_text{20, 8, 0, 7};
    page_key(qr, key::page_down, short_text);
    EXPECT_EQ(qr.first_line, 0u);
    page_key(qr, key::page_up, short_text);
    EXPECT_EQ(qr.first_line, 0u);
    const CodeLines long_text{20, 8, 10, 7};
    page_key(qr, key::page_down, long_text);
    page_key(qr, key::page_down, long_text);
    EXPECT_EQ(qr.first_line, 10u);
    page_key(qr, key::page_up, long_text);
    EXPECT_EQ(qr.first_line, 3u);
}

TEST(SaveCodePageKeys, TheSmallCodesButtonSwapsTheLists) {
    SaveCodeQr qr = record_of({"A", "B"}, {"a", "b", "c"});
    ASSERT_FALSE(qr.small_parts);
    EXPECT_EQ(information_text(qr, nullptr).substr(information_text(qr, nullptr).size() - 46),
              "Camera cannot read them? Choose \"small codes\".");
    EXPECT_TRUE(button_usable(qr, 3));
    EXPECT_FALSE(button_usable(qr, 2));
    EXPECT_FALSE(button_usable(record_of({"A"}, {"A"}), 3));
}

TEST(SaveCodePageStick, ScrollsAtOnceAfter400MsThenEvery70Ms) {
    using std::chrono::milliseconds;
    const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    StickRepeat repeat{0, t0};
    const std::vector<std::pair<int, int>> down = {{0, 1}, {399, 0}, {400, 1}, {469, 0}, {470, 1}, {540, 1}, {541, 0}};
    for (const auto& [at, step] : down) EXPECT_EQ(repeat.step(20'000, t0 + milliseconds(at)), step) << at;
    EXPECT_EQ(repeat.step(15'999, t0 + milliseconds(600)), 0);
    EXPECT_EQ(repeat.step(16'000, t0 + milliseconds(601)), 1);  // again at once
    EXPECT_EQ(repeat.step(-16'000, t0 + milliseconds(602)), -1);
    EXPECT_EQ(repeat.step(-32'768, t0 + milliseconds(700)), 0);
}

TEST(SaveCodePageLayout, TheTouchLayoutHasTallerButtonsAndASmallerBox) {
    const SaveCodeQr qr = record_of({"A"}, {});
    const PageLayout mouse = page_layout(qr, 800, 600, false), touch = page_layout(qr, 800, 600, true);
    EXPECT_EQ(mouse.button_height, 38);
    EXPECT_EQ(mouse.button_gap, 8);
    EXPECT_EQ(mouse.buttons_y, 600 - 122);
    EXPECT_EQ(touch.button_height, 56);
    EXPECT_EQ(touch.button_gap, 12);
    EXPECT_EQ(touch.button_width, (800 - 80) / 5);
    EXPECT_EQ(mouse.box_height - touch.box_height, 18);
    EXPECT_EQ(mouse.box_width, 800 - mouse.symbol_size - 48);
    const CodeLines lines = code_lines(mouse, 1000, 12);
    EXPECT_EQ(lines.letters, static_cast<std::size_t>((mouse.box_width - 16) / 12));
    EXPECT_EQ(lines.visible, static_cast<std::size_t>(mouse.box_height / 30));
}

class SaveCodePageRun : public PageRun {
  protected:
    std::vector<std::string> copied;
    std::optional<std::string> clipboard;
    std::vector<SaveCodeQr> shown;

    PageContext context() {
        PageContext page;
        page.owners = owners.get();
        page.ports = ports();
        page.screen = handles.gfx;
        page.scan = [] { return ScanResult{ScanResult::Kind::failure, {}, text_id::no_camera}; };
        page.set_clipboard = [this](const std::string& text) {
            copied.push_back(text);
            clipboard = text;
            return true;
        };
        page.clipboard = [this] { return clipboard; };
        page.right_stick = [] { return 0; };
        page.take_shoulder = []() -> std::uint8_t { return 0; };
        page.now = [] { return std::chrono::steady_clock::time_point{}; };
        page.shown = [this](const SaveCodeQr& qr) { shown.push_back(qr); };
        return page;
    }
    Status run(std::deque<std::uint8_t> keys) {
        script = std::move(keys);
        PageContext page = context();
        return run_save_code_page(page);
    }
};

TEST_F(SaveCodePageRun, ReturnAtOnceLeaves) {
    EXPECT_TRUE(run({key::enter}).ok());
    EXPECT_EQ(frames, 1);
}

TEST_F(SaveCodePageRun, ACopiedCodePastedBackReachesTheQuestion) {
    // Left twice to copy, Enter; Right to paste, Enter; the question: Escape keeps; Escape leaves.
    EXPECT_TRUE(run({key::left, key::left, key::enter, key::right, key::enter, key::escape, key::escape}).ok());
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_TRUE(copied[0].starts_with("ZELK:"));
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[3].message, "The code is in the clipboard.");
    EXPECT_EQ(shown[4].message, "");  // the key cleared it
    EXPECT_EQ(shown[5].message, "");  // kept
    EXPECT_EQ(frames, 7);             // six of the page's, one of the question's
}

TEST_F(SaveCodePageRun, AClipboardWithoutACodeGivesItsMessage) {
    struct Case {
        const char* name;
        std::optional<std::string> clipboard;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no text", std::nullopt, "The clipboard holds no text."},
        {"an empty text", "", "The clipboard holds no text."},
        {"bytes that are not UTF-8", "ZELK:\xFF\xFE:", "That is not a usable save code: not a save code"},
    };
    for (const Case& c : cases) {
        clipboard = c.clipboard;
        shown.clear();
        EXPECT_TRUE(run({key::left, key::enter, key::escape}).ok()) << c.name;
        ASSERT_EQ(shown.size(), 3u) << c.name;
        EXPECT_EQ(shown[2].message, c.message) << c.name;
    }
}

// A page opened straight after a name field: the on-screen keyboard still shown and pad typing
// on, as the field left them. The page's opening puts the pads back to menu keys, so a pad's Down
// moves the page's selection (not the keyboard's row) and its Enter presses the button (types no
// key); the state as the menus keep it otherwise changes nothing.
TEST_F(SaveCodePageRun, APadsButtonsAreThePagesKeysWhateverTheTextEntryLeft) {
    for (const bool left_by_a_field : {true, false}) {
        shell::TextEntry& entry = shell::text_entry();
        {
            std::lock_guard hold(entry.lock);
            entry.keyboard_shift = left_by_a_field ? std::optional<bool>(false) : std::nullopt;
            entry.pad_typing = left_by_a_field;
            entry.keyboard_row = left_by_a_field ? 2 : 0;
            entry.keyboard_text = left_by_a_field ? "Bo" : "";
            entry.typed_text.clear();
        }
        shown.clear();
        copied.clear();
        PageContext page = context();
        const std::deque<shell::MenuKey> pad = {shell::MenuKey::Down, shell::MenuKey::Enter, shell::MenuKey::Back};
        std::size_t sent = 0;
        std::optional<bool> opened_with_menu_keys;  // as the page's first frame takes its key
        page.ports.take_key = [&] {
            if (!opened_with_menu_keys) {
                std::lock_guard hold(entry.lock);
                opened_with_menu_keys = !entry.keyboard_shift && !entry.pad_typing && entry.keyboard_row == 0 &&
                                        entry.keyboard_text.empty();
            }
            if (sent < pad.size()) shell::send_menu_key(*input, pad[sent++]);
            return input::take_last_key(input.get());
        };
        ASSERT_TRUE(run_save_code_page(page).ok()) << left_by_a_field;
        ASSERT_EQ(shown.size(), 3u) << left_by_a_field;
        EXPECT_EQ(shown[0].selected_button, 4u) << "the page opens on back";
        EXPECT_EQ(shown[1].selected_button, 0u) << "a pad's Down chose copy";
        EXPECT_EQ(shown[2].message, "The code is in the clipboard.") << left_by_a_field;
        EXPECT_EQ(copied.size(), 1u) << left_by_a_field;
        EXPECT_EQ(opened_with_menu_keys, std::optional<bool>(true)) << "the keyboard hidden, its keys cleared, no pad typing";
        std::lock_guard hold(entry.lock);
        EXPECT_FALSE(entry.keyboard_shift.has_value());
        EXPECT_TRUE(entry.typed_text.empty()) << "nothing typed into the keyboard's queue";
    }
}

TEST_F(SaveCodePageRun, TheCameraWithoutOneIsItsFailureText) {
    PageContext page = context();
    script = {key::enter, key::escape};
    SaveCodeQr qr = record_of({"A"}, {}, true);
    qr.selected_button = 2;
    EXPECT_TRUE(run_code_page_loop(page, qr).ok());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].message, "No camera was found.");
}

}  // namespace
}  // namespace zelk::save_code
