#pragma once
// The desktop shell: opening a document with its associated program, and the
// command that opens a file type (the freedesktop.org MIME associations).

#include <QString>

#include <functional>

// Opens a document (a name relative to the working folder is taken from
// there) with the program the desktop associates with its type. Returns false
// when no program could be started, as on a desktop without a launcher.
bool ShellOpenDocument(const QString& fileName);

// Replaces the desktop's opener, which is given the document's full path and
// answers whether a program was started; an empty function restores it.
// Tests use it to open nothing.
void SetShellDocumentOpener(std::function<bool(const QString& path)> opener);

// The MIME type of a file-name extension given without its dot ("pdf" ->
// "application/pdf"); empty when the extension is unknown.
QString FileTypeOfExtension(const QString& extension);

// The command line (the Exec entry of the desktop file, field codes such as
// %U kept) of the program that opens files with this extension by default:
// the [Default Applications] of the mimeapps.list files, then their
// [Added Associations], then the mimeinfo.cache files, for the type and then
// for the types it derives from. Empty when there is none.
QString OpenCommandOfFileType(const QString& extension);
