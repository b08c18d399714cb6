#pragma once

#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"

namespace engine {

// The meshes of the primitive shapes, built in code at unit size (see MeshRenderer::Shape).
class PrimitiveMesh {
public:
    static constexpr int CylinderSegments = 32;
    static constexpr int SphereSegments = 24;
    static constexpr int SphereRings = 16;
    static constexpr int CornerSegments = 4;

    // The mesh of a primitive shape; empty for Shape::Model.
    static Mesh build(MeshRenderer::Shape shape, float cornerRadius = 0.1f);

    static Mesh box();
    // A box whose edges and corners are rounded with that radius (clamped to 0 .. 0.5).
    static Mesh roundedBox(float radius, int cornerSegments = CornerSegments);
    static Mesh cylinder(int segments = CylinderSegments);
    static Mesh plane();
    static Mesh sphere(int segments = SphereSegments, int rings = SphereRings);
};

}  // namespace engine
