// Prints the window's KEYBOARD section for its man page, from the keys' one table.
#include <iostream>

#include "keys.hpp"

int main() {
    std::cout << window::keyboardRoff();
    return std::cout.good() ? 0 : 1;
}
