// The course view lists: the texture slot bytes, the grid of course cells and its culling, and
// the faces filed in the sort list or the depth list with their keys.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "race/frame_draw/course_view_lists.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/scene/point_records.hpp"
#include "zelk/test/course_tables.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::race::frame_draw {
namespace {

// Fills and reads the slot that carries a view's course lists. The steps build on each other:
// texture slot bytes come from the texture tables, the grid of cells from the course records and
// the camera, culling marks grid cells, and listing walks the records to file their faces with
// keys. All of them work on one PlainSlot, so what an earlier step left there decides what a later
// one finds. The fixture replaces the projection by a table of view positions, so a test picks a
// corner's x and depth directly.
constexpr std::int32_t cell = 1 << 21;

// A camera at (x, z) with the race's reach and the grid reach, the course not drawn.
CellCamera camera_at(std::int32_t x, std::int32_t z, std::uint32_t race_reach, std::uint32_t grid_reach) {
    // The cell tests below use a radius of 2 for reaches 2 and 9, and of 3 for 3 and 9.
    CellCamera camera;
    camera.x = x, camera.z = z, camera.race_reach = race_reach, camera.grid_reach = grid_reach;
    camera.course_drawing = false;
    return camera;
}

// As the view matrix this leaves offsets from the camera unchanged, so the culling test can reason
// in plain cell distances.
Matrix4 identity() {
    Matrix4 m;
    for (int i = 0; i < 4; ++i) m.at(i, i) = 1.0f;
    return m;
}

// Owns the tables, the slot and the point records that the functions under test work on. The view
// holds plain pointers into these members, so it is good only as long as the fixture lives.
struct ListsTest : ::testing::Test {
    std::unique_ptr<Session> session = session::build_session();
    test::CourseTablesBuilder course;
    test::SceneTables info;
    std::unique_ptr<PlainSlot> slot = std::make_unique<PlainSlot>();
    std::unique_ptr<memory::PointRecordTable> points = std::make_unique<memory::PointRecordTable>();
    std::vector<std::uint32_t> sort_kinds = std::vector<std::uint32_t>(sort_kind_count);
    std::array<std::uint8_t, 256> has_faces{};
    std::array<std::uint32_t, 256> first_faces{};
    // The valid indices end at 0xBFFF, which makes 0xC000 the first refused first face below.
    std::vector<std::uint32_t> face_offsets = std::vector<std::uint32_t>(0xC000);
    std::vector<std::uint8_t> object_faces = std::vector<std::uint8_t>(256);
    // View positions (x, depth) of the course points; a point's projection writes its record.
    std::map<std::uint32_t, std::array<float, 2>> view_points;
    std::uint32_t projections = 0;
    ListView view;
    ListScratch scratch;

    void SetUp() override {
        // Listing refuses with no_points while this byte is 0.
        points->set_u8(memory::point_table_ready_at, 1);
        // Point 0 is a real point number, so a record key of 0 could not mean an empty record; -1
        // can.
        for (std::uint32_t i = 0; i < 4096; ++i) points->set_i32(scene::record_at(i), -1);  // as the view step leaves them
        view.points = points.get();
        view.material = &info.material_place;
        // Stands in for the projection: it writes the given x and depth under the point's number.
        // A point without a view position makes at() throw, so a forgotten corner shows up and is
        // not drawn at 0.
        view.project = [this](memory::PointRecordTable& table, std::uint32_t slot_number, std::uint32_t w) -> Status {
            ++projections;
            const auto [x, depth] = view_points.at(w);
            scene::write_record(table, scene::record_at(slot_number), {static_cast<std::int32_t>(w), 0, x, 0, depth, 0});
            return ok();
        };
    }
    TextureTables textures() {
        return {info.material_place, sort_kinds, has_faces, first_faces, face_offsets, object_faces};
    }
    // The course position stays at the origin, since only the view position entered here reaches
    // the lists.
    std::uint32_t point(float x, float depth) {
        const std::uint32_t n = course.add_point(0, 0, 0);
        view_points[n] = {x, depth};
        return n;
    }
    // Loading comes first so that faces added since the last call are seen. Filling the slot bytes
    // also puts the sort count back to 0, so a repeated call lists into an empty sort list.
    Status list() {
        course.load(*session);
        if (Status filled = fill_texture_slot_bytes(textures(), *slot); !filled.ok()) return filled;
        return list_course_faces(session->course, view, {}, *slot, scratch);
    }
    // Makes the record of every face, one cell for all, and the grid from it.
    void one_record(std::uint32_t first, std::uint32_t last) {
        // With the camera in cell 0 and a radius of 1, this record lands inside the grid.
        course.add_cell(0, first, last);
        course.load(*session);
        CellCamera camera = camera_at(0, 0, 1, 1);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(mark_course_cells(session->course, 1, camera, {}, identity(), 1.0, {}, *slot).ok());
    }
    std::vector<PlainSlot::Entry> sorted() {
        std::vector<PlainSlot::Entry> out;
        for (std::uint32_t i = 0; i < slot->sort_count(); ++i) out.push_back(slot->sort_entry(i));
        return out;
    }
    std::vector<PlainSlot::Entry> deep() {
        std::vector<PlainSlot::Entry> out;
        for (std::uint32_t i = 0; i < slot->depth_count(); ++i) out.push_back(slot->depth_entry(i));
        return out;
    }
    // The table has one row for each property, and the texture number picks the byte within the
    // row.
    std::uint8_t slot_byte(std::uint32_t row, std::uint32_t t) { return slot->read<PlainCell::ByteTable>()->u8(slot_row(row, t)); }
};

TEST_F(ListsTest, TextureSlotBytesSayHowEachTexturesFacesAreListed) {
    info.set_info_word(2, 15, 1u << 16);
    // Texture 2 names sort kind 5, whose entry 0x1234 gives row 2 its low byte, 0x34.
    info.set_info_word(2, 12, 5);
    sort_kinds[5] = 0x1234;
    // Row 3 is reached in steps: texture 3, first face 7, byte offset 100, kind 9 at byte 104,
    // then entry 0x77.
    has_faces[3] = 1;
    first_faces[3] = 7;
    face_offsets[7] = 100;
    object_faces[104] = 9;  // the kind at the face's byte offset + 4
    sort_kinds[9] = 0x77;
    // A leftover count, to show that filling the bytes sets it to 0.
    slot->set_sort_count(12);
    ASSERT_TRUE(fill_texture_slot_bytes(textures(), *slot).ok());
    EXPECT_EQ(slot_byte(0, 2), 1);
    EXPECT_EQ(slot_byte(0, 3), 0);
    EXPECT_EQ(slot_byte(1, 200), 1);
    EXPECT_EQ(slot_byte(2, 2), 0x34);
    EXPECT_EQ(slot_byte(3, 3), 0x77);
    EXPECT_EQ(slot_byte(3, 2), 255) << "a texture without object faces";
    EXPECT_EQ(slot->sort_count(), 0u);

    struct Case {
        std::uint32_t kind, first, offset, object_kind;
        std::string_view error;
    };
    // Each case breaks one link of the chain. Offset 0xFFFFFFFC plus 4 wraps to 0 in 32 bits and
    // must still be refused, not read from the start. Offset 253 plus 4 is 257, past the 256
    // bytes.
    for (const Case& c : {Case{4000, 7, 100, 9, kind_past_table}, Case{5, 0xC000, 100, 9, first_face_past},
                          Case{5, 7, 0xFFFFFFFCu, 9, outside_object_faces}, Case{5, 7, 253, 9, outside_object_faces},
                          Case{5, 7, 100, 4000, kind_past_table}}) {
        info.set_info_word(3, 12, c.kind);
        first_faces[3] = c.first;
        // The case with first face 0xC000 has no offset of its own to set, so its offset goes to
        // entry 0.
        face_offsets[c.first < face_offsets.size() ? c.first : 0] = c.offset;
        object_faces[104] = static_cast<std::uint8_t>(c.object_kind);
        // The object kind takes two bytes, low byte first: 4000 is stored as 0xA0, 0x0F.
        object_faces[105] = static_cast<std::uint8_t>(c.object_kind >> 8);
        const Status filled = fill_texture_slot_bytes(textures(), *slot);
        ASSERT_FALSE(filled.ok()) << c.error;
        EXPECT_EQ(filled.error().text, c.error);
        // Puts the chain back in order, so that the next case fails for its own reason only.
        info.set_info_word(3, 12, 0);
        face_offsets[7] = 100;
        object_faces[104] = 9, object_faces[105] = 0;
        first_faces[3] = 7;
    }
}

TEST_F(ListsTest, TheGridHoldsTheLaterRecordOfACellAndStaysWhileItsOriginDoes) {
    const std::uint32_t face = course.add_face({0, 0, 0, 0});
    // The cell number packs x in the low bits and z from bit 11 up, so this is cell (1, 1).
    course.add_cell(1 | (1 << 11), face, face);
    course.add_cell(1 | (1 << 11), face, face);
    course.add_cell(40, face, face);  // past the grid
    course.add_cell(course::none, face, face);
    course.load(*session);
    CellCamera camera = camera_at(cell + 5, cell + 5, 2, 9);  // Z = 2: origin (-1, -1)
    ASSERT_TRUE(mark_course_cells(session->course, 4, camera, {}, identity(), 1.0, {}, *slot).ok());
    const auto cell_word = [&](std::uint32_t i) { return slot->read<PlainCell::CourseView>()->i32(4 * i); };
    // The origin is the camera's cell 1 less the radius 2, so -1. Cell (1, 1) then sits at column
    // 2, row 2.
    EXPECT_EQ(cell_word(2 + 32 * 2), 1) << "the later record of the cell";
    EXPECT_EQ(cell_word(0), no_record);

    // One cell further on with a radius one larger: the same origin, so the grid is kept even
    // though the records changed.
    test::CourseTablesBuilder moved;
    moved.add_face({0, 0, 0, 0});
    moved.add_cell(0, 0, 0);
    moved.load(*session);
    // The camera's cell 2 less the radius 3 is again -1 on both axes.
    camera = camera_at(2 * cell, 2 * cell, 3, 9);
    ASSERT_TRUE(mark_course_cells(session->course, 1, camera, {}, identity(), 1.0, {}, *slot).ok());
    EXPECT_EQ(cell_word(2 + 32 * 2), 1);
    // The radius and its double are updated even when the grid itself is kept.
    EXPECT_EQ(slot->read<PlainCell::CourseView>()->i32(cells::radius), 3);
    EXPECT_EQ(slot->read<PlainCell::CourseView>()->i32(cells::twice), 6);
    camera = camera_at(3 * cell, 2 * cell, 3, 9);
    ASSERT_TRUE(mark_course_cells(session->course, 1, camera, {}, identity(), 1.0, {}, *slot).ok());
    EXPECT_EQ(cell_word(2 + 32 * 2), no_record) << "a moved origin rebuilds the grid";
    // The camera's cell is now (3, 2), which gives origin (0, -1), so the record of cell (0, 0)
    // moves to column 0, row 1.
    EXPECT_EQ(cell_word(0 + 32 * 1), 0) << "origin (0, -1)";

    EXPECT_EQ(mark_course_cells(session->course, 0, camera, {}, identity(), 1.0, {}, *slot).error().text, no_course_records);
}

TEST_F(ListsTest, TheFaceUnderTheCameraGivesItsSurfaceFlags) {
    const std::uint32_t face = course.add_face({0, 0, 0, 0}, 0, 0x12);  // bits 1 and 4
    course.add_cell(0, face, face);
    course.load(*session);
    CellCamera camera = camera_at(0, 0, 1, 1);
    camera.probe = [&]() -> Result<std::uint32_t> { return face; };
    // Pair {1, 3}: has bit 1, so bit 3; pair {4, 5}: has bit 4, so bit 5.
    EXPECT_EQ(*mark_course_cells(session->course, 1, camera, {}, identity(), 1.0, {}, *slot), (1u << 3) | (1u << 5));
    // No face under the camera is a normal case with no flags, while a probe's error is passed on
    // unchanged.
    camera.probe = []() -> Result<std::uint32_t> { return course::none; };
    EXPECT_EQ(*mark_course_cells(session->course, 1, camera, {}, identity(), 1.0, {}, *slot), 0u);
    camera.probe = []() -> Result<std::uint32_t> { return Error::bad_input("more than 0x40 probe points (the lists' room)"); };
    EXPECT_EQ(mark_course_cells(session->course, 1, camera, {}, identity(), 1.0, {}, *slot).error().text,
              "more than 0x40 probe points (the lists' room)");
}

TEST_F(ListsTest, CellsOutsideTheConeOrBeyondTheDistanceAreCulled) {
    course.add_cell(0, 0, 0);
    course.load(*session);
    CellCamera camera = camera_at(0, 0, 4, 4);
    ASSERT_TRUE(mark_course_cells(session->course, 1, camera, {}, identity(), 1.0, {}, *slot).ok());
    const CullValues values{1.5f, 0.0f, 1.0f};
    // Cell offsets from the camera (Z = 4): index = (dx + 4) + 32 (dz + 4).
    const auto index = [](int dx, int dz) { return static_cast<std::uint32_t>((dx + 4) + 32 * (dz + 4)); };
    const auto culled = [&](int dx, int dz) {
        // Culling marks a cell with one bit of its word.
        return (slot->read<PlainCell::CourseView>()->u32(4 * index(dx, dz)) & culled_bit) != 0;
    };
    struct Case {
        scene::ViewCuts cuts;
        double widening;
        bool cone, far;
    };
    scene::ViewCuts cells_off, distance_off;
    cells_off.cells = true;
    distance_off.distance = true;
    for (const Case& c : {Case{{}, 1.0, true, true}, Case{cells_off, 1.0, false, true}, Case{distance_off, 1.0, true, false},
                          Case{{}, 1.5, false, true}}) {  // too wide a screen for the cone test
        // The cases share one grid, so each call must also clear old marks: the second expects (0,
        // -3) unmarked just after the first marked it.
        cull_course_cells(values, identity(), 6.0f, c.widening, c.cuts, *slot);
        EXPECT_EQ(culled(0, -3), c.cone) << "behind: z < 0";
        EXPECT_EQ(culled(4, 2), c.cone) << "aside: z 2 <= |x| - 1.5";
        EXPECT_EQ(culled(-4, -4), c.cone) << "behind and 5.66 away";
        // The distance is 6 as well, so a cell exactly at the limit is already culled. The cell at
        // 5.66 is under it and goes by the cone alone.
        EXPECT_EQ(culled(0, 6), c.far) << "t 6 is at the distance";
        EXPECT_FALSE(culled(0, 1)) << "nearer than the near radius";
        EXPECT_FALSE(culled(1, 4)) << "ahead, inside the cone and the distance";
    }
}

TEST_F(ListsTest, FacesGoToTheSortOrTheDepthListByTheirTexture) {
    info.set_info_word(4, 15, 1u << 16);                // texture 4: depth order, corner sum
    info.set_info_word(6, 15, (1u << 16) | (1u << 17));  // texture 6: its deepest corner
    info.set_info_word(5, 12, 2);
    sort_kinds[2] = 0xAB;
    const std::uint32_t a = point(0, 8000), b = point(0, 9000), c = point(0, 10000), d = point(0, 12000);
    const auto textured = [&](std::array<std::uint32_t, 4> corners, std::uint8_t kind, std::uint8_t t1, std::uint8_t t2) {
        const std::uint32_t n = course.add_face(corners, kind);
        // Byte 1 holds the first texture and byte 33 the second.
        course.face(n).set_u8(1, t1).set_u8(33, t2);
        return n;
    };
    const std::uint32_t plain = textured({a, b, c, d}, 0, 5, 0);
    const std::uint32_t second = textured({a, b, c, d}, 0, 0, 5);  // no first texture: the second's slot bytes
    const std::uint32_t summed = textured({a, b, c, d}, 0, 4, 0);
    const std::uint32_t deepest = textured({a, b, c, d}, 0, 6, 0);
    // With no fourth corner the third counts twice, so the sum is still divided by four: 37000 >>
    // 2 = 9250. Without that the triangle would seem nearer than it is.
    const std::uint32_t triangle = textured({a, b, c, course::none}, 0, 4, 0);
    textured({a, b, c, d}, 200, 5, 0);  // kinds 16..254 are never listed
    // Kind 255 is a described object with corner 0 as its only point. It goes to the depth list
    // although its texture 5 sends ordinary faces to the sort list.
    const std::uint32_t object = textured({d, 0, 0, 0}, 255, 5, 0);
    one_record(0, object);
    ASSERT_TRUE(list().ok());
    EXPECT_EQ(sorted(), (std::vector<PlainSlot::Entry>{{plain | 0xAB0000, plain}, {second | 0xAB0000, second}}));
    // The mean depth is 39000 >> 2 = 9750, and its key (9750 + 0x2000000) >> 10 = 32777. The
    // triangle's 9250 gives the same key, as one step covers 1024 units of depth. The entries
    // stand in the order they were filed, not by key.
    const std::uint32_t sum_key = depth_key((8000 + 9000 + 10000 + 12000) >> 2);
    EXPECT_EQ(deep(), (std::vector<PlainSlot::Entry>{{sum_key, summed},
                                                     {depth_key(12000), deepest},
                                                     {depth_key((8000 + 9000 + 10000 + 10000) >> 2), triangle},
                                                     {depth_key(12000), object}}));
    EXPECT_EQ(scratch.current_key, depth_key(12000));
}

TEST_F(ListsTest, TheKeysOfTheLists) {
    struct Case {
        std::uint32_t face;
        std::uint8_t sort_byte;
        std::uint32_t key;
    };
    // The key is the sort byte above the face's low 16 bits. A face with any of the tested bits 24
    // or 30 set gets key 0, while bit 31 is ignored.
    for (const Case& c : {Case{0x12345, 0x7F, 0x7F2345}, Case{0x01000005, 9, 0}, Case{0x40000000, 9, 0},
                          Case{0x80000005, 9, 0x90005}, Case{0x00FF0001, 1, 0x10001}})
        EXPECT_EQ(sort_key(c.face, c.sort_byte), c.key) << std::hex << c.face;
    EXPECT_EQ(depth_key(0), 0x2000000u >> 10);
    // The added 0x2000000 makes this the lowest depth that still sorts in order. One unit further
    // back the sum is -1, which as an unsigned value gives the largest key.
    EXPECT_EQ(depth_key(-0x2000000), 0u);
    EXPECT_EQ(depth_key(-0x2000001), 0xFFFFFFFFu >> 10) << "the shift is unsigned";
}

TEST_F(ListsTest, TheConeByCornersDropsFacesWhoseFirstCornerIsOutside) {
    // The first point lies far to the side at depth 0, the second straight ahead.
    const std::uint32_t out = point(5000000, 0), in = point(0, 5000);
    const std::uint32_t first_out = course.add_face({out, in, in, in});
    const std::uint32_t object_out = course.add_face({out, 0, 0, 0}, 255);
    const std::uint32_t first_in = course.add_face({in, out, out, out});
    one_record(first_out, first_in);
    ASSERT_TRUE(list().ok());
    EXPECT_EQ(sorted().size(), 1u) << "a 4:3 screen tests corner 0 alone";
    EXPECT_EQ(sorted()[0].item, first_in);
    EXPECT_EQ(scratch.corner_x, 0);
    // The test adds 3,000,000 to the depth: 5000 becomes 3,005,000. The outer point has x =
    // 5,000,000 against 3,000,000 and fails. These scratch values are from the last corner tested,
    // corner 0 of the last face.
    EXPECT_EQ(scratch.corner_depth, 3005000);

    slot->set_sort_count(0);
    view.widening = 1.5;
    ASSERT_TRUE(list().ok());
    EXPECT_EQ(sorted().size(), 2u) << "a wider screen keeps a face with any corner inside, never a described object";
    EXPECT_EQ(sorted()[0].item, first_out);
    EXPECT_EQ(deep().size(), 0u);
    (void)object_out;
}

TEST_F(ListsTest, ListingStopsAtItsRefusals) {
    const std::uint32_t p = point(0, 5000);
    // One face more than the sort list holds, so faces 0 to 4095 are filed and face 4096 is
    // refused.
    for (int i = 0; i < 4097; ++i) course.add_face({p, p, p, p});
    one_record(0, 4096);
    EXPECT_EQ(list().error().text, sort_entry_past);
    EXPECT_EQ(slot->sort_count(), 4096u);
    EXPECT_EQ(scratch.detail, 4096u) << "the detail word names the face the listing stopped at";

    view.camera_view = 52;
    EXPECT_EQ(list().error().text, camera_view_past);
    // The detail is face 0, so the camera view is refused at the first face, before any is filed.
    EXPECT_EQ(scratch.detail, 0u);
    // 51 is the last view accepted: the listing gets past that check and stops at the missing
    // points instead.
    view.camera_view = 51;
    points->set_u8(memory::point_table_ready_at, 0);
    EXPECT_EQ(list().error().text, no_points);
    points->set_u8(memory::point_table_ready_at, 1);

    test::CourseTablesBuilder broken;
    broken.add_face({p, p, p, p});
    broken.add_cell(0, 0, course::none);
    broken.load(*session);
    // The grid is not marked again. The slot still names record 0 from before, which now means the
    // broken table's record.
    ASSERT_TRUE(fill_texture_slot_bytes(textures(), *slot).ok());
    EXPECT_EQ(list_course_faces(session->course, view, {}, *slot, scratch).error().text, last_face_none);
    EXPECT_EQ(scratch.detail, no_detail) << "stopped at a record, before any of its faces";

    // The camera's own record is listed even when no cell holds it; one past the table refuses.
    {
        // The inner block ends the write handle's life before the listing uses the same part of
        // the slot.
        auto grid = slot->write<PlainCell::CourseView>();
        for (std::uint32_t i = 0; i < grid_cells; ++i) grid->set_i32(4 * i, no_record);
    }
    view.current_record = 9;
    EXPECT_EQ(list_course_faces(session->course, view, {}, *slot, scratch).error().text, course::outside);
    // The camera's record is given as its number plus one, so 1 means record 0. The 9 above is
    // past a table with a single record.
    view.current_record = 1;
    EXPECT_EQ(list_course_faces(session->course, view, {}, *slot, scratch).error().text, last_face_none)
        << "the camera's record 0 is walked though no cell holds it";
}

TEST_F(ListsTest, TheWideningOfAScreen) {
    struct Case {
        std::uint32_t w, h;
        double widening, ratio;
    };
    // The widening compares the width with a 4:3 screen of the same height: 1080 x 4 / 3 = 1440,
    // and 1920 / 1440 is about 1.33. A narrower screen such as 800 x 800 stays at 1, and a size of
    // 0 gives 1 too.
    for (const Case& c : {Case{1024, 768, 1.0, 1.0}, Case{1920, 1080, 1920.0 / 1440.0, 1920.0 / 1440.0},
                          Case{800, 800, 1.0, 1.0}, Case{0, 0, 1.0, 1.0}}) {
        const auto [widening, ratio] = screen_widening(c.w, c.h);
        EXPECT_DOUBLE_EQ(widening, c.widening) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(ratio, c.ratio) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace zelk::race::frame_draw
