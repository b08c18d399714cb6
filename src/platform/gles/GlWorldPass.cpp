/*
 * Draws a frame's meshes from two queues, opaque and see-through, with lighting and colour grading
 * set once as uniforms. Items are queued by add, then draw clears the target, drops what lies
 * outside the view, draws opaque items near to far and blends see-through ones far to near. While
 * the opaque items go out, the faces already drawn are recorded in the cover, and later planes are
 * trimmed against it. The queues are emptied at the end of each draw, so everything has to be
 * added again for the next frame.
 */
#include "platform/gles/GlWorldPass.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <limits>

#include "platform/gles/GlShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/scene/SceneObject.h"

namespace engine {

namespace {
// Items with at least this alpha are queued as opaque, which leaves room for rounding just below
// 1.
constexpr float Opaque = 0.999f;

// Whether a sphere lies wholly outside one of the six planes that bound what the view shows.
bool outsideView(const glm::mat4& viewProjection, const glm::vec3& centre, float radius) {
    const glm::vec4 c(centre, 1.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {1.0f, -1.0f}) {
            // The rows of the matrix give the plane: w + side × (x, y or z) = 0.
            glm::vec4 plane;
            for (int column = 0; column < 4; ++column)
                plane[column] = viewProjection[column][3] + side * viewProjection[column][axis];
            // The plane is not normalised, so the radius is scaled by its length instead. A sphere
            // that touches or crosses a plane is kept; only one wholly beyond it is rejected.
            const float length = glm::length(glm::vec3(plane));
            if (length > 0.0f && glm::dot(plane, c) < -radius * length) return true;
        }
    return false;
}
}  // namespace

GlWorldPass::GlWorldPass(GlApi api)
    : program_(api, "lit", GlShaders::LitVertex, GlShaders::ColorFragment),
      viewProjection_(program_.uniform("uViewProjection")),
      model_(program_.uniform("uModel")),
      normalMatrix_(program_.uniform("uNormalMatrix")),
      color_(program_.uniform("uColor")),
      emissive_(program_.uniform("uEmissive")),
      toLight_(program_.uniform("uToLight")),
      halfway_(program_.uniform("uHalfway")),
      lightColor_(program_.uniform("uLightColor")),
      ambient_(program_.uniform("uAmbient")),
      specular_(program_.uniform("uSpecular")),
      grade_(program_.uniform("uGrade")),
      offset_(program_.uniform("uOffset")) {
    const Mesh plane = PrimitiveMesh::plane();
    for (std::size_t i = 0; i < planeCorners_.size() && i < plane.vertices.size(); ++i)
        planeCorners_[i] = plane.vertices[i].position;
}

void GlWorldPass::add(const MeshRenderer& renderer, const ModelRegistry* models) {
    // The negated test also turns away an alpha that is NaN.
    if (!(renderer.color.a > 0.0f)) return;
    const GlMesh* mesh = meshes_.find(renderer, models);
    if (!mesh) return;
    const glm::mat4& model = renderer.object().worldMatrix();
    const glm::vec3 centre(model * glm::vec4(mesh->boundsCentre(), 1.0f));
    // The longest column gives the largest scale of the three axes. With scales of 1, 2 and 3, a
    // radius of 0.5 becomes 1.5, enough for the most stretched direction.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    // A piece scaled to nothing (an effect waiting for its turn) still costs every vertex it has.
    if (!(scale > 0.0f)) return;
    Item item{mesh, model, renderer.color, renderer.emissive, centre, mesh->boundsRadius() * scale};
    // Only the opaque loop in draw looks at this flag; see-through planes are drawn whole.
    item.plane = renderer.shape == MeshRenderer::Shape::Plane;
    (renderer.color.a < Opaque ? seeThrough_ : opaque_).push_back(item);
}

void GlWorldPass::setLight(const DirectionalLight* light, const glm::vec3& toEye) {
    // Without a light the colours show as they are: full ambient, no sun.
    const glm::vec3 toLight = light ? -light->direction() : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 sun = light ? light->color * light->intensity : glm::vec3(0.0f);
    const glm::vec3 ambient = light ? light->ambient : glm::vec3(1.0f);
    glUniform3fv(toLight_, 1, glm::value_ptr(toLight));
    glUniform3fv(lightColor_, 1, glm::value_ptr(sun));
    glUniform3fv(ambient_, 1, glm::value_ptr(ambient));
    const glm::vec3 between = toLight + toEye;
    // When the light comes from straight behind the scene, the two directions cancel out and
    // normalising their sum would divide by zero, so the light's own direction is used.
    const glm::vec3 halfway = glm::length(between) > 1e-6f ? glm::normalize(between) : toLight;
    glUniform3fv(halfway_, 1, glm::value_ptr(halfway));
    glUniform1f(specular_, light ? Specular : 0.0f);
}

void GlWorldPass::setGrading(const PostProcessProfile& grading) {
    const glm::mat3 grade = grading.colorMatrix();
    const glm::vec3 offset = grading.colorOffset();
    glUniformMatrix3fv(grade_, 1, GL_FALSE, glm::value_ptr(grade));
    glUniform3fv(offset_, 1, glm::value_ptr(offset));
}

void GlWorldPass::dropUnseen(std::vector<Item>& items, const glm::mat4& viewProjection) {
    std::erase_if(items,
                  [&](const Item& item) { return outsideView(viewProjection, item.centre, item.radius); });
}

void GlWorldPass::draw(const Camera* camera, const DirectionalLight* light, glm::vec2 screen,
                       const PostProcessProfile& grading) {
    const glm::vec3 background = camera ? glm::vec3(camera->background) : glm::vec3(0.0f);
    // A clear does not run the shader, so the background gets the grading here, with the same
    // matrix and offset as the meshes. Without a camera it starts from black.
    const glm::vec3 clear = glm::clamp(
        grading.colorMatrix() * glm::clamp(background, 0.0f, 1.0f) + grading.colorOffset(), 0.0f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // The depth mask applies to clears too: with writes off, the old depth would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawn_ = 0;
    drawnTriangles_ = 0;
    sparedPixels_ = 0;
    if (camera) {
        const glm::mat4 view = camera->drawnViewMatrix();
        const glm::mat4 viewProjection = camera->projectionMatrix(screen) * view;
        dropUnseen(opaque_, viewProjection);
        dropUnseen(seeThrough_, viewProjection);
        program_.use();
        glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
        // The camera looks along its negative z axis, so its positive z axis points back to the
        // eye. One direction serves the whole view, rather than one per fragment.
        setLight(light, camera->object().rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
        setGrading(grading);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);

        // Near to far, so that hidden fragments fail the depth test before they are shaded. Each by the
        // farthest it reaches: the big pieces others stand on (the ground, the board) come after what
        // covers them, and most of their hidden fragments then fail the depth test unshaded.
        for (Item& item : opaque_) item.depth = -(view * glm::vec4(item.centre, 1.0f)).z + item.radius;
        std::sort(opaque_.begin(), opaque_.end(),
                  [](const Item& a, const Item& b) { return a.depth < b.depth; });
        // The last column of the inverted view matrix is the eye's position in the world.
        cover_.begin(screen, viewProjection, glm::vec3(glm::inverse(view)[3]));
        for (const Item& item : opaque_) {
            if (item.plane)
                drawPlane(item);
            else
                drawItem(item);
            // An item is recorded only after it is drawn, so a plane is trimmed by what came
            // before it and not by its own faces.
            recordCover(item);
        }

        // Blending needs whatever lies behind to be there first. The distance is taken to the
        // model's origin, not to the centre of its bounds as for opaque items.
        for (Item& item : seeThrough_) item.depth = -(view * item.model[3]).z;
        std::sort(seeThrough_.begin(), seeThrough_.end(),
                  [](const Item& a, const Item& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through items are still hidden by opaque ones, but without depth writes they cannot
        // hide each other.
        glDepthMask(GL_FALSE);
        for (const Item& item : seeThrough_) drawItem(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        // The last item may have been mirrored and left clockwise faces as the front.
        glFrontFace(GL_CCW);
        glBindVertexArray(0);
    }
    opaque_.clear();
    seeThrough_.clear();
}

PlaneCover::Corners GlWorldPass::placed(const PlaneCover::Corners& local, const glm::mat4& model) {
    PlaneCover::Corners corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = glm::vec3(model * glm::vec4(local[i], 1.0f));
    return corners;
}

void GlWorldPass::recordCover(const Item& item) {
    // A negative determinant means that the placement mirrors the mesh, which reverses the winding
    // of its corners on screen.
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    for (const PlaneCover::Corners& face : item.mesh->broadFaces())
        cover_.add(placed(face, item.model), mirrored);
}

void GlWorldPass::drawPlane(const Item& item) {
    const auto trim = cover_.trimFor(placed(planeCorners_, item.model));
    if (!trim) {
        drawItem(item);
        return;
    }
    // No trim at all means drawing the plane whole, while a trim without boxes means that nothing
    // of it needs drawing; its spared pixels still count below.
    if (!trim->boxes.empty()) {
        setUp(item);
        glEnable(GL_SCISSOR_TEST);
        // The same mesh is drawn once per box with the scissor limiting the pixels. The statistics
        // count it as one item, however many boxes there are.
        for (const PlaneCover::Box& box : trim->boxes) {
            glScissor(box.x, box.y, box.width, box.height);
            item.mesh->draw();
        }
        glDisable(GL_SCISSOR_TEST);
        countDrawn(item);
    }
    // The count is capped before it is narrowed to int.
    sparedPixels_ += static_cast<int>(std::min<long long>(trim->spared, std::numeric_limits<int>::max()));
}

void GlWorldPass::drawItem(const Item& item) {
    setUp(item);
    item.mesh->draw();
    countDrawn(item);
}

void GlWorldPass::countDrawn(const Item& item) {
    ++drawn_;
    drawnTriangles_ += item.mesh->indexCount() / 3;
}

void GlWorldPass::setUp(const Item& item) {
    const glm::mat3 linear(item.model);
    // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of 2, 1, 1
    // multiplies them by 0.5, 1, 1.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirroring placement turns the faces inside out.
    glFrontFace(glm::determinant(linear) < 0.0f ? GL_CW : GL_CCW);
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(color_, 1, glm::value_ptr(item.color));
    glUniform1f(emissive_, item.emissive);
    item.mesh->bind();
}

void GlWorldPass::warmUp() {
    // A box opaque and see-through, lit, in front of a camera-less view.
    program_.use();
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(identity));
    setLight(nullptr, glm::vec3(0.0f, 0.0f, 1.0f));
    setGrading({});
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    MeshRenderer box;
    const GlMesh* mesh = meshes_.find(box, nullptr);
    // With an identity view the box is drawn straight in clip space, and a tenth of its size keeps
    // it near the middle of the screen. It goes to drawItem directly, so the queues stay
    // untouched.
    const Item opaque{mesh, glm::scale(identity, glm::vec3(0.1f)), glm::vec4(1.0f), 0.0f, glm::vec3(0.0f),
                      1.0f};
    drawItem(opaque);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // The same item serves again, because it is the blend and depth state that differs, not the
    // mesh or its colour.
    drawItem(opaque);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace engine
