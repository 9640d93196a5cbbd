#include "zelk/demo/trackside.hpp"

#include <cmath>

#include "zelk/demo/trackside_pictures.hpp"
#include "zelk/demo/files/object_file.hpp"

namespace zelk::test {
namespace trackside_parts {

constexpr std::int32_t length_unit = 0x10000;
constexpr double turn = 2 * 3.14159265358979;

std::int32_t metres(double m) { return static_cast<std::int32_t>(std::lround(m * length_unit)); }

// A deterministic hash of a place and a seed: the jitter of the trees' places.
std::uint32_t jitter(std::uint32_t k, std::uint32_t seed) {
    std::uint32_t h = k * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12;
    return h;
}
// Between -1 and 1.
double jitter_share(std::uint32_t k, std::uint32_t seed) { return (jitter(k, seed) % 2001) / 1000.0 - 1; }

std::uint8_t heading_of(double angle) {
    const double turns = angle / turn;
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(std::lround((turns - std::floor(turns)) * 256)) & 0xFF);
}

Trackside tree_of(std::uint32_t k) { return jitter(k, 3) % 3 == 0 ? Trackside::leafy_tree : Trackside::fir; }

// An upright card: its corners `half_width` to either side of the object's middle, from `bottom`
// to `top` (metres up), across x or (turned a quarter) across z; two triangles facing each way,
// each showing the cell with its top row at the card's top.
struct Card {
    bool across_x;
    double half_width, bottom, top;
    demo::TracksidePiece piece;
};

void add_card(ObjectFileBuilder& object, const Card& card) {
    const demo::PlateCell cell = demo::trackside_cell(card.piece);
    std::array<std::uint32_t, 4> corner{};
    std::array<std::array<std::uint32_t, 2>, 4> uv{};
    for (std::uint32_t k = 0; k < 4; ++k) {
        const bool right = (k & 1) != 0, up = (k & 2) != 0;
        const std::int32_t side = metres(right ? card.half_width : -card.half_width);
        const std::int32_t height = metres(up ? card.top : card.bottom);
        corner[k] = card.across_x ? object.add_point(side, height, 0) : object.add_point(0, height, side);
        const auto at = [](double texel) { return texel_coordinate(texel, demo::trackside_texture_side); };
        uv[k] = {at(right ? cell.x1 - 0.5 : cell.x0 + 0.5), at(up ? cell.y0 + 0.5 : cell.y1 - 0.5)};
    }
    constexpr std::array<std::array<std::uint32_t, 3>, 4> triangles{{{0, 1, 3}, {0, 3, 2}, {0, 3, 1}, {0, 2, 3}}};
    for (const auto& t : triangles) {
        ObjectFace face;
        face.texture = static_cast<std::uint16_t>(trackside_texture);
        for (const std::uint32_t k : t) face.vertices.push_back({corner[k], 0, uv[k][0], uv[k][1]});
        object.add_face(face);
    }
}

// Each kind's cards (the project's sizes, in metres): the board on a pole, the post, the trees,
// each of its cell's shape.
std::vector<Card> cards_of(Trackside kind) {
    using P = demo::TracksidePiece;
    switch (kind) {
        case Trackside::board:
            return {{true, 0.75, 1.0, 1.75, P::chevrons}, {true, 0.05, 0.0, 1.1, P::pole}, {false, 0.05, 0.0, 1.1, P::pole}};
        case Trackside::post: return {{true, 0.08, 0.0, 1.2, P::post}, {false, 0.08, 0.0, 1.2, P::post}};
        case Trackside::fir: return {{true, 1.8, 0.0, 7.2, P::fir}, {false, 1.8, 0.0, 7.2, P::fir}};
        case Trackside::leafy_tree: return {{true, 2.5, 0.0, 7.5, P::leafy_tree}, {false, 2.5, 0.0, 7.5, P::leafy_tree}};
    }
    return {};
}

}  // namespace trackside_parts

std::vector<TracksideMark> loop_trackside(std::int32_t radius, std::int32_t half_width, std::size_t points) {
    using namespace trackside_parts;
    std::vector<TracksideMark> marks;
    const double r = static_cast<double>(radius) / length_unit, w = static_cast<double>(half_width) / length_unit;
    const auto at = [&](Trackside kind, double angle, double distance, std::uint8_t heading = 0) {
        marks.push_back({kind, metres(distance * std::cos(angle)), metres(distance * std::sin(angle)), heading});
    };
    const auto angle_of = [&](double point) { return turn * point / static_cast<double>(points); };
    // The boards at the outer edge, half-way between line points, each across the road so that
    // a car coming round faces it; clear of the start line's camera and sound spot.
    for (const double point : {1.5, 6.5, 9.5, 13.5}) at(Trackside::board, angle_of(point), r + w + 1.5, heading_of(angle_of(point)));
    // The posts: at every line point on the outer edge, every second one on the inner.
    for (std::size_t k = 0; k < points; ++k) {
        if (k == 4) continue;  // the start line's, where the camera and the sound spot stand
        at(Trackside::post, angle_of(static_cast<double>(k)), r + w + 1.0);
        if (k % 2 == 1) at(Trackside::post, angle_of(static_cast<double>(k)), r - w - 1.0);
    }
    // The trees within the loop, at least 10 m from its inner edge, and a few about its middle.
    for (std::uint32_t k = 0; k < 10; ++k)
        at(tree_of(k), angle_of(k * 1.6 + 0.5 + 0.4 * jitter_share(k, 1)), r - w - 12 - 5 * (jitter(k, 2) % 100) / 100.0);
    for (std::uint32_t k = 0; k < 3; ++k) at(tree_of(k + 10), turn * k / 3 + 0.7, 6 + 4 * (jitter(k, 4) % 100) / 100.0);
    return marks;
}

std::vector<TracksideMark> straight_trackside(std::int32_t first_x, std::int32_t last_x, std::int32_t half_width) {
    using namespace trackside_parts;
    std::vector<TracksideMark> marks;
    const double from = static_cast<double>(first_x) / length_unit, to = static_cast<double>(last_x) / length_unit;
    const double w = static_cast<double>(half_width) / length_unit;
    // Posts on both edges every 25 m, the trees about every 30 m on either side, 12 m to 20 m from
    // the road's middle.
    for (double x = from + 10; x < to; x += 25)
        for (const double side : {-1.0, 1.0}) marks.push_back({Trackside::post, metres(x), metres(side * (w + 1.0))});
    std::uint32_t k = 0;
    for (double x = from + 20; x < to; x += 30, ++k) {
        const double side = jitter(k, 5) % 2 == 0 ? -1.0 : 1.0;
        marks.push_back({tree_of(k), metres(x + 8 * jitter_share(k, 6)), metres(side * (12 + 8 * (jitter(k, 7) % 100) / 100.0))});
    }
    return marks;
}

std::vector<std::uint8_t> trackside_object(Trackside kind) {
    using namespace trackside_parts;
    ObjectFileBuilder object;
    object.add_normal(0, length_unit, 0);
    for (const Card& card : cards_of(kind)) add_card(object, card);
    return object.bytes();
}

}  // namespace zelk::test
