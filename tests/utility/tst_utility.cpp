/*
 * Tests the station's shared helpers: window centring, the tip, the message and wait boxes, the
 * icon font, the style sheet, language files and the plugin path. Every geometry check assumes a
 * 1920 x 1080 primary screen, which initTestCase requires first. Modal boxes are driven from
 * timers armed before their blocking call, through whenModalShown or QTimer::singleShot. Message
 * boxes made on the stack have delete-on-close cleared. Tests that change the palette,
 * translators, current folder, library paths or locale codec undo those changes.
 */
#include "EnglishTranslation.h"
#include "IconHelper.h"
#include "LongNotices.h"
#include "TranslationFile.h"
#include "TipView.h"
#include "WaitView.h"
#include "frmMessageBox.h"
#include "myHelper.h"

#include <QApplication>
#include <QBoxLayout>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTranslator>
#include <QLabel>
#include <QPushButton>
#include <QPainterPath>
#include <QRawFont>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {
// Runs `action` on the modal box once its exec() has started.
void whenModalShown(std::function<void(QWidget *)> action)
{
    // The 50 ms delay lets exec() start first, so activeModalWidget() returns the box.
    QTimer::singleShot(50, [action]() {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        action(modal);
    });
}

// Where a widget of the message box lies in its panel.
QRect InPanel(const QWidget *panel, const char *name)
{
    const auto *w = panel->findChild<QWidget *>(name);
    // Returns an empty rectangle when the child is missing, so the containment and order checks
    // that use it fail.
    return w ? QRect(w->mapTo(panel, QPoint()), w->size()) : QRect();
}

// Installs the station's English translation for its lifetime.
class EnglishInstalled
{
public:
    explicit EnglishInstalled(bool wanted)
    {
        // Load is tried only when wanted, and the flag is set only if both loading and installing
        // succeed, so the destructor removes only what was installed.
        m_installed = wanted && EnglishTranslation::Load(m_translator)
                      && QCoreApplication::installTranslator(&m_translator);
    }
    ~EnglishInstalled()
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }
    bool installed() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

// Code points that iconFontHasEveryGlyph checks one by one.
const ushort kIconCodePoints[] = {
    0xE600, 0xE61F, 0xE620, 0xE62F, 0xE634, 0xE63C, 0xE640, 0xE644, 0xE645, 0xE649, 0xE666,
    0xE68B, 0xE693, 0xE69F, 0xE6CA, 0xE714, 0xE726, 0xE72B, 0xE733, 0xE745, 0xE773, 0xE7A6,
    0xE7C6, 0xE872, 0xE90E, 0xE90F, 0xEA78, 0xEA7A, 0xEA7C, 0xEA7E, 0xEA81, 0xEA82, 0xEE2F,
};
} // namespace

class TestUtility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void formInCenterBySize();
    void formInCenterByFraction_data();
    void formInCenterByFraction();
    void tipIsCentredAndClosesItself();
    void messageBoxTypes_data();
    void messageBoxTypes();
    void messageBoxCoversScreen();
    void messageBoxWidgets_data();
    void messageBoxWidgets();
    void messageBoxLayouts();
    void questionResult_data();
    void questionResult();
    void infoBoxOffersOkOnly();
    void messageBoxStandardIcons_data();
    void messageBoxStandardIcons();
    void messageBoxShowsTextWhole_data();
    void messageBoxShowsTextWhole();
    void messageBoxScrollsBeyondTheScreen();

    void waitBoxRingGeometry();
    void waitBoxTinyParent();
    void waitBoxPhaseWraps();
    void waitBoxWithoutParentIsInert();
    void waitBoxCloseAccepts();

    void waitBoxHoldsTheWindowsInput();
    void iconHelperIsSingleton();
    void iconFontHasEveryGlyph();
    void setIconKeepsSizePerWidget();

    void styleSheetReadAsLatin1WithPalette();
    void languageFileInstalled();
    void pluginsBesideTheProgram();
};

void TestUtility::initTestCase()
{
    // Every pixel figure below is worked out for this screen size.
    QCOMPARE(myHelper::ScreenSize(), QSize(1920, 1080));
}

void TestUtility::formInCenterBySize()
{
    QWidget w;
    myHelper::FormInCenter(&w, QSize(601, 401));
    // Each half is rounded down on its own: 1920 / 2 − 601 / 2 = 960 − 300 = 660 and 1080 / 2 −
    // 401 / 2 = 540 − 200 = 340, where (1920 − 601) / 2 would give 659.
    QCOMPARE(w.pos(), QPoint(660, 340));
}

void TestUtility::formInCenterByFraction_data()
{
    QTest::addColumn<float>("fw");
    QTest::addColumn<float>("fh");
    QTest::addColumn<QRect>("geometry");
    // 0.5 × 1920 = 960 by 0.1 × 1080 = 108, placed at (1920 − 960) / 2 = 480 and (1080 − 108) / 2
    // = 486.
    QTest::newRow("tip") << 0.5f << 0.1f << QRect(480, 486, 960, 108);
    QTest::newRow("whole screen") << 1.0f << 1.0f << QRect(0, 0, 1920, 1080);
    // 0.333 × 1920 = 639.36 and 0.333 × 1080 = 359.64 are truncated, not rounded, to 639 and 359.
    // The origin is then (1920 − 639) / 2 = 640 and (1080 − 359) / 2 = 360 in integer division.
    QTest::newRow("truncated") << 0.333f << 0.333f << QRect(640, 360, 639, 359);
}

void TestUtility::formInCenterByFraction()
{
    QFETCH(float, fw);
    QFETCH(float, fh);
    QFETCH(QRect, geometry);
    QWidget w;
    myHelper::FormInCenter(&w, fw, fh);
    QCOMPARE(w.geometry(), geometry);
}

void TestUtility::tipIsCentredAndClosesItself()
{
    TipView tip(200, nullptr);
    QCOMPARE(tip.title(), QString("TipView"));
    // The tip takes the same 960 x 108 as the "tip" row of formInCenterByFraction.
    QCOMPARE(tip.size(), QSize(960, 108));
    tip.setTitle(QString::fromUtf8("保存成功"));
    QElapsedTimer clock;
    clock.start();
    // Built with 200 ms, the tip ends its own exec() with 1; the bounds leave room for timer
    // slack.
    QCOMPARE(tip.exec(), 1);
    QVERIFY(clock.elapsed() >= 150);
    QVERIFY(clock.elapsed() < 3000);
}

void TestUtility::messageBoxTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("cancelShown");
    QTest::addColumn<QString>("iconStyle");
    QTest::newRow("information") << 0 << QString::fromUtf8("提示") << false
                                 << "border-image: url(:/MsgImage/QUtility/MessageBox/info.png);";
    QTest::newRow("question") << 1 << QString::fromUtf8("询问") << true
                              << "border-image: url(:/MsgImage/QUtility/MessageBox/question.png);";
    QTest::newRow("error") << 2 << QString::fromUtf8("错误") << false
                           << "border-image: url(:/MsgImage/QUtility/MessageBox/error.png);";
    // Type 7 matches none of the three types, so only the message is set; the title, the cancel
    // button and the icon keep the form's values.
    QTest::newRow("unknown type sets text only") << 7 << QString::fromUtf8("提示") << true
                                                 << "border-image: url(:/image/info.png);";
}

void TestUtility::messageBoxTypes()
{
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(bool, cancelShown);
    QFETCH(QString, iconStyle);
    frmMessageBox box;
    // The box deletes itself on close, as questionResult shows; a box on the stack must not.
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    box.SetMessage(QString::fromUtf8("文件已损坏"), type);
    QCOMPARE(box.findChild<QLabel *>("lab_Title")->text(), title);
    QCOMPARE(!box.findChild<QPushButton *>("btnCancel")->isHidden(), cancelShown);
    QCOMPARE(box.findChild<QLabel *>("labIcoMain")->styleSheet(), iconStyle);
    QCOMPARE(box.findChild<QLabel *>("labInfo")->text(), QString::fromUtf8("文件已损坏"));
}

void TestUtility::messageBoxCoversScreen()
{
    frmMessageBox box;
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    // The box is a translucent layer over the whole screen, and its panel is placed at 660, 340
    // inside it.
    QCOMPARE(box.geometry(), QRect(0, 0, 1920, 1080));
    QCOMPARE(box.findChild<QWidget *>("widget")->pos(), QPoint(660, 340));
    QVERIFY(box.testAttribute(Qt::WA_TranslucentBackground));
}

void TestUtility::messageBoxWidgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QString>("family"); // empty: not set on the widget
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("text");

    QTest::newRow("title bar") << "widget_title" << QSize(100, 28) << QString() << 0 << QString();
    QTest::newRow("title icon") << "lab_Ico" << QSize(31, 20) << QString() << 0 << QString();
    QTest::newRow("title") << "lab_Title" << QSize(0, 0) << QString::fromUtf8("黑体") << 16
                           << QString::fromUtf8("提示");
    QTest::newRow("body") << "widget_main" << QSize(0, 0) << QString::fromUtf8("微软雅黑") << 14
                          << QString();
    QTest::newRow("icon") << "labIcoMain" << QSize(56, 56) << QString() << 0 << QString();
    QTest::newRow("text") << "labInfo" << QSize(0, 0) << QString() << 0
                          << QString::fromUtf8("确定要删除吗?");
    QTest::newRow("cancel") << "btnCancel" << QSize(100, 50) << QString::fromUtf8("黑体") << 20
                            << QString::fromUtf8("取消");
    QTest::newRow("ok") << "btnOk" << QSize(100, 50) << QString() << 0 << QString::fromUtf8("确定");
}

void TestUtility::messageBoxWidgets()
{
    QFETCH(QString, name);
    QFETCH(QSize, minimum);
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(QString, text);

    frmMessageBox box;
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *widget = box.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->minimumSize(), minimum);
    // An empty family or text in a row means that property is not checked for the widget.
    if (!family.isEmpty()) {
        QCOMPARE(widget->font().family(), family);
        QCOMPARE(widget->font().pointSize(), points);
    }
    if (!text.isEmpty())
        QCOMPARE(widget->property("text").toString(), text);
    // Buttons take no focus and draw 20 x 20 icons.
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->iconSize(), QSize(20, 20));
    }
}

void TestUtility::messageBoxLayouts()
{
    frmMessageBox box;
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(box.windowTitle(), QString::fromUtf8("提示"));
    for (const char *name : {"verticalLayout_4", "verticalLayout_3", "horizontalLayout_2",
                             "horizontalLayout"}) {
        auto *layout = box.findChild<QBoxLayout *>(name);
        QVERIFY2(layout, name);
        // All four outer layouts are tight, with no margins and no spacing.
        QCOMPARE(layout->contentsMargins(), QMargins());
        QCOMPARE(layout->spacing(), 0);
    }
    auto *panel = box.findChild<QWidget *>("widget");
    QCOMPARE(panel->size(), QSize(581, 361));
    QCOMPARE(panel->parentWidget(), box.findChild<QWidget *>("widget_background"));
    // The panel's parent has no layout, so the panel keeps its own size and position.
    QVERIFY(!panel->parentWidget()->layout());

    auto *buttons = box.findChild<QBoxLayout *>("horizontalLayout_3");
    QCOMPARE(buttons->spacing(), 6);
    QCOMPARE(buttons->contentsMargins().bottom(), 0);

    // icon and text on top, the buttons at the bottom, the spacers between
    auto *body = box.findChild<QBoxLayout *>("verticalLayout_2");
    QVERIFY(body);
    const int last = body->count() - 1;
    QCOMPARE(body->itemAt(0)->layout(), box.findChild<QBoxLayout *>("horizontalLayout_4"));
    QCOMPARE(body->itemAt(last)->layout(), buttons);
    for (int i = 1; i < last; ++i)
        QVERIFY(body->itemAt(i)->spacerItem());
}

void TestUtility::questionResult_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    // OK makes ShowMessageBoxQuesion return 1, and Cancel makes it return 0.
    QTest::newRow("OK") << "btnOk" << 1;
    QTest::newRow("Cancel") << "btnCancel" << 0;
}

void TestUtility::questionResult()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    // The QPointer turns null when the box is deleted. QTRY_VERIFY keeps the event loop running so
    // a deferred deletion can take place.
    QPointer<QWidget> seen;
    whenModalShown([&](QWidget *modal) {
        seen = modal;
        auto *target = modal->findChild<QPushButton *>(button);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
    });
    QCOMPARE(myHelper::ShowMessageBoxQuesion(QString::fromUtf8("是否覆盖原文件?")), result);
    // the box deletes itself once closed
    QTRY_VERIFY(seen.isNull());
}

void TestUtility::infoBoxOffersOkOnly()
{
    bool cancelHidden = false;
    whenModalShown([&](QWidget *modal) {
        // Read inside the modal loop, while the box is still open.
        cancelHidden = modal->findChild<QPushButton *>("btnCancel")->isHidden();
        QTest::mouseClick(modal->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    });
    myHelper::ShowMessageBoxInfo(QString::fromUtf8("保存成功"));
    QVERIFY(cancelHidden);
}

void TestUtility::messageBoxStandardIcons_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("picture");
    QTest::newRow("information") << 0 << int(QStyle::SP_MessageBoxInformation);
    QTest::newRow("question") << 1 << int(QStyle::SP_MessageBoxQuestion);
    QTest::newRow("error") << 2 << int(QStyle::SP_MessageBoxCritical);
}

// The form's pictures are not in the program: the style's standard ones
// show instead, on the box and on its buttons.
void TestUtility::messageBoxStandardIcons()
{
    QFETCH(int, type);
    QFETCH(int, picture);
    frmMessageBox box;
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    box.SetMessage(QString::fromUtf8("文件已损坏"), type);
    // Renders a standard icon at the given size so it can be compared pixel by pixel with what the
    // box shows.
    const auto image = [&box](QStyle::StandardPixmap p, const QSize &size) {
        return box.style()->standardIcon(p).pixmap(size).toImage();
    };
    const QPixmap shown = box.findChild<QLabel *>("labIcoMain")->pixmap(Qt::ReturnByValue);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.toImage(), image(QStyle::StandardPixmap(picture), QSize(56, 56)));
    const QIcon ok = box.findChild<QPushButton *>("btnOk")->icon();
    const QIcon cancel = box.findChild<QPushButton *>("btnCancel")->icon();
    QCOMPARE(ok.pixmap(20, 20).toImage(), image(QStyle::SP_DialogOkButton, QSize(20, 20)));
    QCOMPARE(cancel.pixmap(20, 20).toImage(), image(QStyle::SP_DialogCancelButton, QSize(20, 20)));
}

void TestUtility::messageBoxShowsTextWhole_data()
{
    QTest::addColumn<QString>("text");  // "short", "six frames" or "long path"
    QTest::addColumn<bool>("english");
    QTest::addColumn<QRect>("available");
    // Rows pass the available area in explicitly, so a 1366 x 768 laptop, and the same laptop with
    // 40 px taken by a taskbar, are checked on the 1920 x 1080 test screen.
    const QRect laptop(0, 0, 1366, 768);
    QTest::newRow("short text keeps the form") << "short" << false << laptop;
    QTest::newRow("six damaged frames") << "six frames" << false << laptop;
    QTest::newRow("six damaged frames, English") << "six frames" << true << laptop;
    QTest::newRow("119-character path") << "long path" << false << laptop;
    QTest::newRow("119-character path, English") << "long path" << true << laptop;
    QTest::newRow("six damaged frames, English, above a taskbar")
        << "six frames" << true << QRect(0, 0, 1366, 728);
}

// On a 1366 x 768 screen the notice of six damaged frames and the video
// export's error with a long path are read whole, in either language: the
// panel grows within the screen, its title on top and its buttons below
// the text, every line of which is in view. A text that fits keeps the
// form's panel where it was.
void TestUtility::messageBoxShowsTextWhole()
{
    QFETCH(QString, text);
    QFETCH(bool, english);
    QFETCH(QRect, available);
    EnglishInstalled translation(english);
    // Fails the row if the English translation could not be loaded when it was asked for.
    QCOMPARE(translation.installed(), english);
    QString message = QString::fromUtf8("保存成功");
    if (text == "six frames")
        message = LongNotices::SixDamagedFrames();
    else if (text == "long path")
        message = LongNotices::VideoFileNotCreated();
    // Shows the translation actually reached the notice: Chinese text appears only in the
    // untranslated rows.
    QCOMPARE(EnglishTranslation::HasChinese(message), !english);

    frmMessageBox box;
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    box.SetMessage(message, 0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The panel is fitted to the row's area rather than to the real screen.
    box.FitPanel(available);
    // Lets the resized layouts settle before any position is read.
    QApplication::processEvents();

    const auto *panel = box.findChild<QWidget *>("widget");
    const QRect placed(panel->mapToGlobal(QPoint()), panel->size());
    if (text == "short") {
        // A text that fits leaves the form's 581 x 361 panel at 660, 340.
        QCOMPARE(placed, QRect(660, 340, 581, 361));
    } else {
        QVERIFY2(available.contains(placed), qPrintable(QStringLiteral("panel at %1,%2 %3x%4")
                                                             .arg(placed.x()).arg(placed.y())
                                                             .arg(placed.width()).arg(placed.height())));
        // A longer text must make the panel at least as wide as the form's and strictly taller.
        QVERIFY(placed.width() >= 581 && placed.height() > 361);
    }
    const QRect title = InPanel(panel, "widget_title");
    const QRect textArea = InPanel(panel, "scrollInfo");
    const QRect ok = InPanel(panel, "btnOk");
    // The title, the text area and the OK button must lie inside the panel, stacked in that order
    // without overlap.
    for (const QRect &part : {title, textArea, ok})
        QVERIFY(panel->rect().contains(part));
    QCOMPARE(title.top(), 0);
    QVERIFY(title.bottom() < textArea.top());
    QVERIFY(textArea.bottom() < ok.top());

    // Every line in view: nothing to scroll, and the label as tall as its
    // lines, inside the text area.
    auto *scroll = box.findChild<QScrollArea *>("scrollInfo");
    auto *label = box.findChild<QLabel *>("labInfo");
    QCOMPARE(label->text(), message);
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    // A label shorter than heightForWidth would cut off its last lines.
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 px for %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
    // The whole label must lie inside the viewport.
    QVERIFY(scroll->viewport()->rect().contains(QRect(label->mapTo(scroll->viewport(), QPoint()), label->size())));
}

// A notice longer than the screen: the panel takes the screen, less a
// margin, and its text scrolls between the title and the buttons, from
// the first line to the last. The box is the one the helper shows.
void TestUtility::messageBoxScrollsBeyondTheScreen()
{
    EnglishInstalled translation(true);
    QVERIFY(translation.installed());
    const QString message = LongNotices::ManyDamagedFrames(60);
    // Sixty lines, so 59 line breaks.
    QCOMPARE(message.count('\n'), 59);
    // Here the real available geometry is used, as the helper places the box itself.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();

    bool checked = false;
    whenModalShown([&](QWidget *modal) {
        const auto *panel = modal->findChild<QWidget *>("widget");
        const QRect placed(panel->mapToGlobal(QPoint()), panel->size());
        QVERIFY(screen.contains(placed));
        // The panel fills the screen height, less under 50 px.
        QVERIFY(placed.height() > screen.height() - 50);
        auto *scroll = modal->findChild<QScrollArea *>("scrollInfo");
        auto *label = modal->findChild<QLabel *>("labInfo");
        QScrollBar *bar = scroll->verticalScrollBar();
        QVERIFY(bar->isVisible());
        // The text starts scrolled to the top.
        QCOMPARE(bar->value(), 0);
        QVERIFY(InPanel(panel, "widget_title").bottom() < InPanel(panel, "scrollInfo").top());
        QVERIFY(InPanel(panel, "scrollInfo").bottom() < InPanel(panel, "btnOk").top());
        // the first line at the top of the text area, the last reached by scrolling
        QCOMPARE(label->mapTo(scroll->viewport(), QPoint()).y(), 0);
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        bar->setValue(bar->maximum());
        // At the maximum scroll value the label's bottom edge meets the viewport's bottom edge, so
        // the last line can be reached and nothing lies past it.
        QCOMPARE(label->mapTo(scroll->viewport(), QPoint(0, label->height())).y(), scroll->viewport()->height());
        checked = true;
        QTest::mouseClick(modal->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    });
    myHelper::ShowMessageBoxInfo(message);
    QVERIFY(checked);
}

void TestUtility::waitBoxRingGeometry()
{
    QWidget parent;
    parent.resize(800, 600);
    WaitView wait(&parent);
    QVERIFY(wait.isActive());
    // The wait box covers its parent whole.
    QCOMPARE(wait.geometry(), QRect(0, 0, 800, 600));
    QCOMPARE(wait.ringRect(), QRect(325, 195, 150, 150));
    // QRect's right and bottom edges are inclusive. The centre is ((325 + 474) / 2, (195 + 344) /
    // 2) = (399, 269), and the bottom is 195 + 149 = 344.
    QCOMPARE(wait.ringRect().center(), QPoint(399, 269));
    QCOMPARE(wait.ringRect().bottom() + 5, 349);
    // One animation step every 40 ms while the box is active.
    QCOMPARE(wait.timer()->interval(), 40);
    QVERIFY(wait.timer()->isActive());
}

void TestUtility::waitBoxTinyParent()
{
    QWidget parent;
    parent.resize(100, 40);
    WaitView wait(&parent);
    // The ring shrinks with the parent to under 12 px wide.
    QVERIFY(wait.ringRect().width() < 12);
    wait.setTitle(QString::fromUtf8("加载文件..."));
    wait.repaint(); // a zero-width pen and a tiny ring still paint
}

void TestUtility::waitBoxPhaseWraps()
{
    QWidget parent;
    parent.resize(400, 300);
    WaitView wait(&parent);
    for (int tick = 0; tick < 24; ++tick)
        wait.DoAnimate();
    // Each step advances the phase by 40: 24 × 40 = 960.
    QCOMPARE(wait.phase(), 960L);
    wait.DoAnimate();
    // A 25th step would reach 1000; the phase wraps to 0 instead.
    QCOMPARE(wait.phase(), 0L);
}

void TestUtility::waitBoxWithoutParentIsInert()
{
    WaitView wait(nullptr);
    // Without a parent the box starts inactive and makes no timer, and asking it to activate still
    // does not show it.
    QVERIFY(!wait.isActive());
    QVERIFY(!wait.timer());
    wait.setActive(true);
    QVERIFY(!wait.isVisible());
}

void TestUtility::waitBoxCloseAccepts()
{
    QWidget parent;
    parent.resize(400, 300);
    WaitView wait(&parent);
    wait.setTitle(QString::fromUtf8("加载文件..."));
    QTimer::singleShot(100, &wait, &WaitView::Close);
    // Close() ends exec() with 1 and stops the animation timer.
    QCOMPARE(wait.exec(), 1);
    QVERIFY(!wait.timer()->isActive());
}

// While the box turns, nothing in the window under it takes a key or a
// click, and the box cannot be sent away by Escape; afterwards all works.
void TestUtility::waitBoxHoldsTheWindowsInput()
{
    QWidget window;
    window.resize(400, 300);
    auto *save = new QPushButton(QStringLiteral("保存修改"), &window);
    save->setFocus();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int pressed = 0;
    connect(save, &QPushButton::clicked, [&pressed] { ++pressed; });
    QWidget elsewhere;  // another window is not held
    auto *other = new QPushButton(&elsewhere);
    int otherPressed = 0;
    connect(other, &QPushButton::clicked, [&otherPressed] { ++otherPressed; });

    int result = -1;
    {
        WaitView wait(&window);
        // Sent while exec() runs: three presses at the held window's button, Escape at the box and
        // a click at the other window. Close follows 50 ms later.
        QTimer::singleShot(50, [&] {
            QTest::keyClick(save, Qt::Key_Space);
            QTest::keyClick(save, Qt::Key_Return);
            QTest::mouseClick(save, Qt::LeftButton);
            QTest::keyClick(&wait, Qt::Key_Escape);
            QTest::mouseClick(other, Qt::LeftButton);
            QTimer::singleShot(50, &wait, &WaitView::Close);
        });
        result = wait.exec();
    }
    QCOMPARE(result, 1);  // closed by its work, not by Escape
    // None of the presses reached the button under the box.
    QCOMPARE(pressed, 0);
    // The box holds only its own window: the other window still takes the click.
    QCOMPARE(otherPressed, 1);
    QTest::mouseClick(save, Qt::LeftButton);
    // Once the box is gone, the same click works again.
    QCOMPARE(pressed, 1);
}

void TestUtility::iconHelperIsSingleton()
{
    QCOMPARE(IconHelper::Instance(), IconHelper::Instance());
    // Parented to the application, the single instance lives as long as qApp.
    QCOMPARE(IconHelper::Instance()->parent(), qApp);
}

void TestUtility::iconFontHasEveryGlyph()
{
    const QFont font = IconHelper::Instance()->iconFont();
    // The icon font must be a font of its own, not the application's.
    QVERIFY(font.family() != QApplication::font().family());
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    for (ushort code : kIconCodePoints) {
        const QString label = QString::number(code, 16);
        QVERIFY2(raw.supportsCharacter(QChar(code)), qPrintable(label));
        const QVector<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(code)));
        // Glyph index 0 is the font's missing-glyph entry, so a code mapped to 0 has no icon.
        QVERIFY2(glyphs.size() == 1 && glyphs[0] != 0, qPrintable(label));
        // An empty outline means the glyph exists but draws nothing.
        QVERIFY2(!raw.pathForGlyph(glyphs[0]).isEmpty(), qPrintable(label + " is empty"));
    }
}

void TestUtility::setIconKeepsSizePerWidget()
{
    QPushButton button;
    QToolButton tool;
    QLabel label;
    IconHelper::Instance()->SetIcon(&button, QChar(0xE90E), 18);
    IconHelper::Instance()->SetIcon(&tool, QChar(0xEA82), 14);
    IconHelper::Instance()->SetIcon(&label, QChar(0xE69F), 10);
    QCOMPARE(button.text(), QString(QChar(0xE90E)));
    QCOMPARE(button.font().pointSize(), 18);
    QCOMPARE(tool.font().pointSize(), 14);
    // Sizes are kept per widget: setting 14 and 10 on later widgets leaves the button at 18.
    QCOMPARE(label.font().pointSize(), 10);
    QCOMPARE(button.font().family(), IconHelper::Instance()->iconFont().family());
}

// The style sheet file's bytes are taken as Latin-1, a missing file clears
// the sheet; the palette is built from the button colour either way.
void TestUtility::styleSheetReadAsLatin1WithPalette()
{
    const QPalette before = qApp->palette();
    QTemporaryDir dir;
    const QString path = dir.filePath("blue.css");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A lone byte 0xE9 is é in Latin-1 but is not valid UTF-8, so the endsWith check shows which
    // decoding was used.
    const QByteArray sheet = "QPushButton { color: #123456; } /* caf\xe9 */";
    file.write(sheet);
    file.close();

    myHelper::SetStyle(path);
    QCOMPARE(qApp->styleSheet(), QString::fromLatin1(sheet));
    QVERIFY(qApp->styleSheet().endsWith(QString::fromUtf8("café */")));
    QCOMPARE(qApp->palette().color(QPalette::Button), QColor("#F0F0F0"));
    QCOMPARE(qApp->palette().color(QPalette::Window), QColor("#F0F0F0"));

    // The palette is reset first, so the later check shows that SetStyle rebuilds it even when the
    // file is missing.
    qApp->setPalette(before);
    myHelper::SetStyle(dir.filePath("absent.css"));
    QCOMPARE(qApp->styleSheet(), QString());
    QCOMPARE(qApp->palette().color(QPalette::Button), QColor("#F0F0F0"));
    qApp->setPalette(before);
}

// A translation made here with lrelease: loaded, it translates the
// program's texts; a file that does not load is reported false.
void TestUtility::languageFileInstalled()
{
    QTemporaryDir dir;
    const QString qm = TranslationFile::Make(QDir(dir.path()), {{QString::fromUtf8("正常"), "Normal"}});
    QVERIFY(!qm.isEmpty());

    // Translators installed by SetLanguage are found as children of qApp, so they can be removed
    // and deleted here.
    const auto removeTranslators = [] {
        for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    };
    // SetLanguage logs the path and its result. The message is expected exactly as written, so its
    // text must not change.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("SetLanguage: \"%1\" true").arg(qm)));
    QVERIFY(myHelper::SetLanguage(qm));
    QCOMPARE(QCoreApplication::translate("QObject", "正常"), QString("Normal"));
    removeTranslators();
    QCOMPARE(QCoreApplication::translate("QObject", "正常"), QString::fromUtf8("正常"));

    // No file of this name is made in the folder, so loading must fail.
    const QString absent = dir.filePath("Deutsch.qm");
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("SetLanguage: \"%1\" false").arg(absent)));
    QVERIFY(!myHelper::SetLanguage(absent));
    QCOMPARE(QCoreApplication::translate("QObject", "正常"), QString::fromUtf8("正常"));
    removeTranslators();
}

// The plugin folder is the one beside the program, wherever it is started
// from; texts of the locale go through the system's code page.
void TestUtility::pluginsBesideTheProgram()
{
    const QString plugins = QCoreApplication::applicationDirPath() + "/plugins";
    // Remembered so that a folder made only for this test is removed afterwards.
    const bool existed = QDir(plugins).exists();
    QVERIFY(QDir().mkpath(plugins));
    const QString canonical = QDir(plugins).canonicalPath();
    QTemporaryDir elsewhere;
    const QString cwd = QDir::currentPath();
    // Starting from another folder shows that the plugin path does not depend on the current one.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QStringList before = QCoreApplication::libraryPaths();
    // Passing nullptr restores Qt's default codec for the locale, which is remembered. GBK is then
    // set, so SetGB2312Code's return to the system codec shows as a change.
    QTextCodec::setCodecForLocale(nullptr);
    QTextCodec *system = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("GBK"));

    myHelper::SetGB2312Code();
    const QStringList after = QCoreApplication::libraryPaths();
    // State is put back before the checks, so a failed check still leaves the folder, the paths
    // and the current directory as they were.
    QDir::setCurrent(cwd);
    QCOMPARE(QTextCodec::codecForLocale(), system);
    QCoreApplication::setLibraryPaths(before);
    if (!existed)
        QDir(plugins).removeRecursively();
    QVERIFY(!before.contains(canonical));
    // The canonical plugin folder beside the program comes first among the library paths.
    QCOMPARE(after.first(), canonical);
    // This is the path a plugin folder taken relative to the current directory would give.
    QVERIFY(!after.contains(elsewhere.path() + "/plugins"));
}

QTEST_MAIN(TestUtility)
#include "tst_utility.moc"
