#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace engine {

// What the opaque flat quads drawn so far hide of the screen, so that a quad drawn after them and
// lying wholly beyond them, as the eye sees it (a ground under the tiles laid on it), is drawn only
// where they leave it uncovered. Every pixel it leaves out would fail the depth test anyway, and the
// software rasteriser pays for every pixel it tests. Screen rows are a few pixels high; a row counts
// as covered only where one quad covers all of it.
class PlaneCover {
public:
    static constexpr int RowPixels = 8;
    // Where a quad is still drawn is given as at most this many scissor boxes.
    static constexpr int MostBoxes = 12;

    // A rectangle of window pixels, from the bottom left corner.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Box&) const = default;
    };
    using Corners = std::array<glm::vec3, 4>;  // in the world, in the order the quad winds

    // Forgets what was added; a view of that size, its projection and the eye's place in the world.
    void begin(glm::vec2 screen, const glm::mat4& viewProjection, const glm::vec3& eye);
    // Records a quad drawn opaque with its depth written; mirrored: its placement turns it inside out
    // (it shows the other face).
    void add(const Corners& corners, bool mirrored);
    // Where a quad must still be drawn: nothing when it needs no scissor (none of its view is hidden
    // for certain), no boxes when it is hidden everywhere.
    std::optional<std::vector<Box>> boxesFor(const Corners& corners) const;

private:
    // A recorded quad as the window shows it, and where it lies in the world.
    struct Drawn {
        Corners world;
        std::array<glm::vec2, 4> window;
    };
    using Span = glm::vec2;  // from x, to x

    // The x span a convex quad holds all along a band of rows (empty: from > to).
    static Span heldAlong(const std::array<glm::vec2, 4>& window, float bottom, float top);
    // The stretches of the row left open by the spans (sorted here), widened to a multiple of quantum
    // pixels.
    void openParts(std::vector<Span>& covered, int quantum, std::vector<Span>& open) const;
    std::vector<Box> boxesOf(int quantum) const;

    glm::vec2 screen_{0.0f};
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 eye_{0.0f};
    std::vector<Drawn> drawn_;
    // Per row of the screen, the spans covered for the quad asked about (kept to spare allocations).
    mutable std::vector<std::vector<Span>> covered_;
    mutable std::vector<Span> open_, previous_;
};

}  // namespace engine
