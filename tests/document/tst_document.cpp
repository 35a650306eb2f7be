#include "CSonarModelDoc.h"
#include "DeepXml.h"
#include "FileSizeLimit.h"
#include "OddTexts.h"
#include "FakePackets.h"
#include "TurnFeeder.h"
#include "FakeSonarHead.h"
#include "FakeWinch.h"
#include "QuickLinkTimings.h"
#include "SonarWire.h"
#include "myHelper.h"

#include <QtTest>

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>

#include <atomic>
#include <thread>
#include <cstring>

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

// The settings files live beside the program: each settings test starts
// and ends without them.
struct NoSettingsFiles
{
    NoSettingsFiles() { Remove(); }
    ~NoSettingsFiles() { Remove(); }
    static void Remove()
    {
        QFile::remove(ConfigPath());
        QFile::remove(DectionParamPath());
    }
};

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

// A beam packet as the link hands it to the document, samples rising with
// their index so that cuts are visible.
struct Beam
{
    int index = 0;
    int perTurn = 360;
    int samples = 500;
    int heldSamples = -1;  // amplitudes the packet carries; -1: samples
    int version = 220705;
    double roll = 0;
    double dip = 0;
};

SonarBeamPacket BeamPacket(const Beam &b)
{
    FakePackets::BeamFields f;
    f.nBeamIndex = b.index;
    f.nBeamsPerTurn = b.perTurn;
    f.nHeadVersion = b.version;
    f.nRollRaw = FakePackets::AngleRaw(b.roll);
    f.nDipRaw = FakePackets::AngleRaw(b.dip);
    f.nSampleInterval = 3;
    f.nBeamAngle = b.index * 10;
    const int held = b.heldSamples < 0 ? qMax(0, b.samples) : b.heldSamples;
    for (int k = 0; k < held; ++k)
        f.samples.append(char(k % 256));
    QByteArray bytes = FakePackets::BeamPacket(f);
    SonarWire::WriteI32(bytes.data() + SonarWire::SampleCountOffset, b.samples);
    return SonarBeamPacket::FromAccepted(bytes.constData(), bytes.size());
}

// The packets of one turn, beam indices 0 .. beams-1.
QVector<SonarBeamPacket> TurnPackets(int beams, int samples)
{
    QVector<SonarBeamPacket> packets;
    for (int i = 0; i < beams; ++i) {
        Beam beam;
        beam.index = i;
        beam.samples = samples;
        packets.append(BeamPacket(beam));
    }
    return packets;
}

WinchStatusPacket WinchPacket(float counter, double latitude = 30.58, double longitude = 114.3)
{
    return WinchStatusPacket::FromAccepted(FakePackets::WinchPacket(counter, latitude, longitude).constData());
}

SonarCtrlTimings ShortTimings()
{
    return QuickLinkTimings(1000, 500);
}

void PointAt(CSonarCtrl &link, int type, quint16 port)
{
    link.Init(type, QStringLiteral("127.0.0.1"), port);
    link.SetTimings(ShortTimings());
}

void StopLink(CSonarCtrl &link)
{
    link.TFinish();
    link.wait();
}

// The head in a 600 mm bore with 150 mm of sediment, sending 500 samples a
// beam; false when it cannot listen.
bool ScanBore600(FakeSonarHead &head, int beamsPerTurn, int beamsPerSecond)
{
    FakeTurn turn;
    turn.nBeamsPerTurn = beamsPerTurn;
    turn.nSamples = 500;
    turn.nBeamsPerSecond = beamsPerSecond;
    head.SetTurn(turn);
    head.Pipe().fPipeRadiusMm = 300.0;
    head.Pipe().fSedimentDepthMm = 150.0;
    return head.Listen();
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

// A turn of 20 beams at the range given, completed by the next beam 0:
// whether it was.
bool CompleteTurnAt(CSonarModelDoc &doc, int scanRadius)
{
    doc.m_ControlParam.nScanRadius = scanRadius;
    doc.SonarIOCtrlChanged();
    Beam beam;
    FeedTurn(doc, beam, 20);
    beam.index = 0;
    return doc.SonarStateChanged(BeamPacket(beam));
}
} // namespace

class TestDocument : public QObject
{
    Q_OBJECT
private slots:
    void settingsFilesAreGbkUnderGb2312();
    void settingsFilesKeepOddTexts_data();
    void settingsFilesKeepOddTexts();
    void settingsFilesHoldRecordsInOrder();
    void missingFilesKeepDefaultsAndSaveCreatesThem();
    void configurationWithForeignRootIsRefused();
    void missingRecordElementLeavesThatRecord();
    void dectionParamIsDatedWhenRead();
    void displayDiameterIsThePipelines();
    void templateIsReadInItsDeclaredEncoding();
    void templateInMissingFolderFails();
    void deepSettingsFileRefused_data();
    void deepSettingsFileRefused();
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

    void scanCommandBeforeHeadIsHeard();
    void liveFrameTakesNewRange();
    void turnAcrossRangeChangeIsDropped();

    void winchDistance_data();
    void winchDistance();
    void winchChangeThreshold();

    void liveTurnsAreRecorded();
    void liveFramesMeasureSediment();
    void recordingAcrossRangeChanges();
    void oldHeadCapReachesTheHead_data();
    void oldHeadCapReachesTheHead();
    void winchOverTheWire();
    void destroyedWhileLinksRun();

    void threadedHandOver();
    void recordingEndsBetweenTurns();
    void editedSettingsReachAssembly();
};

void TestDocument::settingsFilesAreGbkUnderGb2312()
{
    NoSettingsFiles none;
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

void TestDocument::settingsFilesKeepOddTexts_data()
{
    OddTexts::AddColumns();
    OddTexts::AddRows();
}

// GBK lacks most of these: the files hold them as references, still valid
// GBK for any reader, and the document reads back exactly what was typed.
void TestDocument::settingsFilesKeepOddTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, inXml);
    NoSettingsFiles none;
    CSonarModelDoc doc;
    doc.m_ProjectParam.strProjectName = text;
    doc.m_ProjectParam.strTester = text;
    doc.m_PipelineParam.startWell.strID = text;
    doc.m_PipelineParam.strRemark = text;
    doc.m_SysConfigParam.strVideoPath = text + "/";
    QCOMPARE(doc.SaveINIFile(), 1);

    for (const QString &path : {ConfigPath(), DectionParamPath()}) {
        QProcess iconv;
        iconv.start("iconv", {"-f", "GBK", "-t", "UTF-8", path});
        QVERIFY(iconv.waitForFinished());
        QCOMPARE(iconv.exitCode(), 0);
        QVERIFY(QString::fromUtf8(iconv.readAllStandardOutput()).contains(">" + inXml));
    }

    CSonarModelDoc back;
    QCOMPARE(back.OpenINIFile(), 1);
    QCOMPARE(back.m_ProjectParam.strProjectName, text);
    QCOMPARE(back.m_ProjectParam.strTester, text);
    QCOMPARE(back.m_PipelineParam.startWell.strID, text);
    QCOMPARE(back.m_PipelineParam.strRemark, text);
    QCOMPARE(back.m_SysConfigParam.strVideoPath, text + "/");
}

void TestDocument::settingsFilesHoldRecordsInOrder()
{
    NoSettingsFiles none;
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
    NoSettingsFiles none;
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
    NoSettingsFiles none;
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
    NoSettingsFiles none;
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

// The live image draws the pipe circle with the display's diameter and
// measures with the pipeline record's: from the start they are the same.
void TestDocument::displayDiameterIsThePipelines()
{
    NoSettingsFiles none;
    CSonarModelDoc doc;
    QCOMPARE(doc.m_PipelineParam.nPipeDiameter, 600);
    QCOMPARE(doc.m_VideoParam.nPipeDiameter, 600);
    doc.m_PipelineParam.nPipeDiameter = 900;
    QCOMPARE(doc.SaveDectionParamINIFile(QString()), 1);

    CSonarModelDoc back;
    QCOMPARE(back.OpenINIFile(), 0);  // no configuration file: the template alone
    QCOMPARE(back.m_VideoParam.nPipeDiameter, 900);
    QCOMPARE(back.ReopenINIFileWithDefaults(), 0);
    QCOMPARE(back.m_VideoParam.nPipeDiameter, 900);
}

// Written by this program a template is GBK under a GB2312 declaration;
// one saved by an editor in UTF-8 says so and is read as UTF-8.
void TestDocument::templateIsReadInItsDeclaredEncoding()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("utf8.INI");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZEK_DectionParam><ProjectParam>"
                       "<strProjectName>二期 喆</strProjectName><strTester>张三</strTester>"
                       "</ProjectParam></ZEK_DectionParam>\n").toUtf8());
    file.close();
    CSonarModelDoc doc;
    QCOMPARE(doc.OpenDectionParamINIFile(path), 1);
    QCOMPARE(doc.m_ProjectParam.strProjectName, QString("二期 喆"));
    QCOMPARE(doc.m_ProjectParam.strTester, QString("张三"));
}

void TestDocument::templateInMissingFolderFails()
{
    CSonarModelDoc doc;
    QTemporaryDir dir;
    QCOMPARE(doc.SaveDectionParamINIFile(dir.filePath("no/such/folder/t.xml")), 0);
    QTest::ignoreMessage(QtDebugMsg, "open ini failed");
    QCOMPARE(doc.OpenDectionParamINIFile(dir.filePath("absent.xml")), 0);
}

// A settings file nested some ten thousand levels deep once killed the
// program at start-up inside the DOM parser, a template likewise when it
// was opened. It is refused unparsed, as a file that is no XML: the
// records keep what they held.
void TestDocument::deepSettingsFileRefused_data()
{
    QTest::addColumn<QString>("file");       // "config", "dection" or a template's name
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("configuration file") << "config" << QByteArray("GB2312");
    QTest::newRow("detection-parameter file") << "dection" << QByteArray("GB2312");
    QTest::newRow("template") << "模板.xml" << QByteArray("GB2312");
    QTest::newRow("template saved as UTF-8") << "utf8.xml" << QByteArray("UTF-8");
}

void TestDocument::deepSettingsFileRefused()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, encoding);
    NoSettingsFiles none;
    QTemporaryDir dir;
    const bool config = file == "config";
    const QString path = config ? ConfigPath() : file == "dection" ? DectionParamPath() : dir.filePath(file);
    const QString record = config ? "<ZEK_CONFIG><SonarControlParam><nSignalGain>99</nSignalGain>"
                                  : "<ZEK_DectionParam><ProjectParam><strTester>李四</strTester>";
    const QString recordEnd = config ? "</SonarControlParam></ZEK_CONFIG>" : "</ProjectParam></ZEK_DectionParam>";
    const auto write = [&](int depth) {
        const QString text = "<?xml version=\"1.0\" encoding=\"" + QString(encoding) + "\" ?>\n" + record
            + DeepXml::Nested("x", depth) + recordEnd;
        QFile out(path);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && out.write(QTextCodec::codecForName(encoding)->fromUnicode(text)) > 0;
    };
    // As start-up reads the two files beside the program, and as the
    // panel opens a template.
    const auto read = [&](CSonarModelDoc &doc) {
        if (config || file == "dection")
            doc.OpenINIFile();
        else
            doc.OpenDectionParamINIFile(path);
        return config ? QString::number(doc.m_ControlParam.nSignalGain) : doc.m_ProjectParam.strTester;
    };

    CSonarModelDoc doc;
    doc.m_ControlParam.nSignalGain = 150;
    doc.m_ProjectParam.strTester = "张三";
    const QString kept = read(doc);
    QCOMPARE(kept, config ? QString("150") : QString("张三"));
    // A few levels are read, field and all.
    QVERIFY(write(3));
    QVERIFY(read(doc) != kept);
    doc.m_ControlParam.nSignalGain = 150;
    doc.m_ProjectParam.strTester = "张三";
    QVERIFY(write(25000));
    QCOMPARE(read(doc), kept);
    if (!config && file != "dection")
        QCOMPARE(doc.OpenDectionParamINIFile(path), 0);
}

// A write that runs out of room (the file-size limit stands in for a full
// disk) reports failure and leaves the last good settings in place.
void TestDocument::failedWriteKeepsOldFile()
{
    NoSettingsFiles none;
    CSonarModelDoc doc;
    doc.m_ProjectParam.strProjectName = "旧";
    QCOMPARE(doc.SaveINIFile(), 1);
    const QByteArray oldConfig = FileBytes(ConfigPath());
    const QByteArray oldDection = FileBytes(DectionParamPath());

    doc.m_ProjectParam.strProjectName = "新";
    int config = -1;
    int dection = -1;
    {
        const FileSizeLimit tiny(64);
        QVERIFY(tiny.IsSet());
        config = doc.SaveINIFile();
        dection = doc.SaveDectionParamINIFile(QString());
    }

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
    beam.version = 210500 + day;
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
    beam.roll = 10.0;
    FeedTurn(doc, beam, 20);
    doc.m_ControlParam.fDistance = 2.5f;
    doc.m_VideoParam.nAdjustScanLen = 9;
    doc.PublishAssemblyInput();
    beam.index = 0;
    beam.roll = 90.0;
    beam.dip = 180.0;
    QVERIFY(doc.SonarStateChanged(BeamPacket(beam)));
    CSonarFrame frame;
    QVERIFY(doc.CopySonarFrame(0, frame));
    QCOMPARE(frame.fDistance, 2.5f);
    QCOMPARE(frame.fProbeCorner, 90.0f);
    QCOMPARE(frame.fProbeDip, 180.0f);
    QCOMPARE(frame.nAdjustScanLen, 9);
    QCOMPARE(frame.nScanRadius, 3064);
}

// Before the head is heard its version reads "000000", an old head.
void TestDocument::scanCommandBeforeHeadIsHeard()
{
    CSonarModelDoc doc;
    QCOMPARE(doc.HardVersion(), QString("000000"));
    doc.m_ControlParam.nScanRadius = 9000;
    doc.m_ControlParam.nPulseWidth = 0x105;
    doc.m_ControlParam.nSignalGain = 210;
    doc.m_VideoParam.nCurSampleState = 2;
    doc.m_VideoParam.nCurVideoState = 3;
    doc.SonarIOCtrlChanged();
    const QByteArray command = doc.m_SonarCtrl.ScanCommand();
    QCOMPARE(command.size(), 17);
    QCOMPARE(int(command[8]), 1);
    QCOMPARE(SonarWire::ReadI32(command.constData() + 9), 6100);
    QCOMPARE(quint8(command[13]), quint8(0x05));
    QCOMPARE(quint8(command[14]), quint8(210));
    // What is displayed keeps the range asked for.
    QCOMPARE(doc.m_VideoParam.nScanRadius, 9000);
    QCOMPARE(doc.m_ShowSonarFrame.nScanRadius, 9000);

    doc.m_VideoParam.nCurSampleState = 0;
    doc.m_VideoParam.nCurVideoState = 1;
    doc.m_ControlParam.nScanRadius = 4600;
    doc.SonarIOCtrlChanged();
    QCOMPARE(int(doc.m_SonarCtrl.ScanCommand()[8]), 0);
    QCOMPARE(SonarWire::ReadI32(doc.m_SonarCtrl.ScanCommand().constData() + 9), 4600);
    // A recording being played keeps its own range.
    QCOMPARE(doc.m_ShowSonarFrame.nScanRadius, 9000);

    QCOMPARE(doc.Version(), QString("V1.0.220705"));
    QVERIFY(doc.AppTitle().startsWith("ZEK-SNR "));
}

// A range chosen while a completed turn waits to be shown applies to that
// turn too: the live frame is whatever was completed last. Its beams were
// taken at the range before, so until the first whole turn at the new one
// it shows no sediment figure; settings that leave the range keep it.
void TestDocument::liveFrameTakesNewRange()
{
    CSonarModelDoc doc;
    doc.m_VideoParam.nCurVideoState = 3;
    doc.m_VideoParam.nCurSampleState = 1;
    auto feedPipeTurn = [&doc](int scanRadius) {
        doc.m_ControlParam.nScanRadius = scanRadius;
        doc.SonarIOCtrlChanged();
        FakeSonarHead head;
        FakeTurn turn;
        turn.nDefaultScanRadius = scanRadius;
        head.SetTurn(turn);
        head.Pipe().fPipeRadiusMm = 300.0;
        bool completed = false;
        // The beam 0 that completed the turn before has begun this one.
        for (int i = doc.m_SonarFrame.WaveBeamCount() > 0 ? 1 : 0; i <= turn.nBeamsPerTurn; ++i) {
            const QByteArray bytes = head.BeamPacket(i % turn.nBeamsPerTurn);
            completed = doc.SonarStateChanged(SonarBeamPacket::FromAccepted(bytes.constData(), bytes.size()));
        }
        return completed;
    };
    auto figure = [&doc] {
        CSonarFrame live;
        live.Copy(doc.GetCurShowFrame());
        live.CalcWallMud(true, true);
        return live.m_wallContourParam.bMudFigure;
    };
    QVERIFY(feedPipeTurn(660));
    QVERIFY(feedPipeTurn(660));
    QVERIFY(figure());
    doc.m_ControlParam.nSignalGain = 150;
    doc.SonarIOCtrlChanged();
    QVERIFY(figure());

    doc.m_ControlParam.nScanRadius = 880;
    doc.SonarIOCtrlChanged();
    QCOMPARE(doc.GetCurShowFrame()->nScanRadius, 880);
    QCOMPARE(doc.GetCurShowFrame()->WaveBeamCount(), 400);
    QVERIFY(!figure());

    // The turn begun at 660 is dropped; a turn completed at 880 but not
    // yet taken for showing when the range moves again.
    QVERIFY(!feedPipeTurn(880));
    QVERIFY(feedPipeTurn(880));
    doc.m_ControlParam.nScanRadius = 660;
    doc.SonarIOCtrlChanged();
    QCOMPARE(doc.GetCurShowFrame()->nScanRadius, 660);
    QVERIFY(!figure());
    QVERIFY(!feedPipeTurn(660));
    QVERIFY(!figure());
    QVERIFY(feedPipeTurn(660));
    QVERIFY(figure());
}

// Beams taken before the range changed and after it never make one frame:
// that turn is neither shown nor recorded, and the next whole one is.
void TestDocument::turnAcrossRangeChangeIsDropped()
{
    CSonarModelDoc doc;
    QTemporaryDir dir;
    QVERIFY(TurnFeeder::RecordInto(doc, dir.filePath("recording.snr")));
    QVERIFY(CompleteTurnAt(doc, 3000));
    QCOMPARE(doc.SonarFrameCount(), 1);
    Beam beam;

    for (int beforeChange : {1, 7, 19}) {
        for (int i = 1; i < 20; ++i) {
            if (i == beforeChange) {
                doc.m_ControlParam.nScanRadius = doc.m_ControlParam.nScanRadius == 3000 ? 4600 : 3000;
                doc.SonarIOCtrlChanged();
            }
            beam.index = i;
            QVERIFY(!doc.SonarStateChanged(BeamPacket(beam)));
        }
        beam.index = 0;
        QVERIFY2(!doc.SonarStateChanged(BeamPacket(beam)), qPrintable(QString::number(beforeChange)));
        QCOMPARE(doc.SonarFrameCount(), 1);
        QCOMPARE(doc.m_SonarFrame.WaveBeamCount(), 1);
    }
    // The change came with the packet that would have completed the turn.
    QCOMPARE(doc.m_ControlParam.nScanRadius, 4600);
    FeedTurn(doc, beam, 20);
    doc.m_ControlParam.nScanRadius = 3000;
    doc.SonarIOCtrlChanged();
    beam.index = 0;
    QVERIFY(!doc.SonarStateChanged(BeamPacket(beam)));
    QCOMPARE(doc.SonarFrameCount(), 1);

    FeedTurn(doc, beam, 20);
    beam.index = 0;
    QVERIFY(doc.SonarStateChanged(BeamPacket(beam)));
    QCOMPARE(doc.SonarFrameCount(), 2);
    CSonarFrame recorded;
    QVERIFY(doc.CopySonarFrame(1, recorded));
    QCOMPARE(recorded.nScanRadius, 3000);
    // The 0 that ended the dropped turn, then 0 .. 19.
    QCOMPARE(recorded.WaveBeamCount(), 21);
    doc.EndRecording();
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

// The head streams turns of 360 beams at 1500 m/s; recording writes every
// turn through the link thread into the list and the file before the link
// reports it.
void TestDocument::liveTurnsAreRecorded()
{
    FakeSonarHead head;
    FakeTurn turn;
    turn.nBeamsPerTurn = 360;
    turn.nSamples = 500;
    turn.nBeamsPerSecond = 3600;
    head.SetTurn(turn);
    QVERIFY(head.Listen());

    CSonarModelDoc doc;
    PointAt(doc.m_SonarCtrl, CSonarCtrl::SonarLink, head.Port());
    doc.m_ControlParam.nSonicVelocity = 1500;
    doc.m_ControlParam.SetScanRadiusLevel(7);
    doc.m_SysConfigParam.nStepDistanceToRecord = 0;
    doc.m_VideoParam.nCurVideoState = 3;
    doc.m_VideoParam.nCurSampleState = 2;
    QTemporaryDir dir;
    const QString path = dir.filePath("recording.snr");
    doc.m_FileSNR.m_ProjectParam = doc.m_ProjectParam;
    doc.m_FileSNR.m_PipelineParam = doc.m_PipelineParam;
    QVERIFY(doc.m_FileSNR.CreateNewFile(path));
    QVERIFY(doc.m_FileSNR.CreateTable());
    doc.SonarIOCtrlChanged();

    // Counted on the link thread as it emits: the frame must already be listed.
    std::atomic<int> reported{0};
    std::atomic<bool> listedFirst{true};
    connect(&doc.m_SonarCtrl, &CSonarCtrl::StateChanged, &doc.m_SonarCtrl, [&] {
        const int n = ++reported;
        if (doc.SonarFrameCount() != n)
            listedFirst = false;
    }, Qt::DirectConnection);
    doc.m_SonarCtrl.TStart();
    QTRY_VERIFY_WITH_TIMEOUT(doc.SonarFrameCount() >= 4, 20000);
    StopLink(doc.m_SonarCtrl);
    QVERIFY(doc.m_FileSNR.CloseFile());

    const int frames = doc.SonarFrameCount();
    QCOMPARE(reported.load(), frames);
    QVERIFY(listedFirst);
    QCOMPARE(doc.m_FileSNR.GetFailedFrameCount(), 0);
    CFileSNR reader;
    QVERIFY(reader.OpenFile(path));
    CSonarVideo loaded;
    QVERIFY(reader.LoadSonarVideoData(&loaded));
    reader.CloseFile();
    QCOMPARE(loaded.SonarFrameCount(), frames);
    // The link may join mid-turn, so the first frame can be short.
    auto wholeTurn = [](const CSonarFrame &f) {
        if (f.WaveBeamCount() != 360)
            return false;
        for (int b = 0; b < 360; ++b) {
            if (f.WaveBeam(b)->nWaveBeamIndex != b || f.WaveBeam(b)->SampleCount() != 466)
                return false;
        }
        return true;
    };
    for (int i = 1; i < frames; ++i) {
        CSonarFrame listed;
        QVERIFY(doc.CopySonarFrame(i, listed));
        QVERIFY2(wholeTurn(listed), qPrintable(QString("listed frame %1").arg(i)));
        QVERIFY2(wholeTurn(*loaded.SonarFrame(i)), qPrintable(QString("stored frame %1").arg(i)));
    }
    // Each frame went to the file with its wall contour: the one loading
    // finds in the stored beams, as it did for recordings made without one.
    for (int i = 0; i < frames; ++i) {
        CSonarFrame listed;
        QVERIFY(doc.CopySonarFrame(i, listed));
        CSonarFrame found;
        found.Copy(loaded.SonarFrame(i));
        found.CalcWallContour();
        const QVector<int> &stored = loaded.SonarFrame(i)->m_wallContourParam.vecWallContour;
        QCOMPARE(stored.size(), loaded.SonarFrame(i)->WaveBeamCount());
        QCOMPARE(stored, found.m_wallContourParam.vecWallContour);
        QCOMPARE(listed.m_wallContourParam.vecWallContour, stored);
    }
}

// The live image as the operator watches it: the head in the fake's 600 mm
// bore with 150 mm of sediment, the 管段直径 entered, the image at 330mm.
// Each live frame carries its wall contour and the diameter entered, and
// measures the sediment the image shows; a diameter entered while the head
// scans reaches the next frames.
void TestDocument::liveFramesMeasureSediment()
{
    FakeSonarHead head;
    QVERIFY(ScanBore600(head, 400, 8000));

    CSonarModelDoc doc;
    PointAt(doc.m_SonarCtrl, CSonarCtrl::SonarLink, head.Port());
    QCOMPARE(doc.m_PipelineParam.nPipeDiameter, 600);
    doc.m_ControlParam.SetScanRadiusLevel(2);
    doc.SetVideoState(3);
    doc.SetSampleState(1);
    doc.SonarIOCtrlChanged();
    std::atomic<int> turns{0};
    connect(&doc.m_SonarCtrl, &CSonarCtrl::StateChanged, &doc.m_SonarCtrl, [&] { ++turns; },
            Qt::DirectConnection);
    doc.m_SonarCtrl.TStart();
    QTRY_COMPARE_WITH_TIMEOUT(head.ScanRadius(), 660, 10000);
    // The turn under way when the head took the range is over.
    const int scannedBefore = turns;
    QTRY_VERIFY_WITH_TIMEOUT(turns >= scannedBefore + 2, 10000);

    CSonarFrame live;
    live.Copy(doc.GetCurShowFrame());
    QCOMPARE(live.WaveBeamCount(), 400);
    QCOMPARE(live.nPipeDiameter, 600);
    CSonarFrame found;
    found.Copy(&live);
    found.CalcWallContour();
    QCOMPARE(live.m_wallContourParam.vecWallContour, found.m_wallContourParam.vecWallContour);
    // Measured as the image measures a frame it takes.
    live.CalcCirle(true);
    live.CalcWallMud(true, true);
    const WallContourParam &wall = live.m_wallContourParam;
    QVERIFY2(qAbs(wall.nMudDepth - 150) <= 9 && qAbs(wall.nMudWidth - 520) <= 26,
             qPrintable(QString("%1 mm deep, %2 mm wide").arg(wall.nMudDepth).arg(wall.nMudWidth)));

    doc.m_PipelineParam.nPipeDiameter = 1000;
    QTRY_VERIFY_WITH_TIMEOUT(doc.GetCurShowFrame()->nPipeDiameter == 1000, 10000);
    StopLink(doc.m_SonarCtrl);
}

// The operator changes the range now and again while recording, at no
// particular point of a turn. Every frame, in the list and in the file, is
// a whole turn whose every beam holds what the head sends at the frame's
// own range; and each range chosen long enough is recorded.
void TestDocument::recordingAcrossRangeChanges()
{
    FakeSonarHead head;
    QVERIFY(ScanBore600(head, 200, 2000));

    CSonarModelDoc doc;
    PointAt(doc.m_SonarCtrl, CSonarCtrl::SonarLink, head.Port());
    // The station takes a range as held once the head has had it for a few
    // of the link's cycles, as a head takes a new range within one. The
    // fake head answers on the test's own thread, which the recording's
    // work can hold up for longer than a quick cycle in a sanitizer build:
    // the link keeps a cycle nearer the product's here.
    SonarCtrlTimings timings = ShortTimings();
    timings.nCycleMs = 250;
    doc.m_SonarCtrl.SetTimings(timings);
    QTemporaryDir dir;
    const QString path = dir.filePath("recording.snr");
    QVERIFY(TurnFeeder::RecordInto(doc, path));
    doc.m_ControlParam.SetScanRadiusLevel(1);
    doc.SonarIOCtrlChanged();
    doc.m_SonarCtrl.TStart();
    QTRY_VERIFY_WITH_TIMEOUT(doc.SonarFrameCount() >= 2, 20000);

    // Waits of a few turns and of less than one, so that changes fall
    // anywhere in a turn, and some ranges are left before a whole turn.
    const int levels[] = {2, 3, 1, 2, 3, 2, 1, 3};
    const int waitsMs[] = {730, 1270, 45, 880, 160, 1010, 590, 0};
    QSet<int> rangesRecorded;
    for (size_t k = 0; k < sizeof(levels) / sizeof(levels[0]); ++k) {
        doc.m_ControlParam.SetScanRadiusLevel(levels[k]);
        doc.SonarIOCtrlChanged();
        QTest::qWait(waitsMs[k]);
    }
    const int lastRange = doc.m_ControlParam.nScanRadius;
    auto lastRangeRecorded = [&] {
        CSonarFrame last;
        return doc.CopySonarFrame(doc.SonarFrameCount() - 1, last) && last.nScanRadius == lastRange;
    };
    QTRY_VERIFY_WITH_TIMEOUT(lastRangeRecorded(), 20000);
    StopLink(doc.m_SonarCtrl);
    doc.EndRecording();

    CFileSNR reader;
    QVERIFY(reader.OpenFile(path));
    CSonarVideo loaded;
    QVERIFY(reader.LoadSonarVideoData(&loaded));
    reader.CloseFile();
    QVERIFY(loaded.SonarFrameCount() >= 6);
    const int kept = 500 * 1400 / 1500;
    for (int i = 0; i < loaded.SonarFrameCount(); ++i) {
        const CSonarFrame *frame = loaded.SonarFrame(i);
        const QString where = QString("frame %1 at %2 mm").arg(i + 1).arg(frame->nScanRadius);
        QVERIFY2(frame->WaveBeamCount() == 200, qPrintable(where));
        for (int b = 0; b < 200; ++b) {
            CSonarWaveBeam *beam = frame->WaveBeam(b);
            const QByteArray sent = head.Pipe().Samples(b, 200, 500, frame->nScanRadius, 0.0);
            QVERIFY2(beam->nWaveBeamIndex == b && beam->SampleCount() == kept, qPrintable(where));
            bool same = true;
            for (int k = 0; k < kept && same; ++k)
                same = beam->GetValue(k) == qint16(quint8(sent.at(k)));
            QVERIFY2(same, qPrintable(where + QString(", beam %1 taken at another range").arg(b)));
        }
        rangesRecorded.insert(frame->nScanRadius);
    }
    QCOMPARE(rangesRecorded, QSet<int>({440, 660, 880}));
}

void TestDocument::oldHeadCapReachesTheHead_data()
{
    QTest::addColumn<int>("headVersion");
    QTest::addColumn<int>("commanded");
    QTest::newRow("210511 capped") << 210511 << 6100;
    QTest::newRow("210512 full range") << 210512 << 9000;
}

void TestDocument::oldHeadCapReachesTheHead()
{
    QFETCH(int, headVersion);
    QFETCH(int, commanded);
    FakeSonarHead head;
    FakeTurn turn;
    turn.nHeadVersion = headVersion;
    head.SetTurn(turn);
    QVERIFY(head.Listen());
    CSonarModelDoc doc;
    PointAt(doc.m_SonarCtrl, CSonarCtrl::SonarLink, head.Port());
    doc.m_ControlParam.SetScanRadiusLevel(10);
    doc.m_ControlParam.nPulseWidth = 6;
    doc.m_ControlParam.nSignalGain = 200;
    doc.m_VideoParam.nCurSampleState = 1;
    doc.m_SonarCtrl.TStart();
    QTRY_COMPARE(doc.HardVersion(), QString::number(headVersion));
    doc.SonarIOCtrlChanged();

    QByteArray expected(17, '\0');
    expected[0] = 'S';
    expected[1] = 17;
    expected[8] = 1;
    SonarWire::WriteI32(expected.data() + 9, commanded);
    expected[13] = 6;
    expected[14] = char(200);
    expected[16] = 'E';
    QTRY_COMPARE(head.LastCommand(), expected);
    head.ClearLog();
    QTRY_VERIFY(head.CommandCount() >= 3);
    for (const QByteArray &command : head.Commands())
        QCOMPARE(command, expected);

    doc.m_VideoParam.nCurSampleState = 0;
    doc.SonarIOCtrlChanged();
    expected[8] = 0;
    QTRY_COMPARE(head.LastCommand(), expected);
    StopLink(doc.m_SonarCtrl);
}

// The player's road: the winch link signals, the GUI thread converts.
void TestDocument::winchOverTheWire()
{
    FakeWinch winch;
    winch.SetCounter(250000.0f);
    winch.SetPosition(30.58, 114.3);
    QVERIFY(winch.Listen());
    CSonarModelDoc doc;
    PointAt(doc.m_WinchCtrl, CSonarCtrl::WinchLink, winch.Port());
    doc.m_SysConfigParam.fDistanceCorrectionFactor = 1.0f;
    doc.m_SysConfigParam.fSetStartDistance = 2.5f;
    QMap<float, QList<bool>> changedAt;  // by metres of cable
    // Goes before the document does, taking any signal still queued with it.
    QObject player;
    connect(&doc.m_WinchCtrl, &CSonarCtrl::StateChanged, &player, [&] {
        const bool changed = doc.WinchStateChanged();
        changedAt[doc.m_ControlParam.fCableDistance].append(changed);
    });
    doc.m_WinchCtrl.TStart();

    QTRY_COMPARE(doc.m_ControlParam.fDistance, 12.5f);
    QCOMPARE(doc.m_VideoParam.fDistance, 12.5f);
    QCOMPARE(changedAt.value(10.0f).first(), true);
    QCOMPARE(doc.m_PipelineParam.startWell.fLatitude, 30.58);
    QCOMPARE(doc.m_PipelineParam.startWell.fLongitude, 114.3);

    const float nearly = 250125.0f / 25000.0f;  // 12.505 m
    winch.SetCounter(250125.0f);
    QTRY_VERIFY(changedAt.value(nearly).size() >= 3);
    QVERIFY(!changedAt.value(nearly).contains(true));
    QCOMPARE(doc.m_VideoParam.fDistance, 12.5f);

    const float moved = 250500.0f / 25000.0f;  // 12.52 m
    winch.SetCounter(250500.0f);
    QTRY_VERIFY(!changedAt.value(moved).isEmpty());
    QCOMPARE(changedAt.value(moved).first(), true);
    QVERIFY(qAbs(doc.m_VideoParam.fDistance - 12.52f) < 1e-5f);
    StopLink(doc.m_WinchCtrl);
}

// Quitting while acquiring: the links are still calling into the document
// when it goes, and must be stopped before any of its members is.
void TestDocument::destroyedWhileLinksRun()
{
    FakeSonarHead head;
    FakeTurn turn;
    turn.nBeamsPerTurn = 180;
    turn.nBeamsPerSecond = 3600;
    head.SetTurn(turn);
    QVERIFY(head.Listen());
    FakeWinch winch;
    QVERIFY(winch.Listen());
    auto doc = std::make_unique<CSonarModelDoc>();
    PointAt(doc->m_SonarCtrl, CSonarCtrl::SonarLink, head.Port());
    PointAt(doc->m_WinchCtrl, CSonarCtrl::WinchLink, winch.Port());
    doc->m_SysConfigParam.nStepDistanceToRecord = 0;
    doc->m_VideoParam.nCurVideoState = 3;
    doc->m_VideoParam.nCurSampleState = 2;
    doc->SonarIOCtrlChanged();
    doc->m_SonarCtrl.TStart();
    doc->m_WinchCtrl.TStart();
    QTRY_VERIFY(doc->SonarFrameCount() >= 2);
    doc.reset();
    QVERIFY(head.BeamsSent() > 0);
}

// Frame assembly and the winch run on threads of their own while this
// thread reads what the GUI reads. No signals: what ThreadSanitizer checks
// here is the document's own hand-over.
void TestDocument::threadedHandOver()
{
    const int beamsPerTurn = 360;
    const int turns = 30;
    const int winchUpdates = 3000;
    CSonarModelDoc doc;
    doc.m_SysConfigParam.nStepDistanceToRecord = 0;
    doc.m_SysConfigParam.fDistanceCorrectionFactor = 1.0f;
    doc.m_VideoParam.nCurVideoState = 3;
    doc.m_VideoParam.nCurSampleState = 2;
    doc.SonarIOCtrlChanged();
    QTemporaryDir dir;
    QVERIFY(doc.m_FileSNR.CreateNewFile(dir.filePath("threads.snr")));
    QVERIFY(doc.m_FileSNR.CreateTable());

    const QVector<SonarBeamPacket> packets = TurnPackets(beamsPerTurn, 200);
    std::atomic<bool> sonarDone{false};
    std::atomic<int> completed{0};
    std::thread sonar([&] {
        TurnFeeder::Feed(doc, packets, turns, &completed);
        sonarDone = true;
    });
    std::thread winch([&] {
        for (int k = 1; k <= winchUpdates; ++k)
            doc.WinchStateChanged(WinchPacket(250.0f * k));  // 1 cm per update
    });

    bool liveWhole = true;
    bool listedWhole = true;
    bool distanceRose = true;
    float lastDistance = 0;
    int reads = 0;
    while (!sonarDone) {
        if (CSonarFrame *live = doc.GetCurShowFrame()) {
            const int n = live->WaveBeamCount();
            liveWhole = liveWhole && (n == 0 || (n == beamsPerTurn && live->WaveBeam(n - 1)->SampleCount() == 186));
        }
        const int count = doc.SonarFrameCount();
        CSonarFrame last;
        if (count > 0)
            listedWhole = listedWhole && doc.CopySonarFrame(count - 1, last) && last.WaveBeamCount() == beamsPerTurn;
        {
            auto lock = doc.LockSonarVideo();
            for (int i = 0; i < doc.m_SonarVideo.SonarFrameCount(); ++i)
                listedWhole = listedWhole && doc.m_SonarVideo.SonarFrame(i)->WaveBeamCount() == beamsPerTurn;
        }
        const float distance = doc.GetCurDistance();
        distanceRose = distanceRose && distance >= lastDistance;
        lastDistance = distance;
        ++reads;
    }
    sonar.join();
    winch.join();
    doc.m_FileSNR.CloseFile();

    QVERIFY(reads > 0);
    QVERIFY(liveWhole);
    QVERIFY(listedWhole);
    QVERIFY(distanceRose);
    QCOMPARE(completed.load(), turns);
    QCOMPARE(doc.SonarFrameCount(), turns);
    QCOMPARE(doc.GetCurShowFrame()->WaveBeamCount(), beamsPerTurn);
    QVERIFY(qAbs(doc.GetCurDistance() - winchUpdates * 0.01f) < 1e-3f);
    QCOMPARE(doc.m_FileSNR.GetFailedFrameCount(), 0);
}

// The operator stops recordings while the head goes on scanning: once the
// stop returns, no turn goes into the closed file or the released list, so
// every recording holds frames 1, 2, ... and nothing of the one before.
void TestDocument::recordingEndsBetweenTurns()
{
    const int beamsPerTurn = 180;
    const int recordings = 40;
    CSonarModelDoc doc;
    doc.m_SysConfigParam.nStepDistanceToRecord = 0;
    doc.SetVideoState(3);
    doc.SetSampleState(1);
    const QVector<SonarBeamPacket> packets = TurnPackets(beamsPerTurn, 20);
    std::atomic<bool> stop{false};
    std::thread sonar([&] {
        while (!stop) {
            for (const SonarBeamPacket &packet : packets)
                doc.SonarStateChanged(packet);
        }
    });

    QTemporaryDir dir;
    QStringList late;
    for (int r = 0; r < recordings; ++r) {
        const QString path = dir.filePath(QString("r%1.snr").arg(r));
        QVERIFY(doc.m_FileSNR.CreateNewFile(path));
        QVERIFY(doc.m_FileSNR.CreateTable());
        doc.BeginRecording();
        QTRY_VERIFY(doc.SonarFrameCount() >= 1 + r % 3);
        doc.EndRecording();
        const int left = doc.SonarFrameCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (left != 0 || doc.SonarFrameCount() != 0)
            late << QString("recording %1 left %2 frames in the list").arg(r).arg(doc.SonarFrameCount());
        CFileSNR reader;
        CSonarFrame first;
        QVERIFY(reader.OpenFile(path));
        if (!reader.LoadSonarFrame(1, &first))
            late << QString("recording %1 has no frame 1").arg(r);
        reader.CloseFile();
    }
    stop = true;
    sonar.join();
    QVERIFY2(late.isEmpty(), qPrintable(late.join("; ")));
    QCOMPARE(doc.m_FileSNR.GetFailedFrameCount(), 0);
}

// A window that writes a record straight into the document and forgets to
// publish: the next live frame the GUI takes publishes for it.
void TestDocument::editedSettingsReachAssembly()
{
    CSonarModelDoc doc;
    doc.m_SysConfigParam.nStepDistanceToRecord = 0;
    doc.SetVideoState(3);
    doc.BeginRecording();
    const QVector<SonarBeamPacket> packets = TurnPackets(20, 500);
    auto turn = [&doc, &packets] {
        for (const SonarBeamPacket &packet : packets)
            doc.SonarStateChanged(packet);
    };
    turn();
    turn();
    QCOMPARE(doc.SonarFrameCount(), 1);

    doc.m_SysConfigParam.nStepDistanceToRecord = 1000;  // the probe stands still
    doc.GetCurShowFrame();
    turn();
    QCOMPARE(doc.SonarFrameCount(), 1);
    doc.EndRecording();
}

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
