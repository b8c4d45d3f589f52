// The sample catalogue is written exactly as the catalogue service writes its answer.

#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(SampleCatalogue, HasTheServicesExactLayout) {
    QFile file(QStringLiteral(SORVAN_SAMPLE_CATALOGUE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Lines ended by CR LF.
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    ASSERT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    const QList<QByteArray> lines = QByteArray(bytes).replace("\r\n", "\n").chopped(1).split('\n');
    ASSERT_GT(lines.size(), 20);

    EXPECT_EQ(lines[0], "Catalogue Version: sample");
    EXPECT_EQ(lines[1], "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;");
    EXPECT_EQ(lines[2], " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);");

    // Each field in the service's own notation, -999.99 where a value is missing.
    const auto field = [](const char* pattern) {
        return QStringLiteral("(%1|-999\\.99);").arg(QLatin1String(pattern));
    };
    const QRegularExpression pulsar(
        QStringLiteral("^(\\d+);([BJ]\\d{4}[+-]\\d{2,4});") + field("-?\\d+\\.\\d{6}") +
        field("-?\\d+\\.\\d{6}") + field("\\d+\\.\\d{6}") + field("\\d+\\.\\d{2}") +
        field("\\d+\\.\\d{3}") + field("\\d+\\.\\d{2}") + field("\\d+\\.\\d{2}") +
        field("\\d+\\.\\d{2}") + field("\\d+\\.\\d{2}") + field("\\d\\.\\d{2}e[+-]\\d{2}") +
        QStringLiteral("$"));
    for (int i = 3; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = pulsar.match(QString::fromLatin1(lines[i]));
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(1).toInt(), i - 2); // running number
    }
}
