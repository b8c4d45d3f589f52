// The event rules of the kit's controls (one row per rule), chains of presses from code, and
// handlers that throw.

#include "FormsControls.h"
#include "FormsForm.h"
#include "RtlExceptions.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <stdexcept>

namespace {
// A shown window with one control of each kind and a counter per event.
struct TEventBench {
    TForm Window;
    TButton* Button = new TButton(&Window);
    TEdit* Edit = new TEdit(&Window);
    TComboBox* Combo = new TComboBox(&Window);
    TScrollBar* Slider = new TScrollBar(&Window);
    TRadioButton* Radio1 = new TRadioButton(&Window);
    TRadioButton* Radio2 = new TRadioButton(&Window);
    TListBox* List = new TListBox(&Window);
    TCheckBox* Check = new TCheckBox(&Window);
    TMemo* Memo = new TMemo(&Window);
    TDateTimePicker* Picker = new TDateTimePicker(&Window);

    int ButtonClicks = 0;
    int EditChanges = 0;
    int ComboChanges = 0;
    int Scrolls = 0;
    int Radio1Clicks = 0;
    int ListClicks = 0;
    int CheckClicks = 0;
    int MemoChanges = 0;
    int PickerChanges = 0;

    TEventBench() {
        Window.SetClientSize(420, 300);
        Button->SetBounds(10, 10, 100, 30);
        Button->SetCaption("Press");
        Edit->SetBounds(120, 10, 100, 26);
        Edit->SetText("1420");
        Combo->SetBounds(230, 10, 100, 26);
        Combo->SetItems({"> 6", "> 8", "> 10"});
        Combo->SetItemIndex(2);
        Slider->SetBounds(10, 50, 200, 18);
        Slider->SetMax(200);
        Radio1->SetBounds(10, 80, 120, 24);
        Radio1->SetCaption("Dish antenna");
        Radio2->SetBounds(140, 80, 120, 24);
        Radio2->SetCaption("Other antenna");
        Radio2->SetChecked(true);
        List->SetBounds(10, 110, 150, 100);
        for (const char* line : {"B0329+54", "B0950+08", "B1933+16"})
            List->AddItem(line);
        Check->SetBounds(170, 110, 150, 24);
        Check->SetCaption("Above horizon");
        Memo->SetBounds(170, 140, 200, 60);
        Picker->SetBounds(10, 220, 150, 26);
        Picker->SetDate(QDate(2024, 3, 15));

        Button->OnClick = [this](QObject*) { ++ButtonClicks; };
        Edit->OnChange = [this](QObject*) { ++EditChanges; };
        Combo->OnChange = [this](QObject*) { ++ComboChanges; };
        Slider->OnScroll = [this](QObject*, TScrollCode, int&) { ++Scrolls; };
        Radio1->OnClick = [this](QObject*) { ++Radio1Clicks; };
        List->OnClick = [this](QObject*) { ++ListClicks; };
        Check->OnClick = [this](QObject*) { ++CheckClicks; };
        Memo->OnChange = [this](QObject*) { ++MemoChanges; };
        Picker->OnChange = [this](QObject*) { ++PickerChanges; };
    }

    void ShowOnScreen() {
        Window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    // The user chooses a date in the picker's calendar (Enter on the calendar's day table).
    void ChooseDate(const QDate& date) {
        QCalendarWidget* calendar = Picker->calendarWidget();
        calendar->setSelectedDate(date);
        QTest::keyClick(calendar->findChild<QAbstractItemView*>(), Qt::Key_Return);
    }
    void ClickListLine(int line) {
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                          List->visualItemRect(List->item(line)).center());
    }
};

struct TEventCase {
    const char* Rule;
    bool OnScreen; // the window is shown before the action
    std::function<void(TEventBench&)> Act;
    int TEventBench::*Counter;
    int Expected;
};

const TEventCase EventCases[] = {
    {"Click() from code runs OnClick of an enabled button", false,
     [](TEventBench& b) { b.Button->Click(); }, &TEventBench::ButtonClicks, 1},
    {"Click() from code runs OnClick of a disabled button", false,
     [](TEventBench& b) {
         b.Button->SetEnabled(false);
         b.Button->Click();
     },
     &TEventBench::ButtonClicks, 1},
    {"Click() from code runs OnClick of a hidden button of a window never shown", false,
     [](TEventBench& b) {
         b.Button->SetVisible(false);
         b.Button->Click();
     },
     &TEventBench::ButtonClicks, 1},
    {"a user click runs OnClick", true,
     [](TEventBench& b) { QTest::mouseClick(b.Button, Qt::LeftButton); },
     &TEventBench::ButtonClicks, 1},
    {"a user click on a disabled button runs nothing", true,
     [](TEventBench& b) {
         b.Button->SetEnabled(false);
         QTest::mouseClick(b.Button, Qt::LeftButton);
     },
     &TEventBench::ButtonClicks, 0},
    {"SetText with another text fires OnChange once", false,
     [](TEventBench& b) { b.Edit->SetText("1296"); }, &TEventBench::EditChanges, 1},
    {"SetText with the text already there fires nothing", false,
     [](TEventBench& b) { b.Edit->SetText("1420"); }, &TEventBench::EditChanges, 0},
    {"typing fires OnChange at every character", true,
     [](TEventBench& b) { QTest::keyClicks(b.Edit, ".5;"); }, &TEventBench::EditChanges, 3},
    {"ItemIndex of a drop-down from code fires nothing", false,
     [](TEventBench& b) { b.Combo->SetItemIndex(0); }, &TEventBench::ComboChanges, 0},
    {"the user choosing another drop-down entry fires OnChange", true,
     [](TEventBench& b) {
         b.Combo->setFocus();
         QTest::keyClick(b.Combo, Qt::Key_Up);
     },
     &TEventBench::ComboChanges, 1},
    {"the user choosing the drop-down entry already shown fires OnChange again", true,
     [](TEventBench& b) {
         b.Combo->showPopup();
         QTest::keyClick(b.Combo->view(), Qt::Key_Return);
     },
     &TEventBench::ComboChanges, 1},
    {"Position of a scroll bar from code fires nothing", false,
     [](TEventBench& b) { b.Slider->SetPosition(50); }, &TEventBench::Scrolls, 0},
    {"Max below the position from code fires nothing", false,
     [](TEventBench& b) {
         b.Slider->SetPosition(150);
         b.Slider->SetMax(100);
     },
     &TEventBench::Scrolls, 0},
    {"a user step of the scroll bar fires OnScroll once", true,
     [](TEventBench& b) {
         b.Slider->setFocus();
         QTest::keyClick(b.Slider, Qt::Key_Right);
     },
     &TEventBench::Scrolls, 1},
    {"checking an unchecked radio button from code fires OnClick", false,
     [](TEventBench& b) { b.Radio1->SetChecked(true); }, &TEventBench::Radio1Clicks, 1},
    {"checking a checked radio button from code fires nothing", false,
     [](TEventBench& b) {
         b.Radio1->SetChecked(true);
         b.Radio1->SetChecked(true);
     },
     &TEventBench::Radio1Clicks, 1},
    {"unchecking a radio button from code leaves the group unchecked and fires nothing", false,
     [](TEventBench& b) {
         b.Radio1->SetChecked(true);
         b.Radio1->SetChecked(false);
         EXPECT_FALSE(b.Radio1->Checked());
         EXPECT_FALSE(b.Radio2->Checked());
         b.Radio2->SetChecked(true); // the group still excludes
         EXPECT_FALSE(b.Radio1->Checked());
     },
     &TEventBench::Radio1Clicks, 1},
    {"checking the other radio button of the group fires nothing on this one", false,
     [](TEventBench& b) {
         b.Radio1->SetChecked(true);
         b.Radio2->SetChecked(true);
     },
     &TEventBench::Radio1Clicks, 1},
    {"the user clicking an unchecked radio button fires OnClick", true,
     [](TEventBench& b) { QTest::mouseClick(b.Radio1, Qt::LeftButton, {}, QPoint(8, 12)); },
     &TEventBench::Radio1Clicks, 1},
    {"the user clicking the checked radio button fires nothing more", true,
     [](TEventBench& b) {
         QTest::mouseClick(b.Radio1, Qt::LeftButton, {}, QPoint(8, 12));
         QTest::mouseClick(b.Radio1, Qt::LeftButton, {}, QPoint(8, 12));
     },
     &TEventBench::Radio1Clicks, 1},
    {"ItemIndex of a list box from code fires nothing", false,
     [](TEventBench& b) { b.List->SetItemIndex(1); }, &TEventBench::ListClicks, 0},
    {"the user clicking a list line fires OnClick", true,
     [](TEventBench& b) { b.ClickListLine(1); }, &TEventBench::ListClicks, 1},
    {"the user moving the list selection with a key fires OnClick", true,
     [](TEventBench& b) {
         b.List->SetItemIndex(0);
         b.List->setFocus();
         QTest::keyClick(b.List, Qt::Key_Down);
     },
     &TEventBench::ListClicks, 1},
    {"checking a check box from code fires OnClick", false,
     [](TEventBench& b) { b.Check->SetChecked(true); }, &TEventBench::CheckClicks, 1},
    {"the user clicking a check box fires OnClick", true,
     [](TEventBench& b) { QTest::mouseClick(b.Check, Qt::LeftButton, {}, QPoint(8, 12)); },
     &TEventBench::CheckClicks, 1},
    {"writing a memo fires OnChange only when its text changes", false,
     [](TEventBench& b) {
         b.Memo->SetText("note");
         b.Memo->SetText("note");
         b.Memo->AddLine("second");
     },
     &TEventBench::MemoChanges, 2},
    {"Date of a picker from code fires nothing", false,
     [](TEventBench& b) { b.Picker->SetDate(QDate(2024, 4, 1)); }, &TEventBench::PickerChanges, 0},
    {"the user choosing another date in the picker's calendar fires OnChange", true,
     [](TEventBench& b) { b.ChooseDate(QDate(2024, 4, 1)); }, &TEventBench::PickerChanges, 1},
    {"the user choosing the date the picker shows fires OnChange again", true,
     [](TEventBench& b) { b.ChooseDate(QDate(2024, 3, 15)); }, &TEventBench::PickerChanges, 1},
    {"typing, stepping keys and the wheel change no picker date and fire nothing", true,
     [](TEventBench& b) {
         b.Picker->setFocus();
         QTest::keyClicks(b.Picker, "2025");
         QTest::keyClick(b.Picker, Qt::Key_Up);
         QTest::keyClick(b.Picker, Qt::Key_Backspace);
         QWheelEvent wheel(QPointF(20, 10), b.Picker->mapToGlobal(QPointF(20, 10)), {}, {0, 120},
                           Qt::NoButton, {}, Qt::NoScrollPhase, false);
         QApplication::sendEvent(b.Picker, &wheel);
         EXPECT_EQ(b.Picker->Date(), QDate(2024, 3, 15));
         // The mouse still opens the calendar.
         QTest::mouseClick(b.Picker, Qt::LeftButton, {},
                           QPoint(b.Picker->width() - 6, b.Picker->height() / 2));
         EXPECT_TRUE(b.Picker->calendarWidget()->isVisible());
     },
     &TEventBench::PickerChanges, 0},
};
} // namespace

TEST_F(TWindowTest, EachControlKeepsTheOriginalEventRule) {
    for (const TEventCase& rule : EventCases) {
        SCOPED_TRACE(rule.Rule);
        TEventBench bench;
        if (rule.OnScreen)
            bench.ShowOnScreen();
        const int before = bench.*rule.Counter;
        rule.Act(bench);
        EXPECT_EQ(bench.*rule.Counter - before, rule.Expected);
    }
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(TWindowTest, DropDownFilledFromCodeShowsNoEntryUntilOneIsChosen) {
    TComboBox interval;
    for (const char* entry : {"Select interval", "1 minute", "5 minutes"})
        interval.AddItem(entry);
    EXPECT_EQ(interval.ItemIndex(), -1);
    EXPECT_EQ(interval.Text(), "");
    interval.SetItemIndex(0);
    interval.AddItem("10 minutes");
    EXPECT_EQ(interval.ItemIndex(), 0);
    interval.SetItems({"> 6", "> 8"});
    EXPECT_EQ(interval.ItemIndex(), -1);
    EXPECT_EQ(interval.Items(), QStringList({"> 6", "> 8"}));
}

TEST_F(TWindowTest, ScrollHandlerSeesTheNewPositionAndMayChangeIt) {
    TEventBench bench;
    bench.ShowOnScreen();
    TScrollCode code = scEndScroll;
    int seen = -1;
    bench.Slider->SetPosition(10);
    bench.Slider->SetSmallChange(5);
    bench.Slider->OnScroll = [&](QObject*, TScrollCode c, int& position) {
        code = c;
        seen = position;
        position = 1; // as a handler putting a slider back to 1
    };
    bench.Slider->setFocus();
    QTest::keyClick(bench.Slider, Qt::Key_Right);
    EXPECT_EQ(code, scLineDown);
    EXPECT_EQ(seen, 15);
    EXPECT_EQ(bench.Slider->Position(), 1);
}

TEST_F(TWindowTest, EditLimitsBindTypingButNotCode) {
    TEventBench bench;
    bench.ShowOnScreen();
    TEdit* note = bench.Edit;
    note->SetMaxLength(9);
    note->SetText("Enter note here"); // 15 characters from code stay whole
    EXPECT_EQ(note->Text(), "Enter note here");
    note->SetText("");
    QTest::keyClicks(note, "Moon echo at 1296");
    EXPECT_EQ(note->Text(), "Moon echo");
    QTest::keyClick(note, Qt::Key_Backspace);
    EXPECT_EQ(note->Text(), "Moon ech");

    TEdit* row = bench.Edit;
    row->SetMaxLength(0);
    row->SetNumbersOnly(true);
    row->SetText("0");
    row->setCursorPosition(1);
    QTest::keyClicks(row, "1a2.-3");
    EXPECT_EQ(row->Text(), "0123");
    row->SetText("row 7"); // code writes any text
    EXPECT_EQ(row->Text(), "row 7");
    row->setCursorPosition(5);
    QTest::keyClicks(row, "x8");
    EXPECT_EQ(row->Text(), "row 78");
}

TEST_F(TWindowTest, KeyPressHandlerDropsOrReplacesTypedKeysAndKeyUpFollows) {
    TEventBench bench;
    bench.ShowOnScreen();
    TEdit* edit = bench.Edit;
    edit->SetText("");
    const int changesBefore = bench.EditChanges;
    QString refused;
    edit->OnKeyPress = [&](QObject*, QChar& key) {
        if (key == QLatin1Char(','))
            key = QLatin1Char('.');
        else if (key != QChar(8) && key != QLatin1Char('.') && !key.isDigit()) {
            refused += key;
            key = QChar();
        }
    };
    int released = 0;
    int lastKey = 0;
    edit->OnKeyUp = [&](QObject*, int& key, Qt::KeyboardModifiers) {
        ++released;
        lastKey = key;
    };
    QTest::keyClicks(edit, "1,5k");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "1.");
    EXPECT_EQ(refused, "k");
    EXPECT_EQ(released, 5);
    EXPECT_EQ(lastKey, int(Qt::Key_Backspace));
    EXPECT_EQ(bench.EditChanges - changesBefore, 4); // "1", "1.", "1.5", "1."
    // Keys that type no character reach no key-press handler: arrows, and Delete, which some
    // desktops report with the text DEL.
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Left);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    QApplication::sendEvent(edit, &del);
    EXPECT_EQ(edit->Text(), ".");
    EXPECT_EQ(refused, "k");
}

// The calculation pattern of the main window: a press that finds a re-order pending checks
// the "Expected S/N" choice (its click orders and presses again), presses the RAJD ordering
// (which presses again) and presses itself once more; each nested press finds the tables
// ordered and nests no further.
TEST_F(TWindowTest, NestedPressesFromCodeRunInsideTheirCallerAndEnd) {
    TForm window;
    auto* calculate = new TButton(&window);
    auto* bySnr = new TRadioButton(&window);
    auto* byRa = new TRadioButton(&window);
    auto* sortRa = new TButton(&window);
    bool pending = true;
    QStringList log;
    std::vector<bool> nested;
    calculate->OnClick = [&](QObject*) {
        log << "calculate";
        nested.push_back(InEventHandler());
        if (!pending)
            return;
        pending = false;
        bySnr->SetChecked(true);
        sortRa->Click();
        calculate->Click();
    };
    bySnr->OnClick = [&](QObject*) {
        log << "order by S/N";
        calculate->Click();
    };
    sortRa->OnClick = [&](QObject*) {
        log << "order by RAJD";
        calculate->Click();
    };

    calculate->Click();
    EXPECT_EQ(log, QStringList({"calculate", "order by S/N", "calculate", "order by RAJD",
                                "calculate", "calculate"}));
    EXPECT_EQ(nested, std::vector<bool>(4, true));
    EXPECT_FALSE(InEventHandler());

    // The S/N choice is checked now: the next pending re-order nests one press fewer.
    log.clear();
    pending = true;
    calculate->Click();
    EXPECT_EQ(log, QStringList({"calculate", "order by RAJD", "calculate", "calculate"}));

    // After another choice was checked, the S/N choice runs its ordering again.
    byRa->SetChecked(true);
    log.clear();
    pending = true;
    calculate->Click();
    EXPECT_EQ(log.count("calculate"), 4);
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(TWindowTest, HandlerThatThrowsIsShownAndTheProgramGoesOn) {
    TEventBench bench;
    bench.ShowOnScreen();
    QStringList reached;
    bench.Button->OnClick = [&](QObject*) {
        reached << "before";
        throw EConvertError("'1,5' is not a valid floating point value");
        reached << "after";
    };
    QTest::mouseClick(bench.Button, Qt::LeftButton);
    bench.Button->Click();
    EXPECT_EQ(reached, QStringList({"before", "before"}));
    ASSERT_EQ(Dialogs.Shown().size(), 2u);
    EXPECT_EQ(Dialogs.Shown()[0].Kind, dkError);
    EXPECT_EQ(Dialogs.Shown()[0].Text, "'1,5' is not a valid floating point value");
    EXPECT_EQ(Dialogs.Shown()[0].Buttons, mbOK);
    EXPECT_FALSE(InEventHandler());

    // The window still works: another control's handler runs normally.
    bench.Edit->SetText("1296");
    EXPECT_EQ(bench.EditChanges, 1);
}

TEST_F(TWindowTest, ExceptionOfANestedHandlerLeavesItsCallersAndIsShownOnce) {
    TForm window;
    auto* outer = new TButton(&window);
    auto* edit = new TEdit(&window);
    QStringList reached;
    edit->OnChange = [&](QObject*) {
        reached << "check";
        throw std::runtime_error("Invalid numeric value");
    };
    outer->OnClick = [&](QObject*) {
        reached << "load";
        edit->SetText("abc");
        reached << "rest of the load";
    };
    outer->Click();
    EXPECT_EQ(reached, QStringList({"load", "check"}));
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Invalid numeric value"}));

    // Outside any handler a write from code is its own event.
    reached.clear();
    edit->SetText("def");
    EXPECT_EQ(reached, QStringList({"check"}));
    EXPECT_EQ(Dialogs.Shown().size(), 2u);
}

TEST_F(TWindowTest, ErrorDisplayShowsTheMessageOfEachKindOfException) {
    TForm window;
    auto* button = new TButton(&window);
    const std::vector<std::pair<std::function<void()>, QString>> throws = {
        {[] { throw Exception("Grid index out of range"); }, "Grid index out of range"},
        {[] { throw std::out_of_range("vector index"); }, "vector index"},
        {[] { throw 42; }, ""},
    };
    for (const auto& [raise, message] : throws) {
        button->OnClick = [&r = raise](QObject*) { r(); };
        button->Click();
        ASSERT_NE(Dialogs.Last(), nullptr);
        EXPECT_EQ(Dialogs.Last()->Kind, dkError);
        EXPECT_EQ(Dialogs.Last()->Text, message);
    }
}
