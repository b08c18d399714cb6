/*
 * Hands out GPU meshes by shape or by model name, building each when it is first asked for. find
 * sends models one way and primitives the other; both keep their meshes in maps that own them, and
 * callers get plain pointers. A primitive's pointer lasts as long as the cache, a model's only
 * until a new mesh under that name replaces it.
 */
#include "platform/gles/GlMeshCache.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ModelRegistry.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/system/Log.h"

namespace engine {

namespace {
// Corner radii are kept in hundredths, so an animated radius shares a handful of meshes.
constexpr float RadiusSteps = 100.0f;

int keyOf(MeshRenderer::Shape shape, float cornerRadius) {
    int radius = 0;
    // Only rounded boxes use the radius, at most 50 steps, so keys of different shapes never meet.
    // A radius that is not finite counts as 0.
    if (shape == MeshRenderer::Shape::RoundedBox && std::isfinite(cornerRadius))
        radius = static_cast<int>(std::lround(std::clamp(cornerRadius, 0.0f, 0.5f) * RadiusSteps));
    return static_cast<int>(shape) * 1000 + radius;
}
}  // namespace

const GlMesh* GlMeshCache::find(const MeshRenderer& renderer, const ModelRegistry* models) {
    if (renderer.shape == MeshRenderer::Shape::Model) return model(renderer.model, models);
    return primitive(renderer.shape, renderer.cornerRadius);
}

void GlMeshCache::preparePrimitives() {
    for (const auto shape :
         {MeshRenderer::Shape::Box, MeshRenderer::Shape::RoundedBox, MeshRenderer::Shape::Cylinder,
          MeshRenderer::Shape::Plane, MeshRenderer::Shape::Sphere})
        primitive(shape, MeshRenderer().cornerRadius);
}

const GlMesh* GlMeshCache::primitive(MeshRenderer::Shape shape, float cornerRadius) {
    const int key = keyOf(shape, cornerRadius);
    auto& slot = primitives_[key];
    // The radius is read back from the key, so the mesh does not depend on which caller came
    // first: 0.123 is stored as 12 and built as 0.12.
    if (!slot) slot = std::make_unique<GlMesh>(PrimitiveMesh::build(shape, (key % 1000) / RadiusSteps));
    return slot.get();
}

const GlMesh* GlMeshCache::model(std::string_view name, const ModelRegistry* models) {
    std::shared_ptr<const Mesh> source = models ? models->find(name) : nullptr;
    if (!source) {
        if (!reportedMissing_.contains(name)) {
            reportedMissing_.emplace(name);
            Log::line("renderer: no model named '" + std::string(name) + "'");
        }
        return nullptr;
    }
    auto it = models_.find(name);
    if (it == models_.end()) it = models_.emplace(std::string(name), Model{}).first;
    Model& entry = it->second;
    // The weak pointer does not keep the old mesh alive, and once expired it locks to null, so a
    // new mesh at a reused address still counts as new.
    if (entry.source.lock() != source) {
        entry.mesh = std::make_unique<GlMesh>(*source);
        entry.source = source;
    }
    return entry.mesh.get();
}

}  // namespace engine
