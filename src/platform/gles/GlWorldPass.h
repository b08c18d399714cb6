#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/gles/GlApi.h"
#include "platform/gles/GlMeshCache.h"
#include "platform/gles/GlProgram.h"
#include "platform/gles/PlaneCover.h"
#include "platform/render/PostProcessProfile.h"

namespace engine {

class Camera;
class DirectionalLight;
class ModelRegistry;

// Draws the 3D world as a camera sees it: opaque meshes first from near to far (by how far each
// reaches), then see-through ones from far to near, lit by one directional light and ambient light.
// Meshes wholly outside the camera's view are left out, and so is what opaque planes drawn earlier
// hide of a plane beyond them.
class GlWorldPass {
public:
    // Specular highlight strength of every mesh.
    static constexpr float Specular = 0.25f;

    explicit GlWorldPass(GlApi api);

    // Collects a mesh to draw this frame (skips fully transparent ones, ones shrunk to nothing and unknown
    // models).
    void add(const MeshRenderer& renderer, const ModelRegistry* models);
    // Clears the bound target to the camera's background and draws what was added, every colour through
    // the grading's colour map (its vignette is left to the caller); without a camera it clears to
    // black and draws nothing. Forgets what was added.
    void draw(const Camera* camera, const DirectionalLight* light, glm::vec2 screen,
              const PostProcessProfile& grading = {});
    // Number of meshes drawn by the last draw.
    int drawnCount() const { return drawn_; }
    // Number of triangles those meshes hold.
    int drawnTriangles() const { return drawnTriangles_; }
    // Pixels of the view where the last draw left planes out, as planes drawn before hid them there
    // (summed over the planes).
    int sparedPixels() const { return sparedPixels_; }

    // Runs each drawing state once into the bound target (drivers that compile on first use do it here).
    void warmUp();
    void prepareMeshes() { meshes_.preparePrimitives(); }

private:
    struct Item {
        const GlMesh* mesh;
        glm::mat4 model;
        glm::vec4 color;
        float emissive;
        glm::vec3 centre;  // of the sphere about it, in the world
        float radius;
        float depth = 0.0f;  // along the view, for the drawing order
        bool plane = false;  // the flat unit quad
    };
    void drawItem(const Item& item);
    // Sets what the shaders need for the item and binds its mesh.
    void setUp(const Item& item);
    void countDrawn(const Item& item);
    // An opaque plane where the faces drawn before it leave it to be seen.
    void drawPlane(const Item& item);
    // The item's big flat faces, drawn, as covering what lies beyond them.
    void recordCover(const Item& item);
    static PlaneCover::Corners placed(const PlaneCover::Corners& local, const glm::mat4& model);
    // toEye: the way back to the camera (its backward axis).
    void setLight(const DirectionalLight* light, const glm::vec3& toEye);
    void setGrading(const PostProcessProfile& grading);
    // Moves the items the view cannot see out of the list.
    static void dropUnseen(std::vector<Item>& items, const glm::mat4& viewProjection);

    GlProgram program_;
    GLint viewProjection_, model_, normalMatrix_, color_, emissive_, toLight_, halfway_, lightColor_,
        ambient_, specular_, grade_, offset_;
    GlMeshCache meshes_;
    PlaneCover::Corners planeCorners_;  // of the plane mesh, in its own space
    PlaneCover cover_;
    std::vector<Item> opaque_;
    std::vector<Item> seeThrough_;
    int drawn_ = 0;
    int drawnTriangles_ = 0;
    int sparedPixels_ = 0;
};

}  // namespace engine
