/*
 * Finds the bytes a text place names, copies them out of their store, and draws or measures the
 * copy. Kinds 3 and 4 are resolved separately, the others by the public lookup, which adds the
 * mark text to marked driver names. The shared-text drawing first writes its text into the first
 * shared buffer and then takes the same path as any other place.
 */
#include "gfx/typefaces/typefaces_places.hpp"

#include "fatal/refuse.hpp"
#include "strings/language_text.hpp"

namespace zelk::gfx {

namespace {

// From the start to the end of the store, stopping after the first 0 unless whole.
std::vector<std::uint8_t> read_from(const Place& store, std::uint64_t start, bool up_to_end = false) {
    std::vector<std::uint8_t> out;
    if (store.object == nullptr) return out;
    const std::size_t end = store.ops->len(store.object);
    // The start is compared in 64 bits before it is narrowed, so one at or past the end gives an
    // empty text.
    for (std::uint64_t i = start; i < end; ++i) {
        out.push_back(store.ops->read_byte(store.object, static_cast<std::size_t>(i)));
        // The 0 is already in the output when the loop stops. An entry's 32 bytes are no limit: a
        // name without a 0 runs on into the next entry.
        if (out.back() == 0 && !up_to_end) break;
    }
    return out;
}

std::string mark_text(const TextContext& context) {
    if (context.texts) {
        if (auto text = string_table::id_text_to_buffer(*context.texts, driver_mark_text)) {
            // The ending 0 is dropped because the mark goes inside a name that has its own.
            if (!text->empty() && text->back() == '\0') text->pop_back();
            return *text;
        }
        // A failed lookup gives an empty mark rather than an error; a marked name then gains only
        // the blank.
        return {};
    }
    return language::added_text_of(nullptr, driver_mark_text);
}

// Nothing when the name is not marked, else a blank and the mark text.
std::string driver_name_suffix(const TextContext& context, std::uint32_t n) {
    if (n >= driver_name_count)
        fatal::refuse("plain_buffer::driver_name_suffix", "a driver name past the 120th");
    const Place& marks = context.name_marks;
    // A missing store, one too short to hold byte n, or a value other than 1 all count as not
    // marked.
    if (marks.object == nullptr || n >= marks.ops->len(marks.object) || marks.ops->read_byte(marks.object, n) != 1)
        return {};
    return " " + mark_text(context);
}

std::uint32_t style_slot(std::uint32_t style) {
    switch (style) {
        case 1:
            return 15;
        case 2:
            return 16;
        case 3:
            return 12;
        case 4:
            return 13;
        default:
            return 2;
    }
}

std::vector<std::uint8_t> place_text(const TextPlace& place, TextContext& context) {
    // The names record is taken whole, zeros included, since it holds more than one name.
    if (place.kind == 3) return read_from(context.names_record, place.offset, true);
    if (place.kind == 4) {
        // The length is capped before it is used as an index: a length of 80 gives the 64 bytes
        // held and then a 0, 65 in all.
        const std::size_t length = std::min<std::uint64_t>(place.length, inline_place_bytes);
        std::vector<std::uint8_t> text(place.text.begin(),
                                       place.text.begin() + static_cast<std::ptrdiff_t>(length));
        text.push_back(0);
        return text;
    }
    return text_of_place(place, context);
}

}  // namespace

std::vector<std::uint8_t> text_of_place(const TextPlace& place, TextContext& context) {
    // Widened before multiplying, as 32 bits would wrap: entry 3 starts at byte 96, and entry
    // 0x08000000 at 0x100000000 rather than 0.
    const std::uint64_t entry_start = std::uint64_t{place.entry} * place_entry_bytes;
    switch (place.kind) {
        case 0: {
            if (place.sub_kind == 0) return read_from(context.slot_names, entry_start);
            if (place.sub_kind == 1) return read_from(context.names_table, entry_start);
            std::vector<std::uint8_t> name = read_from(context.driver_names, entry_start);
            // Only a name that ended with its 0 can take the suffix, which goes in just before
            // that 0 so the layout reads both as one text. An empty or unended name skips the mark
            // check, and with it the refusal of numbers from 120 up.
            if (!name.empty() && name.back() == 0) {
                const std::string suffix = driver_name_suffix(context, place.entry);
                name.insert(name.end() - 1, suffix.begin(), suffix.end());
            }
            return name;
        }
        case 1:
            if (place.sub_kind == 0) return read_from(context.shared_text_1, place.offset);
            if (place.sub_kind == 1) return read_from(context.text_buffer, place.offset);
            return read_from(context.shared_text_2, place.offset);
        case 2:
            return read_from(context.text_store, place.offset);
        // Kinds 3 and 4 also come out empty here; drawing and measuring handle them before calling
        // this.
        default:
            return {};
    }
}

Result<DrawnText> print_text_place(const TextPlace& place, TextContext& context, bool spare,
                                   std::uint32_t slot, std::int32_t x, std::int32_t y, TextSink& sink) {
    const std::vector<std::uint8_t> text = place_text(place, context);
    return print_text_via(spare, slot, text, x, y, sink);
}

Result<std::uint32_t> text_place_width(const TextPlace& place, TextContext& context, std::uint32_t slot,
                                       std::int32_t x, TextSink& sink) {
    const std::vector<std::uint8_t> text = place_text(place, context);
    Typeface face = typeface_slot(sink.glyph_store().typefaces, slot);
    const TextMeasure measured = ZELK_TRY(measure_text_via(face, text, x, sink));
    // Stored after a successful measurement without asking keeps_typefaces; on a failure the slot
    // keeps its old contents.
    typeface_slot(sink.glyph_store_mut().typefaces, slot) = face;
    return measured.widest;
}

Result<DrawnText> print_shared_text(TextContext& context, TextSink& sink, std::uint32_t style, TextBytes text,
                                    std::int32_t x, std::int32_t y) {
    // 255 bytes and the added 0 fill the 256-byte buffer exactly; 256 are refused before anything
    // is written.
    if (text.size() > 255) return Error::bad_input(std::string(text_past_buffer));
    std::string bytes(text.begin(), text.end());
    bytes.push_back('\0');
    ZELK_TRY(plain_buffer::check_256(0, bytes.size(), shared_text_name));
    // A missing store reads as an empty text elsewhere, but here it must be written to, so its
    // absence ends the program.
    if (context.shared_text_1.object == nullptr)
        fatal::refuse("the shared-text printer", "a screen's text context without its shared text buffer");
    ZELK_TRY(place::write(context.shared_text_1, 0, bytes));
    // Names the start of the buffer just written, offset being 0 by default. Reading back stops at
    // the first 0, so longer text left from before is not drawn, and a 0 inside the given text
    // ends it early.
    TextPlace place;
    place.kind = 1;
    place.sub_kind = 0;
    return print_text_place(place, context, false, style_slot(style), x, y, sink);
}

}  // namespace zelk::gfx
