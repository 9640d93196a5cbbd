/*
 * Runs the installer as a chain of numbered pages and steps. The loop in installer carries out 6,
 * 9 and 10 as steps and runs any other number as a page, whose PageRun draws and takes keys until
 * an answer or a quit. The answer updates vars, and model::next_page turns it into the next
 * number. vars carries the destination, the flags and the remembered items from page to page,
 * while the note about a failed install lives in the loop and reaches the pages by reference.
 */
#include "install/pages/installer.hpp"

#include <fmt/format.h>

#include "install/installed/installed_folder.hpp"
#include "install/pages/draw_items.hpp"
#include "install/pages/page_items.hpp"
#include "install/steps/config_files.hpp"
#include "install/steps/steps.hpp"
#include "strings/language_text.hpp"
#include "zelk/core/install/model.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::install {

namespace {

using model::InstallPage;
using model::ItemKind;

// The measuring typeface a typed byte's fit in an edit field is measured with.
constexpr std::uint32_t measuring_slot = 36;

// Shows two washed frames without pieces, before a page's first drawing and after its answer. A
// pass is skipped on quit or when the screen cannot be locked, and neither counts as an error.
Status present(InstallerHost& host) {
    for (int n = 0; n < 2; ++n) {
        host.follow_window();
        if (host.quit()) continue;
        if (!host.lock_screen()) continue;
        Status washed = host.wash();
        // Each successful lock is followed by show_frame, even after a failed wash; the error is
        // returned only afterwards. The page loop keeps the same order.
        host.show_frame();
        ZELK_TRY(washed);
    }
    return ok();
}

// One showing of one page. It refers to the caller's vars, host and note, so it must not outlive
// them, but it owns the page. The focus is an index into page.items and is read by installer after
// run has returned.
struct PageRun {
    InstallVars& vars;
    InstallerHost& host;
    int number;
    std::uint8_t& note;
    InstallPage page;
    std::size_t focus = 0;
    // The highlight's blinking is counted from this tick, which is set when the page opens and
    // when up or down moves the focus.
    std::uint32_t focus_tick = 0;
    std::uint8_t last_key = 0;
    std::uint32_t presses = 0;

    model::PageState state() {
        return {static_cast<std::uint32_t>(vars::language_count(vars)), note, vars.same_version,
                static_cast<std::uint8_t>(vars.status != 0)};
    }

    // The index is only a starting point: place_focus may settle elsewhere in the given direction,
    // so callers must take the returned index as the focus.
    Result<std::size_t> mark(std::size_t index, int direction) {
        ZELK_TRY(model::apply_page_state(page, state()));
        return model::place_focus(page.items, index, direction, true);
    }

    // Items hold Windows-1252 and vars holds UTF-8; run converts the other way when the page
    // opens.
    void save_edit() {
        for (auto& item : page.items)
            if (item.kind == ItemKind::Edit)
                vars::set_text(vars.destination, strings::from_windows_1252(item.text));
    }

    // The answer, or none when the quit flag ended the page.
    Result<std::optional<model::KeyMeaning>> run() {
        focus_tick = host.tick();
        for (auto& item : page.items)
            if (item.kind == ItemKind::Edit)
                item.text = strings::to_windows_1252(vars::text(vars.destination));
        // An index remembered for this slot may lie beyond the items of the present page; the
        // focus then falls back to the first.
        const std::uint64_t remembered = vars.remembered_items[page.slot];
        focus = remembered < page.items.size() ? static_cast<std::size_t>(remembered) : 0;
        // The uninstall question opens on the answer that keeps everything (Cancel, its last).
        if (page.kind == model::kind_uninstall) focus = page.items.size() - 1;
        // Opening this page takes back an earlier choice to skip the space check; installer sets
        // the flag again only if the new answer carries it.
        if (page.slot == 4) vars.skip_space_check = 0;
        if (page.slot == 3) {
            // The search goes forward from the remembered item to an edit field and opens it at
            // once, so typed text is accepted without a key press first.
            std::size_t at = focus;
            while (at < page.items.size() && page.items[at].kind != ItemKind::Edit) ++at;
            if (at < page.items.size()) {
                focus = at;
                model::begin_edit(page.items, at);
            } else {
                focus = 0;
            }
        }
        ZELK_TRY(present(host));
        focus = ZELK_TRY(mark(focus, +1));
        std::vector<InstallPiece> pieces = build_pieces(page);
        ZELK_TRY(layout_pieces(pieces, page, host));

        model::KeyContext context;
        // The lambda borrows this object, which is sound because the context ends with run.
        context.text_width = [&](std::string_view text) { return host.text_width(measuring_slot, text); };
        const auto data = user_data_folder();
        context.default_folder = strings::to_windows_1252(data ? *data + "/oskevar" : std::string("oskevar"));
        context.destination_page = page.kind == model::kind_destination;

        // Like every screen of the game, a page says in the program log when it takes keys (once
        // its first frame is shown) and each key it takes, with the item that has the focus after it.
        bool keys_told = false;
        for (;;) {
            host.follow_window();
            if (host.lock_screen()) {
                Status washed = host.wash();
                const std::uint32_t now = host.tick();
                Status drawn =
                    washed ? draw_pieces::draw(pieces, page, host, model::highlight_on(now, focus_tick))
                           : washed;
                host.show_frame();
                ZELK_TRY(drawn);
                if (!keys_told) {
                    keys_told = true;
                    logfile::write_program_line(
                        fmt::format("install::installer: page {} takes keys, item {}", number, focus));
                }
            }
            const std::uint32_t now = host.tick();
            const std::uint8_t key = host.take_key();
            if (key == 0) {
                // Without the pause the loop would spin at full speed while no key is down.
                host.sleep_ms(1);
            } else {
                presses = key == last_key && now - focus_tick < 6 ? presses + 1 : 1;
                last_key = key;
            }
            if (host.quit()) {
                // A quit also keeps the typed destination, although the page gave no answer.
                save_edit();
                return std::optional<model::KeyMeaning>();
            }
            bool rebuild = false;
            // Typed text is collected only while a field is being edited, and it goes in before
            // the key of the same turn.
            if (page.items[focus].kind == ItemKind::Edit && page.items[focus].editing != 0) {
                // The "|=" below calls take_key for every byte even once rebuild is true; a
                // short-circuiting "||" would drop the bytes after the first that asks for a
                // rebuild.
                for (char c : host.take_typed_text())
                    rebuild |= model::take_key(page.items, focus, static_cast<std::uint8_t>(c), true, context)
                                   .rebuild;
            }
            model::KeyMeaning meaning;
            if (key != 0) meaning = model::take_key(page.items, focus, key, false, context);
            rebuild |= meaning.rebuild;
            if (!meaning.used && key == model::key_keypad_0) host.take_screenshot();
            // Up and down move the focus only when the item had no use for the key itself.
            if (!meaning.used && (key == model::key_up || key == model::key_down)) {
                const int direction = key == model::key_up ? -1 : +1;
                const std::size_t count = page.items.size();
                // Adding the count before taking 1 away keeps the unsigned index from wrapping:
                // with 4 items, up from 0 gives 3, and down from 3 gives 0.
                const std::size_t from = direction < 0 ? (focus + count - 1) % count : (focus + 1) % count;
                focus_tick = now;
                focus = ZELK_TRY(mark(from, direction));
                rebuild = true;
            }
            if (key != 0)
                logfile::write_program_line(fmt::format("install::installer: key {} taken, item {}", key, focus));
            if (meaning.answer) {
                ZELK_TRY(present(host));
                return std::optional<model::KeyMeaning>(meaning);
            }
            if (rebuild) {
                // Pieces are made from the items, so the order is state and focus first, then new
                // pieces, then their layout; the next frame draws from this list.
                focus = ZELK_TRY(mark(focus, +1));
                pieces = build_pieces(page);
                ZELK_TRY(layout_pieces(pieces, page, host));
            }
        }
    }
};

}  // namespace

Status installer(InstallVars& vars, InstallerHost& host, int start_page, const StepSeams& seams) {
    std::uint8_t note = 0;
    int number = start_page;
    // Kept unchanged because next_page needs the number the installer was entered with; for an
    // uninstall page it gets the latest uninstall number instead.
    const int entered_as = start_page;
    int uninstall_entered = start_page;
    for (;;) {
        if (host.quit()) return ok();
        // The page is passed over when there are fewer than two languages to choose from or the
        // same version is flagged.
        if (number == 2 && (vars::language_count(vars) < 2 || vars.same_version != 0)) number = 3;
        if (number == 6) {
            const StepEnd end = ZELK_TRY(install_step(vars, host, seams));
            if (end == StepEnd::Success) return ok();
            // A folder failure returns to page 5 with note 1 and any other failure goes to page 7
            // with note 2; the pages receive the note through PageRun::state.
            note = end == StepEnd::FolderFailure ? 1 : 2;
            number = end == StepEnd::FolderFailure ? 5 : 7;
            continue;
        }
        if (number == 9) return uninstall_step(vars, host);
        if (number == 10) {
            if (ZELK_TRY(normalise_installed_folder(vars))) {
                enter_folder(vars::text(vars.normalised_destination));
                vars.go_to_installed_folder = 1;
            }
            return ok();
        }
        auto page = model::page(number);
        if (!page) return Error::bad_input(std::string(model::no_way_text));
        if (page->kind == model::kind_uninstall) uninstall_entered = number;
        // The page is moved into the run, so from here on only run.page may be used.
        PageRun run{vars, host, number, note, std::move(*page)};
        auto answered = ZELK_TRY(run.run());
        if (!answered) return ok();
        const model::KeyMeaning& meaning = *answered;
        // run returns a meaning only when its answer is set, so this needs no test.
        const std::uint8_t answer = *meaning.answer;
        if (meaning.skip_flag != 0) vars.skip_space_check = 1;
        if (run.page.kind == model::kind_language && answer == 1) {
            // The choice is stored before the language is compiled, and both happen before the
            // next page is built.
            ZELK_TRY(select_language(vars, meaning.value));
            ZELK_TRY(host.compile_language());
        }
        // A note stays through other pages until a destination page has been answered.
        if (run.page.kind == model::kind_destination) note = 0;
        if (run.page.kind == model::kind_uninstall && answer == 7) vars.keep_saved_data = 1;
        // Cancel on the uninstall question keeps everything, and says so.
        if (run.page.kind == model::kind_uninstall && answer == 0)
            ZELK_TRY(host.show_closing_page({language::added_text_with(nothing_removed_text, "")}));
        // The items end with this run, so text not saved here would be lost, and a later page
        // would open with the old destination.
        if (run.page.has_edit) run.save_edit();
        // Stored under the page's slot, where run looks when a page with that slot opens again.
        vars.remembered_items[run.page.slot] = model::remembered_focus(run.focus, answer, meaning.value);
        auto next = ZELK_TRY(model::next_page(
            number, answer, run.page.kind == model::kind_uninstall ? uninstall_entered : entered_as));
        if (!next) return ok();
        if (host.quit()) return ok();
        number = *next;
    }
}

}  // namespace zelk::install
