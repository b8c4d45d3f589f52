// The Sun-noise window's solar flux list: download, reading, station choice and the Sun's
// flux at the observing frequency.

#include "SunNoiseWindow.h"

#include "MainWindow.h"
#include "NetSettings.h"
#include "OsDialogs.h"
#include "OsFiles.h"
#include "WorkingFiles.h"

#include <QScopeGuard>

namespace {

const char* const DownloadFailedMessage =
    "ERROR accessing NOAA ftp site for real time sun flux data. Please try later.";
const char* const NoListFileMessage = "ERROR : unable to create Sun flux data file.";
const char* const FewReadingsMessage =
    "WARNING : Observatories have reported a low number of readings for the current day.\n"
    "Derived calculations may be incorrect.\n\n"
    "You may try to use data from the previous day. ";
const char* const NotUpdatedMessage =
    "WARNING : Observatories did not update Sun Flow database yet.\n\n"
    "You may try to use data from the previous day.";
const char* const TooFewKnotsMessage =
    "ERROR : the best set holds fewer than two readings above 0; the sun flux cannot be "
    "interpolated.\n\nYou may try to use data from the previous day.";

const char* const UnreadableDownloadMessage =
    "The sun flux list just downloaded does not read, so it was not saved:\n%1";
const char* const UnsavedDownloadMessage =
    "The sun flux list just downloaded could not be saved as SunFlowNoaa.txt:\n%1";
const char* const ListOnFileUsedNote = "\n\nThe list on file is used.";
const char* const NoListOnFileNote = "\n\nThere is no list on file.";

const char* const DownloadingCaption = "Downloading";
const char* const DownloadCaption = "Download latest sun flow data and calculate sun noise ";

// Where the list lies on the server.
const char* const SunFluxFtpFolder = "/pub/lists/radio";
const char* const SunFluxFtpFile = "rad.txt";

constexpr int BestSetColumn = 9;
constexpr int FirstFrequencyRow = 3;

} // namespace

void TForm35::Button3Click(QObject*) {
    SunFluxSkipLines = SunFluxLatestDaySkip;
    Button11->Click();
}

void TForm35::Button12Click(QObject*) {
    SunFluxSkipLines = SunFluxPreviousDaySkip;
    Button4->Click();
}

void TForm35::ShowAwaitingDownload() {
    Button12->SetEnabled(false);
    Show();
}

void TForm35::Button11Click(QObject*) {
    Button4->SetEnabled(false);
    const QString caption = Button3->Caption();
    Button3->SetCaption(QLatin1String(DownloadingCaption));
    bool listToRead = true;
    try {
        listToRead = DownloadSunFluxList();
    } catch (const EIdSocketError&) {
        // Without a list on file there is nothing to fall back on: say so in the one message.
        listToRead = FileExists(QLatin1String(SunFluxFile));
        ShowMessage(QLatin1String(DownloadFailedMessage) +
                    (listToRead ? QString() : QLatin1String(NoListOnFileNote)));
        Button12->SetEnabled(true);
    } catch (...) {
        // A refusal ends the action; the button does not go on reading "Downloading".
        Button3->SetCaption(caption);
        throw;
    }
    Button3->SetCaption(QLatin1String(DownloadCaption));
    Button4->SetEnabled(true);
    if (listToRead) {
        Button4->Click();
    } else {
        // The download's message said that there is no list: nothing to calculate with.
        ClearSunResults();
        ClearSunFluxGrid();
        Close();
    }
    Button12->SetEnabled(true);
}

bool TForm35::DownloadSunFluxList() {
    // The list arrives beside the one on file. Whatever held that name is removed first, so a
    // link left there is never written through; and nothing of the download stays.
    const QString downloaded = QLatin1String(SunFluxDownloadFile);
    DeleteFile(downloaded);
    const auto removeDownload = qScopeGuard([&downloaded] { DeleteFile(downloaded); });
    const TNetSettings& settings = NetSettings();
    IdFTP1.SetUsername(QStringLiteral("anonymous"));
    IdFTP1.SetPassword(settings.SunFluxFtpPassword);
    IdFTP1.SetHost(settings.SunFluxFtpHost);
    IdFTP1.SetPort(settings.SunFluxFtpPort);
    try {
        IdFTP1.Connect();
        IdFTP1.ChangeDir(QLatin1String(SunFluxFtpFolder));
        IdFTP1.SetPassive(true);
        IdFTP1.Get(QLatin1String(SunFluxFtpFile), downloaded);
    } catch (...) {
        IdFTP1.Disconnect(); // no session outlives a failed download
        throw;
    }
    IdFTP1.Disconnect();
    return KeepDownloadedList(downloaded);
}

bool TForm35::KeepDownloadedList(const QString& downloaded) {
    QString problem;
    try {
        const std::optional<QStringList> lines = ReadSunFluxLines(downloaded);
        if (!lines)
            throw EInOutError(QStringLiteral("\"%1\" cannot be opened.").arg(downloaded), 0);
        ReadSunFluxList(
            *lines, SunFluxSkipLines, [](int, int, const QString&) {},
            QLatin1String(SunFluxFtpFile));
    } catch (const Exception& error) {
        problem = QString::fromLatin1(UnreadableDownloadMessage).arg(error.Message());
    }
    const bool unreadable = !problem.isEmpty();
    // Through the replacing writer: the list on file keeps its permissions, and stays whole
    // when the copy fails.
    if (!unreadable && !CopyFileBytes(downloaded, QLatin1String(SunFluxFile)))
        problem = QString::fromLatin1(UnsavedDownloadMessage).arg(SysErrorMessage(errno));
    if (problem.isEmpty())
        return true;
    const bool listOnFile = FileExists(QLatin1String(SunFluxFile));
    if (listOnFile)
        problem += QLatin1String(ListOnFileUsedNote);
    else if (unreadable)
        problem += QLatin1String(NoListOnFileNote);
    ShowMessage(problem);
    // A list that could not be saved leaves the reading of the list on file to say what
    // became of it.
    return listOnFile || !unreadable;
}

void TForm35::Button4Click(QObject*) {
    Show();
    Edit4->SetEnabled(true);
    Edit5->SetEnabled(true);
    // Until this calculation succeeds nothing on screen may be saved.
    ClearSunResults();
    for (int row = FirstFrequencyRow; row < FirstFrequencyRow + SunFluxFrequencyCount; ++row)
        StringGrid1->SetCells(BestSetColumn, row, QString());

    const std::optional<QStringList> lines = ReadSunFluxLines(QLatin1String(SunFluxFile));
    if (!lines) {
        ClearSunFluxGrid();
        ShowMessage(QLatin1String(NoListFileMessage));
        Close();
        return;
    }
    try {
        SunFluxTable = ReadSunFluxList(
            *lines, SunFluxSkipLines,
            [this](int column, int row, const QString& text) {
                StringGrid1->SetCells(column, row, text);
            },
            QLatin1String(SunFluxFile));
    } catch (...) {
        // No part of a list that does not read stays on screen.
        ClearSunFluxGrid();
        throw;
    }

    // A list without usable readings stays shown: it tells why there is no flux.
    const TSunFluxKnots knots = SunFluxKnots(SunFluxTable, BestSunFluxStation(SunFluxTable));
    if (knots.FewReadings())
        ShowMessage(QLatin1String(FewReadingsMessage));
    ShowBestSet(knots);
    if (knots.NotUpdated()) {
        ShowMessage(QLatin1String(NotUpdatedMessage));
        return;
    }
    if (!knots.Interpolable()) {
        ShowMessage(QLatin1String(TooFewKnotsMessage));
        return;
    }
    SunFlux = SunFluxAt(knots, ::Form1->Frequency);
    ShowSunYFactor();
}

void TForm35::ClearSunFluxGrid() {
    for (int row = 0; row < StringGrid1->RowCount(); ++row)
        for (int column = 0; column < StringGrid1->ColCount(); ++column)
            StringGrid1->SetCells(column, row, QString());
}

void TForm35::ShowBestSet(const TSunFluxKnots& knots) {
    StringGrid1->SetCells(BestSetColumn, 1, QStringLiteral("Best set "));
    StringGrid1->SetCells(0, 2, QStringLiteral("Mhz "));
    for (int f = 0; f < SunFluxFrequencyCount; ++f)
        StringGrid1->SetCells(BestSetColumn, FirstFrequencyRow + f,
                              SunFluxWholeText(knots.Whole[f]));
}
