// The culminations window.

#include "CulminationsWindow.h"

#include "Culminations.h"
#include "MainWindow.h"

#include <functional>

TForm34* Form34 = nullptr;

TForm34::TForm34(QWidget* parent) : TForm(parent) {
    setupUi(this);
    MainScreen.Bind(Button9, Button8);

    const TSkyClock clock = ReadSkyClock();
    ZoneState = clock.ZoneState;
    Edit1->SetText(DaylightStartText(clock.Zone));
    Edit2->SetText(DaylightEndText(clock.Zone));
    Edit3->SetText(ZoneBiasText(clock.Zone));
    const QString name = CulminationZoneNameText(clock.ZoneState, clock.Zone);
    if (!name.isEmpty()) {
        Edit5->SetText(name);
        Label1->SetCaption(CulminationDaylightNote(clock.ZoneState));
    }

    Button1->OnClick = std::bind_front(&TForm34::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm34::Button2Click, this);
    Button3->OnClick = std::bind_front(&TForm34::Button3Click, this);
    Button4->OnClick = std::bind_front(&TForm34::Button4Click, this);
    Button5->OnClick = std::bind_front(&TForm34::Button5Click, this);
    Button6->OnClick = std::bind_front(&TForm34::Button6Click, this);
    Button7->OnClick = std::bind_front(&TForm34::Button7Click, this);
    Button10->OnClick = std::bind_front(&TForm34::Button10Click, this);
    Button8->OnClick = std::bind_front(&TForm34::Button8Click, this);
    Button9->OnClick = std::bind_front(&TForm34::Button9Click, this);
    OnClose = std::bind_front(&TForm34::FormClose, this);
}

void TForm34::ShowSelectedPulsar(const QString& Name) {
    Button7->SetCaption(Name);
}

void TForm34::Button1Click(QObject*) {
    ListCulminations(1);
}
void TForm34::Button2Click(QObject*) {
    ListCulminations(2);
}
void TForm34::Button3Click(QObject*) {
    ListCulminations(3);
}
void TForm34::Button4Click(QObject*) {
    ListCulminations(4);
}
void TForm34::Button5Click(QObject*) {
    ListCulminations(5);
}
void TForm34::Button6Click(QObject*) {
    ListCulminations(6);
}
void TForm34::Button7Click(QObject*) {
    ListCulminations(7);
}
void TForm34::Button10Click(QObject*) {
    ListCulminations(8);
}

void TForm34::Button8Click(QObject*) {
    Hide();
    if (::Form1)
        ::Form1->SetVisible(true);
}

void TForm34::Button9Click(QObject*) {
    MainScreen.Press();
}

void TForm34::FormClose(QObject*, TCloseAction&) {
    MainScreen.Release();
}

void TForm34::Open() {
    SetCaption(QStringLiteral("Next 30 culminations - THIS CAN TAKE SOME TIME !"));
    ListView1->ClearColumns();
    ListView1->ClearItems();
    Show();
}

namespace {
TSkyTarget CulminationTarget(int Code) {
    switch (Code) {
    case 1:
        return SkyObjects::Moon;
    case 2:
        return SkyObjects::Sun;
    case 3:
        return SkyObjects::CygnusA;
    case 4:
        return SkyObjects::TaurusA;
    case 5:
        return SkyObjects::CassiopeiaA;
    case 6:
        return SkyObjects::SagittariusA;
    case 7:
        return ::Form1 ? TSkyTarget::Fixed(::Form1->PulsarRA, ::Form1->PulsarDec) : TSkyTarget{};
    default:
        return SkyObjects::Source3C273;
    }
}
} // namespace

void TForm34::ListCulminations(int Code) {
    ListView1->ClearColumns();
    ListView1->ClearItems();
    for (const TTableColumn& column : CulminationColumns)
        ListView1->AddColumn(QLatin1String(column.Caption), column.Width, column.Alignment);
    if (!::Form1)
        return;

    const TCulminationList list = FindCulminations(
        CulminationTarget(Code), ::Form1->ObserverLatitude, ::Form1->ObserverLongitude,
        ReadSkyClock(), CulminationCount, [this](const TSkyRow& row) {
            const QStringList cells = CulminationCells(row);
            ListView1->AddItem(cells.front(), cells.mid(1));
            Repaint();
        });
    if (list.GaveUp) {
        ListView1->AddItem(QLatin1String(NoCulminationText));
        ListView1->topLevelItem(ListView1->ItemCount() - 1)->setFirstColumnSpanned(true);
    }
}
