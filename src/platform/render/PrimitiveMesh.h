#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

// The meshes of the primitive shapes, built in code at unit size (see MeshRenderer::Shape).
class PrimitiveMesh {
public:
    static constexpr int CylinderSegments = 32;
    static constexpr int SphereSegments = 24;
    static constexpr int SphereRings = 16;
    static constexpr int CornerSegments = 4;

    // How finely curved shapes are cut. Coarse is for things that stay small on screen (the props of
    // the background tiles): about a quarter of the triangles, which the software rasteriser feels.
    enum class Detail { Full, Coarse };
    static constexpr int CoarseCylinderSegments = 12;
    static constexpr int CoarseSphereSegments = 12;
    static constexpr int CoarseSphereRings = 8;
    static constexpr int CoarseCornerSegments = 2;

    // The mesh of a primitive shape; empty for Shape::Model.
    static Mesh build(MeshRenderer::Shape shape, float cornerRadius = 0.1f, Detail detail = Detail::Full);

    static Mesh box();
    // A box whose edges and corners are rounded with that radius (clamped to 0 .. 0.5).
    static Mesh roundedBox(float radius, int cornerSegments = CornerSegments);
    static Mesh cylinder(int segments = CylinderSegments);
    static Mesh plane();
    static Mesh sphere(int segments = SphereSegments, int rings = SphereRings);
};

}  // namespace engine
