#include "zelk/core/options/toml_file.hpp"

#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "zelk/core/options/model_document.hpp"
#include "zelk/core/toml/text_writer.hpp"
#include "zelk/test/program_lines.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::options::toml_file {
namespace {

TEST(OptionsFileLoad, VersionsAndDamage) {
    const OptionsModel game = model::default_options();
    EXPECT_EQ(load_document(std::nullopt, "var/zelk.toml", game)->outcome, DocumentLoad::UseOldFile);
    EXPECT_EQ(load_document(std::string("version = 1\n"), "var/zelk.toml", game)->outcome, DocumentLoad::UseOldFile);
    auto newer = load_document(std::string("version = 3\n"), "var/zelk.toml", game);
    ASSERT_FALSE(newer.ok());
    EXPECT_EQ(newer.error().log_text(), "zelk.toml has version 3, newer than this program's");
    EXPECT_EQ(newer.error().error().text, "var/zelk.toml is newer than this program");

    struct Case {
        std::string text, reason;
    } damaged[] = {
        {"version = \"2\"\n", "version is not a number"},
        {"version = 2.5\n", "version is not a number"},
        {"a = \"\xFF\"\n", "var/zelk.toml is not UTF-8"},
    };
    for (const Case& c : damaged) {
        auto load = load_document(c.text, "var/zelk.toml", game);
        ASSERT_TRUE(load.ok());
        EXPECT_EQ(load->outcome, DocumentLoad::NotValid);
        EXPECT_EQ(load->reason, c.reason);
    }
    // A parse failure is shown with its place, but a password line's value never is.
    auto secret = load_document(std::string("[network]\npassword = \"hunter2\n"), "var/zelk.toml", game);
    ASSERT_EQ(secret->outcome, DocumentLoad::NotValid);
    EXPECT_EQ(secret->reason.find("hunter2"), std::string::npos) << secret->reason;
    EXPECT_NE(secret->reason.find("TOML parse error at line 2"), std::string::npos) << secret->reason;
}

TEST(OptionsFileLoad, SettingsRecoveredOneByOne) {
    const OptionsModel game = model::default_options();
    auto whole = load_document(std::string("[display]\nmenu_mode = 4\nrace_mode = 5\nmipmapping = 1\n"), "p", game);
    ASSERT_EQ(whole->outcome, DocumentLoad::Loaded);
    EXPECT_EQ(whole->model.display.menu_mode, 4u);
    EXPECT_TRUE(whole->reset.empty());

    auto bad = load_document(std::string("[display]\nmenu_mode = 4\nrender_scale = 0\nrace_mode = 5\n"), "p", game);
    ASSERT_EQ(bad->outcome, DocumentLoad::Loaded);
    EXPECT_EQ(bad->reset, (std::vector<std::string>{"display.render_scale"}));
    EXPECT_EQ(bad->model.display.menu_mode, 4u);
    EXPECT_EQ(bad->model.display.race_mode, 5u);
    EXPECT_EQ(bad->model.display.render_scale, 100u);

    std::string together = "[pages]\nswitches = [1,2,3,4,5,6,7,8,9,10,11,12]\n";
    auto group = load_document(together, "p", game);  // refused alone and in its group
    ASSERT_EQ(group->outcome, DocumentLoad::Loaded);
    EXPECT_EQ(group->reset, (std::vector<std::string>{"pages.switches"}));

    // A device's name and number are valid only together: refused one by one, taken as a group.
    auto device = load_document(std::string("[players.player_2.controller_device]\nname = \"Pad\"\nnth = 2\n"
                                            "[display]\nrender_scale = 0\n"),
                                "p", game);
    ASSERT_EQ(device->outcome, DocumentLoad::Loaded);
    EXPECT_EQ(device->reset, (std::vector<std::string>{"display.render_scale"}));
    ASSERT_TRUE(device->model.players[1].controller_device.has_value());
    EXPECT_EQ(device->model.players[1].controller_device->nth, 2u);

    auto corrected = load_document(
        std::string("[sound]\nmenu_sound_mode = 0x2000\nrace_sound_mode = 0x01900001\n[pages]\naudio = [1, 2, 3, 4, 5, 6]\n"),
        "p", game);
    ASSERT_EQ(corrected->outcome, DocumentLoad::Loaded);
    EXPECT_EQ(corrected->model.sound.menu_sound_mode, 0x1000u);
    EXPECT_EQ(corrected->model.sound.race_sound_mode, 1u);
    EXPECT_EQ(corrected->model.pages.audio, (std::vector<std::uint32_t>{1, 0, 0, 0, 0, 6}));
    OptionsModel audio = game;
    audio.pages.audio = {1, 2, 3, 0, 5, 6};
    correct_loaded(audio);
    EXPECT_EQ(audio.pages.audio, (std::vector<std::uint32_t>{1, 0, 0, 0, 5, 6}));
}

TEST(OptionsFileStore, KeepsUserKeysThatSurviveAndWritesPrivately) {
    test::TempDir dir;
    const std::string path = (dir.path() / "zelk.toml").string();
    dir.write("zelk.toml", "version = 2\n[display]\nrenderer = \"gl\"\nodd = 1\n[mine]\nnote = \"dropped\"\n");
    // A stale link where the temporary file goes is not followed.
    const std::string target = (dir.path() / "elsewhere").string();
    std::filesystem::create_symlink(target, path + ".tmp");
    ASSERT_TRUE(sync_options(path, model::default_options()).ok());
    EXPECT_FALSE(std::filesystem::exists(target));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto text = read_options_text(path);
    ASSERT_TRUE(text.ok() && *text);
    auto table = toml_doc::parse(**text, "stored");
    ASSERT_TRUE(table.ok());
    const auto& top = table->as_table();
    EXPECT_EQ(top.begin()->first, "version");
    EXPECT_EQ(top.at("display").as_table().count("odd"), 0u);  // dropped: the display view has no such key
    // A key the model leaves out but the document reads and writes back survives, after the
    // model's keys of its table; a key no table reads does not.
    const auto& display = top.at("display").as_table();
    EXPECT_EQ(std::prev(display.end())->first, "renderer");
    EXPECT_EQ(display.at("renderer").as_string().str, "gl");
    EXPECT_EQ(top.count("mine"), 0u);
    EXPECT_EQ(std::prev(top.end())->first, "kept");

    // A folder where the temporary file goes makes the store fail with the path and the reason.
    std::filesystem::remove(path + ".tmp");
    std::filesystem::create_directory(path + ".tmp");
    auto failed = sync_options(path, model::default_options());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, OptionsFileError::Io);
    EXPECT_EQ(failed.error().text.rfind(path + ": ", 0), 0u) << failed.error().text;
    EXPECT_EQ(failed.error().error().text, "an options file could not be read or written");
}

// An unreadable document is kept whole as "{path}.bad" (replacing an older one) before the store
// writes it again from the options in force, and the log says so; a readable one leaves no copy.
TEST(OptionsFileStore, AnUnreadableDocumentIsKeptBesideItFirst) {
    test::TempDir dir;
    const std::string path = (dir.path() / "zelk.toml").string();
    const test::ProgramLines lines;
    for (const std::string& text : {std::string("version = = 2\n"), std::string("name = \"\xFF\"\n")}) {
        dir.write("zelk.toml", text);
        ASSERT_TRUE(sync_options(path, model::default_options()).ok());
        const auto bad = read_options_text(path + ".bad");
        ASSERT_TRUE(bad.ok() && *bad);
        EXPECT_EQ(**bad, text);
        EXPECT_EQ(lines.last(), "options: " + path + " could not be read: kept as " + path +
                                    ".bad, and written again from the options in force");
        const auto stored = read_options_text(path);
        ASSERT_TRUE(stored.ok() && *stored);
        EXPECT_EQ(stored->value().rfind("version = 2\n", 0), 0u);
    }
    std::filesystem::remove(path + ".bad");
    ASSERT_TRUE(sync_options(path, model::default_options()).ok());
    EXPECT_FALSE(std::filesystem::exists(path + ".bad")) << "a readable document leaves no copy";

    // Where the copy cannot be kept, the document stays as it is.
    dir.write("zelk.toml", "version = = 2\n");
    std::filesystem::create_directory(path + ".bad.tmp");
    const auto refused = sync_options(path, model::default_options());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, OptionsFileError::Io);
    const auto kept = read_options_text(path);
    ASSERT_TRUE(kept.ok() && *kept);
    EXPECT_EQ(**kept, "version = = 2\n");
}

}  // namespace
}  // namespace zelk::options::toml_file
