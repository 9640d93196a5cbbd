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
    // Seams: a test puts its own clock, sleep, process, socket or writer in place of the
    // machine's, or forgets a record the process keeps, before it runs the program's code.
    "clear_platform_handles", "forget_check_copy", "forget_check_tally", "forget_dropped_messages",
    "forget_made_files", "forget_notices", "forget_presence", "forget_record_repair_line", "forget_reports",
    "forget_shifters", "forget_source", "forget_stats_window", "reset_menu_pads", "reset_render_clock",
    "set_announcer_maker", "set_close_watch", "set_line_printer", "set_name_width", "set_next_file_id",
    "set_offline_mixer", "set_presence_gather", "set_progress_clock",
    "set_render_program", "set_source_maker", "set_test_encode_clock", "set_touch_mode", "set_ui_context_maker",
    "set_wait_sleep", "set_watch_wait", "set_write_seam", "set_writer_start",
    // Found before this test was written and not yet resolved (called where the program does
    // that step, moved into tests/support, or kept with the reason no caller is named).
    "action_word", "add_chunk", "advanced_loop_action", "any_cell_set", "best_times_file_size",
    "build_scene_colours", "cached_mip_lists", "car_of_object", "carousel_rows", "change_switch",
    "check_160", "check_car_list", "check_copy", "check_polygon_alpha", "check_totals", "choice_record",
    "control_binding", "controller_kind", "controller_page", "copy_chunks", "copy_text_buffer",
    "damage_level_rows", "decode_group", "decode_player", "depth_buffer_copy",
    "described_object_cells", "developer_context", "draw_meter_rows", "draw_screen_quad", "draw_screen_rect",
    "draw_view_part_job", "edited_byte", "encode_group", "encode_player", "field_text_100",
    "field_text_124", "field_text_36", "field_text_48", "find_next", "fog_alpha", "frame_ends_quietly",
    "frames_drawn", "further_player_car", "gather_vertex_colours", "get_options_text",
    "has_developer_state", "held_picture", "holds_search_socket", "identity_lookup", "ini_filename",
    "installed_program_path", "is_nothing", "item_value", "items_of", "keep_shown_car", "listed_pads", "log_c_text",
    "loop_step_name", "mark_control_learning", "menu_field_of", "names_byte", "new_mark_of",
    "own_text_19", "own_text_24", "own_text_25", "palette_1", "panic_text",
    "peer_list", "pending_present", "pending_set", "play_tune2", "players_records", "polygon_entry_dword",
    "pooled_frame_buffers", "post_invitation", "print_id_styled_a", "print_id_styled_b",
    "print_shared_text", "quiet_wait", "race_variable", "read_block_camera_byte", "read_guarded_16",
    "read_members", "refuse_face_number", "registered_size_count", "registers_or_none", "release_page_picture",
    "release_shared_pair", "reset_car_sound_state", "reset_directories", "restore_shown_car", "return_to_menu_tune",
    "run_loop_action", "scene_place_word", "scores_page_choice", "screen_block", "set_backend_draws_quads",
    "set_edited_byte", "set_object_levels", "set_pending", "set_sound_image", "set_start_word", "set_switches",
    "set_up_event", "set_values_image", "sha256", "shelves", "show_message_until_key", "show_one_frame",
    "size_can_be_kept", "slot_text_width", "sound_image", "sound_record_of_sample", "start_rows",
    "step_stage_counter", "step_volume", "step_volume_item", "switch_rows", "take_activity",
    "text_place_width", "time_or_gap", "typed_answer", "typeface_from_bytes", "values_image", "view_layout_of",
    "viewer_after_race", "visual_options_loop_action", "wait_for_key_or_time", "waiting_notices", "with_mut",
    "write_guarded_16",
};

TEST(LayoutTestsOnly, TheReadingFindsAFunctionOnlyTestsCall) {
    test::TempDir dir;
    dir.write("src/a/part.hpp", "int lone_helper(int x);\nint used_helper(int x);\ninline int in_header() { return 1; }\n"
                                "constexpr int tested_value = 3;\n");
    dir.write("src/a/part.cpp", "#include \"a/part.hpp\"\nint lone_helper(int x) {\n    return x;\n}\n"
                                "int used_helper(int x) { return x; }\n// lone_helper in a comment\n");
    dir.write("src/b/user.cpp", "int f() { return used_helper(2); }\n");
    dir.write("tests/part_test.cpp",
              "int t() { return lone_helper(1) + used_helper(1) + in_header() + tested_value; }\n");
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
