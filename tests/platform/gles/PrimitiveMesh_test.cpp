/*
 * Checks the generated meshes for the basic shapes and the registry that bakes them, or loose
 * triangles, into named models. The shape table compares triangle counts and bounds, then tests
 * normals, winding and closedness with two shared helpers. The registry tests use the same helpers
 * on baked meshes, where mirrored parts and wrongly wound input must still end up facing out.
 */
#include "platform/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/render/ModelRegistry.h"

namespace {
using namespace engine;
using Shape = MeshRenderer::Shape;

constexpr float VertexTolerance = 1e-4f;

// The cross product's length is twice the triangle's area, and it points to the side from which
// the corners run counter-clockwise. Halved, it gives both area and facing in one vector. The
// triangle number must be below triangleCount, as nothing is checked here.
glm::vec3 faceArea(const Mesh& mesh, std::size_t triangle) {
    const glm::vec3 a = mesh.vertices[mesh.indices[triangle * 3]].position;
    const glm::vec3 b = mesh.vertices[mesh.indices[triangle * 3 + 1]].position;
    const glm::vec3 c = mesh.vertices[mesh.indices[triangle * 3 + 2]].position;
    return glm::cross(b - a, c - a) * 0.5f;
}

// Every triangle that has an area winds counter-clockwise seen from the side its normals face.
void expectFacesOutward(const Mesh& mesh) {
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const glm::vec3 area = faceArea(mesh, t);
        // A collapsed triangle has no usable direction. A rounded box of radius 0.5 can have them,
        // since its flat middle shrinks to nothing.
        if (glm::length(area) < 1e-9f) continue;
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 normal = mesh.vertices[mesh.indices[t * 3 + k]].normal;
            // ASSERT leaves only this helper, not the calling test, and needs the helper to return
            // void.
            ASSERT_GT(glm::dot(area, normal), 0.0f) << "triangle " << t << " winds against its normals";
        }
    }
}

struct PrimitiveCase {
    std::string name;
    Shape shape;
    // A cylinder has four per segment: two on the side and one in each cap. A sphere has one per
    // segment in each of the two pole rings and two in each other ring, which adds up to 2 *
    // (rings - 1) per segment.
    std::size_t triangles;
    glm::vec3 extent;  // half size on each axis
    // False for the plane: its two triangles face the same way, so their areas add up instead of
    // cancelling.
    bool closed;
    // The plane needs a point below it. From the origin, which lies in the plane, the dot product
    // with its normals would be 0 and the check for greater than 0 would fail.
    glm::vec3 inside;  // a point the normals face away from
    PrimitiveMesh::Detail detail = PrimitiveMesh::Detail::Full;
};

class PrimitiveMeshTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, IsAWellFormedUnitShapeFacingOut) {
    const PrimitiveCase& c = GetParam();
    const Mesh mesh = PrimitiveMesh::build(c.shape, 0.1f, c.detail);
    // Must hold before anything below, which looks up vertices through the indices without
    // checking them.
    ASSERT_TRUE(mesh.isWellFormed());
    EXPECT_EQ(mesh.triangleCount(), c.triangles);

    const Mesh::Bounds bounds = mesh.bounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.min[axis], -c.extent[axis], VertexTolerance) << "axis " << axis;
        EXPECT_NEAR(bounds.max[axis], c.extent[axis], VertexTolerance) << "axis " << axis;
    }
    for (const Mesh::Vertex& v : mesh.vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, VertexTolerance);
        ASSERT_GT(glm::dot(v.normal, v.position - c.inside), 0.0f) << "a normal points inwards";
        ASSERT_EQ(v.color, glm::vec4(1.0f));
    }
    expectFacesOutward(mesh);

    // A closed surface's oriented areas cancel out: no face is missing or doubled.
    if (c.closed) {
        // A unit box that lacked one triangle would leave a sum of length 0.5, far above the
        // limit.
        glm::vec3 sum(0.0f);
        for (std::size_t t = 0; t < mesh.triangleCount(); ++t) sum += faceArea(mesh, t);
        EXPECT_LT(glm::length(sum), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    testing::Values(
        PrimitiveCase{"Box", Shape::Box, 12, glm::vec3(0.5f), true, glm::vec3(0.0f)},
        // Four rounding steps a side: a 10 × 10 grid on each face.
        PrimitiveCase{"RoundedBox", Shape::RoundedBox, 6 * 9 * 9 * 2, glm::vec3(0.5f), true, glm::vec3(0.0f)},
        PrimitiveCase{"Cylinder", Shape::Cylinder, 4 * PrimitiveMesh::CylinderSegments, glm::vec3(0.5f), true,
                      glm::vec3(0.0f)},
        PrimitiveCase{"Plane", Shape::Plane, 2, glm::vec3(0.5f, 0.0f, 0.5f), false,
                      glm::vec3(0.0f, -1.0f, 0.0f)},
        PrimitiveCase{"Sphere", Shape::Sphere,
                      2 * PrimitiveMesh::SphereSegments*(PrimitiveMesh::SphereRings - 1), glm::vec3(0.5f),
                      true, glm::vec3(0.0f)},
        // Coarse: two rounding steps a side, a 6 × 6 grid on each face.
        PrimitiveCase{"CoarseRoundedBox", Shape::RoundedBox, 6 * 5 * 5 * 2, glm::vec3(0.5f), true,
                      glm::vec3(0.0f), PrimitiveMesh::Detail::Coarse},
        PrimitiveCase{"CoarseCylinder", Shape::Cylinder, 4 * PrimitiveMesh::CoarseCylinderSegments,
                      glm::vec3(0.5f), true, glm::vec3(0.0f), PrimitiveMesh::Detail::Coarse},
        PrimitiveCase{"CoarseSphere", Shape::Sphere,
                      2 * PrimitiveMesh::CoarseSphereSegments*(PrimitiveMesh::CoarseSphereRings - 1),
                      glm::vec3(0.5f), true, glm::vec3(0.0f), PrimitiveMesh::Detail::Coarse},
        PrimitiveCase{"CoarseBox", Shape::Box, 12, glm::vec3(0.5f), true, glm::vec3(0.0f),
                      PrimitiveMesh::Detail::Coarse}),
    [](const testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; });

TEST(PrimitiveMeshTest, RoundedBoxKeepsItsCornersOnTheRoundingAtAnyRadius) {
    for (const float radius : {0.05f, 0.25f, 0.5f}) {
        const Mesh mesh = PrimitiveMesh::roundedBox(radius);
        ASSERT_TRUE(mesh.isWellFormed());
        // Half size of the box left when the rounding is taken off each side. At radius 0.5 it is
        // a single point and the shape becomes a ball.
        const glm::vec3 inner(0.5f - radius);
        for (const Mesh::Vertex& v : mesh.vertices) {
            // Each vertex lies one radius out from the inner box, along its normal.
            const glm::vec3 core = glm::clamp(v.position, -inner, inner);
            // Also guards the next line: a vertex on the inner box itself would have length 0 and
            // could not be normalised.
            ASSERT_NEAR(glm::length(v.position - core), radius, VertexTolerance) << "radius " << radius;
            ASSERT_LT(glm::length(glm::normalize(v.position - core) - v.normal), 1e-3f);
        }
        expectFacesOutward(mesh);
    }
    // Without rounding it falls back to the plain box of 12 triangles, not a full grid of
    // collapsed ones.
    EXPECT_EQ(PrimitiveMesh::roundedBox(0.0f).triangleCount(), 12u);
}

TEST(ModelRegistryTest, BakesPartsWithTheirPlacementColourAndOutwardFaces) {
    ModelRegistry models;
    // The rotation lists w first, so {1, 0, 0, 0} means no turn. A negative scale on one axis
    // reverses the winding, so baking has to turn those triangles back.
    const ModelRegistry::Part parts[] = {
        {Shape::Box, {2.0f, 0.0f, 0.0f}, {1, 0, 0, 0}, {1.0f, 2.0f, 1.0f}, {1, 0, 0, 1}},
        // Mirrored on x: must still face out.
        {Shape::Sphere, {-2.0f, 0.0f, 0.0f}, {1, 0, 0, 0}, {-1.0f, 1.0f, 1.0f}, {0, 0, 1, 0.5f}},
    };
    ASSERT_TRUE(models.add("pair", parts));
    const auto mesh = models.find("pair");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangleCount(),
              PrimitiveMesh::box().triangleCount() + PrimitiveMesh::sphere().triangleCount());
    const Mesh::Bounds bounds = mesh->bounds();
    // The sphere spans -2.5 to -1.5 and the box 1.5 to 2.5 on x. The box is scaled to twice its
    // height, so its top is at y = 1.
    EXPECT_NEAR(bounds.min.x, -2.5f, VertexTolerance);
    EXPECT_NEAR(bounds.max.x, 2.5f, VertexTolerance);
    EXPECT_NEAR(bounds.max.y, 1.0f, VertexTolerance);
    for (const Mesh::Vertex& v : mesh->vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, VertexTolerance);
        // The parts do not reach x = 0, so the sign of x tells which part a vertex came from.
        const glm::vec3 centre(v.position.x > 0 ? 2.0f : -2.0f, 0.0f, 0.0f);
        ASSERT_GT(glm::dot(v.normal, v.position - centre), 0.0f);
        ASSERT_EQ(v.color, v.position.x > 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 0.5f));
    }
    expectFacesOutward(*mesh);

    // The box has 12 triangles at either detail, so only the sphere's share changes.
    ASSERT_TRUE(models.add("coarse pair", parts, PrimitiveMesh::Detail::Coarse));
    EXPECT_EQ(models.find("coarse pair")->triangleCount(),
              PrimitiveMesh::box().triangleCount() +
                  PrimitiveMesh::build(Shape::Sphere, 0.1f, PrimitiveMesh::Detail::Coarse).triangleCount());
}

TEST(ModelRegistryTest, TurnsLooseTrianglesToTheirNormalsAndRefusesBadInput) {
    ModelRegistry models;
    // One triangle listed clockwise seen from the side its normals face.
    const std::vector<glm::vec3> positions{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // Length 2 on purpose, to show that the stored normals are brought to unit length.
    const std::vector<glm::vec3> normals(3, glm::vec3(0, 0, 2));
    ASSERT_TRUE(models.add("leaf", positions, normals));
    const auto leaf = models.find("leaf");
    ASSERT_NE(leaf, nullptr);
    // As listed, the corners give an area of (0, 0, -0.5), against the normals. A positive z shows
    // that the order was reversed.
    EXPECT_GT(faceArea(*leaf, 0).z, 0.0f);
    EXPECT_NEAR(glm::length(leaf->vertices[0].normal), 1.0f, VertexTolerance);

    const std::vector<glm::vec3> two{{0, 0, 0}, {1, 0, 0}};
    const std::vector<glm::vec3> zero(3, glm::vec3(0.0f));
    const ModelRegistry::Part nested[] = {{Shape::Model}};
    // Refused in turn: a position count that is not a multiple of three, fewer normals than
    // positions, normals without a direction, a part that is itself a model, and indices without
    // vertices.
    EXPECT_FALSE(models.add("bad", two, two));
    EXPECT_FALSE(models.add("bad", positions, two));
    EXPECT_FALSE(models.add("bad", positions, zero));
    EXPECT_FALSE(models.add("bad", nested));
    EXPECT_FALSE(models.add("bad", Mesh{{}, {0, 1, 2}}));
    // A refused add must leave no entry behind, not even an empty one.
    EXPECT_FALSE(models.contains("bad"));
    EXPECT_EQ(models.find("missing"), nullptr);
}

TEST(ModelRegistryTest, ReplacingAModelGivesANewMesh) {
    ModelRegistry models;
    const ModelRegistry::Part box[] = {{Shape::Box}};
    const ModelRegistry::Part ball[] = {{Shape::Sphere}};
    ASSERT_TRUE(models.add("thing", box));
    const auto first = models.find("thing");
    ASSERT_TRUE(models.add("thing", ball));
    // The earlier mesh is not rebuilt in place, so whoever compares pointers can notice the
    // change.
    EXPECT_NE(models.find("thing"), first);
    EXPECT_EQ(models.find("thing")->triangleCount(), PrimitiveMesh::sphere().triangleCount());
    // Replacing reuses the name's entry instead of adding a second one.
    EXPECT_EQ(models.size(), 1u);
}

}  // namespace
