// The application object: creation order, exceptions and process exits during creation, the
// message loop and how it ends.

#include "FormsApplication.h"
#include "OsDialogs.h"
#include "RtlExceptions.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QTimer>

namespace {
QStringList Created;

// A window that logs its creation; what its constructor does next is set per test.
std::function<void(TForm&)> SecondConstructorDoes;

struct TFirstWindow : TForm {
    TFirstWindow() {
        Created << "first";
        Button = new TButton(this);
    }
    TButton* Button;
};

struct TSecondWindow : TForm {
    TSecondWindow() {
        Created << "second";
        if (SecondConstructorDoes)
            SecondConstructorDoes(*this);
        Created << "second done";
    }
};

struct TThirdWindow : TForm {
    TThirdWindow() { Created << "third"; }
};

TFirstWindow* First = nullptr;
TSecondWindow* Second = nullptr;
TThirdWindow* Third = nullptr;

class TApplicationTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Created.clear();
        SecondConstructorDoes = nullptr;
        First = nullptr;
        Second = nullptr;
        Third = nullptr;
        // Ends a loop that a faulty test would leave running.
        Watchdog.setSingleShot(true);
        QObject::connect(&Watchdog, &QTimer::timeout, &Watchdog, [this] {
            LoopRanTooLong = true;
            QCoreApplication::exit(99);
        });
        Watchdog.start(5000);
    }
    void TearDown() override {
        Watchdog.stop();
        TWindowTest::TearDown();
    }
    int Run() {
        return App->Execute([this] {
            App->CreateForm(First);
            App->CreateForm(Second);
            App->CreateForm(Third);
        });
    }
    QTimer Watchdog;
    bool LoopRanTooLong = false;
};
} // namespace

TEST_F(TApplicationTest, CreatesTheWindowsInOrderAndTheFirstIsTheMainWindow) {
    SecondConstructorDoes = [](TForm&) {
        EXPECT_TRUE(InEventHandler());
        EXPECT_EQ(First, Application->MainForm()); // set once the first window was built
        EXPECT_EQ(Second, nullptr);                // set once this one is built
    };
    QTimer::singleShot(0, [] {
        EXPECT_TRUE(First->Visible());
        EXPECT_FALSE(Second->Visible());
        Application->Terminate();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(LoopRanTooLong);
    EXPECT_EQ(Created, QStringList({"first", "second", "second done", "third"}));
    EXPECT_EQ(App->Forms(), (std::vector<TForm*>{First, Second, Third}));
    EXPECT_EQ(App->MainForm(), First);
    // The global pointers are cleared with their windows.
    App.reset();
    EXPECT_EQ(First, nullptr);
    EXPECT_EQ(Third, nullptr);
}

TEST_F(TApplicationTest, ExceptionDuringCreationIsShownAndEndsTheProcess) {
    SecondConstructorDoes = [](TForm&) {
        throw EConvertError("'12a' is not a valid integer value");
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(LoopRanTooLong);
    EXPECT_EQ(Created, QStringList({"first", "second"}));
    EXPECT_EQ(Second, nullptr);
    EXPECT_EQ(Dialogs.Texts(), QStringList({"'12a' is not a valid integer value"}));
    EXPECT_EQ(Dialogs.Last()->Kind, dkError);
}

TEST_F(TApplicationTest, ExceptionOfAPressInsideAConstructorLeavesTheConstructor) {
    // A constructor that presses a button whose handler throws: as the original's start-up,
    // the exception leaves the constructor, is shown, and the process ends.
    SecondConstructorDoes = [](TForm& window) {
        auto* load = new TButton(&window);
        load->OnClick = [](QObject*) {
            throw EConvertError("'x' is not a valid floating point value");
        };
        load->Click();
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Created, QStringList({"first", "second"}));
    EXPECT_EQ(Dialogs.Texts(), QStringList({"'x' is not a valid floating point value"}));
}

TEST_F(TApplicationTest, HaltInAConstructorEndsTheProcessWithItsCode) {
    SecondConstructorDoes = [](TForm&) {
        ShowMessage("Configuration file was found, but is either corrupted or obsolete.");
        Halt(3);
    };
    EXPECT_EQ(Run(), 3);
    EXPECT_FALSE(LoopRanTooLong);
    EXPECT_EQ(Created, QStringList({"first", "second"}));
    EXPECT_EQ(Dialogs.ExitCode(), 3);
    EXPECT_EQ(Dialogs.Shown().size(), 1u); // the message, no error box
}

TEST_F(TApplicationTest, HaltInAHandlerEndsTheLoopAtOnce) {
    bool rest = false;
    QTimer::singleShot(0, [&] {
        First->Button->OnClick = [&](QObject*) {
            Halt(7);
            rest = true;
        };
        First->Button->click(); // as the user
    });
    EXPECT_EQ(Run(), 7);
    EXPECT_FALSE(LoopRanTooLong);
    EXPECT_FALSE(rest);
    EXPECT_EQ(Dialogs.ExitCode(), 7);
    EXPECT_EQ(App->HaltCode(), 7);
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(TApplicationTest, ClosingTheMainWindowEndsTheLoopAndOtherWindowsOnlyHide) {
    QTimer::singleShot(0, [] {
        Second->Show();
        Second->close(); // from its frame
        EXPECT_FALSE(Second->Visible());
        First->close();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(LoopRanTooLong);
    EXPECT_TRUE(App->Terminated());
    EXPECT_FALSE(App->HaltCode().has_value());
    ASSERT_NE(Second, nullptr); // windows live until the application object goes
}
