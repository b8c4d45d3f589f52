// Creation of the windows that follow the main window.

#include "SorvanForms.h"

#include "CulminationsWindow.h"
#include "DriftScanPlannerWindow.h"
#include "ExplanationWindows.h"
#include "FormsApplication.h"
#include "LocationWindow.h"
#include "NoiseChartWindow.h"
#include "NoiseSourceTrackingWindow.h"
#include "ObjectSelectionWindow.h"
#include "ObservationPlanWindow.h"
#include "PulsarListWindow.h"
#include "SefdCalculatorWindow.h"
#include "SortingWindow.h"
#include "SourceYFactorWindow.h"
#include "SunNoiseWindow.h"
#include "TrackingPlannerWindow.h"
#include "TrackingTableWindow.h"
#include "TrackingWindow.h"
#include "UserSettingsWindow.h"

#include <initializer_list>

void CreateSecondaryForms(TApplication& Application) {
    const auto explanations = [&Application](std::initializer_list<int> numbers) {
        for (int number : numbers)
            CreateExplanationForm(Application, number);
    };
    Application.CreateForm(Form2);
    Application.CreateForm(Form4);
    explanations({5, 6, 7, 8, 11, 12}); // Form12: the release history
    Application.CreateForm(Form13);
    explanations({17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29});
    Application.CreateForm(Form30);
    Application.CreateForm(Form34);
    Application.CreateForm(Form35);
    Application.CreateForm(Form36);
    Application.CreateForm(Form38);
    Application.CreateForm(Form39);
    Application.CreateForm(Form40);
    Application.CreateForm(Form41);
    Application.CreateForm(Form42);
    explanations({46});
    Application.CreateForm(Form47);
    explanations({48, 49, 50, 51});
    Application.CreateForm(Form53);
    explanations({55});
    Application.CreateForm(Form57);
    explanations({58});
    Application.CreateForm(Form59);
}
