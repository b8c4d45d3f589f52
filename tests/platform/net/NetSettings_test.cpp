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
    EXPECT_EQ(s.DownloadLimitBytes, 64 << 20);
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

// The three variables over the build's defaults: well-formed values are taken, malformed ones
// are reported by name and leave the default in place.
TEST(NetSettings, EnvironmentPointsTheServicesElsewhere) {
    const TNetSettings defaults = DefaultNetSettings();
    const struct {
        const char* Catalogue;
        const char* Version;
        const char* Ftp;
        QString CatalogueHost, VersionUrl, FtpHost;
        int FtpPort;
        int Errors;
    } cases[] = {
        {"", "", "", defaults.CatalogueServiceHost, defaults.ProgramVersionUrl,
         defaults.SunFluxFtpHost, 21, 0},
        {"https://mirror.example.org/", "http://127.0.0.1:8080/v/sorvan_version.txt",
         "127.0.0.1:2121", "https://mirror.example.org",
         "http://127.0.0.1:8080/v/sorvan_version.txt", "127.0.0.1", 2121, 0},
        {"http://localhost:8443", "https://example.org/version.txt", " ftp.example.org ",
         "http://localhost:8443", "https://example.org/version.txt", "ftp.example.org", 21, 0},
        {"", "", "[::1]:2121", defaults.CatalogueServiceHost, defaults.ProgramVersionUrl, "::1",
         2121, 0},
        {"www.example.org", "ftp://example.org/version.txt", "host:99999",
         defaults.CatalogueServiceHost, defaults.ProgramVersionUrl, defaults.SunFluxFtpHost, 21, 3},
        {"https://example.org/query/path", "https://example.org", "host:",
         defaults.CatalogueServiceHost, defaults.ProgramVersionUrl, defaults.SunFluxFtpHost, 21, 3},
        {"https://", "http://user:pw@example.org/v.txt", "ftp.example.org/pub",
         defaults.CatalogueServiceHost, defaults.ProgramVersionUrl, defaults.SunFluxFtpHost, 21, 3},
        {"", "", "host:0", defaults.CatalogueServiceHost, defaults.ProgramVersionUrl,
         defaults.SunFluxFtpHost, 21, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Catalogue) + " | " + c.Version + " | " + c.Ftp);
        qputenv("SORVAN_CATALOGUE_URL", c.Catalogue);
        qputenv("SORVAN_VERSION_URL", c.Version);
        qputenv("SORVAN_SUNFLUX_FTP", c.Ftp);
        QStringList errors;
        const TNetSettings s = EnvironmentNetSettings(&errors);
        EXPECT_EQ(s.CatalogueServiceHost, c.CatalogueHost);
        EXPECT_EQ(s.ProgramVersionUrl, c.VersionUrl);
        EXPECT_EQ(s.SunFluxFtpHost, c.FtpHost);
        EXPECT_EQ(s.SunFluxFtpPort, c.FtpPort);
        EXPECT_EQ(errors.size(), c.Errors) << errors.join('\n').toStdString();
        for (const QString& error : errors)
            EXPECT_TRUE(error.startsWith("SORVAN_") && error.contains("built-in address"))
                << error.toStdString();
    }
    qunsetenv("SORVAN_CATALOGUE_URL");
    qunsetenv("SORVAN_VERSION_URL");
    qunsetenv("SORVAN_SUNFLUX_FTP");
}

// Port 0 in any spelling is refused as ":0" is, with the same message; leading zeros before
// another port only spell that port.
TEST(NetSettings, FtpPortZeroInAnySpellingIsRefused) {
    const auto refusals = [](const QString& value, int port = 21) {
        qputenv("SORVAN_SUNFLUX_FTP", value.toLatin1());
        QStringList errors;
        const TNetSettings s = EnvironmentNetSettings(&errors);
        qunsetenv("SORVAN_SUNFLUX_FTP");
        EXPECT_EQ(s.SunFluxFtpPort, port);
        return errors;
    };
    const QStringList zero = refusals("host:0");
    ASSERT_EQ(zero.size(), 1);
    for (const QString value : {"127.0.0.1:00", "[::1]:00", "host:000", "[::1]:0", "[::1]:"}) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(refusals(value), QStringList({QString(zero[0]).replace("host:0", value)}));
    }
    EXPECT_EQ(refusals("[::1]:02121", 2121), QStringList());
}
