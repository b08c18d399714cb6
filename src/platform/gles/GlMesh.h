#pragma once

#include <epoxy/gl.h>

#include <glm/vec3.hpp>
#include <vector>

#include "platform/gles/PlaneCover.h"
#include "platform/render/Mesh.h"

namespace engine {

// A mesh uploaded once into GPU buffers, with its vertex layout recorded in a vertex array:
// location 0 position, 1 normal, 2 colour (bytes, normalised).
class GlMesh {
public:
    explicit GlMesh(const Mesh& mesh);
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    ~GlMesh();

    void bind() const { glBindVertexArray(vertexArray_); }
    // Draws every triangle; the vertex array must be bound.
    void draw() const;
    GLsizei indexCount() const { return indexCount_; }
    // A sphere in the mesh's own space that holds every vertex.
    const glm::vec3& boundsCentre() const { return boundsCentre_; }
    float boundsRadius() const { return boundsRadius_; }
    // Its big flat faces, in its own space (see PlaneCover::broadFaces).
    const std::vector<PlaneCover::Corners>& broadFaces() const { return broadFaces_; }

private:
    GLuint vertexArray_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei indexCount_ = 0;
    glm::vec3 boundsCentre_{0.0f};
    float boundsRadius_ = 0.0f;
    std::vector<PlaneCover::Corners> broadFaces_;
};

}  // namespace engine
