// No function of the program is there for tests alone: each one the program defines is called by
// the program, or lives in tests/support, or is kept below with the reason it stays.
#include "tests_only.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "zelk/test/temp_dir.hpp"

namespace zelk::layout {
namespace {

const TreeRoots project_roots{{"src", "zelk_base", "zelk_core", "zelk_platform", "demo"}, {"tests", "bench", "fuzz"}};

// The functions kept though only tests call them, each group with its reason. The test below
// fails for a function missing from here and for one listed here that the program now calls, so
// the table only shrinks.
const std::set<std::string> kept = {
    // Seams: a test puts its own clock, sleep, process, socket, writer or switches in place of the
    // machine's, or forgets a record the process keeps, before it runs the program's code.
    "clear_platform_handles", "forget_check_copy", "forget_check_tally", "forget_dropped_messages",
    "forget_made_files", "forget_notices", "forget_presence", "forget_record_repair_line", "forget_reports",
    "forget_shifters", "forget_source", "forget_stats_window", "reset_directories", "reset_menu_pads",
    "reset_render_clock", "set_announcer_maker", "set_close_watch", "set_line_printer", "set_name_width",
    "set_next_file_id", "set_offline_mixer", "set_presence_gather", "set_progress_clock",
    "set_render_program", "set_source_maker", "set_switches", "set_test_encode_clock", "set_touch_mode",
    "set_ui_context_maker", "set_wait_sleep", "set_watch_wait", "set_write_seam", "set_writer_start",
    // Observers: a test reads what a module keeps to itself (a queue, a cache, a count, a table it
    // walks, a class's own field); the state lives in the module, so its reader stays beside it.
    "cached_mip_lists", "carousel_rows", "check_copy", "check_totals", "damage_level_rows",
    "depth_buffer_copy", "developer_context", "has_developer_state", "held_picture", "holds_search_socket",
    "ini_filename", "listed_pads", "loop_step_name", "menu_field_of", "peer_list", "pending_present",
    "pending_set", "pooled_frame_buffers", "registered_size_count", "shelves", "start_rows", "switch_rows",
    "waiting_notices", "race_variable",
    // Named steps no other step calls: each says so where it is declared ("Used by: nothing").
    "check_160", "control_binding", "decode_group", "decode_player", "draw_screen_quad", "edited_byte",
    "encode_group", "encode_player", "names_byte", "play_tune2", "release_shared_pair", "screen_block",
    "set_edited_byte", "set_start_word", "show_message_until_key", "viewer_after_race",
    "wait_for_key_or_time", "with_mut",
    "set_up_event", "show_one_frame", "step_volume_item",
    "copy_text_buffer", "draw_screen_rect", "field_text_124",
    "get_options_text", "item_value", "players_records", "polygon_entry_dword",
    "print_id_styled_a", "print_id_styled_b", "print_shared_text",
};

TEST(LayoutTestsOnly, TheReadingFindsAFunctionOnlyTestsCall) {
    test::TempDir dir;
    dir.write("src/a/part.hpp", "int lone_helper(int x);\nint used_helper(int x);\ninline int in_header() { return 1; }\n"
                                "constexpr int tested_value = 3;\n");
    dir.write("src/a/part.cpp", "#include \"a/part.hpp\"\nint lone_helper(int x) {\n    return x;\n}\n"
                                "int used_helper(int x) { return x; }\n// lone_helper in a comment\n");
    dir.write("src/b/user.cpp", "int f() { return used_helper(2); }\n");
    // Called by the program, though it stands in two files only: from an X-macro's list, and
    // defined in its header for its own source.
    dir.write("src/c/table.hpp", "int listed_step(int x);\ninline int header_helper() { return 2; }\n");
    dir.write("src/c/table.cpp", "#include \"c/table.hpp\"\nint listed_step(int x) { return x; }\n"
                                 "int g() { return header_helper(); }\n");
    dir.write("src/c/steps.inc", "STEP(1, listed_step)\n");
    dir.write("tests/part_test.cpp",
              "int t() { return lone_helper(1) + used_helper(1) + in_header() + tested_value + listed_step(1) +\n"
              "    header_helper(); }\n");
    const auto found = tests_only_functions(dir.path(), {{"src"}, {"tests"}});
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(found.contains("lone_helper"));
    EXPECT_TRUE(found.contains("in_header"));
}

TEST(LayoutTestsOnly, EveryFunctionOnlyTestsCallIsKeptForAReason) {
    const auto found = tests_only_functions(ZELK_TREE_ROOT, project_roots);
    for (const auto& [name, files] : found) {
        if (kept.contains(name)) continue;
        std::string where;
        for (const std::string& file : files) where += " " + file;
        ADD_FAILURE() << name << " is defined for tests alone:" << where;
    }
    for (const std::string& name : kept) EXPECT_TRUE(found.contains(name)) << name << " is kept but now called";
}

}  // namespace
}  // namespace zelk::layout
