/*
 * Replays a frame's recorded 2D commands onto a scratch picture and compares the result byte by
 * byte with the canvas that came with them. check_frame_list drives it: it counts the commands,
 * lets replay_commands pick the replay for each command's type, and logs a stop, a missed write or
 * differing bytes. A replay stops at its first problem, and the comparison is made only when all
 * commands went through. The totals, the line budget and the last logged counts are kept in one
 * tally under its own lock.
 */
#include "shell/frame/frame_checks.hpp"

#include <fmt/format.h>

#include <mutex>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "gfx/draw2d/rect.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/core/gfx/blit.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::shell {
namespace {

using namespace gfx::draw2d;
using Kind = CheckProblem::Kind;
using gfx::GlyphExtent;

// Not zero, so that rows cleared to zero can be told from bytes no command wrote. An unwritten
// byte shows up as a difference unless the canvas holds the same value there.
constexpr std::uint8_t scratch_fill = 0xAA;

// One record for the whole run; the lock covers every other field.
struct CheckTally {
    std::mutex lock;
    CheckTotals totals;
    bool looked_at = false;  // a frame was looked at
    // The menu and counts of the last non-empty frame, kept so that the counts line is written
    // only when one of them changes.
    std::optional<std::pair<CheckMenu, Counts>> last;
};

CheckTally& tally() {
    static CheckTally record;
    return record;
}

// Writes whole runs onto the scratch; a write ending past it is not done.
struct ReplayPicture {
    std::vector<std::uint8_t> bytes;
    bool write(std::uint64_t offset, std::span<const std::uint8_t> run) {
        // Subtracting instead of adding keeps a huge offset from wrapping around. On a scratch of
        // 100 bytes, a run of 4 fits at 96, but at 97 only 3 bytes are left and it is refused.
        if (offset > bytes.size() || run.size() > bytes.size() - offset) return false;
        std::copy(run.begin(), run.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }
};

CheckProblem refused(std::string text) {
    return {Kind::Refused, std::move(text)};
}
// A game error may carry its code alone: then the code names it.
CheckProblem refused(const Error& error) {
    return refused(error.text.empty() ? "game error " + hex(error.code) : error.text);
}
CheckProblem problem(Kind kind) {
    return {kind, {}};
}

// The recorded work words are unsigned and the blit works on signed ones. scratch_of turns them
// back, so the result can be compared with the recorded words.
GlyphExtent extent_of(const gfx::Scratch& work) {
    return {static_cast<std::int32_t>(work.left_skip), static_cast<std::int32_t>(work.visible_w),
            static_cast<std::int32_t>(work.top_skip), static_cast<std::int32_t>(work.rows_left)};
}

gfx::Scratch scratch_of(const GlyphExtent& extent) {
    return {static_cast<std::uint32_t>(extent.skip_left), static_cast<std::uint32_t>(extent.drawn_width),
            static_cast<std::uint32_t>(extent.skip_top), static_cast<std::uint32_t>(extent.rows_drawn)};
}

// Builds each word with the lowest byte first, whatever the host's byte order: 11 22 33 44 in hex
// becomes 0x44332211. One to three bytes left at the end are dropped.
std::vector<std::uint32_t> palette_words(const Bytes& bytes) {
    std::vector<std::uint32_t> words(bytes.size() / 4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = std::uint32_t{bytes[4 * i]} | std::uint32_t{bytes[4 * i + 1]} << 8 |
                   std::uint32_t{bytes[4 * i + 2]} << 16 | std::uint32_t{bytes[4 * i + 3]} << 24;
    }
    return words;
}

// Draws the glyph again from the owner's glyph store with the recorded position, clip, palette and
// work words. Besides the pixels, it checks that the blit leaves the work words as they were
// recorded.
std::optional<CheckProblem> replay(const GlyphCommand& glyph, const FrameList& list, gfx::GfxOwner* owner,
                                   ReplayPicture& scratch) {
    if (!owner) return refused("a glyph table that is not loaded");
    Result<gfx::GlyphSource> source =
        gfx::glyph_record(owner->glyph_store, 0, glyph.table_address, glyph.glyph);
    if (!source) return refused(source.error());
    std::vector<std::uint32_t> words;
    if (glyph.palette_copy) {
        if (*glyph.palette_copy >= list.palette_copies.size()) return problem(Kind::NoPalette);
        words = palette_words(list.palette_copies[*glyph.palette_copy]);
    } else if (glyph.palette_flag != 0) {
        return problem(Kind::NoPalette);
    }
    // The lookup points into words, which therefore has to live until the blit is done.
    const gfx::PaletteLookup palette{words.data(), words.size() * 4};
    bool past = false;
    GlyphExtent work = extent_of(glyph.work_before);
    const gfx::ClipRect& clip = glyph.clip;
    const Status blitted =
        gfx::blit_glyph(gfx::source_span(*source), glyph.x, glyph.y, palette, glyph.palette_copy.has_value(),
                        gfx::BlitTarget{std::int64_t{glyph.format.stride}, glyph.format.bytes_per_pixel,
                                        glyph.format.bits_per_pixel},
                        gfx::GlyphClip{clip.left, clip.right, clip.top, clip.bottom}, work,
                        [&](std::uint64_t offset, std::span<const std::uint8_t> run) {
                            // The write stands on the right of |=, so it is tried for every run
                            // even after one has failed, and past remembers any failure.
                            past |= !scratch.write(offset, run);
                        });
    // The order decides which problem is reported: a refusal first, then a write past the canvas,
    // then differing work words.
    if (!blitted) return refused(blitted.error());
    if (past) return problem(Kind::PastCanvas);
    if (scratch_of(work) != glyph.work_after) return problem(Kind::ScratchDiffers);
    return std::nullopt;
}

// The pixel offsets of a shape as the rectangle drawing clips it.
Result<std::vector<std::uint32_t>> shape_offsets(const ShapeCommand& shape) {
    if (const auto* fill = std::get_if<FillShape>(&shape.shape)) {
        // Only the filled rectangle can refuse here; its error goes straight back to the caller.
        return ZELK_TRY(gfx::fill_rect_runs(*fill, shape.clip, shape.format)).pixel_offsets;
    }
    if (const auto* line = std::get_if<LineShape>(&shape.shape)) {
        return gfx::hline_runs(line->x, line->y, line->length, shape.clip, shape.format).pixel_offsets;
    }
    const auto& box = std::get<OutlineShape>(shape.shape);
    // The sides of the box are joined into one list. Should two sides share a pixel, it is written
    // twice in the same colour, which changes nothing.
    std::vector<std::uint32_t> offsets;
    for (const gfx::ClipRuns& side : gfx::box_runs(FillShape{box.x, box.y, box.width, box.height},
                                                   box.x_offset, box.y_offset, shape.clip, shape.format)) {
        offsets.insert(offsets.end(), side.pixel_offsets.begin(), side.pixel_offsets.end());
    }
    return offsets;
}

std::optional<CheckProblem> replay(const ShapeCommand& shape, const FrameList&, gfx::GfxOwner*,
                                   ReplayPicture& scratch) {
    Result<std::vector<std::uint32_t>> offsets = shape_offsets(shape);
    if (!offsets) return refused(offsets.error());
    for (const std::uint32_t offset : *offsets) {
        // Each offset is taken as a byte position, and the whole colour is written from there.
        if (!scratch.write(offset, shape.colour)) return problem(Kind::PastCanvas);
    }
    return std::nullopt;
}

std::optional<CheckProblem> replay(const PictureShownCommand& shown, const FrameList&, gfx::GfxOwner* owner,
                                   ReplayPicture& scratch) {
    if (!owner || shown.buffer < 1 || shown.buffer > 3) return problem(Kind::PictureChanged);
    gfx::PictureBuffer& slot = owner->buffers[shown.buffer - 1];
    // The command holds no pixels, only the buffer's number and write counter. Once the buffer has
    // been written again, its old picture can no longer be replayed.
    if (slot.generation.load() != shown.write_counter) return problem(Kind::PictureChanged);
    Result<gfx::HeldBuffer> held = gfx::hold_picture_buffer(*owner, shown.buffer);
    if (!held) return refused(held.error());
    const std::span<const std::uint8_t> bytes = held->bytes();
    for (std::uint64_t row = 0; row < shown.rows; ++row) {
        // Rows lie packed in the buffer but a stride apart on the canvas: with 1280 bytes a row
        // and a stride of 2048, row 2 is read at 2560 and written at 4096.
        const std::uint64_t from = row * shown.row_bytes;
        // A buffer too short for the row is reported in the same way as a write past the scratch.
        if (from > bytes.size() || shown.row_bytes > bytes.size() - from) return problem(Kind::PastCanvas);
        if (!scratch.write(row * shown.stride, bytes.subspan(from, shown.row_bytes))) {
            return problem(Kind::PastCanvas);
        }
    }
    return std::nullopt;
}

std::optional<CheckProblem> replay(const RowsWrittenCommand& rows, const FrameList&, gfx::GfxOwner*,
                                   ReplayPicture& scratch) {
    // The row size divides the byte count below, so 0 must not get through.
    if (rows.row_bytes == 0) panic("a rows-written command of the 2D list with rows of no bytes");
    const std::span<const std::uint8_t> bytes = rows.bytes;
    // Only whole rows are replayed: 10 bytes in rows of 4 make 2 rows, and the last 2 bytes are
    // left out.
    for (std::uint64_t row = 0; row < bytes.size() / rows.row_bytes; ++row) {
        if (!scratch.write(row * rows.stride, bytes.subspan(row * rows.row_bytes, rows.row_bytes))) {
            return problem(Kind::PastCanvas);
        }
    }
    return std::nullopt;
}

std::optional<CheckProblem> replay(const RowsClearedCommand& rows, const FrameList&, gfx::GfxOwner*,
                                   ReplayPicture& scratch) {
    const std::vector<std::uint8_t> zeros(rows.row_bytes, 0);
    for (std::uint64_t row = 0; row < rows.rows; ++row) {
        if (!scratch.write(row * rows.stride, zeros)) return problem(Kind::PastCanvas);
    }
    return std::nullopt;
}

// A check line, while the run's budget lasts.
void write_check_line(CheckTotals& totals, const std::string& line) {
    // The lines are counted in the totals, so resetting those gives the budget back. The regular
    // summary does not pass through here and is not limited by it.
    if (totals.lines >= check_line_budget) return;
    ++totals.lines;
    logfile::write_program_line(line);
}

}  // namespace

std::string debug_form(const Counts& counts) {
    return fmt::format(
        "Counts {{ glyphs: {}, sprites: {}, rects: {}, backgrounds: {}, images: {}, clears: {} }}",
        counts.glyphs, counts.sprites, counts.rects, counts.backgrounds, counts.images, counts.clears);
}

Counts count_commands(const std::vector<DrawRecord2d>& commands) {
    Counts counts;
    for (const DrawRecord2d& command : commands) {
        if (const auto* glyph = std::get_if<GlyphCommand>(&command)) {
            // A glyph with a copied palette counts as a glyph, one without as a sprite.
            ++(glyph->palette_copy ? counts.glyphs : counts.sprites);
        } else if (std::holds_alternative<ShapeCommand>(command)) {
            ++counts.rects;
        } else if (std::holds_alternative<PictureShownCommand>(command)) {
            ++counts.backgrounds;
        } else if (std::holds_alternative<RowsWrittenCommand>(command)) {
            ++counts.images;
        } else {
            // Whatever is not named above counts as a clear, so a new command type needs a branch
            // of its own before this one.
            ++counts.clears;
        }
    }
    return counts;
}

std::string debug_form(const CheckProblem& problem) {
    switch (problem.kind) {
        case Kind::Refused: {
            std::string quoted = "Refused(\"";
            for (char c : problem.refusal) {
                // Quotes and backslashes get a backslash in front, so the text a"b comes out as
                // Refused("a\"b").
                if (c == '"' || c == '\\') quoted.push_back('\\');
                quoted.push_back(c);
            }
            return quoted + "\")";
        }
        case Kind::PastCanvas:
            return "PastCanvas";
        case Kind::ScratchDiffers:
            return "ScratchDiffers";
        case Kind::PictureChanged:
            return "PictureChanged";
        case Kind::NoPalette:
            return "NoPalette";
    }
    // Reached only by a kind outside the cases above.
    return "PastCanvas";
}

std::string menu_form(const CheckMenu& menu) {
    return menu ? fmt::format("Some({})", *menu) : std::string("None");
}

std::variant<std::vector<std::uint8_t>, ReplayStop> replay_commands(const FrameList& list,
                                                                    gfx::GfxOwner* owner) {
    // The scratch is as long as the canvas, which lets the comparison use one index for both. With
    // an empty canvas, any write of at least one byte is a problem.
    ReplayPicture scratch{std::vector<std::uint8_t>(list.canvas.size(), scratch_fill)};
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        // The overload is chosen by the command's type, which is why all replays take the same
        // arguments even where they ignore some. A new command type does not compile until a
        // replay accepts it.
        std::optional<CheckProblem> stop = std::visit(
            [&](const auto& command) { return replay(command, list, owner, scratch); }, list.commands[i]);
        if (stop) return ReplayStop{i, std::move(*stop)};
    }
    // The bytes are a member going into a variant, so without the move they would be copied.
    return std::move(scratch.bytes);
}

// The owner may be null; a glyph or picture command then stops the replay with a problem.
void check_2d_list(const CheckMenu& menu, gfx::GfxOwner* owner) {
    check_frame_list(take_frame_list(), menu, owner);
}

void check_frame_list(const FrameList& list, const CheckMenu& menu, gfx::GfxOwner* owner) {
    CheckTally& record = tally();
    // Held to the end, through the replay and the log lines, so the lines and totals of two checks
    // do not mix.
    std::lock_guard hold(record.lock);
    CheckTotals& totals = record.totals;
    if (!record.looked_at) {
        totals = {};
        record.looked_at = true;
    }
    ++totals.frames;
    totals.commands += list.commands.size();
    // A frame with neither commands nor canvas is counted but goes no further, not even to the
    // summary.
    if (list.commands.empty() && list.canvas.empty()) return;
    const Counts counts = count_commands(list.commands);
    if (!record.last || record.last->first != menu || record.last->second != counts) {
        write_check_line(totals, fmt::format("2d check: menu {} frame {}: {}", menu_form(menu), totals.frames,
                                             debug_form(counts)));
        record.last = {menu, counts};
    }
    const auto replayed = replay_commands(list, owner);
    // The command number counts from 0 beside a total that counts from 1, so "command 4 of 5" is
    // the last one.
    if (const auto* stop = std::get_if<ReplayStop>(&replayed)) {
        ++totals.problems;
        write_check_line(totals,
                         fmt::format("2d check: MISMATCH menu {}: command {} of {}: {}", menu_form(menu),
                                     stop->command, list.commands.size(), debug_form(stop->problem)));
    }
    // Tested apart from the replay, so one frame can add two problems.
    if (list.missed) {
        ++totals.problems;
        write_check_line(totals,
                         fmt::format("2d check: MISMATCH menu {}: a write past the screen", menu_form(menu)));
    }
    const auto* scratch = std::get_if<std::vector<std::uint8_t>>(&replayed);
    if (scratch && !list.canvas.empty()) {
        std::uint64_t differ = 0;
        std::optional<std::size_t> first;
        for (std::size_t i = 0; i < scratch->size(); ++i) {
            if ((*scratch)[i] == list.canvas[i]) continue;
            ++differ;
            if (!first) first = i;
        }
        if (differ != 0) {
            // Adds one for the frame, however many bytes differ.
            ++totals.frames_differ;
            write_check_line(totals,
                             fmt::format("2d check: MISMATCH menu {}: {} bytes differ, first at byte {}; {}",
                                         menu_form(menu), differ, *first, debug_form(counts)));
        }
    }
    if (totals.frames % check_summary_every == 0) {
        logfile::write_program_line(
            fmt::format("2d check: {} frames, {} commands, {} frames differ, {} problems", totals.frames,
                        totals.commands, totals.frames_differ, totals.problems));
    }
}

CheckTotals check_totals() {
    std::lock_guard hold(tally().lock);
    return tally().totals;
}

// Forgetting the last counts as well makes the next non-empty frame write its counts line again.
void forget_check_tally() {
    std::lock_guard hold(tally().lock);
    tally().totals = {};
    tally().looked_at = false;
    tally().last.reset();
}

}  // namespace zelk::shell
