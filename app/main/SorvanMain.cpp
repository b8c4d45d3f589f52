// Program entry of Sorvan: the number format, the windows in their order, the message loop.

#include "FormsApplication.h"
#include "MainWindow.h"
#include "NetSettings.h"
#include "SorvanBuild.h"
#include "SorvanForms.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    // After QApplication, which takes the user's locale for the C library.
    SetProcessNumberFormat();
    // The service addresses, with those the environment sets; a malformed one is reported now.
    NetSettings();
    TApplication application;
    application.SetTitle(QLatin1String(ProgramName));
    try {
        return application.Execute([&application] {
            application.CreateForm(Form1);
            CreateSecondaryForms(application);
        });
    } catch (...) {
        application.ShowException(std::current_exception());
        return 0;
    }
}
