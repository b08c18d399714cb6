#pragma once

#include <cstdint>
#include <vector>

#include "persistence/Profile.h"

namespace holdfast {

// Writes a Profile as the profile file's stream: header, library, the profile object with its 24
// members, the ten list objects, their element arrays and the message end. One writer per save.
class ProfileWriter {
public:
    std::vector<std::uint8_t> write(const Profile& profile);

    // The storage a list grown one element at a time ends with: 4 at the first element, doubled
    // whenever full; so five worlds are stored in 8 slots.
    static std::size_t capacityFor(std::size_t count);
};

}  // namespace holdfast
