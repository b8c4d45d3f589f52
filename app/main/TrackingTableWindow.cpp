// The tracking-table window.

#include "TrackingTableWindow.h"

#include "FormsEvents.h"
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
    FFillTimer = new QTimer(this);
    FFillTimer->setInterval(0); // the next slice once the loop has handled what waits
    connect(FFillTimer, &QTimer::timeout, this, [this] { RunGuarded([this] { FillSlice(); }); });
    Button1->OnClick = std::bind_front(&TForm13::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm13::Button2Click, this);
    OnClose = std::bind_front(&TForm13::FormClose, this);
}

TForm13::~TForm13() {
    StopFilling();
}

void TForm13::StartTable(const QString& Title, const QString& Caption,
                         std::span<const TTableColumn> Columns, const QString& DaylightNote) {
    StopFilling();
    Label1->SetCaption(Title);
    SetCaption(Caption);
    Label2->SetCaption(DaylightNote);
    ListView1->ClearColumns();
    ListView1->ClearItems();
    Show();
    for (const TTableColumn& column : Columns)
        ListView1->AddColumn(QLatin1String(column.Caption), column.Width, column.Alignment);
}

void TForm13::AddRow(const QStringList& Cells) {
    ListView1->AddItem(Cells.front(), Cells.mid(1));
}

void TForm13::FillInSlices(std::function<bool()> Step) {
    StopFilling();
    FFill = std::make_shared<std::function<bool()>>(std::move(Step));
    FCursorBeforeFill = Screen()->Cursor();
    Screen()->SetCursor(crAppStart);
    FFillTimer->start();
}

void TForm13::FillSlice() {
    // Held for the slice: a step that ends the fill does not destroy the step it runs in.
    const std::shared_ptr<std::function<bool()>> fill = FFill;
    if (!fill)
        return;
    const auto until = std::chrono::steady_clock::now() + FillSliceTime;
    bool more = true;
    try {
        for (int step = 0; more && step < FillSliceSteps; ++step) {
            more = (*fill)();
            if (FFill != fill || std::chrono::steady_clock::now() >= until)
                break;
        }
    } catch (...) {
        // The table ends where it failed; the guard shows why.
        if (FFill == fill)
            StopFilling();
        throw;
    }
    if (!more && FFill == fill)
        StopFilling();
}

void TForm13::StopFilling() {
    if (!FFill)
        return;
    FFillTimer->stop();
    FFill.reset();
    Screen()->SetCursor(FCursorBeforeFill);
}

void TForm13::setVisible(bool visible) {
    if (!visible)
        StopFilling();
    TForm::setVisible(visible);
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

// Closed from its frame while it keeps the main window hidden, the window would leave no window
// on the screen: it shows the main window again.
void TForm13::FormClose(QObject*, TCloseAction&) {
    if (!MainScreenShown)
        SetMainScreenShown(true);
}
