#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/ModelRegistry.h"

namespace holdfast {

// The models the game builds in code and content names (shape="Model" model="..."): the hazard's
// sickle blade, the board the blocks stand on and a castle's rampart, white and grey so that each
// world's colour tints them.
class GameModels {
public:
    static constexpr const char* Sickle = "sickle";
    static constexpr const char* SickleEdge = "sickleEdge";
    static constexpr const char* SickleRim = "sickleRim";
    static constexpr const char* Board = "board";
    static constexpr const char* Cone = "cone";
    static constexpr const char* Rampart = "rampart";
    static constexpr int BoardLanes = 7;

    // Registers every model (replacing earlier ones of the same names).
    static void addTo(engine::ModelRegistry& models);

    // The sickle's blade as loose triangles with their corners' normals, in the blade's own space:
    // a crescent about the pivot in the plane that faces the camera, bowed across the sweep, its
    // spine on the outside of the curve, thinning to its edge on the inside. Three models: the
    // steel, the ground edge (the part that glows as the blade winds up) and a dark outline round
    // both that sets the blade apart from any world. Together they fit the collider's box.
    struct Triangles {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec3> normals;
    };
    static Triangles sickleSteel();
    static Triangles sickleEdge();
    static Triangles sickleRim();

    // The board in unit size (scaled by content to the track): seven lanes side by side, every other
    // one a shade darker, laid edge to edge so no lane is drawn over another, on a darker rim that
    // shows round its edge.
    static std::vector<engine::ModelRegistry::Part> board();

    // A castle wall in unit size, running along z (scaled by content to its length): its body, a
    // darker walkway ledge jutting out at its top and a row of merlons on the ledge, a shade darker
    // than the body, so that the battlements stand out against the sky and the wall's own face.
    static std::vector<engine::ModelRegistry::Part> rampart();

    // A cone in the primitives' unit size (a base of diameter 1 at y -0.5, its point at y 0.5), its
    // side smooth: roofs, spires and the tiers of a fir.
    static engine::Mesh cone(int segments);
};

}  // namespace holdfast
