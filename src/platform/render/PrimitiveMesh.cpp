/*
 * Generates vertices and triangle indices for the primitive shapes, centred on the origin and one
 * unit across. The build method picks a generator and its fineness; each generator returns a fresh
 * mesh and shares no state beyond the constant face table. Box, rounded box and plane lay grids
 * over entries of that table, while cylinder and sphere sweep columns around the y axis. Triangles
 * wind counter-clockwise seen from outside, so vertex order and index order have to change
 * together.
 */
#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine {

namespace {

constexpr float Half = 0.5f;

// One side of a box: its outward normal and two axes along it with u × v = normal.
struct Face {
    glm::vec3 normal;
    glm::vec3 u;
    glm::vec3 v;
};

// Order matters: plane() takes entry 2, the +y side, by index. Swapping u and v in an entry would
// turn that side's triangles inward.
constexpr Face BoxFaces[] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// Splits the quad along its a-c diagonal, so corners 0, 1, 2, 3 become triangles 0, 1, 2 and 0, 2,
// 3. The corners must be passed counter-clockwise as seen from outside.
void addQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Around the ring at angle a, turning so that quads listed low-to-high wind counter-clockwise outside.
glm::vec3 ringDirection(float angle) {
    // Angle 0 points along +x and a quarter turn along -z, which is counter-clockwise seen from
    // above.
    return {std::cos(angle), 0.0f, -std::sin(angle)};
}

// Grid coordinates along one axis of a rounded box face: flat in the middle, and towards each edge
// steps whose projection onto the rounding covers equal angles.
std::vector<float> roundedCoordinates(float radius, int segments) {
    // For radius 0.1 and 4 segments, inner is 0.4 and the list runs -0.5, -0.467, -0.441, -0.420,
    // -0.4, then the same values mirrored: 10 coordinates with one wide flat step in the middle.
    const float inner = Half - radius;
    std::vector<float> coordinates;
    // Counts down so that the whole list ascends, which the winding of the grid quads relies on.
    for (int i = segments; i >= 0; --i)
        coordinates.push_back(-inner - radius * std::tan(std::numbers::pi_v<float> / 4.0f * i / segments));
    for (int i = 0; i <= segments; ++i)
        coordinates.push_back(inner + radius * std::tan(std::numbers::pi_v<float> / 4.0f * i / segments));
    // At radius 0.5 inner is 0 and both halves contribute a zero; merging them avoids a strip of
    // zero-width quads.
    coordinates.erase(std::unique(coordinates.begin(), coordinates.end(),
                                  [](float a, float b) { return std::abs(a - b) < 1e-6f; }),
                      coordinates.end());
    coordinates.front() = -Half;  // exact edges whatever the rounding of tan(pi/4)
    coordinates.back() = Half;
    return coordinates;
}

}  // namespace

// The corner radius matters only for the rounded box, and detail only for the curved shapes. Model
// has no generated geometry and falls through to the empty mesh.
Mesh PrimitiveMesh::build(MeshRenderer::Shape shape, float cornerRadius, Detail detail) {
    const bool coarse = detail == Detail::Coarse;
    switch (shape) {
        case MeshRenderer::Shape::Box:
            return box();
        case MeshRenderer::Shape::RoundedBox:
            return roundedBox(cornerRadius, coarse ? CoarseCornerSegments : CornerSegments);
        case MeshRenderer::Shape::Cylinder:
            return cylinder(coarse ? CoarseCylinderSegments : CylinderSegments);
        case MeshRenderer::Shape::Plane:
            return plane();
        case MeshRenderer::Shape::Sphere:
            return coarse ? sphere(CoarseSphereSegments, CoarseSphereRings) : sphere();
        case MeshRenderer::Shape::Model:
            break;
    }
    return {};
}

Mesh PrimitiveMesh::box() {
    Mesh mesh;
    for (const Face& face : BoxFaces) {
        // Each side gets four vertices of its own, 24 in all, because a corner shared between
        // sides could not carry three different flat normals.
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        const glm::vec3 centre = face.normal * Half;
        for (const glm::vec2 corner :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            mesh.vertices.push_back({centre + (face.u * corner.x + face.v * corner.y) * Half, face.normal});
        addQuad(mesh, first, first + 1, first + 2, first + 3);
    }
    return mesh;
}

Mesh PrimitiveMesh::roundedBox(float radius, int cornerSegments) {
    // A NaN or infinite radius counts as 0, since clamping would let NaN through.
    radius = std::isfinite(radius) ? std::clamp(radius, 0.0f, Half) : 0.0f;
    // With no radius, the point on the box and its core would coincide and normalizing their zero
    // difference would give NaN. Zero segments would divide by zero in the coordinates.
    if (radius < 1e-4f || cornerSegments < 1) return box();
    const std::vector<float> coordinates = roundedCoordinates(radius, cornerSegments);
    const auto count = static_cast<std::uint32_t>(coordinates.size());
    const glm::vec3 inner(Half - radius);
    Mesh mesh;
    for (const Face& face : BoxFaces) {
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const float b : coordinates) {
            for (const float a : coordinates) {
                // The point on the unit box, pulled onto the rounding around the inner box.
                const glm::vec3 onBox = face.normal * Half + face.u * a + face.v * b;
                // With radius 0.1, the edge point (0.5, 0.5, 0) has its core at (0.4, 0.4, 0), so
                // its normal is (0.707, 0.707, 0) and it lands at about (0.471, 0.471, 0). In the
                // flat middle only the face axis is clamped, so the point stays where it was.
                // Neighbouring sides compute the same normal along their common edge, so shading
                // runs on smoothly.
                const glm::vec3 core = glm::clamp(onBox, -inner, inner);
                const glm::vec3 normal = glm::normalize(onBox - core);
                mesh.vertices.push_back({core + normal * radius, normal});
            }
        }
        for (std::uint32_t row = 0; row + 1 < count; ++row)
            for (std::uint32_t column = 0; column + 1 < count; ++column) {
                // Rows step along v and columns along u, so at + count is the same column one row
                // further.
                const std::uint32_t at = first + row * count + column;
                addQuad(mesh, at, at + 1, at + count + 1, at + count);
            }
    }
    return mesh;
}

Mesh PrimitiveMesh::cylinder(int segments) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    Mesh mesh;
    // One column more than segments: the last repeats the first, so column s + 1 exists for each
    // quad and no index has to wrap around.
    const auto columns = static_cast<std::uint32_t>(segments) + 1;
    // The side: a bottom and a top vertex per column, the seam column repeated.
    for (std::uint32_t s = 0; s < columns; ++s) {
        const glm::vec3 direction = ringDirection(2.0f * std::numbers::pi_v<float> * s / segments);
        mesh.vertices.push_back({direction * Half + glm::vec3(0, -Half, 0), direction});
        mesh.vertices.push_back({direction * Half + glm::vec3(0, Half, 0), direction});
    }
    // Even indices are bottom vertices and odd ones top, giving bottom s, bottom s + 1, top s + 1,
    // top s.
    for (std::uint32_t s = 0; s + 1 < columns; ++s) addQuad(mesh, 2 * s, 2 * s + 2, 2 * s + 3, 2 * s + 1);
    // The caps: fans around their centres.
    for (const float side : {1.0f, -1.0f}) {
        const glm::vec3 normal(0.0f, side, 0.0f);
        const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({normal * Half, normal});
        for (std::uint32_t s = 0; s < columns; ++s) {
            const glm::vec3 direction = ringDirection(2.0f * std::numbers::pi_v<float> * s / segments);
            // The rim is added again rather than shared with the side, because here the normals
            // point straight up or down.
            mesh.vertices.push_back({direction * Half + normal * Half, normal});
        }
        // Rim column 0 sits at centre + 1, hence the start at 1. The bottom fan swaps its last two
        // indices, since it is seen from below.
        for (std::uint32_t s = 1; s < columns; ++s) {
            if (side > 0.0f)
                mesh.indices.insert(mesh.indices.end(), {centre, centre + s, centre + s + 1});
            else
                mesh.indices.insert(mesh.indices.end(), {centre, centre + s + 1, centre + s});
        }
    }
    return mesh;
}

Mesh PrimitiveMesh::plane() {
    Mesh mesh;
    // The top side of the box, moved down to y = 0 and visible from above by its winding.
    const Face& top = BoxFaces[2];
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        mesh.vertices.push_back({(top.u * corner.x + top.v * corner.y) * Half, top.normal});
    addQuad(mesh, 0, 1, 2, 3);
    return mesh;
}

Mesh PrimitiveMesh::sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh mesh;
    const auto columns = static_cast<std::uint32_t>(segments) + 1;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = std::numbers::pi_v<float> * ring / rings;  // 0 at the top
        for (std::uint32_t s = 0; s < columns; ++s) {
            const glm::vec3 around = ringDirection(2.0f * std::numbers::pi_v<float> * s / segments);
            // The poles are written out exactly because the sine of a rounded pi is not quite 0,
            // which would leave the columns' pole vertices slightly apart.
            const glm::vec3 normal =
                ring == 0 || ring == rings
                    ? glm::vec3(0.0f, ring == 0 ? 1.0f : -1.0f, 0.0f)
                    : glm::normalize(around * std::sin(polar) + glm::vec3(0.0f, std::cos(polar), 0.0f));
            mesh.vertices.push_back({normal * Half, normal});
        }
    }
    // Between ring r (upper) and r + 1 (lower); the triangles that would shrink to a pole are left out.
    for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
        for (std::uint32_t s = 0; s + 1 < columns; ++s) {
            const std::uint32_t upper = ring * columns + s;
            const std::uint32_t lower = upper + columns;
            // The first and last bands get one triangle per column and the others two: 24 segments
            // and 16 rings give 24 * 30 = 720 triangles.
            if (ring + 1 < static_cast<std::uint32_t>(rings))
                mesh.indices.insert(mesh.indices.end(), {lower, lower + 1, upper + 1});
            if (ring > 0) mesh.indices.insert(mesh.indices.end(), {lower, upper + 1, upper});
        }
    }
    return mesh;
}

}  // namespace engine
