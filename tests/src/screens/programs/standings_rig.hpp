// The menu harness's owners with a synthetic championship history and rally time rows, and a
// page's drawing context over the recording sink, for the standings and results pages' tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "menu/standings/standings_tables.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/access.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::test {

namespace cf = menu::standings::champ_field;
using screens::DrawContext;

struct HistoryEntry {
    std::string name;
    std::int32_t place = 0, standing_class = 0, car = 0, nation = 0;
    std::int32_t total = 0;
};

// The harness's owners with a championship history of the given entries, then its end entry.
struct StandingsRig {
    explicit StandingsRig(const std::vector<HistoryEntry>& entries) {
        EXPECT_TRUE(test::make_sink_typefaces(*store, {0, 2, 11, 12, 13, 14, 15, 16, 45, 48}));
        // Slot 0 as the font set-up leaves it: the small font's measuring typeface (a text given
        // to it is counted, not drawn), coloured from the start of the fonts' palette.
        store->typefaces[0].alignment = gfx::align_measure;
        store->fonts_palette = store->typefaces[0].palette;
        EXPECT_TRUE(string_table::write_lexicon_room(strings, test::numbered_lexicon(1500, {{0, ""}})));
        string_table::publish_lexicon(strings);
        saves::TypedTable& history = h.owners.saves->best_times_store->table(saves::table_number::history);
        EXPECT_TRUE(history.create_at_size(list, saves::table_plans[saves::table_number::history].size));
        EXPECT_TRUE(history.with_records([&](saves::TableRecords& rows) {
            for (std::size_t n = 0; n < entries.size(); ++n) {
                const HistoryEntry& e = entries[n];
                std::memcpy(rows.record(n).data() + cf::name, e.name.data(), std::min<std::size_t>(e.name.size(), 120 - cf::name));
                menu::standings::set_field(rows, n, cf::place, e.place);
                menu::standings::set_field(rows, n, cf::standing_class, e.standing_class);
                menu::standings::set_field(rows, n, cf::car_number, e.car);
                menu::standings::set_field(rows, n, cf::nationality, e.nation);
                // The same points in both runs (class and overall); a test that tells them
                // apart writes its own.
                for (const std::size_t run : {cf::overall_points, cf::stage_points}) {
                    for (std::size_t k = 0; k < 6; ++k) menu::standings::set_field(rows, n, run + 4 * k, static_cast<std::int32_t>(k));
                    menu::standings::set_field(rows, n, run + 24, e.total);
                }
            }
            menu::standings::set_field(rows, entries.size(), cf::name_entry, -1);
        }));
    }
    ~StandingsRig() { h.owners.saves->best_times_store->table(saves::table_number::history).clear(); }
    std::vector<test::TextRecord> at_x(std::int32_t x) const {
        std::vector<test::TextRecord> out;
        for (const test::TextRecord& t : sink.texts())
            if (t.x == x) out.push_back(t);
        return out;
    }
    test::MenuScreenHarness h;
    memory::MemoryListState list;
    std::unique_ptr<gfx::GlyphStore> store = std::make_unique<gfx::GlyphStore>();
    strings::StringsOwner strings;
    menu::MenuTexts places{h.menu};
    string_table::TextContext texts{strings, &places};
    std::unique_ptr<gfx::GameTextBuffer> game_text = std::make_unique<gfx::GameTextBuffer>();
    test::DrawingSink sink{*store};
    DrawContext context{texts, *game_text, h.menu.text_buffers.text, sink, 0x5000};
};

namespace tf = menu::standings::timed_field;

struct TimedEntry {
    std::string name;
    std::int32_t place = 0, standing_class = 1, total = 0, entry = 1, player = 0;
};

inline void fill_timed(StandingsRig& rig, const std::vector<TimedEntry>& entries) {
    saves::TypedTable& timed = rig.h.owners.saves->best_times_store->table(saves::table_number::time_rows);
    EXPECT_TRUE(timed.create_at_size(rig.list, saves::table_plans[saves::table_number::time_rows].size));
    EXPECT_TRUE(timed.with_records([&](saves::TableRecords& rows) {
        for (std::size_t n = 0; n < entries.size(); ++n) {
            const TimedEntry& e = entries[n];
            std::memcpy(rows.record(n).data() + tf::name, e.name.data(), e.name.size());
            menu::standings::set_field(rows, n, tf::place, e.place);
            menu::standings::set_field(rows, n, tf::standing_class, e.standing_class);
            menu::standings::set_field(rows, n, tf::total, e.total);
            menu::standings::set_field(rows, n, tf::entry, e.entry);
            menu::standings::set_timed_player(rows, n, e.player);
        }
        menu::standings::set_field(rows, entries.size(), tf::name_entry, -1);
    }));
}

}  // namespace zelk::test
