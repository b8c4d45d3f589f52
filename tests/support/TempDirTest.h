#pragma once
// A test with its own temporary folder, for tests that write and read files.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TTempDirTest : public ::testing::Test {
protected:
    // The path of name inside the folder.
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Writes the bytes as the file name (its folder must exist); returns its path.
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }

    // The bytes of the file name, or "<missing>" when it cannot be read.
    QByteArray Content(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};
