#include "options.hpp"

#include <QCommandLineParser>

#include "saa1057_version.hpp"
#include "system_port.hpp"

namespace app {
namespace {

PanelOptions exitWith(int status, const QString& message) {
    PanelOptions options;
    options.exitNow = true;
    options.exitStatus = status;
    options.message = message;
    return options;
}

PanelOptions badOption(const QString& reason) {
    return exitWith(2, "saa1057-panel: " + reason + "\n(see saa1057-panel --help)\n");
}

}  // namespace

PanelOptions parsePanelArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Programs an SAA1057 PLL synthesizer on a parallel port or on GPIO lines. With no options it drives the "
        "first parallel port, " + QString(saa1057::kDefaultDevice) + ".");
    const QCommandLineOption port("port", "Drive another ppdev device, such as /dev/parport1.",
                                  "DEVICE");
    const QCommandLineOption gpio(
        "gpio",
        "Drive the chip from three Linux GPIO lines instead: CHIP is a path, a gpiochipN name or "
        "a chip label, each line an offset or a line name, a leading ! for an active-low line, "
        "such as gpiochip0:GPIO17,GPIO27,GPIO22.",
        saa1057::kGpioLinesForm);
    const QCommandLineOption simulate(
        "simulate", "Drive the virtual chip instead of a port: a bus monitor window shows what it "
                    "received, and standard output gets one line a frame.");
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version("version", "Show the version and exit.");
    parser.addOptions({port, gpio, simulate, help, version});

    if (!parser.parse(arguments)) {
        return badOption(parser.errorText());
    }
    if (parser.isSet(help)) {
        // Qt names the program after the running binary, or not at all before the application.
        QString text = parser.helpText();
        return exitWith(0, text.replace(0, text.indexOf('\n'), "Usage: saa1057-panel [options]"));
    }
    if (parser.isSet(version)) {
        return exitWith(0, QString("saa1057-panel %1\n").arg(saa1057::kVersion));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return badOption("unexpected argument '" + parser.positionalArguments().first() + "'.");
    }
    if (parser.isSet(port) + parser.isSet(gpio) + parser.isSet(simulate) > 1) {
        return badOption("give only one of --port, --gpio and --simulate.");
    }
    PanelOptions options;
    if (parser.isSet(gpio)) {
        try {
            options.gpio = saa1057::parseGpioLines(parser.value(gpio).toStdString());
        } catch (const saa1057::GpioLinesError& error) {
            return badOption("--gpio " + parser.value(gpio) + ": " + QString::fromStdString(error.what()) + ".");
        }
    }
    options.simulate = parser.isSet(simulate);
    options.device = parser.isSet(port) ? parser.value(port) : saa1057::kDefaultDevice;
    return options;
}

}  // namespace app
