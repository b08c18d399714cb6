/*
 * Packs a mesh's vertices into a compact layout and uploads them with the indices as static
 * buffers. The constructor also works out on the CPU what callers ask for later, the bounding
 * sphere and the broad faces, so the source mesh is not needed afterwards. Construction, drawing
 * and destruction all call OpenGL and need its context current.
 */
#include "platform/gles/GlMesh.h"

#include <cstddef>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <vector>

namespace engine {

namespace {
// 28 bytes a vertex: two times 12 for the floats and 4 for the colour. The attribute offsets below
// are taken from this struct, so the two change together.
struct PackedVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
};

std::uint8_t toByte(float channel) {
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, and 1.0 gives 255.5, cut to 255.
    // Clamping first keeps the cast in range.
    return static_cast<std::uint8_t>(glm::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

GlMesh::GlMesh(const Mesh& mesh)
    : indexCount_(static_cast<GLsizei>(mesh.indices.size())), broadFaces_(PlaneCover::broadFaces(mesh)) {
    const Mesh::Bounds box = mesh.bounds();
    boundsCentre_ = (box.min + box.max) * 0.5f;
    // Half the box's diagonal: a cube of side 1 gets about 0.866.
    boundsRadius_ = glm::length(box.max - box.min) * 0.5f;
    std::vector<PackedVertex> packed;
    packed.reserve(mesh.vertices.size());
    for (const Mesh::Vertex& v : mesh.vertices)
        packed.push_back({{v.position.x, v.position.y, v.position.z},
                          {v.normal.x, v.normal.y, v.normal.z},
                          {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)}});
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indices_);
    // This binding is recorded in the bound vertex array, which is how draw finds the indices
    // after bind alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlMesh::draw() const {
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
