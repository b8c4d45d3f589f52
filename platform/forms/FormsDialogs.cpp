// The dialog service: the desktop's own implementation, the scripted one of the tests, and the
// shortcuts the windows call.

#include "FormsDialogs.h"

#include "FormsEvents.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
TDialogService* InstalledService = nullptr;

TDesktopDialogs& DesktopService() {
    static TDesktopDialogs service;
    return service;
}

QString ApplicationTitle() {
    const QString display = QGuiApplication::applicationDisplayName();
    return display.isEmpty() ? QCoreApplication::applicationName() : display;
}

QMessageBox::StandardButton ToStandardButton(TModalResult result) {
    switch (result) {
    case mrOk:
        return QMessageBox::Ok;
    case mrCancel:
        return QMessageBox::Cancel;
    case mrYes:
        return QMessageBox::Yes;
    case mrNo:
        return QMessageBox::No;
    case mrNone:
        break;
    }
    return QMessageBox::NoButton;
}

TModalResult FromStandardButton(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return mrOk;
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    default:
        return mrCancel;
    }
}

// "Name (mask1 mask2)": the masks of one type are separated by ';' in the original form.
QString NameFilter(const QString& name, const QString& mask) {
    QString masks = mask;
    masks.replace(QLatin1Char(';'), QLatin1Char(' '));
    return name + QStringLiteral(" (") + masks + QLatin1Char(')');
}
} // namespace

TDialogService& Dialogs() {
    return InstalledService ? *InstalledService : DesktopService();
}

TDialogService* SetDialogService(TDialogService* service) {
    TDialogService* previous = InstalledService;
    InstalledService = service;
    return previous;
}

void ShowMessage(const QString& text) {
    Dialogs().Notice(text);
}

TModalResult MessageBox(const QString& text, const QString& title, TMessageButtons buttons,
                        TModalResult defaultButton) {
    return Dialogs().Question(text, title, buttons, defaultButton);
}

bool AskYesNo(const QString& text, const QString& title) {
    return Dialogs().Question(text, title, mbYesNo, mrNo) == mrYes;
}

void OpenDocument(const QString& fileName) {
    Dialogs().OpenDocument(fileName);
}

void Halt(int exitCode) {
    Dialogs().Halt(exitCode);
    throw EProcessHalt(exitCode);
}

// ---- the desktop's own service ---------------------------------------------------------------

void TDesktopDialogs::Notice(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TDesktopDialogs::ErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::unique_ptr<QMessageBox> TDesktopDialogs::BuildQuestion(const QString& text,
                                                            const QString& title,
                                                            TMessageButtons buttons,
                                                            TModalResult defaultButton) {
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    if (buttons == mbYesNo)
        set = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == mbYesNoCancel)
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, title, text, set);
    box->setTextFormat(Qt::PlainText);
    if (QAbstractButton* chosen = box->button(ToStandardButton(defaultButton)))
        box->setDefaultButton(qobject_cast<QPushButton*>(chosen));
    return box;
}

TModalResult TDesktopDialogs::Question(const QString& text, const QString& title,
                                       TMessageButtons buttons, TModalResult defaultButton) {
    const auto box = BuildQuestion(text, title, buttons, defaultButton);
    return FromStandardButton(box->exec());
}

TSaveDialogResult TDesktopDialogs::SaveFile(const TSaveDialogRequest& request) {
    QFileDialog dialog(nullptr, request.Title, request.InitialDir);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks about overwriting itself; the same dialog on every desktop.
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    QStringList filters;
    const qsizetype pairs = std::min(request.FilterNames.size(), request.FilterMasks.size());
    for (qsizetype i = 0; i < pairs; ++i)
        filters << NameFilter(request.FilterNames[i], request.FilterMasks[i]);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    }
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (request.OnTypeChange) {
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &filters, &request](const QString& filter) {
                             const int index = static_cast<int>(filters.indexOf(filter)) + 1;
                             const QStringList chosen = dialog.selectedFiles();
                             const QString typed =
                                 chosen.isEmpty() ? QString() : QFileInfo(chosen[0]).fileName();
                             const QString name = request.OnTypeChange(index, typed);
                             if (name != typed)
                                 dialog.selectFile(name);
                         });
    }
    TSaveDialogResult result;
    result.Accepted = dialog.exec() == QDialog::Accepted;
    const QStringList chosen = dialog.selectedFiles();
    result.FileName = chosen.isEmpty() ? request.FileName : chosen[0];
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    result.FilterIndex = index > 0 ? index : request.FilterIndex;
    return result;
}

void TDesktopDialogs::OpenDocument(const QString& fileName) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(fileName)));
}

void TDesktopDialogs::Halt(int exitCode) {
    // Every file is closed inside the handler that opened it; only the C streams may hold
    // buffered output.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

// ---- the scripted service --------------------------------------------------------------------

void TScriptedDialogs::QueueAnswer(TModalResult answer) {
    FAnswers.push_back(answer);
}

void TScriptedDialogs::QueueSaveFile(const QString& fileName, int filterIndex) {
    FSaveAnswers.push_back({true, fileName, filterIndex});
}

void TScriptedDialogs::QueueSaveCancel() {
    FSaveAnswers.push_back({false, QString(), 0});
}

QStringList TScriptedDialogs::Texts() const {
    QStringList texts;
    for (const TShownDialog& shown : FShown)
        texts << shown.Text;
    return texts;
}

const TShownDialog* TScriptedDialogs::Last() const {
    return FShown.empty() ? nullptr : &FShown.back();
}

void TScriptedDialogs::Reset() {
    FShown.clear();
    FAnswers.clear();
    FSaveAnswers.clear();
    FSaveRequests.clear();
    FOpened.clear();
    FExitCode.reset();
    FUnscripted = 0;
}

void TScriptedDialogs::Notice(const QString& text) {
    FShown.push_back({dkNotice, text, ApplicationTitle(), mbOK, mrOk, mrOk, false});
}

void TScriptedDialogs::ErrorBox(const QString& message) {
    FShown.push_back({dkError, message, ApplicationTitle(), mbOK, mrOk, mrOk, false});
}

TModalResult TScriptedDialogs::Question(const QString& text, const QString& title,
                                        TMessageButtons buttons, TModalResult defaultButton) {
    TShownDialog shown{dkQuestion, text, title, buttons, defaultButton, defaultButton, false};
    if (!FAnswers.empty()) {
        shown.Answer = FAnswers.front();
        shown.Scripted = true;
        FAnswers.pop_front();
    } else {
        ++FUnscripted;
    }
    FShown.push_back(shown);
    return shown.Answer;
}

TSaveDialogResult TScriptedDialogs::SaveFile(const TSaveDialogRequest& request) {
    FSaveRequests.push_back(request);
    TSaveDialogResult result;
    result.FileName = request.FileName;
    result.FilterIndex = request.FilterIndex;
    if (FSaveAnswers.empty()) {
        ++FUnscripted;
        return result;
    }
    const TSaveAnswer answer = FSaveAnswers.front();
    FSaveAnswers.pop_front();
    if (!answer.Accept)
        return result;
    result.Accepted = true;
    if (answer.FilterIndex > 0)
        result.FilterIndex = answer.FilterIndex;
    result.FileName = answer.FileName;
    return result;
}

void TScriptedDialogs::OpenDocument(const QString& fileName) {
    FOpened << fileName;
}

void TScriptedDialogs::Halt(int exitCode) {
    if (!FExitCode)
        FExitCode = exitCode;
}
