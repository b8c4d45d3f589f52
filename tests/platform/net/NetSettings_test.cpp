#include "NetSettings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(NetSettings, DefaultsNameTheRealServices) {
    const TNetSettings s = DefaultNetSettings();
    EXPECT_EQ(s.CatalogueServiceHost, "https://www.atnf.csiro.au");
    EXPECT_TRUE(s.ProgramVersionUrl.endsWith("/sorvan_version.txt"));
    EXPECT_FALSE(s.ProgramDownloadPage.isEmpty());
    EXPECT_EQ(s.SunFluxFtpHost, "ftp.swpc.noaa.gov");
    EXPECT_EQ(s.SunFluxFtpPort, 21);
    EXPECT_TRUE(s.ExtraCaFile.isEmpty());
    EXPECT_TRUE(static_cast<bool>(s.OnWait));

    // 16 characters, a blank, an e-mail-like placeholder of 14, a blank.
    const QString& pw = s.SunFluxFtpPassword;
    ASSERT_EQ(pw.size(), 32);
    EXPECT_EQ(pw[16], ' ');
    EXPECT_EQ(pw[31], ' ');
    EXPECT_FALSE(pw.left(16).contains(' '));
    EXPECT_TRUE(pw.mid(17, 14).contains('@'));
}
