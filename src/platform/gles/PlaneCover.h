#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

// What the opaque flat quads drawn so far hide of the screen, so that a quad drawn after them and
// lying wholly beyond them, as the eye sees it (a ground under the tiles laid on it), is drawn only
// where they leave it uncovered. Every pixel it leaves out would fail the depth test anyway, and the
// software rasteriser pays for every pixel it tests. Screen rows are a few pixels high; a row counts
// as covered only where one quad covers all of it.
class PlaneCover {
public:
    static constexpr int RowPixels = 8;
    // Where a quad is still drawn is given as at most this many scissor boxes (each one more draw).
    static constexpr int MostBoxes = 4;

    // A rectangle of window pixels, from the bottom left corner.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Box&) const = default;
    };
    using Corners = std::array<glm::vec3, 4>;  // in the world, in the order the quad winds

    // The big flat faces of a mesh worth recording once it is drawn: quads of two triangles, those
    // side by side in one plane joined, the largest few kept.
    static std::vector<Corners> broadFaces(const Mesh& mesh);
    static constexpr int MostFaces = 8;

    // Forgets what was added; a view of that size, its projection and the eye's place in the world.
    void begin(glm::vec2 screen, const glm::mat4& viewProjection, const glm::vec3& eye);
    // Records a quad drawn opaque with its depth written; mirrored: its placement turns it inside out
    // (it shows the other face).
    void add(const Corners& corners, bool mirrored);
    // Where a quad must still be drawn, and how many pixels of its own that leaves out.
    struct Trim {
        std::vector<Box> boxes;  // none when it is hidden everywhere
        long long spared = 0;
    };
    // Nothing when the quad needs no scissor: too little of it is hidden for certain.
    std::optional<Trim> trimFor(const Corners& corners) const;

private:
    // A recorded quad as the window shows it, and where it lies in the world.
    struct Drawn {
        Corners world;
        std::array<glm::vec2, 4> window;
        float low, high;  // its lowest and highest corner on screen
    };
    using Span = glm::vec2;  // from x, to x

    // The x spans of a row of the screen that the recorded quads in before_ hide all along it.
    void coverRow(std::size_t row, std::vector<Span>& covered) const;
    // Joins boxes two at a time, the two whose joining adds the least first, until at most MostBoxes.
    static void joinToFew(std::vector<Box>& boxes);
    // Sorted, overlapping spans joined.
    static void joinSpans(std::vector<Span>& spans);
    // Only what both sets of joined spans hold.
    static void keepCommon(std::vector<Span>& spans, const std::vector<Span>& others);
    // The x span a convex quad holds all along a band of rows (empty: from > to).
    static Span heldAlong(const std::array<glm::vec2, 4>& window, float bottom, float top);
    // The stretches of the row left open by the spans (sorted here), widened to a multiple of quantum
    // pixels.
    void openParts(std::vector<Span>& covered, int quantum, std::vector<Span>& open) const;
    std::vector<Box> boxesOf(int quantum) const;
    // The quad's own box on screen (the whole screen where the eye stands beyond its corners).
    Box footprintOf(const Corners& corners) const;

    glm::vec2 screen_{0.0f};
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 eye_{0.0f};
    std::vector<Drawn> drawn_;
    // Per row of the screen, the spans covered for the quad asked about (kept to spare allocations).
    mutable std::vector<std::vector<Span>> covered_;
    mutable std::vector<Span> open_, previous_, piece_;
    mutable std::vector<const Drawn*> before_;  // the recorded quads before the quad asked about
    mutable std::vector<float> cuts_;
    mutable std::size_t firstRow_ = 0, lastRow_ = 0;  // the rows the quad asked about reaches
};

}  // namespace engine
