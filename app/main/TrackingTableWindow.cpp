// The tracking-table window.

#include "TrackingTableWindow.h"

#include "MainWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>

TForm13* Form13 = nullptr;

TForm13::TForm13(QWidget* parent) : TForm(parent) {
    setupUi(this);
    // At the top left corner of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
    Button1->OnClick = std::bind_front(&TForm13::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm13::Button2Click, this);
    OnClose = std::bind_front(&TForm13::FormClose, this);
}

void TForm13::StartTable(const QString& Title, const QString& Caption,
                         std::span<const TTableColumn> Columns) {
    Label1->SetCaption(Title);
    SetCaption(Caption);
    ListView1->ClearColumns();
    ListView1->ClearItems();
    Show();
    for (const TTableColumn& column : Columns)
        ListView1->AddColumn(QLatin1String(column.Caption), column.Width, column.Alignment);
}

void TForm13::AddRow(const QStringList& Cells) {
    ListView1->AddItem(Cells.front(), Cells.mid(1));
}

void TForm13::ShowDaylightNote(const QString& Note) {
    Label2->SetCaption(Note);
}

void TForm13::Button1Click(QObject*) {
    Hide();
    if (::Form1)
        ::Form1->SetVisible(true);
}

void TForm13::Button2Click(QObject*) {
    SetMainScreenShown(!MainScreenShown);
}

void TForm13::SetMainScreenShown(bool Shown) {
    if (::Form1)
        ::Form1->SetVisible(Shown);
    Button2->SetCaption(Shown ? QStringLiteral("Hide main screen")
                              : QStringLiteral("Show main screen"));
    Button1->SetEnabled(Shown);
    MainScreenShown = Shown;
}

// Closed from its frame while it keeps the main window hidden, the window would leave no
// window on the screen: it shows the main window again.
void TForm13::FormClose(QObject*, TCloseAction&) {
    if (!MainScreenShown)
        SetMainScreenShown(true);
}
