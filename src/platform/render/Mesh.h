#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

// Triangles with per-vertex normals and colours, in the object's local space. Front faces wind
// counter-clockwise seen from outside, so renderers can cull back faces.
class Mesh {
public:
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec4 color{1.0f};
    };
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    // Every index names a vertex and the indices come in threes.
    bool isWellFormed() const;
    // The smallest box holding every vertex (zero for an empty mesh).
    Bounds bounds() const;

    // Adds a triangle of three new vertices.
    void addTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // Adds other moved by transform (normals by its inverse transpose), its colours multiplied by tint.
    // A mirroring transform keeps the faces facing out.
    void append(const Mesh& other, const glm::mat4& transform, const glm::vec4& tint = glm::vec4(1.0f));
    // Turns every triangle whose winding disagrees with its vertex normals, so the front faces outward.
    void orientToNormals();
};

}  // namespace engine
