/*
 * Turns the canvas, the pending texture changes, the 2D lists and the retained background into one
 * Frame request and sends it through the feed. canvas_rows drives it: it asks for row flags, joins
 * them into runs, copies those rows out and resets them, while GlFeed remembers the screen size,
 * the uploaded textures and the background between calls. The sources are taken rather than read,
 * so a second call carries what came up since the first. changed_runs also joins the rows of the
 * SDL GPU renderer.
 */
#include "render/gl_feed/canvas_rows.hpp"

#include <algorithm>
#include <cstring>

#include "draw_calls/handles/render_stats.hpp"
#include "fatal/refuse.hpp"
#include "render/dev/seethru.hpp"
#include "render/frame_flags.hpp"
#include "render/gl_feed/written_lists.hpp"
#include "render/reduced_frame.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/gl_present.hpp"

namespace zelk::render::gl_feed {
namespace {

// Measured between row numbers: flagged rows 3 and 19 differ by 16 and share a run, which then
// carries rows 4 to 18 as well, while 3 and 20 differ by 17 and make two runs.
constexpr std::uint32_t row_join_gap = 17;

// The canvas's flags, or (a screen that keeps none) every row that holds a pixel other than the fill.
std::vector<std::uint8_t> canvas_flags(const gfx::LockedPixels& canvas, const CanvasTarget& target) {
    if (auto flags = wash::take_row_flags(target.pixels_key, target.pitch)) return std::move(*flags);
    std::vector<std::uint8_t> flags(target.height, 0);
    // The smaller length bounds the scan, so for a row that starts past the end, to falls below
    // from, the loop is skipped and the flag stays 0.
    const std::size_t words = std::min(canvas.length, canvas.memory_length()) / 4;
    const std::size_t row_words = target.pitch / 4;
    for (std::uint32_t y = 0; y < target.height; ++y) {
        const std::size_t from = y * row_words, to = std::min(words, from + target.width);
        for (std::size_t i = from; i < to; ++i) {
            if (canvas.words[i] != wash::untouched_pixel) {
                flags[y] = 1;
                break;
            }
        }
    }
    return flags;
}

}  // namespace

GlFeed& gl_feed() {
    static GlFeed feed{[](GlRequest r) { return backend::send_to_gl_thread(std::move(r)); }, {}, {}, 0, 0};
    return feed;
}

void reset_gl_feed(GlFeed& feed) {
    // Zeroing the size makes the next canvas_rows see a new one, and that is what asks for the
    // background again; send is left as it is, so the channel survives.
    feed.uploaded = textures::UploadedTextures{};
    feed.width = feed.height = 0;
    feed.wash_sent.reset();
}

std::atomic<std::uint32_t>& present_scale() {
    return gles::present_words().menu_larger_percent;
}

std::vector<RowRun> changed_runs(const std::vector<std::uint8_t>& flags) {
    std::vector<RowRun> runs;
    runs.reserve(4);
    for (std::uint32_t i = 0; i < flags.size(); ++i) {
        if (flags[i] == 0) continue;
        if (!runs.empty() && i - runs.back().last < row_join_gap)
            runs.back().last = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

void canvas_rows(GlFeed& feed, const CanvasTarget& target, draw_calls::NotedDrawing drawing,
                 const textures::HeldPixels& held) {
    if (target.width != feed.width || target.height != feed.height) {
        feed.background.kind = 2;  // taken anew at the new size
        feed.width = target.width;
        feed.height = target.height;
    }
    dev::seethru::classify_draws(drawing, target.width, target.height);
    const std::uint64_t row_length = std::uint64_t{feed.width} * 4;
    RenderStats& stats = render_stats();
    stats.fans.fetch_add(drawing.draws.size());
    stats.flushes.fetch_add(1);

    const gfx::SharedPixels canvas = gfx::find_locked_pixels(target.pixels_key);
    // With no canvas the flags stay empty, so there are no runs and the frame goes out without
    // canvas rows.
    std::vector<std::uint8_t> flags = canvas ? canvas_flags(*canvas, target) : std::vector<std::uint8_t>{};

    // Released keys leave the uploaded set before the uploads are chosen against it, so the choice
    // rests on what the backend will hold after the release.
    const std::vector<textures::TextureKey> released = feed.uploaded.apply(textures::take_pending());
    std::vector<GlTextureUpload> uploads = textures::choose_uploads(feed.uploaded, drawing.textures, held);

    WrittenLists written = follow_screen_size(take_written(), feed.width, feed.height);

    const auto taken = background::take_background(feed.background, row_length * feed.height, false);
    if (!taken) fatal::refuse("render::gles", taken.error().text);

    const std::vector<RowRun> runs = changed_runs(flags);
    // The statistics' 2D line: the backend's flushes (and those with canvas rows), the glyph quads
    // it draws and the bytes its atlas and palettes are sent.
    stats.gpu_flushes.fetch_add(1);
    if (!runs.empty()) stats.flushes_with_canvas_rows.fetch_add(1);
    stats.glyph_quads.fetch_add(static_cast<std::uint64_t>(
        std::count_if(written.quads.begin(), written.quads.end(), [](const WrittenQuad& q) { return q.kind != 0; })));
    for (const PixelBlock& block : written.blocks) stats.atlas_bytes.fetch_add(block.bytes.size());
    // Sent ahead of the Frame on the same channel; the upload choice above already counts these
    // textures as gone.
    if (!released.empty()) (void)feed.send(gles::request::ReleaseTextures{released});
    for (const GlTextureUpload& u : uploads) feed.uploaded.enter(u.item);

    std::vector<CanvasRun> copied;
    copied.reserve(runs.size());
    for (const RowRun& run : runs) {
        // At a width of 800 a row is 3200 bytes, so a run of rows 2 to 4 spans bytes 6400 to
        // 16000, the end excluded.
        const std::uint64_t from = run.first * row_length, to = (std::uint64_t{run.last} + 1) * row_length;
        if (!canvas || to > std::min(canvas->length, canvas->memory_length()))
            zelk::panic("a canvas run past the canvas's rows");
        CanvasRun c;
        c.first_row = run.first;
        c.last_row = run.last;
        c.bytes.resize(to - from);
        std::memcpy(c.bytes.data(), reinterpret_cast<const std::uint8_t*>(canvas->words.data()) + from, to - from);
        // The reset must follow the copy and covers the same bytes, so a pixel leaves the canvas
        // only once the frame has it.
        std::fill(canvas->words.begin() + static_cast<std::ptrdiff_t>(from / 4),
                  canvas->words.begin() + static_cast<std::ptrdiff_t>(to / 4), wash::untouched_pixel);
        stats.canvas_bytes.fetch_add(to - from);
        copied.push_back(std::move(c));
    }

    gles::request::Frame frame;
    // The message numbers the changes differently from background::Change: 2 becomes 0, 0 becomes
    // 1 and the rest become 2.
    frame.background.change = static_cast<std::uint8_t>(taken->change) == 2   ? 0
                              : static_cast<std::uint8_t>(taken->change) == 0 ? 1
                                                                              : 2;
    if (taken->change == background::Change::New) {
        frame.background.picture = taken->picture;
        frame.background.bytes = taken->bytes;
        stats.background_bytes.fetch_add(taken->bytes);
    }
    FrameFlags& flagset = frame_flags();
    // The moves come last because the draw count, the texture list and the quads were read above.
    frame.drawing = std::move(drawing);
    frame.uploads = std::move(uploads);
    frame.runs = std::move(copied);
    frame.written = std::move(written);
    frame.present_scale = present_scale().load();
    frame.enlarged_2d = frame.present_scale > 100 && flagset.frame_scene_flag.load() == 0;
    frame.width = feed.width;
    frame.height = feed.height;
    frame.render_scale = flagset.frame_render_scale.load();
    frame.sharp_scaling = sharp_scaling_setting().load() != 0;
    frame.anisotropy = anisotropy_setting().load();
    frame.multisampling = multisampling_setting().load();
    (void)feed.send(std::move(frame));
}

}  // namespace zelk::render::gl_feed
