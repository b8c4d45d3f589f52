// The release-history window and the history itself.

#include "ReleaseHistoryWindow.h"

#include "SorvanBuild.h"

#include <initializer_list>

TForm12* Form12 = nullptr;

namespace {

// How the rows of a release end: a separator row (twelve blanks in the date column, no text),
// or, for the first two releases, listed before the separators came in, an empty row.
enum class TClosing { Separator, EmptyRow };

// A release: a heading row (date, number), then a row per change (date, text); a change of
// several lines continues on rows with twelve blanks in the date column, and so does a credit.
struct TRelease {
    const char* Date;
    const char* Number;
    std::initializer_list<const char*> Changes;
    TClosing Closing = TClosing::Separator;
};

// Newest first; the newest is this build's release, with its number and date.
// clang-format off
const TRelease ReleaseHistory[] = {
    {ProgramReleaseDate, ProgramRelease, {
        "First release for Linux, built on Qt 6",
        "scripts/run builds the program and starts it in its working folder ~/Sorvan",
        "Explanation pictures redrawn: formulas, diagrams and references",
        "User manual SorvanManual.pdf, opened by \"Help\"",
        "Catalogue, settings, parameter sets and measurements of earlier releases read unchanged\n"
            "Thanks to everyone who tested the Linux version",
    }},
    {"2025-11-15", "23.0.0", {
        "The S/N threshold and the horizon toggle recalculate at once",
        "The pulsar-list window shows the current order",
        "Noise chart: expected against measured Y-factor",
        "Culminations of Sagittarius A and 3C273",
    }},
    {"2025-07-05", "22.1.0", {
        "'i' windows for G/T, noise floor and S3000",
        "The band tables are ordered by expected S/N again after every change of an entry",
        "Each mode keeps its own entries visible",
        "Faster catalogue import\n"
            "Thanks to the users who reported slow start-ups",
    }},
    {"2025-03-22", "22.0.0", {
        "Settings file format 7; older settings files are reported as obsolete",
        "\"LOAD default\" reloads the saved station defaults",
        "\"RESET Settings and EXIT\" also deletes the parameter sets",
        "First run: the program starts with the author's station once the user confirms",
    }},
    {"2024-12-07", "21.0.1", {
        "Fixed: catalogue version misread after a change of the catalogue's web page",
        "Fixed: pulsars with missing flux densities shown with a flux of -999.99",
        "Fixed: catalogue import stopped at an empty line",
    }},
    {"2024-10-12", "21.0.0", {
        "Catalogue check and download over HTTPS with TLS 1.2",
        "Clearer messages when the catalogue site cannot be reached",
        "The downloaded catalogue takes effect at the next start",
        "A new catalogue replaces ATNF.csv only when its download is complete",
    }},
    {"2024-06-15", "20.1.0", {
        "Measurement file renamed NoiseMeasurements.txt; an existing NoiseMeasurents.txt\n"
            "is copied at start-up",
        "Deleting a measurement keeps the previous file as OLD_NoiseMeasurements.txt",
        "A deletion can be undone when asked for confirmation",
        "Measurement grid renumbered after a deletion",
    }},
    {"2024-02-24", "20.0.0", {
        "SEFD of the receiving system among the station figures",
        "\"SEFD Analysis\": S/N of a source from the SEFD, or the SEFD from a measured Y-factor",
        "'i' window for the SEFD",
        "The SEFD calculator is filled from the current station figures",
    }},
    {"2023-11-18", "19.0.1", {
        "Fixed: culminations of a newly selected pulsar computed for the previous one",
        "Fixed: visibility table empty for pulsars that never set",
        "Fixed: Moon elevation wrong near the horizon",
    }},
    {"2023-10-07", "19.0.0", {
        "Tracking of FRB 20220912A",
        "The fast radio bursts and the magnetar in the choice of the tracked object",
        "The observation plan lists nine fixed radio sources",
        "Tracking timers for every object, once a second",
    }},
    {"2023-06-03", "18.1.0", {
        "Distance (kpc and light years) and age of the selected pulsar",
        "'i' windows for distance and age",
        "Distance and age columns in \"Show all PSR List\"",
        "Catalogue import reads DIST and AGE",
    }},
    {"2023-02-18", "18.0.0", {
        "Third catalogue band around 3000 MHz (S3000)",
        "Pulsar detectability at 390-500, 1000-1500 and 2800-3200 MHz",
        "Message when the frequency lies outside the three bands",
        "S3000 column in the pulsar list",
    }},
    {"2022-11-26", "17.0.1", {
        "Fixed: a parameter-set button kept its caption after the set was deleted",
        "Fixed: evaluation bandwidth not restored by a parameter set",
        "Fixed: parameter-set names longer than the button cut off",
    }},
    {"2022-10-15", "17.0.0", {
        "Three stored parameter sets, each with its own name: user1.txt, user2.txt, user3.txt",
        "\"Set\" window to save, name and delete a parameter set",
        "A parameter set loads the station entries and recalculates",
        "Parameter-set buttons labelled with the names of their sets",
    }},
    {"2022-05-21", "16.1.0", {
        "'i' windows for P0, DM, W50 and the expected S/N",
        "Pulsars without a pulse width are no longer listed",
        "W50 shown with one decimal",
        "Largest integration bandwidth usable without de-dispersion for the selected pulsar\n"
            "Thanks to the users who checked the bandwidths against their de-dispersion software",
    }},
    {"2022-01-29", "16.0.0", {
        "Drift-scan planner: six moments in the next two hours",
        "Tracking planner: any step over a range of days",
        "Both planners keep to the radio horizon of the observation plan",
        "Planners opened from the observation plan",
    }},
    {"2021-09-18", "15.0.0", {
        "\"Check for updates\" tells whether a newer release exists",
        "Internet connection checked at start-up; without one the online checks are disabled",
        "\"CALCULATE Noise Y-Factor\" opens the Sun-noise window from both modes",
        "The Sun-noise window refuses frequencies outside 245-15400 MHz in evaluation mode",
    }},
    {"2021-05-08", "14.0.1", {
        "Fixed: \"Bandwidth zero value is not allowed\" also for bandwidths below 1 Hz",
        "Fixed: evaluation bandwidth lost when switching back to pulsar mode",
        "Fixed: noise floor in evaluation mode computed with the integration bandwidth",
    }},
    {"2021-03-27", "14.0.0", {
        "System evaluation mode: the receiving chain as a block diagram with eight sliders",
        "Sliders for sky and spillover temperature, LNA noise figure and gain, line losses,\n"
            "receiver noise figure and bandwidth",
        "G/T ratio and noise floor",
        "\"Load initial settings\" and \"Reset to initial values\"",
        "The mode is kept in the settings file",
    }},
    {"2020-12-19", "13.0.0", {
        "Tracking of FRB 20201124A",
        "\"Select object  to track\": one object followed in a small tracking window",
        "The tracking window shows the object's name, azimuth and elevation",
        "Tracking of the selected pulsar starts when it is chosen in the list",
    }},
    {"2020-08-29", "12.1.0", {
        "Sorting window: the pulsar list by name, position, DM, W50, flux densities, period,\n"
            "distance, age or expected S/N",
        "\"Show all PSR List\": every pulsar of the current band in one table",
        "The sort button always names the current order",
        "The list is ordered by expected S/N at the first calculation",
    }},
    {"2020-05-23", "12.0.0", {
        "Tracking of the magnetar SGR 1935+2154",
        "Virgo A and 3C273 added to the noise sources",
        "Y-factor of Virgo A and 3C273",
        "The noise sources window lists the new objects",
    }},
    {"2020-02-08", "11.0.0", {
        "\"Check ATNF Catalogue version\" compares the local catalogue with the online one",
        "Download of the new catalogue through the catalogue's query form",
        "The previous catalogue is kept as ATNF plus its version plus .csv",
        "A missing ATNF.csv is reported at start-up; the catalogue check stays available",
    }},
    {"2019-10-19", "10.1.0", {
        "Moon Y-factor from a model of the lunar surface temperature by age and wavelength",
        "Moon distance, echo Doppler shift and path degradation",
        "Moon age shown with two decimals",
        "Fixed: Sun Y-factor not refreshed after a change of the frequency",
    }},
    {"2019-07-13", "10.0.0", {
        "Detection notes for each object of the plan, stored in Sorvan_captured.txt",
        "Y-factor of the strong radio sources Cassiopeia A, Cygnus A, Taurus A and Sagittarius A",
        "Y-factor window opened from the Sun-noise window",
        "Source flux densities interpolated from measured spectra\n"
            "Thanks to the observers who sent their source measurements",
    }},
    {"2019-03-02", "9.0.0", {
        "Observation plan: where the Moon, the Sun, the radio sources and the pulsars of the band\n"
            "stand at each full hour of a day",
        "Radio horizon of twelve azimuth sectors, stored in Sorvan_horizon.txt",
        "Expected S/N of each pulsar in the plan",
        "Plans for the days ahead",
        "\"PLAN Observation\" enabled after the first calculation",
    }},
    {"2018-11-17", "8.0.1", {
        "Fixed: locator of a western longitude wrong on a field boundary",
        "Fixed: list of stored locations not refreshed after a reset",
        "Fixed: hemisphere letters of the longitude and latitude swapped in the settings file",
    }},
    {"2018-10-13", "8.0.0", {
        "Observer location as a Maidenhead (QRA) locator, in both directions",
        "Decimal degrees as a third notation",
        "Stored locations: name, position and locator kept in SorvanDB.txt",
        "\"SET Observation location\" opens the location window",
        "Positions converted between the three notations",
    }},
    {"2018-06-23", "7.1.0", {
        "Chart of the Sun-noise measurement history: measured, expected, delta and Sun flux",
        "Crosshair: the mouse over the chart shows the record under it",
        "The chart window can be enlarged and shrunk",
        "Five kinds of plot, each on a layer of its own",
    }},
    {"2018-03-10", "7.0.0", {
        "Sun-noise measurements: the measured Y-factor is saved with a comment",
        "Measurement database in a grid; rows can be deleted one at a time or all at once",
        "Export of the measurements to a CSV file named after today's date",
        "A measured value above the expected one is refused",
        "Each record keeps date, frequency, flux, expected and measured values",
    }},
    {"2017-11-25", "6.0.0", {
        "Sun noise: daily solar flux of the NOAA Radio Solar Telescope Network, fetched by FTP",
        "Solar flux at the observing frequency interpolated with a cubic spline",
        "Expected Sun Y-factor from the effective aperture and the system temperature",
        "Yesterday's flux list when today's is not complete yet",
        "The station with the fewest missing readings is chosen automatically",
    }},
    {"2017-07-22", "5.0.1", {
        "Fixed: MDS used the sensitivity constant in the \"Other antenna\" layout",
        "Fixed: far-field distances of 1000 m and more now shown in Km",
        "Fixed: noise temperatures of LNA and receiver rounded to whole kelvins",
    }},
    {"2017-06-17", "5.0.0", {
        "Line losses before and after the LNA in the noise cascade",
        "System noise figure, derived from the system noise temperature",
        "Sky, spillover and atmosphere temperatures as entries",
        "Sky-noise diagram behind the 'i' of T sky",
        "'i' windows for spillover, atmosphere and Ks",
    }},
    {"2017-02-04", "4.1.0", {
        "New window \"Culminations\": the next 30 culminations of the Moon, the Sun, a radio\n"
            "source or the selected pulsar",
        "UTC and local time in every table",
        "Faster one-month tables",
    }},
    {"2016-10-29", "4.0.0", {
        "Pulsar tracking tables for the next 24 hours and for one month",
        "Visibility tables: only the instants at which the pulsar is above the horizon",
        "\"Hide main screen\" in the table window",
        "The tables note when daylight-saving time applies",
        "Tables list date, UTC and local time, azimuth and elevation",
    }},
    {"2016-06-11", "3.0.1", {
        "Fixed: azimuths one hour late while daylight-saving time is in force",
        "Fixed: pulsar list not cleared after a change of the frequency",
        "Fixed: Moon age wrong in January and February",
    }},
    {"2016-05-21", "3.0.0", {
        "New window \"Noise sources tracking\": Moon, Sun, Cygnus A, Taurus A, Cassiopeia A and\n"
            "Sagittarius A, azimuth and elevation once a second",
        "Moon age and Julian day on the main window",
        "\"RESET Settings and EXIT\" deletes the settings after confirmation",
        "Tracking goes on while the other windows are open",
    }},
    {"2016-01-16", "2.1.0", {
        "Two antenna layouts: \"Dish antenna\" and \"Other antenna\" (gain in dBi)",
        "Beam width (HPBW) and far-field distance of the dish",
        "Sensitivity constant Ks as an entry",
        "Every entry is checked as it changes: \"ERROR: Please use . as decimal separator\"",
        "Dish area among the results",
    }},
    {"2015-10-03", "2.0.0", {
        "Observer location in degrees, minutes and seconds",
        "UTC and local clock with the time-zone state",
        "Azimuth and elevation of the selected pulsar, refreshed once a second",
        "\"Above horizon\" lists only the pulsars above the horizon now",
        "Observer location kept in the settings file",
    }},
    {"2015-05-30", "1.1.0", {
        "S/N threshold choice: > 6, > 8, > 10, > 15, > 30",
        "Choosing a pulsar in the list shows its period, DM, W50 and flux densities",
        "Station defaults kept in the settings file SorvanDB.txt",
        "'i' buttons with the formulas of gain, aperture, MDS and system temperature",
        "Number of pulsars of each band shown under the catalogue version",
    }, TClosing::EmptyRow},
    {"2015-03-14", "1.0.0", {
        "First public release",
        "Reads the ATNF pulsar catalogue from the file ATNF.csv",
        "Entries: dish diameter and efficiency, LNA noise figure and gain, receiver noise figure",
        "Antenna gain, effective aperture, system noise temperature and minimum detectable signal",
        "Lists the pulsars detectable at 400 and 1400 MHz with their expected S/N",
        "Catalogue version shown on the main window",
    }, TClosing::EmptyRow},
};
// clang-format on

const QString NoDate(12, QLatin1Char(' '));

} // namespace

TForm12::TForm12(QWidget* parent) : TForm(parent) {
    setupUi(this);
    ListView1->ClearColumns();
    ListView1->ClearItems();
    ListView1->AddColumn(QStringLiteral("Date           "), 110);
    ListView1->AddColumn(QStringLiteral("Change"), 645, taLeftJustify);
    for (const TRelease& release : ReleaseHistory) {
        const QString date = QString::fromLatin1(release.Date);
        ListView1->AddItem(date, {QString::fromLatin1(release.Number)});
        for (const char* change : release.Changes) {
            const QStringList lines = QString::fromUtf8(change).split(QLatin1Char('\n'));
            ListView1->AddItem(date, {lines.front()});
            for (qsizetype i = 1; i < lines.size(); ++i)
                ListView1->AddItem(NoDate, {lines[i]});
        }
        if (release.Closing == TClosing::Separator)
            ListView1->AddItem(NoDate, {QString()});
        else
            ListView1->AddItem(QString(), {QString()});
    }
    Repaint();
}

QString CurrentReleaseNumber() {
    return QString::fromLatin1(ReleaseHistory[0].Number);
}

QString CurrentReleaseDate() {
    return QString::fromLatin1(ReleaseHistory[0].Date);
}
