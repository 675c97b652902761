#include <QApplication>

#include "ppdev_port.hpp"
#include "startup.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    saa1057::PpdevPort port;
    return app::runPanel(port);
}
