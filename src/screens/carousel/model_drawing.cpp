/*
 * Draws one model at a time by filling a reusable set of object fields and running the scene's
 * object drawing, which hands faces back through a callback. The callback sets each face's texture
 * and light type, clears its fog and passes it on as a fan to the calling thread's recorder. The
 * working tables live as long as the drawer and are overwritten by each draw, so one drawer can't
 * serve two draws at once.
 */
#include "screens/carousel/model_drawing.hpp"

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/fans/polygon_to_fan.hpp"
#include "drive/owned_race_objects.hpp"
#include "drive/race_textures.hpp"
#include "scene/drawing/described_objects.hpp"
#include "screens/service_area/scene_quads.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint32_t model_lit_type = 2;  // one pass, the vertices' lit colours
constexpr std::uint32_t model_plain_class = 0;  // lit by the light table, as the race's placed objects
constexpr std::uint32_t model_full_light = 255;
constexpr std::uint32_t model_no_texture = 0xFFFFFFFF;
constexpr std::uint8_t model_no_fog = 255;

}  // namespace

// The slots are held by reference, so the owners' scene must outlive this. The context points at
// the texture tables owned here, which therefore have to stay in place for as long as the context
// is used.
struct ModelDrawing::Tables {
    const scene::TextureSlots& slots;
    std::unique_ptr<drive::OwnedRaceObjects> objects;
    std::unique_ptr<draw_calls::fans::TextureTables> textures = std::make_unique<draw_calls::fans::TextureTables>();
    std::unique_ptr<scene::ObjectFields> fields = std::make_unique<scene::ObjectFields>();
    std::unique_ptr<scene::PointTable> points = std::make_unique<scene::PointTable>();
    scene::PolygonWork work;
    scene::PolygonSettings settings;
    scene::ViewPlace place = service_area::menu_screen_place(model_lens, model_view_depth);
    draw_calls::fans::SceneContext context;
    draw_calls::fans::ViewReport report;

    explicit Tables(Owners& owners) : slots(owners.scene->texture_slots), objects(drive::owned_race_objects(owners)) {
        context.textures = textures.get();
        points->set_u8(memory::point_table_ready_at, 1);
        // Copied once from the lens's place, so the two agree only while that place stays
        // unchanged.
        work.depth_scale = place.inverse_o;
        // The same screen bounds are kept as whole numbers and as floats, and both pairs must
        // change together.
        report.width = 800;
        report.height = 600;
        report.clip_right = 800.0f;
        report.clip_bottom = 600.0f;
    }

    // A face clipped to the screen, fanned in its vertices' colours over its texture, if any.
    Status emit(scene::ObjectDraw& d) {
        // Looked up for each face, since the recorder belongs to the thread that is drawing and
        // not to this object.
        draw_calls::DrawRecorder* recorder = draw_calls::fans::thread_recorder();
        if (!recorder) return ok();
        scene::PolygonWork& w = d.work;
        const bool textured = w.face_texture != model_no_texture;
        settings.type = model_lit_type;
        // An untextured face carries the mark 0xFFFFFFFF, which must not pass as a texture number:
        // it becomes 0, and layer 0 is flagged as not needed.
        w.layer_texture = {textured ? static_cast<std::int32_t>(w.face_texture) : 0, 0};
        w.layer0_needed = textured ? 1 : 0;
        w.layer1_present = 0;
        w.tint = scene::white;
        scene::keep_made_vertices_in_clip(d.points, w, d.view);
        // The menu's models stand in no fog: their faces show their own pictures and colours.
        for (std::int32_t i = 0; i < w.vertex_count && i < 64; ++i) {
            // A vertex reaches its point entry through a cell, so the entry number is checked
            // against the table before the fog byte is written.
            const std::uint32_t entry = d.points.u32(scene::cell_at(static_cast<std::uint32_t>(i)));
            if (entry < scene::entry_count) d.points.set_u8(scene::entry_at(entry) + scene::layout::fog, model_no_fog);
        }
        return draw_calls::fans::polygon_to_fan({w, settings, d.points, context, report}, *recorder);
    }
};

ModelDrawing::ModelDrawing(Owners& owners) : tables_(std::make_unique<Tables>(owners)) {}
// Defined here, where Tables is complete, because the unique_ptr can't delete a type that is only
// declared.
ModelDrawing::~ModelDrawing() = default;

Status ModelDrawing::draw(std::uint32_t slot, const x87::Matrix4& matrix) {
    if (slot == 0) return ok();
    Tables& t = *tables_;
    // The faces' pictures resolved through the card places as the step's set-up left them.
    drive::fill_course_textures(*t.textures, t.slots);
    scene::ObjectFields& f = *t.fields;
    f.object_number = slot;
    f.object_mode = 0;
    f.object_class = model_plain_class;
    // The position stays at zero because the matrix already carries the model's whole place.
    f.object_position = {0, 0, 0};
    f.matrix = matrix;
    f.light_index_low = f.light_index_high = f.light_index = model_full_light;
    f.light_byte = 0;
    const scene::ClipView view{t.place, false, 0};
    scene::ObjectSteps steps;
    // The callback refers to the tables without owning them, which holds because the draw below
    // finishes within this call.
    steps.emit = [&t](scene::ObjectDraw& d) { return t.emit(d); };
    scene::ObjectDraw draw{*t.objects->scene, f, *t.points, t.work, view, std::move(steps)};
    return scene::draw_object(draw, scene::DescriptionSource{2, 0, {}});
}

}  // namespace zelk::screens
