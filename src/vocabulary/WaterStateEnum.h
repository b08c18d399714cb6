#pragma once

namespace holdfast {

// Where a background tile's water meets its edge.
enum class WaterStateEnum : int { NoWater = 0, Left = 1, Right = 2 };

}  // namespace holdfast
