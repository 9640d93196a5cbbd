// Synthetic shape objects for the marks' shape build: faces of chosen texture bytes over numbered
// points in an objects' faces and points table, the faces' addresses and each object's face
// range, and a marks block handed over to a settings record that lists the objects.
#pragma once

#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/shapes/build_shapes.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::test {

struct ShapeFace {
    std::uint8_t texture = 0;
    std::vector<std::uint32_t> points;  // point numbers of the vertices
    std::uint8_t kind = 0, sub_kind = 0;  // the face's bytes 6 and 11
};

struct ShapeObjects {
    ShapeObjects();

    // Point n at (x, y, z).
    void set_point(std::uint32_t n, std::int32_t x, std::int32_t y, std::int32_t z);
    marks::Point3 point(std::uint32_t n) const;
    // The faces become object `object`'s, after every face added before.
    void add_object(std::uint32_t object, const std::vector<ShapeFace>& faces);
    // The marks block handed over (kind, the settings listing `listed`, the course as its stage
    // tables) with the turn angle.
    void hand_over(marks::MarksBlock& block, const std::vector<std::uint32_t>& listed, std::uint32_t kind = 0,
                   float turn_angle = 0.0f);
    effects::ShapeTables tables();

    std::unique_ptr<SharedTable> faces = std::make_unique<SharedTable>("no objects' faces", 0x10000);
    std::unique_ptr<SharedTable> points = std::make_unique<SharedTable>("no objects' points", 0x10000);
    std::vector<std::uint32_t> face_addresses = std::vector<std::uint32_t>(0xC000, 0);
    std::array<std::uint32_t, 256> first_face{}, face_count{};
    std::array<std::uint32_t, 256> first_point{}, point_count{};
    InlineSection<Image<marks_settings::size>> settings;
    CourseTables course;
    std::uint32_t faces_used = 0, next_face = 0;
};


namespace shape_objects_detail {

inline void put_word(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

}  // namespace shape_objects_detail

inline ShapeObjects::ShapeObjects() {
    (void)faces->set_byte_length(0x10000);
    (void)points->set_byte_length(0x10000);
}

inline void ShapeObjects::set_point(std::uint32_t n, std::int32_t x, std::int32_t y, std::int32_t z) {
    std::vector<std::uint8_t> bytes;
    for (std::int32_t v : {x, y, z}) shape_objects_detail::put_word(bytes, static_cast<std::uint32_t>(v));
    (void)shared_table::write_bytes(*points, 12 * std::size_t{n}, bytes);
}

inline marks::Point3 ShapeObjects::point(std::uint32_t n) const {
    const auto p = shared_table::object_point(*points, 1 + 12 * n);
    return p ? marks::Point3{(*p)[0], (*p)[1], (*p)[2]} : marks::Point3{};
}

inline void ShapeObjects::add_object(std::uint32_t object, const std::vector<ShapeFace>& shape) {
    first_face[object] = next_face;
    face_count[object] = static_cast<std::uint32_t>(shape.size());
    for (const ShapeFace& face : shape) {
        std::vector<std::uint8_t> record;
        shape_objects_detail::put_word(record, static_cast<std::uint32_t>(face.points.size()));
        // the kind byte is the face's byte 6, the texture byte its byte 7, the sub-kind its byte 11
        shape_objects_detail::put_word(record, std::uint32_t{face.texture} << 24 | std::uint32_t{face.kind} << 16);
        shape_objects_detail::put_word(record, std::uint32_t{face.sub_kind} << 24);
        shape_objects_detail::put_word(record, 0);
        for (std::uint32_t p : face.points) {
            shape_objects_detail::put_word(record, p);
            shape_objects_detail::put_word(record, 0);
            shape_objects_detail::put_word(record, 0);
            shape_objects_detail::put_word(record, 0);
        }
        face_addresses[next_face++] = 1 + faces_used;
        (void)shared_table::write_bytes(*faces, faces_used, record);
        faces_used += static_cast<std::uint32_t>(record.size());
    }
}

inline void ShapeObjects::hand_over(marks::MarksBlock& block, const std::vector<std::uint32_t>& listed, std::uint32_t kind,
                             float turn_angle) {
    {
        auto record = settings.write();
        record->set_i32(marks_settings::shape_object_count, static_cast<std::int32_t>(listed.size()));
        for (std::size_t i = 0; i < listed.size() && i < 19; ++i)
            record->set_u32(marks_settings::shape_objects + 4 * i, listed[i]);
    }
    auto handover = block.handover.write();
    handover->settings = &settings;
    handover->handed = 1;
    handover->marks_kind = kind;
    handover->stage_tables = &course;
    *block.angle_c.write() = turn_angle;
}

inline effects::ShapeTables ShapeObjects::tables() {
    return effects::ShapeTables{*faces, *points, [this](std::uint32_t n) { return face_addresses.at(n); },
                                {first_face, face_count}, 1, {first_point, point_count}};
}

}  // namespace zelk::test
