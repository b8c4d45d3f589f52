// Test main of the window-free code: one QCoreApplication, no widgets and no display.
#include "RunTests.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RunSelectedTests();
}
