/*
 * Collects points, normals and faces and writes them as one binary object: a 44-byte header, the
 * points, the faces with their vertices, then the normals. Each add method returns the index of
 * what it stored, which later faces use to refer to it. The builder does not check those indices,
 * so a face may name a point that is not there. A ready-made object of two crossed rectangles is
 * built on top of it.
 */
#include "zelk/demo/files/object_file.hpp"

#include <cstring>

namespace zelk::test {
namespace {

void put(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Low byte first whatever the host's own order; a negative coordinate arrives as its two's
    // complement, so -1 is four bytes of 0xFF.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::uint32_t ObjectFileBuilder::add_point(std::int32_t x, std::int32_t y, std::int32_t z) {
    points_.push_back({x, y, z});
    return static_cast<std::uint32_t>(points_.size() - 1);
}

std::uint32_t ObjectFileBuilder::add_normal(std::int32_t x, std::int32_t y, std::int32_t z) {
    normals_.push_back({x, y, z});
    return static_cast<std::uint32_t>(normals_.size() - 1);
}

std::uint32_t ObjectFileBuilder::add_face(const ObjectFace& face) {
    faces_.push_back(face);
    return static_cast<std::uint32_t>(faces_.size() - 1);
}

std::uint32_t ObjectFileBuilder::add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint8_t group,
                                              std::uint16_t texture) {
    return add_face({{{a}, {b}, {c}}, texture, group});
}

std::vector<std::uint8_t> ObjectFileBuilder::bytes() const {
    std::vector<std::uint8_t> out;
    put(out, 0);
    // A count set by the caller replaces only the number in the header: the points, faces and
    // normals written below stay as they were added, so the two can be made to disagree.
    put(out, point_count.value_or(static_cast<std::uint32_t>(points_.size())));
    put(out, face_count.value_or(static_cast<std::uint32_t>(faces_.size())));
    put(out, normal_count.value_or(static_cast<std::uint32_t>(normals_.size())));
    // The four words so far take 16 bytes; the rest of the header is zero.
    out.resize(44, 0);
    for (const auto& p : points_)
        for (std::int32_t v : p) put(out, static_cast<std::uint32_t>(v));
    for (const ObjectFace& face : faces_) {
        put(out, static_cast<std::uint32_t>(face.vertices.size()));
        // Three fields share one word: texture 5, switch number 2 and group 1 give 0x01020005.
        put(out, face.texture | (std::uint32_t{face.switch_number} << 16) | (std::uint32_t{face.group} << 24));
        put(out, face.face_word);
        put(out, face.normal);
        for (const ObjectVertex& v : face.vertices) {
            put(out, v.point);
            put(out, v.second);
            put(out, v.third);
            put(out, v.normal);
        }
    }
    for (const auto& n : normals_)
        for (std::int32_t v : n) put(out, static_cast<std::uint32_t>(v));
    return out;
}

std::vector<std::uint8_t> crossed_cards_object(std::int32_t half_width, std::int32_t half_height) {
    ObjectFileBuilder cards;
    cards.add_normal(0, 0, half_width);
    for (const bool across_x : {true, false}) {
        std::array<std::uint32_t, 4> corner{};
        for (std::uint32_t k = 0; k < 4; ++k) {
            // Bit 0 of k picks the side and bit 1 the height, so corners 0 to 3 are bottom left,
            // bottom right, top left and top right.
            const std::int32_t side = k & 1 ? half_width : -half_width, up = k & 2 ? half_height : -half_height;
            corner[k] = across_x ? cards.add_point(side, up, 0) : cards.add_point(0, up, side);
        }
        // Two triangles cover the card, and the same two follow with their corners in reverse
        // order, so the card has a face towards either side. Both cards together make 8 points and
        // 8 triangles: 44 + 96 + 8 * 64 + 12 = 664 bytes.
        for (const auto& [b, c] : {std::pair{1, 3}, std::pair{3, 2}, std::pair{3, 1}, std::pair{2, 3}})
            cards.add_triangle(corner[0], corner[static_cast<std::size_t>(b)], corner[static_cast<std::size_t>(c)]);
    }
    return cards.bytes();
}

}  // namespace zelk::test
