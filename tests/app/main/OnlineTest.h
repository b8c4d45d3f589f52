#pragma once
// Fixture of the online checks' window tests: the main window's fixture plus a local HTTPS
// server (tests/app/main/online_server.py, with a certificate made for the test) that serves
// the files a test puts under its paths and records every request. The network settings point
// at it, with short time-outs, and are put back afterwards; nothing leaves 127.0.0.1.

#include "MainWindowTest.h"

#include "NetTestSupport.h"
#include "TestSupport.h"

#include <memory>

// Passes every box on to the scripted dialogs, and records with each how the catalogue button
// looked while the box was up: its caption, followed by " (disabled)" when it was disabled.
class TButtonRecordingDialogs : public TDialogService {
public:
    explicit TButtonRecordingDialogs(TScriptedDialogs& Inner) : FInner(Inner) {}

    QStringList ButtonStates;

    void Notice(const QString& text) override {
        Record();
        FInner.Notice(text);
    }
    void ErrorBox(const QString& message) override {
        Record();
        FInner.ErrorBox(message);
    }
    TModalResult Question(const QString& text, const QString& title, TMessageButtons buttons,
                          TModalResult defaultButton) override {
        Record();
        return FInner.Question(text, title, buttons, defaultButton);
    }
    TSaveDialogResult SaveFile(const TSaveDialogRequest& request) override {
        return FInner.SaveFile(request);
    }
    bool OpenDocument(const QString& fileName) override { return FInner.OpenDocument(fileName); }
    void Halt(int exitCode) override { FInner.Halt(exitCode); }

private:
    void Record() {
        if (Form1)
            ButtonStates.append(Form1->Button46->Caption() +
                                (Form1->Button46->Enabled() ? "" : " (disabled)"));
    }
    TScriptedDialogs& FInner;
};

class TOnlineTest : public TMainWindowTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Serves Bytes at Path ("/sorvan_version.txt"); a path ending in '/' is its index page.
    void Serve(const QString& Path, const QByteArray& Bytes);
    // Serves nothing more at Path.
    void Unserve(const QString& Path);
    // The paths the server was asked for since the test began, queries included.
    QStringList Requests() const;
    // "https://127.0.0.1:<port>".
    QString ServerHost() const;

    // Recorded as the dialogs were shown (see TButtonRecordingDialogs).
    QStringList ButtonStates() const { return FRecorder.ButtonStates; }

private:
    struct TServer;
    static std::unique_ptr<TServer> FServer;
    TNetSettings FSavedSettings;
    TButtonRecordingDialogs FRecorder{Dialogs};
};
