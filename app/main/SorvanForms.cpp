// Creation of the windows that follow the main window.

#include "SorvanForms.h"

#include "FormsApplication.h"
#include "Unit13.h"
#include "Unit2.h"
#include "Unit30.h"
#include "Unit34.h"
#include "Unit35.h"
#include "Unit36.h"
#include "Unit39.h"
#include "Unit42.h"
#include "Unit47.h"
#include "Unit59.h"

void CreateSecondaryForms(TApplication& Application) {
    Application.CreateForm(Form2);
    // To come here, with their windows: Form4 (observer location), the explanation windows
    // Form5 to Form8 and Form11, and Form12 (release history).
    Application.CreateForm(Form13);
    // To come here: the explanation windows Form17 to Form21 and Form23 to Form29.
    Application.CreateForm(Form30);
    Application.CreateForm(Form34);
    Application.CreateForm(Form35);
    Application.CreateForm(Form36);
    // To come here: Form38 (observation plan).
    Application.CreateForm(Form39);
    // To come here: Form40 and Form41 (drift-scan and tracking planners).
    Application.CreateForm(Form42);
    // To come here: Form46 (explanation).
    Application.CreateForm(Form47);
    // To come here: the explanation windows Form48 to Form51, Form53 (noise-measurement
    // chart), Form55 (explanation), Form57 (parameter sets), Form58 (explanation).
    Application.CreateForm(Form59);
}
