#include "content/GameModels.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <string>
#include <utility>

#include "platform/render/ModelRegistry.h"
#include "platform/scene/Fault.h"

namespace holdfast {

namespace {

// The blade's curve, drawn in its own flat plane: an arc about a centre from the handle's end at
// the top, round the leading side and down to the point. The arc is then fitted into the blade's
// box (BladeHalfSize), so only its proportions matter here.
constexpr float StartDegrees = 72.0f;
constexpr float EndDegrees = -84.0f;
constexpr float Radius = 1.0f;
constexpr float RootWidth = 0.42f;   // from the spine in towards the edge, at the handle
constexpr float BevelShare = 0.45f;  // of the width from the edge inwards: the bright, ground edge
constexpr float SpineHalfThickness = 2.6f;
constexpr float BevelHalfThickness = 1.7f;
constexpr float EdgeHalfThickness = 0.35f;
constexpr int Sections = 28;
constexpr int ConeSegments = 24;
// The dark outline stands this far out round the blade on every side.
constexpr float RimReach = 1.1f;
// Half the box the blade and its outline fill about the pivot: across the sweep (x), and in the
// plane that faces the camera, which looks down on the playfield at about 45 degrees.
constexpr float HalfAcross = 6.0f;
constexpr float HalfAlong = 26.0f;

// The blade's plane: x across the sweep, `along` up the screen (up and away from the camera), and
// its thickness towards the camera, so that the curve faces the player and never shows edge-on.
const glm::vec3 Across(1.0f, 0.0f, 0.0f);
const glm::vec3 Along = glm::normalize(glm::vec3(0.0f, 1.0f, -1.0f));
const glm::vec3 Facing = glm::normalize(glm::vec3(0.0f, 1.0f, 1.0f));

class TriangleList {
public:
    explicit TriangleList(GameModels::Triangles& out) : out_(out) {}

    // A flat face, wound and lit towards `outward`.
    void flat(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
        glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
        if (glm::dot(normal, outward) < 0.0f) {
            std::swap(b, c);
            normal = -normal;
        }
        out_.positions.insert(out_.positions.end(), {a, b, c});
        out_.normals.insert(out_.normals.end(), {normal, normal, normal});
    }
    // A smooth face: wound towards the mean of its corners' normals.
    void smooth(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc) {
        if (glm::dot(glm::cross(b - a, c - a), na + nb + nc) < 0.0f) {
            std::swap(b, c);
            std::swap(nb, nc);
        }
        out_.positions.insert(out_.positions.end(), {a, b, c});
        out_.normals.insert(out_.normals.end(), {na, nb, nc});
    }

private:
    GameModels::Triangles& out_;
};

// One cross-section of the blade: the spine (outside of the curve), the line where the bevel
// begins, and the cutting edge (inside), each a front and a back corner.
struct Section {
    glm::vec3 out;  // away from the curve's centre, in the blade's plane
    glm::vec3 spineFront, spineBack, bevelFront, bevelBack, edgeFront, edgeBack;
};

// Where a point of the flat curve (x across, y along) lies, fitted into the blade's box.
struct PlaneFit {
    glm::vec2 low, high;
    glm::vec3 place(glm::vec2 p, float margin) const {
        const glm::vec2 unit = (p - low) / (high - low) * 2.0f - 1.0f;
        return Across * unit.x * (HalfAcross - margin) + Along * unit.y * (HalfAlong - margin);
    }
};

std::vector<Section> sectionsOfBlade(float reach) {
    constexpr float pi = std::numbers::pi_v<float>;
    const float start = StartDegrees * pi / 180.0f;
    const float end = EndDegrees * pi / 180.0f;
    struct Flat {
        glm::vec2 out, spine, bevel, edge;
    };
    std::vector<Flat> flat;
    PlaneFit fit{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (int i = 0; i <= Sections; ++i) {
        const float t = static_cast<float>(i) / Sections;
        const float angle = start + (end - start) * t;
        // Broad at the handle, narrowing to the point.
        const float width = RootWidth * std::pow(1.0f - t, 0.6f);
        const glm::vec2 out(std::cos(angle), std::sin(angle));
        Flat f{out, out * Radius, out * (Radius - width * (1.0f - BevelShare)), out * (Radius - width)};
        flat.push_back(f);
        for (const glm::vec2 p : {f.spine, f.edge}) {
            fit.low = glm::min(fit.low, p);
            fit.high = glm::max(fit.high, p);
        }
    }
    // The blade leaves room in its box for the outline; the outline fills it.
    const float margin = RimReach - reach;
    std::vector<Section> sections;
    for (const Flat& f : flat) {
        const glm::vec3 out = glm::normalize(Across * f.out.x + Along * f.out.y);
        const glm::vec3 spine = fit.place(f.spine, margin) + out * reach;
        const glm::vec3 bevel = fit.place(f.bevel, margin);
        const glm::vec3 edge = fit.place(f.edge, margin) - out * reach;
        const float spineHalf = SpineHalfThickness + reach, bevelHalf = BevelHalfThickness + reach,
                    edgeHalf = EdgeHalfThickness + reach;
        sections.push_back({out, spine + Facing * spineHalf, spine - Facing * spineHalf,
                            bevel + Facing * bevelHalf, bevel - Facing * bevelHalf, edge + Facing * edgeHalf,
                            edge - Facing * edgeHalf});
    }
    // Pushed out along the curve, the outline can reach past the box across the sweep: pull it in.
    float widest = 0.0f;
    for (const Section& s : sections)
        for (const glm::vec3& p : {s.spineFront, s.spineBack, s.edgeFront, s.edgeBack})
            widest = std::max(widest, std::abs(p.x));
    if (widest > HalfAcross)
        for (Section& s : sections)
            for (glm::vec3* p :
                 {&s.spineFront, &s.spineBack, &s.bevelFront, &s.bevelBack, &s.edgeFront, &s.edgeBack})
                p->x *= HalfAcross / widest;
    return sections;
}

// The spine, its flat faces to the bevel and the end under the handle: the steel.
void addSteel(TriangleList& list, const std::vector<Section>& sections, bool inward) {
    const float side = inward ? -1.0f : 1.0f;
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        const Section& a = sections[i];
        const Section& b = sections[i + 1];
        list.flat(a.spineFront, a.bevelFront, b.bevelFront, Facing * side);
        list.flat(a.spineFront, b.bevelFront, b.spineFront, Facing * side);
        list.flat(a.spineBack, a.bevelBack, b.bevelBack, -Facing * side);
        list.flat(a.spineBack, b.bevelBack, b.spineBack, -Facing * side);
        const glm::vec3 na = a.out * side, nb = b.out * side;
        list.smooth(a.spineFront, a.spineBack, b.spineBack, na, na, nb);
        list.smooth(a.spineFront, b.spineBack, b.spineFront, na, nb, nb);
    }
    const Section& root = sections.front();
    const glm::vec3 back = glm::normalize(glm::cross(root.out, Facing));
    const glm::vec3 away = glm::dot(back, sections[1].spineFront - root.spineFront) > 0.0f ? -back : back;
    list.flat(root.spineFront, root.spineBack, root.edgeBack, away * side);
    list.flat(root.spineFront, root.edgeBack, root.edgeFront, away * side);
}

// The ground bevels and the cutting edge.
void addEdge(TriangleList& list, const std::vector<Section>& sections, bool inward) {
    const float side = inward ? -1.0f : 1.0f;
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        const Section& a = sections[i];
        const Section& b = sections[i + 1];
        list.flat(a.bevelFront, a.edgeFront, b.edgeFront, Facing * side);
        list.flat(a.bevelFront, b.edgeFront, b.bevelFront, Facing * side);
        list.flat(a.bevelBack, a.edgeBack, b.edgeBack, -Facing * side);
        list.flat(a.bevelBack, b.edgeBack, b.bevelBack, -Facing * side);
        const glm::vec3 na = -a.out * side, nb = -b.out * side;
        list.smooth(a.edgeFront, a.edgeBack, b.edgeBack, na, na, nb);
        list.smooth(a.edgeFront, b.edgeBack, b.edgeFront, na, nb, nb);
    }
}

}  // namespace

GameModels::Triangles GameModels::sickleSteel() {
    Triangles steel;
    TriangleList list(steel);
    addSteel(list, sectionsOfBlade(0.0f), false);
    return steel;
}

GameModels::Triangles GameModels::sickleEdge() {
    Triangles edge;
    TriangleList list(edge);
    addEdge(list, sectionsOfBlade(0.0f), false);
    return edge;
}

GameModels::Triangles GameModels::sickleRim() {
    // The whole blade blown up and turned inside out: only its far side is drawn, a dark band
    // round the blade wherever the blade itself does not cover it.
    Triangles rim;
    TriangleList list(rim);
    const std::vector<Section> sections = sectionsOfBlade(RimReach);
    addSteel(list, sections, true);
    addEdge(list, sections, true);
    return rim;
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

std::vector<engine::ModelRegistry::Part> GameModels::rampart() {
    // Shares of the wall's unit box: the merlons take the top of its height, the ledge under them
    // juts out on both sides, and merlons and gaps alternate along its length.
    constexpr float MerlonHeight = 0.16f;
    constexpr float LedgeHeight = 0.05f;
    constexpr float LedgeReach = 0.12f;  // of the width, on each side
    constexpr int Merlons = 13;
    constexpr float MerlonShare = 0.55f;  // of each merlon's stretch, the rest a gap
    constexpr float Body = 1.0f;
    constexpr float Ledge = 0.72f;
    constexpr float Merlon = 0.86f;
    std::vector<engine::ModelRegistry::Part> parts;
    const float bodyTop = 0.5f - MerlonHeight;
    engine::ModelRegistry::Part body;
    body.position = {0.0f, (bodyTop - 0.5f) / 2.0f, 0.0f};
    body.scale = {1.0f, bodyTop + 0.5f, 1.0f};
    body.color = glm::vec4(glm::vec3(Body), 1.0f);
    parts.push_back(body);
    engine::ModelRegistry::Part ledge;
    ledge.position = {0.0f, bodyTop - LedgeHeight / 2.0f, 0.0f};
    ledge.scale = {1.0f + 2.0f * LedgeReach, LedgeHeight, 1.0f};
    ledge.color = glm::vec4(glm::vec3(Ledge), 1.0f);
    parts.push_back(ledge);
    const float stretch = 1.0f / static_cast<float>(Merlons);
    for (int m = 0; m < Merlons; ++m) {
        engine::ModelRegistry::Part merlon;
        merlon.position = {0.0f, bodyTop + MerlonHeight / 2.0f,
                           -0.5f + stretch * (static_cast<float>(m) + 0.5f)};
        merlon.scale = {1.0f, MerlonHeight, stretch * MerlonShare};
        merlon.color = glm::vec4(glm::vec3(Merlon), 1.0f);
        parts.push_back(merlon);
    }
    return parts;
}

engine::Mesh GameModels::cone(int segments) {
    // Unit size like the cylinder: the base a disc of radius 0.5 at y -0.5, the point at y 0.5.
    constexpr float Half = 0.5f;
    segments = std::max(segments, 3);
    engine::Mesh mesh;
    const auto ring = [&](int s) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
        return glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
    };
    // The side slopes one unit up for every half unit in: its normal leans out by that much.
    const auto slope = [](glm::vec3 out) { return glm::normalize(out + glm::vec3(0.0f, Half, 0.0f)); };
    const glm::vec3 point(0.0f, Half, 0.0f);
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    for (int s = 0; s < segments; ++s) {
        const glm::vec3 a = ring(s), b = ring(s + 1);
        const glm::vec3 middle = glm::normalize(a + b);
        mesh.addTriangle({a * Half - glm::vec3(0.0f, Half, 0.0f), slope(a)}, {point, slope(middle)},
                         {b * Half - glm::vec3(0.0f, Half, 0.0f), slope(b)});
        mesh.addTriangle({glm::vec3(0.0f, -Half, 0.0f), down}, {a * Half - glm::vec3(0.0f, Half, 0.0f), down},
                         {b * Half - glm::vec3(0.0f, Half, 0.0f), down});
    }
    mesh.orientToNormals();
    return mesh;
}

void GameModels::addTo(engine::ModelRegistry& models) {
    const std::vector<engine::ModelRegistry::Part> boardParts = board();
    if (!models.add(Board, boardParts)) throw engine::Fault("the board model is not well formed");
    if (!models.add(Cone, cone(ConeSegments))) throw engine::Fault("the cone model is not well formed");
    const std::vector<engine::ModelRegistry::Part> rampartParts = rampart();
    if (!models.add(Rampart, rampartParts)) throw engine::Fault("the rampart model is not well formed");
    // A refused model would leave the hazard invisible: that is a fault of this code, not of content.
    for (const auto& [name, triangles] :
         {std::pair{Sickle, sickleSteel()}, std::pair{SickleEdge, sickleEdge()},
          std::pair{SickleRim, sickleRim()}})
        if (!models.add(name, triangles.positions, triangles.normals))
            throw engine::Fault(std::string("the model '") + name + "' is not well formed");
}

}  // namespace holdfast
