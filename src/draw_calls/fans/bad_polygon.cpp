// The report of a fan that still lies off the screen after clipping: the view's numbers, its
// debug values and every vertex, piece by piece to the game log at level 1.
#include <bit>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "fatal/refuse.hpp"
#include "logfile/game_log.hpp"
#include "logfile/write_value.hpp"

namespace zelk::scene {
namespace {

using logfile::tagged;
using logfile::ValueTag;
using logfile::write_value;

void text(std::string_view piece) {
    logfile::write_line(piece, false, 1);
}
void hex(std::uint32_t value) {
    write_value(tagged(ValueTag::Hex, value));
}
// The float's bits are passed on unchanged, with the tag telling how to read them: 1.0 goes in as
// 0x3F800000. A plain conversion to an integer would lose the fraction.
void number(float value) {
    write_value(tagged(ValueTag::Float, std::bit_cast<std::uint32_t>(value)));
}
// With end set, the tag also ends the line, so no end_line call follows.
void decimal(std::uint32_t value, bool end = false) {
    write_value(tagged(end ? ValueTag::SignedEndingLine : ValueTag::Signed, value));
}
void end_line() {
    write_value(tagged(ValueTag::LineEnd, 0));
}

}  // namespace

// Each label is written just before its value, so the order of the calls is the layout of the
// report. The view is not const because the report resets one of its counters.
void show_bad_polygon(draw_calls::DrawRecorder& recorder, draw_calls::fans::ViewReport& view) {
    logfile::write_line("Error", true, 1);
    text("videox");
    hex(view.width);
    text("videoy");
    hex(view.height);
    text("videoy");
    hex(view.height);
    text("r");
    number(view.clip_right);
    text("l");
    number(view.clip_left);
    text("b");
    number(view.clip_bottom);
    text("t");
    number(view.clip_top);
    text("donezcut");
    decimal(view.depth_cut_done);
    text("donesuth");
    decimal(view.edge_clip_done);
    text("cuttest");
    decimal(view.cut_tests, true);
    // Cleared once written, so the next report counts only the tests made since this one.
    view.cut_tests = 0;
    text("tpage");
    hex(view.tpage);
    text("points");
    decimal(view.points);
    if (view.drawing_object) {
        text("objdraw");
        decimal(view.objdraw);
        text("objfaced");
        decimal(view.objfaced);
    } else {
        text("polynum");
        decimal(view.polynum);
    }
    end_line();
    // The loop below reads the fan at each index under this count, so the limit is checked first:
    // 64 is taken, 65 refused. The count is already in the log by then.
    if (view.points > 64) fatal::refuse("scene::show_bad_polygon", "more than 64 vertices");
    for (std::uint32_t i = 0; i < view.points; ++i) {
        const draw_calls::ScreenVertex& v = recorder.fan[i];
        text("pt");
        decimal(i);
        text(":");
        number(v.x);
        text("y");
        number(v.y);
        text("z");
        number(v.z);
        text("u");
        number(v.u);
        text("w");
        // The value labelled "w" is rhw, written between u and v; whoever reads the log has to
        // keep that order in mind.
        number(v.rhw);
        text("v");
        number(v.v);
        text("co");
        hex(v.diffuse);
        text("sp");
        hex(v.specular);
        end_line();
    }
    // Comes after the last vertex's own line end, and also when there are no vertices.
    end_line();
}

}  // namespace zelk::scene
