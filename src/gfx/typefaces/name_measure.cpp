/*
 * Measures a name's width by laying it out in measuring alignment, without drawing on the slot's
 * own record.
 */
#include "gfx/typefaces/name_measure.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "draw_calls/frame_record/typefaces.hpp"

namespace zelk::gfx {

Result<std::uint32_t> measure_name_texts(TextSink& sink, std::uint32_t slot, TextBytes name, std::int32_t x) {
    if (slot >= typeface_slots) return Error::bad_input(std::string(name_measure_slot_refused));
    // It has to be a copy, since measure_text_via overwrites box_width and palette in the face it
    // is given.
    Typeface measuring = sink.glyph_store().typefaces[slot];
    measuring.alignment = align_measure;
    std::vector<std::uint8_t> bytes(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
    bytes.push_back(0);
    const TextMeasure measured = ZELK_TRY(measure_text_via(measuring, bytes, x, sink));
    return measured.widest;
}

}  // namespace zelk::gfx
