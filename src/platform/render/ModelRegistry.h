#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"

namespace engine {

// The small hand-built models that MeshRenderers name ("sickle", "block" …). Content registers them
// at boot; the renderer looks them up by name each frame, so a model replaced later shows at once.
class ModelRegistry {
public:
    // A model piece: a primitive placed in the model's space, in its own colour.
    struct Part {
        MeshRenderer::Shape shape = MeshRenderer::Shape::Box;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec4 color{1.0f};
        float cornerRadius = 0.1f;  // RoundedBox only
    };

    // A model from loose triangles: three positions and three normals per triangle. Faces are turned
    // to agree with their normals. False, and nothing registered, when the counts do not match up.
    bool add(const std::string& name, std::span<const glm::vec3> positions,
             std::span<const glm::vec3> normals);
    // A model from primitive parts (a Model part is not allowed: false, nothing registered), their
    // curves cut as finely as the detail says.
    bool add(const std::string& name, std::span<const Part> parts,
             PrimitiveMesh::Detail detail = PrimitiveMesh::Detail::Full);
    // A finished mesh; false, nothing registered, when it is not well formed.
    bool add(const std::string& name, Mesh mesh);

    // The model, or null when no model has that name.
    std::shared_ptr<const Mesh> find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::size_t size() const { return models_.size(); }

private:
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> models_;
};

}  // namespace engine
