#include "install/pages/installer.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "in_folder.hpp"
#include "install/pages/draw_items.hpp"
#include "install/pages/page_items.hpp"
#include "step_host.hpp"
#include "zelk/core/install/model.hpp"

namespace zelk::install {
namespace {

namespace fs = std::filesystem;

// Records what the pages draw; texts are "#id", every byte is 10 pixels wide and 20 high.
class ScriptedHost : public test::RecordingStepHost, public InstallerHost {
  public:
    std::deque<std::uint8_t> keys;
    std::vector<std::string> printed;
    std::uint32_t ticks = 0;
    int frames = 0;

    std::string id_text(std::uint16_t id) override { return "#" + std::to_string(id); }
    TextSize text_id_size(std::uint16_t id) override {
        return {static_cast<std::uint32_t>(id_text(id).size() * 10), 20};
    }
    Result<TextSize> measure_text(std::uint32_t, std::string_view bytes) override {
        return TextSize{static_cast<std::uint32_t>(bytes.size() * 10), 20};
    }
    std::uint32_t text_width(std::uint32_t, std::string_view bytes) override {
        return static_cast<std::uint32_t>(bytes.size() * 10);
    }
    bool has_typeface(std::uint32_t) override { return true; }
    Status print_game_text(std::uint32_t slot, std::uint16_t id, std::int32_t, std::int32_t) override {
        printed.push_back(std::to_string(slot) + ":" + id_text(id));
        return ok();
    }
    Status print_text(std::uint32_t slot, std::string_view bytes, std::int32_t, std::int32_t) override {
        printed.push_back(std::to_string(slot) + ":" + std::string(bytes));
        return ok();
    }
    void follow_window() override {}
    bool lock_screen() override { return true; }
    Status wash() override { return ok(); }
    void show_frame() override { ++frames; }
    std::uint32_t tick() override { return ticks++; }
    std::uint8_t take_key() override {
        if (keys.empty()) {
            quit_flag = true;
            return 0;
        }
        const std::uint8_t key = keys.front();
        keys.pop_front();
        return key;
    }
    std::string take_typed_text() override { return {}; }
    void sleep_ms(unsigned) override {}
    Status compile_language() override { return ok(); }

    // RecordingStepHost and InstallerHost both carry the step host's operations.
    std::uint64_t monotonic_ms() override { return RecordingStepHost::monotonic_ms(); }
    void take_events() override {}
    bool quit() override { return quit_flag; }
    Status draw_progress(std::uint32_t w) override { return RecordingStepHost::draw_progress(w); }
    bool take_any_key() override { return false; }
    Status draw_copy_page() override { return ok(); }
    Status draw_uninstall_page() override { return ok(); }
    Status show_closing_page(const std::vector<std::string>& l) override {
        return RecordingStepHost::show_closing_page(l);
    }
    Status show_messages(const std::vector<MessageLine>& l) override {
        return RecordingStepHost::show_messages(l);
    }
    void wait_a_while(std::uint32_t) override {}
    void quit_after_copy() override { RecordingStepHost::quit_after_copy(); }

    bool drew(std::string_view text) const {
        return std::find(printed.begin(), printed.end(), text) != printed.end();
    }
};

class Installer : public test::InFolder {
  protected:
    InstallVars vars;
    ScriptedHost host;
};

TEST_F(Installer, ReturnOnAnEmptyFolderGoesToTheInstallWithTheDefaultFolder) {
    dir.write("src/zelk", "program");
    ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    vars::set_text(vars.source_folder, (dir.path() / "src").string() + "/");
    vars::set_text(vars.destination, "/somewhere/else");
    StepSeams seams;
    seams.space = [](const std::string&) { return std::optional<std::uint64_t>(100); };  // too little
    // Page 3: Return on 150; page 5 edits at once: Delete, Return; the space page: Escape back
    // to page 5 (which edits again), Escape to page 3, Escape to the end.
    host.keys = {model::key_return, model::key_delete, model::key_return,
                 model::key_escape, model::key_escape, model::key_escape};
    ASSERT_TRUE(installer(vars, host, first_page, seams));
    EXPECT_EQ(vars::text(vars.destination), (dir.path() / "data/oskevar").string());
    EXPECT_TRUE(host.drew("40:#149"));  // the main page (one language: no language page)
    EXPECT_FALSE(host.drew("40:#155"));
    EXPECT_TRUE(host.drew("37:#173\n"));  // the space page's note
    EXPECT_EQ(vars.status, 2);            // the install began and stopped at the space test
    ::unsetenv("XDG_DATA_HOME");
}

// The question opens on Cancel (191), the answer that keeps everything: Return at once answers
// it, removes nothing and says so on the closing page.
TEST_F(Installer, TheUninstallRequestStartsOnTheQuestion) {
    host.keys = {model::key_return};
    ASSERT_TRUE(installer(vars, host, uninstall_page));
    EXPECT_TRUE(host.drew("40:#182"));
    EXPECT_FALSE(host.drew("40:#149"));  // choice 191 ends the installer: no main page
    EXPECT_EQ(host.uninstall_pages, 0);
    EXPECT_EQ(vars.keep_saved_data, 0);
    EXPECT_EQ(host.closing_pages, (std::vector<std::vector<std::string>>{{"Nothing was removed."}}));
}

TEST(PagePieces, LayoutAndEditBox) {
    ScriptedHost host;
    auto page = *model::page(3);
    ASSERT_TRUE(model::apply_page_state(page, {0, 0, 1, 1}));
    auto pieces = build_pieces(page);
    ASSERT_EQ(pieces.size(), 5u);
    ASSERT_TRUE(layout_pieces(pieces, page, host));
    EXPECT_EQ(pieces[0].x, 50 + 375);
    EXPECT_EQ(pieces[0].y, 150 + 12);   // (44 - 20) / 2
    EXPECT_EQ(pieces[1].y, 150 + 160);  // (400 - 80) / 2, even
    EXPECT_EQ(pieces[4].y, 150 + 160 + 60);

    model::InstallItem field;
    field.kind = model::ItemKind::Edit;
    field.width = 100;
    field.text = "0123456789abcdef";
    auto shown = draw_pieces::edit_box_text(host, field, true);  // cursor "#4"
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown.value(), "...bcdef#4");  // the end of the text that fits 100 pixels
    field.text = "short";
    EXPECT_EQ(draw_pieces::edit_box_text(host, field, false).value(), "short");

    EXPECT_EQ(draw_pieces::typeface(PieceKind::Choice, 0, draw_pieces::PieceState::Greyed), 49u);
    EXPECT_EQ(draw_pieces::typeface(PieceKind::Label, 3, draw_pieces::PieceState::Focused), 46u);
    std::vector<InstallPiece> none;
    EXPECT_EQ(layout_pieces(none, page, host).error().text, "a page of no pieces");
}

}  // namespace
}  // namespace zelk::install
