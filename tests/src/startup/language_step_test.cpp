// The start-up's language step in a synthetic game folder: the language that lang.cfg names is
// compiled into the owners' language record, which the game data's default names and the
// installer's window host then read; a missing or broken language ends the step with the
// loader's own error.
#include "net/store.hpp"
#include "system/start/language_step.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "files/paths/directories.hpp"
#include "game_data/names_store.hpp"
#include "game_data/starting_car_lists.hpp"
#include "strings/language_text.hpp"
#include "install/steps/config_files.hpp"
#include "shell/window/waits.hpp"
#include "strings/compile_lexicon.hpp"
#include "system/installer/installer_window_host.hpp"
#include "system/loop_keys.hpp"
#include "system/start/name_parts.hpp"
#include "system/start/settings_step.hpp"
#include "system/start/load_game_data.hpp"
#include "system/start/start_up.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/test/language_files.hpp"
#include "zelk/test/temp_dir.hpp"
#include "language_folder.hpp"

namespace zelk {
namespace {

namespace fs = std::filesystem;

std::string message(std::uint32_t k) {
    if (k == 333) return "The Machine";
    if (k >= 396 && k <= 399) return "Racer " + std::to_string(k - 395);
    return test::numbered_message(k);
}

std::string text_of(Owners& owners, std::uint32_t id) {
    auto text = string_table::id_text_to_buffer(string_table::TextContext{owners.language->strings}, id);
    return text ? text->substr(0, text->size() - 1) : "<" + text.error().text + ">";
}

std::string name_of(NameStore& names, std::size_t n) {
    return std::string(names_store::name_entry(names, n).text(0));
}

class LanguageStep : public test::LanguageFolder {
  protected:
    void SetUp() override {
        LanguageFolder::SetUp();
        write_lexicon(message);
    }
    Status load() { return load_language(); }
};

TEST_F(LanguageStep, TheChosenLanguageReachesTheOwnersAndTheirReaders) {
    // Before the step there is no lexicon: a text is empty.
    ASSERT_EQ(text_of(owners, 1), "");
    const Status loaded = load();
    ASSERT_TRUE(loaded) << debug_form(loaded.error());
    EXPECT_EQ(text_of(owners, 1), "Text 1");
    EXPECT_EQ(text_of(owners, 1878), "Text 1878");
    // The locale record's code byte and the players' locale value.
    EXPECT_EQ(owners.language->language_number, 1u);
    EXPECT_EQ(owners.players->language_targets.player_locales[3], 9u);
    // The compile built its path in the file layer's scratch buffer.
    const auto scratch = owners.system->scratch.copy();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(scratch.data())), "files\\%locale\\lexicon.txt");

    // The game data's default names come from the loaded language, where the user's and the
    // host's names give none.
    game_data::place_starting_car_lists(*owners.players->car_lists);
    ASSERT_TRUE(system::load_game_data(owners));
    EXPECT_EQ(name_of(owners.players->names, 0), system::user_name_of(std::getenv("USER")).value_or("Racer 1"));
    for (std::size_t n = 1; n < 4; ++n)
        EXPECT_EQ(name_of(owners.players->names, n), "Racer " + std::to_string(n + 1));
    char host_bytes[256] = {};
    const auto host_name = ::gethostname(host_bytes, 255) == 0 ? system::machine_name_of(host_bytes) : std::nullopt;
    EXPECT_EQ(*net::store::session_name(*owners.network).read_text(), host_name.value_or("The Machine"));

    // The installer's host reads the same record.
    install::WindowHost host(owners);
    EXPECT_EQ(host.id_text(5), "Text 5");
}

TEST_F(LanguageStep, TheLoadedLanguagesAddedTextsReachTheNoticesAndTheWaits) {
    // A language whose locale file names the Portuguese built-in texts.
    dir.write("lang.cfg", "lang1=Portugues:portuges\\\r\n");
    test::write_language(dir, "files/portuges/locale/", message);
    fs::rename(dir.path() / "files/portuges/locale/english.loc",
               dir.path() / "files/portuges/locale/portuges.loc");
    const strings::AddedTextsRef before_texts = owners.language->strings.added_texts.read();
    const Status loaded = load();
    ASSERT_TRUE(loaded) << debug_form(loaded.error());
    strings::LanguageOwner* language = owners.language.get();
    EXPECT_EQ(language::added_text_with(language, 8442, "a.png"),
              "A imagem a.png n\u00E3o p\u00F4de ser lida e aparece em falta.");
    EXPECT_EQ(language::added_text_with(nullptr, 8442, "a.png"),
              "The picture a.png could not be read and is shown as missing.");
    // The loops' handles carry the record; an id the language lacks is the English text.
    shell::LoopHandles handles;
    handles.language = language;
    EXPECT_EQ(shell::message_text(handles), "The replay could not be saved. Press a key.");
    owners.language->strings.added_texts.write(before_texts);
}

TEST_F(LanguageStep, AMissingOrBrokenLanguageEndsTheStepWithTheLoadersError) {
    struct Case {
        const char* name;
        const char* file;      // below the language folder
        const char* contents;  // none: the file is removed
        Error error;
    };
    const Case cases[] = {
        {"no source", "lexicon.txt", nullptr,
         Error::fatal(lexicon::code_not_loaded, std::string(lexicon::message_not_loaded))},
        {"a source of one message", "lexicon.txt", "1 \"Player\"\r\n",
         Error::fatal(lexicon::code_message_count, std::string(lexicon::message_count_wrong))},
        {"a broken source", "lexicon.txt", " indented\n",
         Error::fatal(lexicon::code_bad_source, std::string(lexicon::message_bad_source))},
        {"no locale file", "english.loc", nullptr, Error::fatal(language::code_no_locale, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_language(dir, "files/english/locale/", message);
        const fs::path file = dir.path() / "files/english/locale" / c.file;
        if (c.contents) {
            dir.write(std::string("files/english/locale/") + c.file, c.contents);
        } else {
            fs::remove(file);
        }
        const Status loaded = load();
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), c.error) << debug_form(loaded.error());
    }
}

TEST_F(LanguageStep, TheSettingsImageHeapIsTheCompilesBudget) {
    // Too small a heap for any source, read from the settings by the step before.
    dir.write("var/tov.cfg", "imageheapsize 255\r\n");
    ASSERT_TRUE(settings::read_settings(owners));
    EXPECT_EQ(owners.language->image_heap_kb, 255u);
    const Status small = load();
    ASSERT_FALSE(small);
    EXPECT_EQ(small.error().code, lexicon::code_bad_source);
    dir.write("var/tov.cfg", "imageheapsize 256\r\n");
    ASSERT_TRUE(settings::read_settings(owners));
    EXPECT_TRUE(load());
}

// The keys a list loop hands on: keypad + held recompiles the edited language file while the
// lexicon control is on, and a file that no longer compiles comes back to the loop; keypad 0
// writes no screenshot without a screen to read.
TEST_F(LanguageStep, KeypadPlusHeldRecompilesTheEditedLanguage) {
    ASSERT_TRUE(load());
    test::write_language(dir, "files/english/locale/",
                         [](std::uint32_t k) { return k == 1 ? std::string("Edited one") : message(k); });
    input::InputStore input;
    input.key_state[strings::owner::key_keypad_plus] = 0xFF;
    // The two switches are the settings text's lexcontrol and screensnapshot.
    owners.language->lexicon_control = 0;
    ASSERT_TRUE(strings::owner::loop_keys(owners, 0x10, &input));  // control off
    owners.language->lexicon_control = 1;
    ASSERT_TRUE(strings::owner::loop_keys(owners, 0x10, nullptr));  // nothing held
    EXPECT_EQ(text_of(owners, 1), "Text 1");
    ASSERT_TRUE(strings::owner::loop_keys(owners, 0x10, &input));
    EXPECT_EQ(text_of(owners, 1), "Edited one");

    dir.write("files/english/locale/lexicon.txt", "1 \"Player\"\r\n");
    EXPECT_FALSE(strings::owner::loop_keys(owners, 0x10, &input));

    owners.language->lexicon_control = 0;
    owners.picture->gfx.screenshot_switch = 1;
    ASSERT_TRUE(strings::owner::loop_keys(owners, strings::owner::key_keypad_0, nullptr));
    EXPECT_FALSE(fs::exists(dir.path() / "savedata/snapshot/000.png"));
}

}  // namespace
}  // namespace zelk
