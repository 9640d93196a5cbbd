/*
 * Lays the credits out afresh each frame from one stored scroll position and prints the rows that
 * are on screen. The script is a stream of codes with operands; lay_out walks it once and turns
 * the codes into rows, and credits_script prints these and then moves the scroll by the elapsed
 * time. The session's credits record carries the position, the step time and the done mark between
 * frames, so start has to set them before the first drawn frame.
 */
#include "race/credits/credits_script.hpp"

#include "zelk/base/memory/session.hpp"

namespace zelk::race::credits {

namespace {

// Operation codes of the script.
enum Code : std::uint16_t {
    Centre1 = 1,     // a line in style 1 at the centre
    Centre2 = 2,     // style 2 at the centre
    LeftOfPair = 3,  // style 3 left of the centre; the row does not advance
    RightOfPair = 4, // style 4 right of the centre
    Three = 5,       // three texts in style 4 across the row
    Gap = 6,         // advances by n pixels
    Centre7 = 7,     // style 7 at the centre
    Left8 = 8,       // style 8 near the left edge
    Nothing = 9,
};

// Entry 0 belongs to style 1. Style 8, which lay_out also uses, has no entry here and takes the 15
// of typeface_of.
constexpr std::array<std::uint32_t, 7> style_typefaces = {40, 24, 26, 25, 15, 15, 14};

}  // namespace

// Were the included list shorter than script_words, the remaining words would be zeros, and code 0
// ends the layout.
const std::array<std::uint16_t, script_words>& script() {
    // The heads, the teams of three and the pairs of the credits; the texts are the language's.
    static constexpr std::array<std::uint16_t, script_words> words = {
#include "race/credits/credits_words.inc"
    };
    return words;
}

std::uint32_t typeface_of(std::uint32_t style) {
    return style >= 1 && style <= style_typefaces.size() ? style_typefaces[style - 1] : 15;
}

// p is the running row position: a row is stored at p, then p grows by the height of its typeface.
// The left half of a pair does not move p, so the right half lands on the same row.
Result<Layout> lay_out(std::span<const std::uint16_t> words, std::int32_t width, std::int32_t y,
                       const LineHeight& line_height) {
    Layout layout;
    std::size_t at = 0;
    std::int32_t p = y;
    auto next = [&]() -> Result<std::uint16_t> {
        if (at >= words.size()) return Error::bad_input(past_the_end);
        return words[at++];
    };
    auto height = [&](std::uint32_t style) { return line_height(typeface_of(style)); };
    auto row = [&](std::uint32_t style, std::int32_t x, bool advance) -> Status {
        const std::uint16_t text = ZELK_TRY(next());
        layout.rows.push_back({text, x, p, style});
        if (advance) p += height(style);
        return ok();
    };
    const std::int32_t centre = width / 2;
    for (;;) {
        const std::uint16_t code = ZELK_TRY(next());
        switch (code) {
            case Centre1: ZELK_TRY(row(1, centre, true)); break;
            case Centre2: ZELK_TRY(row(2, centre, true)); break;
            case LeftOfPair: ZELK_TRY(row(3, centre - 15, false)); break;
            case RightOfPair: ZELK_TRY(row(4, centre + 15, true)); break;
            case Three: {
                // At width 640 the margin m is 40 and the column step c is 186, which puts the
                // texts at 40, 226 and 412.
                const std::int32_t m = width / 16, c = (width - 2 * m) / 3;
                for (std::int32_t k = 0; k < 3; ++k) {
                    const std::uint16_t text = ZELK_TRY(next());
                    layout.rows.push_back({text, m + k * c, p, 4});
                }
                p += height(4);
                break;
            }
            case Gap: p += ZELK_TRY(next()); break;
            case Centre7: ZELK_TRY(row(7, centre, true)); break;
            case Left8: ZELK_TRY(row(8, width / 16, true)); break;
            case Nothing: break;
            default:
                // Code 0 and codes above 9 end the script. A list without such a code runs into
                // the past_the_end error instead.
                layout.end = p;
                return layout;
        }
    }
}

void start(Session& session, std::uint32_t now, std::int32_t height) {
    auto state = session.race.credits.write();
    state->y = height + start_below;
    state->t = now;
    state->done = 0;
}

}  // namespace zelk::race::credits

namespace zelk::race {

Status credits_script(Session& session, const credits::Frame& frame, bool started,
                      const std::function<Status()>& continuation) {
    if (!started) {
        credits::start(session, frame.now, frame.height);
        return continuation ? continuation() : ok();
    }
    // The frame is drawn at the position before its own scroll step, and a failed print returns
    // before the scroll moves.
    const std::int32_t y = session.race.credits.read()->y;
    const credits::Layout layout = ZELK_TRY(credits::lay_out(credits::script(), frame.width, y, frame.line_height));
    for (const credits::Row& row : layout.rows)
        if (row.y >= credits::shown_above && row.y < frame.height)
            ZELK_TRY(frame.print(row.text, credits::typeface_of(row.style), row.x, row.y));
    auto state = session.race.credits.write();
    // Only whole steps are taken and the remainder stays in t: 50 ms gives 2 pixels and leaves 14
    // ms for the next frame. The unsigned difference also holds when the clock wraps past zero.
    while (frame.now - state->t >= credits::pixel_ms) {
        state->y -= 1;
        state->t += credits::pixel_ms;
    }
    // Holding delays only the done mark; the rows keep scrolling.
    if (layout.end < credits::done_above && !frame.held) state->done = 1;
    return ok();
}

}  // namespace zelk::race
