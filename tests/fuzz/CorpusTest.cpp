// Runs every fuzz target once on each file of its seed corpus (and the
// regression inputs kept there), so the normal test build keeps them fixed
// without a fuzzing engine.

#include "FuzzTarget.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : sorvan_fuzz::Targets())
        names.push_back(name);
    return names;
}

class FuzzCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpus, EveryFileRuns) {
    const QDir dir(QStringLiteral(SORVAN_FUZZ_CORPUS "/") + QString::fromStdString(GetParam()));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    EXPECT_FALSE(files.isEmpty()) << "no seed corpus in " << dir.path().toStdString();
    const auto entry = sorvan_fuzz::Targets().at(GetParam());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size())),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) { return info.param; });

} // namespace
