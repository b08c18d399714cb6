#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/gles/GlMesh.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

class Mesh;
class ModelRegistry;

// The GPU copies of the meshes in use: primitives built on first use, models uploaded on first use
// and again whenever the registry holds a new mesh under the name.
class GlMeshCache {
public:
    // The mesh a renderer draws, or null (a model the registry lacks: logged once per name).
    const GlMesh* find(const MeshRenderer& renderer, const ModelRegistry* models);

    // Builds the mesh of every primitive shape now, so that no upload falls in a frame.
    void preparePrimitives();

private:
    struct Model {
        std::weak_ptr<const Mesh> source;
        std::unique_ptr<GlMesh> mesh;
    };
    const GlMesh* primitive(MeshRenderer::Shape shape, float cornerRadius);
    const GlMesh* model(std::string_view name, const ModelRegistry* models);

    std::map<int, std::unique_ptr<GlMesh>> primitives_;  // by shape and quantised corner radius
    std::map<std::string, Model, std::less<>> models_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
