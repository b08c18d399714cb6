#pragma once

#include <nlohmann/json_fwd.hpp>

namespace holdfast {

class Profile;

// The profile as the automation snapshot shows it: every member by its own name, in file order,
// per-world lists as arrays and lastFreeCoins as its raw 64-bit value (kind bits included).
class ProfileSnapshot {
public:
    static nlohmann::json of(const Profile& profile);
};

}  // namespace holdfast
