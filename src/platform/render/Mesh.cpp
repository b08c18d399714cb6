/*
 * Builds and checks indexed triangle lists. Adding or appending copies vertices to the end and
 * offsets the new indices by the earlier vertex count, so existing triangles stay valid. Winding
 * matters throughout: append() preserves it under mirroring, and orientToNormals() derives it from
 * the vertex normals.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {

bool Mesh::isWellFormed() const {
    if (indices.size() % 3 != 0) return false;
    // An index equal to the vertex count already fails; an empty mesh passes.
    return std::all_of(indices.begin(), indices.end(),
                       [this](std::uint32_t index) { return index < vertices.size(); });
}

Mesh::Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Bounds box{vertices.front().position, vertices.front().position};
    for (const Vertex& v : vertices) {
        box.min = glm::min(box.min, v.position);
        box.max = glm::max(box.max, v.position);
    }
    return box;
}

void Mesh::addTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

void Mesh::append(const Mesh& other, const glm::mat4& transform, const glm::vec4& tint) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their faces when the scale is uneven;
    // the plain matrix would tilt them.
    const glm::mat3 normalTransform = glm::transpose(glm::inverse(glm::mat3(transform)));
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const Vertex& v : other.vertices) {
        const glm::vec3 normal = normalTransform * v.normal;
        const float length = glm::length(normal);
        vertices.push_back({glm::vec3(transform * glm::vec4(v.position, 1.0f)),
                            length > 0.0f ? normal / length : v.normal, v.color * tint});
    }
    // A negative determinant, as from a scale of (-1, 1, 1), reverses winding, so two corners are
    // swapped to turn it back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    indices.reserve(indices.size() + other.indices.size());
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const std::uint32_t a = base + other.indices[i];
        const std::uint32_t b = base + other.indices[i + 1];
        const std::uint32_t c = base + other.indices[i + 2];
        if (mirrored)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
    }
}

void Mesh::orientToNormals() {
    if (!isWellFormed()) return;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vertex& a = vertices[indices[i]];
        const Vertex& b = vertices[indices[i + 1]];
        const Vertex& c = vertices[indices[i + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise; a
        // negative dot with the summed normals means the triangle faces the wrong way. Zero-area
        // triangles give 0 and stay as they are.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
    }
}

}  // namespace engine
