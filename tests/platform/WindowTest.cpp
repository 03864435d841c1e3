// The window, its labels and buttons: geometry, fonts, clicks, keys, the close box
// and the Yes/No box.
#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

#include "platform/WindowLayout.h"
#include "platform/qt/GameFont.h"
#include "platform/qt/QtPlatform.h"
#include "platform/RecordingSink.h"

namespace {

using platform::Label;
using platform::QtPlatform;
namespace layout = platform::layout;

QRect ToQRect(const layout::Rect& r) { return QRect(r.x, r.y, r.width, r.height); }

// Each test gets a fresh window and a fresh sink, so clicks and close requests recorded by one
// test never show up in another.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { os.SetEventSink(&sink); }

    // Gives null for an index outside the buttons, so only indexes known to be in range may be
    // used without a check.
    QPushButton* Button(int index) { return os.ButtonWidget(index); }

    // Sends a key the way Qt delivers one: to the window's focused widget, or to the
    // window when nothing there has the focus; unaccepted, it travels up to the window.
    void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 bool autoRepeat = false) {
        QWidget* window = os.WindowWidget();
        // The window's own focusWidget() remembers which child has the focus even while the window
        // is not the active one, so the tests don't depend on the desktop activating it.
        QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        // sendEvent delivers at once and does not take the event over, so it can live on the stack
        // and its effects are there when SendKey returns.
        QCoreApplication::sendEvent(target, &event);
    }

    QtPlatform os;
    platform_test::RecordingSink sink;
};

TEST_F(WindowTest, ClientAreaIsFixedWithoutMaximise) {
    QWidget* window = os.WindowWidget();
    os.ShowWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(layout::kClientWidth, layout::kClientHeight));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowTest, LabelsSitAtTheirRectanglesInTheGameFace) {
    const struct {
        Label label;
        layout::Rect rect;
        Qt::Alignment horizontal;
    } cases[] = {
        {Label::Title, layout::kTitleLabel, Qt::AlignLeft},
        {Label::TimerLeft, layout::kTimerLeftLabel, Qt::AlignRight},
        {Label::Timer, layout::kTimerLabel, Qt::AlignHCenter},
        {Label::TimerRight, layout::kTimerRightLabel, Qt::AlignLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.label));
        QLabel* label = os.LabelWidget(c.label);
        EXPECT_EQ(label->geometry(), ToQRect(c.rect));
        // The mask drops the vertical flags, so only the horizontal alignment is compared.
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.horizontal);
        // pixelSize() gives -1 for a font sized in points, so this also checks that the size was
        // set in pixels.
        EXPECT_EQ(label->font().pixelSize(), 24);
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->font().family(), platform::GameFontFamily());
        // The label fills no background of its own, so what the window paints behind it shows
        // through.
        EXPECT_FALSE(label->autoFillBackground());
    }
}

TEST_F(WindowTest, ButtonsSitAtTheirRectanglesHiddenAtStart) {
    for (int i = 0; i < layout::kButtonCount; ++i) {
        SCOPED_TRACE(i);
        QPushButton* button = Button(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), ToQRect(layout::ButtonRect(i)));
        // Buttons 0 to 9 have the large type, the ones from 10 on the small.
        EXPECT_EQ(button->font().pixelSize(), i < 10 ? 24 : 16);
        EXPECT_TRUE(button->font().bold());
        // The window is not shown in this test, so isVisible() would be false for any button.
        // isVisibleTo() tells whether the button would appear once the window does.
        EXPECT_FALSE(button->isVisibleTo(os.WindowWidget()));
    }
    EXPECT_EQ(layout::ButtonRect(9).x + layout::ButtonRect(9).width, 477);  // the last square ends inside
    EXPECT_EQ(Button(-1), nullptr);
    EXPECT_EQ(Button(layout::kButtonCount), nullptr);
}

TEST_F(WindowTest, TextAndButtonStatesReachTheWidgets) {
    os.SetCaption(U"ゼントロバ");
    // The tags and the ampersand must come back as typed; the plain text format checked below
    // keeps QLabel from taking them for markup.
    os.SetLabelText(Label::Title, U"第１問　<b>＆</b>");
    os.SetButtonCaption(3, U"○");
    os.SetButtonCaption(12, U"次へ");
    EXPECT_EQ(os.WindowWidget()->windowTitle(), QStringLiteral("ゼントロバ"));
    EXPECT_EQ(os.LabelWidget(Label::Title)->text(), QStringLiteral("第１問　<b>＆</b>"));
    EXPECT_EQ(os.LabelWidget(Label::Title)->textFormat(), Qt::PlainText);  // no markup from quiz data
    EXPECT_EQ(Button(3)->text(), QStringLiteral("○"));
    EXPECT_EQ(Button(12)->text(), QStringLiteral("次へ"));

    const struct {
        bool visible, enabled;
    } states[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    // All four pairs are tried in turn on one button, which shows that visible and enabled are set
    // independently and that a later call replaces both.
    for (const auto& s : states) {
        os.SetButtonShown(5, s.visible, s.enabled);
        EXPECT_EQ(Button(5)->isVisibleTo(os.WindowWidget()), s.visible);
        EXPECT_EQ(os.ButtonVisible(5), s.visible);
        EXPECT_EQ(Button(5)->isEnabled(), s.enabled);
    }
    // Indexes outside the fifteen buttons are ignored.
    os.SetButtonShown(15, true, true);
    os.SetButtonCaption(-1, U"x");
    // Asking about an index out of range answers false, even after the call above tried to show
    // button 15.
    EXPECT_FALSE(os.ButtonVisible(15));
    EXPECT_FALSE(os.ButtonVisible(-1));
}

TEST_F(WindowTest, ClickReachesTheSinkWithItsIndex) {
    // The first and last of the large buttons, the last button of all and one between.
    for (int i : {0, 4, 9, 14}) {
        os.SetButtonShown(i, true, true);
        Button(i)->click();
    }
    os.SetButtonShown(2, true, false);
    Button(2)->click();  // disabled: no click
    // The whole list is compared, so a click reported twice, out of order or from the disabled
    // button 2 would fail.
    EXPECT_EQ(sink.clicks, (std::vector<int>{0, 4, 9, 14}));
}

TEST_F(WindowTest, EnterPressesTheFocusedButtonElseTheDefaultOne) {
    os.ShowWindow();
    QCoreApplication::processEvents();
    const struct {
        const char* name;
        int focused;           // -1: no button focused
        // The state given to the default button before the key is sent. It is button 4, as the
        // case without focus expects.
        bool defaultVisible, defaultEnabled;
        int key;
        std::vector<int> expected;
    } cases[] = {
        {"focused button", 7, true, true, Qt::Key_Return, {7}},
        {"keypad enter on focused button", 11, true, true, Qt::Key_Enter, {11}},
        {"no focus: default button", -1, true, true, Qt::Key_Return, {4}},
        {"default hidden", -1, false, true, Qt::Key_Return, {}},
        {"default disabled", -1, true, false, Qt::Key_Return, {}},
        {"other keys press nothing", 7, true, true, Qt::Key_A, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.clicks.clear();
        // The cases share one window, so every button is hidden and disabled first. This also
        // takes the focus off the button that the case before had focused.
        for (int i = 0; i < layout::kButtonCount; ++i) os.SetButtonShown(i, false, false);
        os.SetButtonShown(layout::kDefaultButton, c.defaultVisible, c.defaultEnabled);
        if (c.focused >= 0) {
            // Comes before setFocus() because Qt gives no focus to a disabled widget. When the
            // focused button differs from the default one, both are now shown, and only the
            // focused one may answer.
            os.SetButtonShown(c.focused, true, true);
            Button(c.focused)->setFocus();
        }
        QWidget* focus = os.WindowWidget()->focusWidget();
        if (c.focused >= 0) {
            ASSERT_EQ(focus, Button(c.focused));
        } else {
            // A focus left on some button would get the key itself, and the case would no longer
            // test the way to the default button.
            ASSERT_TRUE(focus == nullptr || focus == os.WindowWidget());
        }
        SendKey(QEvent::KeyPress, c.key);
        // The sink is not cleared between the two presses, so a held key that clicked again would
        // give {7, 7} instead of {7}.
        SendKey(QEvent::KeyPress, c.key, Qt::NoModifier, true);  // auto-repeat presses nothing more
        EXPECT_EQ(sink.clicks, c.expected);
    }
}

TEST_F(WindowTest, SpacePressesTheFocusedButtonAndNoOtherKeyPressesAny) {
    os.ShowWindow();
    QCoreApplication::processEvents();
    const struct {
        const char* name;
        int focused;  // -1: no button focused
        int key;
        std::vector<int> expected;
    } cases[] = {
        {"space on the focused button", 7, Qt::Key_Space, {7}},
        {"space on a wide button", 12, Qt::Key_Space, {12}},
        {"space without focus: not the default button", -1, Qt::Key_Space, {}},
        {"escape", 7, Qt::Key_Escape, {}},
        {"a letter", 7, Qt::Key_A, {}},
        {"a digit", -1, Qt::Key_4, {}},
        {"a function key", 7, Qt::Key_F1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.clicks.clear();
        for (int i = 0; i < layout::kButtonCount; ++i) os.SetButtonShown(i, false, false);
        // The default button is ready to be pressed in every case, so an empty list means that the
        // key really does not reach it. The digit 4 does not pick button 4 either.
        os.SetButtonShown(layout::kDefaultButton, true, true);
        if (c.focused >= 0) {
            os.SetButtonShown(c.focused, true, true);
            Button(c.focused)->setFocus();
            // Without the focus in place, the cases that expect no click would pass without
            // testing anything.
            ASSERT_EQ(os.WindowWidget()->focusWidget(), Button(c.focused));
        }
        SendKey(QEvent::KeyPress, c.key);
        // A Qt button goes down when Space is pressed and clicks when it is released, so the press
        // alone would report nothing. Enter, in the test above, needs only the press.
        SendKey(QEvent::KeyRelease, c.key);
        EXPECT_EQ(sink.clicks, c.expected);
    }
}

TEST_F(WindowTest, CloseBoxAsksTheSinkAndTheWindowStays) {
    os.ShowWindow();
    QCoreApplication::processEvents();
    for (bool refuse : {true, false}) {
        sink.refuseClose = refuse;
        // close() returns false when the close event is not accepted. That holds for both answers
        // of the sink: even one that does not refuse leaves the window open at this point.
        EXPECT_FALSE(os.WindowWidget()->close());
        EXPECT_TRUE(os.WindowWidget()->isVisible());
    }
    // One question for each of the two tries, both with mode 0.
    EXPECT_EQ(sink.closeModes, (std::vector<int>{0, 0}));

    os.SetEventSink(nullptr);  // nobody to ask: the close goes ahead
    EXPECT_TRUE(os.WindowWidget()->close());
    EXPECT_FALSE(os.WindowWidget()->isVisible());
}

// Answers the next modal box once it is up; records what the box looked like.
struct BoxAnswer {
    // Has no default value, so whoever makes a BoxAnswer chooses the way of answering first.
    enum class How { ClickYes, ClickNo, Escape, Enter } how;
    QString text, title, yesText, noText;
    // The flags start false, so a box that was never seen fails the checks made on them
    // afterwards.
    bool defaultIsYes = false;
    bool informationIcon = false;

    // Call this before opening the box: the timer fires only in an event loop, here the one the
    // box runs while its caller waits. The timer keeps a pointer to this object, which must stay
    // in place until the answer is given; if the context is destroyed first, the timer is dropped.
    void ArmFor(QObject* context) {
        QTimer::singleShot(0, context, [this, context] { Answer(context); });
    }
    void Answer(QObject* context) {
        // Null while no modal widget is up, and also when the one that is up is not a message box.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            // The box is not up yet, so look again in 10 ms, from the event loop and without
            // blocking it.
            QTimer::singleShot(10, context, [this, context] { Answer(context); });
            return;
        }
        // Everything is copied out before the answer, since answering ends the box.
        text = box->text();
        title = box->windowTitle();
        yesText = box->button(QMessageBox::Yes)->text();
        noText = box->button(QMessageBox::No)->text();
        defaultIsYes = box->defaultButton() == box->button(QMessageBox::Yes);
        informationIcon = box->icon() == QMessageBox::Information;
        switch (how) {
            case How::ClickYes: box->button(QMessageBox::Yes)->click(); break;
            case How::ClickNo: box->button(QMessageBox::No)->click(); break;
            case How::Escape:
            case How::Enter: {
                const int key = how == How::Escape ? Qt::Key_Escape : Qt::Key_Return;
                // The key goes where a real one would, to the focused widget inside the box. An
                // Escape that a button leaves unaccepted travels up to the box, which closes on
                // it.
                QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QCoreApplication::sendEvent(target, &press);
                break;
            }
        }
    }
};

// The buttons read はい and いいえ to the character, with Qt's Japanese translation
// installed (it would say "はい(&Y)") as well as without it (it would say "&Yes").
TEST_F(WindowTest, YesNoBoxReadsJapaneseAndAnswers) {
    os.ShowWindow();
    // Installing a translator does not hand it over to Qt, so it is declared outside the loop and
    // lives through every box shown with it.
    QTranslator qtJapanese;
    // load() returns false when the file is not found; the loop below turns that into a failure.
    const bool haveTranslation =
        qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const struct {
        BoxAnswer::How how;
        bool expected;
    } answers[] = {
        {BoxAnswer::How::ClickYes, true},
        {BoxAnswer::How::ClickNo, false},
        {BoxAnswer::How::Escape, false},
        {BoxAnswer::How::Enter, true},  // Yes is the default
    };
    for (const bool translated : {false, true}) {
        if (translated && !haveTranslation) {
            // A missing translation counts as a failure, not a silent skip, but the answers
            // checked without it keep their results.
            ADD_FAILURE() << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
            continue;
        }
        if (translated) {
            // Installed as it would be at start, before any box is made.
            QCoreApplication::installTranslator(&qtJapanese);
            // Delivers the language change events still waiting in the queue now, rather than
            // later inside the box's own event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        }
        for (const auto& c : answers) {
            SCOPED_TRACE(testing::Message() << "translated " << translated << ", answer " << static_cast<int>(c.how));
            // Made anew for each answer so that nothing recorded from the box before can satisfy
            // the checks. The four empty braces are the four strings; the flags keep their false.
            BoxAnswer answer{c.how, {}, {}, {}, {}};
            // Must come before AskYesNo(), which returns only when the box has been answered.
            answer.ArmFor(os.WindowWidget());
            EXPECT_EQ(os.AskYesNo(U"ゲームを終了しますか？", U"確認"), c.expected);
            EXPECT_EQ(answer.text, QStringLiteral("ゲームを終了しますか？"));
            EXPECT_EQ(answer.title, QStringLiteral("確認"));
            EXPECT_TRUE(answer.defaultIsYes);
            EXPECT_TRUE(answer.informationIcon);
            // Compared to the character, so a mnemonic such as "(&Y)" left in the text fails.
            EXPECT_EQ(answer.yesText, QStringLiteral("はい"));
            EXPECT_EQ(answer.noText, QStringLiteral("いいえ"));
        }
        // Translators belong to the whole application, so this one is taken out again before other
        // tests run.
        if (translated) QCoreApplication::removeTranslator(&qtJapanese);
    }
}

}  // namespace
