#include "CSonarModelDoc.h"
#include "myHelper.h"

#include <QtTest>

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>";

QString ConfigPath()
{
    return myHelper::GetAppFilePath() + "/VELMAR_CONFIG.INI";
}

QString DectionParamPath()
{
    return myHelper::GetAppFilePath() + "/Velmat_DectionParam.INI";
}

void RemoveSettingsFiles()
{
    QFile::remove(ConfigPath());
    QFile::remove(DectionParamPath());
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList ChildNames(const QString &path, QString *rootName)
{
    QDomDocument doc;
    doc.setContent(QTextCodec::codecForName("GBK")->toUnicode(FileBytes(path)));
    const QDomElement root = doc.documentElement();
    *rootName = root.tagName();
    QStringList names;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// A beam packet as the link hands it to the document: angles already in
// degrees, samples rising with their index so that cuts are visible.
struct Beam
{
    int index = 0;
    int perTurn = 360;
    int samples = 500;
    int heldSamples = -1;  // bytes of amplitudes in the packet; -1: samples
    int version[3] = {22, 7, 5};
    float roll = 0;
    float dip = 0;
};

QByteArray BeamPacket(const Beam &b)
{
    const int held = b.heldSamples < 0 ? b.samples : b.heldSamples;
    const int length = 45 + held;
    QByteArray p(length, '\0');
    auto putInt = [&p](int offset, qint32 v) { qToLittleEndian<qint32>(v, p.data() + offset); };
    p[0] = 'G';
    putInt(1, length);
    p[9] = char(b.version[0]);
    p[10] = char(b.version[1]);
    p[11] = char(b.version[2]);
    std::memcpy(p.data() + 12, &b.roll, 4);
    std::memcpy(p.data() + 16, &b.dip, 4);
    putInt(24, 3);
    putInt(28, b.index * 10);
    putInt(32, b.index);
    putInt(36, b.perTurn);
    putInt(40, b.samples);
    for (int k = 0; k < held; ++k)
        p[44 + k] = char(k % 256);
    p[length - 1] = 'E';
    return p;
}

QByteArray WinchPacket(float counter, double latitude = 30.58, double longitude = 114.3)
{
    char p[32] = {};
    p[0] = 'G';
    qToLittleEndian<quint32>(32, p + 1);
    std::memcpy(p + 10, &counter, 4);
    std::memcpy(p + 14, &latitude, 8);
    std::memcpy(p + 22, &longitude, 8);
    p[31] = 'E';
    return QByteArray(p, sizeof(p));
}

// Feeds whole turns of beam indices 0 .. perTurn-1.
bool FeedTurn(CSonarModelDoc &doc, Beam beam, int perTurn)
{
    bool completed = false;
    for (int i = 0; i < perTurn; ++i) {
        beam.index = i;
        beam.perTurn = perTurn;
        completed = doc.SonarStateChanged(BeamPacket(beam)) || completed;
    }
    return completed;
}
} // namespace

class TestDocument : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void settingsFilesAreGbkUnderGb2312();
    void settingsFilesHoldRecordsInOrder();
    void missingFilesKeepDefaultsAndSaveCreatesThem();
    void configurationWithForeignRootIsRefused();
    void missingRecordElementLeavesThatRecord();
    void dectionParamIsDatedWhenRead();
    void templateInMissingFolderFails();
    void failedWriteKeepsOldFile();

    void scaledSampleCount_data();
    void scaledSampleCount();
    void oldHeadZeroFill_data();
    void oldHeadZeroFill();
    void sampleCountCutToPacket();
    void zeroDisplayRangeKeepsBeam();
    void turnCompletesOnFallingIndex();
    void shortRunDoesNotComplete();
    void resultFollowsSampleState_data();
    void resultFollowsSampleState();
    void turnStopsGrowingAtCap();
    void recordStepFromLastRecordedFrame_data();
    void recordStepFromLastRecordedFrame();
    void frameCarriesStartingPacketsFields();

    void scanCommandSettings_data();
    void scanCommandSettings();
    void hardVersionBeforeAndAfterPacket();

    void winchDistance_data();
    void winchDistance();
    void winchChangeThreshold();
};

void TestDocument::init()
{
    RemoveSettingsFiles();
}

void TestDocument::cleanup()
{
    RemoveSettingsFiles();
}

void TestDocument::settingsFilesAreGbkUnderGb2312()
{
    CSonarModelDoc doc;
    doc.m_ProjectParam.strProjectName = "二期 喆";
    doc.m_SysConfigParam.strVideoPath = "/srv/喆/录像/";
    QCOMPARE(doc.SaveINIFile(), 1);

    for (const QString &path : {ConfigPath(), DectionParamPath()}) {
        const QByteArray bytes = FileBytes(path);
        QCOMPARE(bytes.left(bytes.indexOf('\n')), kDeclaration);
        QProcess iconv;
        iconv.start("iconv", {"-f", "GBK", "-t", "UTF-8", path});
        QVERIFY(iconv.waitForFinished());
        QCOMPARE(iconv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(iconv.exitCode(), 0);
        QVERIFY(QString::fromUtf8(iconv.readAllStandardOutput()).contains("喆"));
    }
    // Stored as GBK bytes, not UTF-8.
    QVERIFY(FileBytes(DectionParamPath()).contains(QTextCodec::codecForName("GBK")->fromUnicode("喆")));
    QVERIFY(!FileBytes(DectionParamPath()).contains(QString("喆").toUtf8()));

    CSonarModelDoc back;
    QCOMPARE(back.OpenINIFile(), 1);
    QCOMPARE(back.m_ProjectParam.strProjectName, QString("二期 喆"));
    QCOMPARE(back.m_SysConfigParam.strVideoPath, QString("/srv/喆/录像/"));
    QCOMPARE(back.m_strVideoPathName, QString("/srv/喆/录像/"));
}

void TestDocument::settingsFilesHoldRecordsInOrder()
{
    CSonarModelDoc doc;
    QCOMPARE(doc.SaveINIFile(), 1);
    QString root;
    QCOMPARE(ChildNames(ConfigPath(), &root),
             QStringList({"SonarSysConfigParam", "SonarControlParam", "ColorMapParam", "SonarVideoParam"}));
    QCOMPARE(root, QString("ZEK_CONFIG"));
    QCOMPARE(ChildNames(DectionParamPath(), &root), QStringList({"ProjectParam", "PipelineParam"}));
    QCOMPARE(root, QString("ZEK_DectionParam"));

    const QList<QByteArray> lines = FileBytes(ConfigPath()).split('\n');
    QCOMPARE(lines.at(1), QByteArray("   <ZEK_CONFIG>"));
    QCOMPARE(lines.at(2), QByteArray("      <SonarSysConfigParam>"));
    QVERIFY(lines.at(3).startsWith("         <"));
}

void TestDocument::missingFilesKeepDefaultsAndSaveCreatesThem()
{
    CSonarModelDoc doc;
    doc.m_ControlParam.nSignalGain = 150;
    doc.m_ProjectParam.strTester = "张三";
    QCOMPARE(doc.OpenINIFile(), 0);
    QCOMPARE(doc.m_ControlParam.nSignalGain, 150);
    QCOMPARE(doc.m_ProjectParam.strTester, QString("张三"));
    QVERIFY(!QFile::exists(ConfigPath()));

    QCOMPARE(doc.SaveINIFile(), 1);
    QVERIFY(QFile::exists(ConfigPath()));
    QVERIFY(QFile::exists(DectionParamPath()));
    CSonarModelDoc back;
    QCOMPARE(back.OpenINIFile(), 1);
    QCOMPARE(back.m_ControlParam.nSignalGain, 150);
    QCOMPARE(back.m_ProjectParam.strTester, QString("张三"));
}

void TestDocument::configurationWithForeignRootIsRefused()
{
    CSonarModelDoc doc;
    QCOMPARE(doc.SaveDectionParamINIFile(ConfigPath()), 1);
    doc.m_ControlParam.nSignalGain = 155;
    QTest::ignoreMessage(QtDebugMsg, "no tag ZEK_CONFIG");
    QCOMPARE(doc.OpenINIFile(), 0);
    QCOMPARE(doc.m_ControlParam.nSignalGain, 155);

    QFile garbage(ConfigPath());
    QVERIFY(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbage.write("<ZEK_CONFIG><unclosed>");
    garbage.close();
    QTest::ignoreMessage(QtDebugMsg, "set content failed");
    QCOMPARE(doc.OpenINIFile(), 0);
}

void TestDocument::missingRecordElementLeavesThatRecord()
{
    CSonarModelDoc doc;
    doc.m_ControlParam.nSignalGain = 148;
    doc.m_ColorMapParam.nImageGain = 201;
    QCOMPARE(doc.SaveINIFile(), 1);

    QDomDocument xml;
    xml.setContent(QTextCodec::codecForName("GBK")->toUnicode(FileBytes(ConfigPath())));
    QDomElement root = xml.documentElement();
    root.removeChild(root.firstChildElement("SonarControlParam"));
    QFile file(ConfigPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toByteArray());
    file.close();

    CSonarModelDoc back;
    back.m_ControlParam.nSignalGain = 159;
    QCOMPARE(back.OpenINIFile(), 1);
    QCOMPARE(back.m_ControlParam.nSignalGain, 159);
    QCOMPARE(back.m_ColorMapParam.nImageGain, 201);
}

void TestDocument::dectionParamIsDatedWhenRead()
{
    CSonarModelDoc doc;
    doc.m_ProjectParam.strTestDate = "2001-02-03";
    doc.m_ProjectParam.strTestTime = "04:05:06";
    QTemporaryDir dir;
    const QString path = dir.filePath("模板.xml");
    QCOMPARE(doc.SaveDectionParamINIFile(path), 1);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QCOMPARE(doc.OpenDectionParamINIFile(path), 1);
    const QDateTime read = QDateTime::fromString(
        doc.m_ProjectParam.strTestDate + " " + doc.m_ProjectParam.strTestTime, "yyyy-MM-dd hh:mm:ss");
    QVERIFY(read >= before.addSecs(-1));
    QVERIFY(read <= QDateTime::currentDateTime().addSecs(1));
}

void TestDocument::templateInMissingFolderFails()
{
    CSonarModelDoc doc;
    QTemporaryDir dir;
    QCOMPARE(doc.SaveDectionParamINIFile(dir.filePath("no/such/folder/t.xml")), 0);
    QTest::ignoreMessage(QtDebugMsg, "open ini failed");
    QCOMPARE(doc.OpenDectionParamINIFile(dir.filePath("absent.xml")), 0);
}

// A write that runs out of room (the file-size limit stands in for a full
// disk) reports failure and leaves the last good settings in place.
void TestDocument::failedWriteKeepsOldFile()
{
    CSonarModelDoc doc;
    doc.m_ProjectParam.strProjectName = "旧";
    QCOMPARE(doc.SaveINIFile(), 1);
    const QByteArray oldConfig = FileBytes(ConfigPath());
    const QByteArray oldDection = FileBytes(DectionParamPath());

    doc.m_ProjectParam.strProjectName = "新";
    rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const int config = doc.SaveINIFile();
    const int dection = doc.SaveDectionParamINIFile(QString());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(config, 0);
    QCOMPARE(dection, 0);
    QCOMPARE(FileBytes(ConfigPath()), oldConfig);
    QCOMPARE(FileBytes(DectionParamPath()), oldDection);
    QCOMPARE(QDir(myHelper::GetAppFilePath()).entryList({"*.INI.*"}, QDir::Files), QStringList());
}

void TestDocument::scaledSampleCount_data()
{
    QTest::addColumn<int>("velocity");
    QTest::addColumn<int>("expected");
    QTest::newRow("1500") << 1500 << 466;
    QTest::newRow("1400") << 1400 << 500;
    QTest::newRow("1300 as 1400") << 1300 << 500;
    QTest::newRow("1700 as 1600") << 1700 << 437;
}

void TestDocument::scaledSampleCount()
{
    QFETCH(int, velocity);
    QFETCH(int, expected);
    CSonarModelDoc doc;
    doc.m_ControlParam.nSonicVelocity = velocity;
    doc.m_ControlParam.nScanRadius = 2200;
    doc.SonarIOCtrlChanged();
    Beam beam;
    doc.SonarStateChanged(BeamPacket(beam));
    QCOMPARE(doc.m_SonarFrame.WaveBeamCount(), 1);
    const CSonarWaveBeam *b = doc.m_SonarFrame.WaveBeam(0);
    QCOMPARE(b->SampleCount(), expected);
    QCOMPARE(int(b->GetValue(expected - 1)), (expected - 1) % 256);
    QCOMPARE(b->nSampleInterval, 3);
    // Wall search starts 80 mm out: 2 * ((n' * 80) / range) samples.
    QCOMPARE(b->CalcFromIndex(), 2 * ((expected * 80) / 2200));
}

void TestDocument::oldHeadZeroFill_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("expected");
    QTest::newRow("210511, 9000 mm") << 11 << 9000 << 687;
    QTest::newRow("210512, 9000 mm") << 12 << 9000 << 466;
    QTest::newRow("210511, 6100 mm") << 11 << 6100 << 466;
}

void TestDocument::oldHeadZeroFill()
{
    QFETCH(int, day);
    QFETCH(int, range);
    QFETCH(int, expected);
    CSonarModelDoc doc;
    doc.m_ControlParam.nScanRadius = range;
    doc.SonarIOCtrlChanged();
    Beam beam;
    beam.version[0] = 21;
    beam.version[1] = 5;
    beam.version[2] = day;
    doc.SonarStateChanged(BeamPacket(beam));
    const CSonarWaveBeam *b = doc.m_SonarFrame.WaveBeam(0);
    QCOMPARE(b->SampleCount(), expected);
    QCOMPARE(int(b->GetValue(465)), 465 % 256);
    for (int k = 466; k < expected; ++k)
        QCOMPARE(int(b->GetValue(k)), 0);
}

void TestDocument::sampleCountCutToPacket()
{
    CSonarModelDoc doc;
    doc.m_ControlParam.nSonicVelocity = 1400;
    doc.SonarIOCtrlChanged();
    Beam beam;
    beam.samples = 900;      // announced
    beam.heldSamples = 300;  // carried
    doc.SonarStateChanged(BeamPacket(beam));
    QCOMPARE(doc.m_SonarFrame.WaveBeam(0)->SampleCount(), 300);

    beam.samples = -5;
    QVERIFY(!doc.SonarStateChanged(BeamPacket(beam)));
    QCOMPARE(doc.m_SonarFrame.WaveBeamCount(), 1);
}

void TestDocument::zeroDisplayRangeKeepsBeam()
{
    CSonarModelDoc doc;
    doc.m_ControlParam.nScanRadius = 0;
    doc.SonarIOCtrlChanged();
    doc.SonarStateChanged(BeamPacket(Beam()));
    QCOMPARE(doc.m_SonarFrame.WaveBeamCount(), 1);
    QCOMPARE(doc.m_SonarFrame.WaveBeam(0)->SampleCount(), 466);
    QCOMPARE(doc.m_SonarFrame.WaveBeam(0)->m_nMaxIndex, -1);
}

void TestDocument::turnCompletesOnFallingIndex()
{
    CSonarModelDoc doc;
    doc.m_VideoParam.nCurSampleState = 1;
    doc.m_VideoParam.nCurVideoState = 3;
    doc.SonarIOCtrlChanged();
    Beam beam;
    QVERIFY(!FeedTurn(doc, beam, 360));
    QCOMPARE(doc.m_SonarFrame.WaveBeamCount(), 360);
    beam.index = 0;
    QVERIFY(doc.SonarStateChanged(BeamPacket(beam)));
    QCOMPARE(doc.m_SonarFrame.WaveBeamCount(), 1);
    QCOMPARE(doc.m_SonarFrame.WaveBeam(0)->nWaveBeamIndex, 0);

    CSonarFrame *live = doc.GetCurShowFrame();
    QVERIFY(live);
    QCOMPARE(live->WaveBeamCount(), 360);
    QCOMPARE(live->WaveBeam(359)->nWaveBeamIndex, 359);
    QCOMPARE(doc.m_nLastWaveBeamIndex, 0);
}

void TestDocument::shortRunDoesNotComplete()
{
    CSonarModelDoc doc;
    doc.m_VideoParam.nCurSampleState = 1;
    doc.SonarIOCtrlChanged();
    Beam beam;
    for (int index : {5, 6, 7, 0}) {
        beam.index = index;
        QVERIFY(!doc.SonarStateChanged(BeamPacket(beam)));
    }
    QCOMPARE(doc.m_SonarFrame.WaveBeamCount(), 4);

    // 17 beams are enough for a turn, 16 are not.
    for (int beams : {16, 17}) {
        CSonarModelDoc counted;
        counted.m_VideoParam.nCurSampleState = 1;
        counted.SonarIOCtrlChanged();
        FeedTurn(counted, beam, beams);
        beam.index = 0;
        QCOMPARE(counted.SonarStateChanged(BeamPacket(beam)), beams == 17);
    }
}

void TestDocument::resultFollowsSampleState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("expected");
    QTest::newRow("off") << 0 << false;
    QTest::newRow("preview") << 1 << true;
    QTest::newRow("record") << 2 << true;
}

void TestDocument::resultFollowsSampleState()
{
    QFETCH(int, state);
    QFETCH(bool, expected);
    CSonarModelDoc doc;
    doc.m_SysConfigParam.nStepDistanceToRecord = 0;
    doc.m_VideoParam.nCurSampleState = state;
    doc.SonarIOCtrlChanged();
    Beam beam;
    FeedTurn(doc, beam, 20);
    beam.index = 0;
    QCOMPARE(doc.SonarStateChanged(BeamPacket(beam)), expected);
    QCOMPARE(doc.SonarFrameCount(), state == 2 ? 1 : 0);
}

void TestDocument::turnStopsGrowingAtCap()
{
    CSonarModelDoc doc;
    Beam beam;
    beam.samples = 20;
    for (int i = 0; i < 1100; ++i) {
        beam.index = i;
        doc.SonarStateChanged(BeamPacket(beam));
    }
    QCOMPARE(doc.m_SonarFrame.WaveBeamCount(), 1023);
    doc.m_VideoParam.nCurSampleState = 1;
    doc.SonarIOCtrlChanged();
    beam.index = 0;
    QVERIFY(doc.SonarStateChanged(BeamPacket(beam)));
    QCOMPARE(doc.m_SonarFrame.WaveBeamCount(), 1);
}

void TestDocument::recordStepFromLastRecordedFrame_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<float>("perTurn");
    QTest::addColumn<QVector<float>>("recorded");
    // Turn k is stamped with the distance when turn k+1 begins: (k+1) * perTurn.
    QTest::newRow("100 mm, 60 mm per turn") << 100 << 0.06f << QVector<float>{0.12f, 0.24f, 0.36f};
    QTest::newRow("every turn") << 0 << 0.06f << QVector<float>{0.06f, 0.12f, 0.18f, 0.24f, 0.30f, 0.36f};
    QTest::newRow("probe standing still") << 100 << 0.0f << QVector<float>{};
}

void TestDocument::recordStepFromLastRecordedFrame()
{
    QFETCH(int, step);
    QFETCH(float, perTurn);
    QFETCH(QVector<float>, recorded);
    CSonarModelDoc doc;
    doc.m_SysConfigParam.nStepDistanceToRecord = step;
    doc.m_VideoParam.nCurSampleState = 2;
    doc.SonarIOCtrlChanged();
    Beam beam;
    for (int turn = 0; turn < 7; ++turn) {
        // The winch moves the distance; the next turn's first beam completes this one.
        doc.m_ControlParam.fDistance = turn * perTurn;
        doc.PublishAssemblyInput();
        FeedTurn(doc, beam, 30);
    }
    QCOMPARE(doc.SonarFrameCount(), recorded.size());
    for (int i = 0; i < recorded.size(); ++i) {
        CSonarFrame frame;
        QVERIFY(doc.CopySonarFrame(i, frame));
        QVERIFY2(qAbs(frame.fDistance - recorded[i]) < 1e-5, qPrintable(QString::number(frame.fDistance)));
        QCOMPARE(frame.WaveBeamCount(), 30);
    }
}

void TestDocument::frameCarriesStartingPacketsFields()
{
    CSonarModelDoc doc;
    doc.m_VideoParam.nCurSampleState = 2;
    doc.m_VideoParam.nAdjustScanLen = 7;
    doc.m_ControlParam.nScanRadius = 3064;
    doc.m_ControlParam.fDistance = 1.5f;
    doc.SonarIOCtrlChanged();
    Beam beam;
    beam.roll = 10.0f;
    FeedTurn(doc, beam, 20);
    doc.m_ControlParam.fDistance = 2.5f;
    doc.m_VideoParam.nAdjustScanLen = 9;
    doc.PublishAssemblyInput();
    beam.index = 0;
    beam.roll = 90.0f;
    beam.dip = 180.0f;
    QVERIFY(doc.SonarStateChanged(BeamPacket(beam)));
    CSonarFrame frame;
    QVERIFY(doc.CopySonarFrame(0, frame));
    QCOMPARE(frame.fDistance, 2.5f);
    QCOMPARE(frame.fProbeCorner, 90.0f);
    QCOMPARE(frame.fProbeDip, 180.0f);
    QCOMPARE(frame.nAdjustScanLen, 9);
    QCOMPARE(frame.nScanRadius, 3064);
}

void TestDocument::scanCommandSettings_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("sampleState");
    QTest::addColumn<int>("sent");
    QTest::newRow("old head capped") << 11 << 9000 << 1 << 6100;
    QTest::newRow("new head") << 12 << 9000 << 2 << 9000;
    QTest::newRow("old head short range") << 11 << 4600 << 0 << 4600;
}

void TestDocument::scanCommandSettings()
{
    QFETCH(int, day);
    QFETCH(int, range);
    QFETCH(int, sampleState);
    QFETCH(int, sent);
    CSonarModelDoc doc;
    Beam beam;
    beam.version[0] = 21;
    beam.version[1] = 5;
    beam.version[2] = day;
    doc.SonarStateChanged(BeamPacket(beam));
    doc.m_ControlParam.nScanRadius = range;
    doc.m_ControlParam.nPulseWidth = 0x105;
    doc.m_ControlParam.nSignalGain = 210;
    doc.m_VideoParam.nCurSampleState = sampleState;
    doc.m_VideoParam.nCurVideoState = 3;
    doc.SonarIOCtrlChanged();
    const QByteArray bytes = doc.ScanCommandSettings();
    QCOMPARE(bytes.size(), 7);
    QCOMPARE(int(bytes[0]), sampleState != 0 ? 1 : 0);
    QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 1), sent);
    QCOMPARE(quint8(bytes[5]), quint8(0x05));
    QCOMPARE(quint8(bytes[6]), quint8(210));
    QCOMPARE(doc.m_VideoParam.nScanRadius, range);
    QCOMPARE(doc.m_ShowSonarFrame.nScanRadius, range);
}

void TestDocument::hardVersionBeforeAndAfterPacket()
{
    CSonarModelDoc doc;
    QCOMPARE(doc.HardVersion(), QString("000000"));
    doc.m_ControlParam.nScanRadius = 9000;
    doc.SonarIOCtrlChanged();
    QCOMPARE(qFromLittleEndian<qint32>(doc.ScanCommandSettings().constData() + 1), 6100);
    Beam beam;
    beam.version[0] = 22;
    beam.version[1] = 7;
    beam.version[2] = 5;
    doc.SonarStateChanged(BeamPacket(beam));
    QCOMPARE(doc.HardVersion(), QString("220705"));
    QCOMPARE(doc.Version(), QString("V1.0.220705"));
    QVERIFY(doc.AppTitle().startsWith("ZEK-SNR "));
}

void TestDocument::winchDistance_data()
{
    QTest::addColumn<float>("counter");
    QTest::addColumn<float>("factor");
    QTest::addColumn<float>("zero");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("cable");
    QTest::addColumn<float>("distance");
    QTest::newRow("10 m + start 2.5") << 250000.0f << 1.0f << 0.0f << 2.5f << 10.0f << 12.5f;
    QTest::newRow("factor 0 unscaled") << 250000.0f << 0.0f << 0.0f << 0.0f << 10.0f << 10.0f;
    QTest::newRow("negative factor unscaled") << 250000.0f << -2.0f << 0.0f << 0.0f << 10.0f << 10.0f;
    QTest::newRow("factor and zero") << 250000.0f << 1.5f << 4.0f << 1.0f << 15.0f << 12.0f;
}

void TestDocument::winchDistance()
{
    QFETCH(float, counter);
    QFETCH(float, factor);
    QFETCH(float, zero);
    QFETCH(float, start);
    QFETCH(float, cable);
    QFETCH(float, distance);
    CSonarModelDoc doc;
    doc.m_SysConfigParam.fDistanceCorrectionFactor = factor;
    doc.m_SysConfigParam.fSetStartDistance = start;
    doc.m_ControlParam.fZeroDistance = zero;
    QVERIFY(doc.WinchStateChanged(WinchPacket(counter, 30.58, 114.3)));
    QCOMPARE(doc.m_ControlParam.fCableDistance, cable);
    QCOMPARE(doc.m_ControlParam.fDistance, distance);
    QCOMPARE(doc.m_VideoParam.fDistance, distance);
    QCOMPARE(doc.GetCurDistance(), distance);
    QCOMPARE(doc.m_PipelineParam.startWell.fLatitude, 30.58);
    QCOMPARE(doc.m_PipelineParam.startWell.fLongitude, 114.3);
}

void TestDocument::winchChangeThreshold()
{
    CSonarModelDoc doc;
    doc.m_SysConfigParam.fDistanceCorrectionFactor = 1.0f;
    doc.m_SysConfigParam.fSetStartDistance = 2.5f;
    QVERIFY(doc.WinchStateChanged(WinchPacket(250000.0f)));
    QVERIFY(!doc.WinchStateChanged(WinchPacket(250125.0f)));  // 12.505 m
    QCOMPARE(doc.m_VideoParam.fDistance, 12.5f);
    QVERIFY(doc.WinchStateChanged(WinchPacket(250500.0f)));   // 12.52 m
    QVERIFY(qAbs(doc.m_VideoParam.fDistance - 12.52f) < 1e-5f);
}

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
