// A synthetic 3D object ready to be drawn face by face: its points (and normals after them) in
// an objects' points table, its faces in an objects' faces table with their addresses, the
// object tables and kinds, kind records, a light table and the view's clip scene, with a
// recording emission that keeps what each emitted polygon held.
#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "scene/drawing/object_draw.hpp"
#include "zelk/test/clip_scene.hpp"

namespace zelk::test {

// What one emitted polygon held, vertex by vertex in list order.
struct DrawnPolygon {
    std::vector<std::uint32_t> references, colours, slots;
    std::vector<std::uint8_t> second_alphas;
    std::vector<float> uv1_u;
    std::vector<std::array<float, 2>> uv0;  // the first layer's texture coordinates
    std::array<std::uint8_t, 2> layers{};
    std::uint32_t face_texture = 0, second_texture = 0, draw_pass = 0, colour = 0, object = 0;
    std::uint8_t damaged = 0;
};

struct SceneFace {
    std::vector<std::int32_t> points;  // object point numbers
    std::uint16_t texture = 0;
    std::uint8_t switch_number = 0, part = 0, flags = 0, shine = 0, grey = 0, switch_value = 0;
    std::vector<std::uint32_t> lights{};  // light words (default 0)
    // The vertices' texture coordinates as the file's words (default 10 k and 20 k for vertex k).
    std::vector<std::array<std::int32_t, 2>> uvs{};
};

struct ObjectSceneBuilder {
    ClipScene clip;
    std::unique_ptr<scene::ObjectTables> objects = std::make_unique<scene::ObjectTables>();
    std::vector<std::uint32_t> kinds = std::vector<std::uint32_t>(256, 0);
    std::vector<std::uint32_t> face_addresses = std::vector<std::uint32_t>(scene::face_words, 0);
    std::unique_ptr<SharedTable> faces = std::make_unique<SharedTable>("no objects' faces", 0x40000);
    std::unique_ptr<SharedTable> points = std::make_unique<SharedTable>("no objects' points", 0x40000);
    std::vector<std::uint8_t> kind_records = std::vector<std::uint8_t>(0x4000 + 1200 * 128, 0);
    std::array<float, 256> count_factors{};
    std::vector<std::uint32_t> light_table = std::vector<std::uint32_t>(1024, 0);
    std::array<std::uint32_t, 64> face_switches{};
    std::vector<std::uint8_t> fog_levels = std::vector<std::uint8_t>(4096, 0);
    std::unique_ptr<scene::ObjectFields> fields = std::make_unique<scene::ObjectFields>();
    std::unique_ptr<scene::ObjectScene> scene_tables;
    std::vector<std::uint8_t> face_bytes, point_bytes;
    std::unique_ptr<CourseTables> course = std::make_unique<CourseTables>();
    std::vector<scene::LampCar> lamp_cars = std::vector<scene::LampCar>(8);  // lights off
    std::vector<DrawnPolygon> drawn;
    std::vector<bool> depth_writes;

    ObjectSceneBuilder() {
        count_factors.fill(1.0f);
        scene_tables = std::make_unique<scene::ObjectScene>(scene::ObjectScene{
            .objects = *objects, .kinds = kinds, .face_addresses = face_addresses, .faces = *faces,
            .object_points = *points, .points_base = 1, .kind_records = kind_records, .count_factors = count_factors,
            .light_table = light_table, .fog_levels = fog_levels, .face_switches = std::span<const std::uint32_t, 64>(face_switches)});
        scene_tables->car_snapshots = lamp_cars;
        scene_tables->screen_x_limit = 100.0f;
        scene_tables->screen_y_limit = 100.0f;
        // The object's matrix: no turn, 5,000 ahead, where a point's screen place is (50 + x, 50 - y).
        fields->matrix.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, ClipScene::depth, 1};
    }

    // Object `object` with these points (x, y, z before the matrix) and normals, and faces.
    // Point 0 is never an object's: a vertex names object point n as -n.
    void object(std::uint32_t object, const std::vector<std::array<std::int32_t, 3>>& object_points,
                const std::vector<SceneFace>& object_faces, const std::vector<std::array<float, 3>>& normals = {}) {
        if (point_bytes.empty()) point_bytes.resize(12, 0);
        const auto first_point = static_cast<std::uint32_t>(point_bytes.size() / 12);
        objects->first_point[object] = first_point;
        objects->first_point[object + 1] = first_point + static_cast<std::uint32_t>(object_points.size());
        objects->point_count[object] = static_cast<std::uint32_t>(object_points.size());
        objects->normal_count[object] = static_cast<std::uint32_t>(normals.size());
        for (const auto& p : object_points) append(point_bytes, p.data(), 12);
        for (const auto& n : normals) append(point_bytes, n.data(), 12);

        std::uint32_t first_face = 0;
        while (first_face < face_addresses.size() && face_addresses[first_face] != 0) ++first_face;
        objects->first_face[object] = first_face;
        objects->face_count[object] = static_cast<std::uint32_t>(object_faces.size());
        for (std::size_t i = 0; i < object_faces.size(); ++i) {
            face_addresses[first_face + i] = static_cast<std::uint32_t>(face_bytes.size() + 1);
            add_face(object_faces[i]);
        }
        fields->object_number = object;
        load();
    }

    void add_face(const SceneFace& face) {
        const auto count = static_cast<std::uint32_t>(face.points.size());
        std::array<std::uint8_t, 16> head{};
        std::memcpy(head.data(), &count, 4);
        std::memcpy(head.data() + 4, &face.texture, 2);
        head[6] = face.switch_number;
        head[7] = face.part;
        head[8] = face.flags;
        head[9] = face.shine;
        head[10] = face.grey;
        head[11] = face.switch_value;
        append(face_bytes, head.data(), 16);
        for (std::size_t k = 0; k < face.points.size(); ++k) {
            const std::uint32_t light = k < face.lights.size() ? face.lights[k] : 0;
            const std::array<std::int32_t, 2> uv =
                k < face.uvs.size() ? face.uvs[k]
                                    : std::array<std::int32_t, 2>{static_cast<std::int32_t>(10 * k), static_cast<std::int32_t>(20 * k)};
            const std::array<std::int32_t, 4> vertex{face.points[k], uv[0], uv[1], static_cast<std::int32_t>(light)};
            append(face_bytes, vertex.data(), 16);
        }
    }

    // The course's scene points (point n at byte 12 n) and its faces' bytes (moving objects keep
    // their state in bytes 48..63 of their face).
    void course_points(const std::vector<std::array<std::int32_t, 3>>& scene_points) {
        std::vector<std::uint8_t> bytes;
        for (const auto& p : scene_points) append(bytes, p.data(), 12);
        (void)shared_table::replace_all(course->scene_points, bytes);
        scene_tables->course = course.get();
    }
    void course_faces(std::span<const std::uint8_t> bytes) {
        (void)shared_table::replace_all(course->faces, bytes);
        scene_tables->course = course.get();
    }

    void load() {
        (void)shared_table::replace_all(*faces, face_bytes);
        (void)shared_table::replace_all(*points, point_bytes);
        scene_tables->object_point_count = static_cast<std::uint32_t>(point_bytes.size() / 12);
    }

    // The draw, with an emission that records each polygon and depth writes that are noted.
    scene::ObjectDraw draw() {
        scene::ObjectSteps steps;
        steps.emit = [this](scene::ObjectDraw& d) -> Status {
            DrawnPolygon polygon;
            for (std::int32_t i = 0; i < d.work.vertex_count; ++i) {
                const std::uint32_t slot = d.points.u32(scene::list_cell_at(static_cast<std::uint32_t>(i)));
                const std::size_t e = scene::entry_at(slot);
                polygon.slots.push_back(slot);
                polygon.references.push_back(d.points.u32(e + scene::layout::point_index));
                polygon.colours.push_back(d.points.u32(e + scene::layout::colour));
                polygon.second_alphas.push_back(d.points.u8(e + scene::layout::second_alpha));
                polygon.uv1_u.push_back(d.points.f32(e + scene::layout::uv1));
                polygon.uv0.push_back({d.points.f32(e + scene::layout::uv0), d.points.f32(e + scene::layout::uv0 + 4)});
            }
            polygon.layers = d.work.layer_flags;
            polygon.face_texture = d.work.face_texture;
            polygon.second_texture = d.work.second_texture;
            polygon.draw_pass = d.fields.draw_pass;
            polygon.colour = d.work.colour;
            polygon.damaged = d.fields.damaged_face;
            polygon.object = d.fields.object_number;
            drawn.push_back(std::move(polygon));
            return ok();
        };
        steps.set_depth_writes = [this](bool on) { depth_writes.push_back(on); };
        return scene::ObjectDraw{*scene_tables, *fields, *clip.points, clip.work, view_, std::move(steps)};
    }

    // Runs stages 0 to 6 and gives the first refusal.
    Status draw_all(scene::ObjectDraw& d) {
        std::vector<scene::FaceEntry> list;
        for (std::uint32_t stage = 0; stage <= 6; ++stage) ZELK_TRY(scene::draw_object_face(d, list, stage));
        return ok();
    }

  private:
    scene::ClipView view_ = clip.view();
    static void append(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    }
};

}  // namespace zelk::test
