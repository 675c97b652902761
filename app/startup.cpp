#include "startup.hpp"

#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "form1.hpp"

namespace app {

int runPanel(saa1057::PortAccess& port) {
    panel::Form1 form(port, QString::fromStdString("SAA1057 on " + port.describe()));
    try {
        form.load();
    } catch (const saa1057::PortError& error) {
        std::cerr << error.what() << '\n';
        QMessageBox::critical(nullptr, panel::Form1::kCaption, QString::fromUtf8(error.what()));
        return 1;
    }
    form.show();
    return QApplication::exec();
}

}  // namespace app
