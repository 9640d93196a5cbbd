/*
 * Turns a texture's mask and picture files into pixels in the owner's picture buffer, then into
 * the rows of its level surfaces. The mask is loaded first: both loads fill the buffer from its
 * start, so load_mask_picture moves the mask up to 0x40000 before the picture loads below it.
 * prepare_texture_pixels then combines the two, texture_level_shift tells how many halvings bring
 * the picture to the record's size, and write_texture_levels halves the buffer in place, writing a
 * level after each step.
 */
#include "gfx/textures/texture_picture_steps.hpp"

#include <algorithm>
#include <cstring>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/pictures/load_picture.hpp"
#include "gfx/scaling/scaled_region.hpp"
#include "gfx/textures/upload_texture_picture.hpp"

namespace zelk::gfx {
namespace {

constexpr std::uint32_t texture_room = 256;
constexpr std::uint32_t most_masked_pixels = 65536;
constexpr std::uint32_t level_lock_code = 0x80218772;
constexpr std::uint32_t kind_bytes_code = 0x80A18775;

// Sets kind even when it returns false, so callers use it only after true. 0xCC000003 gives kind
// 3; 0xCC000005 and 0, a record with no format, are refused.
bool kind_of(std::uint32_t format, std::uint32_t& kind) {
    kind = format - texture_kind_base;
    return format >= texture_kind_base && kind < texture_kind_count;
}

// Only exact sizes match: with the default table 128 gives level 1, while 100 or 512 gives
// nothing.
std::optional<std::uint32_t> level_of(const TextureFields& fields, std::uint32_t size) {
    for (const SizeLevel& entry : fields.size_levels) {
        if (entry.size == size) return entry.level;
    }
    return std::nullopt;
}

// Writes one level's rows from the picture buffer into the locked level surface. The rows are
// converted straight from the held buffer, not from a copy of the whole picture.
Status write_level(GfxOwner& owner, const TextureLayout& kind, std::uint32_t buffer, PictureSize size,
                   const TextureLockResult& lock) {
    const std::size_t row_colours = std::size_t{size.width} * 4;
    const HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, buffer));
    // The level's pixels lie at the buffer's start, where halve_buffer_picture left them.
    const std::span<const std::uint8_t> colours = ZELK_TRY(held_bytes(held, 0, row_colours * size.height));
    if (kind.bytes_per_pixel != 2 && kind.bytes_per_pixel != 4) return game_error(kind_bytes_code);
    SurfaceLock level;
    level.height = size.height;
    level.stride = lock.stride;
    level.bits = kind.bytes_per_pixel * 8;
    level.pixels_handle = lock.pixels_handle;
    const SurfaceView view = surface_view_of(level);
    const bool sixteen = kind.bytes_per_pixel == 2;
    // One row serves the whole level; 64 pixels of a two-byte kind turn 256 bytes of picture into
    // 128 here.
    std::vector<std::uint8_t> row(std::size_t{size.width} * kind.bytes_per_pixel);
    for (std::size_t y = 0; y < size.height; ++y) {
        const auto from = colours.subspan(y * row_colours, row_colours);
        const RowRemainder remainder =
            ZELK_TRY(convert_pixel_row(from, row, size.width, kind.layout, sixteen));
        // A row that gives no remainder leaves the last one kept in the owner.
        if (remainder) owner.surface.known_layouts.remainder = *remainder;
        ZELK_TRY(write_surface_row(view, static_cast<std::uint32_t>(y), 0, row, "a texture's row"));
    }
    return ok();
}

}  // namespace

Result<TexturePicture> load_texture_picture(PathSource& path, GfxOwner& owner) {
    const std::uint32_t current = owner.picture_buffer;
    // Buffer handles count from 1 and 0 means none, so a handle equal to the buffer count is still
    // valid.
    if (current == 0 || current > owner.buffers.size())
        return Error::bad_input(std::string(no_picture_buffer));
    // load_picture gets its room through the owner, so these fields are set before the call.
    owner.room_width = texture_room;
    owner.room_height = texture_room;
    owner.pitch_code = -3;
    {
        HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, current));
        if (held.bytes().size() < texture_room_bytes) {
            return Error::bad_input("a picture buffer shorter than a texture");
        }
        // Only the first 0x40000 bytes are filled, so a mask already moved above them survives the
        // picture's load.
        std::fill_n(held.for_writing().begin(), texture_room_bytes, 0xFF);
    }
    const LoadResult loaded = ZELK_TRY(load_picture(path, owner));
    if (loaded == LoadResult::Loaded)
        return TexturePicture{owner.picture.buffer, owner.picture.width, owner.picture.height, false};
    return TexturePicture{current, texture_room, texture_room, true};
}

// Call this before loading the picture, whose pixels the mask's load would overwrite. A mark other
// than 1 leaves the buffer untouched.
Status load_mask_picture(PoolTexture& record, PathSource& path, GfxOwner& owner) {
    if (record.mask_mark != 1) return ok();
    const TexturePicture mask = ZELK_TRY(load_texture_picture(path, owner));
    if (mask.not_loaded) {
        // With the mark cleared, prepare_texture_pixels goes by the colour keys instead of reading
        // a mask that never came.
        record.mask_mark = 0;
        return ok();
    }
    HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, mask.buffer));
    const std::size_t length = std::size_t{mask.width} * mask.height * 4;
    // A full 256 x 256 mask takes 0x40000 bytes, so the buffer needs 0x80000 in all.
    if (held.bytes().size() < length + texture_room_bytes) {
        return Error::bad_input("a second texture picture past the picture buffer");
    }
    const auto bytes = held.for_writing();
    // A mask of more than 0x40000 bytes would overlap its own target, which memmove allows and
    // memcpy does not.
    std::memmove(bytes.data() + texture_room_bytes, bytes.data(), length);
    return ok();
}

Status prepare_texture_pixels(const PoolTexture& record, std::uint32_t buffer, std::uint32_t width,
                              std::uint32_t height, GfxOwner& owner) {
    // Multiplied in 64 bits, so large sizes cannot wrap round and slip past the checks below.
    const std::uint64_t p = std::uint64_t{width} * height;
    const bool masked = record.mask_mark == 1;
    if (p == 0) return Error::bad_input("a picture of no pixels");
    // 65536 pixels of four bytes end exactly at 0x40000; one more would run into the mask.
    if (p > most_masked_pixels && masked) return Error::bad_input("more pixels than the kept picture's room");
    std::uint32_t kind = 0;
    if (!kind_of(record.format, kind)) return Error::bad_input(std::string(format_names_none));
    const std::uint32_t replacement = smallest_colour(owner.surface.texture_layouts[kind].layout);
    {
        HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, buffer));
        const std::size_t length = static_cast<std::size_t>(p) * 4;
        if (held.bytes().size() < length + (masked ? texture_room_bytes : 0)) {
            return Error::bad_input("a read past the picture buffer");
        }
        const auto bytes = held.for_writing();
        const auto pixels = bytes.first(length);
        if (masked) {
            mask_texture_pixels(pixels, bytes.subspan(texture_room_bytes, length));
        } else {
            key_texture_pixels(pixels, replacement);
        }
    }
    TextureFields& fields = owner.textures;
    // The tone comes after keying, so the keys are matched against the file's own colours. At 256
    // for both values it would change nothing, and the ramp keeps its earlier content.
    if (fields.tone_on != 0 && (fields.brightness != 256 || fields.saturation != 256)) {
        fields.ramp =
            ZELK_TRY(tone_picture_buffer(owner, buffer, static_cast<std::uint32_t>(p), replacement,
                                         fields.brightness, static_cast<std::int32_t>(fields.saturation)));
    }
    return ok();
}

// A 256 x 128 picture for a 64 x 32 record has levels 0 and 1 against 2 and 3, so both directions
// give 2. A 256 x 256 picture for a 128 x 64 record gives 1 and 2 and fails with codes.unequal.
// The look-ups run in order, and the first size not in the table decides the code.
Result<std::uint32_t> texture_level_shift(const PoolTexture& record, std::uint32_t width,
                                          std::uint32_t height, const LevelShiftCodes& codes,
                                          const TextureFields& fields) {
    const auto picture_width = level_of(fields, width);
    if (!picture_width) return game_error(codes.picture_width);
    const auto record_width = level_of(fields, record.width);
    if (!record_width) return game_error(codes.record_width);
    const auto picture_height = level_of(fields, height);
    if (!picture_height) return game_error(codes.picture_height);
    const auto record_height = level_of(fields, record.height);
    if (!record_height) return game_error(codes.record_height);
    // The difference is signed so that a picture smaller than the record gives 0 rather than a
    // huge shift: 64 for a record of 128 is 1 - 2 = -1, taken as 0.
    const auto across =
        static_cast<std::uint32_t>(std::max<std::int64_t>(std::int64_t{*record_width} - *picture_width, 0));
    const auto down =
        static_cast<std::uint32_t>(std::max<std::int64_t>(std::int64_t{*record_height} - *picture_height, 0));
    if (across != down) return game_error(codes.unequal);
    return across;
}

Result<PictureSize> halve_buffer_picture(GfxOwner& owner, std::uint32_t buffer, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t halvings) {
    if (halvings == 0) return PictureSize{width, height};
    const auto pixels = ZELK_TRY(read_picture_buffer(owner, buffer, 0, std::size_t{width} * height * 4));
    const HalvedPicture halved = ZELK_TRY(halve_texture_picture(pixels, width, height, halvings));
    // Bytes past the smaller picture keep their old content, so the caller must go on with the
    // returned size.
    ZELK_TRY(write_picture_buffer(owner, buffer, 0, halved.pixels));
    return PictureSize{halved.width, halved.height};
}

Status write_texture_levels(GfxOwner& owner, const PoolTexture& record, const TexturePicture& picture,
                            std::uint32_t halvings) {
    // A level count of 0 is treated as one level, here and in the loop.
    const std::uint32_t last = record.level_count == 0 ? 0 : record.level_count - 1;
    const std::uint32_t total = last + halvings;
    // The test for 31 comes first because shifting a 32-bit value by 32 or more is undefined. A
    // height of 32 with one halving and five levels gives 32 >> 5 = 1 and passes; a sixth level
    // would give 0.
    if (total > 31 || (picture.width >> total) == 0 || (picture.height >> total) == 0) {
        return Error::bad_input(std::string(halves_to_nothing));
    }
    std::uint32_t kind = 0;
    if (!kind_of(record.format, kind)) return Error::bad_input(std::string(format_names_none));
    const TextureLayout layout = owner.surface.texture_layouts[kind];
    PictureSize size{picture.width, picture.height};
    for (std::uint32_t level = 0; level < std::max<std::uint32_t>(record.level_count, 1); ++level) {
        // Each level is made from the one before it, so they must be written in rising order. A
        // 256 x 256 picture with one halving and three levels gives 128, 64 and 32.
        size = ZELK_TRY(
            halve_buffer_picture(owner, picture.buffer, size.width, size.height, level == 0 ? halvings : 1));
        const std::uint32_t surface = record.levels[level];
        // Fills the lock result that write_level reads. A failure here leaves the levels already
        // written as they are.
        if (!draw_calls::texture_store::prepare_level(surface, owner.textures.lock_result)) {
            if (owner.surface.texture_flag != 0) return game_error(level_lock_code);
            return Error::bad_input("DirectDraw failed and the original's stack goes astray");
        }
        ZELK_TRY(write_level(owner, layout, picture.buffer, size, owner.textures.lock_result));
    }
    return ok();
}

}  // namespace zelk::gfx
