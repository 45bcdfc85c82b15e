#include "app/pages/LinkButton.h"
#include "functional/keyboard/KeyCapsView.h"
#include "functional/keyboard/KeyboardLayout.h"
#include "functional/keyboard/KeyboardTestView.h"
#include "platform/KeyCodes.h"
#include "support/QtPrint.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <numeric>

using namespace rodad;

namespace {

// X11 and Wayland hand over the kernel's key code + 8 as the native scan code.
constexpr quint32 x11(quint32 evdev)
{
    return evdev + 8;
}

// The keyboard test in a window-modal sheet over the main window, as the tests page shows
// it, and a second window of the program with an application-wide Ctrl+Q (the sheet
// blocks only the shortcuts of its own window).
class KeyboardSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        quit = new QAction(QStringLiteral("Esci"), &otherWindow);
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        quit->setShortcutContext(Qt::ApplicationShortcut);
        QObject::connect(quit, &QAction::triggered, [this] { ++quits; });
        otherWindow.addAction(quit);
        otherWindow.resize(300, 200);
        otherWindow.show();
        window.resize(900, 700);
        window.show();

        sheet = new QDialog(&window);
        sheet->setWindowModality(Qt::WindowModal);
        auto* column = new QVBoxLayout(sheet);
        column->setContentsMargins(24, 24, 24, 24);
        view = new KeyboardTestView;
        column->addWidget(view);
        sheet->setFixedWidth(800);
        QObject::connect(sheet, &QDialog::rejected, [this] { ++rejections; });
        sheet->show();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    }

    // One key pressed and released, as this machine's window system delivers it.
    void type(quint32 scanCode, int qtKey, const QString& text = QString(), Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent down(QEvent::KeyPress, qtKey, modifiers, scanCode, 0, 0, text);
        QCoreApplication::sendEvent(sheet->windowHandle(), &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, modifiers, scanCode, 0, 0, text);
        QCoreApplication::sendEvent(sheet->windowHandle(), &up);
    }

    QWidget otherWindow;
    QWidget window;
    QAction* quit = nullptr;
    int quits = 0;
    int rejections = 0;
    QDialog* sheet = nullptr;
    QPointer<KeyboardTestView> view;
};

TEST_F(KeyboardSheet, SwallowsShortcutsAndEscapeWhileShown)
{
    ASSERT_TRUE(view->isMonitoring());
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(otherWindow.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 0);
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(rejections, 0);
}

TEST_F(KeyboardSheet, ClosingTheSheetGivesTheKeysBackAndReopeningTakesThemAgain)
{
    sheet->reject();
    EXPECT_FALSE(view->isMonitoring());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);

    sheet->show();
    EXPECT_TRUE(view->isMonitoring());
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
}

TEST_F(KeyboardSheet, DestroyingTheViewGivesTheKeysBack)
{
    delete view;
    // Keys after the view is gone reach the application again, and nothing calls into
    // the destroyed view.
    type(x11(30), Qt::Key_A, QStringLiteral("a"));
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(rejections, 1);
}

TEST_F(KeyboardSheet, MarksKeysByTheirPlaceAndLearnsWhatTheyType)
{
    const KeyboardState& state = view->state();
    EXPECT_EQ(view->counter()->text(), QStringLiteral("0 tasti su 78 provati"));

    type(x11(125), Qt::Key_Meta);                                   // left ⌘ only
    EXPECT_TRUE(state.isPressed(55));
    EXPECT_FALSE(state.isPressed(54));
    type(x11(126), Qt::Key_Meta);                                   // right ⌘
    type(x11(97), Qt::Key_Control);                                 // right ⌃: not on the keyboard
    EXPECT_TRUE(state.isPressed(62));
    EXPECT_EQ(view->counter()->text(), QStringLiteral("2 tasti su 78 provati"));

    type(x11(30), Qt::Key_A, QStringLiteral("a"));
    type(x11(39), Qt::Key_Ograve, QStringLiteral("ò"));
    type(x11(115), Qt::Key_VolumeUp);                               // marks F12
    type(0, Qt::Key_MediaPrevious);                                 // no scan code: F7 by its symbol
    type(x11(31), Qt::Key_S, QStringLiteral("ss"));                 // two characters teach nothing
    type(x11(32), Qt::Key_D, QString());                            // nor does no text
    type(x11(26), Qt::Key_BracketLeft, QStringLiteral("["), Qt::AltModifier); // AltGr+è
    type(x11(15), Qt::Key_Tab, QStringLiteral("\t"));              // control character
    type(x11(247), Qt::Key_unknown, QStringLiteral("x"));           // unknown key: ignored
    type(0, Qt::Key_A, QStringLiteral("a"));                        // no scan code for a letter: ignored

    QKeyEvent releaseOnly(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, x11(44), 0, 0, QStringLiteral("z"));
    QCoreApplication::sendEvent(sheet->windowHandle(), &releaseOnly);
    EXPECT_FALSE(state.isPressed(6));

    EXPECT_EQ(state.label(0, QStringLiteral("A")), QStringLiteral("A"));
    EXPECT_EQ(state.label(41, QStringLiteral("ò")), QStringLiteral("Ò"));
    EXPECT_EQ(state.label(1, QStringLiteral("S")), QStringLiteral("S"));
    EXPECT_EQ(state.label(33, QStringLiteral("è")), QStringLiteral("è"));
    EXPECT_EQ(state.label(48, QStringLiteral("⇥")), QStringLiteral("⇥"));
    for (std::uint16_t code : {0, 41, 111, 98, 1, 2, 33, 48})
        EXPECT_TRUE(state.isPressed(code)) << code;
    EXPECT_EQ(view->counter()->text(), QStringLiteral("10 tasti su 78 provati"));
}

// Pixels in `area` whose colour is clearly not the background's.
int inkPixels(const QImage& image, const QRect& area, QRgb background)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                    std::abs(qBlue(p) - qBlue(background)) > 60)
                ++ink;
        }
    return ink;
}

TEST_F(KeyboardSheet, TheCounterIsDrawnWhereTheOperatorLooks)
{
    QLabel* counter = view->counter();
    ASSERT_TRUE(counter->isVisible());
    // Wide enough for its text and tall enough for a line of it.
    const QFontMetrics metrics(counter->font());
    EXPECT_GE(counter->height(), metrics.height());
    EXPECT_GE(counter->width(), metrics.horizontalAdvance(QStringLiteral("99 tasti su 78 provati")));

    const auto inkUnderCounter = [&] {
        const QImage image = sheet->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QRect area(counter->mapTo(sheet, QPoint(0, 0)) * ratio, counter->size() * ratio);
        // The sheet's bottom margin holds nothing but background.
        const QRgb background = image.pixel(area.left(), image.height() - 3);
        return inkPixels(image, area, background);
    };
    const int empty = inkUnderCounter();
    EXPECT_GT(empty, 20);
    // The bottom margin really is background, or the comparison above proves nothing.
    const QImage image = sheet->grab().toImage();
    EXPECT_EQ(inkPixels(image, QRect(0, image.height() - 10, image.width(), 8), image.pixel(0, image.height() - 3)), 0);

    // A new count is drawn, not only set: two digits take more ink than one.
    for (const quint32 evdev : {30, 31, 32, 33, 34, 35, 36, 37, 38, 39})
        type(x11(evdev), Qt::Key_unknown);
    ASSERT_EQ(counter->text(), QStringLiteral("10 tasti su 78 provati"));
    EXPECT_GT(inkUnderCounter(), empty);
}

TEST_F(KeyboardSheet, AGreyLineSaysFnIsCheckedByHandUntilTheKeyboardReportsIt)
{
    QLabel* note = view->undetectableNote();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Su questo computer il tasto fn non è rilevabile: verificalo a mano."));
    EXPECT_EQ(note->accessibleName(), note->text());
    ASSERT_TRUE(note->isVisible());
    // Seen in the sheet, whole, below the keys.
    const QRect inSheet(note->mapTo(sheet, QPoint(0, 0)), note->size());
    EXPECT_TRUE(sheet->rect().contains(inSheet));
    EXPECT_GE(note->height(), note->fontMetrics().height());
    EXPECT_GT(inSheet.top(), view->caps()->mapTo(sheet, QPoint(0, view->caps()->height())).y() - 1);

    type(x11(30), Qt::Key_A, QStringLiteral("a"));
    EXPECT_TRUE(note->isVisible());
    type(x11(464), Qt::Key_unknown);   // a keyboard that does report fn
    ASSERT_TRUE(view->state().isPressed(63));
    EXPECT_FALSE(note->isVisible());
    view->resetButton()->click();
    EXPECT_TRUE(note->isVisible());
}

TEST_F(KeyboardSheet, RicominciaStartsOverWithTheKeysStillTaken)
{
    type(x11(39), Qt::Key_Ograve, QStringLiteral("ò"));
    type(x11(57), Qt::Key_Space, QStringLiteral(" "));
    ASSERT_EQ(view->counter()->text(), QStringLiteral("2 tasti su 78 provati"));

    QTest::mouseClick(view->resetButton(), Qt::LeftButton);
    EXPECT_TRUE(view->state().isEmpty());
    EXPECT_EQ(view->state().label(41, QStringLiteral("ò")), QStringLiteral("ò"));
    EXPECT_EQ(view->counter()->text(), QStringLiteral("0 tasti su 78 provati"));
    EXPECT_TRUE(view->isMonitoring());
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 0);
}

TEST_F(KeyboardSheet, ANewViewStartsEmptyAfterAnEarlierOneSawKeys)
{
    type(x11(30), Qt::Key_A, QStringLiteral("a"));
    ASSERT_FALSE(view->state().isEmpty());
    // Closed and opened again: the sheet builds a new view each time.
    sheet->reject();
    delete view;
    auto* again = new KeyboardTestView;
    sheet->layout()->addWidget(again);
    sheet->show();
    EXPECT_TRUE(again->state().isEmpty());
    EXPECT_EQ(again->counter()->text(), QStringLiteral("0 tasti su 78 provati"));
    EXPECT_TRUE(again->isMonitoring());
}

TEST(LearntLabel, OnePrintableCharacterInUpperCase)
{
    const struct {
        QString text;
        std::optional<QString> label;
    } cases[] = {
        {QStringLiteral("a"), QStringLiteral("A")},
        {QStringLiteral("ì"), QStringLiteral("Ì")},
        {QStringLiteral("o\u0300"), QStringLiteral("O\u0300")},    // ò typed as o + combining grave
        {QStringLiteral("'"), QStringLiteral("'")},
        {QStringLiteral("+"), QStringLiteral("+")},
        {QStringLiteral("€"), QStringLiteral("€")},
        {QStringLiteral("7"), QStringLiteral("7")},
        {QString::fromUtf8("\xF0\x9D\x90\x80"), QString::fromUtf8("\xF0\x9D\x90\x80")}, // a letter beyond 16 bits
        {QString(), std::nullopt},
        {QStringLiteral("ab"), std::nullopt},
        {QStringLiteral(" "), std::nullopt},
        {QStringLiteral("\t"), std::nullopt},
        {QStringLiteral("\x1b"), std::nullopt},
        {QStringLiteral("\x7f"), std::nullopt},
        {QStringLiteral("\uF700"), std::nullopt},                  // private use (arrow keys on a Mac)
        {QString(QChar(0xD800)), std::nullopt},                    // half a surrogate pair
    };
    for (const auto& c : cases)
        EXPECT_EQ(learntLabel(c.text), c.label) << c.text.toStdString();
}

TEST(KeyboardLayout, SeventyEightKeysAllReachableFromThisMachine)
{
    const std::vector<double> rowWidths = {13.4, 14.5, 14.5, 14.5, 14.9, 15.8};
    const auto& layout = keyboardLayout();
    ASSERT_EQ(layout.size(), rowWidths.size());
    for (std::size_t row = 0; row < layout.size(); ++row) {
        const double units = std::accumulate(layout[row].begin(), layout[row].end(), 0.0,
                                             [](double sum, const KeySpec& spec) { return sum + spec.width; });
        EXPECT_NEAR(units, rowWidths[row], 1e-9) << "row " << row + 1;
    }
    EXPECT_EQ(keyboardKeyCodes().size(), 78u);

    std::set<std::uint16_t> reachable;
    for (quint32 scanCode = 0; scanCode < 1024; ++scanCode)
        if (const auto code = macKeyCode(scanCode, Qt::Key_unknown))
            reachable.insert(*code);
    for (std::uint16_t code : keyboardKeyCodes())
        EXPECT_TRUE(reachable.count(code)) << "no key of this machine marks " << code;
}

TEST(KeyCapsView, TheWholeKeyboardFitsTheSheetWithoutClipping)
{
    const KeyboardState state;
    KeyCapsView caps(state);
    // The sheet is 800 wide with 24 of padding on each side.
    caps.resize(752, caps.heightForWidth(752));
    EXPECT_LT(caps.scale(), 1.0);
    const QRectF area(caps.rect());
    for (const auto& row : keyboardLayout()) {
        QRectF previous;
        for (const KeySpec& spec : row) {
            const QRectF cap = caps.capRect(spec.code);
            EXPECT_TRUE(area.contains(cap)) << spec.code;
            if (!previous.isNull()) {
                EXPECT_LT(previous.right(), cap.left()) << spec.code;
            }
            previous = cap;
        }
    }
    // Scaled evenly: the space bar keeps its 254 ÷ 44 of a letter key.
    EXPECT_NEAR(caps.capRect(49).width() / caps.capRect(0).width(), 254.0 / 44.0, 1e-9);
    EXPECT_NEAR(caps.capRect(124).right(), 752, 1e-6);

    // With room to spare the caps keep their own size, centred.
    caps.resize(900, caps.heightForWidth(900));
    EXPECT_DOUBLE_EQ(caps.capRect(53).width(), 64);
    EXPECT_DOUBLE_EQ(caps.capRect(53).left(), 58);
    EXPECT_TRUE(caps.capRect(300).isEmpty());
}

} // namespace
