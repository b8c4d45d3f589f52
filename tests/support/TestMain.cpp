// Test main shared by every test executable: makes one QApplication on the
// offscreen platform, so window tests run without a display.
#include "RunTests.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RunSelectedTests();
}
