#pragma once

#include <cstddef>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentData.h"

namespace engine {
class Component;
class Resources;
class Scene;
}  // namespace engine

namespace holdfast {

class ContentXml;
struct FingerChoiceScreen;
struct Params;

// The finger models of content/fingers.xml: one template per colour in the boot object's Fingers,
// and one colour button per finger (BtnFinger0, BtnFinger1 …) on the menu's finger-colour panel.
// A button stores its colour as the player's choice and then starts the tutorial, in that order.
class FingerBuilder {
public:
    static constexpr std::size_t MaxFingers = 4;  // the buttons fit one row
    static constexpr std::size_t MaxPieces = 8;

    // One shape of the model; without a colour of its own it takes the finger's.
    struct Piece {
        MeshLook look;
        bool ownColour = false;
    };
    // One colour the player can pick.
    struct Finger {
        std::string name;
        glm::vec4 color{1.0f};
    };
    struct Shapes {
        std::vector<Piece> pieces;
        std::vector<Finger> fingers;
        // A soft disc on what the finger points at, in the hint anchor's space; none when left out.
        std::optional<MeshLook> shadow;
    };

    // Reads and checks content/fingers.xml; a missing or faulty file throws a ContentError.
    static Shapes read(const engine::Resources& resources);
    static Shapes parse(const ContentXml& xml);
    // The templates into boot.Fingers and the buttons onto the choice's panel (FingerColorChoice),
    // which must exist; a press starts the menu's "Tutorial".
    static void build(engine::Scene& scene, const Shapes& shapes, Params& boot,
                      const FingerChoiceScreen& choice, engine::Component& menu);
};

}  // namespace holdfast
