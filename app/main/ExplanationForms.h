#pragma once
// Creation of the explanation windows (TForm5 ... TForm58) and of the release-history window
// (TForm12), for the program's entry, which creates every window once, in the program's
// order.
//
//     application.CreateForm(Form1);
//     ...
//     CreateExplanationForm(application, 5);   // Form5, "Ks Sensitivity constant"
//     CreateExplanationForm(application, 6);   // Form6, "T Sky"
//
// CreateExplanationForm(app, n) creates window n with app.CreateForm, so the application object
// owns it, and sets its global pointer FormN. The numbers are 5, 6, 7, 8, 11, 12 (the release
// history), 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 46, 48, 49, 50, 51, 55 and 58;
// any other number raises std::invalid_argument and creates nothing. Each window is created
// hidden; the main window's buttons show it.

class TApplication;

void CreateExplanationForm(TApplication& app, int number);
