/*
 * Builds small object files in memory, reads each one back through read_object_shape and checks
 * the answer or the text of the refusal. The builder's counts can be set apart from the points,
 * normals and faces really added, which lets a test make a file whose counts disagree with its
 * contents. A selection by group decides which faces are taken, and through them which points are
 * kept and renumbered. The cases cover early answers, limits, the selection, the turn and
 * centring, normals, and counts larger than the file.
 */
#include "zelk/core/scene/object_shape.hpp"

#include <gtest/gtest.h>

#include "zelk/demo/files/object_file.hpp"

namespace zelk::scene {
namespace {

using test::ObjectFileBuilder;

Result<ShapeAnswer> read(const ObjectFileBuilder& file, ShapeSelect select = {}, bool centre = false) {
    return read_object_shape(file.bytes(), select, centre);
}

// Returned by value, so each test can change its own copy. Its one face is in group 0, which bit 0
// of a mask takes.
ObjectFileBuilder triangle() {
    ObjectFileBuilder file;
    file.add_point(1, 2, 3);
    file.add_point(4, 5, 6);
    file.add_point(7, 8, 9);
    file.add_triangle(0, 1, 2);
    return file;
}

TEST(ObjectShape, NoPointsOrNoFacesAnswerWithoutReadingMore) {
    ObjectFileBuilder empty;
    empty.face_count = 9999;  // not looked at
    EXPECT_EQ(read(empty)->kind, ShapeAnswer::Kind::NoPoints);
    ObjectFileBuilder points_only;
    points_only.add_point(1, 1, 1);
    points_only.add_point(2, 2, 2);
    // Far over the limit of 4,096, yet the answer is still a success: a file without faces is
    // answered before its normal count is checked.
    points_only.normal_count = 99999;
    auto answer = read(points_only);
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer->kind, ShapeAnswer::Kind::NoFaces);
    EXPECT_EQ(answer->point_count, 2u);
}

TEST(ObjectShape, CountsOfMoreThan4096AreRefused) {
    for (auto [count, accepted] : {std::pair{4096u, true}, std::pair{4097u, false}}) {
        ObjectFileBuilder file = triangle();
        file.normal_count = count;  // the normals then run past the file's end, which reads as zero
        auto answer = read(file);
        EXPECT_EQ(answer.ok(), accepted) << count;
        if (!accepted) {
            EXPECT_EQ(answer.error().text, too_many_to_mark);
        }
    }
}

// The room ends at 262,144 bytes: 80 + 16 + 16 * 16,378 is exactly that and passes, while one
// vertex more ends 16 bytes past it.
TEST(ObjectShape, AFaceEndingAtTheRoomPassesAndOnePastItFails) {
    // Three points, then a face of n vertices from offset 80: it ends at 80 + 16 + 16n.
    for (auto [vertices, accepted] : {std::pair{16378u, true}, std::pair{16379u, false}}) {
        ObjectFileBuilder file;
        for (int p = 0; p < 3; ++p) file.add_point(0, 0, 0);
        test::ObjectFace face;
        face.vertices.assign(vertices, {});
        file.add_face(face);
        auto answer = read(file);
        EXPECT_EQ(answer.ok(), accepted) << vertices;
        if (!accepted) {
            EXPECT_EQ(answer.error().text, past_room);
        }
    }
}

TEST(ObjectShape, OnlyATakenFaceNeedsVertices) {
    ObjectFileBuilder file = triangle();
    // A face with no vertices in group 3. Mask 1 leaves it out, so it does no harm; adding 8,
    // which is bit 3, takes it and the file is refused.
    file.add_face({{}, 0, 3});
    EXPECT_TRUE(read(file, {.group_mask = 1}).ok());
    auto taken = read(file, {.group_mask = 1 | 8});
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.error().text, face_without_vertices);
    ObjectFileBuilder far = triangle();
    far.add_triangle(0, 1, 4096);
    EXPECT_EQ(read(far).error().text, number_too_large);
}

TEST(ObjectShape, TheGroupMaskChoosesFacesAndOnlyTheirPointsAreKept) {
    ObjectFileBuilder file;
    for (std::int32_t p = 0; p < 5; ++p) file.add_point(p, 0, 0);
    file.add_triangle(0, 1, 2, 1, 40);
    file.add_triangle(2, 3, 4, 2, 7);
    // Takes only the second face. Its points 2, 3 and 4 become 0, 1 and 2, points 0 and 1 get -1,
    // and the texture range is 7 to 7 because the 40 belongs to a face left out.
    auto answer = read(file, {.group_mask = 1u << 2});
    ASSERT_TRUE(answer.ok());
    const ObjectShape& shape = answer->shape;
    ASSERT_EQ(shape.points.size(), 3u);
    EXPECT_EQ(shape.points[0].x, 2);
    EXPECT_EQ(shape.point_numbers[0], -1);
    EXPECT_EQ(shape.point_numbers[4], 2);
    ASSERT_EQ(shape.faces.size(), 1u);
    EXPECT_EQ(shape.faces[0].vertices[2].point, 2u);
    EXPECT_EQ(shape.face_taken[0], 0);
    EXPECT_EQ(shape.face_taken[1], 1);
    EXPECT_EQ(shape.lowest_texture, 7u);
    EXPECT_EQ(shape.highest_texture, 7u);
    // No normals in the file: every normal number 0, one to make for the face and each vertex.
    EXPECT_EQ(shape.normals_to_make, 4u);
    EXPECT_EQ(shape.faces[0].normal, 0u);
    auto all = read(file, {.group_mask = 1u << 2, .keep_all_points = true});
    EXPECT_EQ(all->shape.points.size(), 5u);
}

TEST(ObjectShape, TheTurnLowersByTheOffsetAndCentringMovesThePoints) {
    ObjectFileBuilder file;
    file.add_point(1, 2, 3);
    file.add_triangle(0, 0, 0);
    // The turn maps (x, y, z) to (z, y - offset, -x): (1, 2, 3) becomes (3, 2 - 10, -1). Without
    // the turn the offset has no effect.
    EXPECT_EQ(read(file, {.y_offset = 10, .turn = true})->shape.points[0], (Point3{3, -8, -1}));
    EXPECT_EQ(read(file, {.y_offset = 10})->shape.points[0], (Point3{1, 2, 3}));

    ObjectFileBuilder pair;
    pair.add_point(0, 0, 0);
    pair.add_point(10, 4, -6);
    pair.add_triangle(0, 1, 1);
    auto centred = read(pair, {}, true);
    ASSERT_TRUE(centred->bounds.has_value());
    EXPECT_EQ(centred->bounds->centre, (Point3{5, 2, -3}));
    EXPECT_EQ(centred->bounds->half, (Point3{5, 2, 3}));
    EXPECT_EQ(centred->shape.points[1], (Point3{5, 2, -3}));
    // Length is measured in x and z only: the root of 100 + 36 is about 11.7, given as 12.
    // Measured after centring it would be about half that.
    EXPECT_EQ(centred->shape.greatest_length, 12);  // |(10, -6)| before centring
}

TEST(ObjectShape, NormalsAreRenumberedAndCopiedUnturned) {
    ObjectFileBuilder file = triangle();
    file.add_normal(9, 9, 9);
    file.add_normal(1, 0, 0);
    file.add_face({{{0, 1}, {1, 1}, {2, 1}}, 0, 0, 1});
    auto answer = read(file, {.turn = true});
    // The turn would make (1, 0, 0) into (0, 0, -1), so the unchanged normal below shows that only
    // points are turned. Since the file has normals, number 0 names a real one and none has to be
    // made.
    ASSERT_TRUE(answer.ok());
    ASSERT_EQ(answer->shape.normals.size(), 2u);
    EXPECT_EQ(answer->shape.normals[1], (Point3{1, 0, 0}));
    EXPECT_EQ(answer->shape.faces[1].normal, 1u);
    EXPECT_EQ(answer->shape.normals_to_make, 0u);
}

TEST(ObjectShape, HostileCountsNeverReadPastTheFile) {
    ObjectFileBuilder file = triangle();
    file.face_count = 4096;  // the faces past the one written read as zero-vertex, untaken faces
    // Faces that read as zero fall in group 0, so a mask with bit 0 set would take them and refuse
    // the file for having no vertices.
    EXPECT_TRUE(read(file, {.group_mask = 1u << 1}).ok());
    std::vector<std::uint8_t> bytes(16, 0xFF);  // counts all ones
    EXPECT_FALSE(read_object_shape(bytes, {}, false).ok());
}

}  // namespace
}  // namespace zelk::scene
