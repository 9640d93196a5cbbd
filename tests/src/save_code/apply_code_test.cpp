// A code applied to the save files of a temporary game folder, the question answered by scripted
// keys: exactly the code's files rewritten after "yes, replace", nothing touched otherwise, and a
// replace that fails part-way leaving every file, the options and the best times as they were.
#include "save_code/apply_code.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "page_run.hpp"
#include "saves/best_times_file.hpp"
#include "saves/options_state.hpp"
#include "zelk/core/saves/code/mod.hpp"
#include "zelk/demo/files/save_files.hpp"
#include "zelk/test/best_times_size.hpp"
#include "zelk/test/stage_records.hpp"

namespace zelk::save_code {
namespace {

namespace code = saves::code;

// The rest of the array stays zero. The copy checks no length, so the text must fit in a CodeName.
code::CodeName name_of(std::string_view text) {
    code::CodeName name{};
    std::copy(text.begin(), text.end(), name.begin());
    return name;
}

// Copied with memcpy because the offset need not be aligned; four bytes must be there from it on.
std::uint32_t word_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

// The folder starts with games 3 and 5 and set-ups 2 and 4, while the usual code carries games 3
// and 7 and set-up 2. One run thus covers a file replaced (game 3, set-up 2), a file newly made
// (game 7) and files that must survive (game 5, set-up 4).
class ApplyCode : public PageRun {
  protected:
    void SetUp() override {
        PageRun::SetUp();
        dir.write("savedata/savegame/svgame03", test::save_file({"Q7SG", test::savegame_version, "Old three", 32768}));
        dir.write("savedata/savegame/svgame05", test::save_file({"Q7SG", test::savegame_version, "Five", 32768}));
        // Nines occur nowhere in the code's own set-up values, so an old file cannot pass for a
        // rewritten one.
        const std::uint32_t values[6] = {9, 9, 9, 9, 9, 9};
        dir.write("savedata/carsetup/carset02", test::save_file({"CRSU", test::setup_version, "Old two", 72, 16, 0,
                                                                 test::set_up_values(values)}));
        dir.write("savedata/carsetup/carset04", test::save_file({"CRSU", test::setup_version, "Four", 72, 16, 0,
                                                                 test::set_up_values(values)}));
    }
    // Games 3 and 7 and set-up 2.
    static code::GatheredSaves games_and_set_up() {
        code::GatheredSaves saves;
        saves.made_at = 86'400;
        saves.program = "0.1.0";
        auto& games = saves.saved_games.emplace();
        for (const std::uint8_t slot : {3, 7}) {
            code::SavedGameEntry game{slot, name_of(slot == 3 ? "Third" : "Seventh"), code::CodeBytes(code::game_state_size)};
            // The pattern depends on the slot, so two games swapped by mistake would show: byte
            // 100 is 703 for slot 3, which is 191 in eight bits, and 707 or 195 for slot 7.
            for (std::size_t k = 0; k < game.state.size(); ++k) game.state[k] = static_cast<std::uint8_t>(k * 7 + slot);
            games.push_back(std::move(game));
        }
        saves.set_ups.emplace().push_back({name_of("Gravel"), {1, 2, 3, 4, 5, 4}, 2});
        return saves;
    }
    // One player's best time in best table 1 and a tyre-change record.
    static code::BestLists one_best_time() {
        code::BestLists best;
        std::vector<std::uint8_t> record = test::time_record(156, 1, "Pat");
        best.best_times.push_back({record, 0, 1});
        best.tyre_change = code::TyreChangeEntry{name_of("Pat"), 4321};
        return best;
    }
    // Gives the store its tables and marks it filled. Without this a code with best lists is
    // refused because the best times are not loaded. The ASSERT in here only leaves this helper,
    // so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void live_store() {
        saves::BestTimesStore& store = *owners->saves->best_times_store;
        const auto table = test::StageRecordTable::counting(1);
        ASSERT_TRUE(saves::create_tables(store, {table.first_66, table.record_66}).ok());
        store.setup.write()->filled = true;
    }
    // Answers the question with the given keys and returns the page's message. The message starts
    // as "before", so an empty result proves that it was cleared. A refusal or a failed write is
    // told in the message too: the call itself must still return ok.
    std::string apply(const std::string& text, std::deque<std::uint8_t> keys, files::StagedWrite write = {}) {
        script = std::move(keys);
        SaveCodeQr qr;
        qr.message = "before";
        ApplyContext context = apply_context(std::move(write));
        EXPECT_TRUE(apply_save_code(context, qr, text).ok());
        replaced_ = qr;
        return qr.message;
    }
    SaveCodeQr replaced_;
};

TEST_F(ApplyCode, YesReplaceRewritesExactlyTheCodesFiles) {
    const Files before = files();
    // Up is needed to reach "yes, replace", since Enter alone keeps the old state.
    EXPECT_EQ(apply(code::make_save_code(games_and_set_up()), {key::up, key::enter}), "The state was replaced.");
    Files after = files();
    for (const char* path : {"savedata/savegame/svgame03", "savedata/savegame/svgame07", "savedata/carsetup/carset02"}) {
        ASSERT_TRUE(after.contains(path)) << path;
        const std::vector<std::uint8_t> file = after[path];
        const bool game = std::string_view(path).find("svgame") != std::string_view::npos;
        ASSERT_EQ(file.size(), game ? 32'768u : 72u) << path;
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), game ? "Q7SG" : "CRSU") << path;
        EXPECT_EQ(word_at(file, 4), 0u) << path;
        EXPECT_EQ(word_at(file, 8), game ? test::savegame_version : test::setup_version) << path;
        EXPECT_EQ(word_at(file, 12), stamp) << path;
        if (game) {
            // The state begins at byte 48, and character 25 of the path is the slot's last digit,
            // so svgame03 must hold 703 cut to eight bits here.
            EXPECT_EQ(file[48 + 100], static_cast<std::uint8_t>(700 + (path[25] - '0')));
            // The state does not fill the file: the last 3,444 of its 32,768 bytes are zero
            // padding.
            EXPECT_TRUE(std::all_of(file.begin() + 29'324, file.end(), [](std::uint8_t b) { return b == 0; }));
        } else {
            // The sixth value of the set-up, in the last four bytes of the 72.
            EXPECT_EQ(word_at(file, 48 + 20), 4u);
        }
        after.erase(path);
    }
    // Game 7 was not there before, so only the two replaced files are taken out; what is left on
    // both sides must match byte for byte.
    Files untouched = before;
    untouched.erase("savedata/savegame/svgame03");
    untouched.erase("savedata/carsetup/carset02");
    EXPECT_EQ(after, untouched);  // no options file, no var\hst.dat, nothing left behind
    // The names held in memory must follow the files. Each slot has 32 bytes, so the name of game
    // 7 starts at 224 and that of set-up 2 at 64.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(owners->saves->slots.savegame_names.read()->data() + 32 * 7)),
              "Seventh");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(owners->saves->slots.setup_names.read()->data() + 32 * 2)),
              "Gravel");
    // The page now shows the new state: games 3, 5 and 7, not the code that was applied.
    const auto shown = code::read_save_code(replaced_.code_text);
    ASSERT_TRUE(shown.ok());
    ASSERT_EQ(shown->saved_games->size(), 3u);
    // Game 5 was never in the applied code, so finding it proves that the shown code was gathered
    // again from the folder.
    EXPECT_EQ((*shown->saved_games)[1].slot, 5);
}

TEST_F(ApplyCode, KeepingOrARefusedCodeLeavesEveryByte) {
    const std::string text = code::make_save_code(games_and_set_up());
    std::string changed = text;
    // Looks for a character whose change is caught by the check number and not by some other
    // reading error. Each try starts again from the good text, so just one character differs.
    for (std::size_t at = 10; at < changed.size(); ++at) {
        changed = text;
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        const auto read = code::read_save_code(changed);
        if (!read && read.error().kind == code::SaveCodeError::Kind::CheckNumber) break;
    }
    code::GatheredSaves with_best = games_and_set_up();
    with_best.best = one_best_time();
    // A set-up whose gear ratio is past the service area's ratios (4 the highest).
    code::GatheredSaves past_its_values = games_and_set_up();
    // The set-up is for slot 2, which the message below counts from one and calls slot 3.
    past_its_values.set_ups->front().values = {1, 2, 3, 4, 5, 5};
    // One way for the files to stay as they are. An empty message means that the question was
    // answered with keep or cut short by the quit flag; a refusal gives its reason.
    struct Case {
        const char* name;
        std::string text;
        std::deque<std::uint8_t> keys;
        int quit_after;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Enter keeps", text, {key::enter}, -1, ""},
        {"Up, Escape keeps", text, {key::up, key::escape}, -1, ""},
        {"the quit flag keeps", text, {key::up}, 1, ""},
        {"a changed character", changed, {key::up, key::enter}, -1,
         "That is not a usable save code: the save code's check number is wrong"},
        {"best lists, no best times loaded", code::make_save_code(with_best), {key::up, key::enter}, -1,
         "That is not a usable save code: the best times are not loaded"},
        {"a set-up word past its values", code::make_save_code(past_its_values), {key::up, key::enter}, -1,
         "That is not a usable save code: the set-up for slot 3 is not one the service area gives: its gear ratio "
         "word 5 is past 4"},
    };
    // Taken once for all cases, so a file changed by one case would fail the later ones as well.
    const Files before = files();
    for (const Case& c : cases) {
        // Each case sets its own quit_after and starts the frame count afresh, so nothing carries
        // over from the case before.
        quit_after = c.quit_after;
        frames = 0;
        EXPECT_EQ(apply(c.text, c.keys), c.message) << c.name;
        EXPECT_EQ(files(), before) << c.name;
    }
}

// A code with best lists also writes the best times and the options files, which a code without
// them must not create.
TEST_F(ApplyCode, BestListsAreRankedInAndWrittenWithTheOptions) {
    ASSERT_NO_FATAL_FAILURE(live_store());
    code::GatheredSaves saves = games_and_set_up();
    saves.best = one_best_time();
    EXPECT_EQ(apply(code::make_save_code(saves), {key::up, key::enter}), "The state was replaced.");
    const Files after = files();
    ASSERT_TRUE(after.contains("var/hst.dat"));
    EXPECT_EQ(after.at("var/hst.dat").size(), test::best_times_file_size(1));
    EXPECT_EQ(word_at(after.at("var/hst.dat"), 12), stamp);
    EXPECT_TRUE(after.contains("var/zelk.toml"));
    const auto tables = saves::saved_table_images(*owners->saves->best_times_store);
    ASSERT_TRUE(tables.ok() && *tables);
    // The player's time of key 0 ties with the computer's empty records and the code's goes first.
    EXPECT_EQ(word_at((**tables)[1], 4), 1u);
    // Records are 156 bytes long, so this is the same word of the second record: the computer's
    // entry has moved down one place.
    EXPECT_EQ(word_at((**tables)[1], 156 + 4), 0u);
    // The tyre-change record does not go into the tables but into the options, where its time is
    // looked up.
    EXPECT_EQ(saves::options_from_pieces(*owners)->records.tyre_change_time, 4321u);
}

TEST_F(ApplyCode, AFailedWriteLeavesEveryFileTheOptionsAndTheBestTimes) {
    ASSERT_NO_FATAL_FAILURE(live_store());
    code::GatheredSaves saves = games_and_set_up();
    // The set-ups are now for slots 1, 2 and 5, with the one that will fail last in the list, so
    // other files come ahead of it and must be left as they were too.
    saves.set_ups->insert(saves.set_ups->begin(), {name_of("First"), {}, 1});
    saves.set_ups->push_back({name_of("Fifth"), {}, 5});
    saves.best = one_best_time();
    const Files before = files();
    // Held as a copy, so that it cannot change along with the state it is compared with.
    const options::OptionsModel options_before = *saves::options_from_pieces(*owners);
    const auto tables_before = saves::saved_table_images(*owners->saves->best_times_store);
    const files::StagedWrite failing = [](std::string_view path, files::FileId id,
                                          std::span<const std::uint8_t> bytes) -> Result<std::size_t> {
        // Reports a short write of 0 bytes, not an error, so the count has to be checked as well
        // as the result.
        if (path.ends_with("carset05")) return std::size_t{0};
        return files::write_file(id, bytes);
    };
    EXPECT_EQ(apply(code::make_save_code(saves), {key::up, key::enter}, failing),
              "The state could not be written: a set-up file could not be written");
    EXPECT_EQ(files(), before);  // no temporary file behind either
    EXPECT_EQ(*saves::options_from_pieces(*owners), options_before);
    // The best time in the code could have been ranked in, so equal tables show that the store in
    // memory was kept or put back along with the files.
    EXPECT_EQ(*saves::saved_table_images(*owners->saves->best_times_store), *tables_before);
}

}  // namespace
}  // namespace zelk::save_code
