// Windows: placement, the dialog border, client size, scaling, closing, showing, painting, and
// the controls' own Enabled and Visible settings.

#include "FormsApplication.h"
#include "FormsControls.h"
#include "FormsForm.h"
#include "FormsGrid.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QScreen>
#include <QtTest/QTest>

namespace {
QPoint CentredIn(const QRect& area, const QWidget* window) {
    const QSize frame = window->frameGeometry().size();
    return QPoint(area.x() + (area.width() - frame.width()) / 2,
                  area.y() + (area.height() - frame.height()) / 2);
}

struct TPaintCounter : TForm {
    int Paints = 0;
    void paintEvent(QPaintEvent* event) override {
        ++Paints;
        TForm::paintEvent(event);
    }
};

// Counts the paint events of a control.
struct TControlPaints : QObject {
    explicit TControlPaints(QWidget* control) { control->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
    int Paints = 0;
};
} // namespace

TEST_F(TWindowTest, PositionPlacesAWindowOnItsFirstShowing) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The application clears the pointers CreateForm set when it destroys the windows, after
    // the test's body: they must outlive the body.
    static TForm* main;
    static TForm* centred;
    static TForm* designed;
    static TForm* topLeft;
    App->CreateForm(main);
    App->CreateForm(centred);
    App->CreateForm(designed);
    App->CreateForm(topLeft);

    main->SetClientSize(500, 300);
    main->SetPosition(TForm::poScreenCenter);
    main->Show();
    EXPECT_EQ(main->frameGeometry().topLeft(), CentredIn(screen, main));

    main->SetLeft(40); // moved after its first showing
    centred->SetClientSize(200, 100);
    centred->SetPosition(TForm::poMainFormCenter);
    centred->SetVisible(true);
    EXPECT_EQ(centred->frameGeometry().topLeft(), CentredIn(main->frameGeometry(), centred));

    designed->SetLeft(0);
    designed->SetTop(0);
    designed->Show();
    EXPECT_EQ(QPoint(designed->Left(), designed->Top()), QPoint(0, 0));
    // A designed window never moved asks for its place (0, 0) rather than leaving it to the
    // window manager.
    topLeft->Show();
    EXPECT_TRUE(topLeft->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(QPoint(topLeft->Left(), topLeft->Top()), QPoint(0, 0));

    // Shown again, a window stays where it was.
    main->Hide();
    main->Show();
    EXPECT_EQ(main->Left(), 40);
}

// A window centred on the main window opens inside the available area of the screen: moved as
// little as it takes, and with its top left corner on the screen when it is larger than the
// screen.
TEST_F(TWindowTest, AWindowCentredOnTheMainWindowOpensOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    static TForm* main;
    App->CreateForm(main);
    main->SetClientSize(300, 200);
    main->Show();
    // Where the window's frame stands on each axis: at the start of the screen's area, at its
    // end, or centred on the main window.
    enum TPlace { Start, End, Centred };
    const struct {
        const char* Why;
        QPoint Main; // the main window's top left corner in the screen's area
        QSize Client;
        TPlace X, Y;
    } cases[] = {
        {"at the left edge, low: pulled right and up",
         {0, screen.height() - 230},
         {500, 350},
         Start,
         End},
        {"at the top right corner: pulled left and down",
         {screen.width() - 300, 0},
         {500, 350},
         End,
         Start},
        {"in the middle: centred on it", {250, 200}, {200, 100}, Centred, Centred},
        {"larger than the screen: at its top left corner",
         {100, 100},
         {2 * screen.width(), 2 * screen.height()},
         Start,
         Start},
    };
    static TForm* windows[std::size(cases)]; // outlive the body, as `main`
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.Why);
        main->move(screen.topLeft() + c.Main);
        App->CreateForm(windows[k]);
        TForm* window = windows[k];
        window->SetClientSize(c.Client.width(), c.Client.height());
        window->SetPosition(TForm::poMainFormCenter);
        window->Show();
        const QRect frame = window->frameGeometry();
        const QPoint centred = CentredIn(main->frameGeometry(), window);
        const auto expected = [](TPlace place, int start, int end, int length, int centre) {
            return place == Start ? start : place == End ? end + 1 - length : centre;
        };
        EXPECT_EQ(frame.left(),
                  expected(c.X, screen.left(), screen.right(), frame.width(), centred.x()));
        EXPECT_EQ(frame.top(),
                  expected(c.Y, screen.top(), screen.bottom(), frame.height(), centred.y()));
        if (frame.width() <= screen.width()) {
            EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
        }
        window->Hide();
    }
}

// A window centred on the screen and larger than its available area keeps its top left corner
// in it, on the axis where it is larger; a window that fits is centred.
TEST_F(TWindowTest, AWindowCentredOnTheScreenKeepsItsTopLeftCornerOnIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* Why;
        QSize Client;
        bool AtLeft, AtTop;
    } cases[] = {
        {"fits: centred", {300, 200}, false, false},
        {"wider: at the left edge", {screen.width() + 127, 200}, true, false},
        {"taller: at the top edge", {300, screen.height() + 92}, false, true},
    };
    static TForm* windows[std::size(cases)]; // outlive the body (the application clears them)
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.Why);
        App->CreateForm(windows[k]);
        TForm* window = windows[k];
        window->SetClientSize(c.Client.width(), c.Client.height());
        window->SetPosition(TForm::poScreenCenter);
        window->Show();
        const QPoint centred = CentredIn(screen, window);
        EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(c.AtLeft ? screen.left() : centred.x(),
                                                            c.AtTop ? screen.top() : centred.y()));
    }
}

// ScaledFitsScreen tells whether the size ScaleBy makes fits the screen, to the pixel, also
// from a scaled window (whose sizes are scaled from those of scale 1); MoveOntoScreen moves a
// window as little as it takes onto the screen, or one larger than the screen to its top left.
TEST_F(TWindowTest, AScaledWindowFitsTheScreenToThePixel) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int fitting = screen.width() * 9 / 16; // about (3/4)^2 of the screen's width
    for (int width = fitting - 4; width <= fitting + 4; ++width) {
        SCOPED_TRACE(width);
        TForm window;
        window.SetClientSize(width, 100);
        window.Show();
        window.ScaleBy(4, 3);
        const bool fits = window.ScaledFitsScreen(4, 3);
        window.ScaleBy(4, 3);
        EXPECT_EQ(fits, window.frameGeometry().width() <= screen.width())
            << window.frameGeometry().width();
        EXPECT_TRUE(window.ScaledFitsScreen(3, 4));
    }

    TForm window;
    window.SetClientSize(200, 100);
    window.Show();
    window.move(screen.right() - 50, screen.top() + 10);
    window.MoveOntoScreen();
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint(screen.right() + 1 - window.frameGeometry().width(), screen.top() + 10));
    window.SetClientSize(screen.width() + 1, 100);
    window.move(screen.left() + 100, screen.top() + 20);
    window.MoveOntoScreen();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(screen.left(), screen.top() + 20));
}

TEST_F(TWindowTest, DialogBorderFixesTheClientSize) {
    TForm window;
    window.SetBorderStyle(TForm::bsDialog);
    window.SetClientSize(1151, 608);
    window.Show();
    window.resize(400, 300); // as a user dragging the frame
    EXPECT_EQ(QSize(window.ClientWidth(), window.ClientHeight()), QSize(1151, 608));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // Width counts the frame, as the original's did.
    const int frame = window.Width() - window.ClientWidth();
    window.SetWidth(1157);
    EXPECT_EQ(window.Width(), 1157);
    EXPECT_EQ(window.ClientWidth(), 1157 - frame);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

TEST_F(TWindowTest, ScaleByScalesControlsAndFontsAndScalesBackExactly) {
    TForm window;
    window.SetClientSize(301, 203);
    QFont windowFont = window.font();
    windowFont.setPointSizeF(9);
    window.setFont(windowFont);
    auto* label = new TLabel(&window);
    label->SetBounds(7, 11, 97, 21);
    label->SetFontBold(true);
    auto* panel = new TPanel(&window);
    panel->SetBounds(111, 13, 151, 101);
    auto* inner = new TEdit(panel);
    inner->SetBounds(5, 9, 71, 23);
    QFont innerFont = inner->font();
    innerFont.setPixelSize(13);
    inner->setFont(innerFont);
    auto* grid = new TStringGrid(&window);
    grid->SetBounds(3, 120, 199, 77);

    const std::vector<QWidget*> controls = {label, panel, inner, grid};
    std::vector<QRect> layout;
    for (QWidget* control : controls)
        layout.push_back(control->geometry());

    window.ScaleBy(3, 2);
    EXPECT_EQ(QSize(window.ClientWidth(), window.ClientHeight()), QSize(452, 305)); // 451.5, 304.5
    EXPECT_EQ(label->geometry(), QRect(11, 17, 146, 32)); // 10.5, 16.5, 145.5, 31.5
    EXPECT_EQ(inner->geometry(), QRect(8, 14, 107, 35));
    EXPECT_DOUBLE_EQ(window.font().pointSizeF(), 13.5);
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 13.5);
    EXPECT_TRUE(label->FontBold());
    EXPECT_EQ(inner->font().pixelSize(), 20); // 19.5 rounds up

    window.ScaleBy(5, 7);
    window.ScaleBy(14, 15); // back to 1 : 1 over three steps
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->geometry(), layout[i]) << i;
    EXPECT_EQ(QSize(window.ClientWidth(), window.ClientHeight()), QSize(301, 203));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9);
    EXPECT_EQ(inner->font().pixelSize(), 13);

    // A control that code moved while scaled starts from where it was put.
    window.ScaleBy(2, 1);
    label->SetBounds(50, 50, 100, 20);
    window.ScaleBy(1, 2);
    EXPECT_EQ(label->geometry(), QRect(25, 25, 50, 10));
}

TEST_F(TWindowTest, CloseHidesAWindowUnlessOnCloseKeepsIt) {
    static TForm* main; // outlives the body, as above
    static TForm* other;
    App->CreateForm(main);
    App->CreateForm(other);
    other->Show();
    int closings = 0;
    TForm::TCloseAction action = TForm::caNone;
    other->OnClose = [&](QObject* sender, TForm::TCloseAction& a) {
        EXPECT_EQ(sender, other);
        ++closings;
        a = action;
    };
    other->Close();
    EXPECT_TRUE(other->Visible());
    action = TForm::caHide;
    other->close(); // from the frame
    EXPECT_FALSE(other->Visible());
    EXPECT_EQ(closings, 2);
    EXPECT_FALSE(App->Terminated());

    main->Close();
    EXPECT_TRUE(App->Terminated());
}

TEST_F(TWindowTest, EnabledAndVisibleAreTheControlsOwnSettings) {
    TForm window;
    auto* panel = new TPanel(&window);
    auto* edit = new TEdit(panel);
    EXPECT_TRUE(edit->Visible()); // on a window never shown
    EXPECT_FALSE(window.Visible());
    edit->Hide();
    EXPECT_FALSE(edit->Visible());
    edit->Show();
    panel->Hide();
    EXPECT_TRUE(edit->Visible());
    EXPECT_FALSE(edit->isVisible());

    panel->SetEnabled(false);
    EXPECT_TRUE(edit->Enabled());
    EXPECT_FALSE(edit->isEnabled());
    edit->SetEnabled(false);
    panel->SetEnabled(true);
    EXPECT_FALSE(edit->Enabled());
    edit->SetHint("Click on location  to select");
    EXPECT_EQ(edit->toolTip(), "Click on location  to select");
}

TEST_F(TWindowTest, RepaintPaintsInsideALongHandler) {
    TPaintCounter window;
    window.SetClientSize(200, 100);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    const int before = window.Paints;
    for (int row = 0; row < 3; ++row)
        window.Repaint(); // no event loop runs in between
    EXPECT_EQ(window.Paints, before + 3);
}

// RepaintChanged paints the window's surface and the controls that changed, not the others.
TEST_F(TWindowTest, RepaintChangedPaintsWhatChangedInsideALongHandler) {
    TPaintCounter window;
    window.SetClientSize(200, 100);
    auto* label = new TLabel(&window);
    label->setGeometry(10, 10, 80, 20);
    auto* edit = new TEdit(&window);
    edit->setGeometry(10, 40, 80, 24);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Repaint();
    const TControlPaints labelPaints(label);
    const TControlPaints editPaints(edit);
    const int before = window.Paints;

    label->SetCaption("row 1"); // no event loop runs in between
    window.RepaintChanged();
    window.RepaintChanged();
    EXPECT_EQ(window.Paints, before + 2);
    EXPECT_EQ(labelPaints.Paints, 1);
    EXPECT_EQ(editPaints.Paints, 0);
    window.Repaint();
    EXPECT_EQ(labelPaints.Paints, 2);
    EXPECT_EQ(editPaints.Paints, 1);
}
