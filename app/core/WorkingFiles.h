#pragma once
// Names of the files the program keeps in its working folder, and the fixed lines of the
// settings file.

inline constexpr char PulsarCatalogueFile[] = "ATNF.csv";
inline constexpr char SettingsFile[] = "SorvanDB.txt";
inline constexpr char NoiseMeasurementFile[] = "NoiseMeasurements.txt";
inline constexpr char OldNoiseMeasurementFile[] = "NoiseMeasurents.txt";
inline constexpr char SettingsHeader[] = "SORVAN DEFAULTS 7 : ";
inline constexpr char SettingsLocationsLine[] = "SORVAN LOCATIONS :";
inline constexpr char SunFluxFile[] = "SunFlowNoaa.txt";
// The user manual that "Help" opens.
inline constexpr char UserManualFile[] = "SorvanManual.pdf";
// A downloaded solar flux list while it is checked, before it takes SunFluxFile's place.
inline constexpr char SunFluxDownloadFile[] = "SunFlowNoaa.txt.download";
// The radio horizon (25 lines) and the detection notes of the observation plan.
inline constexpr char HorizonFile[] = "Sorvan_horizon.txt";
inline constexpr char DetectionNotesFile[] = "Sorvan_captured.txt";
// The Sun-noise database before the last record deletion, and the new database while a
// deletion writes it.
inline constexpr char PreviousNoiseMeasurementFile[] = "OLD_NoiseMeasurements.txt";
inline constexpr char NoiseTransientFile[] = "temp.txt";
