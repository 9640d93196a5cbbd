#include "zelk/base/memory/session.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace zelk {
namespace {

class SessionBuild : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    initial_data::InitialTables& tables = session->tables;
};

TEST_F(SessionBuild, StartsWithFreeUnbuiltCellsAndAbsentTables) {
    std::vector<const OwnerCell*> cells;
#define ZELK_TEST_CELL(Tag, member, bytes) cells.push_back(&session->member);
    ZELK_SESSION_BLOCKS(ZELK_TEST_CELL)
#undef ZELK_TEST_CELL
    ASSERT_EQ(cells.size(), 12u);
    for (const OwnerCell* cell : cells) {
        EXPECT_EQ(cell->flag(), 0);
        EXPECT_FALSE(cell->built());
    }
    EXPECT_EQ(session->car_blocks.size(), 27168u);
    EXPECT_FALSE(session->replay_staging.built());
    EXPECT_EQ(session->working_replay_path.get(), nullptr);
    EXPECT_FALSE(session->map_tiles.lock()->has_value()) << "no map tiles before a level load";

    struct Table {
        const SharedTable& table;
        const char* text;
        std::size_t room;
    };
    const Table shared[] = {
        {session->course.faces, "no course faces", 0x1000000},
        {session->course.records, "no course records", 0x1000000},
        {session->course.scene_points, "no scene points", 0x1000000},
        {session->course.info, "no course info", 0x1000000},
        {session->object_faces, "no objects' faces", 0x400000},
        {session->object_points, "no objects' points", 0x180000},
        {session->mud, "no mud", 0x10000},
        {session->particle_ring, "no particle ring", 0},
        {session->marks_bordered_mask, "no marks bordered mask", 0},
    };
    for (const auto& entry : shared) {
        EXPECT_TRUE(entry.table.absent()) << entry.text;
        EXPECT_EQ(entry.table.absent_text(), entry.text);
        EXPECT_EQ(entry.table.storage_size(), entry.room) << entry.text;
    }
}

TEST_F(SessionBuild, ReplayStagingIsBuiltOnItsFirstLock) {
    {
        auto staging = session->replay_staging.lock();
        EXPECT_TRUE(staging->words.empty());
        EXPECT_EQ(staging->staged, -1);
        EXPECT_EQ(staging->area, Image<3200>{});
    }
    EXPECT_TRUE(session->replay_staging.built());
    EXPECT_FALSE(session->replay_staging.poisoned());
}

// Reads the stage time table as the game-mode set-up does: finds "L" or "l" and the stage code,
// then three-digit groups four characters apart.
std::vector<int> stage_times(const initial_data::InitialTables& tables, int code) {
    std::string text(reinterpret_cast<const char*>(tables.stage_times.data()), tables.stage_times.size);
    std::string label = std::to_string(code);
    for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
        if ((text[at] != 'L' && text[at] != 'l') || text.compare(at + 1, 2, label) != 0) continue;
        std::vector<int> values;
        for (std::size_t g = at + 4; g + 3 <= text.size(); g += 4) {
            if (!std::isdigit(text[g]) || !std::isdigit(text[g + 1]) || !std::isdigit(text[g + 2])) break;
            values.push_back(std::stoi(text.substr(g, 3)));
        }
        return values;
    }
    return {};
}

TEST_F(SessionBuild, StageTimeTableHoldsThirtySixLines) {
    std::string text(reinterpret_cast<const char*>(tables.stage_times.data()), 1800);
    EXPECT_EQ(text.substr(0, 41), "L21 032 027 027 032 037 040 036 029 023\r\n");
    EXPECT_EQ(text.substr(1800 - 45), "L76 039 026 039 026 040 035 021 036 033 029\r\n");
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 36u);

    std::vector<int> short_stage = stage_times(tables, 75);
    EXPECT_EQ(short_stage, (std::vector<int>{33, 23, 26, 17}));
    int sum = 0;
    for (int v : short_stage) sum += v;
    EXPECT_EQ(sum, 99);
    std::vector<int> long_stage = stage_times(tables, 36);
    ASSERT_EQ(long_stage.size(), 14u);
    EXPECT_EQ(long_stage.front(), 103);
}

TEST_F(SessionBuild, ColourRampsAndIndexTables) {
    EXPECT_EQ(tables.colour_ramp.u32(0), 0xFFFF00u);
    EXPECT_EQ(tables.colour_ramp.u32(4 * 127), 0xFFFFFEu);
    for (std::size_t i = 128; i <= 256; ++i) ASSERT_EQ(tables.colour_ramp.u32(4 * i), 0xFFFFFFu) << i;
    EXPECT_EQ(tables.colour_ramps.u32(4 * (2 * 256 + 255)), 0xFF00u);    // green
    EXPECT_EQ(tables.colour_ramps.u32(4 * (0 * 256 + 2)), 0x20000u);     // red
    EXPECT_EQ(tables.colour_ramps.u32(4 * (7 * 256 + 255)), 0xFFFFFFu);  // grey
    for (const auto& index : tables.index_tables) {
        for (std::uint32_t i = 0; i < 256; ++i) ASSERT_EQ(index.u32(4 * i), i);
    }
}

TEST_F(SessionBuild, FileNameFieldsAreNulEndedInTheirSizes) {
    using F = initial_data::FileNameField;
    EXPECT_EQ(initial_data::file_name_row(F::course_data).offset, 0u);
    EXPECT_EQ(initial_data::file_name_row(F::front_picture_1).offset, 32u);
    EXPECT_EQ(initial_data::file_name_row(F::mud_file).size, 20u);
    EXPECT_EQ(tables.file_names.text(initial_data::file_name_row(F::course_data).offset),
              "files\\levels\\level01\\cdat00c.sq");
    for (const auto& row : initial_data::file_name_rows) {
        auto field = tables.file_names.bytes(row.offset, row.size);
        std::string in_field(field.begin(), field.end());
        EXPECT_EQ(in_field.substr(0, row.text.size()), row.text);
        for (std::size_t k = row.text.size(); k < row.size; ++k) ASSERT_EQ(field[k], 0) << row.text;
    }
    auto snapshot = tables.file_name(F::snapshot_picture);
    EXPECT_EQ(snapshot.size(), 26u);
}

TEST_F(SessionBuild, LogTextsLieAtTheirOffsets) {
    EXPECT_EQ(tables.log_texts.text(0), "ng");
    EXPECT_EQ(tables.log_texts.i32(3), 1);
    EXPECT_EQ(tables.log_texts.i32(7), 100);
    EXPECT_EQ(tables.log_texts.i32(11), 10);
    for (std::size_t i = 0; i < initial_data::log_texts.size(); ++i) {
        const auto& entry = initial_data::log_texts[i];
        EXPECT_EQ(tables.log_texts.text(entry.offset), entry.text);
        std::size_t next = i + 1 < initial_data::log_texts.size() ? initial_data::log_texts[i + 1].offset
                                                                  : initial_data::log_texts_size + 1;
        EXPECT_EQ(entry.offset + entry.text.size() + 1, next) << entry.text;  // the texts are packed
    }
}

TEST_F(SessionBuild, CarListNamesAndSplinesAndCarRecords) {
    auto name = [&](std::size_t car) {
        auto bytes = tables.car_list.bytes(car * 176 + 16, 24);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(name(0), "00 ravenne maxi melisse ");
    EXPECT_EQ(name(15), "15 Fawley Escala RS2000 ");
    EXPECT_EQ(name(33), "33 Ravenne Sport Clea   ");

    for (const auto& spline : tables.splines) {
        EXPECT_EQ(spline, tables.splines[0]);
        EXPECT_EQ(spline.i32(56), -7968);
        EXPECT_EQ(spline.i32(56 + 7 * 3728 + 12), 12000);
        EXPECT_EQ(spline.i32(56 + 7 * 3728 + 16), -32768);
        EXPECT_EQ(spline.i32(52), 0);
    }

    auto records = session->car_records.read();
    for (std::size_t car = 0; car < 8; ++car) {
        EXPECT_EQ(records->u8(car * 1224 + 704), 1);
        EXPECT_EQ(records->u8(car * 1224 + 703), 0);
    }
    EXPECT_EQ(tables.replay_key.all().size(), 8u);
}

TEST_F(SessionBuild, CarBlocksImage) {
    auto cars = session::car_blocks_mut(*session);
    for (std::size_t car = 0; car < 8; ++car) {
        std::size_t at = car * 3396;
        EXPECT_EQ(cars->i32(at + 0), 1);
        EXPECT_EQ(cars->i32(at + 8), 2);
        EXPECT_EQ(cars->i32(at + 56), 128);
        EXPECT_EQ(cars->i32(at + 60), 64);
        EXPECT_EQ(cars->i32(at + 524), -1);
        EXPECT_EQ(cars->u8(at + 3393), 2);
        EXPECT_EQ(cars->u8(at + 3392), 0);
        EXPECT_EQ(cars->i32(at + 4), 0);
    }
}

TEST_F(SessionBuild, PhysicsRecordSurfacesAndConstants) {
    struct Surface {
        std::size_t index;
        std::array<float, 11> values;
        std::int32_t integer;
    };
    const Surface expected[] = {
        {0, {1, 0.9f, 1.7f, 0, 0, 0, 0, 0, 0, 0, 0}, 13},
        {3, {1, 0.9f, 1.7f, 5, 30, 0.5f, 0.05f, 0.5f, 2, 0.5f, 2}, 78},
        {4, {1, 0.9f, 1.2f, 5, 40, 0, 0.05f, 0, 0, 0, 0}, 78},
        {8, {1, 0.9f, 1.7f, 10, 15, 5, 1, 0, 0, 0, 0}, 91},
        {12, {1, 0.9f, 1.7f, 0, 0, 0.75f, 0.15f, 0, 0, 0, 0}, 0},
        {15, {1, 0.9f, 1.7f, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    auto record = session::physics_record_ref(*session);
    for (const auto& surface : expected) {
        std::size_t at = 20 + 48 * surface.index;
        for (std::size_t k = 0; k < 11; ++k)
            EXPECT_EQ(record->f32(at + 4 * k), surface.values[k]) << surface.index;
        EXPECT_EQ(record->i32(at + 44), surface.integer) << surface.index;
    }
    EXPECT_EQ(record->u32(16), 0u);
    EXPECT_EQ(record->f32(944), 3000.0f);
    EXPECT_EQ(record->f32(948), 2000.0f);
    EXPECT_EQ(record->f32(1720), 0.7f);
    EXPECT_EQ(record->i32(1724), 10);
    EXPECT_EQ(record->f32(1728), 2.0f);
    EXPECT_EQ(record->i32(1732), 1900);
    EXPECT_EQ(record->i32(1736), 1600);
    EXPECT_EQ(record->i32(1740), 900);
    EXPECT_EQ(record->f32(1744), 9.8f);
}

TEST_F(SessionBuild, SceneSkidAndViewImages) {
    {
        auto scene = session::read(session->scene_vars);
        EXPECT_EQ(scene->u32(384 * 4), 0u);
        EXPECT_EQ(scene->u32(389 * 4), 255u);
        EXPECT_EQ(scene->u32(1580), 1u);
        EXPECT_EQ(scene->u32(1592), 1u);
        EXPECT_EQ(scene->u32(1616), 256u);
        EXPECT_EQ(scene->u32(6332), 255u);
        EXPECT_EQ(scene->u32(6340), 255u);
        EXPECT_EQ(scene->u32(7112), 6u);
        EXPECT_EQ(scene->u32(8280), 512u);
    }
    {
        auto skid = session::read(session->skid_block);
        EXPECT_EQ(skid->f32(32768), 8.0f);
        EXPECT_EQ(skid->f32(32772), 4096.0f);
        EXPECT_EQ(skid->u32(32788), 0u);
    }
    auto slot = session::view_block_slot(*session);
    ImageCRef<4896> view(slot.slot()->payload());
    EXPECT_EQ(view.f32(44), 8.0f);
    EXPECT_EQ(view.f32(48), 64.0f);
    EXPECT_EQ(view.f32(52), 384.0f);
    EXPECT_EQ(view.f32(88), 128.0f);
    EXPECT_EQ(view.u32(108), 1u);
    EXPECT_EQ(session->view_block.flag(), -1);
}

TEST_F(SessionBuild, DeveloperWordsOfThePhysicsRecord) {
    { session::physics_record_mut(*session)->set_f32(519 * 4, 1.5f); }
    auto words = session::words_2236(*session);
    EXPECT_EQ(words[4], 1.5f);
    EXPECT_EQ(words[0], 0.0f);
    EXPECT_EQ(session->physics_record.flag(), 0);
}

TEST_F(SessionBuild, StoreWritesLeaveAWorkersCopyAlone) {
    Shared<blocks::BlocksStore> worker = session::share(session->blocks_store);
    auto copy = BlockPlace<blocks::BlocksStore>::copy(worker);
    {
        session::BlockSlot slot = session::take_slot(session->blocks_store);
        race::blocks_store::blocks_store_mut(slot).set_u32(4 * 1131, 3);
    }
    { race::blocks_store::borrow_blocks_store_mut(*session)->set_u32(4 * 1158, 9); }
    auto live = race::blocks_store::blocks_store_ref(*session);
    EXPECT_EQ(live->u32(4 * 1131), 3u);
    EXPECT_EQ(live->u32(4 * 1158), 9u);
    // The worker keeps the initial words: 1131 starts at 0 and 1158 at 1.
    EXPECT_EQ(copy.with([](auto image) { return image.u32(4 * 1131) + image.u32(4 * 1158); }), 1u);

    { race::car_parts_store::parts_mut(*session)->set_u32(456, 2); }
    EXPECT_EQ(session::read(session->car_parts)->u32(456), 2u);
    EXPECT_EQ(race::blocks_store::car_blocks_ref(*session)->i32(3396 + 524), -1);
}

}  // namespace
}  // namespace zelk
