/*
 * Keeps one process-wide pending background, which setters replace and a backend takes out, so a
 * later set overwrites an untaken one. The pending value is a slot number, a shared picture or a
 * copy of bytes. take_background compares it with the caller's BackgroundState and hands over
 * pixels when the picture is new or the caller forces it. Freeing a slot turns a pending reference
 * to it into kept bytes before the buffer goes. The rescaled path resets the screen's locked
 * pixels and row flags first, then sets its picture.
 */
#include "render/background/pending_background.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <variant>

#include "draw_calls/frame_record/owner_record.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "render/frame_flags.hpp"
#include "render/gl_feed/written_lists.hpp"
#include "render/locked_cell.hpp"

namespace zelk::render::background {
namespace {

// Refers to a slot without owning its pixels; they are read only at the take, which is why
// keep_picture must step in when the slot is freed earlier.
struct SlotPicture {
    std::uint32_t slot = 0;
    std::uint64_t identity = 0;
};
struct KeptBytes {
    std::vector<std::uint8_t> bytes;
};
using Pending = std::variant<std::monostate, SlotPicture, KeptBytes, SharedPicture>;

LockedCell<Pending>& cell() {
    static LockedCell<Pending> c("the pending background");
    return c;
}

// The plain `auto` return type yields a value, so a step that returns a reference still gives its
// caller a copy.
template <typename Step>
auto with_pending(Step step) {
    return cell().with(step);
}

std::atomic<std::uint64_t>& picture_counter() {
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}

Error take_error(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Copies the first screen_bytes of picture buffer slot s under its lock.
Result<std::vector<std::uint8_t>> copy_slot(std::uint32_t slot, std::uint64_t screen_bytes) {
    if (slot < 1 || slot > 3) return take_error(gfx::no_picture_buffer);
    gfx::GfxOwner& owner = *draw_calls::handles::platform_handles().frame;
    gfx::PictureBuffer& buffer = owner.buffers[slot - 1];
    // A thread already holding this buffer's lock is refused here rather than locking it a second
    // time.
    if (buffer.lock.held_here()) return take_error(gfx::reached_again);
    std::lock_guard guard(buffer.lock);
    if (!buffer.bytes) return take_error(buffer.missing);
    if (buffer.bytes->size() < screen_bytes) return take_error(smaller_than_screen);
    return std::vector<std::uint8_t>(buffer.bytes->begin(), buffer.bytes->begin() + static_cast<std::ptrdiff_t>(screen_bytes));
}

}  // namespace

std::uint64_t next_picture_number() {
    return picture_counter().fetch_add(1) + 1;
}

std::atomic<bool>& background_set() {
    static std::atomic<bool> flag{false};
    return flag;
}

// The state changes only on a New result, so a refusal leaves it describing the last picture
// handed over.
Result<TakeResult> take_background(BackgroundState& state, std::uint64_t screen_bytes, bool force) {
    // Emptied before any check, so a refused take also leaves nothing pending. The cell is left
    // before copy_slot locks a buffer: free_picture_slot enters the cell while holding a buffer's
    // lock, and nesting the two in the opposite order here could deadlock.
    Pending taken = with_pending([](Pending& p) { return std::exchange(p, Pending{}); });
    if (std::holds_alternative<std::monostate>(taken)) return TakeResult{};
    if (auto* kept = std::get_if<KeptBytes>(&taken)) {
        auto picture = std::make_shared<const std::vector<std::uint8_t>>(std::move(kept->bytes));
        if (picture->size() < screen_bytes) return take_error(smaller_than_screen);
        // Kind 2 matches neither comparison below, so the next slot or shared picture taken counts
        // as New.
        state = {2, picture->size(), 0};
        return TakeResult{Change::New, std::move(picture), screen_bytes};
    }
    if (auto* shared = std::get_if<SharedPicture>(&taken)) {
        const bool shown = state.kind == 1 && state.identity == shared->number;
        // An unforced repeat returns no pixels and skips the size check.
        if (shown && !force) return TakeResult{Change::Same, nullptr, 0};
        if (!shared->bytes || shared->bytes->size() < screen_bytes) return take_error(smaller_than_screen);
        if (shown) return TakeResult{Change::Same, shared->bytes, screen_bytes};
        state = {1, shared->number, shared->number};
        return TakeResult{Change::New, shared->bytes, screen_bytes};
    }
    const SlotPicture slot = std::get<SlotPicture>(taken);
    // Both slot and identity must match: with state {0, 2, 7}, slot 2 with identity 7 is
    // unchanged, while slot 2 with identity 8 is New.
    const bool changed = !(state.kind == 0 && state.value == slot.slot && state.identity == slot.identity);
    if (!changed && !force) return TakeResult{Change::Same, nullptr, 0};
    auto copy = copy_slot(slot.slot, screen_bytes);
    if (!copy) return std::move(copy).error();
    auto picture = std::make_shared<const std::vector<std::uint8_t>>(std::move(*copy));
    if (!changed) return TakeResult{Change::Same, std::move(picture), screen_bytes};
    state = {0, slot.slot, slot.identity};
    return TakeResult{Change::New, std::move(picture), screen_bytes};
}

void set_pending_slot(std::uint32_t slot, std::uint64_t identity) {
    with_pending([&](Pending& p) { p = SlotPicture{slot, identity}; });
    // Raised after the pending value is stored, so whoever sees the flag does not run ahead of the
    // picture.
    background_set().store(true);
}

void set_pending_picture(const SharedPicture& picture) {
    with_pending([&](Pending& p) { p = picture; });
    background_set().store(true);
}

// A different slot, a shared picture or bytes already kept stay as they are. The bytes are copied
// because the caller releases its buffer right afterwards.
void keep_picture(std::uint32_t slot, std::span<const std::uint8_t> bytes) {
    with_pending([&](Pending& p) {
        const auto* s = std::get_if<SlotPicture>(&p);
        if (s && s->slot == slot) p = KeptBytes{std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    });
}

void drop_pending() {
    with_pending([](Pending& p) { p = Pending{}; });
}

bool pending_set() {
    return with_pending([](Pending& p) { return !std::holds_alternative<std::monostate>(p); });
}

void reset_surface_for_background(std::uint32_t pixels_key, std::uint32_t pitch) {
    // Read once, before the store below sets it, since both the discard and the fill decision
    // depend on the earlier value.
    const bool in_flight = frame_in_flight().load();
    if (in_flight) gl_feed::discard_written();
    const gfx::SharedPixels pixels = gfx::find_locked_pixels(pixels_key);
    const bool any_flagged =
        pixels && pixels->dirty_rows &&
        std::any_of(pixels->dirty_rows->begin(), pixels->dirty_rows->end(), [](std::uint8_t f) { return f != 0; });
    // With a frame in flight, pixels without row flags count as unflagged and are not filled; with
    // none in flight, the fill happens regardless of flags.
    if (pixels && !(in_flight && !any_flagged)) {
        // The smaller of the two byte lengths bounds the fill, and the division drops a trailing
        // part of a word: 4,098 bytes give 1,024 words.
        const std::size_t words = std::min(pixels->length, pixels->memory_length()) / 4;
        std::fill_n(pixels->words.begin(), words, wash::untouched_pixel);
        (void)wash::take_row_flags(pixels_key, pitch);
    }
    frame_in_flight().store(true);
    recompute_quads_to_hardware();
}

bool show_rescaled(std::uint32_t held_width, std::uint32_t held_height, const SharedPicture& picture,
                   const ScreenDescription& screen) {
    if (screen.width != held_width || screen.height != held_height) return false;
    if (frame_flags().hardware_3d.load() == 0) return false;
    if (screen.bits != 32 || screen.pitch != screen.width * 4) return false;
    const gfx::SharedPixels pixels = gfx::find_locked_pixels(screen.pixels_key);
    if (!pixels || !pixels->dirty_rows || pixels->row_size != screen.pitch) return false;
    // Widened to 64 bits so that height times pitch cannot wrap; a 640 x 480 screen with pitch
    // 2,560 needs 1,228,800 bytes.
    if (!picture.bytes || picture.bytes->size() < std::uint64_t{screen.height} * screen.pitch) return false;
    // Every check stands above this call because the reset cannot be undone by a later `return
    // false`.
    reset_surface_for_background(screen.pixels_key, screen.pitch);
    set_pending_picture(picture);
    return true;
}

}  // namespace zelk::render::background

namespace zelk::render {

void free_picture_slot(gfx::GfxOwner& owner, std::uint32_t slot) {
    if (slot < 1 || slot > owner.buffers.size()) return;
    gfx::PictureBuffer& buffer = owner.buffers[slot - 1];
    // A caller may already hold the buffer's lock; then it is neither taken nor released here.
    const bool here = buffer.lock.held_here();
    if (!here) buffer.lock.lock();
    // Must precede the reset below, as the span passed on points into these bytes. The release
    // count grows even when the slot was empty.
    if (buffer.bytes) background::keep_picture(slot, *buffer.bytes);
    buffer.releases.fetch_add(1);
    buffer.bytes.reset();
    if (!here) buffer.lock.unlock();
}

}  // namespace zelk::render

namespace zelk::render::wash {

std::optional<std::vector<std::uint8_t>> take_row_flags(std::uint32_t pixels_key, std::uint32_t pitch) {
    const gfx::SharedPixels pixels = gfx::find_locked_pixels(pixels_key);
    if (!pixels || !pixels->dirty_rows || pixels->row_size != pitch) return std::nullopt;
    std::vector<std::uint8_t> flags(pixels->dirty_rows->size());
    // Reads and clears each flag in one step; any nonzero value is reported as 1, so flags 0, 4, 1
    // return as 0, 1, 1.
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = std::exchange((*pixels->dirty_rows)[i], 0) != 0 ? 1 : 0;
    return flags;
}

}  // namespace zelk::render::wash
