#pragma once
// The detection notes of the observation plan (DetectionNotesFile): 8-bit text, a note is two
// lines, the object's name exactly as the plan's first column shows it and the note's text.
// Notes are only appended; an object may have several, and the last one is the one shown.

#include <QHash>
#include <QString>

// The last note of each object name. Lines are read whole (CR LF or LF) and strictly in pairs,
// so no line shifts the pairing; a last name without its text is no note. False, with no
// notes, when the file cannot be opened or read (a line over MaxLineBytes among them).
bool ReadDetectionNotes(const QString& FileName, QHash<QString, QString>& Notes);

// Appends a note (two lines, each ending with CR LF), creating the file when it does not
// exist. The note always starts a pair of its own: a file whose last line has no line end
// gets one first, and one that ends with a name without its text (an odd number of lines)
// gets an empty text for that name. Line feeds inside Name or Text become blanks. Nothing
// already in the file changes. EInOutError when it cannot be written.
void AppendDetectionNote(const QString& FileName, const QString& Name, const QString& Text);

// The note edit's first text and the most characters a user types into it.
inline constexpr char NotePromptText[] = "Enter note here";
inline constexpr int NoteMaxLength = 9;
