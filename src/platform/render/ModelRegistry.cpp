/*
 * Turns loose triangles, primitive parts or a finished mesh into named, shared, immutable models.
 * The first two forms of add() build a local Mesh and hand it to the third, which alone writes
 * models_, so a failure on the way leaves a model already under that name untouched.
 */
#include "platform/render/ModelRegistry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

bool ModelRegistry::add(const std::string& name, std::span<const glm::vec3> positions,
                        std::span<const glm::vec3> normals) {
    if (positions.empty() || positions.size() % 3 != 0 || normals.size() != positions.size()) return false;
    Mesh mesh;
    mesh.vertices.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); i += 3) {
        Mesh::Vertex corners[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec3 normal = normals[i + k];
            const float length = glm::length(normal);
            // Written as a negation so that a NaN length is refused as well as zero.
            if (!(length > 0.0f)) return false;
            corners[k] = {positions[i + k], normal / length};
        }
        mesh.addTriangle(corners[0], corners[1], corners[2]);
    }
    mesh.orientToNormals();
    return add(name, std::move(mesh));
}

bool ModelRegistry::add(const std::string& name, std::span<const Part> parts, PrimitiveMesh::Detail detail) {
    Mesh mesh;
    for (const Part& part : parts) {
        if (part.shape == MeshRenderer::Shape::Model) return false;
        // Read from the right: scale, then rotate, then translate, so the scale acts along the
        // part's own axes.
        const glm::mat4 placement = glm::translate(glm::mat4(1.0f), part.position) *
                                    glm::mat4_cast(part.rotation) * glm::scale(glm::mat4(1.0f), part.scale);
        mesh.append(PrimitiveMesh::build(part.shape, part.cornerRadius, detail), placement, part.color);
    }
    return add(name, std::move(mesh));
}

bool ModelRegistry::add(const std::string& name, Mesh mesh) {
    if (mesh.empty() || !mesh.isWellFormed()) return false;
    // Replacing swaps the pointer, so a caller still holding the old mesh keeps it alive.
    models_[name] = std::make_shared<const Mesh>(std::move(mesh));
    return true;
}

std::shared_ptr<const Mesh> ModelRegistry::find(std::string_view name) const {
    const auto it = models_.find(name);
    return it == models_.end() ? nullptr : it->second;
}

}  // namespace engine
