#include "placement.hpp"

#include <algorithm>
#include <array>

namespace window {
namespace {

constexpr int kGap = 16;  // between the panel and the window beside it

// `start` moved as little as needed to put [start, start + length) inside [low, high).
int keptWithin(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

int overlap(int start, int length, int otherStart, int otherLength) {
    return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

int coveredArea(const ScreenRect& panel, const ScreenRect& window) {
    return overlap(panel.x, panel.width, window.x, window.width) * overlap(panel.y, panel.height, window.y, window.height);
}

bool inside(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

ScreenPoint placeBeside(const ScreenRect& panel, int width, int height, const ScreenRect& available) {
    const int availableRight = available.x + available.width;
    const int availableBottom = available.y + available.height;
    const int alongX = keptWithin(panel.x, width, available.x, availableRight);
    const int alongY = keptWithin(panel.y, height, available.y, availableBottom);
    const std::array sides{
        ScreenPoint{panel.x + panel.width + kGap, alongY},   // right
        ScreenPoint{panel.x - kGap - width, alongY},         // left
        ScreenPoint{alongX, panel.y + panel.height + kGap},  // below
        ScreenPoint{alongX, panel.y - kGap - height},        // above
    };
    for (const ScreenPoint& side : sides) {
        if (inside(available, {side.x, side.y, width, height})) {
            return side;
        }
    }
    const int right = keptWithin(availableRight, width, available.x, availableRight);
    const int bottom = keptWithin(availableBottom, height, available.y, availableBottom);
    const std::array corners{ScreenPoint{right, bottom}, ScreenPoint{available.x, bottom},
                             ScreenPoint{right, available.y}, ScreenPoint{available.x, available.y}};
    return *std::min_element(corners.begin(), corners.end(), [&](const ScreenPoint& a, const ScreenPoint& b) {
        return coveredArea(panel, {a.x, a.y, width, height}) < coveredArea(panel, {b.x, b.y, width, height});
    });
}

}  // namespace window
