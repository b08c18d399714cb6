#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace engine {

// Matches the property names animation clips use for one channel of a vector field
// ("color.a", "anchoredPosition.x"): the field's name, a dot, and x y z w or r g b a.
class AnimatedField {
public:
    // The channel property names in the field's vector, or null when it names none of them.
    template <int N>
    static float* channel(std::string_view property, std::string_view field, glm::vec<N, float>& vector) {
        if (property.size() != field.size() + 2 || !property.starts_with(field) ||
            property[field.size()] != '.')
            return nullptr;
        const int index = channelIndex(property.back());
        if (index < 0 || index >= N) return nullptr;
        return &vector[index];
    }

private:
    static int channelIndex(char name) {
        switch (name) {
            case 'x':
            case 'r':
                return 0;
            case 'y':
            case 'g':
                return 1;
            case 'z':
            case 'b':
                return 2;
            case 'w':
            case 'a':
                return 3;
            default:
                return -1;
        }
    }
};

}  // namespace engine
