#pragma once
// The offscreen Qt application of the benchmarks that draw: made once, on first use, and never
// destroyed: at exit Qt's own global objects may already be gone, and destroying the
// application after them crashes the process.

#include <QByteArray>
#include <QGuiApplication>

template <class TApp = QGuiApplication> void EnsureOffscreenApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new TApp(argc, argv);
    }
}
