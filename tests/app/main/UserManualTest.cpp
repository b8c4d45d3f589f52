// The user manual that the build makes from docs/manual.

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(UserManual, BuiltAsAPdfOfSeveralPages) {
    QFile manual(QStringLiteral(SORVAN_MANUAL_PDF));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << SORVAN_MANUAL_PDF;
    const QByteArray pdf = manual.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page\b)"));
    EXPECT_GE(QString::fromLatin1(pdf).count(page), 3);
}
