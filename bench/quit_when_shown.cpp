// Preloaded into a program that shows windows (LD_PRELOAD), it ends the program's event loop
// as soon as SAA1057_BENCH_WINDOWS top-level windows (1 unless set) have been exposed. The
// program itself runs unchanged, exactly as a user starts it; only its end comes early.
#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QTimer>
#include <QWindow>

namespace {

class QuitWhenShown : public QObject {
public:
    explicit QuitWhenShown(qsizetype windows) : QObject(qApp), windows_(windows) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window != nullptr && window->isTopLevel() &&
            window->isExposed()) {
            exposed_.insert(window);
            if (exposed_.size() == windows_) {
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);  // once the event is done
            }
        }
        return false;
    }

private:
    qsizetype windows_;
    QSet<QWindow*> exposed_;
};

void armQuit() {
    const int windows = qEnvironmentVariableIsSet("SAA1057_BENCH_WINDOWS")
                            ? qEnvironmentVariableIntValue("SAA1057_BENCH_WINDOWS")
                            : 1;
    qApp->installEventFilter(new QuitWhenShown(windows));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(armQuit)
