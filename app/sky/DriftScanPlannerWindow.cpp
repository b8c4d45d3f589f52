// The drift-scan planner window.

#include "DriftScanPlannerWindow.h"

#include "FormsGrid.h"
#include "ObservationPlanWindow.h"

#include <algorithm>
#include <functional>

TForm40* Form40 = nullptr;

TForm40::TForm40(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Button2->SetCaption(QStringLiteral("Hide main screen"));
    MainScreen.Bind(Button2, Button1);
    Button1->OnClick = std::bind_front(&TForm40::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm40::Button2Click, this);
    OnClose = std::bind_front(&TForm40::FormClose, this);
}

void TForm40::ShowDriftScan(const TObserver& Observer) {
    Show();
    TStringGrid& grid = *StringGrid1;
    PrepareDriftScanGrid(grid);
    for (int column = 1; column <= static_cast<int>(DriftScanMinutes.size()); ++column) {
        for (int code = 1; code <= PlanObjectCount; ++code) {
            const TPlanObject& object = PlanObjects[static_cast<std::size_t>(code - 1)];
            FillDriftScanCell(grid, Observer, code, object.Target, QString::fromLatin1(object.Name),
                              DriftScanMinutes[static_cast<std::size_t>(column - 1)], column);
        }
    }
    // Every name, header and position shows whole in the grid's font.
    for (int column = 0; column < grid.ColCount(); ++column)
        grid.SetColWidths(column, std::max(grid.DefaultColWidth(), grid.ColTextWidth(column)));
}

void TForm40::Button1Click(QObject*) {
    Hide();
}

void TForm40::Button2Click(QObject*) {
    MainScreen.Press();
}

void TForm40::FormClose(QObject*, TCloseAction&) {
    MainScreen.Release();
}
