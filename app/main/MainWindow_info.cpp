// The explanation windows of the 'i' buttons, the release history and the user manual.

#include "MainWindow.h"

#include "ExplanationWindows.h"
#include "OsDialogs.h"
#include "OsFiles.h"
#include "ReleaseHistoryWindow.h"
#include "WorkingFiles.h"

namespace {
// What "Help" says when the manual does not open; %1 is its full path, for opening it by hand.
const char* const ManualMissingMessage = "The user manual is not on file or cannot be read:\n%1";
const char* const ManualNotOpenedMessage =
    "No program was found to open the user manual. You may open it with a PDF viewer:\n%1";
} // namespace

// Each 'i' button makes its explanation window visible; a window already open stays where it
// is in the window order, except for the SEFD and S3000 ones, which come to the front.

void TForm1::Button5Click(QObject*) {
    Form11->setVisible(true);
}

void TForm1::Button6Click(QObject*) {
    Form21->setVisible(true);
}

void TForm1::Button7Click(QObject*) {
    Form17->setVisible(true);
}

void TForm1::Button8Click(QObject*) {
    Form18->setVisible(true);
}

void TForm1::Button9Click(QObject*) {
    Form20->setVisible(true);
}

void TForm1::Button10Click(QObject*) {
    Form19->setVisible(true);
}

void TForm1::Button11Click(QObject*) {
    Form7->setVisible(true);
}

void TForm1::Button12Click(QObject*) {
    Form6->setVisible(true);
}

void TForm1::Button13Click(QObject*) {
    Form8->setVisible(true);
}

void TForm1::Button14Click(QObject*) {
    Form27->setVisible(true);
}

void TForm1::Button15Click(QObject*) {
    Form24->setVisible(true);
}

void TForm1::Button16Click(QObject*) {
    Form46->setVisible(true);
}

void TForm1::Button17Click(QObject*) {
    Form5->setVisible(true);
}

void TForm1::Button21Click(QObject*) {
    Form25->setVisible(true);
}

void TForm1::Button22Click(QObject*) {
    Form26->setVisible(true);
}

void TForm1::Button27Click(QObject*) {
    Form28->setVisible(true);
}

void TForm1::Button29Click(QObject*) {
    Form29->setVisible(true);
}

void TForm1::Button37Click(QObject*) {
    Form49->setVisible(true);
}

void TForm1::Button38Click(QObject*) {
    Form23->setVisible(true);
}

void TForm1::Button39Click(QObject*) {
    Form48->setVisible(true);
}

void TForm1::Button40Click(QObject*) {
    Form50->setVisible(true);
}

void TForm1::Button41Click(QObject*) {
    Form51->setVisible(true);
}

void TForm1::Button49Click(QObject*) {
    Form55->Show();
}

void TForm1::Button56Click(QObject*) {
    Form58->Show();
}

// "Rev.  History".
void TForm1::Button4Click(QObject*) {
    Form12->setVisible(true);
}

// "Help": the manual in the working folder, opened by the desktop's program for it. When it is
// missing, or no program could be started, the message names the file.
void TForm1::Button42Click(QObject*) {
    const QString name = QLatin1String(UserManualFile);
    const QString path = ExpandFileName(name);
    if (!FileCanOpenForReading(name))
        ShowMessage(QLatin1String(ManualMissingMessage).arg(path));
    else if (!OpenDocument(name))
        ShowMessage(QLatin1String(ManualNotOpenedMessage).arg(path));
}
