// Where the Windows window must put each control at 96 DPI, from the description it draws: one
// line "id left top width height" per control in pixels on the client area, id 100 + its row.
// 96 DPI is 15 twips a pixel; a frame's controls stand in it.
#include <cmath>
#include <cstdio>

#include "description.hpp"

namespace {

int pixels(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

}  // namespace

int main() {
    for (std::size_t row = 0; row < window::kControls.size(); ++row) {
        const window::ControlDescription& control = window::kControls[row];
        if (control.control == window::Control::Form1) {
            continue;
        }
        int left = control.place.left;
        int top = control.place.top;
        if (control.container != window::Control::Form1) {
            left += window::describe(control.container).place.left;
            top += window::describe(control.container).place.top;
        }
        std::printf("%zu %d %d %d %d\n", 100 + row, pixels(left), pixels(top),
                    pixels(left + control.place.width) - pixels(left), pixels(top + control.place.height) - pixels(top));
    }
    return 0;
}
