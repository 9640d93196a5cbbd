// The view's lists: the sort's order, the entries by kind, the depth list with the piece drawn
// aside, and the sort list in runs giving the drawing one thread would make.
#include <gtest/gtest.h>

#include <random>

#include "scene/workers/list_runs.hpp"
#include "zelk/test/course_view.hpp"
#include "zelk/test/faces_view.hpp"

namespace zelk::scene::workers {
namespace {

// The order of equal keys is part of the result and is not that of a stable sort: three entries a,
// b, c with key 5 come out as a, c, b. Changing sort_list for a library sort would break this.
TEST(SortList, TheGamesOrderForEqualKeys) {
    struct Case {
        std::vector<ListEntry> in, out;
    };
    const Case cases[] = {
        {{{5, 'a'}, {5, 'b'}, {7, 'c'}}, {{7, 'c'}, {5, 'a'}, {5, 'b'}}},
        {{{5, 'a'}, {5, 'b'}, {5, 'c'}}, {{5, 'a'}, {5, 'c'}, {5, 'b'}}},
        {{{0x80000000u, 'a'}, {1, 'b'}}, {{0x80000000u, 'a'}, {1, 'b'}}},  // keys compare unsigned
        {{{1, 'a'}}, {{1, 'a'}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<ListEntry> entries = c.in;
        ASSERT_TRUE(sort_list(entries, static_cast<std::uint32_t>(entries.size())).ok());
        EXPECT_EQ(entries, c.out);
    }
    // One entry more than the most that can be sorted; 4,096 still pass below.
    std::vector<ListEntry> many(4097);
    EXPECT_EQ(sort_list(many, 4097).error().text, too_many_to_sort);
    // 4,096 equal keys and a shuffled list: no deep recursion, largest first.
    std::vector<ListEntry> equal(4096, ListEntry{3, 0});
    ASSERT_TRUE(sort_list(equal, 4096).ok());
    // A fixed seed gives the same list on every run. With 300 possible keys for 4,096 entries many
    // are equal, so the check asks only that no key is larger than the one before it.
    std::mt19937 random(7);
    std::vector<ListEntry> shuffled(4096);
    for (std::uint32_t i = 0; i < shuffled.size(); ++i) shuffled[i] = {static_cast<std::uint32_t>(random() % 300), i};
    ASSERT_TRUE(sort_list(shuffled, 4096).ok());
    for (std::size_t i = 1; i < shuffled.size(); ++i) EXPECT_GE(shuffled[i - 1].key, shuffled[i].key);
}

// Without face_runs the count is the entries divided by 48, rounded down: 95 gives 1, 96 gives 2
// and 200 gives 4. A share of three helpers allows four runs with the calling thread, or three
// when one helper is busy with the piece aside.
TEST(RunCount, RunsOfAtLeast48EntriesAndAtMostFour) {
    const WorkerShare three{3, true, nullptr}, serial{3, false, nullptr};
    struct Case {
        std::uint32_t n;
        const WorkerShare* share;
        bool aside;
        std::optional<std::uint64_t> face_runs;
        std::uint32_t runs;
    };
    // A given face_runs sets aside the limit of 48 but not the others: 8 is cut to four runs by
    // the helpers, and to three where there are just three entries. With the pool off there is no
    // cut by helpers, so 8 stays 8. Zero entries or zero asked runs still give one run.
    const Case cases[] = {
        {200, nullptr, false, {}, 1}, {95, &three, false, {}, 1},  {96, &three, false, {}, 2},
        {200, &three, false, {}, 4},  {200, &three, true, {}, 3},  {200, &three, false, 0, 1},
        {200, &three, false, 1, 1},   {200, &three, false, 8, 4},  {3, &three, false, 8, 3},
        {200, &serial, false, 8, 8},  {0, &three, false, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run_count(c.n, c.share, c.aside, c.face_runs), c.runs) << c.n << (c.aside ? " aside" : "");
}

// Entry drawers that write down what they were asked to draw.
struct Recorded {
    std::vector<std::string> drawn;
    std::int32_t drawing_mode = 0;
    // The drawers hold a pointer to this object, so it must outlive the view they are put in.
    EntryDrawers drawers() {
        EntryDrawers d;
        d.course_face = [this](std::uint32_t f) { drawn.push_back("face " + std::to_string(f)); return ok(); };
        d.flare = [this](std::uint32_t n, const EntrySource& s) {
            drawn.push_back("flare " + std::to_string(n) + " words " + std::to_string(s.words));
            // Leaves the mode changed on purpose, so that the test can see it set back after the
            // entry.
            drawing_mode = 2;
            return ok();
        };
        // The car drawer is handed the whole entry and cuts the number out itself, while the flare
        // and lamp drawers get a bare number.
        d.car = [this](std::uint32_t item) { drawn.push_back("car " + std::to_string(item & 7)); return ok(); };
        d.lamp = [this](std::uint32_t n) { drawn.push_back("lamp " + std::to_string(n)); return ok(); };
        d.drawing_mode = &drawing_mode;
        return d;
    }
};

struct DrawListsTest : ::testing::Test {
    std::unique_ptr<race::PlainSlot> slot = std::make_unique<race::PlainSlot>();
    std::unique_ptr<PointTable> points = std::make_unique<PointTable>();
    draw_calls::DrawRecorder recorder;
    Recorded record;
    // An entry is eight bytes with the item in its second word; the first word is left as it was.
    void depth(std::vector<std::uint32_t> items) {
        for (std::uint32_t i = 0; i < items.size(); ++i)
            slot->record_mut().set_u32(race::plain_slot::depth_list + 8 * i + 4, items[i]);
        slot->set_depth_count(static_cast<std::uint32_t>(items.size()));
    }
    void sorted(std::vector<std::uint32_t> items) {
        for (std::uint32_t i = 0; i < items.size(); ++i) slot->set_sort_entry(i, {0, items[i]});
        slot->set_sort_count(static_cast<std::uint32_t>(items.size()));
    }
    ListView view() { return {*slot, recorder, *points, record.drawers(), {}}; }
};

TEST_F(DrawListsTest, EntriesByKindAndTheirLimits) {
    // The bits above the low 24 tell the kind: 0 a course face, 1 a flare, 2 a car, 3 a lamp. The
    // top bit is not part of it, so 0x80000009 is face 9.
    sorted({7, 0x10000FF, 0x2000003, 0x300000F, 0x80000009});
    ListView v = view();
    ASSERT_TRUE(draw_sort_list(v, nullptr, false, {}).ok());
    EXPECT_EQ(record.drawn, (std::vector<std::string>{"face 7", "flare 255 words 8206", "car 3", "lamp 15", "face 9"}));
    EXPECT_EQ(record.drawing_mode, 0) << "set back after each entry";
    record.drawn.clear();
    // Without its top bit this is 0x04000000, the first value past the lamps.
    sorted({7, 0x84000000u});
    EXPECT_EQ(draw_sort_list(v, nullptr, false, {}).error().text, item_too_large);
    EXPECT_TRUE(record.drawn.empty()) << "the whole list is checked before anything is drawn";
    // Both are one too many: flare 256 where 255 was still drawn above, and lamp 16 where the last
    // is 15.
    for (auto [item, error] : {std::pair{0x1000100u, flare_past_tables}, std::pair{0x3000010u, lamp_past_sixteen}})
        EXPECT_EQ(draw_list_entry(v.drawers, {}, item).error().text, error);

    depth({0x1000001});
    ASSERT_TRUE(draw_depth_list(v, nullptr).ok());
    EXPECT_EQ(record.drawn.back(), "flare 1 words 16400") << "depth entry 0 reads up to the depth list's room";
    // The room is 8,200 entries of two words each, which gives the 16,400 words above; 8,201 is
    // the first count refused.
    slot->set_depth_count(8201);
    EXPECT_EQ(draw_depth_list(v, nullptr).error().text, entry_past_list);
}

TEST_F(DrawListsTest, ThePieceDrawnAsideJoinsAtItsMarker) {
    // The marker is an ordinary car entry with the top bit set, and its number 3 matches the
    // piece's car_place.
    depth({1, 2, 3, 4, 5, 0x82000003u, 6});
    std::unique_ptr<race::PlainSlot> piece_slot = std::make_unique<race::PlainSlot>();
    std::unique_ptr<race::PlainSlot> piece_base = std::make_unique<race::PlainSlot>();
    std::unique_ptr<PointTable> piece_points = std::make_unique<PointTable>();
    // The piece counts in its own copy of the slot. With live 0, copy 1 and base 0 the merged
    // count is 0 + 1 - 0 = 1.
    piece_slot->record_mut().set_u32(race::plain_slot::cars_drawn, 1);
    AsidePiece piece;
    piece.car_place = 3;
    piece.slot = piece_slot.get();
    piece.base = piece_base.get();
    piece.points = piece_points.get();
    piece.draw_here = [&] {
        record.drawn.push_back("the car aside");
        draw_calls::fans::DrawnPart part;
        // Marks the part as finished. One handed over without it is refused, as the last case of
        // this test shows.
        part.written = true;
        return part;
    };
    ListView v = view();
    ASSERT_TRUE(draw_depth_list(v, &piece).ok());
    EXPECT_EQ(record.drawn, (std::vector<std::string>{"face 1", "face 2", "face 3", "face 4", "face 5", "the car aside", "face 6"}));
    EXPECT_EQ(slot->record().u32(race::plain_slot::cars_drawn), 1u) << "merged as live + copy - base";

    record.drawn.clear();
    ASSERT_TRUE(draw_depth_list(v, nullptr).ok());
    EXPECT_EQ(record.drawn[5], "car 3") << "without the piece the marker is a car entry";
    // Two markers for one piece. They lack the top bit, so a marker is known by its kind and
    // number alone.
    depth({0x2000003, 0x2000003});
    // A draw that reaches the marker leaves joined set, so it is cleared before each case;
    // otherwise the first marker would already count as the second.
    piece.joined = false;
    EXPECT_EQ(draw_depth_list(v, &piece).error().text, aside_twice);
    piece.joined = false;
    // With no worker part set either, nobody can draw the piece.
    piece.draw_here = nullptr;
    EXPECT_EQ(draw_depth_list(v, &piece).error().text, aside_nothing);
    piece.joined = false;
    // The worker does answer, but with a part that was never marked as written.
    piece.worker_part = [] { return std::optional<draw_calls::fans::DrawnPart>(draw_calls::fans::DrawnPart{}); };
    EXPECT_EQ(draw_depth_list(v, &piece).error().text, aside_not_ended);
}

// The profiler's totals: one list each while the switch is on, none while it is off, and the
// depth list counted only when it was drawn.
TEST_F(DrawListsTest, TheProfilerCountsEachListDrawnWhileItsSwitchIsOn) {
    struct Case {
        const char* name;
        std::uint8_t timing;
        std::uint32_t depth_item;
        std::uint64_t sort_lists, depth_lists;
    };
    // In the third case the sort list is drawn and counted before the depth list is refused, so
    // the totals are 1 and 0 and the status is an error.
    for (const Case& c : {Case{"on", 1, 4, 1, 1}, Case{"off", 0, 4, 0, 0}, Case{"a refused depth list", 1, 0x84000000u, 1, 0}}) {
        sorted({7, 9});
        depth({c.depth_item});
        ListView v = view();
        ListProfile profile;
        std::atomic<std::uint8_t> timing{c.timing};
        ListRuns runs{v};
        runs.profile = &profile;
        runs.timing = &timing;
        const Status status = list_runs(runs, nullptr);
        EXPECT_EQ(status.ok(), c.depth_item == 4) << c.name;
        EXPECT_EQ(profile.sort_lists.load(), c.sort_lists) << c.name;
        EXPECT_EQ(profile.depth_lists.load(), c.depth_lists) << c.name;
        // An uncounted list must add no time either. The time of a counted one is left unchecked,
        // since it differs from run to run.
        if (c.depth_lists == 0) {
            EXPECT_EQ(profile.depth_nanoseconds.load(), 0u) << c.name;
        }
    }
}

// The oracle: 200 course faces drawn plainly and in runs note the same drawing.
struct Drawing {
    std::vector<draw_calls::DrawRecord> draws;
    std::vector<draw_calls::ScreenVertex> vertices;
    std::uint32_t cars_drawn = 0;
};

constexpr std::uint32_t face_count = 200;

// With no share the list is drawn plainly, and that result is what the runs are measured against.
// A caller that passes status_out expects a failure and gets the status back; for others a failure
// fails the test here.
Drawing draw_view(const WorkerShare* share, std::optional<std::uint64_t> face_runs, std::uint32_t failing_face = ~0u,
                  Status* status_out = nullptr) {
    test::FacesView faces(face_count);
    faces.failing_face = failing_face;
    ListView view = faces.view();
    ScratchStore store;
    // A copy, so the scratch store of this one call can be attached without changing the caller's
    // share.
    WorkerShare with = share ? *share : WorkerShare{};
    with.store = &store;
    Status status = draw_sort_list(view, share ? &with : nullptr, false, face_runs);
    if (status_out) *status_out = status;
    else EXPECT_TRUE(status.ok()) << status.error().text;
    race::PlainSlot& slot = *faces.slot;
    // Setting the count to 200 by hand makes the comparison demand that the runs' copies add up to
    // exactly one count for each face.
    if (!share) slot.record_mut().set_u32(race::plain_slot::cars_drawn, face_count);  // plain drawing counts none
    return {faces.recorder().drawing.draws, faces.recorder().drawing.vertices,
            slot.record().u32(race::plain_slot::cars_drawn)};
}

void expect_same(const Drawing& a, const Drawing& b, const std::string& name) {
    test::expect_same_drawing(a.draws, a.vertices, b.draws, b.vertices, name);
    EXPECT_EQ(a.cars_drawn, b.cars_drawn) << name;
}

TEST(ListRuns, RunsNoteWhatOneThreadNotes) {
    const Drawing plain = draw_view(nullptr, {});
    // Makes sure that there is something to compare; two empty drawings would also be equal.
    ASSERT_GT(plain.draws.size(), 100u);
    struct Case {
        const char* name;
        WorkerShare share;
        std::optional<std::uint64_t> face_runs;
    };
    // The number is that of the helpers, so 1 gives two runs and 3 gives four. Seven does not
    // divide 200, which tests runs of unequal length.
    for (const Case& c : {Case{"two runs on the pool", {1, true}, {}}, Case{"three runs", {2, true}, {}},
                          Case{"four runs", {3, true}, {}}, Case{"four runs one after another", {3, false}, {}},
                          Case{"seven runs one after another", {3, false}, 7}})
        expect_same(plain, draw_view(&c.share, c.face_runs), c.name);
}

TEST(ListRuns, AFailingRunStillLetsEveryRunJoinAndGivesTheFirstError) {
    const WorkerShare four{3, true};
    Status status;
    // Runs of 50: the failure at face 52 ends run 1 after its first two faces.
    const Drawing failed = draw_view(&four, {}, 52, &status);
    EXPECT_EQ(status.error().text, "the failing face");
    const Drawing whole = draw_view(&four, {});
    EXPECT_LT(failed.draws.size(), whole.draws.size());
    // Three whole runs and two faces make 152 of the 200 faces. Had joining stopped at the
    // failure, only 52 would be there, well under half.
    EXPECT_GT(failed.draws.size(), whole.draws.size() / 2) << "runs 0, 2 and 3 and the start of run 1 are joined";
}

}  // namespace
}  // namespace zelk::scene::workers
