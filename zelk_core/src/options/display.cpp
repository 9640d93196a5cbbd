/*
 * Converts the display section of the options document, with its nested video table, between
 * parsed values and structs. Reading is driven by rule tables that pair a key with a field and a
 * reader, while writing is spelled out by hand. The two sides must agree on key names and on
 * defaults, because the writer leaves out many fields that hold their default. Readers report bad
 * input as a ReadError instead of throwing it.
 */
#include "zelk/core/options/display_document.hpp"

#include "zelk/core/gfx/sampling_levels.hpp"
#include "zelk/core/options/record.hpp"

namespace zelk::options::document {

namespace {

const char* const frame_limit_text = "frame_limit is \"off\", \"display\" or a number of frames a second";
const char* const render_scale_text = "render_scale is 50, 75, 100, 125, 150, 175 or 200 (percent of the screen's size)";

// The choice list is a template argument so that each list yields a plain function that fits a
// rule. A number goes through gfx::sampling_levels, and a refusal there is passed on as a
// ReadError with its text.
template <const gfx::SamplingChoices& Choices>
Read<std::uint32_t> read_sampling(const Value& value) {
    const auto number = read_u32(value);
    if (!number) return number.error();
    auto level = gfx::sampling_levels(Choices, Result<std::int64_t>(std::int64_t{*number}));
    if (!level) return ReadError{level.error().text, {}, {}};
    return *level;
}

Read<VideoChoices> read_video(const Value& value) { return video::read_render_options(value); }

// Adding a field means a rule here, a new array length and a matching line in write_display under
// the same key. The required keys are the ones write_display puts down unconditionally; whatever
// it may leave out has to be defaulted.
const std::array<FieldRule<Display>, 24> display_rules{
    required<&Display::menu_mode, read_u32>("menu_mode"),
    required<&Display::race_mode, read_u32>("race_mode"),
    required<&Display::mipmapping, read_u32>("mipmapping"),
    defaulted<&Display::frame_limit, read_frame_limit>("frame_limit"),
    defaulted<&Display::render_scale, read_render_scale>("render_scale"),
    defaulted<&Display::anisotropic_filtering, read_sampling<gfx::anisotropic_choices>>("anisotropic_filtering"),
    defaulted<&Display::multisampling, read_sampling<gfx::multisampling_choices>>("multisampling"),
    defaulted<&Display::sharp_scaling, read_bool>("sharp_scaling"),
    defaulted<&Display::renderer, read_string>("renderer"),
    defaulted<&Display::pointer, read_pointer>("pointer"),
    defaulted<&Display::race_size, read_size>("race_size"),
    defaulted<&Display::custom_width, read_u32>("custom_width"),
    defaulted<&Display::custom_height, read_u32>("custom_height"),
    defaulted<&Display::window_mode, read_string>("window_mode"),
    defaulted<&Display::hud_box, read_string>("hud_box"),
    defaulted<&Display::draw_threads, read_u32>("draw_threads"),
    defaulted<&Display::quit_pictures, read_bool>("quit_pictures"),
    defaulted<&Display::smooth_frames, read_bool>("smooth_frames"),
    defaulted<&Display::auto_save_replays, read_bool>("auto_save_replays"),
    defaulted<&Display::auto_save_progress, read_bool>("auto_save_progress"),
    defaulted<&Display::split_layout, read_u32>("split_layout"),
    defaulted<&Display::discord_status, read_bool>("discord_status"),
    defaulted<&Display::discord_application_id, read_string>("discord_application_id"),
    defaulted<&Display::video, read_video>("video"),
};

// write_video can leave out each of these keys, so none of them is required.
const std::array<FieldRule<VideoChoices>, 5> video_rules{
    defaulted<&VideoChoices::size, read_size>("size"),
    defaulted<&VideoChoices::fps, read_u32>("fps"),
    defaulted<&VideoChoices::quality, read_string>("quality"),
    defaulted<&VideoChoices::encoder, read_string>("encoder"),
    defaulted<&VideoChoices::sound, read_bool>("sound"),
};

Value size_value(const Size& size) { return integer_array(size); }

}  // namespace

Read<Size> read_size(const Value& value) { return read_fixed<std::uint32_t, 2>(value, read_u32, TooLong::FewerElements); }

Read<Display> read_display(const Value& value) { return read_record(value, "Display", display_rules); }

Read<FrameLimit> read_frame_limit(const Value& value) {
    // is_integer is tested first because as_integer may only be asked of an integer. The range is
    // that of an unsigned 32-bit number.
    const bool number = value.is_integer() && value.as_integer() >= 0 && value.as_integer() <= 0xFFFFFFFFll;
    // Wrong types and integers outside 32 bits, such as true or -1, get this message; a
    // well-formed but unusable choice, such as "fast", 0 or 5000, gets frame_limit_text.
    if (!value.is_string() && !number) return ReadError{"data did not match any variant of untagged enum Raw", {}, {}};
    if (value.is_string()) {
        const std::string& text = value.as_string().str;
        if (text == "off") return FrameLimit::off();
        if (text == "display") return FrameLimit::display_rate();
        return ReadError{frame_limit_text, {}, {}};
    }
    // Strings have all returned by now, so value is an integer here.
    const std::int64_t n = value.as_integer();
    if (n < 1 || n > 1000) return ReadError{frame_limit_text, {}, {}};
    return FrameLimit::of_frames(static_cast<std::uint32_t>(n));
}

Read<std::uint32_t> read_render_scale(const Value& value) {
    const std::uint32_t scale = ZELK_TRY(read_u32(value));
    // Zero and anything above 200 are errors, so the steps below see 1 to 200.
    if (scale == 0 || scale > 200) return ReadError{render_scale_text, {}, {}};
    // The steps run from high to low, so the first that fits rounds the scale down: 110 gives 100
    // and 199 gives 175. Whatever is below 75 ends at 50, even 1.
    for (const std::uint32_t step : {200u, 175u, 150u, 125u, 100u, 75u}) {
        if (scale >= step) return step;
    }
    return 50u;
}

Read<PointerKind> read_pointer(const Value& value) {
    // The position in this word list is cast straight to PointerKind, so the words must stand in
    // the order of the enum's values.
    const std::size_t index = ZELK_TRY(read_word(value, {"mouse", "touch"}));
    return static_cast<PointerKind>(index);
}

void write_pointer(Table& table, PointerKind pointer) {
    put(table, "pointer", Value(pointer == PointerKind::mouse ? "mouse" : "touch"));
}

void write_video(Table& display, const VideoChoices& video) {
    Table table;
    // Choices that were not made get no key, so they read back as not made.
    if (video.size) put(table, "size", size_value(*video.size));
    if (video.fps) put(table, "fps", integer_value(*video.fps));
    if (video.quality) put(table, "quality", Value(*video.quality));
    if (video.encoder) put(table, "encoder", Value(*video.encoder));
    if (video.sound) put(table, "sound", Value(*video.sound));
    put(display, "video", Value(std::move(table)));
}

// Optional fields are written when set, and plain ones mostly when they differ from a default. The
// numbers compared against here must equal the defaults in Display: if one changed there alone, a
// value left out here would read back as something else.
void write_display(Table& document, const Display& d) {
    Table table;
    put(table, "menu_mode", integer_value(d.menu_mode));
    put(table, "race_mode", integer_value(d.race_mode));
    put(table, "mipmapping", integer_value(d.mipmapping));
    // The display rate writes no key at all, so a missing frame_limit has to mean the display
    // rate. The text "display" is accepted on reading but not produced here.
    if (d.frame_limit.kind == FrameLimit::Off) put(table, "frame_limit", Value("off"));
    if (d.frame_limit.kind == FrameLimit::Frames) put(table, "frame_limit", integer_value(d.frame_limit.frames));
    if (d.render_scale != 100) put(table, "render_scale", integer_value(d.render_scale));
    if (d.anisotropic_filtering != 1) put(table, "anisotropic_filtering", integer_value(d.anisotropic_filtering));
    if (d.multisampling != 1) put(table, "multisampling", integer_value(d.multisampling));
    if (d.sharp_scaling) put(table, "sharp_scaling", Value(true));
    if (d.renderer) put(table, "renderer", Value(*d.renderer));
    if (d.pointer) write_pointer(table, *d.pointer);
    if (d.race_size) put(table, "race_size", size_value(*d.race_size));
    if (d.custom_width) put(table, "custom_width", integer_value(*d.custom_width));
    if (d.custom_height) put(table, "custom_height", integer_value(*d.custom_height));
    if (d.window_mode) put(table, "window_mode", Value(*d.window_mode));
    if (d.hud_box) put(table, "hud_box", Value(*d.hud_box));
    if (d.draw_threads) put(table, "draw_threads", integer_value(*d.draw_threads));
    // Switches that are on by default are written only when off, and those off by default only
    // when on, so a missing key always stands for the default.
    if (!d.quit_pictures) put(table, "quit_pictures", Value(false));
    if (!d.smooth_frames) put(table, "smooth_frames", Value(false));
    if (d.auto_save_replays) put(table, "auto_save_replays", Value(true));
    if (d.auto_save_progress) put(table, "auto_save_progress", Value(true));
    if (d.split_layout != 0) put(table, "split_layout", integer_value(d.split_layout));
    if (!d.discord_status) put(table, "discord_status", Value(false));
    if (d.discord_application_id) put(table, "discord_application_id", Value(*d.discord_application_id));
    // Without this test a display with no video choices would gain an empty video table.
    if (d.video.any()) write_video(table, d.video);
    put(document, "display", Value(std::move(table)));
}

}  // namespace zelk::options::document

namespace zelk::options::video {

// Lives in this file because video_rules has internal linkage; read_video forwards here, so the
// nested table and outside callers share the same rules.
document::Read<document::VideoChoices> read_render_options(const document::Value& value) {
    return document::read_record(value, "VideoChoices", document::video_rules);
}

}  // namespace zelk::options::video
