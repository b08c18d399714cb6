#pragma once

namespace engine {

// The bodies of the renderer's shaders (GlProgram puts the version header in front).
struct GlShaders {
    // Meshes: one directional light, ambient, Lambert diffuse and a little Blinn-Phong specular seen
    // from far away (one halfway vector for the frame), worked out at the vertices and blended across
    // the faces. Flat faces come out exactly as per pixel; curved ones are finely enough divided; and
    // pixels cost no more than a plain colour, which software rasterisers need. When the world goes
    // straight on screen its colour grading is done here too (uGrade, uOffset: see
    // PostProcessProfile::colorMatrix; identity otherwise): an affine map commutes with the blending
    // across faces and with alpha blending, so the picture is the one the full-screen pass gives.
    static constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform float uEmissive;
uniform vec3 uToLight;
uniform vec3 uHalfway;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uSpecular;
uniform mat3 uGrade;
uniform vec3 uOffset;
out vec4 vColor;
void main() {
    vec3 normal = normalize(uNormalMatrix * aNormal);
    float diffuse = max(dot(normal, uToLight), 0.0);
    // The 32nd power by squaring.
    float shine = max(dot(normal, uHalfway), 0.0);
    shine *= shine;
    shine *= shine;
    shine *= shine;
    shine *= shine;
    shine *= shine;
    shine = diffuse > 0.0 ? shine * uSpecular : 0.0;
    vec4 base = uColor * aColor;
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * shine + base.rgb * uEmissive;
    vColor = vec4(clamp(uGrade * min(lit, vec3(1.0)) + uOffset, 0.0, 1.0), base.a);
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";
    // A colour worked out at the vertices, as it is. The vignette overlay passes its darkening this way
    // too: the software driver builds a triangle set-up routine for each layout of fragment inputs,
    // and the lit meshes and the overlay then share one.
    static constexpr const char* ColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

    // The screen as a grid (uv 0..1 across it); the vignette, smooth over the screen, is worked out
    // at the grid's corners and blended between them.
    static constexpr const char* PostVertex = R"(
layout(location = 0) in vec2 aUv;
uniform float uVignette;
uniform vec2 uVignetteRange;
out vec2 vUv;
out float vVignette;
void main() {
    vUv = aUv;
    float distance = length((aUv - 0.5) * 2.0) / 1.41421356;
    vVignette = 1.0 - uVignette * smoothstep(uVignetteRange.x, uVignetteRange.y, distance);
    gl_Position = vec4(aUv * 2.0 - 1.0, 0.0, 1.0);
}
)";
    // The vignette alone, as a grey to multiply into what is on screen (for a world graded in its own
    // shaders), drawn with ColorFragment; its alpha is not used. uWhite is (1, 1, 1, 1): a uniform
    // rather than a constant, so that the compiler keeps the four components apart and the fragment
    // stage reads what the lit meshes' does.
    static constexpr const char* VignetteVertex = R"(
layout(location = 0) in vec2 aUv;
uniform float uVignette;
uniform vec2 uVignetteRange;
uniform vec4 uWhite;
out vec4 vColor;
void main() {
    float distance = length((aUv - 0.5) * 2.0) / 1.41421356;
    float shade = 1.0 - uVignette * smoothstep(uVignetteRange.x, uVignetteRange.y, distance);
    vColor = uWhite * shade;
    gl_Position = vec4(aUv * 2.0 - 1.0, 0.0, 1.0);
}
)";
    // Colour grading as PostProcessProfile describes it: one affine map, clamped, then the vignette.
    static constexpr const char* PostFragment = R"(
in vec2 vUv;
in float vVignette;
uniform sampler2D uScene;
uniform mat3 uGrade;
uniform vec3 uOffset;
out vec4 fragColor;
void main() {
    vec3 rgb = clamp(uGrade * texture(uScene, vUv).rgb + uOffset, 0.0, 1.0);
    fragColor = vec4(rgb * vVignette, 1.0);
}
)";

    // UI quads in screen pixels: a texture times a colour. Fills along an axis arrive already cut.
    static constexpr const char* UiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
    static constexpr const char* UiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";
    // Radially filled quads, cut at each pixel: aLocal runs 0..1 across the widget; aFill is (amount,
    // origin, clockwise) with origins 0 bottom, 1 right, 2 top, 3 left.
    static constexpr const char* UiRadialVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
    static constexpr const char* UiRadialFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vFill;
uniform sampler2D uTexture;
out vec4 fragColor;
const float Pi = 3.14159265;
// How far round the fill this point lies, 0 .. 1.
float fillPosition() {
    int origin = int(vFill.y + 0.5);
    vec2 p = vLocal - 0.5;
    float start = origin == 1 ? 0.0 : origin == 2 ? 0.5 * Pi : origin == 3 ? Pi : -0.5 * Pi;
    float angle = atan(p.y, p.x);
    float sweep = vFill.z > 0.5 ? start - angle : angle - start;
    return mod(sweep, 2.0 * Pi) / (2.0 * Pi);
}
void main() {
    if (fillPosition() > vFill.x) discard;
    fragColor = texture(uTexture, vUv) * vColor;
}
)";
};

}  // namespace engine
