/*
 * Runs the scanning loop over the window, screen and key calls in ScanPorts. Each round takes at
 * most one camera frame and one worker reply, draws and shows the page, then takes one key. A
 * frame becomes the page's picture and, when the worker is idle, a job for it; the reply is polled
 * for, so a slow read does not hold up the drawing. A reply either ends the page with a code or
 * fills a slot of the collection. ScanState carries the camera, picture, worker and collected
 * parts from round to round.
 */
#include "save_code/scan_page.hpp"

#include "gfx/screen/lock_screen.hpp"
#include "input/store.hpp"
#include "save_code/page_draw.hpp"
#include "save_code/page_text.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/text/trim.hpp"
#include "zelk/core/saves/code/mod.hpp"
#include "zelk/core/saves/code/parts.hpp"

namespace zelk::save_code {
namespace {

namespace key_code {
constexpr std::uint8_t escape = 1, tab = 15, enter = 28, left = 104, right = 105;
}  // namespace key_code

ScanResult ended_with_code(std::string code) {
    return {ScanResult::Kind::code, std::move(code), 0};
}
ScanResult ended_with_failure(strings::TextId id) {
    return {ScanResult::Kind::failure, {}, id};
}
// Escape, Return, a closed window and a screen that cannot be locked or shown all end this way, so
// the caller cannot tell them apart.
ScanResult ended_with_nothing() {
    return {};
}

// The frame made the page's picture, and, while the worker is idle, its grey image sent to be
// read.
void take_frame(ScanState& state, const camera::CameraFrame& frame) {
    // Only a front camera's picture is turned by the frame's rotation; any other is used as
    // converted. The turn comes before the grey image is made, so the worker reads the picture the
    // same way up as the page shows it.
    const bool front = state.camera->front_facing;
    const float rotation = front ? frame.rotation : 0.0f;
    std::optional<CameraPicture> picture = convert_camera_frame(frame);
    if (!picture) return;
    if (front && rotation != 0.0f) picture = turn_picture(*picture, rotation_quarters(rotation));
    state.picture = std::move(picture);
    // One job is out at a time: the flag is set only when the job was really sent, and take_reply
    // clears it. Frames that arrive meanwhile still renew the picture but are not read, and after
    // a send that did not go through the next frame tries again.
    if (state.worker_busy || !state.worker) return;
    QrJob job{state.picture->width, state.picture->height, grey_image(*state.picture)};
    if (state.worker->jobs.try_send(std::move(job)) == sync::TrySend::Sent) state.worker_busy = true;
}

// Steps of `step` (1 next, count - 1 previous) from the open camera until one opens; the open
// camera itself last. False when none does.
bool switch_camera(ScanContext& context, ScanState& state, std::size_t step) {
    const std::size_t count = state.camera_count;
    // The open camera is given up before another is tried, so two are never held at once. Its
    // picture goes too, so the page does not show the old camera's last image. Parts already
    // collected stay, and a code can be finished on another camera.
    state.camera.reset();
    state.picture.reset();
    auto try_index = [&](std::size_t i) {
        // The cameras are listed anew for each try, since one may have gone since the page counted
        // them; an index past the new list counts as a camera that did not open.
        const std::vector<CameraId> ids = list_cameras(*context.cameras);
        if (i >= ids.size()) return false;
        std::optional<OpenedCamera> opened = open_camera(*context.cameras, ids[i]);
        if (!opened) return false;
        state.camera = std::move(opened);
        state.camera_index = i;
        return true;
    };
    // With 3 cameras, camera 1 open and a step of 2 (previous), the tries are (1 + 2) % 3 = 0,
    // then (1 + 4) % 3 = 2. The closing try adds count * step, which is 0 modulo count, and so
    // comes back to camera 1.
    for (std::size_t k = 1; k < count; ++k)
        if (try_index((state.camera_index + k * step) % count)) return true;
    return try_index((state.camera_index + count * step) % count);
}

}  // namespace

// Called once for each reply, even an empty one, because the worker counts as busy until then. A
// text with the whole code's prefix is returned as it is, whatever has been collected; any other
// text must be a part numbered from 1 to its count.
std::optional<std::string> take_reply(ScanState& state, const QrReply& reply) {
    state.worker_busy = false;
    if (!reply) return std::nullopt;
    const std::string_view text = text::trim(*reply);
    if (text.size() >= saves::code::code_prefix.size() && text.starts_with(saves::code::code_prefix))
        return std::string(text);
    const std::optional<saves::code::CodePart> part = saves::code::read_code_part(text);
    if (!part || part->number < 1 || part->number > part->count) return std::nullopt;
    // The first part read decides which code is collected: its check number and count fix the
    // collection, and later parts must match both.
    if (!state.collection) state.collection = PartCollection{part->check, std::vector<std::optional<std::string>>(part->count)};
    PartCollection& collection = *state.collection;
    if (collection.check != part->check || collection.slots.size() != part->count) {
        state.part_of_other_code = true;
        return std::nullopt;
    }
    std::optional<std::string>& slot = collection.slots[part->number - 1];
    // The camera sees the same symbol many times over, so a part already held is passed over and
    // its first text kept.
    if (slot) return std::nullopt;
    slot = part->piece;
    std::vector<std::string> pieces;
    // Stops at the first empty slot. With parts 3 and 1 of 3 held, slot 1 is empty and the page
    // goes on; part 2 then fills it, and the pieces are joined in slot order, not in the order
    // they were read. Storing a new part that leaves a gap also takes back the notice about
    // another code.
    for (const std::optional<std::string>& held : collection.slots) {
        if (!held) {
            state.part_of_other_code = false;
            return std::nullopt;
        }
        pieces.push_back(*held);
    }
    saves::code::CodeResult<std::string> joined = saves::code::join_code_parts(pieces, collection.check);
    // Nothing tells which piece was wrong when the join fails, so all are dropped and the next
    // part read starts a new collection.
    if (!joined) {
        state.collection.reset();
        return std::nullopt;
    }
    return std::move(joined.value());
}

ScanResult scan_save_code(ScanContext& context) {
    ScanPorts& ports = context.ports;
    ScanState state;
    const std::vector<CameraId> ids = list_cameras(*context.cameras);
    state.camera_count = ids.size();
    if (ids.empty()) return ended_with_failure(text_id::no_camera);
    state.camera = open_camera(*context.cameras, ids[0]);
    if (!state.camera) return ended_with_failure(text_id::no_camera);
    // A key still pending from before the page, such as Return, would otherwise end it in the
    // first round.
    ports.clear_keys();
    state.worker.emplace(context.start_worker ? context.start_worker() : start_qr_worker());

    for (;;) {
        ports.follow_window();
        if (ports.quit()) return ended_with_nothing();
        if (state.camera) {
            camera::OpenCamera& open = *state.camera->camera;
            if (open.permission() == -1) return ended_with_failure(text_id::camera_denied);
            // The frame goes back to the camera that gave it, after take_frame has made its own
            // picture of it and before a key can switch cameras.
            if (std::optional<camera::CameraFrame> frame = open.acquire_frame()) {
                take_frame(state, *frame);
                open.release_frame(*frame);
            }
        }
        if (std::optional<QrReply> reply = state.worker->replies.try_receive()) {
            if (std::optional<std::string> code = take_reply(state, *reply)) return ended_with_code(std::move(*code));
        }
        if (!ports.lock_screen()) return ended_with_nothing();
        draw_scan_page(context, state);
        ports.unlock_screen();
        if (!ports.show_frame()) return ended_with_nothing();

        ports.clear_menu_signal();
        const std::uint8_t key = ports.take_key();
        if (key == key_code::escape || key == key_code::enter) return ended_with_nothing();
        const std::size_t count = state.camera_count;
        if (count < 2) continue;
        // Both steps are forward steps modulo the count: with 4 cameras, Left is 3 forward, which
        // is 1 back, so the unsigned index never goes below 0.
        std::optional<std::size_t> step;
        if (key == key_code::tab || key == key_code::right) step = 1;
        if (key == key_code::left) step = count - 1;
        if (step && !switch_camera(context, state, *step)) return ended_with_failure(text_id::no_camera);
    }
}

ScanResult scan_save_code(shell::LoopHandles& handles, bool touch) {
    ScanContext context{scan_ports(handles), handles.gfx, handles.language, &camera::camera_system(), touch, {}};
    return scan_save_code(context);
}

// The functions hold the handles by reference, so the handles must outlive the ports and any
// context the ports are copied into.
ScanPorts scan_ports(shell::LoopHandles& handles) {
    ScanPorts ports;
    ports.follow_window = [&handles] { shell::follow_window(handles); };
    ports.quit = [&handles] { return handles.window->closed != 0; };
    ports.lock_screen = [&handles] {
        handles.gfx->surface.locked = 0;
        return gfx::lock_screen(*handles.gfx, *handles.window);
    };
    ports.unlock_screen = [&handles] { handles.gfx->surface.locked = 0; };
    ports.show_frame = [&handles] {
        // show_frame works on a copy, so what it does to the fields of its argument does not reach
        // the run's own handles.
        shell::LoopHandles copy = handles;
        return shell::show_frame(copy);
    };
    ports.take_key = [&handles]() -> std::uint8_t { return input::take_last_key(handles.store); };
    ports.clear_keys = [&handles] {
        (void)input::take_last_key(handles.store);
        if (handles.store) handles.store->menu_signal.store(0);
    };
    ports.clear_menu_signal = [&handles] {
        if (handles.store) handles.store->menu_signal.store(0);
    };
    ports.screen_size = [&handles] {
        // The hold lasts until the pair is built, so width and height come from the same reading
        // of the screen's description.
        session::borrow_for_reading(handles.window->screen_flag);
        session::ReadHold hold(handles.window->screen_flag);
        const shell::ScreenDescription& screen = handles.window->screen;
        return std::pair(static_cast<std::int32_t>(screen.width), static_cast<std::int32_t>(screen.height));
    };
    return ports;
}

}  // namespace zelk::save_code
