#include "content/GameModels.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "platform/Fault.h"
#include "platform/ModelRegistry.h"

namespace holdfast {

namespace {

// The blade's curve: an arc about the pivot from just behind the top (where the handle meets it),
// round the front and down to a point curling back.
constexpr float Radius = 21.0f;
constexpr float StartDegrees = 100.0f;
constexpr float EndDegrees = -125.0f;
constexpr float RootWidth = 8.0f;  // from the spine in towards the edge, at the handle
constexpr float SpineHalfThickness = 5.0f;
constexpr float EdgeHalfThickness = 1.5f;
constexpr int Sections = 28;

// The way out from the pivot at an angle of the arc, in the y-z plane.
glm::vec3 radial(float radians) {
    return {0.0f, std::sin(radians), std::cos(radians)};
}

class TriangleList {
public:
    explicit TriangleList(GameModels::Triangles& out) : out_(out) {}

    // A flat face, its normal turned towards `outward`.
    void flat(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
        glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
        if (glm::dot(normal, outward) < 0.0f) normal = -normal;
        add(a, b, c, normal, normal, normal);
    }
    void add(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc) {
        out_.positions.insert(out_.positions.end(), {a, b, c});
        out_.normals.insert(out_.normals.end(), {na, nb, nc});
    }

private:
    GameModels::Triangles& out_;
};

}  // namespace

GameModels::Triangles GameModels::sickleBlade() {
    struct Section {
        float angle;
        glm::vec3 spineFront, spineBack, edgeFront, edgeBack;
    };
    std::vector<Section> sections;
    sections.reserve(Sections + 1);
    const float start = StartDegrees * std::numbers::pi_v<float> / 180.0f;
    const float end = EndDegrees * std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i <= Sections; ++i) {
        const float t = static_cast<float>(i) / Sections;
        const float angle = start + (end - start) * t;
        // Broad at the handle, narrowing to the point.
        const float width = RootWidth * std::pow(1.0f - t, 0.6f);
        const glm::vec3 out = radial(angle);
        const glm::vec3 spine = out * Radius;
        const glm::vec3 edge = out * (Radius - width);
        const glm::vec3 x(1.0f, 0.0f, 0.0f);
        sections.push_back({angle, spine + x * SpineHalfThickness, spine - x * SpineHalfThickness,
                            edge + x * EdgeHalfThickness, edge - x * EdgeHalfThickness});
    }

    Triangles blade;
    TriangleList list(blade);
    const glm::vec3 front(1.0f, 0.0f, 0.0f);
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        const Section& a = sections[i];
        const Section& b = sections[i + 1];
        // The two bevelled faces.
        list.flat(a.spineFront, a.edgeFront, b.edgeFront, front);
        list.flat(a.spineFront, b.edgeFront, b.spineFront, front);
        list.flat(a.spineBack, a.edgeBack, b.edgeBack, -front);
        list.flat(a.spineBack, b.edgeBack, b.spineBack, -front);
        // The spine and the edge, smoothly round the curve.
        const glm::vec3 outA = radial(a.angle), outB = radial(b.angle);
        list.add(a.spineFront, a.spineBack, b.spineBack, outA, outA, outB);
        list.add(a.spineFront, b.spineBack, b.spineFront, outA, outB, outB);
        list.add(a.edgeFront, a.edgeBack, b.edgeBack, -outA, -outA, -outB);
        list.add(a.edgeFront, b.edgeBack, b.edgeFront, -outA, -outB, -outB);
    }
    // The end under the handle.
    const Section& root = sections.front();
    const glm::vec3 back(0.0f, std::cos(root.angle), -std::sin(root.angle));
    list.flat(root.spineFront, root.spineBack, root.edgeBack, back);
    list.flat(root.spineFront, root.edgeBack, root.edgeFront, back);
    return blade;
}

std::vector<engine::ModelRegistry::Part> GameModels::board() {
    // Shares of the board's width: the lanes lie 25 apart on a 200-wide track, with the margin left
    // over split between the outer lanes.
    constexpr float LaneWidth = 0.125f;
    constexpr float DarkLane = 0.88f;
    constexpr float Rim = 0.6f;
    constexpr float RimReach = 0.035f;      // beyond the board on every side
    constexpr float RimDrop = 1.0f / 6.0f;  // its top lies this far below the board's
    std::vector<engine::ModelRegistry::Part> parts;
    const float outer = (1.0f - LaneWidth * (BoardLanes - 2)) / 2.0f;
    float left = -0.5f;
    for (int lane = 0; lane < BoardLanes; ++lane) {
        const float width = lane == 0 || lane == BoardLanes - 1 ? outer : LaneWidth;
        engine::ModelRegistry::Part strip;
        strip.position = {left + width / 2.0f, 0.0f, 0.0f};
        strip.scale = {width, 1.0f, 1.0f};
        strip.color = glm::vec4(glm::vec3(lane % 2 == 0 ? DarkLane : 1.0f), 1.0f);
        parts.push_back(strip);
        left += width;
    }
    // Last, so the board in front hides its top before it is shaded.
    engine::ModelRegistry::Part rim;
    rim.position = {0.0f, -RimDrop / 2.0f, 0.0f};
    rim.scale = {1.0f + 2.0f * RimReach, 1.0f - RimDrop, 1.0f + 2.0f * RimReach};
    rim.color = glm::vec4(glm::vec3(Rim), 1.0f);
    parts.push_back(rim);
    return parts;
}

void GameModels::addTo(engine::ModelRegistry& models) {
    const std::vector<engine::ModelRegistry::Part> boardParts = board();
    if (!models.add(Board, boardParts)) throw engine::Fault("the board model is not well formed");
    const Triangles blade = sickleBlade();
    // A refused model would leave the hazard invisible: that is a fault of this code, not of content.
    if (!models.add(Sickle, blade.positions, blade.normals))
        throw engine::Fault("the sickle model is not well formed");
}

}  // namespace holdfast
