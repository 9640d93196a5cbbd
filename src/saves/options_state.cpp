/*
 * Moves the game's options between the owners that hold them and an OptionsModel. Many are pieces:
 * an ordered list of byte runs, each with a reader and a writer over its owner. Gathering reads
 * the pieces into a model, then gather_outside adds the values that have no piece. Loading cuts a
 * model into runs in the same order, writes them one by one, lets the paired switches follow and
 * ends with apply_outside, which builds on words the pieces have just set. The order is a contract
 * with the model, and the owners must outlive the pieces, which hold references to them.
 */
#include "saves/options_state.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "menu_state/option_images.hpp"
#include "gfx/screen_modes/screen_sizes.hpp"
#include "saves/paired_switches.hpp"
#include "net/kept_passwords.hpp"
#include "net/remembered_host.hpp"
#include "net/store.hpp"
#include "owners/access.hpp"
#include "render/display_options.hpp"
#include "render/frame_flags.hpp"
#include "render/reduced_frame.hpp"
#include "render/renderer_choice.hpp"
#include "shell/presence/presence.hpp"
#include "settings/running_settings.hpp"
#include "zelk/base/text/trim.hpp"
#include "zelk/core/options/advanced.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/saves/best_times_store.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::saves {

namespace options_state {

namespace {

using Kind = OptionPiece::Kind;
using Run = std::vector<std::uint8_t>;
namespace doc = options::document;


// Copied in the machine's own byte order and taken back the same way by word_of, so a word makes
// the round trip unchanged. The copy also asks no alignment of the run.
Run word_run(std::uint32_t word) {
    Run run(4);
    std::memcpy(run.data(), &word, 4);
    return run;
}

// Needs at least four bytes and does not test for them; read_option_bytes sees to that by refusing
// a run shorter than its piece.
std::uint32_t word_of(std::span<const std::uint8_t> bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data(), 4);
    return word;
}

// A word piece over a word of one of the menu stores, each access under the store's borrow.
template <typename T>
OptionPiece store_word(InlineSection<T>& store, std::uint32_t T::*member) {
    // The borrow is taken inside each function and ends with that one copy, so building the piece
    // borrows nothing.
    return {Kind::Word, 4, [&store, member] { return word_run((*store.read()).*member); },
            [&store, member](std::span<const std::uint8_t> bytes) { (*store.write()).*member = word_of(bytes); }};
}

// A word piece over a word of the Session's cells, through its reader and writer.
OptionPiece session_word(Session& session, std::uint32_t (*reader)(Session&), void (*writer)(Session&, std::uint32_t)) {
    // The two function pointers are copied into the piece, while the Session is held by reference.
    return {Kind::Word, 4, [&session, reader] { return word_run(reader(session)); },
            [&session, writer](std::span<const std::uint8_t> bytes) { writer(session, word_of(bytes)); }};
}

// A word piece over a plain word of the game thread's owners.
OptionPiece plain_word(std::uint32_t& word) {
    // No lock is taken, so the piece belongs to the thread that owns the word.
    return {Kind::Word, 4, [&word] { return word_run(word); },
            [&word](std::span<const std::uint8_t> bytes) { word = word_of(bytes); }};
}

// A word piece over a word the audio thread shares.
OptionPiece atomic_piece(std::atomic<std::uint32_t>& word) {
    // Each load or store is whole by itself, but two such words read one after the other may come
    // from different moments.
    return {Kind::Word, 4, [&word] { return word_run(word.load()); },
            [&word](std::span<const std::uint8_t> bytes) { word.store(word_of(bytes)); }};
}

// A word piece over one of the sound store's words, each access under the store's borrow flag.
OptionPiece sound_piece(Flagged<SoundSettings>& store, std::int32_t SoundSettings::*member) {
    // The casts between signed and unsigned keep the bits, so a stored -1 travels as 0xFFFFFFFF
    // and comes back as -1.
    return {Kind::Word, 4,
            [&store, member] {
                return system::owner::read(
                    store, [&](const SoundSettings& s) { return word_run(static_cast<std::uint32_t>(s.*member)); });
            },
            [&store, member](std::span<const std::uint8_t> bytes) {
                system::owner::write(store, [&](SoundSettings& s) { s.*member = static_cast<std::int32_t>(word_of(bytes)); });
            }};
}

// A byte image of words of the menus' options store, built and taken back by the menus' own
// image pair. The piece is always given its whole length, which the setter never refuses.
template <std::size_t N>
OptionPiece options_store_image(menu::MenuOwner& menus, std::array<std::uint8_t, N> (*image)(menu::MenuOwner&),
                                Status (*set_image)(menu::MenuOwner&, std::span<const std::uint8_t>)) {
    // N comes from the return type of the image function, so the piece's length follows the array
    // and cannot drift from it.
    return {Kind::Bytes, N,
            [&menus, image] {
                const std::array<std::uint8_t, N> bytes = image(menus);
                return Run(bytes.begin(), bytes.end());
            },
            [&menus, set_image](std::span<const std::uint8_t> bytes) { (void)set_image(menus, bytes); }};
}

// A piece over all the bytes of a plain buffer, each copy under the buffer's borrow.
template <std::size_t N>
OptionPiece net_buffer_piece(PlainBuffer<N>& buffer) {
    return {Kind::Bytes, N,
            [&buffer] {
                const auto all = buffer.read()->all();
                return Run(all.begin(), all.end());
            },
            [&buffer](std::span<const std::uint8_t> bytes) {
                auto out = buffer.write()->all_mut();
                // A run longer than the buffer is cut at N; a shorter one changes the front and
                // leaves the bytes behind it as they were.
                std::copy_n(bytes.begin(), std::min(bytes.size(), N), out.begin());
            }};
}

// A piece over a word of the net store's cells, through its bound reader and writer.
OptionPiece net_store_word(net::NetStore& store, std::uint32_t (*reader)(net::NetStore&),
                       void (*writer)(net::NetStore&, std::uint32_t)) {
    return {Kind::Word, 4, [&store, reader] { return word_run(reader(store)); },
            [&store, writer](std::span<const std::uint8_t> bytes) { writer(store, word_of(bytes)); }};
}

// A piece over one of the options cell's four words.
OptionPiece cell_word(Flagged<OptionsCellWords>& cell, std::size_t i) {
    // The index is copied into both functions and not checked; option_pieces passes 0 to 3.
    return {Kind::Word, 4,
            [&cell, i] { return system::owner::read(cell, [&](const OptionsCellWords& w) { return word_run(w[i]); }); },
            [&cell, i](std::span<const std::uint8_t> bytes) {
                system::owner::write(cell, [&](OptionsCellWords& w) { w[i] = word_of(bytes); });
            }};
}

// A stage record table's piece: its records without the end word.
OptionPiece stage_table(Owners& owners, const records::StageTableRef& table) {
    Flagged<records::StagesStore>& tables = owners.system->stage_tables;
    // The length depends on the table's kind. The reference itself is small data copied into both
    // functions, so they do not depend on the caller's variable.
    return {Kind::Bytes, records::stages_store::table_size(table.kind),
            [&tables, table] {
                return system::owner::read(tables, [&](const records::StagesStore& store) {
                    return records::stages_store::table_bytes(store, table.kind, table.slot);
                });
            },
            [&tables, table](std::span<const std::uint8_t> bytes) {
                system::owner::write(tables, [&](records::StagesStore& store) {
                    records::stages_store::set_table_bytes(store, table.kind, table.slot, bytes);
                });
            }};
}

OptionPiece rally_list(Owners& owners, std::size_t r) {
    // The owner is captured, not the store behind it, so the store is looked up when the piece is
    // used. It must be present by then, because both functions dereference it.
    SavesOwner& saves = *owners.saves;
    return {Kind::Bytes, rally_list_size,
            [&saves, r] {
                const RallyList list = rally_list_image(*saves.best_times_store, r);
                return Run(list.all().begin(), list.all().end());
            },
            [&saves, r](std::span<const std::uint8_t> bytes) {
                // Both checks stand before the borrow, so a bad index or a split row stops the
                // program with the list untouched.
                if (r >= rally_list_count) panic("a rally list past the six");
                if (bytes.size() % best_time_row_size != 0) panic("a rally list run that ends inside a row");
                auto list = saves.best_times_store->rally_lists[r].write();
                // Copies whole rows up to the list's capacity. A run of fewer rows replaces the
                // first ones and leaves the later rows in place.
                const std::size_t rows = std::min(bytes.size() / best_time_row_size, rally_list_rows);
                std::copy_n(bytes.begin(), rows * best_time_row_size, list->all_mut().begin());
            }};
}

OptionPiece player_name(Owners& owners, std::size_t n) {
    NameStore& names = owners.players->names;
    return {Kind::Bytes, names_store::name_size,
            [&names, n] {
                const names_store::NameEntry entry = names_store::name_entry(names, n);
                return Run(entry.all().begin(), entry.all().end());
            },
            [&names, n](std::span<const std::uint8_t> bytes) {
                // The names lie end to end, so number 2 starts at twice name_size. With n from 0
                // to 3 a refusal would mean the layout itself is broken, hence the panic rather
                // than an error.
                if (!names_store::write_names(names, names_store::name_size * n, bytes, "a player's name"))
                    panic("the four names lie inside their area");
            }};
}

OptionPiece player_record(Owners& owners, std::uint32_t n) {
    return {Kind::PlayerRecord, owners::player_record_size,
            [&owners, n] {
                const PlayerRecord record = players_store::record(owners, n);
                return Run(record.all().begin(), record.all().end());
            },
            [&owners, n](std::span<const std::uint8_t> bytes) {
                // The run is copied whole, so it must not be longer than the record;
                // read_option_bytes cuts it to the piece's length. The store then receives one
                // finished record instead of a partly filled one.
                PlayerRecord record;
                std::copy(bytes.begin(), bytes.end(), record.all_mut().begin());
                players_store::set_record(owners, n, record);
            }};
}

OptionPiece tyre_change_holder(Owners& owners) {
    Session& session = *owners.session;
    using cell = race::owner_shared::tyre_change;
    // The name fills the record from its own offset up to the time, so the difference of the two
    // offsets is its room. The time has a piece of its own.
    constexpr std::size_t room = race::tyre_change::time - race::tyre_change::holder;
    return {Kind::Bytes, room,
            [&session] {
                const auto record = cell::read(session);
                const auto all = record->all().subspan(race::tyre_change::holder, room);
                return Run(all.begin(), all.end());
            },
            [&session](std::span<const std::uint8_t> bytes) {
                // The length must match exactly: a longer run would spill into the time that
                // follows, and a shorter one would leave the end of the previous name.
                if (bytes.size() != room) panic("a tyre-change holder's name of other than 32 bytes");
                auto record = cell::write(session);
                std::copy(bytes.begin(), bytes.end(), record->all_mut().begin() + race::tyre_change::holder);
            }};
}

OptionPiece tyre_change_time(Owners& owners) {
    Session& session = *owners.session;
    return {Kind::Word, 4, [&session] { return word_run(race::owner_shared::tyre_change_time(session)); },
            [&session](std::span<const std::uint8_t> bytes) {
                race::owner_shared::set_tyre_change_time(session, word_of(bytes));
            }};
}

// A piece of 4 × n bytes over a run of n numbers of the car lists' kept numbers.
// The arcade's levels won: the arcade store's six won flags in level order.
constexpr std::size_t arcade_levels = 6;

// One byte for each level, not a word. A run of fewer bytes changes the first levels and keeps the
// rest.
OptionPiece arcade_levels_won(Owners& owners) {
    constexpr std::size_t levels = arcade_levels;
    auto& store = owners.screens->arcade_store;
    return {Kind::Bytes, levels,
            [&store] {
                const auto arcade = store.read();
                return Run(arcade->levels_won.begin(), arcade->levels_won.begin() + arcade_levels);
            },
            [&store](std::span<const std::uint8_t> bytes) {
                auto arcade = store.write();
                std::copy_n(bytes.begin(), std::min(bytes.size(), arcade_levels), arcade->levels_won.begin());
            }};
}

// Here first and count are in numbers while the piece's length is in bytes: 10 numbers make a
// 40-byte piece. Neither function checks the range, so first + count must stay within the kept
// numbers.
OptionPiece car_numbers(Owners& owners, std::size_t first, std::size_t count) {
    auto& lists = *owners.players->car_lists;
    return {Kind::Bytes, count * 4,
            [&lists, first, count] {
                // The numbers are copied out whole, so the run is built from a private copy and
                // not from the shared store.
                const auto numbers = *lists.numbers.read();
                Run run(count * 4);
                std::memcpy(run.data(), numbers.data() + first, count * 4);
                return run;
            },
            [&lists, first, count](std::span<const std::uint8_t> bytes) {
                auto numbers = lists.numbers.write();
                std::memcpy(numbers->data() + first, bytes.data(), count * 4);
            }};
}

// The run a piece's reader gives, made exactly its length.
Run read_run(const OptionPiece& piece) {
    Run run = piece.read();
    run.resize(piece.length, 0);
    return run;
}

// A text made exactly 64 bytes: cut when longer, zero bytes after it when shorter.
Image<64> text_64(std::string_view text) {
    Image<64> out;
    // A text of 64 bytes or more fills the image and leaves no zero byte at its end, a case
    // before_zero has to allow for.
    const std::size_t n = std::min<std::size_t>(text.size(), 64);
    std::copy_n(text.begin(), n, out.all_mut().begin());
    return out;
}

// Undoes the padding of text_64: a 5-byte text comes back as those 5 bytes. Where there is no zero
// byte the search stops at the end and all 64 are taken; a zero inside the text cuts it there.
std::string before_zero(const Image<64>& bytes) {
    const auto all = bytes.all();
    const auto end = std::find(all.begin(), all.end(), std::uint8_t{0});
    return std::string(all.begin(), end);
}

std::string lower_trimmed(const std::string& text) {
    std::string out(text::trim(text));
    // Changes the letters A to Z alone, whatever the locale, and leaves other bytes as they are:
    // 'F' is 70 and becomes 102, 'f'.
    for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return out;
}

// The values outside the pieces, gathered into the model.
void gather_outside(Owners& owners, options::OptionsModel& model) {
    doc::Display& display = model.display;
    // The players' remembered controllers and control profiles are the input store's, the
    // profiles most recently used last.
    if (owners.input) {
        // Without an input owner this block is skipped, and the model keeps the controllers and
        // profiles it came with.
        const auto identities = owners.input->identities.read();
        const std::array<input::ProfileList, input::player_count> lists = owners.input->profiles.read();
        for (std::size_t p = 0; p < 4; ++p) {
            model.players[p].controller_device = identities[p];
            model.players[p].profiles = lists[p];
        }
    }
    model.sound.film_volume = static_cast<std::uint32_t>(
        system::owner::read(owners.sounds->settings, [](const SoundSettings& s) { return s.film_volume; }));
    // A nonzero word becomes 1, so the model holds a plain 0 or 1; apply_outside does the same on
    // the way back.
    model.sound.sound_in_background = platform_sound::sound_in_background().load() != 0 ? 1 : 0;
    {
        // The host password leaves only as its key and salt; the text field (and so the old file's
        // password) stays empty.
        model.network.password = text_64({});
        if (const auto kept = net::host_password_key()) {
            model.network.password_key = options::model::PasswordKey{kept->key, kept->salt};
        } else {
            model.network.password_key.reset();
        }
    }
    model.network.last_host = text_64(net::remembered_host());
    // The stored word is a coded value, not a frame count; frame_limit_of takes the code apart.
    display.frame_limit = frame_limit_of(pacing::inputs().frame_limit.load());
    display.render_scale = render::render_scale_setting().load();
    display.anisotropic_filtering = render::anisotropy_setting().load();
    display.multisampling = render::multisampling_setting().load();
    display.sharp_scaling = render::sharp_scaling_setting().load() != 0;
    display.renderer = render::renderer_setting();
    // A mode that is neither mouse nor touch leaves the option absent, and apply_outside stores 0
    // for an absent one.
    switch (settings::running_settings().pointer.load()) {
        case settings::pointer_mouse: display.pointer = doc::PointerKind::mouse; break;
        case settings::pointer_touch: display.pointer = doc::PointerKind::touch; break;
        default: display.pointer.reset(); break;
    }
    const render::DisplayOptions& shown = render::display_options();
    // Zero stands for no chosen count. It becomes an absent value here and is turned back into 0
    // when applied.
    const std::uint32_t draw_threads = shown.draw_threads.load();
    display.draw_threads = draw_threads == 0 ? std::nullopt : std::optional(draw_threads);
    display.quit_pictures = shown.quit_pictures.load() != 0;
    // A race mode word naming a listed window size by its top byte: the size apart, the mode word
    // in its plain form.
    const std::uint32_t race_mode = owners.picture->gfx.modes.race_key;
    display.race_mode = race_mode;
    display.race_size.reset();
    // A value in the top byte makes the word at least 1 << 24, which is the test here. If no entry
    // is registered for it, the raw word stays in race_mode and no size is given.
    if (race_mode >= (1u << 24)) {
        if (const auto size = gfx::registered_mode_entry(race_mode)) {
            // Keeps the two middle bytes, drops the top one and sets the low one to 2: 0x01ABCD05
            // becomes 0x00ABCD02.
            display.race_mode = (race_mode & 0x00FFFF00u) | 2;
            display.race_size = doc::Size{size->width, size->height};
        }
    }
    // Flag, width and height are copied out in one call, so they belong to the same setting. Both
    // sizes are given when the flag is 1 and neither otherwise.
    const gfx::SizeFlagged custom = gfx::with_screen_sizes([](gfx::ScreenSizes& s) { return s.custom_size; });
    display.custom_width = custom.flag == 1 ? std::optional(custom.width) : std::nullopt;
    display.custom_height = custom.flag == 1 ? std::optional(custom.height) : std::nullopt;
    constexpr const char* window_texts[] = {nullptr, "fullscreen", "borderless"};
    // Entry 0 of the texts is a null pointer, so the range test has to come before the index. Byte
    // 1 gives fullscreen, 2 gives borderless, and other values give no text.
    const std::uint8_t window_mode = sdl::window_mode().load();
    display.window_mode = window_mode >= 1 && window_mode <= 2 ? std::optional<std::string>(window_texts[window_mode])
                                                                : std::nullopt;
    constexpr const char* hud_texts[] = {nullptr, "4:3", "16:9", "21:9"};
    const std::uint32_t hud_box = shown.hud_box.load();
    // The zero test keeps the null entry from being made into a string, and the limit of 3 keeps
    // the index inside the table: a word of 7 gives 21:9.
    display.hud_box = hud_box == 0 ? std::nullopt : std::optional<std::string>(hud_texts[std::min<std::uint32_t>(hud_box, 3)]);
    display.smooth_frames = pacing::inputs().smooth_frames.load();
    display.auto_save_replays = settings::running_settings().auto_save_replays.load();
    display.auto_save_progress = settings::running_settings().auto_save_progress.load();
    display.split_layout = shown.split_layout.load();
    display.video = settings::running_settings().video.read();
    const shell::PresenceOptions presence = shell::presence_options();
    display.discord_status = presence.discord_status;
    display.discord_application_id = presence.application_id;
}

// The values outside the pieces, applied to the game.
void apply_outside(Owners& owners, const options::OptionsModel& model) {
    const doc::Display& display = model.display;
    if (owners.input) {
        {
            // The inner block releases the identities before the profiles are locked, so the two
            // locks are not held together.
            auto identities = owners.input->identities.lock();
            for (std::size_t p = 0; p < 4; ++p) (*identities)[p] = model.players[p].controller_device;
        }
        auto lists = owners.input->profiles.lock();
        // The profiles pass through applied_profiles, so the input store may receive fewer of them
        // than the model holds.
        for (std::size_t p = 0; p < 4; ++p) (*lists)[p] = applied_profiles(model.players[p].profiles);
    }
    system::owner::write(owners.sounds->settings,
                         [&](SoundSettings& s) { s.film_volume = static_cast<std::int32_t>(model.sound.film_volume); });
    platform_sound::sound_in_background().store(model.sound.sound_in_background != 0 ? 1 : 0);
    // A kept key is taken as it is; a password text of an older file is stretched now.
    if (const auto& kept = model.network.password_key) {
        net::set_host_password_key(net::password::KeyRecord{kept->key, kept->salt});
    } else {
        net::set_host_password(model.network.password.all(), 64);
    }
    // The string has a name of its own because the span on the next line points into it and needs
    // it alive during the call.
    const std::string last_host = before_zero(model.network.last_host);
    net::remember_host(std::span(reinterpret_cast<const std::uint8_t*>(last_host.data()), last_host.size()));
    pacing::inputs().frame_limit.store(stored_frame_limit(display.frame_limit));
    const std::uint32_t scale = stepped_render_scale(display.render_scale);
    render::render_scale_setting().store(scale);
    // Numbers that are not on the setting's list are brought to one that is before they are
    // stored, such as an anisotropy of 6 to 4.
    render::anisotropy_setting().store(stepped_anisotropy(display.anisotropic_filtering));
    render::multisampling_setting().store(stepped_multisampling(display.multisampling));
    render::sharp_scaling_setting().store(display.sharp_scaling ? 1 : 0);
    render::set_renderer_setting(display.renderer);
    settings::running_settings().pointer.store(
        !display.pointer ? 0 : *display.pointer == doc::PointerKind::mouse ? settings::pointer_mouse : settings::pointer_touch);
    render::DisplayOptions& shown = render::display_options();
    // A given count is held between 1 and the size of the pool: with 8 pool threads a wish for 12
    // stores 8, and a wish for 0 stores 1. A plain 0 is kept for an absent option.
    shown.draw_threads.store(
        display.draw_threads ? std::min(std::max<std::uint32_t>(*display.draw_threads, 1), settings::pool_thread_count()) : 0);
    shown.quit_pictures.store(display.quit_pictures ? 1 : 0);
    shell::set_presence_options(display.discord_status, display.discord_application_id);
    // Worked out once, because the stored custom size and the choice of race size below must agree
    // on it. When it is true both optionals hold a value, which the dereferences rely on.
    const bool custom_valid = custom_size_valid(display.custom_width, display.custom_height);
    gfx::with_screen_sizes([&](gfx::ScreenSizes& s) {
        // A pair that is not valid replaces an earlier custom size with a default record instead
        // of leaving the earlier one in force.
        s.custom_size = custom_valid ? gfx::SizeFlagged{1, *display.custom_width, *display.custom_height}
                                     : gfx::SizeFlagged{};
    });
    sdl::window_mode().store(window_mode_byte(display.window_mode));
    shown.hud_box.store(hud_box_byte(display.hud_box));
    // The race size: the custom window size when valid, else the one the document names; the race
    // mode is chosen again for it when a mode fits.
    std::optional<gfx::FrameSize> size;
    // The custom size wins when both are present: with a custom 1600 by 900 and a named 1280 by
    // 720, the search is for 1600 by 900.
    if (custom_valid) {
        size = gfx::FrameSize{*display.custom_width, *display.custom_height};
    } else if (display.race_size) {
        size = gfx::FrameSize{(*display.race_size)[0], (*display.race_size)[1]};
    }
    if (size) {
        gfx::ScreenModes& screen_modes = owners.picture->gfx.modes;
        // The race_key passed in is the word its piece has just written. A mode that fits replaces
        // it; when none does, the loaded word stays.
        if (const auto mode = gfx::mode_for_size(screen_modes, screen_modes.race_key, size->width, size->height))
            screen_modes.race_key = *mode;
    }
    // This takes the size the document names, even when the custom size decided the race mode
    // above. Without one an absent value is passed on.
    gfx::keep_window_size(display.race_size ? std::optional(gfx::FrameSize{(*display.race_size)[0], (*display.race_size)[1]})
                                            : std::nullopt);
    // A replay rendered to video always paces its frames smoothly.
    pacing::inputs().smooth_frames.store(display.smooth_frames || run_entry::rendering());
    settings::running_settings().auto_save_replays.store(display.auto_save_replays);
    shown.split_layout.store(display.split_layout);
    settings::running_settings().auto_save_progress.store(display.auto_save_progress);
    settings::running_settings().video.write(display.video);
}

}  // namespace

// A piece is known by its position alone: pieces_of_model and the model's own parser count the
// same places. Adding, removing or moving an entry here means changing the model in step, or later
// values land in the wrong owners.
std::vector<OptionPiece> option_pieces(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    Flagged<OptionsCellWords>& cell = owners.saves->options_cell;
    net::NetStore& network = *owners.network;
    audio::SoundDeviceState& device = owners.audio->device;
    Flagged<SoundSettings>& sound_store = owners.sounds->settings;
    // These are places 0 to 25. The entries are written out in the model's order, which is why
    // words of one owner are not all kept together.
    std::vector<OptionPiece> pieces{
        plain_word(owners.system->runs),
        plain_word(owners.picture->gfx.modes.menu_key),
        plain_word(owners.picture->gfx.modes.race_key),
        plain_word(owners.picture->gfx.modes.mipmapping),
        atomic_piece(device.menu_sound_mode),
        atomic_piece(device.race_sound_mode),
        atomic_piece(device.master_volume),
        sound_piece(sound_store, &SoundSettings::unread_option_f0),
        sound_piece(sound_store, &SoundSettings::race_music_on),
        atomic_piece(device.tune_turn),
        sound_piece(sound_store, &SoundSettings::music_volume),
        sound_piece(sound_store, &SoundSettings::race_music_volume),
        net_buffer_piece(net::store::session_name(network)),
        net_store_word(network, net::store::most_players, net::store::set_most_players),
        net_buffer_piece(net::store::host_address(network)),
        net_store_word(network, net::store::port, net::store::set_port),
        net_buffer_piece(net::store::chosen_connection_id(network)),
        plain_word(owners.saves->saved_games_a),
        plain_word(owners.saves->saved_games_b),
        plain_word(owners.players->set_ups),
        tyre_change_holder(owners),
        tyre_change_time(owners),
        cell_word(cell, 0),
        cell_word(cell, 1),
        cell_word(cell, 2),
        cell_word(cell, 3),
    };
    // Places 26 to 29, one record for each player.
    for (std::uint32_t p = 0; p < 4; ++p) pieces.push_back(player_record(owners, p));
    // Places 30 to 37, eight sound words kept apart from the sound words of the first list because
    // the order asks for it.
    for (std::int32_t SoundSettings::*volume :
         {&SoundSettings::general_volume, &SoundSettings::menu_music_level, &SoundSettings::race_music_level,
          &SoundSettings::menu_effects_volume, &SoundSettings::race_effects_volume, &SoundSettings::menu_voices_volume,
          &SoundSettings::codriver_voice_volume, &SoundSettings::engine_volume})
        pieces.push_back(sound_piece(sound_store, volume));
    // The option pages' switches (words 0 to 10) and the sound quality with its two modes (words
    // 11, 12 and 13, after eight zero bytes and a zero word).
    pieces.push_back(options_store_image(menus, menu::options_image::values_image, menu::options_image::set_values_image));
    // Place 39. This image and the one before it, place 38, are two of the runs whose lengths
    // pieces_of_model works out from the model.
    pieces.push_back(options_store_image(menus, menu::options_image::sound_image, menu::options_image::set_sound_image));
    pieces.push_back(store_word(menus.champ_store, &menu::ChampStore::kept_services));
    pieces.push_back(store_word(menus.flow_store, &menu::FlowStore::event_kept));
    pieces.push_back(
        session_word(*owners.session, race::state_store::race_settings, race::state_store::set_race_settings));
    pieces.push_back(arcade_levels_won(owners));
    // Places 44 and 45: two runs over the same store of numbers, the first from its start and the
    // second from kept_numbers on.
    pieces.push_back(car_numbers(owners, 0, options::model::first_number_words));
    pieces.push_back(car_numbers(owners, saves::car_lists::kept_numbers, options::model::second_number_words));
    // The stage tables start at place 46, the rally lists follow, and the four names close the
    // list.
    for (const records::StageTableRef& table : records::thirteen_tables) pieces.push_back(stage_table(owners, table));
    for (std::size_t r = 0; r < rally_list_count; ++r) pieces.push_back(rally_list(owners, r));
    for (std::size_t n = 0; n < 4; ++n) pieces.push_back(player_name(owners, n));
    return pieces;
}

// The model writes its pieces as one unbroken string of bytes, and this cuts it back into runs.
// The lengths must follow what append_pieces wrote, since one wrong length shifts the runs after
// it.
std::vector<std::vector<std::uint8_t>> pieces_of_model(const options::OptionsModel& model) {
    std::vector<std::uint8_t> bytes;
    options::model::append_pieces(model, bytes);
    // The word lists take the length they have now; every other piece its fixed length.
    std::array<std::size_t, options::model::piece_count> lengths = options::model::piece_sizes();
    // The four places set here are 38, 39, 44 and 45, the same as in option_pieces. A list of 11
    // switches takes 44 bytes at place 38.
    lengths[38] = model.pages.switches.size() * 4;
    lengths[39] = model.pages.audio.size() * 4;
    lengths[44] = model.cars.first_numbers.size() * 4;
    lengths[45] = model.cars.second_numbers.size() * 4;
    std::vector<std::vector<std::uint8_t>> runs;
    std::size_t at = 0;
    for (const std::size_t length : lengths) {
        // Never reaches past the end of the string: with 10 bytes left, a piece of 12 gets 10 and
        // the ones after it get empty runs. Each place still has a run, so the positions hold, and
        // the short ones are caught when they are written.
        const std::size_t n = std::min(length, bytes.size() - at);
        runs.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return runs;
}

Status read_option_bytes(Owners& owners, const options::OptionsModel& model) {
    const auto runs = pieces_of_model(model);
    const std::vector<OptionPiece> pieces = option_pieces(owners);
    // Run and piece meet by index. If one list is longer than the other, its surplus entries are
    // left alone.
    for (std::size_t i = 0; i < std::min(runs.size(), pieces.size()); ++i) {
        // A run may be longer than its piece and is then cut to fit; a shorter one ends the load.
        // The pieces before it have been written by then, while the paired switches and the values
        // outside the pieces have not been applied.
        if (runs[i].size() < pieces[i].length) return Error::bad_input("too few bytes for an option");
        pieces[i].write(std::span(runs[i]).first(pieces[i].length));
    }
    // The detail switches just read reach the front end's words the race takes them from.
    follow_paired_switches(owners);
    // Comes after the pieces because it searches for a race mode starting from the race_key they
    // wrote. Run earlier, its choice would be overwritten by the piece.
    apply_outside(owners, model);
    return ok();
}

// Packs the three kinds into one word: 0 is the display's rate, 1 is off, and a frame count is
// moved up by 2 to make room for them, so 60 frames is stored as 62.
std::uint32_t stored_frame_limit(const doc::FrameLimit& limit) {
    switch (limit.kind) {
        case doc::FrameLimit::Off: return 1;
        case doc::FrameLimit::DisplayRate: return 0;
        case doc::FrameLimit::Frames: break;
    }
    // Without this limit a count of 0xFFFFFFFE would wrap to 0 and turn into the display's rate.
    // The largest count that passes, 0xFFFFFFFD, gives 0xFFFFFFFF as well.
    return limit.frames > std::numeric_limits<std::uint32_t>::max() - 2 ? 0xFFFFFFFFu : limit.frames + 2;
}

// The reverse of stored_frame_limit: 62 gives 60 frames. The two special values are handled first,
// so the subtraction cannot go below zero.
doc::FrameLimit frame_limit_of(std::uint32_t stored) {
    if (stored == 0) return doc::FrameLimit::display_rate();
    if (stored == 1) return doc::FrameLimit::off();
    return doc::FrameLimit::of_frames(stored - 2);
}

namespace {
// Gives the largest step not above the value, or the first step when the value lies below them
// all. The list must not be empty and must rise, because the last step that passes wins.
std::uint32_t step_down(std::uint32_t value, std::initializer_list<std::uint32_t> steps) {
    std::uint32_t out = *steps.begin();
    for (const std::uint32_t step : steps)
        if (value >= step) out = step;
    return out;
}
}  // namespace

// A scale of 110 becomes 100, 30 is raised to 50, and 900 comes down to 200.
std::uint32_t stepped_render_scale(std::uint32_t scale) { return step_down(scale, {50, 75, 100, 125, 150, 175, 200}); }
// A level of 0 becomes 1, the lowest step, and 12 becomes 8.
std::uint32_t stepped_anisotropy(std::uint32_t level) { return step_down(level, {1, 2, 4, 8, 16}); }
// The steps end at 8 here, so a level of 16 is stored as 8.
std::uint32_t stepped_multisampling(std::uint32_t level) { return step_down(level, {1, 2, 4, 8}); }

// Spaces around the word and capital letters do not matter: " Fullscreen " gives 1. An absent or
// unknown text gives 0, which gather_outside reads back as no text.
std::uint8_t window_mode_byte(const std::optional<std::string>& text) {
    if (!text) return 0;
    const std::string word = lower_trimmed(*text);
    if (word == "fullscreen") return 1;
    if (word == "borderless") return 2;
    return 0;
}

// The place in the table is the byte stored, so its order must match the texts in gather_outside:
// "16:9" gives 2 here, and 2 gives "16:9" there. The text "full" gives 0, the same as an absent or
// unknown one, and so is not written back.
std::uint8_t hud_box_byte(const std::optional<std::string>& text) {
    if (!text) return 0;
    const std::string_view word = text::trim(*text);
    constexpr std::string_view boxes[] = {"full", "4:3", "16:9", "21:9"};
    for (std::uint8_t i = 0; i < 4; ++i)
        if (word == boxes[i]) return i;
    return 0;
}

// Both sides must be present, and they are tested before they are read. The limits are part of the
// range: 320 by 240 is valid, while 640 by 200 is not, its height being too small.
bool custom_size_valid(std::optional<std::uint32_t> width, std::optional<std::uint32_t> height) {
    return width && height && *width >= 320 && *width <= 16384 && *height >= 240 && *height <= 16384;
}

// Takes its list by value, so the changes made here do not reach the model's own profiles.
std::vector<doc::Profile> applied_profiles(std::vector<doc::Profile> profiles) {
    // A touch screen's binding left at the unset button 0xFE reads as no button (0xFF).
    for (doc::Profile& profile : profiles) {
        // The change of button applies to this one device name, compared exactly; on other devices
        // 0xFE stays as it is.
        if (profile.device.name != "Touch screen") continue;
        for (auto& digital : profile.bindings.digital)
            if (digital && digital->kind == doc::Digital::Button && digital->number == 0xFE) digital->number = 0xFF;
    }
    constexpr std::size_t kept_profiles = 16;
    // The most recently used profiles come last, so the surplus is taken from the front: of 20
    // profiles the first 4 go. The size test also keeps the step back from the end inside the
    // list.
    if (profiles.size() > kept_profiles)
        profiles.erase(profiles.begin(), profiles.end() - static_cast<std::ptrdiff_t>(kept_profiles));
    return profiles;
}

}  // namespace options_state

// Each piece is read under its own owner's lock, one after another, so this is not a single
// snapshot of all owners. The rally pieces need the best-times store to be present.
Result<options::OptionsModel> options_from_pieces(Owners& owners) {
    const std::vector<options_state::OptionPiece> pieces = options_state::option_pieces(owners);
    std::vector<std::vector<std::uint8_t>> runs;
    runs.reserve(pieces.size());
    for (const auto& piece : pieces) runs.push_back(options_state::read_run(piece));
    // The spans point into the runs and do not own them, so runs must stay alive and unchanged
    // until the model has been read.
    std::vector<std::span<const std::uint8_t>> spans(runs.begin(), runs.end());
    // Starts from the defaults, so a value that neither the pieces nor gather_outside sets still
    // has a defined content.
    options::OptionsModel model = options::model::default_options();
    if (!options::model::read_old_options(model, spans))
        return Error::bad_input("the options' pieces do not fit the model");
    // Runs after the pieces are parsed, so that where both touch a field, such as the race mode,
    // the value set here is the one that stays.
    options_state::gather_outside(owners, model);
    return model;
}

}  // namespace zelk::saves
