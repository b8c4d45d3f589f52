// The sample window: a layout whose widgets are promoted to the kit's controls, driven as a
// user would drive it, and its picture.

#include "SampleWindow.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QtTest/QTest>

namespace {
class TSampleWindowTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        App->CreateForm(Window);
    }
    void ShowOnScreen() {
        Window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
    }
    TSampleWindow* Window = nullptr;
};
} // namespace

TEST_F(TSampleWindowTest, LayoutMakesTheKitsControlsWithTheirNamesAndSettings) {
    const std::vector<std::pair<const char*, const char*>> promoted = {
        {"Button1", "TButton"},
        {"Edit4", "TEdit"},
        {"Label103", "TLabel"},
        {"ComboBox1", "TComboBox"},
        {"ListBox1", "TListBox"},
        {"ListView1", "TListView"},
        {"RadioButton3", "TRadioButton"},
        {"CheckBox1", "TCheckBox"},
        {"ScrollBar7", "TScrollBar"},
        {"Panel3", "TPanel"},
        {"Bevel1", "TBevel"},
        {"Image1", "TImage"},
        {"StringGrid1", "TStringGrid"},
        {"CalendarPicker1", "TDateTimePicker"}};
    for (const auto& [name, kitClass] : promoted) {
        const QWidget* control = Window->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_STREQ(control->metaObject()->className(), kitClass) << name;
    }
    EXPECT_EQ(Window->Label103->parentWidget(), Window->Panel3);
    EXPECT_EQ(Window->Caption(), "Station entries");
    EXPECT_EQ(Window->BorderStyle(), TForm::bsDialog);
    EXPECT_EQ(Window->Position(), TForm::poScreenCenter);
    EXPECT_EQ(Window->Edit39->MaxLength(), 9);
    EXPECT_EQ(Window->Edit39->Text(), "Enter note here");
    EXPECT_TRUE(Window->Edit6->NumbersOnly());
    EXPECT_EQ(Window->StringGrid1->ColCount(), 4);
    EXPECT_EQ(Window->StringGrid1->RowCount(), 30);
    EXPECT_EQ(Window->StringGrid1->DefaultRowHeight(), 20);
    EXPECT_EQ(Window->ListBox1->Hint(), "Click on location  to select");
    EXPECT_EQ(Window->Label4->Caption(), "Dish diameter"); // checking RadioButton3 ran its click
    EXPECT_EQ(Window->ComboBox1->Text(), "> 10");
    EXPECT_EQ(Window->Calculations, 0);
}

TEST_F(TSampleWindowTest, UserDrivesTheWindowThroughItsHandlers) {
    ShowOnScreen();
    TSampleWindow& w = *Window;

    // An entry that does not convert: the message at each such change, CALCULATE disabled.
    w.Edit4->selectAll();
    QTest::keyClicks(w.Edit4, "1420,5");
    EXPECT_EQ(Dialogs.Texts().count("ERROR: Please use . as decimal separator"), 2);
    EXPECT_FALSE(w.Button1->Enabled());
    QTest::keyClick(w.Edit4, Qt::Key_Backspace);
    QTest::keyClick(w.Edit4, Qt::Key_Backspace);
    EXPECT_TRUE(w.Button1->Enabled());

    QTest::mouseClick(w.Button1, Qt::LeftButton);
    EXPECT_EQ(w.Calculations, 1);
    EXPECT_EQ(w.Frequency, 1420);
    EXPECT_EQ(w.ListBox1->ItemCount(), 3);
    EXPECT_EQ(w.ListView1->SubItem(2, 0), "42.600");
    // Report columns: caption, width, and the alignment their cells are drawn with.
    EXPECT_EQ(w.ListView1->ColumnCaption(1), "S/N");
    EXPECT_EQ(w.ListView1->ColumnWidth(1), 60);
    EXPECT_EQ(w.ListView1->ColumnAlignment(1), taRightJustify);
    EXPECT_EQ(w.ListView1->topLevelItem(2)->textAlignment(1) & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(w.ListView1->topLevelItem(2)->textAlignment(0) & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(w.Label103->Caption(), "Calculated at 1420 MHz");

    QTest::mouseClick(w.ListBox1->viewport(), Qt::LeftButton, {},
                      w.ListBox1->visualItemRect(w.ListBox1->item(1)).center());
    EXPECT_EQ(w.ChosenLine, "B0950+08");

    // The threshold choice presses CALCULATE; so does each slider step, before and after.
    w.ComboBox1->setFocus();
    QTest::keyClick(w.ComboBox1, Qt::Key_End);
    EXPECT_EQ(w.Threshold, 30);
    EXPECT_EQ(w.Calculations, 2);
    w.ScrollBar7->setFocus();
    QTest::keyClick(w.ScrollBar7, Qt::Key_Right);
    EXPECT_EQ(w.Calculations, 4);
    EXPECT_EQ(w.Edit4->Text(), "1420.01");
    EXPECT_EQ(w.Frequency, 1420.01);

    // The digits-only key filter of the row entry.
    w.Edit6->setFocus();
    w.Edit6->setCursorPosition(1);
    QTest::keyClicks(w.Edit6, "2x");
    EXPECT_EQ(w.Edit6->Text(), "02");
    EXPECT_EQ(Dialogs.Last()->Text, "Please enter numerals only");

    // A click on the grid reports its cell.
    const QRect cell = w.StringGrid1->CellRect(1, 2);
    QTest::mouseClick(w.StringGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w.Label103->Caption(), "Cell 1, 2");

    // Switching the antenna layout as the user.
    QTest::mouseClick(w.RadioButton4, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(w.Label4->Caption(), "Antenna gain");
    EXPECT_EQ(w.Label22->Caption(), "dBi");

    // A tick of the window's timer.
    w.Timer1->SetInterval(5);
    QTRY_VERIFY_WITH_TIMEOUT(w.TimerTicks > 0, 5000);
    w.Timer1->SetInterval(0);

    // EXIT closes the main window and ends the process with exit code 0.
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    EXPECT_EQ(Dialogs.ExitCode(), 0);
    EXPECT_EQ(App->HaltCode(), 0);
    EXPECT_TRUE(App->Terminated());
}

TEST_F(TSampleWindowTest, WindowRendersOffscreenWithTextAndPictures) {
    // A picture with a formula-like text, as the explanation windows show.
    QImage formula(140, 120, QImage::Format_RGB32);
    formula.fill(Qt::white);
    {
        QPainter painter(&formula);
        painter.drawText(formula.rect(), Qt::AlignCenter, "Ae = G \u03BB\u00B2 / 4\u03C0");
    }
    ASSERT_TRUE(formula.save(WorkFile("formula.jpg"), "JPEG"));
    ASSERT_TRUE(formula.save(WorkFile("formula.png"), "PNG"));
    EXPECT_TRUE(Window->Image1->LoadFromFile(WorkFile("formula.png")));
    EXPECT_TRUE(Window->Image1->LoadFromFile(WorkFile("formula.jpg")));
    EXPECT_EQ(Window->Image1->Picture().size(), QSize(140, 120));
    EXPECT_FALSE(Window->Image1->LoadFromFile(WorkFile("missing.jpg")));

    Window->Button1->Click();
    Window->StringGrid1->SetRow(2);
    const QString file = Grab(Window, "SampleWindow");
    const QImage shot(file);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(640, 420) * shot.devicePixelRatio());
    // Text was drawn: the caption area of CALCULATE holds dark pixels on the button face.
    const QRect caption = Window->Button1->geometry().adjusted(30, 8, -30, -8);
    int dark = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);
}
