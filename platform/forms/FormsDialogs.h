#pragma once
// The desktop's own dialog service (Qt message boxes and file dialog); the service itself, its
// window-free default and the scripted service of the tests are in OsDialogs.h.

#include "OsDialogs.h"

#include <memory>

class QMessageBox;

// The desktop's own service: Qt message boxes and file dialog, the desktop's document opener,
// and an immediate process exit.
class TDesktopDialogs : public TDialogService {
public:
    void Notice(const QString& text) override;
    void ErrorBox(const QString& message) override;
    TModalResult Question(const QString& text, const QString& title, TMessageButtons buttons,
                          TModalResult defaultButton) override;
    TSaveDialogResult SaveFile(const TSaveDialogRequest& request) override;
    bool OpenDocument(const QString& fileName) override;
    void Halt(int exitCode) override;

    // The box Question shows, ready to run (exposed so that its set-up can be checked).
    static std::unique_ptr<QMessageBox> BuildQuestion(const QString& text, const QString& title,
                                                      TMessageButtons buttons,
                                                      TModalResult defaultButton);
};

// Makes TDesktopDialogs the default dialog service; returns the default it replaces (see
// SetDefaultDialogService). The application object calls it when it starts.
TDialogService* InstallDesktopDialogs();
