// Fuzz target: the detection notes file "Sorvan_captured.txt" (ReadDetectionNotes), and a note
// appended to it (AppendDetectionNote): the new note must be the one read for its object, and
// every other note must stay, except that a last name without its text may get an empty one.

#include "FuzzTarget.h"

#include "PlanNotes.h"

SORVAN_FUZZ_TARGET(notes) {
    const QString file = sorvan_fuzz::ScratchFile(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QHash<QString, QString> before;
    ReadDetectionNotes(file, before);

    const QString name = QStringLiteral("Moon");
    const QString text = QStringLiteral("seen 21h");
    AppendDetectionNote(file, name, text);
    QHash<QString, QString> after;
    if (!ReadDetectionNotes(file, after) || after.value(name) != text)
        __builtin_trap();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key() != name && !after.contains(it.key()))
            __builtin_trap();
    int completed = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.key() == name || (before.contains(it.key()) && before.value(it.key()) == *it))
            continue;
        if (!it->isEmpty() || ++completed > 1)
            __builtin_trap();
    }
    return 0;
}
