/*
 * Unit tests, run by Qt Test, for the sonar settings and inspection records. Each slot builds a
 * record, changes fields and checks defaults, XML and JSON output, reading back, the clamping of
 * levels and indexes, list editing, colour tables, GBK text files and the refusal of over-deep
 * XML. Most XML tests go through the helper saved, which writes one record under a fresh
 * ZEK_CONFIG root and then hands that root to a second, fresh record's LoadFromXml. Each
 * data-driven slot pairs a _data method, which adds columns and rows, with a test method that
 * fetches them, so the test runs once per row. The English-defaults test installs a translator on
 * the core application, builds records, and removes the translator again before comparing.
 */
#include "RecordXmlText.h"
#include "CSonarFrame.h"
#include "ColorMapParam.h"
#include "DeepXml.h"
#include "EnglishTranslation.h"
#include "GbkTextFile.h"
#include "OddTexts.h"
#include "RecordXml.h"
#include "SonarDefectParam.h"
#include "SonarControlParam.h"
#include "SonarPipelineParam.h"
#include "SonarProjectParam.h"
#include "SonarSysConfigParam.h"
#include "SonarVideoParam.h"
#include "WallContourParam.h"
#include "XmlNesting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTranslator>
#include <QtTest>

#include <limits>

// The private slots are the test functions Qt Test runs; each name ending in _data feeds rows to
// the slot of the same name without that suffix.
class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void scanRadiusLevel_data();
    void scanRadiusLevel();
    void controlSetDefaultKeepsDistances();
    void controlRoundTrip();
    void controlLoadAppliesLevel_data();
    void controlLoadAppliesLevel();
    void controlXmlOrder();

    void speedSteps_data();
    void speedSteps();
    void angleAlarm_data();
    void angleAlarm();
    void frameStepping();
    void setCurVideoState_data();
    void setCurVideoState();
    void stateTexts_data();
    void stateTexts();
    void videoRoundTrip();
    void videoXmlOrder();
    void missingRecordRefused();

    void projectRoundTrip();
    void projectJson();
    void pipelineDefaultTexts_data();
    void pipelineDefaultTexts();
    void pipelineXmlOrder();
    void pipelineTextRoundTrip();
    void recordTextsKeepOddTexts_data();
    void recordTextsKeepOddTexts();
    void pipelineLoadKeepsDefectListsAndVersion();
    void pipelinePartialKeepsValues();
    void pipelineTextRefused_data();
    void pipelineTextRefused();
    void pipelineJson();
    void clearWellDefect();

    void sysConfigDefaults();
    void sysConfigRoundTrip();
    void sysConfigXmlOrder();
    void sysConfigListText_data();
    void sysConfigListText();
    void sysConfigEmptiedListReturnsDefaults();
    void customListIndex_data();
    void customListIndex();
    void englishDefaults_data();
    void englishDefaults();
    void listEdits_data();
    void listEdits();

    void colorTable_data();
    void colorTable();
    void colorEqualCuts();
    void colorFromIndexClamps();
    void colorLoadPaletteOnly();
    void colorRoundTrip();
    void colorDamagedCuts_data();
    void colorDamagedCuts();

    void gbkRoundTrip();
    void gbkSettingsText();
    void gbkFailures();

    void xmlNesting_data();
    void xmlNesting();
    void deepRecordTextReadsAsUnreadable_data();
    void deepRecordTextReadsAsUnreadable();
};

namespace {
using RecordXmlText::childNames;
using RecordXmlText::parse;

// Saves a record under a fresh root and returns that root.
template <typename Record>
QDomElement saved(QDomDocument &doc, const Record &record)
{
    QDomElement root = doc.createElement("ZEK_CONFIG");
    doc.appendChild(root);
    // The record writes its own element as a child of this root; the tests pass the root, not that
    // child, back to LoadFromXml, which finds the record by its tag (see missingRecordRefused).
    record.SaveToXml(doc, root);
    return root;
}
} // namespace

void TestRecords::scanRadiusLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("radius");
    // The rows show the level clamped into 0..11, the last index of the twelve radii, and the
    // radius read from that index: -3 becomes index 0 and radius 220, while 40 becomes index 11
    // and radius 12000.
    QTest::newRow("negative") << -3 << 0 << 220;
    QTest::newRow("first") << 0 << 0 << 220;
    QTest::newRow("middle") << 5 << 5 << 1500;
    QTest::newRow("3064") << 7 << 7 << 3064;
    QTest::newRow("last") << 11 << 11 << 12000;
    QTest::newRow("one past") << 12 << 11 << 12000;
    QTest::newRow("far past") << 40 << 11 << 12000;
}

void TestRecords::scanRadiusLevel()
{
    QFETCH(int, level);
    QFETCH(int, index);
    QFETCH(int, radius);
    SonarControlParam p;
    // One call must set both the index and the radius, so the two never disagree after it.
    p.SetScanRadiusLevel(level);
    QCOMPARE(p.nScanRadiusIndex, index);
    QCOMPARE(p.nScanRadius, radius);
}

void TestRecords::controlSetDefaultKeepsDistances()
{
    SonarControlParam p;
    // The default table holds twelve ascending radii, indexes 0 to 11, and the level setters clamp
    // into this range.
    QCOMPARE(p.vecScanRadius, (QVector<int>{220, 440, 660, 880, 1100, 1500, 2200, 3064, 4600, 6100, 9000, 12000}));
    QCOMPARE(p.nPulseWidth, 4);
    QCOMPARE(p.nSignalGain, 210);
    QCOMPARE(p.nSonicVelocity, 1500);
    QCOMPARE(p.fDistance, 0.0f);

    // The distances and an extra radius are moved off their defaults and a level is chosen, so
    // SetDefault can be seen to reset the radius table and level while it leaves the three
    // distances alone.
    p.fDistance = 3.5f;
    p.fZeroDistance = 1.25f;
    p.fCableDistance = 4.75f;
    p.vecScanRadius.append(99999);
    p.SetScanRadiusLevel(9);
    p.SetDefault();
    QCOMPARE(p.vecScanRadius.size(), 12);
    QCOMPARE(p.nScanRadiusIndex, 0);
    QCOMPARE(p.nScanRadius, 220);
    QCOMPARE(p.fDistance, 3.5f);
    QCOMPARE(p.fZeroDistance, 1.25f);
    QCOMPARE(p.fCableDistance, 4.75f);
}

void TestRecords::controlRoundTrip()
{
    SonarControlParam p;
    // Level 8 picks 4600 from the table; only the index is written, so the load must rebuild the
    // radius from it.
    p.SetScanRadiusLevel(8);
    p.nPulseWidth = 16;
    p.nSignalGain = 77;
    p.nSonicVelocity = 1400; // not stored
    QDomDocument doc;
    QDomElement root = saved(doc, p);

    SonarControlParam q;
    QVERIFY(q.LoadFromXml(root));
    QCOMPARE(q.nScanRadiusIndex, 8);
    QCOMPARE(q.nScanRadius, 4600);
    QCOMPARE(q.nPulseWidth, 16);
    QCOMPARE(q.nSignalGain, 77);
    // Loading does not touch the velocity, so the fresh record keeps its default of 1500 rather
    // than the 1400 set before saving.
    QCOMPARE(q.nSonicVelocity, 1500);
}

void TestRecords::controlLoadAppliesLevel_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("pulse");
    // Each row gives a record text, then the index, radius and pulse width expected after loading
    // it into a record held at level 3 with the default pulse width of 4.
    QTest::newRow("level 5")
        << "<r><SonarControlParam><nScanRadiusIndex>5</nScanRadiusIndex></SonarControlParam></r>" << 5 << 1500 << 4;
    // An index of 30 lies past the table, so it clamps to 11 and 12000, and the pulse width read
    // alongside it still applies.
    QTest::newRow("level too high")
        << "<r><SonarControlParam><nScanRadiusIndex>30</nScanRadiusIndex><nPulseWidth>8</nPulseWidth></SonarControlParam></r>"
        << 11 << 12000 << 8;
    // With no index in the text, the held index 3 stays, and the radius is still recomputed from
    // it: 880.
    QTest::newRow("level missing keeps held level")
        << "<r><SonarControlParam><nSignalGain>1</nSignalGain></SonarControlParam></r>" << 3 << 880 << 4;
}

void TestRecords::controlLoadAppliesLevel()
{
    QFETCH(QString, xml);
    QFETCH(int, index);
    QFETCH(int, radius);
    QFETCH(int, pulse);
    SonarControlParam p;
    p.SetScanRadiusLevel(3);
    p.nScanRadius = 1; // out of step with the level: loading must mend it
    QDomDocument doc;
    QDomElement root = parse(doc, xml);
    QVERIFY(p.LoadFromXml(root));
    QCOMPARE(p.nScanRadiusIndex, index);
    QCOMPARE(p.nScanRadius, radius);
    QCOMPARE(p.nPulseWidth, pulse);
}

void TestRecords::controlXmlOrder()
{
    QDomDocument doc;
    QDomElement root = saved(doc, SonarControlParam());
    const QDomElement record = root.firstChildElement();
    QCOMPARE(record.tagName(), QString("SonarControlParam"));
    // Only these three fields are written, in this order; the radius, velocity and distances are
    // left out of the XML.
    QCOMPARE(childNames(record), (QStringList{"nScanRadiusIndex", "nPulseWidth", "nSignalGain"}));
    // The default gain is written as plain integer text.
    QCOMPARE(record.firstChildElement("nSignalGain").text(), QString("210"));
}

void TestRecords::speedSteps_data()
{
    QTest::addColumn<bool>("faster");
    QTest::addColumn<QList<int>>("intervals");
    // Starting from 600 ms per frame, each accepted step moves the factor by 0.2 and the interval
    // is 600 times the factor: 0.8 gives 480, down to 0.2 giving 120 when speeding up, and 1.2
    // gives 720, up to 1.8 giving 1080 when slowing down.
    QTest::newRow("fast forward") << true << QList<int>{480, 360, 240, 120};
    QTest::newRow("slow down") << false << QList<int>{720, 840, 960, 1080};
}

void TestRecords::speedSteps()
{
    QFETCH(bool, faster);
    QFETCH(QList<int>, intervals);
    SonarVideoParam p;
    // A fresh record plays at 600 ms per frame, the base the steps below scale.
    QCOMPARE(p.GetTimePerFrame(), 600);
    QList<int> seen;
    // Nine calls are made against four possible steps. The five surplus calls must return false
    // and leave the factor exactly as it was, so the speed stops at its bound.
    for (int call = 0; call < 9; ++call) {
        const float before = p.fSpeedFactor;
        if (faster ? p.FastForward() : p.SlowDown())
            seen << p.GetTimePerFrame();
        else
            QCOMPARE(p.fSpeedFactor, before);
    }
    QCOMPARE(seen, intervals);
    // The float the factor ends on is part of what later steps compare.
    QCOMPARE(p.fSpeedFactor, faster ? 0.20000003f : 1.8000002f);
}

void TestRecords::angleAlarm_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<float>("angle");
    QTest::addColumn<bool>("alarm");
    // The rows place the alarm on angles strictly between the limit and 360 minus the limit: for a
    // limit of 30, the angles 31 and 329 raise an alarm while 30, 330 and 359 do not. A limit of 0
    // raises no alarm at all, and the negative angle raises none either.
    QTest::newRow("31 of 30") << 30 << 31.0f << true;
    QTest::newRow("30 of 30") << 30 << 30.0f << false;
    QTest::newRow("30.5 of 30") << 30 << 30.5f << true;
    QTest::newRow("180 of 30") << 30 << 180.0f << true;
    QTest::newRow("329 of 30") << 30 << 329.0f << true;
    QTest::newRow("330 of 30") << 30 << 330.0f << false;
    QTest::newRow("359 of 30") << 30 << 359.0f << false;
    QTest::newRow("negative") << 30 << -45.0f << false;
    QTest::newRow("limit 0") << 0 << 90.0f << false;
    QTest::newRow("limit 1, 2") << 1 << 2.0f << true;
}

void TestRecords::angleAlarm()
{
    QFETCH(int, limit);
    QFETCH(float, angle);
    QFETCH(bool, alarm);
    SonarVideoParam p;
    p.nAlarmAngle = limit;
    p.fProbeCorner = angle;
    // Corner and dip are checked separately, each with the other angle at 0, so an alarm on one
    // never shows on the other.
    QCOMPARE(p.IsProbeCornerAlarm(), alarm);
    QCOMPARE(p.IsProbeDipAlarm(), false);
    p.fProbeDip = angle;
    p.fProbeCorner = 0;
    QCOMPARE(p.IsProbeDipAlarm(), alarm);
    QCOMPARE(p.IsProbeCornerAlarm(), false);
}

void TestRecords::frameStepping()
{
    SonarVideoParam p;
    // With no frames, both steps refuse and the index stays 0; with two frames, the index moves
    // only within 0..1, and each refused step leaves it where it was.
    QVERIFY(!p.NextFrame());
    QVERIFY(!p.PreFrame());
    QCOMPARE(p.nCurFrameIndex, 0);
    p.nFrameCount = 2;
    QVERIFY(p.NextFrame());
    QCOMPARE(p.nCurFrameIndex, 1);
    QVERIFY(!p.NextFrame());
    QCOMPARE(p.nCurFrameIndex, 1);
    QVERIFY(p.PreFrame());
    QCOMPARE(p.nCurFrameIndex, 0);
}

void TestRecords::setCurVideoState_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("keepsFile");
    QTest::addColumn<bool>("keepsCounters");
    // Moving to state 0 from another state drops the file path and name and the frame and sample
    // counters. Moving to 3 from another state resets only the counters. A repeated state, and the
    // other moves, keep everything.
    QTest::newRow("0 to 0 changes nothing") << 0 << 0 << true << true;
    QTest::newRow("1 to 0 forgets") << 1 << 0 << false << false;
    QTest::newRow("2 to 0 forgets") << 2 << 0 << false << false;
    QTest::newRow("1 to 3 resets counters") << 1 << 3 << true << false;
    QTest::newRow("3 to 3 changes nothing") << 3 << 3 << true << true;
    QTest::newRow("1 to 2 keeps") << 1 << 2 << true << true;
    QTest::newRow("0 to 1 keeps") << 0 << 1 << true << true;
    QTest::newRow("1 to 7 keeps") << 1 << 7 << true << true;
}

void TestRecords::setCurVideoState()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, keepsFile);
    QFETCH(bool, keepsCounters);
    SonarVideoParam p;
    p.nCurVideoState = from;
    p.strSNRFilePath = "/data/a.snr";
    p.strSNRFileName = "a.snr";
    p.nCurFrameIndex = 4;
    p.nFrameCount = 9;
    p.nCurSampleState = 2;
    p.SetCurVideoState(to);
    QCOMPARE(p.nCurVideoState, to);
    // A cleared path or name must compare equal to an empty QString.
    QCOMPARE(p.strSNRFilePath, keepsFile ? QString("/data/a.snr") : QString());
    QCOMPARE(p.strSNRFileName, keepsFile ? QString("a.snr") : QString());
    QCOMPARE(p.nCurFrameIndex, keepsCounters ? 4 : 0);
    QCOMPARE(p.nFrameCount, keepsCounters ? 9 : 0);
    QCOMPARE(p.nCurSampleState, keepsCounters ? 2 : 0);
}

void TestRecords::stateTexts_data()
{
    QTest::addColumn<int>("video");
    QTest::addColumn<int>("sample");
    QTest::addColumn<QString>("videoText");
    QTest::addColumn<QString>("sampleText");
    // The video text follows the video state, except in state 3, where it repeats the sample-state
    // text. States the record does not know give an empty text.
    QTest::newRow("stopped") << 0 << 1 << "停止播放" << "扫描预览";
    QTest::newRow("playing") << 1 << 0 << "正在播放" << "停止预览";
    QTest::newRow("paused") << 2 << 2 << "暂停播放" << "扫描录制";
    QTest::newRow("sampling shows sample state") << 3 << 2 << "扫描录制" << "扫描录制";
    QTest::newRow("sampling, odd sample state") << 3 << 5 << "" << "";
    QTest::newRow("odd video state") << 4 << 0 << "" << "停止预览";
}

void TestRecords::stateTexts()
{
    QFETCH(int, video);
    QFETCH(int, sample);
    QFETCH(QString, videoText);
    QFETCH(QString, sampleText);
    SonarVideoParam p;
    p.nCurVideoState = video;
    p.nCurSampleState = sample;
    QCOMPARE(p.GetStrCurVideoState(), videoText);
    QCOMPARE(p.GetStrCurSampleState(), sampleText);
}

void TestRecords::videoRoundTrip()
{
    SonarVideoParam p;
    // The default video folder is the home folder with a trailing slash.
    QCOMPARE(p.strVideoPath, QDir::homePath() + "/");
    // A non-ASCII path checks that the text survives the XML unchanged.
    p.strVideoPath = "/srv/喆/录像/";
    p.bCorrectImageFromCorner = false;
    p.bManualCorrectFromCorner = true;
    // Floats go into the XML with six significant digits, so 1.2345678 reads back as 1.23457, the
    // value compared below.
    p.fCorrectPerAngle = 1.2345678f;
    p.bShowProbeStateInfo = false;
    p.nAlarmAngle = 25;
    p.nAdjustScanLen = -7;
    p.nPipeDiameter = 1200; // not stored
    p.bShowWallContour = true; // not stored
    QDomDocument doc;
    QDomElement root = saved(doc, p);

    SonarVideoParam q;
    QVERIFY(q.LoadFromXml(root));
    QCOMPARE(q.strVideoPath, p.strVideoPath);
    QCOMPARE(q.bCorrectImageFromCorner, false);
    QCOMPARE(q.bManualCorrectFromCorner, true);
    QCOMPARE(q.fCorrectPerAngle, 1.23457f);
    QCOMPARE(q.bShowProbeStateInfo, false);
    QCOMPARE(q.nAlarmAngle, 25);
    QCOMPARE(q.nAdjustScanLen, -7);
    // Neither value is written, so the fresh record keeps its defaults: 400 for the diameter and
    // false for the contour.
    QCOMPARE(q.nPipeDiameter, 400);
    QCOMPARE(q.bShowWallContour, false);
}

void TestRecords::videoXmlOrder()
{
    QDomDocument doc;
    QDomElement root = saved(doc, SonarVideoParam());
    const QDomElement record = root.firstChildElement();
    QCOMPARE(record.tagName(), QString("SonarVideoParam"));
    // The seven saved fields, in order. The system settings record also writes strVideoPath and
    // nAlarmAngle, each inside that record's own element.
    QCOMPARE(childNames(record), (QStringList{"strVideoPath", "bCorrectImageFromCorner", "bManualCorrectFromCorner",
                                              "fCorrectPerAngle", "bShowProbeStateInfo", "nAlarmAngle",
                                              "nAdjustScanLen"}));
    // The default correction step is written as 0.5.
    QCOMPARE(record.firstChildElement("fCorrectPerAngle").text(), QString("0.5"));
}

void TestRecords::missingRecordRefused()
{
    QDomDocument doc;
    // The root holds only an unrelated element with a pulse width inside it, which the record must
    // not mistake for its own.
    QDomElement root = parse(doc, "<ZEK_CONFIG><Other><nPulseWidth>9</nPulseWidth></Other></ZEK_CONFIG>");
    SonarControlParam control;
    control.nPulseWidth = 5;
    // ignoreMessage both silences the debug line and fails the test if the load never emits it, so
    // the refusal must be announced as well as returned.
    QTest::ignoreMessage(QtDebugMsg, "no tag SonarControlParam");
    QVERIFY(!control.LoadFromXml(root));
    // A refused load leaves held fields untouched: 5, not the 9 under the other tag.
    QCOMPARE(control.nPulseWidth, 5);
    SonarVideoParam video;
    QTest::ignoreMessage(QtDebugMsg, "no tag SonarVideoParam");
    QVERIFY(!video.LoadFromXml(root));
}

namespace {
// Keys in the order the text lists them.
QStringList jsonKeysInTextOrder(const QString &text)
{
    QStringList keys;
    // Only lines that start with exactly four blanks and then a quoted key match, which means the
    // top-level keys of a document indented four blanks per level; deeper or differently indented
    // keys are not collected.
    QRegularExpressionMatchIterator it = QRegularExpression("^    \"([^\"]+)\": ", QRegularExpression::MultilineOption).globalMatch(text);
    while (it.hasNext())
        keys << it.next().captured(1);
    return keys;
}

// The object has exactly these keys, texts as JSON strings and the rest as
// JSON numbers, and the text lists them sorted, four blanks per level.
void checkJson(const QString &text, const QStringList &strings, const QStringList &numbers, QJsonObject &object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The object is handed back through the reference because a QCOMPARE inside a helper only
    // returns from the helper; callers check currentTestFailed before using the object.
    object = doc.object();
    QStringList expected = strings + numbers;
    expected.sort();
    // object.keys() comes back sorted, so equality with the sorted expected list proves the key
    // set exactly. The second compare proves that the text itself lists the keys in that order.
    QCOMPARE(object.keys(), expected);
    QCOMPARE(jsonKeysInTextOrder(text), expected);
    // isDouble is how QJsonValue reports any JSON number, integers included.
    for (const QString &key : strings)
        QVERIFY2(object.value(key).isString(), qPrintable(key));
    for (const QString &key : numbers)
        QVERIFY2(object.value(key).isDouble(), qPrintable(key));
}

// The pipeline record's XML element names, in written order. pipelineJson reuses the first 25,
// every name but strVersion, as the JSON keys.
const QStringList PipelineXmlKeys = {
    "start_strID", "start_strType", "start_strWellMaterial", "start_strLidMaterial", "start_strListDefect",
    "start_fElevation", "start_fLatitude", "start_fLongitude", "end_strID", "end_strType", "end_strWellMaterial",
    "end_strLidMaterial", "end_strListDefect", "strPipeType", "strPipeMaterial", "nAreaShape", "nPipeDiameter",
    "fPipeLen", "fTestLen", "fStartBuriedDepth", "fEndBuriedDepth", "nTestDirction", "strOwnUnit", "strBuildDate",
    "strRemark", "strVersion"};

// A pipeline record with every field away from its default.
SonarPipelineParam samplePipeline()
{
    // Values are chosen so that precision shows: the float elevation and the seven-digit
    // coordinates lose digits in the XML but not in the JSON.
    SonarPipelineParam p;
    p.startWell.strID = "W-17";
    p.startWell.strType = "跌水井";
    p.startWell.strWellMaterial = "塑料";
    p.startWell.strLidMaterial = "钢筋混凝土";
    p.startWell.strListDefect = QStringList{"A", "B"};
    p.startWell.fElevation = 12.345678f;
    p.startWell.fLatitude = 30.5678912;
    p.startWell.fLongitude = 114.305678;
    p.startWell.strListDefect = QStringList{"A", "B"};
    p.endWell.strID = "W-18";
    p.endWell.strType = "雨水井";
    p.endWell.strWellMaterial = "钢筋混凝土";
    p.endWell.strLidMaterial = "塑料";
    p.endWell.strListDefect = QStringList{"井壁裂缝"};
    p.strPipeType = "污水管道";
    p.strPipeMaterial = "钢管";
    p.nAreaShape = 1;
    p.nPipeDiameter = 1350;
    p.fPipeLen = 48.5f;
    p.fTestLen = 47.25f;
    p.fStartBuriedDepth = 1500.5f;
    p.fEndBuriedDepth = 1800;
    p.nTestDirction = 1;
    p.strOwnUnit = "喆水务";
    p.strBuildDate = "2001-02-03";
    // A remark with markup characters, which the writer has to escape and the reader has to
    // restore.
    p.strRemark = "remark <&> text";
    return p;
}

// Compares what a read brings back. The start well's position is compared with its six-digit XML
// form, not the sample's full value, and the lists and version are left to the callers because
// they are not read.
void comparePipelineRead(const SonarPipelineParam &q, const SonarPipelineParam &p)
{
    QCOMPARE(q.startWell.strID, p.startWell.strID);
    QCOMPARE(q.startWell.strType, p.startWell.strType);
    QCOMPARE(q.startWell.strWellMaterial, p.startWell.strWellMaterial);
    QCOMPARE(q.startWell.strLidMaterial, p.startWell.strLidMaterial);
    // 12.345678 written with six significant digits is 12.3457; the coordinates become 30.5679 and
    // 114.306 in the same way.
    QCOMPARE(q.startWell.fElevation, 12.3457f);
    QCOMPARE(q.startWell.fLatitude, 30.5679);
    QCOMPARE(q.startWell.fLongitude, 114.306);
    QCOMPARE(q.endWell.strID, p.endWell.strID);
    QCOMPARE(q.endWell.strType, p.endWell.strType);
    QCOMPARE(q.endWell.strWellMaterial, p.endWell.strWellMaterial);
    QCOMPARE(q.endWell.strLidMaterial, p.endWell.strLidMaterial);
    QCOMPARE(q.strPipeType, p.strPipeType);
    QCOMPARE(q.strPipeMaterial, p.strPipeMaterial);
    QCOMPARE(q.nAreaShape, p.nAreaShape);
    QCOMPARE(q.nPipeDiameter, p.nPipeDiameter);
    QCOMPARE(q.fPipeLen, p.fPipeLen);
    QCOMPARE(q.fTestLen, p.fTestLen);
    QCOMPARE(q.fStartBuriedDepth, p.fStartBuriedDepth);
    QCOMPARE(q.fEndBuriedDepth, p.fEndBuriedDepth);
    QCOMPARE(q.nTestDirction, p.nTestDirction);
    QCOMPARE(q.strOwnUnit, p.strOwnUnit);
    QCOMPARE(q.strBuildDate, p.strBuildDate);
    QCOMPARE(q.strRemark, p.strRemark);
}
} // namespace

void TestRecords::projectRoundTrip()
{
    SonarProjectParam p;
    p.strProjectName = "二期 喆";
    p.strTester = "张三";
    p.strTestUnit = "Unit";
    p.strTestDevice = "Device";
    p.strTestSite = "";
    p.strTestDate = "2026-12-12";
    p.strTestTime = "08:09:10";
    QDomDocument doc;
    QDomElement root = saved(doc, p);
    const QDomElement record = root.firstChildElement();
    // The project record is saved under the tag ProjectParam rather than its class name, with the
    // project name written last.
    QCOMPARE(record.tagName(), QString("ProjectParam"));
    QCOMPARE(childNames(record), (QStringList{"strTester", "strTestUnit", "strTestDevice", "strTestSite",
                                              "strTestDate", "strTestTime", "strProjectName"}));

    SonarProjectParam q;
    QVERIFY(q.LoadFromXml(root));
    QCOMPARE(q.strProjectName, p.strProjectName);
    QCOMPARE(q.strTester, p.strTester);
    QCOMPARE(q.strTestUnit, p.strTestUnit);
    QCOMPARE(q.strTestDevice, p.strTestDevice);
    QCOMPARE(q.strTestSite, QString()); // an empty text is taken, not skipped
    QCOMPARE(q.strTestDate, p.strTestDate);
    QCOMPARE(q.strTestTime, p.strTestTime);
}

void TestRecords::projectJson()
{
    SonarProjectParam p;
    // The argument must come back as the uuid unchanged. The start of the text pins both the
    // four-blank indent and projectName as the first, lowest-sorting key.
    const QString text = p.toJson("Project-1-Well_1-Well_1");
    QVERIFY(text.startsWith("{\n    \"projectName\": \"Project-1\",\n"));
    QJsonObject object;
    checkJson(text, {"uuid", "tester", "testUnit", "testDevice", "testSite", "testDate", "projectName"}, {}, object);
    // checkJson fails only inside its own frame; returning here keeps the value checks from
    // running on an empty or wrong object.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(object.value("uuid").toString(), QString("Project-1-Well_1-Well_1"));
    // These fields come from the record's defaults, since none were set.
    QCOMPARE(object.value("testUnit").toString(), QString("Brandlow"));
    QCOMPARE(object.value("testDate").toString(), QString("2020-04-15"));
}

void TestRecords::pipelineDefaultTexts_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("shapeText");
    QTest::addColumn<QString>("directionText");
    // Only 0 maps to the first text of each two-item list; any other value, 7 or -1 alike, maps to
    // the second.
    QTest::newRow("defaults") << 0 << 0 << "圆形" << "顺流";
    QTest::newRow("rectangle, with the flow") << 1 << 0 << "矩形" << "顺流";
    QTest::newRow("circle, against") << 0 << 1 << "圆形" << "逆流";
    QTest::newRow("odd values") << 7 << -1 << "矩形" << "逆流";
}

void TestRecords::pipelineDefaultTexts()
{
    QFETCH(int, shape);
    QFETCH(int, direction);
    QFETCH(QString, shapeText);
    QFETCH(QString, directionText);
    SonarPipelineParam p;
    // The well id joins the start and end well ids, both Well_1 by default, with a hyphen.
    QCOMPARE(p.GetStrWellID(), QString("Well_1-Well_1"));
    QCOMPARE(p.fEndBuriedDepth, 10.0f);
    QCOMPARE(p.strVersion, QString("1.0.00708"));
    p.nAreaShape = shape;
    p.nTestDirction = direction;
    QCOMPARE(p.GetStrAreaShap(), shapeText);
    QCOMPARE(p.GetStrTestDirction(), directionText);
    QCOMPARE(SonarPipelineParam::AreaShapStringList(), (QStringList{"圆形", "矩形"}));
    QCOMPARE(SonarPipelineParam::TestDirctionStringList(), (QStringList{"顺流", "逆流"}));
}

void TestRecords::pipelineXmlOrder()
{
    QDomDocument doc;
    QDomElement root = saved(doc, samplePipeline());
    const QDomElement record = root.firstChildElement();
    QCOMPARE(record.tagName(), QString("PipelineParam"));
    QCOMPARE(childNames(record), PipelineXmlKeys);
    // Defect lists are joined with commas, and doubles are written with six significant digits:
    // 30.5678912 becomes 30.5679.
    QCOMPARE(record.firstChildElement("start_strListDefect").text(), QString("A,B"));
    QCOMPARE(record.firstChildElement("start_fLatitude").text(), QString("30.5679"));
    QCOMPARE(record.firstChildElement("start_fLongitude").text(), QString("114.306"));
    QCOMPARE(record.firstChildElement("strVersion").text(), QString("1.0.00708"));
}

void TestRecords::pipelineTextRoundTrip()
{
    const SonarPipelineParam p = samplePipeline();
    QString text = p.toXMLString();
    // The text starts with a GB2312 declaration, then indents one blank per level: none for the
    // root, one for the record and two for its fields.
    QVERIFY2(text.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<ZEK_CONFIG>\n <PipelineParam>\n"
                             "  <start_strID>W-17</start_strID>\n"),
             qPrintable(text));

    SonarPipelineParam q;
    QVERIFY(q.fromXMLString(text));
    comparePipelineRead(q, p);
    // Lists and the version are written but not read back.
    QVERIFY(q.startWell.strListDefect.isEmpty());
    QVERIFY(q.endWell.strListDefect.isEmpty());
}

void TestRecords::recordTextsKeepOddTexts_data()
{
    OddTexts::AddColumns();
    // OddTexts supplies the columns text and inXml with their rows; inXml is the form the text
    // must take between the tags.
    OddTexts::AddRows();
}

// The texts go into SQLite as UTF-8 and into the settings files as GBK: a
// record text must hold whole characters only, each one GBK has or a
// reference, and read back exactly.
void TestRecords::recordTextsKeepOddTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, inXml);
    SonarPipelineParam p;
    p.startWell.strID = text;
    p.endWell.strID = text + "2";
    p.strRemark = text;
    SonarDefectParam d;
    d.SetDefectName(3);
    d.strRemark = text;
    QTextCodec *gbk = QTextCodec::codecForName("GBK");

    // Both writers are checked for three things: the expected escaped form sits between a tag's >
    // and the next <, no UTF-16 surrogate is left over, and GBK encodes and decodes the whole text
    // unchanged.
    for (QString xml : {p.toXMLString(), d.toXMLString()}) {
        QVERIFY2(xml.contains(">" + inXml + "<"), qPrintable(xml));
        for (const QChar c : xml)
            QVERIFY2(!c.isSurrogate(), qPrintable(xml));
        QCOMPARE(gbk->toUnicode(gbk->fromUnicode(xml)), xml);
    }
    QString pipelineXml = p.toXMLString();
    SonarPipelineParam q;
    QVERIFY(q.fromXMLString(pipelineXml));
    QCOMPARE(q.startWell.strID, text);
    QCOMPARE(q.endWell.strID, text + "2");
    QCOMPARE(q.strRemark, text);
    QString defectXml = d.toXMLString();
    SonarDefectParam e;
    QVERIFY(e.fromXMLString(defectXml));
    QCOMPARE(e.strRemark, text);
}

void TestRecords::pipelineLoadKeepsDefectListsAndVersion()
{
    SonarPipelineParam p = samplePipeline();
    // A version unlike the receiving record's, so a read that took it would show.
    p.strVersion = "9.9";
    QString text = p.toXMLString();
    SonarPipelineParam q;
    // The receiving record holds its own lists, version and end-well position, which the read must
    // leave as they are.
    q.startWell.strListDefect = QStringList{"held"};
    q.endWell.strListDefect = QStringList{"x", "y"};
    q.strVersion = "held version";
    q.endWell.fElevation = 3.5f;
    q.endWell.fLatitude = 1.5;
    QVERIFY(q.fromXMLString(text));
    QCOMPARE(q.startWell.strListDefect, QStringList{"held"});
    QCOMPARE(q.endWell.strListDefect, (QStringList{"x", "y"}));
    QCOMPARE(q.strVersion, QString("held version"));
    // The end well's position is neither written nor read.
    QCOMPARE(q.endWell.fElevation, 3.5f);
    QCOMPARE(q.endWell.fLatitude, 1.5);
}

void TestRecords::pipelinePartialKeepsValues()
{
    // Only four fields are given: an end id, an empty diameter, a length and an empty, self-closed
    // remark.
    QString text = "<ZEK_CONFIG><PipelineParam><end_strID>E9</end_strID><nPipeDiameter></nPipeDiameter>"
                   "<fPipeLen>12.5</fPipeLen><strRemark/></PipelineParam></ZEK_CONFIG>";
    SonarPipelineParam q;
    q.strRemark = "old";
    QVERIFY(q.fromXMLString(text));
    QCOMPARE(q.endWell.strID, QString("E9"));
    QCOMPARE(q.startWell.strID, QString("Well_1"));
    // An empty number element keeps the default of 600, while the empty remark element overwrites
    // the held text with an empty one.
    QCOMPARE(q.nPipeDiameter, 600);
    QCOMPARE(q.fPipeLen, 12.5f);
    QCOMPARE(q.strRemark, QString());
    // Fields the text omits keep the fresh record's defaults.
    QCOMPARE(q.strOwnUnit, QString("Kestrova"));
    QCOMPARE(q.fEndBuriedDepth, 10.0f);
}

void TestRecords::pipelineTextRefused_data()
{
    QTest::addColumn<QString>("text");
    // The rows are a different root around a valid record, plain text, and nothing at all. Each
    // must be refused with the same debug message, even when nothing parses as XML.
    QTest::newRow("wrong root") << "<ZEK_DectionParam><PipelineParam><end_strID>E9</end_strID></PipelineParam>"
                                   "</ZEK_DectionParam>";
    QTest::newRow("not xml") << "end_strID=E9";
    QTest::newRow("empty") << "";
}

void TestRecords::pipelineTextRefused()
{
    QFETCH(QString, text);
    SonarPipelineParam q;
    QTest::ignoreMessage(QtDebugMsg, "no tag ZEK_CONFIG");
    QVERIFY(!q.fromXMLString(text));
    // A refused text leaves the default end id in place.
    QCOMPARE(q.endWell.strID, QString("Well_1"));
}

void TestRecords::pipelineJson()
{
    const SonarPipelineParam p = samplePipeline();
    QStringList strings = {"uuid"};
    QStringList numbers;
    // Ten keys whose values are JSON numbers; every other name, the lists and the build date
    // included, must be a JSON string.
    const QStringList numberKeys = {"start_fElevation", "start_fLatitude", "start_fLongitude", "nAreaShape",
                                    "nPipeDiameter", "fPipeLen", "fTestLen", "fStartBuriedDepth",
                                    "fEndBuriedDepth", "nTestDirction"};
    // mid(0, 25) takes every XML name but the last one, strVersion, which the JSON leaves out.
    for (const QString &key : PipelineXmlKeys.mid(0, 25))
        (numberKeys.contains(key) ? numbers : strings) << key;
    // Fails if any number key is not among the XML names, because such a key would then be missing
    // from numbers.
    QCOMPARE(numbers.size(), numberKeys.size());
    const QString text = p.toJson("u-1");
    QJsonObject object;
    checkJson(text, strings, numbers, object);
    if (QTest::currentTestFailed())
        return;
    // Unlike the XML, the JSON keeps doubles in full: 30.5678912 comes back exact, and the float
    // elevation comes back as its value widened to double.
    QCOMPARE(object.value("start_fLatitude").toDouble(), 30.5678912);
    QCOMPARE(object.value("start_fLongitude").toDouble(), 114.305678);
    QCOMPARE(object.value("start_fElevation").toDouble(), static_cast<double>(12.345678f));
    QCOMPARE(object.value("start_strListDefect").toString(), QString("A,B"));
    QCOMPARE(object.value("end_strListDefect").toString(), QString("井壁裂缝"));
    QCOMPARE(object.value("nPipeDiameter").toDouble(), 1350.0);
    QCOMPARE(object.value("nTestDirction").toDouble(), 1.0);
    QCOMPARE(object.value("strOwnUnit").toString(), QString("喆水务"));
    QCOMPARE(object.value("uuid").toString(), QString("u-1"));
    // An integer field is written without a decimal point, and a comma follows because the key is
    // not the last one.
    QVERIFY(text.contains("\"nPipeDiameter\": 1350,"));
}

void TestRecords::clearWellDefect()
{
    const SonarPipelineParam p = samplePipeline();
    SonarPipelineParam q = p;
    // ClearWellDefect must touch only the two lists: once they are put back, both the JSON and the
    // XML match the untouched copy exactly.
    q.ClearWellDefect();
    QVERIFY(q.startWell.strListDefect.isEmpty());
    QVERIFY(q.endWell.strListDefect.isEmpty());
    q.startWell.strListDefect = p.startWell.strListDefect;
    q.endWell.strListDefect = p.endWell.strListDefect;
    QCOMPARE(q.toJson("k"), p.toJson("k"));
    QCOMPARE(q.toXMLString(), p.toXMLString());
}

namespace {
// The 31 system-settings element names, in written order; the nine lists come after all the
// single-valued fields.
const QStringList SysConfigXmlKeys = {
    "bDEBUG", "nLanguage", "bShowProInfo", "bShowZoom", "bShowState", "bShowDateTime", "bEnabledClutch",
    "bShowAlarmSound", "bShowAlarmInfo", "nWheelSize", "bAlarmDistance", "fAlarmDistance", "fSetStartDistance",
    "strVideoPath", "strCatchPicPath", "CatchPicType", "nAlarmAngle", "fAlarmMinBaro", "fAlarmMaxBaro",
    "nAzimuthType", "nStepDistanceToRecord", "fDistanceCorrectionFactor", "strListWellType",
    "strListWellMaterial", "strListLidMateria", "strListPipeType", "strListPipeMaterial",
    "strListOuterWellDefect", "strListInnerWellDefect", "strListOuterInletDefect", "strListInnerInletDefect"};
}

void TestRecords::sysConfigDefaults()
{
    SonarSysConfigParam p;
    // Sizes and a few chosen items pin each default list, so a change to those list texts shows
    // here.
    QCOMPARE(p.strListWellType.size(), 12);
    QCOMPARE(p.strListWellType.at(1), QString("检查井"));
    QCOMPARE(p.strListWellType.last(), QString("其它"));
    QCOMPARE(p.strListWellMaterial, (QStringList{"砖砌", "塑料", "钢筋混凝土"}));
    QCOMPARE(p.strListLidMateria, (QStringList{"铸铁", "钢筋混凝土", "塑料"}));
    QCOMPARE(p.strListPipeType, (QStringList{"雨水管道", "污水管道", "雨污合流管道"}));
    QCOMPARE(p.strListPipeMaterial.size(), 12);
    QCOMPARE(p.strListPipeMaterial.last(), QString("PVCU加筋管"));
    QCOMPARE(p.strListOuterWellDefect.size(), 11);
    QCOMPARE(p.strListOuterWellDefect.at(8), QString("周边路面破损、沉降"));
    QCOMPARE(p.strListOuterWellDefect.last(), QString("重型井盖(道路上)"));
    QCOMPARE(p.strListInnerWellDefect.size(), 11);
    QCOMPARE(p.strListInnerWellDefect.at(8), QString("井底积泥、杂物"));
    QCOMPARE(p.strListOuterInletDefect.size(), 9);
    QCOMPARE(p.strListOuterInletDefect.last(), QString("路面沉降或积水"));
    QCOMPARE(p.strListInnerInletDefect.size(), 9);
    QCOMPARE(p.strListInnerInletDefect.first(), QString("铰或链条损坏"));
    QCOMPARE(p.nStepDistanceToRecord, 100);
    QCOMPARE(p.fDistanceCorrectionFactor, 1.0f);
    QCOMPARE(p.strVideoPath, QDir::homePath() + "/");
    QCOMPARE(p.strCatchPicPath, QDir::homePath() + "/");
    QCOMPARE(p.fAlarmMinBaro, 1.2f);
    QCOMPARE(p.nWheelSize, 4);
    QCOMPARE(p.CatchPicType, 1);
}

void TestRecords::sysConfigRoundTrip()
{
    SonarSysConfigParam p;
    // Every field is moved off its default, negative and non-ASCII values included, so a field
    // that is not written or read shows up as a mismatch.
    p.bDEBUG = true;
    p.nLanguage = 1;
    p.bShowProInfo = false;
    p.bShowZoom = false;
    p.bShowState = false;
    p.bShowDateTime = false;
    p.bEnabledClutch = true;
    p.bShowAlarmSound = false;
    p.bShowAlarmInfo = false;
    p.nWheelSize = 7;
    p.bAlarmDistance = true;
    p.fAlarmDistance = 12.25f;
    p.fSetStartDistance = -3.75f;
    p.strVideoPath = "D:/";
    p.strCatchPicPath = "/mnt/快照";
    p.CatchPicType = 3;
    p.nAlarmAngle = 30;
    p.fAlarmMinBaro = 0.9f;
    p.fAlarmMaxBaro = 2.1f;
    p.nAzimuthType = 2;
    p.nStepDistanceToRecord = -1;
    p.fDistanceCorrectionFactor = 1.0123456f;
    // A list with an empty middle item must survive the comma-joined form.
    p.strListWellType = QStringList{"甲", "", "喆"};
    p.strListInnerInletDefect = QStringList{"only"};
    QDomDocument doc;
    QDomElement root = saved(doc, p);

    SonarSysConfigParam q;
    QVERIFY(q.LoadFromXml(root));
    QCOMPARE(q.bDEBUG, true);
    QCOMPARE(q.nLanguage, 1);
    QCOMPARE(q.bShowProInfo, false);
    QCOMPARE(q.bShowZoom, false);
    QCOMPARE(q.bShowState, false);
    QCOMPARE(q.bShowDateTime, false);
    QCOMPARE(q.bEnabledClutch, true);
    QCOMPARE(q.bShowAlarmSound, false);
    QCOMPARE(q.bShowAlarmInfo, false);
    QCOMPARE(q.nWheelSize, 7);
    QCOMPARE(q.bAlarmDistance, true);
    QCOMPARE(q.fAlarmDistance, 12.25f);
    QCOMPARE(q.fSetStartDistance, -3.75f);
    QCOMPARE(q.strVideoPath, QString("D:/")); // a stored value is used as it stands
    QCOMPARE(q.strCatchPicPath, QString("/mnt/快照"));
    QCOMPARE(q.CatchPicType, 3);
    QCOMPARE(q.nAlarmAngle, 30);
    QCOMPARE(q.fAlarmMinBaro, 0.9f);
    QCOMPARE(q.fAlarmMaxBaro, 2.1f);
    QCOMPARE(q.nAzimuthType, 2);
    QCOMPARE(q.nStepDistanceToRecord, -1);
    // Six significant digits again: 1.0123456 reads back as 1.01235.
    QCOMPARE(q.fDistanceCorrectionFactor, 1.01235f);
    QCOMPARE(q.strListWellType, p.strListWellType);
    QCOMPARE(q.strListInnerInletDefect, QStringList{"only"});
    // A list left at its default round-trips as well.
    QCOMPARE(q.strListPipeMaterial, p.strListPipeMaterial);
}

void TestRecords::sysConfigXmlOrder()
{
    QDomDocument doc;
    QDomElement root = saved(doc, SonarSysConfigParam());
    const QDomElement record = root.firstChildElement();
    QCOMPARE(record.tagName(), QString("SonarSysConfigParam"));
    QCOMPARE(childNames(record), SysConfigXmlKeys);
    QCOMPARE(record.firstChildElement("strListWellMaterial").text(), QString("砖砌,塑料,钢筋混凝土"));
    QCOMPARE(record.firstChildElement("fAlarmMinBaro").text(), QString("1.2"));
}

void TestRecords::sysConfigListText_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("pipeTypes");
    const QStringList defaults = {"雨水管道", "污水管道", "雨污合流管道"};
    // Splitting at commas keeps empty parts, even a trailing one. An empty or absent element
    // leaves the three default pipe kinds.
    QTest::newRow("middle empty") << "<strListPipeType>A,,B</strListPipeType>" << QStringList{"A", "", "B"};
    QTest::newRow("trailing empty") << "<strListPipeType>A,</strListPipeType>" << QStringList{"A", ""};
    QTest::newRow("one item") << "<strListPipeType>A</strListPipeType>" << QStringList{"A"};
    QTest::newRow("empty keeps") << "<strListPipeType></strListPipeType>" << defaults;
    QTest::newRow("missing keeps") << "<nLanguage>1</nLanguage>" << defaults;
}

void TestRecords::sysConfigListText()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, pipeTypes);
    QDomDocument doc;
    QDomElement root = parse(doc, "<ZEK_CONFIG><SonarSysConfigParam>" + xml + "</SonarSysConfigParam></ZEK_CONFIG>");
    SonarSysConfigParam p;
    QVERIFY(p.LoadFromXml(root));
    QCOMPARE(p.strListPipeType, pipeTypes);
    // Fields the text does not hold keep their defaults.
    QCOMPARE(p.strListWellType.size(), 12);
    QCOMPARE(p.nStepDistanceToRecord, 100);
    QCOMPARE(p.bShowZoom, true);
}

void TestRecords::sysConfigEmptiedListReturnsDefaults()
{
    SonarSysConfigParam p;
    // Item 0 of list 2, the lid materials, is deleted until none is left, and each delete must
    // report success.
    while (!p.strListLidMateria.isEmpty())
        QVERIFY(p.DeleteItemStrList(2, 0));
    QDomDocument doc;
    QDomElement root = saved(doc, p);
    // An emptied list is written as an empty element.
    QCOMPARE(root.firstChildElement().firstChildElement("strListLidMateria").text(), QString());
    SonarSysConfigParam next;
    QVERIFY(next.LoadFromXml(root));
    // Because an empty element keeps the default, the next load brings back the three defaults
    // rather than an empty list.
    QCOMPARE(next.strListLidMateria, (QStringList{"铸铁", "钢筋混凝土", "塑料"}));
}

void TestRecords::customListIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("first");
    // Indexes 0 to 4 select the five editable lists; any other index, above or below, falls back
    // to list 0.
    QTest::newRow("0 well kinds") << 0 << "雨水井";
    QTest::newRow("1 well materials") << 1 << "砖砌";
    QTest::newRow("2 lid materials") << 2 << "铸铁";
    QTest::newRow("3 pipe kinds") << 3 << "雨水管道";
    QTest::newRow("4 pipe materials") << 4 << "玻璃钢管";
    QTest::newRow("5 falls back") << 5 << "雨水井";
    QTest::newRow("7 falls back") << 7 << "雨水井";
    QTest::newRow("-1 falls back") << -1 << "雨水井";
}

void TestRecords::customListIndex()
{
    QFETCH(int, index);
    QFETCH(QString, first);
    SonarSysConfigParam p;
    QCOMPARE(p.GetCustomStringList(index).first(), first);
    // The list is the record's own, not a copy.
    p.GetCustomStringList(index).append("added");
    QVERIFY(p.GetCustomStringList(index).contains("added"));
}

namespace {
// Selects which list operation a listEdits row performs.
enum ListEdit { Add, Edit, Delete, MoveUp, MoveDown };
}
// Registers the enum so that QTest::addColumn and QFETCH can carry it as row data; the macro has
// to sit at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(ListEdit)

void TestRecords::listEdits_data()
{
    QTest::addColumn<ListEdit>("edit");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("after");
    // The default pipe kinds (list 3) and well materials (list 1), the starting state for every
    // row.
    const QStringList pipes = {"雨水管道", "污水管道", "雨污合流管道"};
    const QStringList wells = {"砖砌", "塑料", "钢筋混凝土"};
    // Add refuses a text already present, one containing a comma (the separator of the stored
    // form) and an empty one; it appends anything else at the end.
    QTest::newRow("add present") << Add << 3 << 0 << "污水管道" << false << pipes;
    QTest::newRow("add with comma") << Add << 3 << 0 << "a,b" << false << pipes;
    QTest::newRow("add empty") << Add << 3 << 0 << "" << false << pipes;
    QTest::newRow("add other case differs") << Add << 1 << 0 << "PVC" << true << wells + QStringList{"PVC"};
    QTest::newRow("add new") << Add << 3 << 0 << "截流管道" << true << pipes + QStringList{"截流管道"};
    // Edit replaces the item in place. It refuses the item's own text, a text held by another
    // item, a comma, an empty text, row -1 and rows past the end.
    QTest::newRow("edit") << Edit << 3 << 1 << "截流管道" << true
                          << QStringList{"雨水管道", "截流管道", "雨污合流管道"};
    QTest::newRow("edit to own text") << Edit << 3 << 1 << "污水管道" << false << pipes;
    QTest::newRow("edit to other item") << Edit << 3 << 1 << "雨水管道" << false << pipes;
    QTest::newRow("edit with comma") << Edit << 3 << 1 << "x,y" << false << pipes;
    QTest::newRow("edit empty") << Edit << 3 << 1 << "" << false << pipes;
    QTest::newRow("edit unselected row") << Edit << 3 << -1 << "新" << false << pipes;
    QTest::newRow("edit past end") << Edit << 3 << 3 << "新" << false << pipes;
    // Delete reports success even when the row is out of range, and then leaves the list as it
    // was.
    QTest::newRow("delete first") << Delete << 3 << 0 << "" << true << QStringList(pipes.mid(1));
    QTest::newRow("delete past end") << Delete << 1 << 5 << "" << true << wells;
    QTest::newRow("delete unselected") << Delete << 1 << -1 << "" << true << wells;
    // Moves refuse at the list's edge and for rows out of range; an accepted move swaps the item
    // with its neighbour.
    QTest::newRow("up at top") << MoveUp << 3 << 0 << "" << false << pipes;
    QTest::newRow("up unselected") << MoveUp << 3 << -1 << "" << false << pipes;
    QTest::newRow("up past end") << MoveUp << 3 << 3 << "" << false << pipes;
    QTest::newRow("up last") << MoveUp << 3 << 2 << "" << true
                             << QStringList{"雨水管道", "雨污合流管道", "污水管道"};
    QTest::newRow("down at bottom") << MoveDown << 3 << 2 << "" << false << pipes;
    QTest::newRow("down unselected") << MoveDown << 3 << -1 << "" << false << pipes;
    QTest::newRow("down past end") << MoveDown << 3 << 9 << "" << false << pipes;
    QTest::newRow("down first") << MoveDown << 3 << 0 << "" << true
                                << QStringList{"污水管道", "雨水管道", "雨污合流管道"};
}

void TestRecords::listEdits()
{
    QFETCH(ListEdit, edit);
    QFETCH(int, list);
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QStringList, after);
    SonarSysConfigParam p;
    bool result = false;
    switch (edit) {
    case Add: result = p.AddItemStrList(list, text); break;
    case Edit: result = p.EditStrListValue(list, item, text); break;
    case Delete: result = p.DeleteItemStrList(list, item); break;
    case MoveUp: result = p.MoveUpStrList(list, item); break;
    case MoveDown: result = p.MoveDownStrList(list, item); break;
    }
    QCOMPARE(result, accepted);
    // The whole list is compared, so a refused edit must leave it exactly as it was.
    QCOMPARE(p.GetCustomStringList(list), after);
}

namespace {
// One expected entry of the colour table: an index from 0 to 255 and the colour it must give.
struct ColorRow
{
    int index;
    QColor colour;
};
}
// Registers the vector so that a whole set of expected entries fits in one row.
Q_DECLARE_METATYPE(QVector<ColorRow>)

void TestRecords::colorTable_data()
{
    // Each row sets the palette number, the low cut (nImageNoiseReduction), the high cut
    // (nImageGain) and the step (nImageColorScale), then lists expected entries.
    QTest::addColumn<int>("palette");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("step");
    QTest::addColumn<QVector<ColorRow>>("rows");
    // With the default cuts 0 and 255 and step 1, the rainbow runs from (0,0,72) at index 0 to
    // (255,0,0) at 255.
    QTest::newRow("rainbow, defaults")
        << 0 << 0 << 255 << 1
        << QVector<ColorRow>{{0, {0, 0, 72}},      {1, {0, 2, 72}},       {32, {0, 64, 128}},
                             {64, {0, 128, 254}},  {100, {0, 200, 110}},  {127, {0, 252, 72}},
                             {128, {2, 252, 72}},  {160, {66, 190, 130}}, {191, {128, 128, 254}},
                             {200, {146, 110, 220}}, {254, {254, 2, 72}}, {255, {255, 0, 0}}};
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // Grey with cuts 50 and 150 and step 10: indexes up to 50 are black and 150 and above are
    // white. In between, the offset above the low cut is rounded down to a multiple of 10, so 59
    // still gives black, 60 gives 10 x 255 / 100 = 25.5, kept as 25, and 149 counts as 140, giving
    // 229.
    QTest::newRow("grey, cuts 50 and 150, step 10")
        << 1 << 50 << 150 << 10
        << QVector<ColorRow>{{0, black},  {50, black}, {51, black}, {59, black}, {60, {25, 25, 25}},
                             {149, {229, 229, 229}}, {150, white}, {255, white}};
    // A step of 0 or below is treated as 1, so 51 gives 255 / 100 = 2.55, kept as 2, and 149 gives
    // 252.
    QTest::newRow("grey, step 0 counts as 1")
        << 1 << 50 << 150 << 0 << QVector<ColorRow>{{51, {2, 2, 2}}, {60, {25, 25, 25}}, {149, {252, 252, 252}}};
    QTest::newRow("grey, negative step counts as 1")
        << 1 << 50 << 150 << -4 << QVector<ColorRow>{{51, {2, 2, 2}}, {149, {252, 252, 252}}};
    // The rainbow is spread between the cuts in the same way: 27 still rounds down to 20 and takes
    // the first colour, while 28 takes the next step.
    QTest::newRow("rainbow, cuts 20 and 220, step 8")
        << 0 << 20 << 220 << 8
        << QVector<ColorRow>{{20, {0, 0, 72}}, {27, {0, 0, 72}}, {28, {0, 20, 72}}, {120, {0, 244, 72}},
                             {128, {20, 246, 72}}, {219, {244, 22, 72}}, {220, {255, 0, 0}}};
    // Single-channel palettes put the index in their channel; the negative grey uses 255 minus the
    // index, so 100 gives 155.
    QTest::newRow("red") << 2 << 0 << 255 << 1 << QVector<ColorRow>{{0, black}, {100, {100, 0, 0}}, {255, {255, 0, 0}}};
    QTest::newRow("green") << 3 << 0 << 255 << 1 << QVector<ColorRow>{{100, {0, 100, 0}}, {255, {0, 255, 0}}};
    QTest::newRow("blue") << 4 << 0 << 255 << 1 << QVector<ColorRow>{{100, {0, 0, 100}}, {255, {0, 0, 255}}};
    QTest::newRow("negative grey") << 5 << 0 << 255 << 1
                                   << QVector<ColorRow>{{0, white}, {100, {155, 155, 155}}, {255, black}};
    // A palette number past 5 leaves every entry an invalid QColor.
    QTest::newRow("unknown palette leaves the cuts unset")
        << 6 << 10 << 200 << 1 << QVector<ColorRow>{{0, QColor()}, {10, QColor()}, {200, QColor()}, {255, QColor()}};
}

void TestRecords::colorTable()
{
    QFETCH(int, palette);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, step);
    QFETCH(QVector<ColorRow>, rows);
    ColorMapParam p;
    p.nImagePalette = palette;
    p.nImageNoiseReduction = low;
    p.nImageGain = high;
    p.nImageColorScale = step;
    p.CalcColorMap();
    QCOMPARE(p.nImageColorScale, step); // the guard does not rewrite the setting
    for (const ColorRow &row : rows) {
        const QColor c = p.ColorFromIndex(row.index);
        QVERIFY2(c == row.colour, qPrintable(QString("%1: %2").arg(row.index).arg(c.name())));
        // Valid entries are fully opaque.
        if (c.isValid())
            QCOMPARE(c.alpha(), 255);
    }
}

// With equal cuts, the high cut is raised to low plus 1, here 101, so 100 is black and 101 white.
// A high cut below the low one is lifted to 101 the same way, and the field itself is rewritten.
void TestRecords::colorEqualCuts()
{
    ColorMapParam p;
    p.nImagePalette = 1;
    p.nImageNoiseReduction = 100;
    p.nImageGain = 100;
    p.CalcColorMap();
    QCOMPARE(p.nImageGain, 101);
    QCOMPARE(p.ColorFromIndex(100), QColor(0, 0, 0));
    QCOMPARE(p.ColorFromIndex(101), QColor(255, 255, 255));
    p.nImageGain = 40; // below the low cut
    p.CalcColorMap();
    QCOMPARE(p.nImageGain, 101);
}

void TestRecords::colorFromIndexClamps()
{
    ColorMapParam p;
    // Indexes below 0 take entry 0 and indexes above 255 take entry 255; a fresh record already
    // holds a computed 256-entry rainbow table.
    QCOMPARE(p.ColorFromIndex(-3), QColor(0, 0, 72));
    QCOMPARE(p.ColorFromIndex(300), QColor(255, 0, 0));
    QCOMPARE(p.vecColorMap.size(), 256);
    // Six names, one for each palette number 0 to 5 used in colorTable.
    QCOMPARE(p.strListPalette, (QStringList{"彩虹", "灰色", "红色", "绿色", "蓝色", "灰度负片"}));
}

void TestRecords::colorLoadPaletteOnly()
{
    ColorMapParam p;
    p.nImageNoiseReduction = 10;
    p.nImageGain = 200;
    p.nImageColorScale = 4;
    QDomDocument doc;
    // Only the palette is in the text, so the held cuts 10 and 200 and the step 4 stay, and
    // loading recomputes the table with them.
    QDomElement root = parse(doc, "<ZEK_CONFIG><ColorMapParam><nImagePalette>3</nImagePalette></ColorMapParam></ZEK_CONFIG>");
    QVERIFY(p.LoadFromXml(root));
    QCOMPARE(p.nImageNoiseReduction, 10);
    QCOMPARE(p.nImageGain, 200);
    QCOMPARE(p.nImageColorScale, 4);
    QCOMPARE(p.ColorFromIndex(255), QColor(0, 255, 0));
    // Green with cuts 10 and 200 and step 4: 100 - 10 = 90 rounds down to 88, and 88 x 255 / 190 =
    // 118.1, kept as 118.
    QCOMPARE(p.ColorFromIndex(100), QColor(0, 118, 0));
}

void TestRecords::colorRoundTrip()
{
    ColorMapParam p;
    p.nImageNoiseReduction = 12;
    p.nImageGain = 230;
    p.nImageColorScale = 16;
    p.nImagePalette = 5;
    p.CalcColorMap();
    QDomDocument doc;
    QDomElement root = saved(doc, p);
    QCOMPARE(childNames(root.firstChildElement("ColorMapParam")),
             (QStringList{"nImageNoiseReduction", "nImageGain", "nImageColorScale", "nImagePalette"}));
    ColorMapParam q;
    QVERIFY(q.LoadFromXml(root));
    QCOMPARE(q.nImageNoiseReduction, 12);
    QCOMPARE(q.nImageGain, 230);
    QCOMPARE(q.nImageColorScale, 16);
    QCOMPARE(q.nImagePalette, 5);
    // The loaded record recomputes an identical table from its four settings.
    QCOMPARE(q.vecColorMap, p.vecColorMap);

    ColorMapParam r;
    QDomDocument empty;
    // A root without the record is refused with the usual debug message.
    QDomElement none = parse(empty, "<ZEK_CONFIG/>");
    QTest::ignoreMessage(QtDebugMsg, "no tag ColorMapParam");
    QVERIFY(!r.LoadFromXml(none));
}

void TestRecords::colorDamagedCuts_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // Cut values a damaged file could hold: the widest int span, a low cut at the int maximum
    // above a high cut of 0, and two negative cuts.
    QTest::newRow("extreme span") << std::numeric_limits<int>::min() << std::numeric_limits<int>::max();
    QTest::newRow("low at int max") << std::numeric_limits<int>::max() << 0;
    QTest::newRow("both negative") << -900 << -300;
}

// Cuts from a damaged settings file must not overflow or crash the table.
void TestRecords::colorDamagedCuts()
{
    QFETCH(int, low);
    QFETCH(int, high);
    ColorMapParam p;
    p.nImagePalette = 1;
    p.nImageNoiseReduction = low;
    p.nImageGain = high;
    p.CalcColorMap();
    // Every index must still give a valid colour, whatever the cuts.
    for (int i = 0; i < 256; ++i)
        QVERIFY(p.ColorFromIndex(i).isValid());
}

void TestRecords::gbkRoundTrip()
{
    // A fresh temporary folder, removed with its contents when dir goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("gbk.txt");
    const QString text = "喆 声纳 abc\n";
    QString error;
    QVERIFY2(GbkTextFile::Write(path, text, &error), qPrintable(error));
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // The file holds the encoded bytes alone, with nothing before them, and the ASCII parts pass
    // through as single bytes.
    QCOMPARE(raw.readAll(), QByteArray("\x86\xb4 \xc9\xf9\xc4\xc9 abc\n"));
    QString back;
    QVERIFY2(GbkTextFile::Read(path, back, &error), qPrintable(error));
    QCOMPARE(back, text);
}

// A settings text with the GB2312 declaration, stored as GBK, reads back with
// its GBK-only characters.
void TestRecords::gbkSettingsText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VELMAR_CONFIG.INI");
    SonarPipelineParam p = samplePipeline();
    p.startWell.strID = "喆-1";
    // Write is called here without the error pointer, which is optional.
    QVERIFY(GbkTextFile::Write(path, p.toXMLString()));
    QString text;
    QVERIFY(GbkTextFile::Read(path, text));
    SonarPipelineParam q;
    QVERIFY(q.fromXMLString(text));
    QCOMPARE(q.startWell.strID, QString("喆-1"));
    QCOMPARE(q.strOwnUnit, QString("喆水务"));
    // Overwriting replaces the whole file.
    QVERIFY(GbkTextFile::Write(path, "短"));
    QVERIFY(GbkTextFile::Read(path, text));
    QCOMPARE(text, QString("短"));
}

void TestRecords::gbkFailures()
{
    QTemporaryDir dir;
    QString error;
    QString text = "kept";
    // A failed read fills the error text and leaves the output string as it was.
    QVERIFY(!GbkTextFile::Read(dir.filePath("absent.INI"), text, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(text, QString("kept"));
    error.clear();
    // Write does not create missing folders.
    QVERIFY(!GbkTextFile::Write(dir.filePath("no/such/folder/x.INI"), "x", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!GbkTextFile::Write(dir.path(), "x")); // a folder is no file
}

namespace {
// Names for the lists englishDefaults checks. The first five share the numbers 0..4 with
// GetCustomStringList's indexes, which the default branch of DefaultsOf relies on.
enum DefaultList { WellTypes, WellMaterials, LidMaterials, PipeTypes, PipeMaterials, OuterWellDefects,
                   InnerWellDefects, OuterInletDefects, InnerInletDefects, Palette, AreaShapes, Directions };

// A list as the records' defaults give it under the translation installed.
QStringList DefaultsOf(int list)
{
    // Built fresh on each call, so its lists come from whatever translator is installed at that
    // moment.
    SonarSysConfigParam system;
    switch (list) {
    case OuterWellDefects: return system.strListOuterWellDefect;
    case InnerWellDefects: return system.strListInnerWellDefect;
    case OuterInletDefects: return system.strListOuterInletDefect;
    case InnerInletDefects: return system.strListInnerInletDefect;
    case Palette: return ColorMapParam().strListPalette;
    case AreaShapes: return SonarPipelineParam::AreaShapStringList();
    case Directions: return SonarPipelineParam::TestDirctionStringList();
    default: return system.GetCustomStringList(list);
    }
}

// The record default that must be an item of the list, if any.
QString DefaultItemOf(int list)
{
    // Each item comes from a fresh pipeline record's defaults; lists with no such default give an
    // empty text, which englishDefaults takes as nothing more to check.
    const SonarPipelineParam pipeline;
    switch (list) {
    case WellTypes: return pipeline.startWell.strType;
    case WellMaterials: return pipeline.startWell.strWellMaterial;
    case LidMaterials: return pipeline.startWell.strLidMaterial;
    case PipeTypes: return pipeline.strPipeType;
    case PipeMaterials: return pipeline.strPipeMaterial;
    case AreaShapes: return pipeline.GetStrAreaShap();
    case Directions: return pipeline.GetStrTestDirction();
    default: return QString();
    }
}

} // namespace

void TestRecords::englishDefaults_data()
{
    QTest::addColumn<int>("list");
    // The enum values go in as int because the column type is int.
    QTest::newRow("well types") << int(WellTypes);
    QTest::newRow("well materials") << int(WellMaterials);
    QTest::newRow("lid materials") << int(LidMaterials);
    QTest::newRow("pipe types") << int(PipeTypes);
    QTest::newRow("pipe materials") << int(PipeMaterials);
    QTest::newRow("outer well defects") << int(OuterWellDefects);
    QTest::newRow("inner well defects") << int(InnerWellDefects);
    QTest::newRow("outer inlet defects") << int(OuterInletDefects);
    QTest::newRow("inner inlet defects") << int(InnerInletDefects);
    QTest::newRow("palette") << int(Palette);
    QTest::newRow("cross-sections") << int(AreaShapes);
    QTest::newRow("directions") << int(Directions);
}

// With the station's English translation the default lists are English,
// item for item (the settings file splits them at commas), and a record
// default that the panel offers from a list is one of its items, the same
// one, in either language.
void TestRecords::englishDefaults()
{
    QFETCH(int, list);
    const QStringList chinese = DefaultsOf(list);
    const QString chineseItem = DefaultItemOf(list);

    // The translator is removed before any comparison; it is a local, and the application would
    // otherwise keep its address after it is destroyed.
    QTranslator translator;
    QVERIFY(EnglishTranslation::Load(translator));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QStringList english = DefaultsOf(list);
    const QString englishItem = DefaultItemOf(list);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(english.size(), chinese.size());
    // Building a set drops duplicates, so equal sizes mean every English item is distinct.
    QCOMPARE(QSet<QString>(english.begin(), english.end()).size(), english.size());
    for (const QString &item : english)
        QVERIFY2(!item.isEmpty() && !EnglishTranslation::HasChinese(item) && item == item.trimmed(), qPrintable(item));
    if (chineseItem.isEmpty())
        return;
    QVERIFY2(chinese.contains(chineseItem), qPrintable(chineseItem));
    QVERIFY2(english.contains(englishItem), qPrintable(englishItem));
    // The default item sits at the same position in both languages, so a stored index means the
    // same choice either way.
    QCOMPARE(english.indexOf(englishItem), chinese.indexOf(chineseItem));
}

using DeepXml::Nested;

// The DOM parser recurses per level and dies some ten thousand levels
// down; every text is measured first and refused when deeper than 64.
// Texts the DOM has always read leniently still reach it.
void TestRecords::xmlNesting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("within");
    QTest::addColumn<bool>("parsed");
    const QString wide = "<f>1</f>";
    // Each row gives a text, whether its nesting is within the record depth, and whether
    // RecordXml::Parse accepts it.
    QTest::newRow("as deep as allowed") << Nested("a", 64) << true << true;
    QTest::newRow("one level deeper") << Nested("a", 65) << false << false;
    QTest::newRow("25,000 deep") << Nested("a", 25000) << false << false;
    // 5000 siblings at one level stay within the limit, since breadth is not depth.
    QTest::newRow("wide, not deep") << "<r>" + wide.repeated(5000) + "</r>" << true << true;
    QTest::newRow("deep inside an entity")
        << "<!DOCTYPE r [<!ENTITY e \"" + Nested("b", 70) + "\">]><r>&e;</r>" << false << false;
    // Tags written as character references inside an entity's text are
    // tags all the same once the entity is referenced.
    const QString referenced = QString("&#60;b>").repeated(70) + QString("&#60;/b>").repeated(70);
    QTest::newRow("deep inside an entity of character references")
        << "<!DOCTYPE r [<!ENTITY e \"" + referenced + "\">]><r>&e;</r>" << false << false;
    QTest::newRow("repeated attribute, then an entity of character references")
        << "<!DOCTYPE r [<!ENTITY e \"" + referenced + "\">]><r a='1' a='2'>&e;</r>" << false << false;
    QTest::newRow("shallow entity") << "<!DOCTYPE r [<!ENTITY e \"&#60;b>1&#60;/b>\">]><r>&e;</r>" << true << true;
    // An undeclared entity or a control character early in the text does not end the measuring:
    // the deep part after it is still refused.
    QTest::newRow("undeclared entity, then deep") << "<r>&nbsp;" + Nested("a", 25000) + "</r>" << false << false;
    QTest::newRow("control characters, then deep")
        << "<r>\x01" + Nested("a", 25000) + "</r>" << false << false;
    // Control characters in a shallow text are let through, and the DOM parses the text.
    QTest::newRow("control characters in a wide record")
        << "<r>" + QString("<f>\x01\x0b</f>").repeated(200) + "</r>" << true << true;
    QTest::newRow("repeated attribute, then deep")
        << "<r a='1' a='2'>" + Nested("a", 25000) + "</r>" << false << false;
    // After the repeated attribute, 60 sibling tags are fewer than the 64 levels allowed, so the
    // text is still within.
    QTest::newRow("repeated attribute in a small record")
        << "<r a='1' a='2'>" + wide.repeated(60) + "</r>" << true << true;
    // Past such a fault the levels are only bounded by the tags still
    // ahead; more of them than levels allowed is refused.
    QTest::newRow("repeated attribute, then more tags than levels")
        << "<r a='1' a='2'>" + wide.repeated(200) + "</r>" << false << false;
    // This text is within the depth but not well-formed: the measuring passes and the DOM then
    // refuses it.
    QTest::newRow("unclosed, not deep") << "<r>" + wide.repeated(200) << true << false;
}

void TestRecords::xmlNesting()
{
    QFETCH(QString, text);
    QFETCH(bool, within);
    QFETCH(bool, parsed);
    QString reason;
    // The reason is filled exactly when the text is refused, and the UTF-8 overload must agree
    // with the QString one.
    QCOMPARE(XmlNesting::Within(text, XmlNesting::kRecordDepth, &reason), within);
    QCOMPARE(reason.isEmpty(), within);
    QCOMPARE(XmlNesting::Within(text.toUtf8(), XmlNesting::kRecordDepth), within);
    QDomDocument doc;
    // The document starts with content, so a refusal can be seen to clear it.
    doc.setContent(QString("<earlier/>"));
    QCOMPARE(RecordXml::Parse(text, doc), parsed);
    // A refused text leaves nothing behind, as one that is no XML at all.
    if (!within)
        QVERIFY(doc.documentElement().isNull());
    // The same document is reused for the UTF-8 form, whose result must match the QString case.
    QCOMPARE(RecordXml::Parse(text.toUtf8(), doc), parsed);
}

// A recording row or a settings file whose text nests too deep reads as
// one that is no XML at all: same result, same record left behind.
void TestRecords::deepRecordTextReadsAsUnreadable_data()
{
    QTest::addColumn<DeepXml::RecordText>("text");
    // One row per kind of recording or settings text that DeepXml lists, named by its name field.
    for (const DeepXml::RecordText &text : DeepXml::RecordTexts())
        QTest::newRow(text.name) << text;
}

void TestRecords::deepRecordTextReadsAsUnreadable()
{
    QFETCH(DeepXml::RecordText, text);
    // The record field names the reader: pipeline, defect or contour, with any other value going
    // to the frame record.
    const QString reader = QString::fromLatin1(text.record);
    // Each reader on a fresh record; what it left, as the record's own text.
    const auto read = [&reader](QString text, bool &ok) {
        if (reader == "pipeline") {
            SonarPipelineParam record;
            ok = record.fromXMLString(text);
            // Returning the record's own serialised text compares every field at once, not only
            // the field the input set.
            return record.toXMLString();
        }
        if (reader == "defect") {
            SonarDefectParam record;
            ok = record.fromXMLString(text);
            return record.toXMLString();
        }
        if (reader == "contour") {
            WallContourParam record;
            ok = record.fromXMLString(text);
            return record.toXMLString();
        }
        CSonarFrame record;
        ok = record.fromXMLString(text);
        return record.toXMLString();
    };
    bool ok = true;
    // A lone < is not XML at all; what a fresh record writes after failing to read it is the
    // baseline.
    const QString unreadable = read("<", ok);
    QVERIFY(!ok);
    // A few levels are read, field and all.
    QVERIFY(read(text.NestedText(3), ok) != unreadable);
    QVERIFY(ok);
    // At the kind's own depth, the text must fail and leave the record exactly like the baseline.
    QCOMPARE(read(text.NestedText(text.depth), ok), unreadable);
    QVERIFY(!ok);
}

// Runs the slots with a QCoreApplication and no GUI; installTranslator attaches to that core
// application.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
