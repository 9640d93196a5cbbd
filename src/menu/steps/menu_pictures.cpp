/*
 * Chooses the text that names a full-screen picture and passes it to the picture loaders. The
 * choice runs from a piece of menu state (section, car, page or slideshow position) through a word
 * in the lists store to a keyed menu text, which serves as the loader's path source. The loaders
 * share one gfx owner whose buffer number, room and pitch say where a picture lands, so code that
 * changes them for the overlay must put them back. Bad indices come back as errors, while a
 * picture that was not drawn is reported, made fatal or ignored, depending on the step.
 */
#include "menu/steps/menu_pictures.hpp"

#include <string>
#include <vector>

#include "files/open/open_files.hpp"
#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "gfx/owner.hpp"
#include "gfx/pictures/load_picture.hpp"
#include "gfx/scaling/loading_overlay.hpp"
#include "gfx/scaling/rescale_picture.hpp"
#include "menu/screen/step_runner.hpp"
#include "menu/steps/speech_steps.hpp"
#include "menu_state/picture_texts.hpp"
#include "owners/access.hpp"
#include "render/background/pending_background.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/files/paths.hpp"

namespace zelk::menu {
namespace {

constexpr std::uint32_t service_table_size = 60, car_page_table_size = 25, slides = 100;
constexpr std::uint32_t car_with_shared_picture = 33, its_picture = 23;
// The loading overlay's block, and the picture it takes: a screen and one more row.
constexpr std::uint32_t overlay_block_size = 1'925'056;
// At 4 bytes a pixel, 800 x 601 takes 1,923,200 bytes, which fits the block of 1,925,056. A larger
// width or row count needs the block size checked again.
constexpr std::uint32_t overlay_width = 800, overlay_rows = 601;
// OverlayBlock fills the slot by the one name and frees it through release_page_picture, so both
// names must mean the same slot.
static_assert(gfx::overlay_buffer == gfx::page_picture_slot);

// The words of a run of the lists store's lists, read as one table that goes on into the
// next; a word past them all: "a dword past the fields of its record".
Result<std::uint32_t> word_of_run(ListsStore& store, std::span<const std::uint32_t> run, std::size_t index) {
    // Each list passed over takes its length off the index: with lists of 6 and 10 words, index 7
    // becomes word 1 of the second. The order of the ids in the run therefore decides what is
    // read.
    for (const std::uint32_t id : run) {
        const std::size_t length = lists::len(id);
        if (index < length) return lists::get(store, id, index);
        index -= length;
    }
    return Error::bad_input(std::string(dword_past_fields));
}

Result<BackdropRecord*> keyed_text(MenuOwner& menu, std::uint32_t key) {
    return menus_store::menu_text(menu.texts, key);
}

Status require_picture_buffer(Owners& owners) {
    if (owners.picture->gfx.picture_buffer == 0) return Error::bad_input(std::string(gfx::no_picture_buffer));
    return ok();
}

// The overlay store (picture slot 2) takes a block of its own, counted in a memory list of its
// own while it lives.
class OverlayBlock {
  public:
    explicit OverlayBlock(gfx::GfxOwner& gfx) : gfx_(gfx) {}
    Status take() {
        gfx::PictureBuffer& slot = gfx_.buffers[gfx::overlay_buffer - 1];
        // A slot already in use is refused before taken_ is set, so the destructor leaves the
        // picture held there alone.
        if (slot.bytes) return Error::bad_input(std::string(overlay_store_held));
        {
            std::lock_guard hold(slot.lock);
            slot.bytes.emplace(overlay_block_size, 0);
            slot.generation.fetch_add(1);
        }
        // The count goes in after the block exists, and taken_ is set last, so the destructor
        // gives back just what was taken and counted.
        memory::count_into(list_, overlay_block_size);
        taken_ = true;
        return ok();
    }
    // The page's picture released: the slot freed, then the list's count given back (the list
    // never holds the block itself, so the release is not refused).
    ~OverlayBlock() {
        if (taken_) (void)gfx::release_page_picture(gfx_, list_);
    }
    // A copy would release the same slot a second time.
    OverlayBlock(const OverlayBlock&) = delete;
    OverlayBlock& operator=(const OverlayBlock&) = delete;

  private:
    gfx::GfxOwner& gfx_;
    memory::MemoryList list_;
    bool taken_ = false;
};

// Loads the picture into the overlay store in the overlay mode, the screen's description put
// back afterwards whatever the load answered.
Result<gfx::LoadResult> load_in_overlay_mode(gfx::PathSource& picture, gfx::GfxOwner& gfx) {
    // The answer is kept in a variable instead of going through ZELK_TRY, because an early return
    // would skip the restoring lines and leave later pictures loading at the overlay's size into
    // its buffer.
    const gfx::PictureRequest kept = gfx.request();
    gfx.picture_buffer = gfx::overlay_buffer;
    gfx.room_width = overlay_width;
    gfx.room_height = overlay_rows;
    gfx.pitch_code = static_cast<std::int32_t>(overlay_width * 4);
    Result<gfx::LoadResult> loaded = gfx::load_picture(picture, gfx);
    gfx.room_width = kept.room_width;
    gfx.room_height = kept.room_height;
    gfx.pitch_code = kept.pitch_code;
    gfx.picture_buffer = kept.buffer;
    return loaded;
}

Result<bool> exists(const std::string& path) {
    const files::OpenOutcome opened = files::open_for_game(path, files::open_read);
    // A refused open is an error and stops the search, whereas a file that merely did not open
    // answers false and lets the caller try another name.
    if (opened.refused) return opened.error;
    if (!opened.opened()) return false;
    (void)files::close_for_game(opened.id);
    return true;
}

// The slide path that exists for number n: the template's own, else with "cx" for its last two
// characters; none when neither opens.
Result<std::optional<std::string>> slide_path(std::string_view template_path, std::uint32_t n) {
    std::string path = ZELK_TRY(files::paths::slot_path(template_path, n));
    if (ZELK_TRY(exists(path))) return std::optional<std::string>(path);
    if (path.size() < 2) return Error::bad_input(std::string(path_too_short));
    // A path ending in ".pic" is tried again ending in ".pcx". The length check above keeps size()
    // - 2 from wrapping on a shorter path.
    path.replace(path.size() - 2, 2, "cx");
    if (ZELK_TRY(exists(path))) return std::optional<std::string>(path);
    return std::optional<std::string>();
}

}  // namespace

Result<bool> load_picture_with_overlay(gfx::PathSource& picture, Owners& owners) {
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const shell::WindowRecord& window = owners.system->window_record;
    if (ZELK_TRY(gfx::rescale_picture(picture, gfx, window)) == gfx::LoadResult::NotLoaded) return true;
    // The block lives to the end of the function, so the overlay's pixels are still there while
    // they are laid over the picture, and it is given back on the error returns too.
    OverlayBlock block(gfx);
    ZELK_TRY(block.take());
    if (ZELK_TRY(load_in_overlay_mode(picture, gfx)) == gfx::LoadResult::Loaded) {
        // The load's restoring does not touch gfx.picture, so this describes the overlay picture
        // just loaded, while gfx.picture_buffer below is already back to the rescaled picture's
        // buffer. The sizes are cut to 800 and 601, the most the block was laid out for.
        const gfx::PictureDescription loaded = gfx.picture;
        const gfx::OverlayDescription laid{gfx.picture_buffer, std::min(loaded.width, overlay_width),
                                           std::min(loaded.height, overlay_rows), overlay_width * 4,
                                           window.screen.width * 4};
        ZELK_TRY(gfx::loading(gfx, laid));
    }
    return false;
}

Result<bool> show_welcome_picture(LoopContext& context) {
    const std::uint32_t c = system::owner::read(context.menu.events, [](const EventStore& e) { return e.section; });
    if (c > last_section) return Error::bad_input(std::string(section_past_table));
    const bool mode_2 = context.menu.champ_store.read()->event_mode == speaking_event_mode;
    // The table, and past its six the tables after it and the store's first list.
    static constexpr std::uint32_t outside[] = {picture_list::welcome, 0};
    // The mode's own list comes first, so a section within its length finds its word there and a
    // later one reads on into the ordinary welcome list.
    static constexpr std::uint32_t in_mode_2[] = {picture_list::welcome_mode_2, picture_list::welcome, 0};
    const std::uint32_t key = mode_2 ? ZELK_TRY(word_of_run(context.menu.lists_store, in_mode_2, c))
                                     : ZELK_TRY(word_of_run(context.menu.lists_store, outside, c));
    BackdropRecord* text = ZELK_TRY(keyed_text(context.menu, key));
    // True means the picture was not drawn, which is fatal on this screen.
    if (ZELK_TRY(load_picture_with_overlay(*text, context.owners))) return Error::fatal(picture_not_drawn, "");
    ZELK_TRY(require_picture_buffer(context.owners));
    return false;
}

Result<bool> show_service_picture(LoopContext& context) {
    const std::uint32_t p = system::owner::read(context.menu.events, [](const EventStore& e) { return e.current_player; });
    if (p >= 4) return Error::bad_input(std::string(no_player_for_picture));
    const std::uint32_t car = players_store::record(context.owners, p).u32(player_field::car_number);
    // Car 33 reads entry 23 of the table; the other cars read their own. The bound is checked on
    // the index after this exchange.
    const std::uint32_t index = car == car_with_shared_picture ? its_picture : car;
    if (index >= service_table_size) return Error::bad_input(std::string(car_past_service));
    const std::uint32_t key = lists::get(context.menu.lists_store, picture_list::service, index);
    BackdropRecord* text = ZELK_TRY(keyed_text(context.menu, key));
    const shell::WindowRecord& window = context.owners.system->window_record;
    (void)ZELK_TRY(gfx::rescale_picture(*text, context.owners.picture->gfx, window));
    ZELK_TRY(require_picture_buffer(context.owners));
    return false;
}

Status load_slideshow_picture(Owners& owners, std::int32_t direction) {
    MenuOwner& menu = *owners.screens;
    const std::uint32_t d = ZELK_TRY(cars_store::carousel_car(owners));
    if (d >= lists::len(picture_list::slideshow)) return Error::bad_input(std::string(car_without_slideshow));
    BackdropRecord* template_text = ZELK_TRY(keyed_text(menu, lists::get(menu.lists_store, picture_list::slideshow, d)));
    const std::string template_path = ZELK_TRY(template_text->read_text());

    // The remainder brings a position past the last slide back into 0 to 99, so 257 starts at 57.
    // That slide is tried first whatever the direction, which matters just for skipping missing
    // ones.
    const std::uint32_t start = system::owner::read(menu.events, [](const EventStore& e) { return e.slideshow_picture; }) % slides;
    std::uint32_t n = start;
    for (;;) {
        if (std::optional<std::string> found = ZELK_TRY(slide_path(template_path, n))) {
            gfx::BufferPathSource picture(*found, found->size() + 1);
            (void)ZELK_TRY(load_picture_with_overlay(picture, owners));
            return ok();
        }
        // Adding 100 before taking 1 keeps the unsigned number from wrapping: backwards from 0
        // gives 99, and forwards from 99 gives 0.
        n = direction < 0 ? (n + slides - 1) % slides : (n + 1) % slides;
        // The position follows the search, so the next call starts from the slide that was found
        // and not from the gap before it.
        system::owner::write(menu.events, [n](EventStore& e) { e.slideshow_picture = n; });
        // Back at the start, all 100 numbers have been tried under both endings, so the search
        // ends here instead of going round forever.
        if (n == start) return Error::bad_input(std::string(no_slide_tried));
    }
}

Result<bool> show_car_page_picture(LoopContext& context) {
    const std::uint32_t page = system::owner::read(context.menu.events, [](const EventStore& e) { return e.current_page; });
    if (page >= picture_list::car_pages.size()) return Error::bad_input(std::string(page_past_four));
    const std::uint32_t d = ZELK_TRY(cars_store::carousel_car(context.owners));
    // The page's table, and past its 25 the lists that follow it up to the pages' last.
    std::vector<std::uint32_t> run;
    // The ids are walked as consecutive numbers, so the car pages' lists must stay next to each
    // other and in order. Car 30 on a page of 25 words reads word 5 of the following list.
    for (std::uint32_t id = picture_list::car_pages[page]; id <= picture_list::car_pages_end; ++id) run.push_back(id);
    const std::uint32_t key = ZELK_TRY(word_of_run(context.menu.lists_store, run, d));
    BackdropRecord* text = ZELK_TRY(keyed_text(context.menu, key));
    const shell::WindowRecord& window = context.owners.system->window_record;
    ZELK_TRY(picture_to_screen(*text, context.owners.picture->gfx, window, context.menu));
    return false;
}

Result<bool> draw_picture_from(const LoopStep& step, LoopContext& context) {
    // A missing function or record is a mistake in the loop's own description and panics, while a
    // picture that fails to load is returned as an error.
    if (!step.function) panic("a picture step without its picture");
    BackdropRecord* record = step.function(context.menu);
    if (!record) panic("a picture step of a loop without a picture");
    const shell::WindowRecord& window = context.owners.system->window_record;
    const gfx::LoadResult drawn = ZELK_TRY(gfx::rescale_picture(*record, context.owners.picture->gfx, window));
    return drawn == gfx::LoadResult::NotLoaded;
}

Result<std::uint8_t> show_full_screen_picture(gfx::PathSource& picture, Owners& owners) {
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const shell::WindowRecord& window = owners.system->window_record;
    // Nothing is shown unless the rescale succeeded, so the mark 1 leaves the screen as it was.
    if (ZELK_TRY(gfx::rescale_picture(picture, gfx, window)) == gfx::LoadResult::NotLoaded) return std::uint8_t{1};
    ZELK_TRY(show_rescaled_picture(gfx, *owners.screens));
    return std::uint8_t{0};
}

Result<std::uint8_t> picture_screen(LoopContext& context, bool second) {
    BackdropRecord* name = ZELK_TRY(keyed_text(context.menu, flow_picture_key[second ? 1 : 0]));
    const std::string path = context.menu.captions_store.read()->common_picture + ZELK_TRY(name->read_text());
    gfx::BufferPathSource picture(path, path.size() + 1);
    return show_full_screen_picture(picture, context.owners);
}

}  // namespace zelk::menu
