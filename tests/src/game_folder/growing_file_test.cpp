// A log read as it grows: the text is always the file's, the counts always count_of's over the
// whole text, whether the file grew by pieces (an occurrence cut between two of them) or was
// started again by a new run (truncated, replaced, shortened, gone).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zelk/test/growing_file.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

void append(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// The needles counted at every step: one a line holds, one cut across pieces, one whose
// occurrences could overlap (count_of counts them one after another), one never there.
const std::vector<std::string> needles{"takes keys", "key 28 taken", "aa", "never written"};

struct Counts {
    std::vector<GrowingCount> counts;
    Counts() {
        for (const std::string& needle : needles) counts.emplace_back(needle);
    }
    // Refreshes the file and checks its text and every count against the file read whole.
    void check(GrowingFile& file, const fs::path& path, const std::string& step) {
        const std::string whole = file_text(path);
        EXPECT_EQ(file.refresh(), whole) << step;
        for (std::size_t k = 0; k < needles.size(); ++k)
            EXPECT_EQ(counts[k].in(file), count_of(whole, needles[k])) << step << ": " << needles[k];
    }
};

TEST(GrowingFile, PiecesAddedAreReadAndCountedAsTheWholeFile) {
    const TempDir dir;
    const fs::path log = dir.path() / "zelk.log";
    GrowingFile file(log);
    Counts counts;
    counts.check(file, log, "no file yet");
    // Pieces as a program writes them: lines whole, a line cut inside an occurrence, a run of a's
    // cut at an odd place, a piece larger than a read's chunk.
    const std::vector<std::string> pieces{"",
                                          "menu::main_menu_loop: takes keys\n",
                                          "menu::main_menu_loop: key 2",
                                          "8 taken\nmenu::options_loop: takes",
                                          " keys\naaa",
                                          "aaaa\n",
                                          std::string(200'000, 'a') + "\nmenu::options_loop: takes keys\n",
                                          "take",
                                          "s keys"};
    std::string written;
    for (const std::string& piece : pieces) {
        append(log, piece);
        written += piece;
        counts.check(file, log, "after \"" + written.substr(written.size() - std::min<std::size_t>(written.size(), 40)) + "\"");
    }
    EXPECT_EQ(file.restarts(), 0u) << "a file that only grew is never read whole again";
}

TEST(GrowingFile, AFileStartedAgainIsReadWhole) {
    struct Case {
        const char* name;
        void (*start_again)(const fs::path& log);
    };
    const Case cases[] = {
        {"truncated in place and grown past the old end",
         [](const fs::path& log) {
             std::ofstream(log, std::ios::binary | std::ios::trunc)
                 << "run two: takes keys\nkey 28 taken\naa takes keys and more than the first run wrote\n";
         }},
        {"replaced by a new file of the same length",
         [](const fs::path& log) {
             fs::remove(log);
             std::ofstream(log, std::ios::binary) << "run two: aa aa aa aa aa aa aa aa\n";
         }},
        {"shorter", [](const fs::path& log) { std::ofstream(log, std::ios::binary | std::ios::trunc) << "aa\n"; }},
        {"gone", [](const fs::path& log) { fs::remove(log); }},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        const fs::path log = dir.path() / "zelk.log";
        append(log, "run one: takes keys\nkey 28 taken\n");
        GrowingFile file(log);
        Counts counts;
        counts.check(file, log, std::string(c.name) + ", before");
        c.start_again(log);
        counts.check(file, log, c.name);
        EXPECT_EQ(file.restarts(), 1u) << c.name;
        append(log, "takes keys aa\n");
        counts.check(file, log, std::string(c.name) + ", grown again");
        EXPECT_EQ(file.restarts(), 1u) << c.name;
    }
}

}  // namespace
}  // namespace zelk::test
