#include "menu/front_end.hpp"

#include <algorithm>
#include <variant>

#include "menu/films/play_films.hpp"
#include "error_dialog/notices.hpp"
#include "zelk/core/audio/audio_shared.hpp"
#include "game_data/controllers.hpp"
#include "gfx/screen/screen.hpp"
#include "game_data/players_store.hpp"
#include "logfile/game_log.hpp"
#include "menu/launch/launch_request.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu_state/recovery.hpp"
#include "owners/access.hpp"
#include "saves/save_game_data.hpp"
#include "owners/owners.hpp"
#include "standalone/end.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {
namespace {

constexpr std::size_t name_size = 32, name_line_most = 360;

// The 2D layer's picture buffer, which the font sheets and the backdrops are read into: the
// start-up's picture buffer is the picture owner's own, so the front end makes one for its life
// when there is none (as the installer's pages do) and gives it back after.
class LentPictureBuffer {
  public:
    explicit LentPictureBuffer(gfx::GfxOwner& gfx) : gfx_(gfx), own_(gfx.picture_buffer == 0) {}
    ~LentPictureBuffer() {
        if (own_) gfx::free_picture_buffer(gfx_);
    }
    LentPictureBuffer(const LentPictureBuffer&) = delete;
    LentPictureBuffer& operator=(const LentPictureBuffer&) = delete;
    Status make() { return own_ ? gfx::allocate_picture_buffer(gfx_) : ok(); }

  private:
    gfx::GfxOwner& gfx_;
    bool own_;
};

// A main menu that ended with nowhere to go back to: the run quits in order.
void no_menu_to_go_back_to(Owners& owners, const std::string& text) {
    logfile::write_program_line("menu::run_front_end: no menu to go back to: " + text);
    standalone::show_end_dialog(text);
    owners.system->window.quit.store(1);
}

bool screen_is_open() {
    shell::ScreenSlot& slot = shell::screen_slot();
    PoisonGuard hold(slot.lock);
    return slot.record.state != shell::no_screen_yet;
}

// The main menu's run under the front end's catch. Without a screen no frame is ever shown, so
// nothing could end the menus: the front end has nothing to show.
Status run_main_menu(Owners& owners) {
    if (!screen_is_open()) {
        logfile::write_program_line("menu::run_front_end: no screen is open: nothing to show");
        return ok();
    }
    LoopContext context = loop_context(owners, *owners.plain);
    CatchingRun caught;
    try {
        const auto ran = run_loop(main_menu_loop, context);
        caught.leave();
        if (ran) return ok();
        if (ran.error().kind != ErrorKind::Recoverable) return ran.error();
        no_menu_to_go_back_to(owners, ran.error().text);
    } catch (const Recovery& stop) {
        caught.leave();
        no_menu_to_go_back_to(owners, stop.text());
    }
    return ok();
}

// Each player's record takes its name from the names store, and the game log gets the record's
// text from the name on.
void keep_player_names(Owners& owners) {
    PlayersOwner& players = *owners.players;
    for (std::size_t p = 0; p < players.players.size(); ++p) {
        std::array<std::uint8_t, name_size> name{};
        system::owner::read(players.names.names, [&](const Image<128>& names) {
            const auto bytes = names.bytes(p * name_size, name_size);
            std::copy(bytes.begin(), bytes.end(), name.begin());
        });
        std::string line;
        system::owner::write(players.players[p], [&](PlayerRecord& record) {
            record.put_bytes(player_field::name_copy, name);
            const std::size_t most = std::min(name_line_most, owners::player_record_size - player_field::name_copy);
            const auto text = record.bytes(player_field::name_copy, most);
            line.assign(text.begin(), std::find(text.begin(), text.end(), std::uint8_t{0}));
        });
        logfile::write_line(line, true, 1);
    }
}

}  // namespace

FrontEndServices& front_end_services() {
    static FrontEndServices services;
    return services;
}

Status run_front_end(Owners& owners) {
    const FrontEndServices& services = front_end_services();
    if (!services.build_fonts || !services.release_fonts || !services.command_line_launch)
        panic("the front end's services not set");
    logfile::write_program_line("menu::run_front_end: runs");
    // The sound page's general volume starts at the master volume the options brought (65, not
    // set, only where no sound device took it).
    if (owners.audio) {
        const std::uint32_t master = std::min<std::uint32_t>(owners.audio->device.master_volume.load(), 64);
        owners.audio->front_end_master_volume.store(static_cast<std::int32_t>(master));
    }
    PictureOwner& picture = *owners.picture;
    LentPictureBuffer buffer(picture.gfx);
    ZELK_TRY(buffer.make());
    players_store::rebind_controllers(owners, *owners.input);
    // The fonts are built in the screen's pixel layout: without a screen there is none to build
    // them in, and nothing to draw them on.
    const bool screen = screen_is_open();
    if (screen) ZELK_TRY(front_end_services().build_fonts(owners));
    // The start-up's notices (a damaged save, the settings reset) come after the intro films: shown
    // before them, the key a player presses to skip a film answered the notice instead.
    if (std::holds_alternative<std::monostate>(launch::launch_request())) ZELK_TRY(play_films(owners, 0));
    error_dialog::show_queued_notices();
    logfile::write_line("BEV: Starting GB_Front", true, 1);
    ZELK_TRY(run_main_menu(owners));
    logfile::write_line("BEV: Finished GB_Front", true, 1);
    keep_player_names(owners);
    if (screen) ZELK_TRY(front_end_services().release_fonts(owners));
    if (Status listed = saves::list_car_numbers(owners); !listed.ok())
        return Error::bad_input(std::move(listed).error().text);
    logfile::write_program_line("menu::run_front_end: done");
    return ok();
}

}  // namespace zelk::menu
