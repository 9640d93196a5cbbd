// The frame owner and the frame context: the records one race frame draws with. The owner holds
// the four scratch records (each with a recorder; the first records the frame's noted drawing),
// the five view slot records (slots 0..3 the views, or with at most two views slots 2 and 3 the
// mirrors of views 0 and 1; slot 4 the overlay's) and the frame's own words. The context hands
// the owner, the screen record and the steps of the neighbouring subsystems to every frame step.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "hud/frame/blend.hpp"
#include "hud/overlay/hud_parts.hpp"
#include "hud/plates/name_plates.hpp"
#include "hud/textures/mud_step.hpp"
#include "race/frame_draw/fog_table.hpp"
#include "race/frame_draw/view_camera.hpp"
#include "scene/view_place.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/camera_constants.hpp"
#include "zelk/base/memory/frame_cells.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/stage_map.hpp"
#include "zelk/core/race/more_views.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::gfx {
struct GfxOwner;
}
namespace zelk::scene {
struct TextureSlots;
}
namespace zelk::sound {
struct CarSoundsContext;
}
namespace zelk::scene::workers {
struct WorkerShare;
struct WorkerCopy;
}
namespace zelk::race::frame_draw {
struct SessionViews;
struct RaceViewWords;
}

namespace zelk::race {

using Matrix = std::array<std::uint32_t, 16>;
using CameraRecord = std::array<std::uint32_t, 28>;

// A view slot's results, written by its drawing and kept by the game thread afterwards.
struct SlotResults {
    Matrix transform_a{}, transform_b{};  // the view-transform records 3 and 4 as the view drew them
    std::uint32_t mirror_drawn = 0;
    std::uint32_t car_present = 0;
    std::uint32_t car = 0;
    std::int32_t place = 0;
    std::uint8_t matrices_valid = 0;
};

// The slot's two depth words and clip rectangle (x0, x1, y0, y1).
struct ClipBlock {
    std::int32_t depth_far = 0, depth_near = 0;
    std::array<std::int32_t, 4> rect{};
};

// The place's corners (x0, y0, x1, y1), the vertex count of its quad, the three draw-flag bytes
// and the mirror byte.
struct DrawInfo {
    std::array<std::int32_t, 4> corners{};
    std::uint32_t vertex_count = 0;
    std::array<std::uint8_t, 3> draw_flags{};
    std::uint8_t mirror = 0;
};

struct ViewSlot {
    // The slot's copy of the race's plain slot: its camera cell is the working camera record,
    // its second camera cell the base camera record, its car cell the car block copy and its
    // view cell the slot's place (scene::place_of).
    PlainSlot plain;
    InlineSection<SlotResults> results;
    InlineSection<std::array<Matrix, 4>> matrices;
    InlineSection<ClipBlock> clip;
    InlineSection<DrawInfo> draw_info;
    InlineSection<std::int32_t> car_figure;
    FogTable fog;
    std::int32_t scaled_word = 0;
    std::uint8_t player_choice = 0;  // 0..3 a player, 4 the player whose view is drawn
    std::uint32_t effects_word = 0;
    // The plain slot's fan vertex count: how many vertices of the recorder's quad block the
    // effects passes draw as one fan.
    std::uint32_t fan_vertices = 4;
    std::atomic<bool> in_drawing{false};
};

struct ScratchRecord {
    draw_calls::DrawRecorder* recorder = nullptr;  // one of the frame's four recorders
    std::array<std::uint32_t, 3> screen_words{};
    std::uint8_t draw_mode = 0;
    // During a parted drawing the view's transforms take these twelve words for the merged ones.
    bool word_override = false;
    MergedWords override_words{};
    std::atomic<bool> in_drawing{false};
};

inline constexpr std::size_t scratch_count = 4;
inline constexpr std::size_t view_slot_count = 5;
inline constexpr std::size_t overlay_slot = 4;

// A view slot's map window as its map texture last showed it (flag bit 0: shown).
struct SavedWindow {
    std::uint32_t flag = 0;
    std::int32_t u = 0, v = 0;
};

struct FrameOwner {
    // The frame's recorders (the draw calls' own, whose first one's recording the renderers
    // draw), or ones of the owner's own when none are given.
    std::unique_ptr<draw_calls::DrawRecorders> own_recorders;
    std::array<ScratchRecord, scratch_count> scratch;
    std::array<ViewSlot, view_slot_count> slots;
    std::array<std::uint32_t, 2> wanted_texture_slots{};
    // Bit 1 of the scene work's word 1696 and bit 0 of its word 1692, taken each frame.
    std::uint32_t scene_bit_1696 = 0, scene_bit_1692 = 0;
    std::uint32_t frame_word = 0;
    scene::MirrorInputs view_size;  // the view-size values the places are scaled with
    hud::HudParts hud;              // the overlay pass's records
    // The view slots' saved map windows; reloading the system textures clears their flags.
    std::array<SavedWindow, 4> map_windows{};
};
std::unique_ptr<FrameOwner> new_frame_owner(draw_calls::DrawRecorders* recorders = nullptr);

// The frame record: screen width, height and a third screen word.
struct FrameRecord {
    std::array<std::uint32_t, 3> screen{800, 600, 0};
    std::uint32_t width() const { return screen[0]; }
    std::uint32_t height() const { return screen[1]; }
};

struct FrameContext;
class DrawPool;

// What a view's scene drawing reads and writes: the view slot, the scratch record it records
// into, the view transforms it works on (the live cell's or a part's own copy) and whether it
// reads the workers' plain copies (tag 1).
struct ViewWork {
    Session& session;
    FrameContext& context;
    std::uint32_t view;
    ViewSlot& slot;
    ScratchRecord& scratch;
    ViewTransforms& transforms;
    bool worker_copy = false;
    DrawPool* pool = nullptr;
    // The view's share of the pool as the body drawing it decided (none given: the view scene
    // decides; a null share: its lists in one pass).
    std::optional<const scene::workers::WorkerShare*> share{};
    // The worker copy of the race state the view reads in place of the live cells; none: the
    // live cells (the view is drawn on the game thread).
    const scene::workers::WorkerCopy* copy = nullptr;
};

// What a view's scene reports: the car place it found, the four matrices when it set them and
// whether the sun stands on the screen.
struct SceneReport {
    bool car_present = false;
    std::uint32_t car = 0;
    std::int32_t place = 0;
    bool matrices_valid = false;
    std::array<Matrix, 4> matrices{};
    bool sun_on_screen = false;
};
// Stores the report into the slot's results (the matrices only when valid); `drawn` false: the
// scene was not drawn and the slot reports nothing.
void store_scene_report(ViewSlot& slot, const SceneReport& report, bool drawn = true);

// The views' scenes: the race's, drawn from the session with the race's words (both must outlive
// the frame; none: the views draw no scene), or a drawing given in their place.
struct ViewScenes {
    frame_draw::SessionViews* views = nullptr;
    const frame_draw::RaceViewWords* words = nullptr;
    std::function<Result<SceneReport>(ViewWork&, std::uint32_t draw_value)> drawing;
};

// The frame's steps that the race loop owns (its folder lies above this one, so it sets them as it
// builds the race's frame): the shown cars, the car models' part places (run before the frame's
// texture step, so before the views draw their cars, and again after a blend) and a view's car
// sharing before its shapes and effects. An empty step does nothing and succeeds.
struct FrameSteps {
    std::function<Status(Session&, FrameContext&)> shown_cars;  // drive::shown_cars
    std::function<Status(Session&, FrameContext&)> car_parts;   // drive::run_car_parts
    // drive::share_car_state for a view: the car it shows, its view matrix and its light.
    std::function<Status(Session&, std::uint32_t car, const x87::Matrix4& view, const frame_draw::ViewLight& light)>
        share_view_cars;
};

struct MirrorProfile;

// The words the mirror reads (its screen area is the view settings' hud_box), which the race frame
// takes from the session each frame so that a worker's mirror reads no live cell: the credits
// race's word (the blocks store's), the scene work's mirror word (the course's grid reach), the
// mirror byte (switch 9 "View marks", which a stage load sets on), the finish routine's byte (the
// Session's `finish_running`, set while the finish scene runs) and the Session's camera constants.
struct MirrorWords {
    std::uint8_t finish_routine = 0;
    std::uint32_t credits_race = 0;
    std::uint8_t mirror_byte = 1;
    std::int32_t mirror_word = 0;
    CameraConstants camera{};
    // The texture switch and texture the mirror's black quad is noted with: while the switch is
    // not 0 the quad's recorder takes the texture as its current one.
    std::uint32_t texture_switch = 0;
    std::int32_t texture = draw_calls::no_texture;
    // The profiler's mirror totals counted into and the switch read; none: the program's own.
    MirrorProfile* profile = nullptr;
    const std::atomic<std::uint8_t>* timing = nullptr;
};

// The words the after-views step reads that the race frame copies in each frame: the viewed-cars
// table (a set bit 0 marks a car that a player's view follows), from the race's shown cars. The
// glow-freezing byte and the skids' switch it reads from the race settings; the byte that lays no
// overlays is the Session's finish byte.
struct AfterViewsWords {
    std::array<std::uint32_t, blocks::car_count> viewed_cars{};
    std::uint32_t frame_clock = 0;  // the frame-timing record's clock word, which turns the dial
};

// The settings the views read (the display options and the environment switches), given once a
// frame so that the tests can set them; switches_from_environment() gives the process's own.
struct ViewSettings {
    std::uint32_t draw_threads = 0;  // 0 automatic
    std::uint32_t split_layout = 0;
    std::uint32_t processors = 1;    // the draw thread count T (1..4)
    bool mirror_always = false;
    bool mirror_beside_off = false;  // ZELK_MIRROR_BESIDE is exactly "0"
    bool car_part = true;
    bool draw_serial = false;
    bool players_beside = true;
    std::uint32_t hud_box = 0;  // 0 full, 1 4:3, 2 16:9, 3 21:9
    bool mipmapping = false;
};

// What the frame's texture step paints and marks, joined from the scene's texture tables and the
// level load's records as the race starts (drive::fill_frame_textures). Without a texture pool
// no map is painted.
struct FrameTextures {
    gfx::GfxOwner* store = nullptr;
    bool level = false;                      // the level load left the Session its stage map and mud
    std::uint32_t map_mode = 0;              // the race's map mode: maps are drawn at 2 or more
    std::uint32_t first_view_map = 0;        // view slot 0's map texture; slot n's is n after it
    std::array<std::int32_t, 2> further_maps{-1, -1};   // the textures of kinds 1,009 and 1,010
    std::array<std::int32_t, 2> further_slots{-1, -1};  // and their texture slots
    std::uint32_t map_kind_handle = 0;       // the pool's map pixel kind, 0xCC000000 | 0..4
    std::vector<std::uint32_t> reloads;      // the texture slots marked for reload in this frame
    std::uint32_t change_tally = 0;          // raised for every texture marked (watched, never read)
    std::uint32_t piece_flags = 0;           // the panel pieces marked this frame, a bit each
    std::vector<std::int32_t> kind_slots;    // the scene's texture slot of each kind; empty: none
    // The mirror shown this frame, its picture and its texture (kind 200, also its slot); with no
    // hand-over on the card the picture is copied on the processor.
    bool mirror_shown = false;
    std::int32_t mirror_picture = -1, mirror_texture = -1;
    // The name plates drawn into the pool's plate textures with this typeface, when the texts
    // are given.
    const string_table::TextContext* texts = nullptr;
    NamePlateRecord plates;
    std::uint32_t plate_typeface = 0;
    MudTextures mud_textures;          // the mud step runs only with the pool and level records given
    // The scene's texture slots, in which the marked ones are reloaded at the step's end; none:
    // nothing is reloaded.
    scene::TextureSlots* slots = nullptr;
};

struct FrameContext {
    FrameContext(FrameOwner& frame_owner, FrameRecord& frame_record) : owner(frame_owner), frame(frame_record) {}
    FrameOwner& owner;
    FrameRecord& frame;
    std::optional<blend::BlendRecords> blend_records;
    float* blend_fraction = nullptr;  // the fixed-step runner's fraction, 1.0 between frames
    bool frame_blend = false;         // smooth frames, or a replay rendered to video
    FrameSteps steps;
    ViewScenes scenes;
    MirrorWords mirror;
    AfterViewsWords after_words;
    // The race's car sounds, noted into the frame's drawing: the frame runs them, and its
    // after-views step hands their sound objects the sound spots and the lamps' triggers. None: a
    // silent frame.
    sound::CarSoundsContext* car_sounds = nullptr;
    ViewSettings settings;
    DrawPool* pool = nullptr;  // none: every view on the game thread
    FrameTextures textures;
    // What the replay being played tells of its views (its flagged shown cars live while the
    // frame is drawn): with the player count, whether the race shows more than two views.
    ReplayViews replay;
    // The cheats record's bits as the race started (one of them lets the windscreen game run).
    std::uint32_t cheat_bits = 0;
    // The frame's 2D draw information, the views owner's screen record (its 2D quads' scales);
    // none: the record as it is built.
    const Image<1640>* draw_info = nullptr;
};

}  // namespace zelk::race
