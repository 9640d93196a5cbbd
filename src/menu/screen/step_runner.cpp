/*
 * Runs the step lists that tell a menu screen what to do at each moment. `run_screen_steps` picks
 * a list from the loop's descriptor, `run_step_list` walks it, and each entry's tag chooses a
 * handler from a table. Handlers share one answer: an error, code 0 to go on, or another code that
 * stops the list and is passed up to the caller. Writing entries change the menu state or the
 * plain values, while calling entries hand a callback just the part of the context it takes. The
 * last two functions put a rescaled picture on the screen.
 */
#include "menu/screen/step_runner.hpp"

#include <array>
#include <bit>

#include <fmt/format.h>

#include "gfx/draw2d/draw_glyph.hpp"
#include "gfx/scaling/rescale_picture.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "menu/screen/menu_words.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu_state/menu_flags.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {
namespace {

using Code = Result<std::uint8_t>;

// Panics in two cases: the entry holds a callback of another type than its tag asks for, or one of
// the right type that is null. Both are mistakes in a step list, not run-time failures, so no
// error is returned.
template <typename Fn>
Fn callback_of(const ScreenStep& entry) {
    const Fn* fn = std::get_if<Fn>(&entry.callback);
    if (!fn || !*fn) panic(fmt::format("a {} entry without its callback", step_tag_name(entry.tag)));
    return *fn;
}

// A callback that answers Ok or an error: code 0 on Ok.
Code as_code(Status status) {
    if (!status) return std::move(status).error();
    return std::uint8_t{0};
}

// The step's true or false answer is ignored here: both give code 0, and only an error stops the
// list.
Code run_step(const ScreenStep& entry, LoopContext& context) {
    const Result<bool> ran = screen_world().run_loop_step(entry.step, context);
    if (!ran) return ran.error();
    return std::uint8_t{0};
}

// Here a true answer is the failure: the entry's value is logged in hexadecimal and becomes the
// fatal error's code, so 255 is logged as 0xff. False lets the list go on.
Code step_or_fail(const ScreenStep& entry, LoopContext& context) {
    const Result<bool> ran = screen_world().run_loop_step(entry.step, context);
    if (!ran) return ran.error();
    if (!*ran) return std::uint8_t{0};
    logfile::write_program_line(fmt::format("{}{:#x}", fatal_error_trace, entry.value));
    return Error::fatal(entry.value, "");
}

// The writing tags: each writes one value under its store's borrow and lets the list go on.
using Write = void (*)(const ScreenStep&, LoopContext&);
// The write function is a template argument, so every writing tag gets a plain function of the
// handler type the table needs. Writes return nothing and so cannot stop a list.
template <Write write>
Code go_on(const ScreenStep& entry, LoopContext& context) {
    write(entry, context);
    return std::uint8_t{0};
}
void set_word(const ScreenStep& e, LoopContext& c) { set_menu_word(c.owners, e.target, e.value, e.index); }
// The borrow taken by `write()` is a temporary and ends with this statement, before the next entry
// runs.
void set_champ_byte(const ScreenStep& e, LoopContext& c) { c.menu.champ_store.write()->champ_byte = e.a; }
void set_flag(const ScreenStep& e, LoopContext& c) { set_menu_flag(e.a, c.menu, e.b); }
void set_pick(const ScreenStep& e, LoopContext& c) { c.menu.entry_store.write()->pick = e.a; }
void set_plain_word_entry(const ScreenStep& e, LoopContext& c) { set_plain_word(c.plain, e.a, e.value); }
void set_plain_float_entry(const ScreenStep& e, LoopContext& c) {
    // The entry carries the float as its bit pattern: 1.0 is stored as 0x3F800000 and turned back
    // here without rounding.
    set_plain_float(c.plain, e.a, std::bit_cast<float>(e.value));
}

Code call_loop(const ScreenStep& e, LoopContext& c) { return as_code(callback_of<CallLoopFn>(e)(c)); }
Code call(const ScreenStep& e, LoopContext&) { return as_code(callback_of<CallFn>(e)()); }
// Passes the store itself, not a borrow of it, so the callback takes its own.
Code call_flow(const ScreenStep& e, LoopContext& c) { return as_code(callback_of<CallFlowFn>(e)(c.menu.flow_store)); }
Code call_menu(const ScreenStep& e, LoopContext& c) { return as_code(callback_of<CallMenuFn>(e)(c.menu)); }
Code call_menu_shell(const ScreenStep& e, LoopContext& c) {
    return as_code(callback_of<CallMenuShellFn>(e)(c.menu, *c.owners.system));
}
Code call_screen(const ScreenStep& e, LoopContext& c) {
    // Built afresh for each call; the owners' players, session and system are dereferenced, so
    // they must exist by the time such an entry runs.
    ScreenEnv env{c.menu, *c.owners.players, c.plain, *c.owners.session, *c.owners.system, c.last};
    return as_code(callback_of<CallScreenFn>(e)(env));
}
// Unlike the calls above, the check callbacks return their own code, which is how a list can stop
// early without an error.
Code check_menu(const ScreenStep& e, LoopContext& c) { return callback_of<CheckMenuFn>(e)(c.menu); }
Code check_flow(const ScreenStep& e, LoopContext& c) { return callback_of<CheckFlowFn>(e)(c.menu.flow_store); }
Code check_shell(const ScreenStep& e, LoopContext& c) { return callback_of<CheckShellFn>(e)(*c.owners.system); }
Code check_loop(const ScreenStep& e, LoopContext& c) { return callback_of<CheckLoopFn>(e)(c); }

struct TagRow {
    std::string_view name;
    Code (*run)(const ScreenStep&, LoopContext&);
};
// By tag number.
constexpr std::array<TagRow, step_tag_count> tag_rows{{
    {"Step", run_step},
    {"SetWord", go_on<set_word>},
    {"SetChampByte", go_on<set_champ_byte>},
    {"SetFlag", go_on<set_flag>},
    {"SetPick", go_on<set_pick>},
    {"SetPlainWord", go_on<set_plain_word_entry>},
    {"SetPlainFloat", go_on<set_plain_float_entry>},
    {"StepOrFail", step_or_fail},
    {"CallLoop", call_loop},
    {"Call", call},
    {"CallFlow", call_flow},
    {"CallMenu", call_menu},
    {"CallMenuShell", call_menu_shell},
    {"CallScreen", call_screen},
    {"CheckMenu", check_menu},
    {"CheckFlow", check_flow},
    {"CheckShell", check_shell},
    {"CheckLoop", check_loop},
}};

// The table is indexed by the tag's number, so its rows must keep the order of `StepTag`; a new
// tag needs its row at the same place. The range test stops a bad tag before it reads past the
// table.
const TagRow& row_of(StepTag tag) {
    const auto n = static_cast<std::size_t>(tag);
    if (n >= tag_rows.size()) panic(fmt::format("a step-list tag past the 18: {}", n));
    return tag_rows[n];
}

bool is_question_list(StepSelector selector) {
    return selector == StepSelector::BeforeQuestion || selector == StepSelector::QuestionNo ||
           selector == StepSelector::QuestionYes;
}

}  // namespace

namespace steps {
ScreenStep set_plain_float(std::uint8_t n, float value) {
    return {StepTag::SetPlainFloat, n, 0, std::bit_cast<std::uint32_t>(value)};
}
}  // namespace steps

std::string_view step_tag_name(StepTag tag) {
    return row_of(tag).name;
}

// Ends at the first error or non-zero code, and later entries do not run: with codes 0, 2, 0 the
// third entry is skipped and 2 is returned. An empty list gives 0.
Result<std::uint8_t> run_step_list(StepList list, LoopContext& context) {
    for (const ScreenStep& entry : list) {
        Code code = row_of(entry.tag).run(entry, context);
        if (!code) return code;
        if (*code != 0) return code;
    }
    return std::uint8_t{0};
}

Result<std::uint8_t> run_screen_steps(const LoopDescriptor& descriptor, LoopContext& context, StepSelector selector) {
    // A loop without a question answers 0 for these three selectors before its lists are asked
    // for.
    if (is_question_list(selector) && !descriptor.question) return std::uint8_t{0};
    return run_step_list(descriptor.list(selector), context);
}

Status picture_to_screen(gfx::PathSource& picture, gfx::GfxOwner& gfx, const shell::WindowRecord& window, MenuOwner& menu) {
    const Result<gfx::LoadResult> loaded = gfx::rescale_picture(picture, gfx, window);
    if (!loaded) return loaded.error();
    // Reached only after the rescale has succeeded; its load result is not used further.
    return show_rescaled_picture(gfx, menu);
}

Status show_rescaled_picture(gfx::GfxOwner& gfx, MenuOwner& menu) {
    // Tested before anything is changed, so a missing buffer leaves the graphics state as it was.
    if (gfx.picture_buffer == 0) return Error::bad_input(std::string(gfx::no_picture_buffer));
    // Keeps the low 12 bits and stores them back, so 0x5123 becomes 0x123; doing it again changes
    // nothing.
    gfx.picture_buffer &= 0xFFFu;
    ZELK_TRY(gfx::picture_as_surface(gfx));
    // The menu sprites' backdrop sprite over the picture (the main menu's opening holds them;
    // a folder without them has none to draw).
    const std::uint32_t table = menu.loop_store.read()->overlay_glyph_table;
    // No backdrop table is a success: the picture is already the surface by now.
    if (table == 0) return ok();
    return gfx::draw2d::draw_glyph(160, table, 0, 0, 0, 0, gfx);
}

}  // namespace zelk::menu
