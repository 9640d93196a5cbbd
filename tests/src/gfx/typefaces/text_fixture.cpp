/*
 * Builds a small font from rows of characters, loads it into the glyph store of a graphics owner
 * and prepares a surface for text to be drawn on. A scene starts with the font alone; a test then
 * calls screen for 32-bit pixels or picture for an 8-bit buffer, and reads the result with
 * screen_word or picture_art. Both set up the same lock, so the later call replaces the earlier
 * one.
 */
#include "text_fixture.hpp"

#include <cstring>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "render/quads/switches.hpp"

namespace zelk::test {

namespace {

// Takes 0 to 9 and capital A to F only; A gives 10.
std::uint8_t hex_value(char c) {
    return static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10);
}

// A surface lock of the size and depth with the clip over all of it; the caller names what it locks.
gfx::SurfaceLock& lock_whole(gfx::GfxOwner& owner, std::uint32_t width, std::uint32_t height,
                             std::uint32_t bits) {
    gfx::SurfaceLock& lock = owner.surface.lock;
    // Clearing first drops the handles and picture fields left by an earlier surface, so callers
    // must set theirs after this returns.
    lock = {};
    lock.width = width;
    lock.height = height;
    lock.bits = bits;
    lock.bytes_per_pixel = bits / 8;
    lock.pitch = lock.stride = width * lock.bytes_per_pixel;
    lock.pitch_dwords = lock.pitch / 4;
    gfx::clip_to_whole_surface(owner.surface);
    return lock;
}

}  // namespace

// Writes a four-byte header, then for each row its runs of inked columns: run length, gap since
// the last run, colours. The row "1.1" becomes 1 0 1, 1 1 1 and a closing 0. Trailing dots write
// nothing.
std::vector<std::uint8_t> glyph_record_bytes(const GlyphArt& art) {
    std::size_t width = 0;
    for (const auto& row : art.rows) width = std::max(width, row.size());
    // A width of 0 or more overrides the widest row, as for I, which has one inked column but
    // counts as 3 wide.
    if (art.width >= 0) width = static_cast<std::size_t>(art.width);
    std::vector<std::uint8_t> bytes{art.xo, art.yo, static_cast<std::uint8_t>(width),
                                    static_cast<std::uint8_t>(art.rows.size())};
    for (const auto& row : art.rows) {
        std::size_t at = 0, end = 0;
        while (true) {
            while (at < row.size() && row[at] == '.') ++at;
            if (at >= row.size()) break;
            std::size_t run = at;
            while (run < row.size() && row[run] != '.') ++run;
            bytes.push_back(static_cast<std::uint8_t>(run - at));
            bytes.push_back(static_cast<std::uint8_t>(at - end));
            for (std::size_t i = at; i < run; ++i) bytes.push_back(hex_value(row[i]));
            end = run;
            at = run;
        }
        // A run is at least one column long, so a 0 in the place of a run length can only end the
        // row.
        bytes.push_back(0);
    }
    return bytes;
}

// The table opens with one 4-byte offset per glyph, counted from the start of the table, and the
// records follow in glyph order.
std::vector<std::uint8_t> font_table(const std::map<std::uint32_t, GlyphArt>& glyphs) {
    std::vector<std::uint8_t> bytes(4 * font_glyphs);
    // An x offset of 3 with no width and no rows: the pen moves on but no pixel is drawn.
    const std::vector<std::uint8_t> space{3, 0, 0, 0};
    const GlyphArt mark{{"77"}};
    for (std::uint32_t n = 0; n < font_glyphs; ++n) {
        const auto offset = static_cast<std::uint32_t>(bytes.size());
        // The offset is stored before the record is appended, while the size still equals the
        // record's start. The data pointer is taken anew each round because the insert may move
        // the bytes.
        std::memcpy(bytes.data() + 4 * n, &offset, 4);
        std::vector<std::uint8_t> record;
        if (const auto found = glyphs.find(n); found != glyphs.end())
            record = glyph_record_bytes(found->second);
        else if (n == 0)
            record = space;
        else
            record = glyph_record_bytes(mark);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

std::map<std::uint32_t, GlyphArt> test_glyphs() {
    const auto at = [](char c) { return static_cast<std::uint32_t>(c - font_first); };
    return {
        {at('A'), {{".1.", "1.1", "111", "1.1", "1.1"}}}, {at('B'), {{"22.", "2.2", "22.", "2.2", "22."}}},
        {at('C'), {{".33", "3..", "3..", "3..", ".33"}}}, {at('H'), {{"4.4", "4.4", "444", "4.4", "4.4"}}},
        {at('I'), {{"5", "5", "5", "5", "5"}, 1, 0, 3}},  // drawn one column in, 3 wide
        {61, {{"9999", "9..9", "9..9", "9..9", "9999"}}},
    };
}

TextScene::TextScene() {
    gfx::draw2d::set_switches({false, false, false});
    table = add_font(font_table(test_glyphs()));
}

TextScene::~TextScene() {
    // The registration is made outside the scene, so it is undone here, and only if screen was
    // called.
    if (pixels) gfx::register_locked_pixels(gfx::screen_pixels_handle, nullptr);
}

void TextScene::screen(std::uint32_t width, std::uint32_t height) {
    pixels = std::make_shared<gfx::LockedPixels>(
        pool::pool_bytes_of(std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0), width * 4));
    gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
    gfx::SurfaceLock& lock = lock_whole(*owner, width, height, 32);
    // Set after lock_whole, which clears the lock.
    lock.pixel_handle = gfx::screen_layout_handle;
    lock.pixels_handle = gfx::screen_pixels_handle;
}

std::uint32_t TextScene::screen_word(std::uint32_t x, std::uint32_t y) const {
    const auto bytes =
        pool::read_lent_bytes(*pixels, (y * owner->surface.lock.width + x) * 4, 4, "test").value();
    // Puts the word together from its lowest byte up. The top byte is widened to unsigned first,
    // since shifting it by 24 as an int could reach the sign bit.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
}

std::uint32_t TextScene::add_palette(const std::vector<std::uint32_t>& words) {
    const std::uint32_t address = gfx::hold_palette(owner->glyph_store, list).value();
    std::vector<std::uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    if (!gfx::write_glyph_source(owner->glyph_store, address, 0, bytes).ok()) std::abort();
    return address;
}

std::uint32_t TextScene::add_font(const std::vector<std::uint8_t>& bytes) {
    const std::uint32_t handle = gfx::hold_glyph_table(owner->glyph_store, list).value();
    if (!gfx::write_glyph_source(owner->glyph_store, handle, 0, bytes).ok()) std::abort();
    // Every typeface is switched to the new font and loses its flags, so a test sets kerning or
    // the overflow stop after this call.
    for (auto& face : owner->glyph_store.typefaces) {
        face.glyph_table = handle;
        face.first_char = font_first;
        face.last_char = font_last;
        face.flags = 0;
    }
    return handle;
}

void TextScene::picture(std::uint32_t width, std::uint32_t height) {
    owner->buffers[0].bytes = std::vector<std::uint8_t>(std::size_t{width} * height, 0);
    gfx::SurfaceLock& lock = lock_whole(*owner, width, height, 8);
    lock.picture_buffer_flag = 1;
    // Number 1 goes with buffers[0], the buffer filled above.
    lock.picture_buffer_number = 1;
}

std::vector<std::string> TextScene::picture_art() const {
    const auto& lock = owner->surface.lock;
    const auto& bytes = *owner->buffers[0].bytes;
    std::vector<std::string> rows;
    for (std::uint32_t y = 0; y < lock.height; ++y) {
        std::string row;
        for (std::uint32_t x = 0; x < lock.width; ++x) {
            const std::uint8_t v = bytes[std::size_t{y} * lock.pitch + x];
            // Only 0 becomes a dot. Other values show their low four bits, so 16 appears as 0 and
            // still differs from blank.
            row.push_back(v == 0 ? '.' : "0123456789ABCDEF"[v & 15]);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace zelk::test
