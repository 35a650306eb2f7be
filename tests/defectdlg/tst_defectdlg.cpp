/*
 * Drives the defect judgement dialog through a QtTest suite the way an operator would, using
 * keyboard steps, input-method commits and button clicks, and then checks the record the dialog
 * hands back. Each modal test starts from a record built by Judgement, loads it with
 * SetDefectParam, and runs exec() through RunModal. The operator's steps run from a zero-delay
 * timer once the dialog is visible, and the test then reads m_DefectParam. Two tests install the
 * English translator before building the dialog and remove it after exec() returns, so no other
 * test sees English text.
 */
#include "CSonarFrame.h"
#include "EnglishTranslation.h"
#include "SonarDefectParam.h"
#include "SonarDefectsFoundDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>

namespace {

// The first entry of the kind list. The normal row of the operator test also expects
// strDefectDecription(-1) to equal this text.
const QString kNormalDescription = QStringLiteral("正常：未发现缺陷，管道状态良好。");

// Finds a named child of any widget type. When the name is absent it logs a warning that names it,
// so a renamed form object shows up in the test log.
template <typename T>
T *Child(QWidget *dialog, const char *name)
{
    T *child = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qWarning("no %s", name);
    return child;
}

// Collects the item texts in list order, so that whole lists can be compared in one QCOMPARE,
// including the empty list of a combo with no items.
QStringList Items(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The operator steps through a combo box with the keyboard.
void PickByKeys(QComboBox *combo, int index)
{
    // Home always moves to index 0 first, so the final index does not depend on the current
    // selection. Each Down then moves one item further, so index 3 takes Home plus three Downs.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

void TypeNumber(QSpinBox *spin, const QString &digits)
{
    // Ctrl+A selects the current value so that the typed digits replace it rather than being added
    // to it.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, digits);
}

// Chinese text arrives from the input method as one committed string.
void TypeRemark(QPlainTextEdit *edit, const QString &text)
{
    // Select-all followed by Delete clears the old text, so the committed string becomes the whole
    // remark.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    // A commit-only event inserts the text in one step, the way a Chinese input method delivers
    // it, rather than as separate key events.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

// Builds the stored judgement that a dialog is opened with.
SonarDefectParam Judgement(int code, int grade, int ringStart, int ringEnd, const QString &remark)
{
    SonarDefectParam record;
    record.SetDefectName(code);
    record.DefectLevel = grade;
    record.nRingStart = ringStart;
    record.nRingEnd = ringEnd;
    // A null remark leaves strRemark at the record's default, while any non-null text, even an
    // empty one, overwrites it.
    if (!remark.isNull())
        record.strRemark = remark;
    // The distance, length and image path are fixed values that the dialog does not edit, so the
    // operator test can check that they come back unchanged.
    record.fDistance = 12.5f;
    record.fLength = 0.4f;
    record.m_strOrgImgPath = QStringLiteral("/data/Y01-Y02-Frame7.png");
    return record;
}

// The fields a judgement stores in the recording.
QString Stored(const SonarDefectParam &record)
{
    // Comparing the XML text compares every stored field in one string.
    return record.toXMLString();
}

// Runs the dialog as its caller does, with the operator's steps done once
// it is up; returns what exec() returned.
int RunModal(SonarDefectsFoundDlg &dialog, std::function<void()> steps)
{
    // A zero-delay timer runs the lambda inside exec()'s own event loop, so the steps act on the
    // dialog while it is modal.
    QTimer::singleShot(0, [&dialog, steps] {
        // On a timeout QTRY_VERIFY returns from the lambda. The dialog is then still open, so the
        // check below closes it with -1.
        QTRY_VERIFY(dialog.isVisible());
        steps();
        if (dialog.isVisible())
            dialog.done(-1);  // the steps left it open: a failure below
    });
    // The returned value is 1 when OK closes the dialog and 0 when it is rejected. A QCOMPARE
    // failing inside the steps returns from steps early, so done(-1) makes the later
    // QCOMPARE(result, 1) fail as well.
    return dialog.exec();
}

} // namespace

// Each slot with a _data partner is run by QtTest once per row that the partner adds. Together the
// slots cover the layout, the LineWrap helper, how a stored record is shown on opening, the record
// taken from the operator, leaving without OK, and English display with Chinese storage.
class TestDefectDlg : public QObject
{
    Q_OBJECT
private slots:
    void formAsLaidOut();
    void lineWrap_data();
    void lineWrap();
    void openingShowsStoredJudgement_data();
    void openingShowsStoredJudgement();
    void judgementTakenFromTheOperator_data();
    void judgementTakenFromTheOperator();
    void leavingWithoutOkKeepsFramesRecord_data();
    void leavingWithoutOkKeepsFramesRecord();
    void englishShownChineseStored_data();
    void englishShownChineseStored();
    void operatorRemarkShownAsStored();
};

void TestDefectDlg::formAsLaidOut()
{
    SonarDefectsFoundDlg dialog(1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("缺陷判读"));
    // The dialog is expected to open at exactly this size.
    QCOMPARE(dialog.size(), QSize(910, 441));
    QCOMPARE(Child<QPushButton>(&dialog, "OKBTN")->text(), QStringLiteral("确定"));
    QCOMPARE(Child<QPushButton>(&dialog, "CANCELBTN")->text(), QStringLiteral("取消"));
    for (const char *name : {"DefectName", "DefectLevel", "RingStart", "RingEnd", "strRemark"})
        QVERIFY2(dialog.findChild<QWidget *>(name), name);

    // A new dialog: normal first, then the six offered kinds in their order.
    const SonarDefectParam vocabulary;
    QStringList kinds{kNormalDescription};
    // The kinds follow code order 10, 11, 2, 7, 1, 0 rather than numeric order. With normal in
    // front they take indices 0 to 6, so code 2 is at index 3.
    for (int code : {10, 11, 2, 7, 1, 0})
        kinds << SonarDefectParam::strDefectDecription(code);
    QCOMPARE(Items(Child<QComboBox>(&dialog, "DefectName")), kinds);
    // A new dialog has no kind picked yet, so it offers no grades.
    QCOMPARE(Child<QComboBox>(&dialog, "DefectLevel")->count(), 0);
    // With a maximum of 99 the spin box takes at most two digits, which the 150-to-15 row below
    // depends on.
    QCOMPARE(Child<QSpinBox>(&dialog, "RingStart")->maximum(), 99);
}

void TestDefectDlg::lineWrap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("wrapped");

    const QString a30 = QString(30, QLatin1Char('a'));
    const QString b30 = QString(30, QLatin1Char('b'));
    // Sixty-five characters at width 30 give 30, 30 and 5 characters. A break goes only between
    // full chunks, never after the last one.
    QTest::newRow("65 characters: 30/30/5") << a30 + b30 + "ccccc" << 30 << a30 + "\n" + b30 + "\nccccc";
    QTest::newRow("exactly 30 stays") << a30 << 30 << a30;
    QTest::newRow("31 leaves one") << a30 + "z" << 30 << a30 + "\nz";
    QTest::newRow("60: no break at the end") << a30 + b30 << 30 << a30 + "\n" + b30;
    QTest::newRow("empty") << QString() << 30 << QString();
    QTest::newRow("width 1") << "abc" << 1 << "a\nb\nc";
    QTest::newRow("Chinese counted per character")
        << QStringLiteral("管壁破裂或脱落处所剩碎片的环向覆盖范围") << 8
        << QStringLiteral("管壁破裂或脱落处\n所剩碎片的环向覆\n盖范围");
    // A width of 0 or less cannot split anything, so the text is returned unchanged.
    QTest::newRow("width 0 leaves the text") << "abc" << 0 << "abc";
}

void TestDefectDlg::lineWrap()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, wrapped);
    QCOMPARE(SonarDefectsFoundDlg::LineWrap(text, width), wrapped);
    QCOMPARE(text, wrapped);  // in place as well
}

void TestDefectDlg::openingShowsStoredJudgement_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("grade");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("kindIndex");
    QTest::addColumn<QString>("kindShown");
    QTest::addColumn<QStringList>("gradesShown");

    // A normal record has no grades, so the grade combo is expected to stay empty with index -1.
    QTest::newRow("normal") << -1 << 0 << QStringLiteral("管道通畅") << 0 << kNormalDescription
                            << QStringList();
    // The grade value is a zero-based index into the grade list, so grade 1 selects the second
    // item, "2级".
    QTest::newRow("offered code 2, grade 2")
        << 2 << 1 << QStringLiteral("右侧腐蚀") << 3 << SonarDefectParam::strDefectDecription(2)
        << QStringList{QStringLiteral("1级:轻度腐蚀—表面轻微剥落，管壁出现凹凸面"),
                       QStringLiteral("2级:中度腐蚀—表面剥落显露粗骨料或钢筋"),
                       QStringLiteral("3级:重度腐蚀—粗骨料或钢筋完全显露")};
    // The third grade has 31 characters, so LineWrap at width 30 moves the last one onto a new
    // line.
    QTest::newRow("offered code 0: a 31-character grade broken")
        << 0 << 2 << QString() << 6 << SonarDefectParam::strDefectDecription(0)
        << QStringList{QStringLiteral("1级:在管壁上由细裂缝处冒出少量沉积物"),
                       QStringLiteral("2级:破裂处形成明显间隙，但管道的形状未受影响且破裂无脱落"),
                       QStringLiteral("3级:管壁破裂或脱落处所剩碎片的环向覆盖范围不大于弧长60 \nº"),
                       QStringLiteral("4级:管壁材料发生脱落的环向范围大于弧长60º")};
    // Codes the list does not offer are shown as themselves, with grades.
    QTest::newRow("code 12 not offered") << 12 << 3 << QStringLiteral("管底障碍物") << 7
                                         << SonarDefectParam::strDefectDecription(12)
                                         << SonarDefectParam::strDefectLevelFromName(12);
    // Code 9 is not among the six offered kinds, so it is appended at index 7, after normal and
    // those six.
    QTest::newRow("code 9 not offered, grades broken")
        << 9 << 3 << QString() << 7 << SonarDefectParam::strDefectDecription(9)
        << QStringList{QStringLiteral("1级:滴漏—水持续从缺陷点滴出，沿管壁流动"),
                       QStringLiteral("2级:线漏—水持续从缺陷点流出，并脱离管壁流动"),
                       QStringLiteral("3级:涌漏—水从缺陷点涌出，涌漏水面的面积不大于管道断面的1\n/3"),
                       QStringLiteral("4级:喷漏—水从缺陷点大量涌出或喷出，涌漏水面的面积大于管道\n断面的1/3")};
}

// Opening shows the stored judgement; confirming at once stores it
// unchanged.
void TestDefectDlg::openingShowsStoredJudgement()
{
    QFETCH(int, code);
    QFETCH(int, grade);
    QFETCH(QString, remark);
    QFETCH(int, kindIndex);
    QFETCH(QString, kindShown);
    QFETCH(QStringList, gradesShown);

    SonarDefectParam stored = Judgement(code, grade, 3, 5, remark);
    SonarDefectsFoundDlg dialog(1);
    dialog.SetDefectParam(stored);
    auto *kinds = Child<QComboBox>(&dialog, "DefectName");
    auto *grades = Child<QComboBox>(&dialog, "DefectLevel");

    const int result = RunModal(dialog, [&] {
        QCOMPARE(kinds->currentIndex(), kindIndex);
        QCOMPARE(kinds->currentText(), kindShown);
        QCOMPARE(Items(grades), gradesShown);
        // The stored grade is expected as the current index whenever the list has items. An empty
        // list means no selection.
        QCOMPARE(grades->currentIndex(), gradesShown.isEmpty() ? -1 : grade);
        QCOMPARE(Child<QSpinBox>(&dialog, "RingStart")->value(), 3);
        QCOMPARE(Child<QSpinBox>(&dialog, "RingEnd")->value(), 5);
        QCOMPARE(Child<QPlainTextEdit>(&dialog, "strRemark")->toPlainText(), stored.strRemark);
        QTest::mouseClick(Child<QPushButton>(&dialog, "OKBTN"), Qt::LeftButton);
    });
    QCOMPARE(result, 1);
    // Confirming at once must reproduce the stored XML exactly, remark included.
    QCOMPARE(Stored(dialog.m_DefectParam), Stored(stored));
}

void TestDefectDlg::judgementTakenFromTheOperator_data()
{
    QTest::addColumn<int>("kindIndex");
    QTest::addColumn<int>("gradeIndex");
    QTest::addColumn<QString>("ringStartTyped");
    QTest::addColumn<QString>("remarkTyped");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("gradeCount");
    QTest::addColumn<int>("ringStart");
    QTest::addColumn<QString>("remark");

    const auto description = &SonarDefectParam::strDefectDecription;
    // Every row starts from a frame judged (JG) scale, grade 2.
    QTest::newRow("normal: no grades, grade -1")
        << 0 << 0 << "7" << QString() << -1 << 0 << -1 << 0 << 7 << kNormalDescription;
    // Only the sediment row expects a property of 1. Every other row expects 0.
    QTest::newRow("(CJ) sediment, grade 4") << 1 << 3 << "12" << QStringLiteral("管底淤积约三成")
                                            << 10 << 1 << 3 << 4 << 12 << QStringLiteral("管底淤积约三成");
    QTest::newRow("(FS) corrosion, grade 1") << 3 << 0 << "0" << QString() << 2 << 0 << 0 << 3 << 0
                                              << description(2);
    QTest::newRow("(AJ) hidden branch, grade 3") << 4 << 2 << "3" << QString() << 7 << 0 << 2 << 3 << 3
                                                  << description(7);
    QTest::newRow("(BX) deformation, grade 2") << 5 << 1 << "11" << QString() << 1 << 0 << 1 << 4 << 11
                                                << description(1);
    // The spin box maximum of 99 rejects the third typed digit, so typing "150" leaves 15.
    QTest::newRow("(PL) fracture; a ring beyond 99 is cut at two digits")
        << 6 << 3 << "150" << QStringLiteral("顶部裂缝") << 0 << 0 << 3 << 4 << 15
        << QStringLiteral("顶部裂缝");
}

void TestDefectDlg::judgementTakenFromTheOperator()
{
    QFETCH(int, kindIndex);
    QFETCH(int, gradeIndex);
    QFETCH(QString, ringStartTyped);
    QFETCH(QString, remarkTyped);
    QFETCH(int, code);
    QFETCH(int, property);
    QFETCH(int, grade);
    QFETCH(int, gradeCount);
    QFETCH(int, ringStart);
    QFETCH(QString, remark);

    // The starting record is code 11 at grade 1, which is index 2 in the kind list. Every row
    // therefore changes the kind, even the row that picks index 0.
    SonarDefectParam stored = Judgement(11, 1, 2, 4, QStringLiteral("结垢较厚"));
    SonarDefectsFoundDlg dialog(1);
    dialog.SetDefectParam(stored);
    auto *kinds = Child<QComboBox>(&dialog, "DefectName");
    auto *grades = Child<QComboBox>(&dialog, "DefectLevel");
    auto *remarkEdit = Child<QPlainTextEdit>(&dialog, "strRemark");

    const int result = RunModal(dialog, [&] {
        PickByKeys(kinds, kindIndex);
        // A new kind brings its description as the remark and its first grade.
        QCOMPARE(remarkEdit->toPlainText(), SonarDefectParam::strDefectDecription(code));
        QCOMPARE(grades->count(), gradeCount);
        // A new kind selects its first grade, or none when it has no grades.
        QCOMPARE(grades->currentIndex(), gradeCount ? 0 : -1);
        for (const QString &item : Items(grades)) {
            // Every grade line must already be wrapped to 30 characters or fewer.
            for (const QString &line : item.split('\n'))
                QVERIFY2(line.size() <= 30, qPrintable(line));
        }
        // A kind with no grades gets no grade keys, because Home and Down on an empty combo would
        // test nothing.
        if (gradeCount)
            PickByKeys(grades, gradeIndex);
        TypeNumber(Child<QSpinBox>(&dialog, "RingStart"), ringStartTyped);
        TypeNumber(Child<QSpinBox>(&dialog, "RingEnd"), "9");
        // An empty remark keeps the description that the kind pick put into the edit, which is the
        // expected remark in those rows.
        if (!remarkTyped.isEmpty())
            TypeRemark(remarkEdit, remarkTyped);
        QTest::mouseClick(Child<QPushButton>(&dialog, "OKBTN"), Qt::LeftButton);
    });
    QCOMPARE(result, 1);
    const SonarDefectParam &taken = dialog.m_DefectParam;
    QCOMPARE(taken.DefectName, code);
    QCOMPARE(taken.DefectProperty, property);
    QCOMPARE(taken.DefectLevel, grade);
    QCOMPARE(taken.nRingStart, ringStart);
    QCOMPARE(taken.nRingEnd, 9);
    QCOMPARE(taken.strRemark, remark);
    // What the dialog does not edit passes through.
    QCOMPARE(taken.fDistance, stored.fDistance);
    QCOMPARE(taken.fLength, stored.fLength);
    QCOMPARE(taken.m_strOrgImgPath, stored.m_strOrgImgPath);
    // The record counts as normal exactly when the code is -1.
    QCOMPARE(taken.bNormal(), code == -1);
}

void TestDefectDlg::leavingWithoutOkKeepsFramesRecord_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("escape key") << "escape";
    QTest::newRow("window closed") << "close";
}

// The caller takes the dialog's record over only when it was accepted, as
// the wall-contour panel does before writing the frame back.
void TestDefectDlg::leavingWithoutOkKeepsFramesRecord()
{
    QFETCH(QString, how);
    CSonarFrame frame;
    frame.m_defectParam = Judgement(2, 1, 3, 5, QStringLiteral("右侧腐蚀"));
    const QString before = Stored(frame.m_defectParam);

    SonarDefectsFoundDlg dialog(1);
    dialog.SetDefectParam(frame.m_defectParam);
    const int result = RunModal(dialog, [&] {
        // Index 1 is code 10, which the check on the dialog's copy below relies on.
        PickByKeys(Child<QComboBox>(&dialog, "DefectName"), 1);
        TypeNumber(Child<QSpinBox>(&dialog, "RingStart"), "8");
        TypeRemark(Child<QPlainTextEdit>(&dialog, "strRemark"), QStringLiteral("改判"));
        if (how == "cancel")
            QTest::mouseClick(Child<QPushButton>(&dialog, "CANCELBTN"), Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    // This copies the record back only on acceptance, as the caller does. With a result of 0 the
    // frame keeps its record.
    if (result == 1)
        frame.m_defectParam = dialog.m_DefectParam;

    QCOMPARE(result, 0);
    // The dialog's own record follows the operator's pick while it is open, so only the result
    // gate keeps the frame's record unchanged.
    QCOMPARE(dialog.m_DefectParam.DefectName, 10);  // the dialog's copy did follow the pick
    QCOMPARE(Stored(frame.m_defectParam), before);
}

void TestDefectDlg::englishShownChineseStored_data()
{
    QTest::addColumn<int>("storedCode");
    QTest::addColumn<int>("kindIndex");  // -1: the kind is left as it was
    QTest::addColumn<QString>("remarkTyped");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("remark");

    // Rows with -1 in kindIndex keep the stored kind. The remark expected in the record is the
    // kind's Chinese description unless the operator types one.
    const auto description = &SonarDefectParam::strDefectDecription;
    QTest::newRow("opened and confirmed") << 11 << -1 << QString() << 11 << description(11);
    QTest::newRow("another kind") << 11 << 1 << QString() << 10 << description(10);
    QTest::newRow("normal") << 2 << 0 << QString() << -1 << description(-1);
    QTest::newRow("remark typed in English") << 11 << 5 << "crack at 12 o'clock" << 1 << "crack at 12 o'clock";
}

// In English the judgement shows the vocabulary in English and stores it in
// the station's words: a remark left as the kind's description is stored
// as the description, a remark the operator types as typed.
void TestDefectDlg::englishShownChineseStored()
{
    QFETCH(int, storedCode);
    QFETCH(int, kindIndex);
    QFETCH(QString, remarkTyped);
    QFETCH(int, code);
    QFETCH(QString, remark);

    QTranslator translator;
    // The translator has to be installed before the dialog is built, because the dialog's texts
    // are made while it is built.
    QVERIFY(EnglishTranslation::Load(translator));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    SonarDefectParam stored = Judgement(storedCode, 1, 2, 4, QString());
    SonarDefectsFoundDlg dialog(1);
    dialog.SetDefectParam(stored);
    auto *kinds = Child<QComboBox>(&dialog, "DefectName");
    auto *grades = Child<QComboBox>(&dialog, "DefectLevel");
    auto *remarkEdit = Child<QPlainTextEdit>(&dialog, "strRemark");
    QStringList shown;
    const int result = RunModal(dialog, [&] {
        if (kindIndex >= 0)
            PickByKeys(kinds, kindIndex);
        // The texts are collected while the dialog is open and checked after exec() returns. At
        // that point a failed check reports the text, without having to close the dialog from
        // inside the steps.
        shown << Items(kinds) << Items(grades) << remarkEdit->toPlainText();
        if (!remarkTyped.isEmpty())
            TypeRemark(remarkEdit, remarkTyped);
        QTest::mouseClick(Child<QPushButton>(&dialog, "OKBTN"), Qt::LeftButton);
    });
    // Removing the translator here keeps English text out of the tests that follow.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(result, 1);
    for (const QString &text : shown)
        QVERIFY2(!EnglishTranslation::HasChinese(text), qPrintable(text));
    // Translated grades break between words, no line much longer than the
    // Chinese ones are wide.
    const QStringList storedGrades = SonarDefectParam::strDefectLevelFromName(dialog.m_DefectParam.DefectName);
    // The English grade list must have as many items as the stored grade list for the chosen code.
    QCOMPARE(grades->count(), storedGrades.size());
    for (const QString &item : Items(grades)) {
        QVERIFY(item.startsWith(QStringLiteral("Grade ")));
        for (const QString &line : item.split('\n'))
            QVERIFY2(line.size() <= 60 && line == line.trimmed(), qPrintable(line));
    }
    QCOMPARE(dialog.m_DefectParam.DefectName, code);
    QCOMPARE(dialog.m_DefectParam.strRemark, remark);
    // The XML that is stored must carry the Chinese remark rather than its English display text.
    QVERIFY(Stored(dialog.m_DefectParam).contains(remark));
}

// The operator's own words are data, whatever words they are: a remark that
// happens to be a word of the station's vocabulary is shown, and kept, as
// typed, in English too.
void TestDefectDlg::operatorRemarkShownAsStored()
{
    const QString remark = QStringLiteral("检查井");
    QTranslator translator;
    QVERIFY(EnglishTranslation::Load(translator));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // This checks that the remark has a translation, so that showing the remark untranslated is a
    // real test.
    QVERIFY(SonarDefectParam::Shown(remark) != remark);
    SonarDefectParam stored = Judgement(11, 1, 2, 4, remark);
    SonarDefectsFoundDlg dialog(1);
    dialog.SetDefectParam(stored);
    QString shown;
    const int result = RunModal(dialog, [&] {
        shown = Child<QPlainTextEdit>(&dialog, "strRemark")->toPlainText();
        QTest::mouseClick(Child<QPushButton>(&dialog, "OKBTN"), Qt::LeftButton);
    });
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(result, 1);
    QCOMPARE(shown, remark);
    QCOMPARE(dialog.m_DefectParam.strRemark, remark);
}

// This expands to a main function that builds the application object and runs every slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDefectDlg)
#include "tst_defectdlg.moc"
