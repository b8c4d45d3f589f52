// The Sun-noise window's second half: the expected Y-factor and the measurement database
// (save, grid, row deletion, deletion of all, export, the source Y-factor and chart windows,
// main-window toggle and "Close").

#include "SunNoiseWindow.h"

#include "EntryMessages.h"
#include "MainWindow.h"
#include "NoiseChartWindow.h"
#include "NoiseDatabase.h"
#include "NoiseFormulas.h"
#include "OsDialogs.h"
#include "OsFiles.h"
#include "RtlDateTime.h"
#include "RtlNumText.h"
#include "SkyClock.h"
#include "SourceYFactorWindow.h"
#include "WorkingFiles.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {

const char* const NumeralsOnlyMessage = "Please enter numerals only";
const char* const TooHighMessage =
    "The measured sun noise level cannot exceed the theoretical one\n Please review data ";
const char* const RowZeroMessage = "ERROR : row to delete cannot be 0 . Please correct";
const char* const InvalidRowMessage = "Please enter valid row number";
const char* const UpdateQuestion =
    "Do you want to update the current Noise Data Base ?\nPls confirm";
const char* const UpdateTitle = "Pls confirm";
const char* const DeleteAllQuestion = "Please confirm that you want to delete Noise data base";
const char* const DeleteAllTitle = "test title";
const char* const ExportedMessage = "Data saved in the working folder as :    ";
const char* const DeletionFailedMessage =
    "ERROR : the row could not be deleted: %1.\nThe Noise Data Base was left as it was.";
const char* const RestoreFailedMessage =
    "ERROR : the Noise Data Base could not be put back: %1.\nThe data base before the deletion "
    "is kept as OLD_NoiseMeasurements.txt.";
const char* const DatabaseMissingMessage =
    "Noise data base file ( NoiseMeasurements.txt) not found";
const char* const DeleteAllFailedMessage = "ERROR : the Noise Data Base could not be deleted.";
const char* const StaleResultsMessage =
    "The results on screen do not belong to the present frequency and station figures.\n"
    "Please calculate the sun noise again before saving.";
const char* const UnreadableDatabaseMessage =
    "ERROR : the Noise Data Base cannot be read:\n%1\n\nThe file is left as it is. Save, "
    "Delete row, Delete All Data and the export are refused until it reads again.";

constexpr int GridFixedRows = 2;
// Grid rows below the last record: the loader's pass past the end and two more.
constexpr int GridRowsAfterRecords = 2;

// The local clock now as the run time's date-time value.
TDateTime LocalNow() {
    const TClockFields now = ClockFieldsOf(ReadSkyClock().Local);
    return EncodeDateTime(now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second, 0);
}

} // namespace

void TForm35::SetUpNoiseDatabase() {
    Button5->OnClick = std::bind_front(&TForm35::Button5Click, this);
    Button7->OnClick = std::bind_front(&TForm35::Button7Click, this);
    Button6->OnClick = std::bind_front(&TForm35::Button6Click, this);
    Button9->OnClick = std::bind_front(&TForm35::Button9Click, this);
    Button8->OnClick = std::bind_front(&TForm35::Button8Click, this);
    Button1->OnClick = std::bind_front(&TForm35::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm35::Button2Click, this);
    Button10->OnClick = std::bind_front(&TForm35::Button10Click, this);
    Edit4->OnKeyPress = std::bind_front(&TForm35::Edit4KeyPress, this);
    Edit4->OnChange = std::bind_front(&TForm35::Edit4Change, this);
    MainScreen.Bind(Button8, Button1);
    OnClose = [this](QObject*, TCloseAction&) { MainScreen.Release(); };

    RecordIndex = 1;
    SetEnabled(true);
    Button1->SetEnabled(true);
    Button5->SetEnabled(false);
    Edit4->SetEnabled(false);
    Edit5->SetEnabled(false);
    LoadNoiseGrid();
}

// --- Expected Y-factor ---------------------------------------------------------------------------

void TForm35::ShowSunYFactor() {
    SunSystemTemperature = ::Form1->SystemTemperature;
    SunEffectiveAperture = ::Form1->EffectiveAperture;
    SunFrequency = ::Form1->Frequency;
    FSunAntennaGain = ::Form1->AntennaGain;
    SunAntennaTemperature = AntennaTemperature(SunEffectiveAperture, SunFlux);
    SunExpectedNoise = YFactor(SunAntennaTemperature, SunSystemTemperature);
    Edit1->SetText(FormatFloat("###0", SunFrequency));
    Edit2->SetText(FormatFloat("###0", SunFlux));
    Edit3->SetText(FormatFloat("###0.00", SunExpectedNoise));
    // Station figures without a system temperature give no Y-factor to compare with: nothing
    // of such a calculation may be saved.
    FSunResultsShown = std::isfinite(SunExpectedNoise);
}

void TForm35::ClearSunResults() {
    FSunResultsShown = false;
    SunFlux = SunAntennaTemperature = SunExpectedNoise = 0;
    for (TEdit* field : {Edit1, Edit2, Edit3})
        field->Clear();
    Button5->SetEnabled(false);
}

bool TForm35::SunResultsCurrent() const {
    const TForm1* main = ::Form1;
    return FSunResultsShown && main && main->Frequency == SunFrequency &&
           main->AntennaGain == FSunAntennaGain &&
           main->EffectiveAperture == SunEffectiveAperture &&
           main->SystemTemperature == SunSystemTemperature;
}

// --- Measured noise and save ---------------------------------------------------------------------

void TForm35::Edit4KeyPress(QObject*, QChar& Key) {
    if (Key == QChar(8) || Key == QLatin1Char('.') || (Key >= u'0' && Key <= u'9'))
        return;
    ShowMessage(QLatin1String(NumeralsOnlyMessage));
    Key = QChar();
}

void TForm35::Edit4Change(QObject*) {
    double value = 0;
    if (TryStrToFloat(Edit4->Text(), value))
        Button5->SetEnabled(SunResultsCurrent());
    else
        ShowMessage(QLatin1String(DecimalSeparatorMessage));
}

void TForm35::Button5Click(QObject*) {
    Button5->SetEnabled(false);
    if (!SunResultsCurrent()) {
        ShowMessage(QLatin1String(StaleResultsMessage));
        return;
    }
    if (!NoiseDatabaseUsable())
        return;
    // Converted and checked before anything is written, so a refusal takes no record number.
    const double measured = StrToFloat(Edit4->Text());
    if (measured > SunExpectedNoise) {
        ShowMessage(QLatin1String(TooHighMessage));
        return;
    }
    MeasuredNoise = static_cast<float>(measured);
    NoiseDelta = static_cast<float>(SunExpectedNoise - MeasuredNoise);

    const TDateTime now = LocalNow();
    NoiseMeasurementRecord record;
    record.Date = FormatDateTime(QStringLiteral("ddddd"), now);
    record.Time = FormatDateTime(QStringLiteral("tt"), now);
    record.Frequency = ::Form1->Frequency;
    record.AntennaGain = ::Form1->AntennaGain;
    record.SystemTemperature = ::Form1->SystemTemperature;
    record.SunFlux = SunFlux;
    record.ExpectedNoise = SunExpectedNoise;
    record.MeasuredNoise = MeasuredNoise;
    record.NoiseDelta = NoiseDelta;
    record.Comment = Edit5->Text();
    AppendNoiseRecord(QLatin1String(NoiseMeasurementFile),
                      NoiseRecordLines(NoiseRecordCounter + 1, record));
    ++NoiseRecordCounter;

    RecordIndex = 1;
    LoadNoiseGrid();
    StringGrid2->SetRow(NoiseRecordCounter + 1);
}

// --- The grid ------------------------------------------------------------------------------------

void TForm35::LoadNoiseGrid() {
    TStringGrid* grid = StringGrid2;
    for (int column = 0; column < NoiseGridColumnCount; ++column)
        grid->SetColWidths(column, NoiseGridWidths[column]);

    // Everything is read and converted before the window's state changes. A database that
    // does not read is shown as none and never touched.
    std::vector<TNoiseRecordEntry> entries;
    try {
        if (auto read = ReadNoiseEntries(QLatin1String(NoiseMeasurementFile)))
            entries = std::move(*read);
        NoiseDatabaseError.clear();
    } catch (const EConvertError& error) {
        NoiseDatabaseError = error.Message();
    } catch (const EInOutError&) {
        NoiseDatabaseError.clear(); // a database that cannot be opened shows as none
    }
    const int count = static_cast<int>(entries.size());

    grid->SetRowCount(GridFixedRows + 1); // drops every record row
    for (int row = 0; row <= GridFixedRows; ++row)
        for (int column = 0; column < NoiseGridColumnCount; ++column)
            grid->SetCells(column, row, QString());
    grid->SetRowCount(GridFixedRows + count + GridRowsAfterRecords);
    for (int column = 0; column < NoiseGridColumnCount; ++column) {
        grid->SetCells(column, 0, QLatin1String(NoiseGridTitles[column]));
        grid->SetCells(column, 1, QLatin1String(NoiseGridUnits[column]));
    }

    const std::size_t size = static_cast<std::size_t>(count) + 2; // entry 0 and the one past
    for (std::vector<float>* values : {&MeasFrequency, &MeasGain, &MeasTsys, &MeasSunFluxK,
                                       &MeasExpected, &MeasMeasured, &MeasDelta})
        values->assign(size, 0.0f);
    MeasDate.assign(size, QString());
    MeasComment.assign(size, QString());
    for (int k = 1; k <= count; ++k) {
        const TNoiseRecordEntry& entry = entries[k - 1];
        MeasFrequency[k] = entry.Frequency;
        MeasGain[k] = entry.Gain;
        MeasTsys[k] = entry.Tsys;
        MeasSunFluxK[k] = entry.SunFluxK;
        MeasExpected[k] = entry.Expected;
        MeasMeasured[k] = entry.Measured;
        MeasDelta[k] = entry.Delta;
        MeasDate[k] = entry.Date;
        MeasComment[k] = entry.Comment;
        for (int column = 0; column < NoiseGridColumnCount; ++column)
            grid->SetCells(column, k + 1, entry.Cells[column]);
    }

    NoiseRecordCounter = count;
    RecordCount = count + 1;
    RecordIndex = count + 2;
    GridRow = count + 3;
}

bool TForm35::NoiseDatabaseUsable() {
    if (!NoiseDatabaseError.isEmpty()) {
        RecordIndex = 1;
        LoadNoiseGrid();
    }
    if (NoiseDatabaseError.isEmpty())
        return true;
    ShowUnreadableDatabase();
    return false;
}

void TForm35::ShowUnreadableDatabase() {
    ShowMessage(QString::fromLatin1(UnreadableDatabaseMessage).arg(NoiseDatabaseError));
}

void TForm35::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!NoiseDatabaseError.isEmpty())
        NoiseDatabaseUsable();
}

void TForm35::RefreshNoiseViews() {
    // "Plot " puts the measured kind on screen; the kind shown before is drawn again after it.
    const std::optional<TNoisePlotKind> shown = ::Form53 ? ::Form53->ShownKind() : std::nullopt;
    RecordIndex = 1;
    LoadNoiseGrid();
    Button10->Click();
    if (::Form53 && shown && ::Form53->ShownKind())
        ::Form53->Replot(*shown);
}

// --- Row deletion, deletion of all, export -------------------------------------------------------

void TForm35::Button7Click(QObject*) {
    if (Edit6->Text() == QLatin1String("0")) {
        ShowMessage(QLatin1String(RowZeroMessage));
        return;
    }
    if (!NoiseDatabaseUsable())
        return;
    const int rowToDelete = StrToInt(Edit6->Text());
    if (rowToDelete < 1 || rowToDelete > NoiseRecordCounter) {
        ShowMessage(QLatin1String(InvalidRowMessage));
        Edit6->SetText(QStringLiteral("0"));
        return;
    }

    const TNoiseDatabaseFiles files = NoiseDatabaseFiles();
    try {
        DeleteNoiseRecord(files, rowToDelete);
    } catch (const EInOutError& error) {
        ShowMessage(QString::fromLatin1(DeletionFailedMessage).arg(error.Message()));
        RecordIndex = 1;
        LoadNoiseGrid();
        return;
    }
    RefreshNoiseViews();
    if (!AskYesNo(QLatin1String(UpdateQuestion), QLatin1String(UpdateTitle))) {
        try {
            RestoreNoiseDatabase(files);
        } catch (const EInOutError& error) {
            ShowMessage(QString::fromLatin1(RestoreFailedMessage).arg(error.Message()));
        }
    }
    RefreshNoiseViews();
}

void TForm35::Button6Click(QObject*) {
    Edit6->SetText(QStringLiteral("0"));
    Show();
    if (!NoiseDatabaseUsable())
        return;
    if (MessageBox(QLatin1String(DeleteAllQuestion), QLatin1String(DeleteAllTitle), mbYesNoCancel,
                   mrNo) != mrYes)
        return;
    if (!DeleteFile(QLatin1String(NoiseMeasurementFile)))
        ShowMessage(QLatin1String(DeleteAllFailedMessage));
    RecordIndex = 1;
    LoadNoiseGrid();
}

void TForm35::Button9Click(QObject*) {
    Edit6->SetText(QStringLiteral("0"));
    if (!NoiseDatabaseUsable())
        return;
    std::vector<TNoiseGridRow> rows(static_cast<std::size_t>(NoiseRecordCounter));
    for (int k = 0; k < NoiseRecordCounter; ++k)
        for (int column = 0; column < NoiseGridColumnCount; ++column)
            rows[k][column] = StringGrid2->Cells(column, k + GridFixedRows);
    int year = 0, month = 0, day = 0;
    DecodeDate(LocalNow(), year, month, day);
    const QString name = NoiseExportFileName(year, month, day);
    WriteLinesReplacingFile(name, NoiseExportLines(rows));
    ShowMessage(QLatin1String(ExportedMessage) + name);
}

// --- The other noise windows -------------------------------------------------------------------

void TForm35::Button10Click(QObject*) {
    if (!FileCanOpenForReading(QLatin1String(NoiseMeasurementFile))) {
        ShowMessage(QLatin1String(DatabaseMissingMessage));
        return;
    }
    TForm53* chart = ::Form53;
    chart->HideForNewRecords();
    RecordIndex = 1;
    LoadNoiseGrid();
    if (!NoiseDatabaseError.isEmpty()) {
        ShowUnreadableDatabase(); // why there is nothing to plot; the grid has just been loaded
        return;
    }
    chart->ShowMeasuredRecords();
}

void TForm35::Button2Click(QObject*) {
    ::Form36->SetEnabled(true);
    ::Form36->Show();
    ::Form36->Button1->Click();
}

// --- Main window toggle and "Close" --------------------------------------------------------------

void TForm35::Button8Click(QObject*) {
    MainScreen.Press();
}

void TForm35::Button1Click(QObject*) {
    Edit6->SetText(QStringLiteral("0"));
    Hide();
    if (::Form1)
        ::Form1->SetVisible(true);
    Button12->SetEnabled(false);
}
