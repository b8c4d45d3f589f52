#pragma once
// Class: TForm1 (Form1)
// The main window TForm1, which is also the program's shared state: the station
// figures, the observer's position, the three catalogue band tables with their name lists and
// the selected pulsar, which every other window reads (and some write).
//
// The window's code is split by concern:
//   MainWindow.cpp                    construction and start-up, EXIT, handler binding, globals
//   MainWindow_catalogue.cpp          import of "ATNF.csv" into the band tables
//   MainWindow_settings.cpp           the settings file "SorvanDB.txt": reader, first-run
//                                     defaults, save, observation location, reset
//   MainWindow_entries.cpp            station entries: antenna layouts, checks, invalidation
//   MainWindow_calculate.cpp          CALCULATE: station figures, pulsar list, selection,
//                                     threshold, toggle
//   MainWindow_evaluation.cpp         the two modes, the evaluation panel's sliders, Y-factor
//                                     and SEFD
//   MainWindow_paramsets.cpp          the three stored parameter sets
//   MainWindow_online.cpp             program version check, catalogue version check, download
//   MainWindow_info.cpp               explanation and release-history windows, the manual
//   ../sky/MainWindow_skywindows.cpp  the sky windows' commands (tracking, culminations, plan)
//   ../sky/MainWindow_timers.cpp      the thirteen timers: clock and once-a-second tracking
//   ../sky/MainWindow_pulsartables.cpp  the pulsar tracking and visibility tables

#include "BandView.h"
#include "FormsForm.h"
#include "FormsTimer.h"
#include "StationFormulas.h"
#include "WorkingFiles.h"
#include "ui_MainWindow.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class Astral;
class TDataTable;
class TMatrix;
struct TLocationRecord;
struct TPulsarTableSpec;
struct TSkyTarget;

// The object the tracking window follows (written by the object-selection window, compared by
// the tracking timers).
enum TTrackedObject : int {
    toNone = 0,
    toMoon = 1,
    toSun = 2,
    toCygnusA = 3,
    toTaurusA = 4,
    toCassiopeiaA = 5,
    toSagittariusA = 6,
    to3C273 = 7,
    toPulsar = 8,
    toFRB20220912A = 9,
    toVirgoA = 10,
    toFRB20201124A = 11,
    toSGR1935 = 12
};

// Order of the band tables: ssResortPending makes the next calculation order them by expected
// S/N first.
enum TSortState : int { ssNone = 0, ssResortPending = 1, ssSorted = 2 };

// Sizes of the shared tables.
inline constexpr int PulsarNameCount = 5000; // names of a band, by pulsar number - 1
inline constexpr int PulsarTableSize = FlatBandRows * BandRowValues; // flat band copies
inline constexpr int PulsarListRowCount = 20000; // lines of the main pulsar list

class TForm1 : public TForm, public Ui::Form1 {
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- Components of the window --------------------------------------------------------

    // The imported catalogue and the three band tables (20 x 5000, indices from 1).
    TDataTable* DB_Base = nullptr;
    TMatrix* Matrix_DB_400Mhz = nullptr;
    TMatrix* Matrix_DB_1400Mhz = nullptr;
    TMatrix* Matrix_DB_3000Mhz = nullptr;

    // Timer1: the selected pulsar's position; Timer7: the clock; the others: the Moon, the
    // Sun and the fixed radio sources. An interval of 0 stops a timer.
    TTimer* Timer1 = nullptr;
    TTimer* Timer2 = nullptr;
    TTimer* Timer3 = nullptr;
    TTimer* Timer4 = nullptr;
    TTimer* Timer5 = nullptr;
    TTimer* Timer6 = nullptr;
    TTimer* Timer7 = nullptr;
    TTimer* Timer8 = nullptr;
    TTimer* Timer9 = nullptr;
    TTimer* Timer10 = nullptr;
    TTimer* Timer11 = nullptr;
    TTimer* Timer12 = nullptr;
    TTimer* Timer13 = nullptr;

    // --- State ---------------------------------------------------------------------------

    bool PulsarMode = false; // exactly one of the two modes is set
    bool EvaluationMode = false;
    bool InternetAvailable = false; // the computer had a connection at start-up
    bool SunNoiseRefresh = false;   // the Sun-noise window fetches the flux list afresh
    TSortState SortState = ssNone;
    int TrackedObject = toNone; // TTrackedObject
    float MoonAge = 0;          // days since the last new Moon, at start-up
    float MoonDistance = 0;     // km, refreshed by the Moon timer

    // Catalogue band tables: pulsars in each, and their names by pulsar number - 1.
    int PulsarCount400 = 0;
    int PulsarCount1400 = 0;
    int PulsarCount3000 = 0;
    std::vector<QString> PulsarNames400;
    std::vector<QString> PulsarNames1400;
    std::vector<QString> PulsarNames3000;
    // The current band's names and flat table (12 values a row, band-table column order).
    std::vector<QString> PulsarNames;
    std::vector<double> PulsarTable;
    // The band PulsarTable was copied for by the last pulsar-mode CALCULATE; pbNone before.
    TPulsarBand PulsarTableBand = pbNone;
    // Flat copies of the 400 and 1400 MHz tables (the 3000 MHz copy is the unit's global);
    // reach a band's table, count, names and copy through BandView.
    std::vector<double> PulsarTable400;
    std::vector<double> PulsarTable1400;

    // The view of a catalogue band; a view of no band for pbNone.
    TBandView BandView(TPulsarBand Band);
    // The station figures an expected S/N takes, as the last calculation left them.
    TSnrFigures SnrFigures() const;

    // Selected pulsar: its row of PulsarTable, its number and position.
    int SelectedRow = 0;
    int SelectedPulsarNumber = 0;
    double PulsarRA = 0;  // hours
    double PulsarDec = 0; // degrees
    // Rows of the full pulsar list while the frequency lies outside the bands: the pulsar
    // count of the band last listed or stored.
    int LastListedPulsarCount = 0;

    // Observer location. LocationText: [0] name, [1] line buffer, [2] longitude hemisphere
    // letter, [3] latitude hemisphere letter, [4] Maidenhead locator.
    double ObserverLatitude = 0;  // decimal degrees, north positive
    double ObserverLongitude = 0; // decimal degrees, east positive
    double LatitudeDeg = 0;
    double LatitudeMin = 0;
    double LatitudeSec = 0;
    double LongitudeDeg = 0;
    double LongitudeMin = 0;
    double LongitudeSec = 0;
    std::array<QString, 5> LocationText;

    // Station figures, as the last calculation (or default save) left them.
    double Wavelength = 0;          // m
    double DishDiameter = 0;        // m
    double DishEfficiency = 0;      // fraction after a calculation, percent after a save
    double SensitivityConstant = 0; // Ks
    double Frequency = 0;           // MHz
    double UpperFrequency = 0;      // MHz, of the de-dispersion bandwidth search
    double FrequencyStep = 0;       // MHz
    double GainOverTemperature = 0; // dB/K
    double NoiseFloor = 0;          // dBm
    double AntennaGain = 0;         // dBi
    double LnaNoiseFigure = 0;      // dB
    double LnaNoiseFactor = 0;
    double LnaNoiseTemperature = 0; // K
    double LnaGain = 0;             // dB
    double LnaGainFactor = 0;
    double LossBeforeLna = 0; // dB
    double LossBeforeLnaGain = 0;
    double LossBeforeLnaFactor = 0;
    double LossAfterLna = 0; // dB
    double LossAfterLnaGain = 0;
    double LossAfterLnaFactor = 0;
    double ReceiverNoiseFigure = 0; // dB
    double ReceiverNoiseFactor = 0;
    double SystemNoiseFigure = 0; // dB
    double SystemNoiseFactor = 0;
    double EffectiveAperture = 0;     // m2
    double SystemTemperature = 0;     // K
    double IntegrationTime = 0;       // s
    double IntegrationBandwidth = 0;  // kHz
    double SkyTemperature = 0;        // K
    double SpilloverTemperature = 0;  // K
    double AtmosphereTemperature = 0; // K
    double EvalBandwidth = 0;         // Hz, the system-evaluation bandwidth

    // --- Commands ------------------------------------------------------------------------

    // Start-up, EXIT (MainWindow.cpp).
    void Button2Click(QObject* Sender);

    // Settings file (MainWindow_settings.cpp).
    void Button3Click(QObject* Sender);  // "SAVE current set  as default"
    void Button26Click(QObject* Sender); // "SET Observation location"
    void Button31Click(QObject* Sender); // "RESET Settings and EXIT"
    void Button53Click(QObject* Sender); // "LOAD default"
    // The location window's choice of a stored location: it becomes the observer (position,
    // hemispheres, locator, name), is shown in the location panel, and the station is
    // recalculated ("SAVE current set  as default" pressed) with the trackers running.
    void TakeStoredLocation(const TLocationRecord& Record);
    // Enables or disables "SET Observation location" (Button26).
    void SetObservationLocationEnabled(bool Enabled);
    // What "SAVE current set  as default" does: converts the entries into the members and
    // rewrites the settings file, carrying its stored locations over unless told otherwise.
    // An entry that does not convert is reported, and the file is left as it was (false).
    bool SaveCurrentSetAsDefault(bool KeepStoredLocations = true);

    // Station entries (MainWindow_entries.cpp).
    void RadioButton3Click(QObject* Sender); // "Dish antenna"
    void RadioButton4Click(QObject* Sender); // "Other antenna"
    void Edit1Change(QObject* Sender);
    void Edit4Change(QObject* Sender);
    void Edit5Change(QObject* Sender);
    void Edit6Change(QObject* Sender);
    void Edit7Change(QObject* Sender);
    void Edit8Change(QObject* Sender);
    void Edit9Change(QObject* Sender);
    void Edit11Change(QObject* Sender);
    void Edit12Change(QObject* Sender);
    void Edit13Change(QObject* Sender);
    void Edit19Change(QObject* Sender);
    void Edit20Change(QObject* Sender);
    void Edit2KeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    // Clears the results of the last calculation and flags the band tables for re-ordering.
    void InvalidateResults();

    // CALCULATE and the pulsar list (MainWindow_calculate.cpp).
    void Button1Click(QObject* Sender);    // "CALCULATE"
    void ComboBox1Change(QObject* Sender); // S/N threshold
    void Button20Click(QObject* Sender);   // "All" / "Above horizon"
    void Button28Click(QObject* Sender);   // "Show all PSR List"
    void Button36Click(QObject* Sender);   // the sorting window
    void ListBox1Click(QObject* Sender);   // choice of a pulsar
    // Orders the rows in use of the three band tables by Column, names the order Caption on the
    // sort button and the pulsar-list window, marks the tables ordered and presses CALCULATE.
    void OrderBandTables(int Column, bool Ascending, const QString& Caption);

    // System-evaluation mode (MainWindow_evaluation.cpp).
    void Button43Click(QObject* Sender); // "System evaluation mode"
    void Button47Click(QObject* Sender); // "Pulsar mode"
    void Button44Click(QObject* Sender); // "Load initial settings"
    void Button45Click(QObject* Sender); // "Reset initial values "
    void Button48Click(QObject* Sender); // "Reset to initial values"
    void Button30Click(QObject* Sender); // "CALCULATE Noise Y-Factor"
    void Button61Click(QObject* Sender); // "SEFD Analysis"
    void ScrollBar1Scroll(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void ScrollBar2Scroll(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void ScrollBar3Scroll(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void ScrollBar4Scroll(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void ScrollBar5Scroll(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void ScrollBar6Scroll(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void ScrollBar7Scroll(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void ScrollBar8Scroll(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos);

    // Stored parameter sets (MainWindow_paramsets.cpp).
    void Button55Click(QObject* Sender); // load set 1
    void Button57Click(QObject* Sender); // load set 2
    void Button58Click(QObject* Sender); // load set 3
    void Button59Click(QObject* Sender); // "Set"
    // The load buttons of sets 1 to 3.
    std::array<TButton*, 3> ParameterSetButtons() const { return {Button55, Button57, Button58}; }
    // Writes set Set (0 to 2) under Name from the station members and the antenna type; the
    // file is replaced only once written whole. False when it cannot be written.
    bool SaveParameterSet(int Set, const QString& Name) const;
    // Disables (true) or enables the thirteen station entries that the set window locks.
    void LockStationEntries(bool Locked);

    // Online checks (MainWindow_online.cpp).
    void Button35Click(QObject* Sender); // "Check for updates"
    void Button46Click(QObject* Sender); // "Check ATNF Catalogue version"

    // Explanation and release-history windows, manual (MainWindow_info.cpp).
    void Button4Click(QObject* Sender);  // "Rev.  History"
    void Button42Click(QObject* Sender); // "Help"
    void Button5Click(QObject* Sender);  // 'i': effective aperture
    void Button6Click(QObject* Sender);  // 'i': MDS
    void Button7Click(QObject* Sender);  // 'i': far field
    void Button8Click(QObject* Sender);  // 'i': antenna gain
    void Button9Click(QObject* Sender);  // 'i': system noise figure
    void Button10Click(QObject* Sender); // 'i': system noise temperature
    void Button11Click(QObject* Sender); // 'i': T spillover
    void Button12Click(QObject* Sender); // 'i': T sky
    void Button13Click(QObject* Sender); // 'i': T atmosphere
    void Button14Click(QObject* Sender); // 'i': maximum integration bandwidth
    void Button15Click(QObject* Sender); // 'i': DM
    void Button16Click(QObject* Sender); // 'i': W50
    void Button17Click(QObject* Sender); // 'i': Ks
    void Button21Click(QObject* Sender); // 'i': S400
    void Button22Click(QObject* Sender); // 'i': S1400
    void Button27Click(QObject* Sender); // 'i': expected S/N
    void Button29Click(QObject* Sender); // 'i': HPBW
    void Button37Click(QObject* Sender); // 'i': distance
    void Button38Click(QObject* Sender); // 'i': P0
    void Button39Click(QObject* Sender); // 'i': age
    void Button40Click(QObject* Sender); // 'i': G/T
    void Button41Click(QObject* Sender); // 'i': noise floor
    void Button49Click(QObject* Sender); // 'i': SEFD
    void Button56Click(QObject* Sender); // 'i': S3000

    // Sky tracking, tables and planning (../sky/MainWindow_skywindows.cpp).
    void Timer1Timer(QObject* Sender);
    void Timer2Timer(QObject* Sender);
    void Timer3Timer(QObject* Sender);
    void Timer4Timer(QObject* Sender);
    void Timer5Timer(QObject* Sender);
    void Timer6Timer(QObject* Sender);
    void Timer7Timer(QObject* Sender);
    void Timer8Timer(QObject* Sender);
    void Timer9Timer(QObject* Sender);
    void Timer10Timer(QObject* Sender);
    void Timer11Timer(QObject* Sender);
    void Timer12Timer(QObject* Sender);
    void Timer13Timer(QObject* Sender);
    void Button18Click(QObject* Sender); // "Next 24h PSR visibility"
    void Button19Click(QObject* Sender); // "1 Month PSR visibility"
    void Button23Click(QObject* Sender); // "1 Month PSR tracking"
    void Button24Click(QObject* Sender); // "Next 24h PSR tracking"
    void Button25Click(QObject* Sender); // "TRACK noise sources"
    void Button32Click(QObject* Sender); // "Culminations"
    void Button33Click(QObject* Sender); // "PLAN Observation"
    void Button34Click(QObject* Sender); // "Select object  to track"
    // The plan window's "Exit": the main window shown, "PLAN Observation" and "Show all PSR
    // List" disabled.
    void ReturnFromPlan();

    // Sets the interval of Timer1 to Timer13, or of the once-a-second trackers Timer2 to
    // Timer13.
    void SetAllTimers(int Interval);
    void SetTrackingTimers(int Interval);

    // Tests only: called by the start-up's catalogue import once the file is read into
    // DB_Base, before the band tables are filled; what it raises fails the import there.
    static std::function<void()> OnCatalogueReadHook;

private:
    void CreateComponents();
    void BindHandlers();
    void StartUp();

    // Start-up steps.
    void CheckInternetConnection();
    void MigrateNoiseMeasurements();
    // Shows `Message` and leaves only the way to a new catalogue.
    void EnterCatalogueMissingState(const QString& Message);
    // Reads the catalogue into DB_Base, the band tables, their name lists, CatalogueVersion and
    // the catalogue labels. The version and the band counts are set only once all of it is
    // read: a failure leaves no pulsar in any band. A file that does not begin with the
    // version line and the header raises Exception with the reason.
    void ImportCatalogue();
    void ShowJulianDayAndMoonAge();
    void InstallFirstRunDefaults();
    void LabelParameterSetButtons();
    void LoadParameterSet(int Set);

    // The settings reader shared by start-up and "LOAD default". Returns false when the file
    // cannot be opened (nothing changed).
    bool ReadSettingsFile(bool AtStartUp);
    // Writes the settings file under a temporary name and puts it in the old one's place.
    void WriteSettingsLines(const QStringList& Lines);
    void ShowAntennaEntries();
    void ShowReceiverEntries();
    // The observer's name, latitude and longitude in their labels, shown with the UTC clock.
    void ShowObserverLocation();

    // The station entries' controls, for showing and hiding them together.
    std::vector<QWidget*> ReceiverEntryControls() const;
    std::vector<TEdit*> ResultFields() const;
    std::vector<TEdit*> SelectedPulsarFields() const;
    // One entry check: converts Entry's text; on success runs Extra (may be empty), enables
    // "SAVE current set  as default" and invalidates the results.
    void CheckEntry(TEdit* Entry, void (TForm1::*Extra)(double) = nullptr);
    void LimitLnaNoiseFigure(double Value);
    void LimitReceiverNoiseFigure(double Value);
    // The entry panel of "Dish antenna" (true) or "Other antenna".
    void ApplyAntennaLayout(bool Dish);

    // CALCULATE's parts (MainWindow_calculate.cpp).
    // The station entries in the order CALCULATE reads them; a text that is no number raises
    // its conversion error there. A threshold change reads neither the frequency (it keeps the
    // last calculation's) nor the other antenna's efficiency.
    StationEntries ReadStationEntries(bool ThresholdChange) const;
    // Keeps the entries and figures in the members and globals the other windows read.
    void StoreStationFigures(const StationEntries& Entries, const StationFigures& Figures,
                             bool ReadsEfficiency);
    // Writes the result fields and the evaluation panel's copies.
    void ShowStationFigures(const StationEntries& Entries, const StationFigures& Figures,
                            bool ThresholdChange);
    // The pulsar half of CALCULATE before the figures: flat copies, ordering, list controls
    // and the current band's table.
    void PreparePulsarList();
    void CopyBandTables();
    void OrderBandTablesBySnr();
    // Lists, in PulsarTable order, the pulsars of Band the station detects.
    void ListPulsars(TPulsarBand Band, bool WidthTest, bool HorizonTest);
    // Column 9 of Band's table := every pulsar's expected S/N with the current figures.
    void StoreExpectedSnr(TPulsarBand Band);
    bool InPulsarMode() const; // the mode label reads "Pulsar mode"
    // True while a press orders the band tables by S/N: the presses nested in the ordering
    // store their S/N but leave the list to the press that ordered.
    bool OrderingBySnr = false;

    // --- Sky tracking (../sky/MainWindow_*.cpp) --------------------------------------------
    // One tick of the tracking timer of object Code (TTrackedObject): the observer's position
    // nudged off 0.0, the object computed for now, its row of the noise-source window written,
    // and the tracking window when Code is the tracked object (with Name). Returns the ephemeris
    // after the computation.
    Astral TrackObject(int Code, const TSkyTarget& Target, const QString& Name);
    // Rebuilds the list window with a table of the selected pulsar, shows it and fills it.
    void ShowPulsarTable(const TPulsarTableSpec& Table);
};

// The main window.
extern TForm1* Form1;

// --- Globals of the unit ---------------------------------------------------------------------

extern double SnThreshold;                  // minimum expected S/N of a listed pulsar
extern int AboveHorizonOnly;                // 1: list only pulsars above the horizon now
extern bool FirstCalculationPending;        // true until the first CALCULATE
extern QString CatalogueVersion;            // version text of the loaded catalogue
extern QString CatalogueVersionLine;        // last version line found on the catalogue's page
extern QString ModeCode;                    // "DP", "OP", "DE", "OE", or "D", "O"
extern std::vector<int> PulsarListRows;     // PulsarTable row of each main-list line
extern int PulsarNumber;                    // pulsar number of the selected pulsar
extern std::vector<double> PulsarTable3000; // flat copy of the 3000 MHz table
extern double MinimumDetectableSignal;      // mJy
extern int InitialValuesLoadCount;          // presses of "Load initial settings" by CALCULATE
extern double DishRadius;                   // m
extern double DishArea;                     // m2
extern double BeamWidth;                    // degrees
extern double FarFieldDistance;             // m, or km from 1000 m on
// Values taken by "Load initial settings": LNA gain, sky temperature, spillover temperature,
// LNA noise figure, LNA noise temperature, receiver noise figure, receiver noise temperature,
// bandwidth (Hz), loss before the LNA, loss after the LNA.
extern std::array<float, 10> InitialValues;

// Writes a result or panel field from the program's side: the text changes, the field's change
// handler does not run. Several display fields are bound to the entry checks, whose
// invalidation would clear what the program has just written.
void SetFieldText(TEdit* Field, const QString& Text);

// Sets the process's number format: '.' as decimal and ',' as thousands separator, whatever
// the user's regional settings.
void SetProcessNumberFormat();

// The stored parameter sets: their files and default names, set 1 to 3 at index 0 to 2 (their
// reading: StationSettings.h).
inline constexpr const char* UserSettingsFiles[3] = {"user1.txt", "user2.txt", "user3.txt"};
inline constexpr const char* DefaultParameterSetNames[3] = {"User1", "User2", "User3"};
