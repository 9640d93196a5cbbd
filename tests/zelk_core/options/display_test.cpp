/*
 * Checks the [display] table in both directions: read_display turns a TOML value into a Display or
 * a refusal, and write_display puts a Display back into a document. The small helpers set valid
 * required keys before the line under test, so a case succeeds or fails on that line alone.
 * Refusals are compared as whole texts, including the line that names the key path. The writer
 * leaves out values equal to their defaults and the reader fills them in again, so both must agree
 * on every default.
 */
#include "zelk/core/options/display_document.hpp"

#include <gtest/gtest.h>

#include "zelk/test/option_texts.hpp"

namespace zelk::options::document {
namespace {

using test::read_outcome;
using test::toml_value;

// Placed ahead of each extra line, since a table without menu_mode or race_mode is refused before
// the key under test could matter.
constexpr const char* modes = "menu_mode = 1\nrace_mode = 2\nmipmapping = 3\n";

std::string display_outcome(const std::string& extra) {
    return read_outcome(read_display, "display", std::string("[display]\n") + modes + extra);
}

// On a failed read the test is marked as failed and goes on with a default Display, so the callers
// never take a value out of an error.
Display read_ok(const std::string& extra) {
    auto read = read_display(toml_value("display", std::string("[display]\n") + modes + extra));
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : to_text(read.error()));
    return read.ok() ? *read : Display{};
}

TEST(DisplayTable, RefusalTexts) {
    // frame_limit is refused in two stages. A value that is neither text nor a whole number of 32
    // bits, such as 60.0, -5 or 4294967296, gets this text; one of the right form but outside the
    // allowed choices, such as "Off", "60", 0 or 1001, gets the next.
    const std::string raw = "data did not match any variant of untagged enum Raw\nin `display.frame_limit`\n";
    const std::string limit =
        "frame_limit is \"off\", \"display\" or a number of frames a second\nin `display.frame_limit`\n";
    const std::string scale =
        "render_scale is 50, 75, 100, 125, 150, 175 or 200 (percent of the screen's size)\nin `display.render_scale`\n";
    // The kind and width of a number are judged before its range: render_scale 201 gets the list
    // of percentages, while 4294967296 does not fit 32 bits and is refused as an integer. Arrays
    // have one text for too few elements and another for too many. The video array holds five good
    // values, so it is the sixth that is refused. Keys inside video add their own step to the
    // path.
    struct Case {
        std::string extra;
        std::string text;
    } cases[] = {
        {"frame_limit = 60.0", raw},
        {"frame_limit = -5", raw},
        {"frame_limit = true", raw},
        {"frame_limit = 4294967296", raw},
        {"frame_limit = \"Off\"", limit},
        {"frame_limit = \"\"", limit},
        {"frame_limit = \"60\"", limit},
        {"frame_limit = 0", limit},
        {"frame_limit = 1001", limit},
        {"render_scale = 0", scale},
        {"render_scale = 201", scale},
        {"render_scale = 4294967296",
         "invalid value: integer `4294967296`, expected u32\nin `display.render_scale`\n"},
        {"render_scale = 60.0", "invalid type: floating point `60.0`, expected u32\nin `display.render_scale`\n"},
        {"multisampling = -1", "invalid value: integer `-1`, expected u32\nin `display.multisampling`\n"},
        {"multisampling = 9", "multisampling is one of [1, 2, 4, 8] (1 is off)\nin `display.multisampling`\n"},
        {"anisotropic_filtering = 0",
         "anisotropic_filtering is one of [1, 2, 4, 8, 16] (1 is off)\nin `display.anisotropic_filtering`\n"},
        {"anisotropic_filtering = 17",
         "anisotropic_filtering is one of [1, 2, 4, 8, 16] (1 is off)\nin `display.anisotropic_filtering`\n"},
        {"pointer = \"Touch\"", "unknown variant `Touch`, expected `mouse` or `touch`\nin `display.pointer`\n"},
        {"pointer = 1", "invalid type: unit variant, expected string only\nin `display.pointer`\n"},
        {"pointer = 1979-05-27", "invalid type: unit variant, expected string only\nin `display.pointer`\n"},
        {"race_size = [1]", "invalid length 1, expected an array of length 2\nin `display.race_size`\n"},
        {"race_size = [1, 2, 3]", "invalid length 3, expected fewer elements in array\nin `display.race_size`\n"},
        {"race_size = 5", "invalid type: integer `5`, expected an array of length 2\nin `display.race_size`\n"},
        {"quit_pictures = 1", "invalid type: integer `1`, expected a boolean\nin `display.quit_pictures`\n"},
        {"renderer = 5", "invalid type: integer `5`, expected a string\nin `display.renderer`\n"},
        {"renderer = [\"gl\"]", "invalid type: sequence, expected a string\nin `display.renderer`\n"},
        {"sharp_scaling = \"yes\"",
         "invalid type: string \"yes\", expected a boolean\nin `display.sharp_scaling`\n"},
        {"split_layout = \"a\\\"b\\\\\"",
         "invalid type: string \"a\\\"b\\\\\", expected u32\nin `display.split_layout`\n"},
        {"draw_threads = { n = 1 }", "invalid type: map, expected u32\nin `display.draw_threads`\n"},
        {"video = { fps = 60.5 }", "invalid type: floating point `60.5`, expected u32\nin `display.video.fps`\n"},
        {"video = { size = [1] }", "invalid length 1, expected an array of length 2\nin `display.video.size`\n"},
        {"video = [[1, 2], 3, \"q\", \"e\", true, 6]",
         "invalid length 6, expected fewer elements in array\nin `display.video`\n"},
        {"video = 3", "invalid type: integer `3`, expected struct VideoChoices\nin `display.video`\n"},
        {"video = { quality = 4 }", "invalid type: integer `4`, expected a string\nin `display.video.quality`\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(display_outcome(c.extra), c.text) << c.extra;
}

TEST(DisplayTable, MissingKeysAndForms) {
    // One missing key is reported at a time, in the order of the fields: with menu_mode present
    // the complaint moves on to race_mode.
    EXPECT_EQ(read_outcome(read_display, "display", "[display]\n"), "missing field `menu_mode`\nin `display`\n");
    EXPECT_EQ(read_outcome(read_display, "display", "[display]\nmenu_mode = 1\n"),
              "missing field `race_mode`\nin `display`\n");
    // The array form takes its values by position. Two elements end before mipmapping, the third,
    // and are refused, although the text speaks of all 24.
    EXPECT_EQ(read_outcome(read_display, "display", "display = [640, 480]"),
              "invalid length 2, expected struct Display with 24 elements\nin `display`\n");
    EXPECT_EQ(read_outcome(read_display, "display", "display = \"x\""),
              "invalid type: string \"x\", expected struct Display\nin `display`\n");
    // The array form adds nothing to the key path.
    EXPECT_EQ(read_outcome(read_display, "display", "display = [1, 2, 3, 0]"),
              "frame_limit is \"off\", \"display\" or a number of frames a second\nin `display`\n");

    // Three elements are enough, and every later field keeps its default. That is why the expected
    // value starts from a plain Display.
    auto array = read_display(toml_value("display", "display = [640, 480, 1]"));
    ASSERT_TRUE(array.ok());
    Display expected;
    expected.menu_mode = 640;
    expected.race_mode = 480;
    expected.mipmapping = 1;
    EXPECT_EQ(*array, expected);

    // The first 24 elements are each valid for their position, so the 25th is the one thing left
    // to refuse.
    const std::string long_array =
        "display = [1, 2, 3, \"display\", 100, 1, 1, false, \"gl\", \"mouse\", [1, 2], 1, 1, \"w\", \"h\", 1, "
        "true, true, false, false, 0, true, \"id\", {}, 5]";
    EXPECT_EQ(read_outcome(read_display, "display", long_array),
              "invalid length 25, expected fewer elements in array\nin `display`\n");
}

TEST(DisplayTable, ValuesRoundedAndRead) {
    // Values are rounded down to a step: 74 gives 50, 124 gives 100 and 199 gives 175. Below the
    // first step they go up instead, so 1 gives 50, while 0 is refused. The columns a case does
    // not set show the defaults 100, 1 and 1.
    struct Case {
        const char* extra;
        std::uint32_t render_scale, anisotropic, multisampling;
    } cases[] = {
        {"render_scale = 1", 50, 1, 1},   {"render_scale = 74", 50, 1, 1},   {"render_scale = 75", 75, 1, 1},
        {"render_scale = 124", 100, 1, 1}, {"render_scale = 199", 175, 1, 1}, {"render_scale = 200", 200, 1, 1},
        {"anisotropic_filtering = 3", 100, 2, 1}, {"anisotropic_filtering = 16", 100, 16, 1},
        {"multisampling = 7", 100, 1, 4},
    };
    for (const Case& c : cases) {
        const Display d = read_ok(c.extra);
        EXPECT_EQ(d.render_scale, c.render_scale) << c.extra;
        EXPECT_EQ(d.anisotropic_filtering, c.anisotropic) << c.extra;
        EXPECT_EQ(d.multisampling, c.multisampling) << c.extra;
    }
    EXPECT_EQ(read_ok("frame_limit = \"off\"").frame_limit, FrameLimit::off());
    EXPECT_EQ(read_ok("frame_limit = \"display\"").frame_limit, FrameLimit::display_rate());
    // The two ends of the allowed range; 0 and 1001, one step beyond each, are among the refusals
    // above.
    EXPECT_EQ(read_ok("frame_limit = 1").frame_limit, FrameLimit::of_frames(1));
    EXPECT_EQ(read_ok("frame_limit = 1000").frame_limit, FrameLimit::of_frames(1000));
    // A choice may also be written as a table with its name as the key, here with an empty array
    // as the content.
    EXPECT_EQ(read_ok("pointer = { touch = [] }").pointer, PointerKind::touch);
    // A date is taken as its text where a string is wanted, although the same date is refused for
    // pointer.
    EXPECT_EQ(read_ok("renderer = 1979-05-27").renderer, "1979-05-27");

    // Extra keys are read past whatever they hold; a key differing in case is one of them.
    const Display extra = read_ok("Render_scale = 5\nodd = [{ a = 1 }, [2]]\nmore = { x = { y = 1979-05-27T07:32:00Z } }");
    // Had the differing case been ignored, 5 would have been read as 50; the default of 100 shows
    // that the key was passed over.
    EXPECT_EQ(extra.render_scale, 100u);
}

Table written(const Display& display) {
    Table document;
    write_display(document, display);
    return document;
}

// Gives the keys in the order the table keeps them. The comparison below is of whole lists, so the
// order of writing is checked along with the names.
std::vector<std::string> keys_of(const Table& document) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.at("display").as_table()) keys.push_back(key);
    return keys;
}

TEST(DisplayTable, WriterLeavesOutDefaultsAndReadsBack) {
    Display defaults;
    // These three are written whatever they hold, because the reader cannot do without them.
    EXPECT_EQ(keys_of(written(defaults)), (std::vector<std::string>{"menu_mode", "race_mode", "mipmapping"}));

    Display video_sound;
    video_sound.video.sound = false;
    const Table with_video = written(video_sound);
    // A reference into with_video, so the table has to be held in a variable for as long as this
    // is used.
    const auto& video = with_video.at("display").as_table().at("video").as_table();
    // The leaving out of defaults goes on inside the nested table: sound alone was changed, so it
    // is the one key there.
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video.at("sound").as_boolean(), false);

    // Gives the optional fields values other than their defaults, so that none of them is left
    // out. race_mode and mipmapping need no change to be written, which brings the count to 24.
    Display full;
    full.menu_mode = 7;
    full.frame_limit = FrameLimit::of_frames(60);
    full.render_scale = 150;
    full.anisotropic_filtering = 8;
    full.multisampling = 2;
    full.sharp_scaling = true;
    full.renderer = "gl";
    full.pointer = PointerKind::touch;
    full.race_size = Size{800, 600};
    full.custom_width = 1024;
    full.custom_height = 768;
    full.window_mode = "borderless";
    full.hud_box = "16:9";
    full.draw_threads = 3;
    full.quit_pictures = false;
    full.smooth_frames = false;
    full.auto_save_replays = true;
    full.auto_save_progress = true;
    full.split_layout = 2;
    full.discord_status = false;
    full.discord_application_id = "123";
    full.video = {Size{1280, 720}, 30, "high", "x", true};
    const Table document = written(full);
    EXPECT_EQ(keys_of(document).size(), 24u);
    EXPECT_EQ(document.at("display").as_table().at("frame_limit").as_integer(), 60);
    // Reading back must restore both what was written and what was left out, so a default that
    // differed between reader and writer would show up here.
    for (const Display& d : {defaults, video_sound, full}) {
        auto back = read_display(written(d).at("display"));
        ASSERT_TRUE(back.ok()) << to_text(back.error());
        EXPECT_EQ(*back, d);
    }

    Display off;
    off.frame_limit = FrameLimit::off();
    // A number is written as an integer, as with the 60 above, but off is written as the word the
    // reader expects.
    EXPECT_EQ(written(off).at("display").as_table().at("frame_limit").as_string().str, "off");
    // The writer checks no range: 90 is written and reads back as 75.
    Display ninety;
    ninety.render_scale = 90;
    EXPECT_EQ(read_display(written(ninety).at("display"))->render_scale, 75u);
}

}  // namespace
}  // namespace zelk::options::document
