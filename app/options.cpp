#include "options.hpp"

#include <QCommandLineParser>
#include <array>

#include "program_name.hpp"
#include "quoting.hpp"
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
    return exitWith(2, QString::fromStdString(kSaidBy) + reason + "\n(see " + kProgramName + " --help)\n");
}

struct QtOption {
    const char* name;
    bool takesValue;  // as the next argument, unless given as -name=value
    // Where the panel keeps the value of one that names the window system (Qt opens what it
    // names instead of what the environment says).
    std::optional<QString> PanelOptions::*windowSystem = nullptr;
};

// The options QApplication and QGuiApplication take everywhere, and X11's -display and
// -geometry; Windows has two more of its own, given only as -name=value. Qt reads them with
// one dash or two.
constexpr std::array kQtOptions{
    QtOption{"platform", true, &PanelOptions::platform}, QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true}, QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true}, QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},  QtOption{"session", true},
    QtOption{"display", true, &PanelOptions::display}, QtOption{"geometry", true},
    QtOption{"style", true},         QtOption{"stylesheet", true},
    QtOption{"reverse", false},      QtOption{"widgetcount", false},
    QtOption{"qmljsdebugger", false},
#ifdef _WIN32
    QtOption{"dialogs", false},      QtOption{"fontengine", false},
#endif
};

const QtOption* qtOptionOf(const QString& argument) {
    if (!argument.startsWith('-')) {
        return nullptr;
    }
    const QString name = argument.mid(argument.startsWith("--") ? 2 : 1).section('=', 0, 0);
    for (const QtOption& option : kQtOptions) {
        if (name == QLatin1String(option.name)) {
            return &option;
        }
    }
    return nullptr;
}

struct Split {
    QStringList ours;
    PanelOptions windowSystem;  // only its platform and display
};

// Leaves out Qt's options and their values; Qt takes them from the program's own arguments.
Split withoutQtOptions(const QStringList& arguments) {
    Split split;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QtOption* qt = i > 0 ? qtOptionOf(arguments[i]) : nullptr;
        if (qt == nullptr) {
            split.ours << arguments[i];
            continue;
        }
        const bool valueNext = qt->takesValue && !arguments[i].contains('=');
        if (qt->windowSystem != nullptr) {
            split.windowSystem.*(qt->windowSystem) =
                valueNext ? arguments.value(i + 1) : arguments[i].section('=', 1);
        }
        if (valueNext) {
            ++i;
        }
    }
    return split;
}

// An argument as a message repeats it, by the one quoting rule.
QString shown(const QString& argument) {
    return QString::fromStdString(saa1057::quoted(argument.toStdString()));
}

// The first option given more than once, as it was written.
QString repeatedOption(const QStringList& names) {
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.indexOf(names[i], i + 1) > 0) {
            return (names[i].size() == 1 ? "-" : "--") + names[i];
        }
    }
    return {};
}

}  // namespace

PanelOptions parsePanelArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Programs an SAA1057 PLL synthesizer on a parallel port, on GPIO lines or on a serial port's lines. With "
        "no options it drives the first parallel port, " + QString(saa1057::kDefaultDevice) +
        ". 'saa1057-send --ports' lists the ports, GPIO chips and serial ports this machine has.");
    const QCommandLineOption port("port", "Drive another port: " + QString(saa1057::kPortNeeds) + ".", "DEVICE");
    const QCommandLineOption gpio(
        "gpio",
        "Drive the chip from three Linux GPIO lines instead: " + QString(saa1057::kGpioLinesParts) + ", such as " +
            saa1057::kGpioLinesExample + ". " + saa1057::kGpioLineRule,
        saa1057::kGpioLinesForm);
    const QCommandLineOption serial(
        "serial",
        "Drive the chip from a serial port's DTR, RTS and TXD instead: " + QString(saa1057::kSerialLinesParts) +
            ", such as " + saa1057::kSerialLinesExample + ".",
        saa1057::kSerialLinesForm);
    const QCommandLineOption simulate(
        "simulate", "Drive the virtual chip instead of a port: a bus monitor window shows what it "
                    "received, and standard output gets one line a frame.");
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version("version", "Show the version and exit.");
    parser.addOptions({port, gpio, serial, simulate, help, version});

    const Split split = withoutQtOptions(arguments);
    if (!parser.parse(split.ours)) {
        // Qt's own text repeats an unknown name raw; ours quotes it as every message does.
        const QStringList unknown = parser.unknownOptionNames();
        return badOption(unknown.isEmpty() ? parser.errorText()
                                           : "Unknown option " + shown(unknown.first()) + ".");
    }
    if (const QString repeated = repeatedOption(parser.optionNames()); !repeated.isEmpty()) {
        return badOption(repeated + " is given twice.");
    }
    if (parser.isSet(help)) {
        // Qt names the program after the running binary, or not at all before the application.
        QString text = parser.helpText();
        text.replace(0, text.indexOf('\n'), QString("Usage: %1 [options]").arg(kProgramName));
        return exitWith(0, text + "\nQt's own options are accepted too, such as -style fusion,\n"
                                  "-platform offscreen and -reverse (see the QApplication and\n"
                                  "QGuiApplication documentation).\n");
    }
    if (parser.isSet(version)) {
        return exitWith(0, QString("%1 %2\n%3").arg(kProgramName, saa1057::kVersion, saa1057::kVersionNotice));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return badOption("unexpected argument " + shown(parser.positionalArguments().first()) + ".");
    }
    if (parser.isSet(port) + parser.isSet(gpio) + parser.isSet(serial) + parser.isSet(simulate) > 1) {
        return badOption("give only one of --port, --gpio, --serial and --simulate.");
    }
    if (parser.isSet(port) && parser.value(port).isEmpty()) {
        return badOption("--port needs " + QString(saa1057::kPortNeeds) + ".");
    }
    PanelOptions options;
    for (const QCommandLineOption* option : {&port, &gpio, &serial}) {
        const QString name = option->names().first();
        if (!parser.isSet(*option)) {
            continue;
        }
        try {
            saa1057::readPortOption(name.toStdString(), parser.value(*option).toStdString(), options.port);
        } catch (const saa1057::PortOptionError& error) {
            return badOption("--" + name + " " + shown(parser.value(*option)) + ": " + QString::fromUtf8(error.what()) + ".");
        }
    }
    options.platform = split.windowSystem.platform;
    options.display = split.windowSystem.display;
    options.simulate = parser.isSet(simulate);
    return options;
}

}  // namespace app
