#pragma once
// Where a window that belongs to the panel opens (the bus monitor, Tune to…, the Sweep dialog):
// beside the panel, never over the slider and the displays that follow each frame. Screen
// pixels, frames included; every face converts its own rectangles.

namespace window {

struct ScreenRect {
    int x;
    int y;
    int width;
    int height;
};
struct ScreenPoint {
    int x;
    int y;
    bool operator==(const ScreenPoint&) const = default;
};

// Where a window of `width` × `height` goes beside `panel`, inside `available`, the screen's
// area for windows: to the right, else to the left, below or above, wherever it fits whole
// without covering the panel; else in the corner of `available` where it covers the least of
// the panel.
ScreenPoint placeBeside(const ScreenRect& panel, int width, int height, const ScreenRect& available);

}  // namespace window
