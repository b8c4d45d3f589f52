// The desktop's own dialog service.

#include "FormsDialogs.h"

#include "FormsEvents.h"
#include "OsShell.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
TDesktopDialogs& DesktopService() {
    static TDesktopDialogs service;
    return service;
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

TDialogService* InstallDesktopDialogs() {
    return SetDefaultDialogService(&DesktopService());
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

bool TDesktopDialogs::OpenDocument(const QString& fileName) {
    return ShellOpenDocument(fileName);
}

void TDesktopDialogs::Halt(int exitCode) {
    // Every file is closed inside the handler that opened it; only the C streams may hold
    // buffered output.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
