// Online checks: a newer program release, a newer pulsar catalogue and its download.
//
// Both run on the user-interface thread and hold the windows while a request lasts (the network
// layer keeps repainting them). The catalogue in memory never changes here: a downloaded
// catalogue is read at the next start, which is why a successful download ends by offering to
// close the program.

#include "MainWindow.h"

#include "FormsEvents.h"
#include "NetHttp.h"
#include "NetSettings.h"
#include "OnlineChecks.h"
#include "OsDialogs.h"
#include "OsFiles.h"
#include "PulsarCatalogue.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"
#include "SorvanBuild.h"

#include <QScopeGuard>

#include <cerrno>
#include <optional>

namespace {

// --- Program version check ---------------------------------------------------------------------

const char* const VersionConnectionError =
    "Error connecting to the Sorvan web site.\nPlease check your Internet connection and try "
    "again.";
const char* const VersionReadError = "Error while reading the Sorvan version file:\n";
const char* const VersionFileInvalid =
    "The Sorvan version file is invalid.\nThe VERSION entry was not found.";

QString LatestProgramMessage() {
    return QStringLiteral("You have the latest version of Sorvan ") +
           QLatin1String(ProgramRelease) + u'.';
}

QString NewerProgramMessage(const QString& Available) {
    return QStringLiteral("A newer version of Sorvan is available.\n\nInstalled version: ") +
           QLatin1String(ProgramRelease) + QStringLiteral("\nAvailable version: ") + Available +
           QStringLiteral("\n\nPlease download it from:\n") + NetSettings().ProgramDownloadPage;
}

// --- Catalogue check ---------------------------------------------------------------------------

const char* const CheckCatalogueCaption = "Check ATNF Catalogue version";
const char* const CheckingSiteCaption = "Checking ATNF site";
const char* const ComparingCaption = "Comparing versions";
const char* const DownloadingCaption = "Downloading new ATNF Catalogue";

const char* const PageNotReadable = "Failed to open file.";
const char* const NoPublishedVersion =
    "The ATNF site did not show the catalogue version.\nPlease try again later.";
const char* const LatestCatalogue = "You have the latest version of ATNF Catalogue";
const char* const NewCatalogue = "There is a new version of ATNF Catalogue";
const char* const DownloadQuestion = "Do you want to download the latest ATNF Catalogue ?";
const char* const DownloadTitle = "Pls confirm";
const char* const RestartQuestion = "Please close Sorvan and restart";
const char* const RestartTitle = "Update ATNF catalogue";
const char* const NoCatalogueInAnswer =
    "The ATNF site did not send a pulsar catalogue.\nATNF.csv was not changed.";

// Why the last file operation failed, as the system words it; called right after it.
QString LastOsError() {
    return SysErrorMessage(errno);
}

// The version that the catalogue file on disk names in its first line; empty when that line
// is no version line or the file cannot be read. It is the loaded catalogue's version unless a
// download of this run has already replaced the file.
QString CatalogueVersionOnDisk() {
    TTextFile file{QLatin1String(PulsarCatalogueFile)};
    try {
        file.Reset();
        return CatalogueVersionOfLine(file.ReadLn());
    } catch (const EInOutError&) {
        return {};
    }
}

// Puts the new catalogue in place of "ATNF.csv", keeping the current one under the name that
// carries its version. The current file goes only once its copy is complete, and the new one
// replaces it in one step, so "ATNF.csv" is never missing or half written. The new file has the
// current one's access, its kept copy no more than that. False, after telling the user, when
// ATNF.csv had to stay as it was.
bool InstallCatalogue(const QStringList& Catalogue) {
    const QString current = QLatin1String(PulsarCatalogueFile);
    const QString staged = QLatin1String(NewCatalogueFile);
    // The working file is created anew: whatever held its name (a leftover, or a link put
    // there) is removed first, never written through.
    DeleteFile(staged);
    WriteLinesReplacingFile(staged, Catalogue, /*lineEndAfterLast=*/true, /*TakesPlaceOf=*/current);
    if (FileExists(current)) {
        const QString old = OldCatalogueFileName(CatalogueVersionOnDisk());
        if (!CopyFileBytes(current, old)) {
            const QString reason = LastOsError();
            ShowMessage(QStringLiteral("ATNF.csv could not be kept as ") + old +
                        QStringLiteral(":\n") + reason +
                        QStringLiteral("\nATNF.csv was not changed."));
            return false;
        }
    }
    if (!ReplaceFile(staged, current)) {
        const QString reason = LastOsError();
        ShowMessage(QStringLiteral("The new ATNF Catalogue could not be saved as ATNF.csv:\n") +
                    reason + QStringLiteral("\nATNF.csv was not changed."));
        return false;
    }
    return true;
}

// The download of the catalogue of the published version, and its installation. True when it
// was installed. A failed request leaves with its exception, which the error display shows.
// Whatever happens, no working file and no copy of the version page is left.
bool DownloadCatalogue(TButton* Button, const QString& Version) {
    // The other working names are those an earlier download may have left behind.
    const auto cleanUp = qScopeGuard([] {
        for (const char* name :
             {NewCatalogueFile, "ATNFNew.txt", "ATNFNewC.txt", "ATNFNew.csv", CatalogueVersionPage})
            DeleteFile(QLatin1String(name));
    });
    Button->SetEnabled(false);
    Button->SetCaption(QLatin1String(DownloadingCaption));

    const QString answer = HttpsGet(CatalogueQueryUrl(NetSettings().CatalogueServiceHost, Version));
    const QStringList catalogue = CatalogueFileOfAnswer(SplitTextLines(answer), Version);
    if (catalogue.isEmpty()) {
        ShowMessage(QLatin1String(NoCatalogueInAnswer));
        return false;
    }
    return InstallCatalogue(catalogue);
}

// The check itself, up to the restart question: true when that question is due (the user
// declined the download, or the new catalogue is installed).
bool CheckCatalogueVersion(TButton* Button) {
    const QString page = QLatin1String(CatalogueVersionPage);
    DeleteFile(page);
    Button->SetEnabled(false);
    Button->SetCaption(QLatin1String(CheckingSiteCaption));
    // Only the page this check received and saved is compared: whatever else holds the name
    // after a failure (another account's page that could not be deleted, say) is not read.
    std::optional<QStringList> pageLines;
    try {
        QStringList lines =
            SplitTextLines(HttpsGet(CataloguePageUrl(NetSettings().CatalogueServiceHost)));
        WriteLinesReplacingFile(page, lines);
        pageLines = std::move(lines);
    } catch (const std::exception&) {
        DeleteFile(page); // never a part of a page
        ShowMessage(QStringLiteral("Error: ") + ExceptionMessage(std::current_exception()));
    }

    Button->SetCaption(QLatin1String(ComparingCaption));
    if (!pageLines) {
        ShowMessage(QLatin1String(PageNotReadable));
        return false;
    }
    const QString versionLine = CatalogueVersionLineOf(*pageLines);
    if (!versionLine.isEmpty())
        CatalogueVersionLine = versionLine;
    const QString published = PublishedCatalogueVersion(versionLine);
    if (published.isEmpty()) {
        ShowMessage(QLatin1String(NoPublishedVersion));
        return false;
    }
    if (KeptCatalogueVersion(published) == CatalogueVersion) {
        ShowMessage(QLatin1String(LatestCatalogue));
        return false;
    }

    ShowMessage(QLatin1String(NewCatalogue));
    if (!AskYesNo(QLatin1String(DownloadQuestion), QLatin1String(DownloadTitle)))
        return true;
    return DownloadCatalogue(Button, published);
}

} // namespace

void TForm1::Button35Click(QObject*) {
    RepaintPendingWindows(); // the window shows the pressed button before the wait

    const QString localFile = QLatin1String(ProgramVersionFile);
    DeleteFile(localFile);
    if (!DownloadUrlToFile(NetSettings().ProgramVersionUrl, localFile)) {
        DeleteFile(localFile);
        ShowMessage(QLatin1String(VersionConnectionError));
        return;
    }
    QString error;
    const std::optional<QStringList> lines = ReadTextLines(localFile, &error);
    if (!lines) {
        ShowMessage(QLatin1String(VersionReadError) + error);
        return;
    }
    const QString available = AvailableProgramVersion(*lines);
    if (available.isEmpty()) {
        ShowMessage(QLatin1String(VersionFileInvalid));
        return;
    }
    if (available == QLatin1String(ProgramRelease)) {
        ShowMessage(LatestProgramMessage());
        return;
    }
    ShowMessage(NewerProgramMessage(available));
    DeleteFile(localFile);
}

void TForm1::Button46Click(QObject*) {
    bool askRestart;
    {
        // However the check ends, the button is back for another try.
        const auto restoreButton = qScopeGuard([this] {
            Button46->SetEnabled(true);
            Button46->SetCaption(QLatin1String(CheckCatalogueCaption));
        });
        askRestart = CheckCatalogueVersion(Button46);
    }
    if (askRestart && AskYesNo(QLatin1String(RestartQuestion), QLatin1String(RestartTitle))) {
        Close();
        Halt(0);
    }
}
