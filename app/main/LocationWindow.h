#pragma once
// Class: TForm4 (Form4)
// The observer-location window "Set Observer location". It sets the main window's
// observer position in one of three notations (degrees, minutes and seconds with hemisphere
// letters; a Maidenhead "QRA" locator; decimal degrees), shows it in the others, and keeps
// named locations in the settings file: it appends one, lists the stored ones, loads one into
// the main window and empties the list. The main window's "SET Observation location" has it
// show the current observer (ShowCurrentObserver).

#include "FormsForm.h"
#include "ui_LocationWindow.h"

#include <QString>

// What the name entry reads until the user names the location.
inline constexpr char LocationNamePrompt[] = "Enter Location";

class TForm4 : public TForm, public Ui::Form4 {
public:
    explicit TForm4(QWidget* parent = nullptr);

    // The longitude hemisphere letter that a saved record carries.
    QString LongitudeHemisphere;
    // The locator of the decimal position, as the degrees or decimal entry last computed it.
    QString CalculatedLocator;

    // Notation.
    void RadioButton1Click(QObject* Sender); // degrees, minutes, seconds
    void RadioButton2Click(QObject* Sender); // locator
    void RadioButton3Click(QObject* Sender); // decimal degrees

    // Degrees, minutes and seconds (Edit36 runs when the entry is left, the others also on
    // every change).
    void Edit31Change(QObject* Sender);  // latitude degrees
    void Edit32Change(QObject* Sender);  // latitude minutes
    void Edit33Change(QObject* Sender);  // latitude seconds
    void Edit35Change(QObject* Sender);  // longitude degrees
    void Edit36Change(QObject* Sender);  // longitude minutes
    void Edit37Change(QObject* Sender);  // longitude seconds
    void Button23Click(QObject* Sender); // latitude hemisphere "N" / "S"
    void Button24Click(QObject* Sender); // longitude hemisphere "E" / "W"

    // Locator and decimal entries.
    void Edit4Change(QObject* Sender);
    void Edit11Change(QObject* Sender); // decimal latitude
    void Edit12Change(QObject* Sender); // decimal longitude

    // "Confirm" of the degrees, the locator and the decimal entry.
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);

    // Name and stored locations.
    void Edit1Change(QObject* Sender);
    void Button2Click(QObject* Sender);  // "Save data"
    void ListBox1Click(QObject* Sender); // load the chosen location
    void Button3Click(QObject* Sender);  // "Reset Location DB "
    void Button1Click(QObject* Sender);  // "Close and return to main screen"

    // Fills the window from the main window's observer (its stored locations, the position in
    // the three notations, the name prompt) and shows it.
    void ShowCurrentObserver();
    // Enables or disables "Close and return to main screen" (Button1).
    void SetReturnEnabled(bool Enabled);
    // Lists the stored locations of the settings file, one entry a record and an empty last
    // entry for no location; a file that cannot be read leaves the list as it is.
    void FillLocationList();
    // Shows the observer's decimal position and its locator beside the degrees entries.
    void ShowSexagesimalResults();

protected:
    // Leaving an entry runs its handler as a change does.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    enum TDmsPart { dpDegrees, dpMinutes, dpSeconds };
    enum TNotation { ntSexagesimal = 1, ntLocator = 2, ntDecimal = 3 };

    void SelectNotation(TNotation Notation);
    void SexagesimalPartChanged(TEdit* Entry, bool Latitude, TDmsPart Part);
    // Shows the message and answers false when a part is out of its range.
    static bool SexagesimalPartAccepted(bool Latitude, TDmsPart Part, double Value);
    static bool DecimalAccepted(bool Latitude, double Value);
    // The observer's latitude (longitude) from the degrees, minutes and seconds, signed by the
    // hemisphere button.
    void ComputeFromSexagesimal(bool Latitude);
    // Degrees, minutes, seconds and hemisphere letter of a decimal latitude (longitude) into
    // the main window's members and the calculated displays.
    void ApplyDecimal(bool Latitude, double Value);
    void BeginConfirm();
    void EndConfirm();
};

extern TForm4* Form4;

// The position of the last locator that converted (0 until one has).
extern double LocatorLatitude;
extern double LocatorLongitude;
