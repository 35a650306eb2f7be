#include "SonarControlParam.h"
#include "SonarVideoParam.h"

#include <QtTest>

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
};

namespace {
QDomElement parse(QDomDocument &doc, const QString &xml)
{
    doc.setContent(xml);
    return doc.documentElement();
}

// The names of the record element's children, in document order.
QStringList childNames(const QDomElement &record)
{
    QStringList names;
    for (QDomElement e = record.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// Saves a record under a fresh root and returns that root.
template <typename Record>
QDomElement saved(QDomDocument &doc, const Record &record)
{
    QDomElement root = doc.createElement("ZEK_CONFIG");
    doc.appendChild(root);
    record.SaveToXml(doc, root);
    return root;
}
} // namespace

void TestRecords::scanRadiusLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("radius");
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
    p.SetScanRadiusLevel(level);
    QCOMPARE(p.nScanRadiusIndex, index);
    QCOMPARE(p.nScanRadius, radius);
}

void TestRecords::controlSetDefaultKeepsDistances()
{
    SonarControlParam p;
    QCOMPARE(p.vecScanRadius, (QVector<int>{220, 440, 660, 880, 1100, 1500, 2200, 3064, 4600, 6100, 9000, 12000}));
    QCOMPARE(p.nPulseWidth, 4);
    QCOMPARE(p.nSignalGain, 210);
    QCOMPARE(p.nSonicVelocity, 1500);
    QCOMPARE(p.fDistance, 0.0f);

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
    QCOMPARE(q.nSonicVelocity, 1500);
}

void TestRecords::controlLoadAppliesLevel_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("pulse");
    QTest::newRow("level 5")
        << "<r><SonarControlParam><nScanRadiusIndex>5</nScanRadiusIndex></SonarControlParam></r>" << 5 << 1500 << 4;
    QTest::newRow("level too high")
        << "<r><SonarControlParam><nScanRadiusIndex>30</nScanRadiusIndex><nPulseWidth>8</nPulseWidth></SonarControlParam></r>"
        << 11 << 12000 << 8;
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
    QCOMPARE(childNames(record), (QStringList{"nScanRadiusIndex", "nPulseWidth", "nSignalGain"}));
    QCOMPARE(record.firstChildElement("nSignalGain").text(), QString("210"));
}

void TestRecords::speedSteps_data()
{
    QTest::addColumn<bool>("faster");
    QTest::addColumn<QList<int>>("intervals");
    QTest::newRow("fast forward") << true << QList<int>{480, 360, 240, 120};
    QTest::newRow("slow down") << false << QList<int>{720, 840, 960, 1080};
}

void TestRecords::speedSteps()
{
    QFETCH(bool, faster);
    QFETCH(QList<int>, intervals);
    SonarVideoParam p;
    QCOMPARE(p.GetTimePerFrame(), 600);
    QList<int> seen;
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
    QCOMPARE(p.strVideoPath, QDir::homePath() + "/");
    p.strVideoPath = "/srv/喆/录像/";
    p.bCorrectImageFromCorner = false;
    p.bManualCorrectFromCorner = true;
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
    QCOMPARE(q.nPipeDiameter, 400);
    QCOMPARE(q.bShowWallContour, false);
}

void TestRecords::videoXmlOrder()
{
    QDomDocument doc;
    QDomElement root = saved(doc, SonarVideoParam());
    const QDomElement record = root.firstChildElement();
    QCOMPARE(record.tagName(), QString("SonarVideoParam"));
    QCOMPARE(childNames(record), (QStringList{"strVideoPath", "bCorrectImageFromCorner", "bManualCorrectFromCorner",
                                              "fCorrectPerAngle", "bShowProbeStateInfo", "nAlarmAngle",
                                              "nAdjustScanLen"}));
    QCOMPARE(record.firstChildElement("fCorrectPerAngle").text(), QString("0.5"));
}

void TestRecords::missingRecordRefused()
{
    QDomDocument doc;
    QDomElement root = parse(doc, "<ZEK_CONFIG><Other><nPulseWidth>9</nPulseWidth></Other></ZEK_CONFIG>");
    SonarControlParam control;
    control.nPulseWidth = 5;
    QTest::ignoreMessage(QtDebugMsg, "no tag SonarControlParam");
    QVERIFY(!control.LoadFromXml(root));
    QCOMPARE(control.nPulseWidth, 5);
    SonarVideoParam video;
    QTest::ignoreMessage(QtDebugMsg, "no tag SonarVideoParam");
    QVERIFY(!video.LoadFromXml(root));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
