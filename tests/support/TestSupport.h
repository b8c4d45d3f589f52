#pragma once
// Helpers shared by the tests: readable failure output for Qt values, and an environment
// variable set for a scope.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << b.toStdString() << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << ']';
}

// Sets an environment variable for the scope, then gives it back its old value (or none).
class TScopedEnvironment {
public:
    TScopedEnvironment(const char* name, const QByteArray& value)
        : FName(name), FSaved(qgetenv(name)) {
        qputenv(name, value);
    }
    ~TScopedEnvironment() {
        if (FSaved.isNull())
            qunsetenv(FName);
        else
            qputenv(FName, FSaved);
    }
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

private:
    const char* FName;
    QByteArray FSaved;
};
