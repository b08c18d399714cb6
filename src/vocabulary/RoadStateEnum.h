#pragma once

namespace holdfast {

// Where a background tile's road meets its edge.
enum class RoadStateEnum : int { NoRoad = 0, Left = 1, Middle = 2, Right = 3 };

}  // namespace holdfast
