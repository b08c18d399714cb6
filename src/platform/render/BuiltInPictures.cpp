/*
 * Draws a set of greyscale pictures in code, without image files. Each picture has a small shader
 * that takes a point and a pixel size, measures the point's signed distance to a few shapes and
 * paints them as layers, later ones over earlier ones. The paint function hands the shader to
 * Picture::generate at a fixed square size, and addTo registers the results by name. Shapes are
 * given in units from -1 to 1 with y pointing up.
 */
#include "platform/render/BuiltInPictures.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <numbers>
#include <vector>

#include "platform/render/Picture.h"
#include "platform/render/PictureRegistry.h"

namespace engine {

namespace {

// Signed distances (negative inside) in picture units, p from -1 to 1.
float circleDistance(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// The half size includes the rounded corners: the box is shrunk by radius, measured, and grown
// back. With half 0.97 and radius 0.3, the point (0.97, 0) gives q = (0.3, -0.67) and 0.3 + 0 -
// 0.3 = 0, just on the edge. The radius must not exceed the smaller half size.
float boxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // The clamp keeps the nearest point between the ends. The two ends must differ, or this
    // divides zero by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// The outline closes itself: j starts at the last point, so the first edge joins last to first.
// The size comes from the nearest edge, the sign from counting crossings.
float polygonDistance(glm::vec2 p, const std::vector<glm::vec2>& points) {
    float nearest = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const glm::vec2 a = points[j];
        const glm::vec2 b = points[i];
        nearest = std::min(nearest, segmentDistance(p, a, b));
        // Counts the edges crossed by a ray going right from p; an odd count means inside. An edge
        // counts only when its ends lie on different sides of p.y, so the division never meets a
        // level edge.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

// Builds a picture from layers painted over one another, each a shape in one grey.
class Layers {
public:
    Layers(glm::vec2 p, float pixel) : p_(p), pixel_(pixel) {}

    glm::vec2 p() const { return p_; }
    Layers& paint(float distance, float grey, float alpha = 1.0f) {
        // Smooths the edge over one pixel: coverage is 1 from half a pixel inside, 0.5 on the edge
        // and 0 from half a pixel outside.
        const float coverage = std::clamp(0.5f - distance / pixel_, 0.0f, 1.0f) * alpha;
        const float outAlpha = coverage + color_.a * (1.0f - coverage);
        if (outAlpha > 0.0f) {
            // Colour is kept unmultiplied by alpha, hence the division. Grey 0.8 at coverage 0.5
            // over opaque white gives 0.4 + 0.5 = 0.9.
            const float mixed = (grey * coverage + color_.r * color_.a * (1.0f - coverage)) / outAlpha;
            color_ = glm::vec4(glm::vec3(mixed), outAlpha);
        }
        return *this;
    }
    glm::vec4 color() const { return color_; }

private:
    glm::vec2 p_;
    float pixel_;
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 0.0f};
};

// The shader is a plain function pointer, so a lambda passed here cannot capture. That is why the
// point lists below are static locals.
Picture paint(glm::vec4 (*shader)(glm::vec2, float)) {
    return Picture::generate(BuiltInPictures::Size, BuiltInPictures::Size, shader);
}

std::vector<glm::vec2> starPoints(float outer, float inner) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = std::numbers::pi_v<float> / 2.0f + std::numbers::pi_v<float> * i / 5.0f;
        const float radius = i % 2 == 0 ? outer : inner;
        // Ten corners 36 degrees apart, starting at the top and alternating between the radii. The
        // shift down brings the star nearer the middle: with outer radius 0.98 it spans about 0.93
        // to -0.84 instead of 0.98 to -0.79.
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle) - 0.05f);
    }
    return points;
}

// Flat top, straight sides, a curved point at the bottom.
std::vector<glm::vec2> shieldPoints(float inset) {
    // The tip moves by more than the inset: at 0.16 the top is 0.69 and the side 0.64, but the
    // bottom rises from -0.95 to -0.726.
    const float top = 0.85f - inset;
    const float side = 0.8f - inset;
    const float bottom = -0.95f + inset * 1.4f;
    std::vector<glm::vec2> right;
    constexpr int Steps = 16;
    for (int i = 0; i <= Steps; ++i) {  // quadratic curve from the side's foot to the point
        const float t = static_cast<float>(i) / Steps;
        const glm::vec2 a(side, 0.15f), control(side * 0.95f, -0.55f), b(0.0f, bottom);
        right.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * control + t * t * b);
    }
    std::vector<glm::vec2> points{{-side, top}, {side, top}};
    points.insert(points.end(), right.begin(), right.end());
    // Mirrors the right side back up, skipping the tip. Repeating it would make an edge of no
    // length, which segmentDistance cannot measure.
    for (auto it = right.rbegin() + 1; it != right.rend(); ++it) points.emplace_back(-it->x, it->y);
    return points;
}

// A thick upward chevron whose outer point is `apex` above `base`.
std::vector<glm::vec2> chevronPoints(float base, float apex, float thickness) {
    // Runs along the upper edge and back along the lower one. Thickness is measured vertically,
    // not across the arm: base 0, apex 0.85 and thickness 0.36 put the tip at 0.85 and the notch
    // below it at 0.49.
    return {{-0.85f, base},
            {0.0f, base + apex},
            {0.85f, base},
            {0.85f, base - thickness},
            {0.0f, base + apex - thickness},
            {-0.85f, base - thickness}};
}

// The two bulbs of an hourglass meeting at a narrow waist, as one outline.
std::vector<glm::vec2> hourglassPoints() {
    // The waist appears once on each side, which leaves a neck 0.18 wide.
    return {{-0.58f, 0.7f}, {0.58f, 0.7f}, {0.09f, 0.0f}, {0.58f, -0.7f}, {-0.58f, -0.7f}, {-0.09f, 0.0f}};
}

}  // namespace

void BuiltInPictures::addTo(PictureRegistry& registry) {
    registry.add("circle", circle());
    registry.add("roundedRect", roundedRect());
    registry.add("button", button());
    registry.add("coin", coin());
    registry.add("star", star());
    registry.add("shield", shield());
    registry.add("lock", lock());
    registry.add("finger", finger());
    registry.add("ring", ring());
    registry.add("boost", boost());
    registry.add("hourglass", hourglass());
    registry.add("glow", glow());
}

Picture BuiltInPictures::glow() {
    return paint([](glm::vec2 p, float) {
        // Squaring lets the glow die out gently at the rim: halfway out, alpha is 0.25 rather than
        // 0.5. The corners lie beyond length 1, so the clamp makes them fully transparent.
        const float fade = std::clamp(1.0f - glm::length(p), 0.0f, 1.0f);
        return glm::vec4(1.0f, 1.0f, 1.0f, fade * fade);
    });
}

Picture BuiltInPictures::boost() {
    static const std::vector<glm::vec2> upper = chevronPoints(0.0f, 0.85f, 0.36f);
    static const std::vector<glm::vec2> lower = chevronPoints(-0.62f, 0.85f, 0.36f);
    return paint([](glm::vec2 p, float pixel) {
        Layers layers(p, pixel);
        // Subtracting 0.03 from the distance grows the shape by that much and rounds its outward
        // corners. The chevrons are 0.62 apart and 0.36 thick, so a gap stays between them.
        layers.paint(polygonDistance(p, lower) - 0.03f, 0.8f);
        layers.paint(polygonDistance(p, upper) - 0.03f, 1.0f);
        return layers.color();
    });
}

Picture BuiltInPictures::hourglass() {
    static const std::vector<glm::vec2> glass = hourglassPoints();
    static const std::vector<glm::vec2> sandBelow{{-0.4f, -0.7f}, {0.4f, -0.7f}, {0.0f, -0.28f}};
    static const std::vector<glm::vec2> sandAbove{
        {-0.3f, 0.38f}, {0.3f, 0.38f}, {0.05f, 0.05f}, {-0.05f, 0.05f}};
    return paint([](glm::vec2 p, float pixel) {
        Layers layers(p, pixel);
        layers.paint(polygonDistance(p, glass), 1.0f, 0.3f);                    // the glass, faint
        layers.paint(polygonDistance(p, sandAbove), 0.85f);                     // what is left to run
        layers.paint(polygonDistance(p, sandBelow), 0.85f);                     // what has run through
        // The absolute distance less 0.06 turns a filled shape into a line reaching 0.06 to each
        // side of its edge. It is painted after the sand so that it covers the sand's border.
        layers.paint(std::abs(polygonDistance(p, glass)) - 0.06f, 1.0f);        // its outline
        layers.paint(boxDistance(p, {0, 0.8f}, {0.78f, 0.12f}, 0.06f), 1.0f);   // the frame's top
        layers.paint(boxDistance(p, {0, -0.8f}, {0.78f, 0.12f}, 0.06f), 1.0f);  // and foot
        return layers.color();
    });
}

Picture BuiltInPictures::ring() {
    return paint([](glm::vec2 p, float pixel) {
        Layers layers(p, pixel);
        layers.paint(circleDistance(p, {0, 0}, 0.8f), 1.0f, 0.18f);             // the bubble, faint
        // The rim runs from radius 0.74 to 0.94 and so hides the edge of the faint disc at 0.8.
        layers.paint(std::abs(circleDistance(p, {0, 0}, 0.84f)) - 0.1f, 1.0f);  // its bright rim
        return layers.color();
    });
}

Picture BuiltInPictures::circle() {
    return paint([](glm::vec2 p, float pixel) {
        return Layers(p, pixel).paint(circleDistance(p, {0, 0}, 0.97f), 1.0f).color();
    });
}

Picture BuiltInPictures::roundedRect() {
    Picture picture = paint([](glm::vec2 p, float pixel) {
        return Layers(p, pixel).paint(boxDistance(p, {0, 0}, {0.97f, 0.97f}, 0.3f), 1.0f).color();
    });
    picture.setBorder(RoundedRectBorder);
    return picture;
}

Picture BuiltInPictures::button() {
    Picture picture = paint([](glm::vec2 p, float pixel) {
        Layers layers(p, pixel);
        // A darker lip along the bottom: the face stands a little above the screen, so a press reads
        // as pushing it down.
        layers.paint(boxDistance(p, {0, 0}, {0.97f, 0.97f}, 0.36f), 0.62f);
        // The face spans y from -0.81 to 0.97 over a base that reaches down to -0.97, so 0.16 of
        // the darker grey shows below it.
        layers.paint(boxDistance(p, {0, 0.08f}, {0.97f, 0.89f}, 0.36f), 1.0f);
        return layers.color();
    });
    picture.setBorder(ButtonBorder);
    return picture;
}

Picture BuiltInPictures::coin() {
    return paint([](glm::vec2 p, float pixel) {
        Layers layers(p, pixel);
        layers.paint(circleDistance(p, {0, 0}, 0.97f), 0.78f);                   // edge
        // Moving the face up by 0.03 leaves 0.08 of the edge showing at the top and 0.14 at the
        // bottom.
        layers.paint(circleDistance(p, {0, 0.03f}, 0.86f), 1.0f);                // face, lit from above
        layers.paint(std::abs(circleDistance(p, {0, 0}, 0.66f)) - 0.04f, 0.8f);  // raised ring
        layers.paint(boxDistance(p, {0, 0}, {0.11f, 0.38f}, 0.1f), 0.8f);        // the mark in the middle
        return layers.color();
    });
}

Picture BuiltInPictures::star() {
    static const std::vector<glm::vec2> points = starPoints(0.98f, 0.42f);
    return paint([](glm::vec2 p, float pixel) {
        return Layers(p, pixel).paint(polygonDistance(p, points) - 0.02f, 1.0f).color();
    });
}

Picture BuiltInPictures::shield() {
    static const std::vector<glm::vec2> outer = shieldPoints(0.0f);
    static const std::vector<glm::vec2> inner = shieldPoints(0.16f);
    return paint([](glm::vec2 p, float pixel) {
        Layers layers(p, pixel);
        layers.paint(polygonDistance(p, outer) - 0.03f, 1.0f);
        // The outer shape reaches 0.83 at the sides and this one 0.64, leaving a brighter rim 0.19
        // wide.
        layers.paint(polygonDistance(p, inner), 0.82f);
        return layers.color();
    });
}

Picture BuiltInPictures::lock() {
    return paint([](glm::vec2 p, float pixel) {
        Layers layers(p, pixel);
        const glm::vec2 q = p - glm::vec2(0.0f, 0.2f);
        // Above q.y = 0 this is half a ring of radius 0.45, below it two upright bars at x = 0.45
        // and -0.45. Both formulas agree at the joint, so no step shows there. The body is painted
        // afterwards to cover the bars from y = 0.15 down to -0.95.
        const float shackle =
            q.y > 0.0f ? std::abs(glm::length(q) - 0.45f) - 0.09f : std::abs(std::abs(q.x) - 0.45f) - 0.09f;
        layers.paint(shackle, 0.85f);
        layers.paint(boxDistance(p, {0, -0.4f}, {0.75f, 0.55f}, 0.14f), 1.0f);
        // The smaller of two distances joins the shapes, so the round hole and its slot are
        // painted as one layer without a seam.
        const float keyhole =
            std::min(circleDistance(p, {0, -0.3f}, 0.14f), boxDistance(p, {0, -0.5f}, {0.06f, 0.2f}, 0.04f));
        layers.paint(keyhole, 0.35f);
        return layers.color();
    });
}

Picture BuiltInPictures::finger() {
    return paint([](glm::vec2 p, float pixel) {
        Layers layers(p, pixel);
        // A fingertip pointing up, running off the bottom edge, with its nail.
        layers.paint(boxDistance(p, {0, -0.35f}, {0.5f, 1.3f}, 0.5f), 1.0f);
        layers.paint(boxDistance(p, {0, 0.38f}, {0.3f, 0.36f}, 0.26f), 0.82f);
        // The lighter inner nail leaves a darker border 0.08 wide at the sides, 0.06 at the top
        // and 0.18 at the bottom.
        layers.paint(boxDistance(p, {0, 0.44f}, {0.22f, 0.24f}, 0.2f), 0.92f);
        return layers.color();
    });
}

}  // namespace engine
