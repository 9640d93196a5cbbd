/*
 * Builds the menu's view matrices from three angles and a place held in the session's view block,
 * and stores them in the live slot's matrix cell. reset_menu_view first zeroes the angles and the
 * place and writes the starting view and drawing values, then calls set_menu_view_matrices.
 * view_matrix and view_camera_words read the stored cell, so they show the result of the last
 * call.
 */
#include "zelk/core/scene/menu_view.hpp"

#include "zelk/base/math/x87.hpp"
#include "zelk/core/race/axis_rotation.hpp"

namespace zelk::scene {

namespace {

using race::PlainCell;
using MatrixWords = ImageRef<race::payload_size<PlainCell::MatrixWords>>;

// A matrix is 16 floats of 4 bytes, stored at its enum value times 64.
constexpr std::size_t matrix_at(ViewMatrix which) {
    return static_cast<std::size_t>(which) * 64;
}

x87::Matrix4 load(const ImageCRef<race::payload_size<PlainCell::MatrixWords>>& words, ViewMatrix which) {
    x87::Matrix4 m;
    for (std::size_t k = 0; k < 16; ++k) m.m[k] = words.f32(matrix_at(which) + k * 4);
    return m;
}

void store(MatrixWords& words, ViewMatrix which, const x87::Matrix4& m) {
    for (std::size_t k = 0; k < 16; ++k) words.set_f32(matrix_at(which) + k * 4, m.m[k]);
}

// The length below which the normal matrix's rows are left unscaled.
constexpr float zero_length = 0.0f;

}  // namespace

x87::Matrix4 view_matrix(race::PlainSlot& slot, ViewMatrix which) {
    auto words = slot.read<PlainCell::MatrixWords>();
    return load(words.image, which);
}

// Takes the last word of twelve rows in a line, starting in Composed. k = 3 is at byte 60, still
// in Composed; k = 4 is at 76, in the matrix stored after it; and k = 11 is at 188, in the one
// after that.
std::array<std::uint32_t, 12> view_camera_words(race::PlainSlot& slot) {
    auto words = slot.read<PlainCell::MatrixWords>();
    std::array<std::uint32_t, 12> camera{};
    for (std::size_t k = 0; k < camera.size(); ++k) camera[k] = words->u32(matrix_at(ViewMatrix::Composed) + 12 + 16 * k);
    return camera;
}

void reset_menu_view(Session& session, race::PlainSlot& live) {
    {
        // The block ends this access before set_menu_view_matrices opens the view block again to
        // read it.
        auto view = session::write(session.view_block);
        for (std::size_t w = 0; w < 3; ++w) {
            view->set_u32(view_angles + w * 4, 0);
            view->set_u32(view_place + w * 4, 0);
        }
    }
    {
        auto cell = live.write<PlainCell::ViewCell>();
        cell->set_u32(view_width_word * 4, 800);
        cell->set_u32(view_height_word * 4, 600);
        cell->set_u32(lens_scale_word * 4, 256);
    }
    {
        auto draw = live.write<PlainCell::RenderState>();
        const std::uint32_t values[] = {80, 255, 180, 110, 30};
        for (std::size_t k = 0; k < 5; ++k) draw->set_u32(draw_values_first + k * 4, values[k]);
    }
    live.write<PlainCell::Drawing>()->set_u32(table_b_word, 180);
    // Comes last because it reads the angles and place zeroed above.
    set_menu_view_matrices(session, live);
}

void set_menu_view_matrices(Session& session, race::PlainSlot& live) {
    std::int32_t a[3], p[3];
    {
        auto view = session::read(session.view_block);
        for (std::size_t w = 0; w < 3; ++w) {
            a[w] = view->i32(view_angles + w * 4);
            p[w] = view->i32(view_place + w * 4);
        }
    }
    auto words = live.write<PlainCell::MatrixWords>();
    // The axis rotations turn the slot's own matrices: the cells a rotation does not turn keep
    // their values.
    race::AxisRotations turns;
    const race::AngleUnit unit = race::angle_unit(session.camera_constants);
    for (std::size_t k = 0; k < 3; ++k) turns.axes[k] = load(words.image, static_cast<ViewMatrix>(k));
    // The first angle turns axis 1 and the second axis 0. The angles are negated, as the place is
    // below.
    race::set_axis_rotation(unit, turns, 1, -a[0]);
    race::set_axis_rotation(unit, turns, 0, -a[1]);
    race::set_axis_rotation(unit, turns, 2, -a[2]);
    const x87::Matrix4 &x = turns.axes[0], &y = turns.axes[1], &z = turns.axes[2];
    x87::Matrix4 composed = load(words.image, ViewMatrix::Composed);
    x87::Matrix4 scratch = load(words.image, ViewMatrix::Translation);
    x87::Matrix4 turned, rotation;
    // The y and x turns are joined first and z is added after; matrix products do not commute, so
    // the order must stay.
    race::compose_matrices(turned, y, x, scratch);
    race::compose_matrices(rotation, turned, z, scratch);

    x87::Matrix4 translation;
    for (int k = 0; k < 4; ++k) translation.at(k, k) = 1.0f;
    // A place of (10, 0, -5) puts -10, 0 and 5 in row 3.
    for (int k = 0; k < 3; ++k) translation.at(3, k) = x87::int_to_f32(-p[k]);

    race::compose_matrices(composed, translation, rotation, composed);
    // Made from the rotation alone, so moving the place does not change it. Starting from a copy
    // means that a cell cofactor_matrix leaves alone holds the rotation's value.
    x87::Matrix4 normal = rotation;
    race::cofactor_matrix(zero_length, rotation, normal);

    // Stored only now, because the old axis, Translation and Composed matrices were loaded as
    // inputs above.
    store(words.image, ViewMatrix::AxisX, x);
    store(words.image, ViewMatrix::AxisY, y);
    store(words.image, ViewMatrix::AxisZ, z);
    store(words.image, ViewMatrix::Translation, translation);
    store(words.image, ViewMatrix::Composed, composed);
    store(words.image, ViewMatrix::Rotation, rotation);
    store(words.image, ViewMatrix::Normal, normal);
}

}  // namespace zelk::scene
