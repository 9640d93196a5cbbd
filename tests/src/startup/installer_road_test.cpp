// The installer's variables as the main loop's installer road prepares them before the pages:
// the running folder as the source, the destination offered, and an installed copy of this
// version, whose record is read in its folder before the running folder is entered again.
#include "system/installer/installer_road.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "files/paths/directories.hpp"
#include "install/steps/version_check.hpp"
#include "system/main_loop.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/test/language_files.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::system {
namespace {

namespace fs = std::filesystem;

// Texts of the default folder: the game data's, here none.
class NoTexts : public install::PageSink {
  public:
    std::string id_text(std::uint16_t) override { return {}; }
    install::TextSize text_id_size(std::uint16_t) override { return {}; }
    Result<install::TextSize> measure_text(std::uint32_t, std::string_view) override {
        return install::TextSize{};
    }
    std::uint32_t text_width(std::uint32_t, std::string_view) override { return 0; }
    bool has_typeface(std::uint32_t) override { return true; }
    Status print_game_text(std::uint32_t, std::uint16_t, std::int32_t, std::int32_t) override { return ok(); }
    Status print_text(std::uint32_t, std::string_view, std::int32_t, std::int32_t) override { return ok(); }
};

std::string program_with(std::string_view version) {
    std::string bytes(100, '\x90');
    bytes += install::installed_folder::version_prefix();
    bytes += "build";
    bytes += '\0';
    bytes += version;
    bytes += std::string(300, '\0');
    return bytes;
}

TEST(InstallerRoad, TheVariablesBeforeThePagesFollowWhatIsInstalled) {
    struct Case {
        const char* name;
        bool installed;
        const char* program;  // the installed copy's program; none: no program
        std::uint8_t same_version;
    };
    const std::string this_version(install::installed_folder::version_text());
    for (const Case& c : {Case{"nothing installed", false, nullptr, 0},
                          Case{"installed here, another version", true, "zelk-1999.1", 0},
                          Case{"installed here, this version", true, this_version.c_str(), 1}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path before = fs::current_path();
        fs::current_path(dir.path());
        install::reset_directories();
        ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
        if (c.installed) dir.write("var/install.cfg", "status=1\r\n");
        if (c.program) dir.write("zelk", program_with(c.program));
        // The installed copy's record names an install mode and a data folder.
        dir.write("var/tov.zog", "installation=2\r\ncdrom=/media/disc/\r\n");
        // This version's installed copy loads its language again.
        write_language(dir);

        static Owners& owners = build_owners();
        install::InstallVars& vars = *owners.install_vars;
        vars = install::InstallVars{};
        NoTexts texts;
        const Status prepared = prepare_installer_vars(owners, texts);
        ASSERT_TRUE(prepared) << debug_form(prepared.error());

        const std::string here = dir.path().string();
        EXPECT_EQ(install::vars::text(vars.source_folder), here + "/");
        EXPECT_EQ(install::vars::text(vars.destination),
                  c.installed ? here : (dir.path() / "data" / "oskevar").string());
        EXPECT_EQ(vars.status, c.installed ? 1 : 0);
        EXPECT_EQ(vars.same_version, c.same_version);
        // The main page's focus starts on going to the installed game only for this version.
        EXPECT_EQ(vars.remembered_items[1], c.same_version);
        // The record was read for this version only, and its data folder cleared after.
        EXPECT_EQ(install::directories().mode, c.same_version != 0 ? 2u : 0u);
        EXPECT_EQ(install::directories().folders[install::data_folder_at], 0);
        EXPECT_EQ(fs::current_path(), dir.path());

        install::reset_directories();
        fs::current_path(before);
    }
}

TEST(InstallerRoad, TheInstallerGlyphBlockIsHeldCountedAndGivenBack) {
    test::TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    auto store = std::make_unique<gfx::GlyphStore>();
    install::InstallVars vars;

    // A missing file is the glyph block's fatal error.
    const Status missing = load_installer_glyphs(vars, *store);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(missing.error().code, install_glyphs_unreadable);
    ASSERT_TRUE(release_installer_glyphs(vars, *store));

    // A file shorter than the read fills the start of the zeroed block.
    dir.write("files/d/gfx/install.bun", "glyphs");
    const std::uint32_t counted = memory::counters().current;
    ASSERT_TRUE(load_installer_glyphs(vars, *store));
    EXPECT_EQ(memory::counters().current, counted + install_glyphs_counted);
    const auto bytes = gfx::read_glyph_source(*store, vars.glyph_table, 0, install_glyphs_size);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 6), "glyphs");
    EXPECT_TRUE(std::all_of(bytes->begin() + 6, bytes->end(), [](std::uint8_t b) { return b == 0; }));
    const std::uint32_t table = vars.glyph_table;

    ASSERT_TRUE(release_installer_glyphs(vars, *store));
    EXPECT_EQ(memory::counters().current, counted);
    EXPECT_EQ(vars.glyph_table, 0u);
    EXPECT_EQ(gfx::glyph_source(*store, table).error().text, gfx::nothing_there);

    // A slot still holding a block is refused.
    vars.glyph_slot.block = 1;
    EXPECT_EQ(release_installer_glyphs(vars, *store).error().text, memory::holding_a_block);
    fs::current_path(before);
}

// After an install the shut-down adds the menu entries; after an uninstall it takes them away.
TEST(InstallerRoad, TheShutDownAddsAndRemovesTheMenuEntries) {
    test::TempDir dir;
    ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    const fs::path entry = dir.path() / "data/applications/oskevar-rally.desktop";
    static Owners& owners = build_owners();
    install::InstallVars& vars = *owners.install_vars;
    for (const bool install : {true, false}) {
        SCOPED_TRACE(install ? "after an install" : "after an uninstall");
        vars = install::InstallVars{};
        install::vars::set_text(vars.normalised_destination, (dir.path() / "rally").string() + "/");
        // The item opens the installed program: it is written only for a program that is there.
        if (install) dir.write("rally/zelk", "program");
        (install ? vars.installed_now : vars.uninstalled_now) = 1;
        shut_down(owners);
        EXPECT_EQ(fs::is_regular_file(entry), install);
    }
}

}  // namespace
}  // namespace zelk::system
