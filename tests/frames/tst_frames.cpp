#include "RecordXmlText.h"
#include "BeamEcho.h"
#include "CSonarAlgorithm.h"
#include "CompactBeamJson.h"
#include "CSonarFrame.h"
#include "CSonarVideo.h"
#include "CSonarWaveBeam.h"
#include "ShortNumberBlocks.h"
#include "SonarControlParam.h"
#include "SewerRowSurvey.h"
#include "SewerRows.h"
#include "SewerSurvey.h"
#include "SewerVerdict.h"
#include "SonarDefectParam.h"
#include "SyntheticFrame.h"
#include "TranslationFile.h"
#include "WallContourParam.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

class TestFrames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defectDefaults();
    void setDefectName_data();
    void setDefectName();
    void defectRemarkSurvivesSameCode();
    void defectFromIndex_data();
    void defectFromIndex();
    void defectNameTexts_data();
    void defectNameTexts();
    void defectGradeCounts_data();
    void defectGradeCounts();
    void defectOwnTexts();
    void defectVocabularyStaysTheStations();
    void defectXmlRoundTrip();
    void defectXmlWrongRoot();
    void defectJson();

    void contourText_data();
    void contourText();
    void contourRoundTrip();
    void contourXmlReadAsTheParserReadsIt_data();
    void contourXmlReadAsTheParserReadsIt();
    void contourMissingCentreCoordinate();
    void contourWrongRoot();

    void beamReCalc_data();
    void beamReCalc();
    void beamGetValueBounds();
    void beamCopy();
    void beamJsonRoundTrip();
    void beamFromJsonMalformed_data();
    void beamFromJsonMalformed();
    void beamTextNotReadWhole_data();
    void beamTextNotReadWhole();

    void sonarPosRoundTrip_data();
    void sonarPosRoundTrip();
    void sonarPosOnBeamBoundary_data();
    void sonarPosOnBeamBoundary();
    void threePointCircle();
    void wallFitTooFewBeams();
    void mudTooFewBeams();
    void mudSurfaceAboveCentre_data();
    void mudSurfaceAboveCentre();
    void mudFloorBelowDebris();
    void mudFloorFromSeveralBeams_data();
    void mudFloorFromSeveralBeams();
    void mudAboutTheOperatorsCentre_data();
    void mudAboutTheOperatorsCentre();
    void noFigureWithoutWall_data();
    void noFigureWithoutWall();
    void echoAtContourPoint_data();
    void echoAtContourPoint();
    void floorNotHeardUnderTheCentre();
    void fittedBoreOffTheEntered();
    void ovalBothWays_data();
    void ovalBothWays();

    void frameDefaults();
    void frameCopy();
    void frameBeamAccess();
    void frameContourEdits();
    void frameXmlRoundTrip();
    void frameXmlReadAsTheParserReadsIt_data();
    void frameXmlReadAsTheParserReadsIt();
    void frameBeamJsonRoundTrip();
    void frameBeamJsonMalformed_data();
    void frameBeamJsonMalformed();
    void frameUploadJson();
    void frameUploadTextAsTheDocumentWritesIt_data();
    void frameUploadTextAsTheDocumentWritesIt();
    void compactReaderAgrees_data();
    void compactReaderAgrees();
    void sampleBlocksStayInTheirRoom_data();
    void sampleBlocksStayInTheirRoom();

    void pipeFit_data();
    void pipeFit();
    void sediment_data();
    void sediment();
    void sedimentPastOpenings_data();
    void sedimentPastOpenings();
    // Before the contour table, whose thousands of the measure's debug
    // lines use up the log's allowance, so its summary lines show.
    void sedimentRows_data();
    void sedimentRows();
    void sedimentSurvey_data();
    void sedimentSurvey();
    void degenerateFrames_data();
    void degenerateFrames();
    void assembleReleaseCycles();

    void videoDistances_data();
    void videoDistances();
    void videoInsertOwnership();
    void videoContourOperations();
};

namespace {
const QString kNormalRemark = QStringLiteral("正常：未发现缺陷，管道状态良好。");

using RecordXmlText::childNames;
using RecordXmlText::parse;

// Member names in the order a JSON text lists them.
QStringList jsonKeysInTextOrder(const QString &text)
{
    QStringList keys;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    QMap<int, QString> byPosition;
    for (const QString &key : object.keys())
        byPosition.insert(text.indexOf(QLatin1Char('"') + key + QLatin1String("\":")), key);
    return byPosition.values();
}

std::unique_ptr<CSonarWaveBeam> makeBeam(const QVector<qint16> &samples)
{
    return std::make_unique<CSonarWaveBeam>(samples.size(), samples.constData());
}

QVector<qint16> samplesOf(const CSonarWaveBeam &beam)
{
    QVector<qint16> out;
    for (int i = 0; i < beam.SampleCount(); ++i)
        out << beam.GetValue(i);
    return out;
}

// Beam distance on the circle of n beams.
double beamDistance(double a, double b, int n)
{
    const double d = std::fabs(a - b);
    return std::min(d, n - d);
}
} // namespace

// ---------------------------------------------------------------- defect

// The sample blocks are read every way this processor has, and only
// those: the log says which were left out, so a green run is not taken
// for one that tried them.
void TestFrames::initTestCase()
{
    if (!ShortNumberBlocks::Has(ShortNumberBlocks::Shuffles))
        qInfo("this processor cannot read sample blocks with byte shuffles (AVX2): not tested here");
    if (!ShortNumberBlocks::Has(ShortNumberBlocks::Permutes))
        qInfo("this processor cannot read sample blocks with byte permutes (AVX-512 VBMI2): not tested here");
}

void TestFrames::defectDefaults()
{
    SonarDefectParam defect;
    QCOMPARE(defect.DefectName, -1);
    QCOMPARE(defect.DefectProperty, 0);
    QVERIFY(defect.bNormal());
    QCOMPARE(defect.strRemark, kNormalRemark);
    QCOMPARE(defect.DefectNameList(),
             QStringList({"（CJ）沉积", "（JG）结垢", "（FS）腐蚀", "（AJ）支管暗接", "（BX）变形", "（PL）破裂"}));
    QCOMPARE(defect.DefectDecriptionList().size(), 7);
    QCOMPARE(defect.DefectDecriptionList().first(), kNormalRemark);
    defect.SetDefault();
    QCOMPARE(defect.DefectNameList().size(), 6);
    QCOMPARE(defect.DefectDecriptionList().size(), 7);
    QCOMPARE(defect.strListDefectName.size(), 16);
}

void TestFrames::setDefectName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("remark");
    QTest::newRow("0 structural") << 0 << 0 << "破裂：管道的外部压力超过自身的承受力致使管子发生破裂。";
    QTest::newRow("9 structural") << 9 << 0 << "渗漏：管外的水流入管道。";
    QTest::newRow("10 functional") << 10 << 1 << "沉积：杂质在管道底部沉淀淤积。";
    QTest::newRow("12 functional") << 12 << 1 << "障碍物：管道内影响过流的阻挡物。";
    QTest::newRow("15 functional") << 15 << 1
                                   << "浮渣：管道内水面上的漂浮物（该缺陷需记入检测记录表，不参与计算）。";
    QTest::newRow("unknown code") << 40 << 1 << kNormalRemark;
}

void TestFrames::setDefectName()
{
    QFETCH(int, code);
    SonarDefectParam defect;
    defect.SetDefectName(code);
    QCOMPARE(defect.DefectName, code);
    QTEST(defect.DefectProperty, "property");
    QTEST(defect.strRemark, "remark");
    QVERIFY(!defect.bNormal());
}

void TestFrames::defectRemarkSurvivesSameCode()
{
    SonarDefectParam defect;
    defect.SetDefectName(12);
    defect.strRemark = QStringLiteral("井口下游三米");
    defect.SetDefectName(12);
    QCOMPARE(defect.strRemark, QStringLiteral("井口下游三米"));
    defect.SetDefectName(11);
    QCOMPARE(defect.strRemark, QStringLiteral("结垢：管道内壁上的附着物。"));
}

void TestFrames::defectFromIndex_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::newRow("first offered") << -1 << 0 << 10;
    QTest::newRow("last offered") << -1 << 5 << 0;
    QTest::newRow("beyond the offered codes") << 3 << 6 << 3;
    QTest::newRow("normal") << 3 << -1 << -1;
}

void TestFrames::defectFromIndex()
{
    QFETCH(int, start);
    QFETCH(int, index);
    SonarDefectParam defect;
    defect.SetDefectName(start);
    defect.SetDefectNameFromIndex(index);
    QTEST(defect.DefectName, "code");
    QCOMPARE(defect.indexFromName(10), 0);
    QCOMPARE(defect.indexFromName(0), 5);
    QCOMPARE(defect.indexFromName(3), -1);
}

void TestFrames::defectNameTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("normal") << -1 << "正常" << kNormalRemark;
    QTest::newRow("3") << 3 << "（CK）错口" << "错口：同一接口的两个管口产生横向偏差，未处于管道的正确位置。";
    QTest::newRow("13") << 13 << "（CQ）残墙、坝根"
                        << "残墙、坝根：管道闭水试验时砌筑的临时砖墙封堵，试验后未拆除或拆除不彻底的遗留物。";
    QTest::newRow("16") << 16 << "NULL" << kNormalRemark;
    QTest::newRow("-5") << -5 << "NULL" << kNormalRemark;
    QTest::newRow("99") << 99 << "NULL" << kNormalRemark;
}

void TestFrames::defectNameTexts()
{
    QFETCH(int, code);
    SonarDefectParam defect;
    QTEST(defect.strDefectName(code), "name");
    QTEST(SonarDefectParam::strDefectDecription(code), "description");
}

// The vocabulary is what recordings store, uploads send and reports print:
// with a translation installed, records made on any thread keep the
// station's own words, and only what a window shows is translated.
void TestFrames::defectVocabularyStaysTheStations()
{
    const QString normal = QString::fromUtf8("正常：未发现缺陷，管道状态良好。");
    const QString cracked = QString::fromUtf8("（PL）破裂");
    const QString sediment = QString::fromUtf8("沉积：杂质在管道底部沉淀淤积。");
    QTemporaryDir dir;
    const QString qm = TranslationFile::Make(
        QDir(dir.path()), {{normal, "Normal: no defect found."},
                           {cracked, "(PL) Cracked"},
                           {sediment, "Sediment: solids settled."},
                           {QString::fromUtf8("%1级:%2"), "Grade %1: %2"},
                           {QString::fromUtf8("轻度错口"), "Slight joint displacement"}});
    QVERIFY(!qm.isEmpty());

    QTranslator translator;
    QVERIFY(translator.load(qm));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    SonarDefectParam judged;
    judged.SetDefectName(10);
    QStringList onAnotherThread;
    std::thread([&] { onAnotherThread = SonarDefectParam().strListDefectName; }).join();
    const QString shownNormal = SonarDefectParam::Shown(SonarDefectParam().strRemark);
    const QString shownName = SonarDefectParam::Shown(SonarDefectParam().strDefectName(0));
    const QString shownEdited = SonarDefectParam::Shown(QString::fromUtf8("管底淤积约三成"));
    const QStringList shownGrades = SonarDefectParam::ShownDefectLevels(3);
    const QStringList storedGrades = SonarDefectParam::strDefectLevelFromName(3);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(SonarDefectParam().strRemark, normal);
    QCOMPARE(onAnotherThread.first(), cracked);
    QCOMPARE(onAnotherThread.size(), 16);
    QCOMPARE(judged.strRemark, sediment);
    QVERIFY(judged.toXMLString().contains(sediment));
    QVERIFY(judged.toJson(QStringLiteral("u")).contains(sediment));
    QCOMPARE(storedGrades.first(), QString::fromUtf8("1级:轻度错口"));

    QCOMPARE(shownNormal, QString("Normal: no defect found."));
    QCOMPARE(shownName, QString("(PL) Cracked"));
    QCOMPARE(shownEdited, QString::fromUtf8("管底淤积约三成"));
    QCOMPARE(shownGrades.first(), QString("Grade 1: Slight joint displacement"));
    QCOMPARE(shownGrades.size(), storedGrades.size());
    // Without a translation the shown words are the stored ones.
    QCOMPARE(SonarDefectParam::ShownDefectLevels(3), storedGrades);
    QCOMPARE(SonarDefectParam::Shown(normal), normal);
}

void TestFrames::defectGradeCounts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("grades");
    const int counts[] = {4, 4, 3, 4, 4, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 3};
    for (int code = 0; code < 16; ++code)
        QTest::addRow("code %d", code) << code << counts[code];
    QTest::newRow("normal") << -1 << 0;
    QTest::newRow("16") << 16 << 0;
}

void TestFrames::defectGradeCounts()
{
    QFETCH(int, code);
    QFETCH(int, grades);
    const QStringList levels = SonarDefectParam::strDefectLevelFromName(code);
    QCOMPARE(levels.size(), grades);
    for (int g = 0; g < levels.size(); ++g) {
        const QString prefix = QString::number(g + 1) + QStringLiteral("级:");
        QVERIFY2(levels.at(g).startsWith(prefix), qPrintable(levels.at(g)));
        QVERIFY(levels.at(g).size() > prefix.size());
    }
}

void TestFrames::defectOwnTexts()
{
    // Grade texts run straight after the prefix, as the operator reads them.
    QCOMPARE(SonarDefectParam::strDefectLevelFromName(2).first(),
             QStringLiteral("1级:轻度腐蚀—表面轻微剥落，管壁出现凹凸面"));
    QCOMPARE(SonarDefectParam::strDefectLevelFromName(3).first(), QStringLiteral("1级:轻度错口"));
    QCOMPARE(SonarDefectParam::strDefectLevelFromName(1).first(), QStringLiteral("1级:变形不大于管道直径的5％ "));

    const QString rise = SonarDefectParam::strDefectDecription(4);
    QVERIFY(rise.startsWith(QStringLiteral("起伏：")));
    QVERIFY(rise.endsWith(QStringLiteral("。")));
    QVERIFY(rise.size() > 8);
    const QStringList apart = SonarDefectParam::strDefectLevelFromName(5);
    QVERIFY(apart.at(0) != apart.at(1));
}

void TestFrames::defectXmlRoundTrip()
{
    SonarDefectParam defect;
    defect.SetDefectName(7);
    defect.DefectLevel = 2;
    defect.fDistance = 114.305678f;
    defect.fLength = 1.2f;
    defect.nRingStart = 3;
    defect.nRingEnd = 9;
    defect.strRemark = QStringLiteral("支管 <暗接> & 喆");
    defect.m_strOrgImgPath = QStringLiteral("/tmp/W1-3.png");
    defect.m_strDefectImgPath = QStringLiteral("/tmp/W1-3-mark.png");
    QString text = defect.toXMLString();
    QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\" ?>")));

    QDomDocument doc;
    const QDomElement root = parse(doc, text);
    QCOMPARE(root.tagName(), QStringLiteral("DefectParam"));
    QCOMPARE(childNames(root), QStringList({"DefectParam"}));
    QCOMPARE(childNames(root.firstChildElement()),
             QStringList({"DefectName", "DefectProperty", "DefectLevel", "fDistance", "fLength", "nRingStart",
                          "nRingEnd", "strRemark", "m_strOrgImgPath", "m_strDefectImgPath"}));
    QCOMPARE(root.firstChildElement().firstChildElement("fDistance").text(), QStringLiteral("114.306"));

    SonarDefectParam back;
    back.SetDefectName(2);
    QVERIFY(back.fromXMLString(text));
    QCOMPARE(back.DefectName, 7);
    QCOMPARE(back.DefectProperty, 0);
    QCOMPARE(back.DefectLevel, 2);
    QCOMPARE(back.fDistance, 114.306f);
    QCOMPARE(back.fLength, 1.2f);
    QCOMPARE(back.nRingStart, 3);
    QCOMPARE(back.nRingEnd, 9);
    QCOMPARE(back.strRemark, defect.strRemark);
    QCOMPARE(back.m_strOrgImgPath, defect.m_strOrgImgPath);
    QCOMPARE(back.m_strDefectImgPath, defect.m_strDefectImgPath);
    QCOMPARE(back.DefectNameList().size(), 6);
}

void TestFrames::defectXmlWrongRoot()
{
    SonarDefectParam defect;
    defect.SetDefectName(12);
    QString inner = QStringLiteral("<WallContourParam><DefectParam><DefectName>3</DefectName></DefectParam>"
                                   "</WallContourParam>");
    QVERIFY(!defect.fromXMLString(inner));
    QCOMPARE(defect.DefectName, -1);
    QCOMPARE(defect.strRemark, kNormalRemark);
    QString garbage = QStringLiteral("not xml at all");
    QVERIFY(!defect.fromXMLString(garbage));

    QDomDocument doc;
    QDomElement empty = parse(doc, QStringLiteral("<DefectParam/>"));
    QVERIFY(!defect.LoadFromXml(empty));
}

void TestFrames::defectJson()
{
    SonarDefectParam defect;
    defect.SetDefectName(10);
    defect.DefectLevel = 1;
    defect.fDistance = 12.5f;
    defect.fLength = 0.75f;
    defect.nRingStart = 4;
    defect.nRingEnd = 8;
    const QString text = defect.toJson(QStringLiteral("u-1"));
    QCOMPARE(jsonKeysInTextOrder(text), QStringList({"DefectLevel", "DefectName", "fDistance", "fLength",
                                                      "nRingEnd", "nRingStart", "strRemark", "uuid"}));
    QVERIFY(text.contains(QStringLiteral("\n    \"DefectLevel\": 1,")));
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(o.value("DefectName").toDouble(), 10.0);
    QCOMPARE(o.value("DefectLevel").toDouble(), 1.0);
    QCOMPARE(o.value("fDistance").toDouble(), 12.5);
    QCOMPARE(o.value("fLength").toDouble(), 0.75);
    QCOMPARE(o.value("nRingStart").toDouble(), 4.0);
    QCOMPARE(o.value("nRingEnd").toDouble(), 8.0);
    QCOMPARE(o.value("strRemark").toString(), QStringLiteral("沉积：杂质在管道底部沉淀淤积。"));
    QCOMPARE(o.value("uuid").toString(), QStringLiteral("u-1"));
    for (const char *number : {"DefectName", "DefectLevel", "fDistance", "fLength", "nRingStart", "nRingEnd"})
        QVERIFY2(o.value(number).isDouble(), number);
}

// ---------------------------------------------------------- wall contour

void TestFrames::contourText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("contour");
    QTest::newRow("three") << "12,15,18" << QVector<int>({12, 15, 18});
    QTest::newRow("empty part") << "12,,18" << QVector<int>({12, 0, 18});
    QTest::newRow("empty text") << "" << QVector<int>({0});
    QTest::newRow("not a number") << "7,x,-3" << QVector<int>({7, 0, -3});
}

void TestFrames::contourText()
{
    QFETCH(QString, text);
    QString xml = QStringLiteral("<ZEK_WallContourParam><WallContourParam><strVecWallContour>%1"
                                 "</strVecWallContour></WallContourParam></ZEK_WallContourParam>")
                      .arg(text);
    WallContourParam wall;
    wall.vecWallContour = {1, 2, 3, 4, 5};
    QVERIFY(wall.fromXMLString(xml));
    QTEST(wall.vecWallContour, "contour");
}

void TestFrames::contourRoundTrip()
{
    WallContourParam wall;
    QCOMPARE(wall.GetWallCenterIndex(true), QPoint(0, 0));
    wall.vecWallContour = {12, 15, 18};
    wall.nMudIndex = 7;
    wall.nMudWidth = 410;
    wall.nMudDepth = 120;
    wall.nClearWallContourD = 95;
    wall.nWallRadiusIndex = 33;
    wall.ptCenter = QPoint(36, 50);
    wall.ptCenterCustom = QPoint(40, 48);
    QString text = wall.toXMLString();

    QDomDocument doc;
    const QDomElement root = parse(doc, text);
    QCOMPARE(root.tagName(), QStringLiteral("ZEK_WallContourParam"));
    const QDomElement record = root.firstChildElement();
    QCOMPARE(record.tagName(), QStringLiteral("WallContourParam"));
    QCOMPARE(childNames(record),
             QStringList({"nMudIndex", "nMudWidth", "nMudDepth", "nClearWallContourD", "nWallRadiusIndex",
                          "ptCenter_x", "ptCenter_y", "ptCenterCustom_x", "ptCenterCustom_y", "strVecWallContour"}));
    QCOMPARE(record.firstChildElement("strVecWallContour").text(), QStringLiteral("12,15,18"));

    WallContourParam back;
    QVERIFY(back.fromXMLString(text));
    QCOMPARE(back.vecWallContour, wall.vecWallContour);
    QCOMPARE(back.nMudIndex, 7);
    QCOMPARE(back.nMudWidth, 410);
    QCOMPARE(back.nMudDepth, 120);
    QCOMPARE(back.nClearWallContourD, 95);
    QCOMPARE(back.nWallRadiusIndex, 33);
    QCOMPARE(back.GetWallCenterIndex(true), QPoint(36, 50));
    QCOMPARE(back.GetWallCenterIndex(false), QPoint(40, 48));

    WallContourParam none;
    text = none.toXMLString();
    QVERIFY(text.contains(QStringLiteral("<strVecWallContour></strVecWallContour>"))
            || text.contains(QStringLiteral("<strVecWallContour/>")));
    QVERIFY(back.fromXMLString(text));
    QCOMPARE(back.vecWallContour, QVector<int>({0}));
}

void TestFrames::contourXmlReadAsTheParserReadsIt_data()
{
    QTest::addColumn<QString>("text");
    WallContourParam wall;
    wall.vecWallContour = {212, 215, 7, 0, 1999};
    wall.nMudIndex = 7;
    wall.nMudWidth = 410;
    wall.nMudDepth = 120;
    wall.nClearWallContourD = 95;
    wall.nWallRadiusIndex = 33;
    wall.ptCenter = QPoint(-36, 50);
    wall.ptCenterCustom = QPoint(40, 48);
    const QString written = wall.toXMLString();
    RecordXmlText::AddLayoutRows(written, "ZEK_WallContourParam", "WallContourParam", "nMudDepth");
    RecordXmlText::AddValueRows(written, "nMudWidth");
    // A centre coordinate left empty starts from 0 rather than staying.
    RecordXmlText::AddValueRows(written, "ptCenter_y");
    RecordXmlText::AddValueRows(written, "strVecWallContour");
    const auto contour = [&](const QString &points) {
        return RecordXmlText::WithValue(written, "strVecWallContour", points);
    };
    QTest::newRow("empty points") << contour(",12,,18,");
    QTest::newRow("odd numbers") << contour("-0,007,+5,-,x7,7x,2147483647,2147483648,-2147483648,99999999999");
    QTest::newRow("blank in a point") << contour("12, 15,18 ");
    QTest::newRow("digits of another script in a point") << contour(QString::fromUtf8("١٢,15"));
}

// Contour texts as written are read straight off the text; every text must
// give what the XML parser gives.
void TestFrames::contourXmlReadAsTheParserReadsIt()
{
    QFETCH(QString, text);
    const auto start = [](WallContourParam &w) {
        w.vecWallContour = {1, 2, 3};
        w.nMudIndex = 99;
        w.nMudWidth = 98;
        w.nMudDepth = 97;
        w.nClearWallContourD = 96;
        w.nWallRadiusIndex = 95;
        w.ptCenter = QPoint(94, 93);
        w.ptCenterCustom = QPoint(92, 91);
    };
    WallContourParam quick, parsed;
    start(quick);
    start(parsed);
    // Without its declaration line the text is no longer as written.
    QString undeclared = text.mid(text.indexOf('\n') + 1);
    QCOMPARE(quick.fromXMLString(text), parsed.fromXMLString(undeclared));
    QCOMPARE(quick.vecWallContour, parsed.vecWallContour);
    QCOMPARE(quick.nMudIndex, parsed.nMudIndex);
    QCOMPARE(quick.nMudWidth, parsed.nMudWidth);
    QCOMPARE(quick.nMudDepth, parsed.nMudDepth);
    QCOMPARE(quick.nClearWallContourD, parsed.nClearWallContourD);
    QCOMPARE(quick.nWallRadiusIndex, parsed.nWallRadiusIndex);
    QCOMPARE(quick.ptCenter, parsed.ptCenter);
    QCOMPARE(quick.ptCenterCustom, parsed.ptCenterCustom);
}

void TestFrames::contourMissingCentreCoordinate()
{
    WallContourParam wall;
    wall.ptCenterCustom = QPoint(5, 6);
    wall.nMudDepth = 77;
    QString xml = QStringLiteral("<ZEK_WallContourParam><WallContourParam><ptCenterCustom_x>9</ptCenterCustom_x>"
                                 "</WallContourParam></ZEK_WallContourParam>");
    QVERIFY(wall.fromXMLString(xml));
    QCOMPARE(wall.ptCenterCustom, QPoint(9, 0));
    QCOMPARE(wall.nMudDepth, 77);
}

void TestFrames::contourWrongRoot()
{
    WallContourParam wall;
    wall.vecWallContour = {4, 5};
    QString xml = QStringLiteral("<WallContourParam><strVecWallContour>1,2,3</strVecWallContour></WallContourParam>");
    QVERIFY(!wall.fromXMLString(xml));
    QCOMPARE(wall.vecWallContour, QVector<int>({4, 5}));
}

// ------------------------------------------------------------------ beam

void TestFrames::beamReCalc_data()
{
    QTest::addColumn<QVector<qint16>>("samples");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("calcFrom");
    QTest::addColumn<int>("maxIndex");
    QTest::addColumn<int>("minIndex");

    QVector<qint16> shortBeam(55, 9);
    QTest::newRow("shorter than the search start") << shortBeam << 80 << 50 << 50 << 0;

    QVector<qint16> peak(30, 10);
    peak[20] = 200;
    peak[19] = peak[21] = 100;
    peak[3] = 2;
    QTest::newRow("peak") << peak << 0 << 0 << 20 << 3;

    // Equal windows never move the wall; equal samples never move the minimum.
    QVector<qint16> twin(40, 10);
    twin[10] = twin[30] = 200;
    twin[5] = twin[25] = 1;
    QTest::newRow("ties keep the earlier") << twin << 0 << 0 << 10 << 5;

    QVector<qint16> early(40, 10);
    early[4] = 250;
    early[20] = 150;
    QTest::newRow("search starts late") << early << 12 << 12 << 20 << 0;
    QTest::newRow("negative start ignored") << early << -3 << 50 << 50 << 0;
}

void TestFrames::beamReCalc()
{
    QFETCH(QVector<qint16>, samples);
    QFETCH(int, from);
    auto beam = makeBeam(samples);
    beam->ReCalc(from);
    QTEST(beam->CalcFromIndex(), "calcFrom");
    QTEST(beam->m_nMaxIndex, "maxIndex");
    QTEST(beam->m_nMinIndex, "minIndex");
}

void TestFrames::beamGetValueBounds()
{
    auto beam = makeBeam({5, 6, 7});
    QCOMPARE(beam->GetValue(0), qint16(5));
    QCOMPARE(beam->GetValue(2), qint16(7));
    QCOMPARE(beam->GetValue(-1), qint16(0));
    QCOMPARE(beam->GetValue(3), qint16(0));
    CSonarWaveBeam empty;
    QCOMPARE(empty.GetValue(0), qint16(0));
    CSonarWaveBeam none(4, nullptr);
    QCOMPARE(none.nDataLen, 0);
    beam->Release();
    QCOMPARE(beam->nDataLen, 0);
    QCOMPARE(beam->m_nMaxIndex, -1);
    QVERIFY(!beam->Data());
}

void TestFrames::beamCopy()
{
    QVector<qint16> samples(60, 10);
    samples[55] = 99;
    auto source = makeBeam(samples);
    source->nSampleInterval = 3;
    source->nWaveBeamDip = 45;
    source->nWaveBeamIndex = 17;
    source->m_nMaxIndex = 55;
    source->m_nMinIndex = 2;

    auto same = makeBeam(QVector<qint16>(60, 1));
    same->SetCalcFromIndex(7);
    const qint16 *array = same->Data();
    same->Copy(source.get());
    QCOMPARE(samplesOf(*same), samples);
    QCOMPARE(same->Data(), array);
    QCOMPARE(same->CalcFromIndex(), 7);
    QCOMPARE(same->nSampleInterval, 3);
    QCOMPARE(same->nWaveBeamDip, 45);
    QCOMPARE(same->nWaveBeamIndex, 17);
    QCOMPARE(same->m_nMaxIndex, 55);
    QCOMPARE(same->m_nMinIndex, 2);

    auto other = makeBeam(QVector<qint16>(8, 1));
    other->SetCalcFromIndex(3);
    other->Copy(source.get());
    QCOMPARE(samplesOf(*other), samples);
    QCOMPARE(other->CalcFromIndex(), 50);

    other->Copy(nullptr);
    QCOMPARE(other->nDataLen, 0);
    QVERIFY(!other->Data());

    // A beam that announces samples it does not hold copies as empty.
    CSonarWaveBeam hollow;
    QJsonObject object{{"nDataLen", 500}, {"nWaveBeamIndex", 4}};
    QVERIFY(!hollow.fromJson(object, 2000));
    QCOMPARE(hollow.nDataLen, 500);
    same->Copy(&hollow);
    QCOMPARE(same->nDataLen, 0);
    QCOMPARE(same->nWaveBeamIndex, 4);
    hollow.Copy(source.get());
    QCOMPARE(samplesOf(hollow), samples);
}

void TestFrames::beamJsonRoundTrip()
{
    CSonarWaveBeam empty;
    QCOMPARE(QJsonDocument(empty.toJson()).toJson(QJsonDocument::Compact), QByteArray("{}"));

    QVector<qint16> samples(120, 10);
    samples[90] = 220;
    samples[89] = samples[91] = 110;
    samples[70] = -4;
    auto beam = makeBeam(samples);
    beam->nSampleInterval = 6;
    beam->nWaveBeamDip = 91;
    beam->nWaveBeamIndex = 91;
    beam->ReCalc(10);
    QCOMPARE(beam->m_nMaxIndex, 90);
    QCOMPARE(beam->m_nMinIndex, 70);

    QJsonObject object = beam->toJson();
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QVERIFY(text.startsWith("{\"Data\":[10,10,"));
    QVERIFY(text.endsWith("\"m_nMaxIndex\":90,\"m_nMinIndex\":70,\"nDataLen\":120,\"nSampleInterval\":6,"
                          "\"nWaveBeamDip\":91,\"nWaveBeamIndex\":91}"));
    QVERIFY(text.contains(",-4,"));

    CSonarWaveBeam back;
    QVERIFY(back.fromJson(object, 2000));
    QCOMPARE(samplesOf(back), samples);
    QCOMPARE(back.m_nMaxIndex, 90);
    QCOMPARE(back.m_nMinIndex, 70);
    QCOMPARE(back.nSampleInterval, 6);
    QCOMPARE(back.nWaveBeamDip, 91);
    QCOMPARE(back.nWaveBeamIndex, 91);

    // A stored minimum of 0 is not trusted: the wall is searched again from
    // 80 mm, which with 120 samples over 1000 mm of radius is sample 8.
    QJsonObject zeroMin = beam->toJson();
    zeroMin.insert("m_nMinIndex", 0);
    zeroMin.insert("m_nMaxIndex", 5);
    QVERIFY(back.fromJson(zeroMin, 2000));
    QCOMPARE(back.CalcFromIndex(), 8);
    QCOMPARE(back.m_nMaxIndex, 90);
    QCOMPARE(back.m_nMinIndex, 70);
}

void TestFrames::beamFromJsonMalformed_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("range");
    // None of these is a beam as the station writes one (a member
    // missing, a count that is not the samples'): none is read whole.
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("dataLen");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("maxIndex");

    QTest::newRow("count 0 with samples") << QByteArray(R"({"nDataLen":0,"Data":[1,2,3]})") << 2000 << false << 0
                                          << 0 << -1;
    QTest::newRow("count as text") << QByteArray(R"({"nDataLen":"3","Data":[1,2,3]})") << 2000 << false << 0 << 0
                                   << -1;
    QTest::newRow("no Data") << QByteArray(R"({"nDataLen":400,"m_nMaxIndex":7,"m_nMinIndex":3})") << 2000 << false
                             << 400 << 0 << 7;
    QTest::newRow("no Data, no indexes") << QByteArray(R"({"nDataLen":400})") << 2000 << false << 400 << 0 << -1;
    QTest::newRow("Data not an array") << QByteArray(R"({"nDataLen":3,"Data":"1,2,3"})") << 2000 << false << 3 << 0
                                       << -1;
    QTest::newRow("empty Data") << QByteArray(R"({"nDataLen":3,"Data":[]})") << 2000 << false << 0 << 0 << -1;
    QTest::newRow("range 0") << QByteArray(R"({"nDataLen":3,"Data":[1,2,3]})") << 0 << false << 3 << 3 << -1;
    // A negative range from a damaged file still scales the search start:
    // here to sample 0, so the wall is searched over the whole beam.
    QTest::newRow("negative range") << QByteArray(R"({"nDataLen":3,"Data":[1,2,3]})") << -500 << false << 3 << 3
                                    << 0;
    QTest::newRow("negative range, echo")
        << QByteArray(R"({"nDataLen":10,"Data":[1,2,3,90,90,90,90,3,2,1]})") << -100000 << false << 10 << 10 << 3;
    QTest::newRow("huge count") << QByteArray(R"({"nDataLen":1e300,"m_nMaxIndex":-1e300})") << 2000 << false
                                << 2147483647 << 0 << -1;
    QTest::newRow("count past int, with samples")
        << QByteArray(R"({"nDataLen":4294967296,"Data":[5,6,7,8,9,10,11,12]})") << 2000 << false << 8 << 8 << 4;
    QTest::newRow("huge range") << QByteArray(R"({"nDataLen":8,"Data":[5,6,7,8,9,10,11,12]})") << 2147483647
                                << false << 8 << 8 << 4;
}

void TestFrames::beamFromJsonMalformed()
{
    QFETCH(QByteArray, json);
    QFETCH(int, range);
    QJsonObject object = QJsonDocument::fromJson(json).object();
    CSonarWaveBeam beam;
    QTEST(beam.fromJson(object, range), "result");
    QTEST(beam.nDataLen, "dataLen");
    QTEST(beam.SampleCount(), "samples");
    QTEST(beam.m_nMaxIndex, "maxIndex");
    // Whatever came in, reading and copying the beam stays inside its samples.
    for (int i = -1; i <= beam.SampleCount(); ++i)
        beam.GetValue(i);
    CSonarWaveBeam copy;
    copy.Copy(&beam);
    QCOMPARE(copy.SampleCount(), beam.SampleCount());
    beam.ReCalc(0);
    QJsonDocument(beam.toJson()).toJson();
}

// A beam text whose beams cannot all be read whole is not taken: a beam
// shown, or merged, without the samples or members it lost would pass for
// the stored one. An empty object is the station's own beam without
// samples, and reads.
void TestFrames::beamTextNotReadWhole_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("taken");
    QTest::newRow("whole") << "" << true;
    QTest::newRow("an empty beam") << "empty object" << true;
    QTest::newRow("Data a string") << "Data string" << false;
    QTest::newRow("Data an object") << "Data object" << false;
    QTest::newRow("Data missing") << "Data missing" << false;
    QTest::newRow("Data key flipped") << "Data key" << false;
    QTest::newRow("another key flipped") << "dip key" << false;
    QTest::newRow("a member a string") << "dip string" << false;
    QTest::newRow("a sample a string") << "sample string" << false;
    QTest::newRow("a sample null") << "sample null" << false;
    QTest::newRow("a sample a fraction") << "sample fraction" << false;
    QTest::newRow("no samples") << "no samples" << false;
    QTest::newRow("no count") << "no count" << false;
    QTest::newRow("null where a beam stood") << "null beam" << false;
}

void TestFrames::beamTextNotReadWhole()
{
    QFETCH(QString, damage);
    QFETCH(bool, taken);
    SyntheticPipe pipe;
    pipe.beamCount = 20;
    pipe.sampleCount = 60;
    pipe.radius = 20.0;
    pipe.centre = QPointF(0.0, 0.0);
    std::unique_ptr<CSonarFrame> source(SyntheticFrame::Build(pipe));
    QJsonArray beams = QJsonDocument::fromJson(source->toJsonByteArray()).array();
    QCOMPARE(beams.size(), 20);
    QJsonObject beam = beams.at(3).toObject();
    QJsonArray data = beam.value("Data").toArray();
    const auto setSample = [&](const QJsonValue &value) {
        data[7] = value;
        beam.insert("Data", data);
    };
    const auto renameKey = [&beam](const char *from, const char *to) {
        beam.insert(to, beam.take(from));
    };
    if (damage == "empty object")
        beam = QJsonObject();
    else if (damage == "Data string")
        beam.insert("Data", "1,2,3");
    else if (damage == "Data object")
        beam.insert("Data", QJsonObject{{"0", 1}});
    else if (damage == "Data missing")
        beam.remove("Data");
    else if (damage == "Data key")
        renameKey("Data", "Dbta");
    else if (damage == "dip key")
        renameKey("nWaveBeamDip", "nWaveBeamDiq");
    else if (damage == "dip string")
        beam.insert("nWaveBeamDip", "12");
    else if (damage == "sample string")
        setSample("12");
    else if (damage == "sample null")
        setSample(QJsonValue::Null);
    else if (damage == "sample fraction")
        setSample(12.5);
    else if (damage == "no samples")
        beam.insert("Data", QJsonArray());
    else if (damage == "no count")
        beam.insert("nDataLen", 0);
    beams[3] = beam;
    if (damage == "null beam")
        beams[3] = QJsonValue::Null;
    const QByteArray text = QJsonDocument(beams).toJson(QJsonDocument::Compact);

    CSonarFrame frame;
    frame.nScanRadius = pipe.scanRadius;
    const CSonarFrame::BeamText read = frame.ReadBeamText(text);
    QCOMPARE(read, taken ? CSonarFrame::BeamText::Taken : CSonarFrame::BeamText::Damaged);
    QCOMPARE(frame.WaveBeamCount(), taken ? 20 : 0);
    if (taken && damage.isEmpty())
        QCOMPARE(frame.toJsonByteArray(), text);
}

// ------------------------------------------------------------- geometry

void TestFrames::sonarPosRoundTrip_data()
{
    QTest::addColumn<int>("beam");
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("n");
    QTest::addColumn<float>("rotation");
    QTest::newRow("beam 0") << 0 << 100 << 360 << 0.0f;
    QTest::newRow("quarter") << 90 << 250 << 360 << 0.0f;
    QTest::newRow("odd") << 37 << 51 << 400 << 0.0f;
    QTest::newRow("last") << 399 << 480 << 400 << 0.0f;
    QTest::newRow("rolled") << 123 << 321 << 360 << -12.5f;
    QTest::newRow("rolled back") << 5 << 77 << 360 << 20.0f;
}

void TestFrames::sonarPosRoundTrip()
{
    QFETCH(int, beam);
    QFETCH(int, distance);
    QFETCH(int, n);
    CSonarAlgorithm algorithm;
    QFETCH(float, rotation);
    algorithm.rotation = rotation;
    const QPoint back = algorithm.SonarPosFromPt(algorithm.PtFromSonarPos(beam, distance, n), n, 0.0f);
    QVERIFY2(back.x() == beam || back.x() == (beam + n - 1) % n, qPrintable(QString::number(back.x())));
    QVERIFY2(back.y() == distance || back.y() == distance - 1, qPrintable(QString::number(back.y())));
}

void TestFrames::sonarPosOnBeamBoundary_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPoint>("position");
    // Angles a few millionths of a degree from a beam's edge: the arc
    // tangent in single precision lands them in the neighbouring beam,
    // and with them the sediment's index.
    QTest::newRow("just below 53") << QPointF(-105.5, 79.5) << QPoint(52, 132);
    QTest::newRow("just above 160") << QPointF(-49.5, -136.0) << QPoint(160, 144);
    QTest::newRow("just above 340") << QPointF(49.5, 136.0) << QPoint(340, 144);
    QTest::newRow("just above 227") << QPointF(81.5, -76.0) << QPoint(227, 111);
}

void TestFrames::sonarPosOnBeamBoundary()
{
    QFETCH(QPointF, point);
    QFETCH(QPoint, position);
    CSonarAlgorithm algorithm;
    QCOMPARE(algorithm.SonarPosFromPt(point, 360, 0.0f), position);
}

void TestFrames::threePointCircle()
{
    QPointF p1(5, 1), p2(1, 5), p3(-3, 1);
    QPointF centre;
    float radius = 0;
    QVERIFY(CSonarAlgorithm::GetCircle(p1, p2, p3, centre, radius));
    QCOMPARE(centre, QPointF(1, 1));
    QCOMPARE(radius, 4.0f);

    // A straight wall has no circle: the fit must skip it, not average in
    // infinities.
    QPointF q1(0, 0), q2(1, 1), q3(2, 2);
    QVERIFY(!CSonarAlgorithm::GetCircle(q1, q2, q3, centre, radius));
    QPointF same(3, 3);
    QVERIFY(!CSonarAlgorithm::GetCircle(same, same, same, centre, radius));

    // Points on an axis take no quadrant rule: straight down is beam 0.
    CSonarAlgorithm algorithm;
    QCOMPARE(algorithm.SonarPosFromPt(QPointF(0, 50), 360, 0.0f), QPoint(0, 50));
    QCOMPARE(algorithm.SonarPosFromPt(QPointF(-50, 0), 360, 0.0f).y(), 50);
    QCOMPARE(algorithm.SonarPosFromPt(QPointF(0, 0), 360, 0.0f), QPoint(-1, 0));
    QCOMPARE(algorithm.SonarPosFromPt(QPointF(1e300, 1e300), 360, 0.0f), QPoint(-1, -1));
}

void TestFrames::wallFitTooFewBeams()
{
    CSonarAlgorithm algorithm;
    int radius = 5;
    QVector<int> contour(127, 100);
    QCOMPARE(algorithm.GetCircle(contour, radius), QPoint(0, 0));
    QCOMPARE(radius, 0);
    // A head exactly at the centre of a round pipe.
    contour = QVector<int>(128, 100);
    QPoint centre = algorithm.GetCircle(contour, radius);
    QVERIFY(centre.y() <= 1);
}

void TestFrames::mudTooFewBeams()
{
    CSonarAlgorithm algorithm;
    WallContourParam wall;
    wall.vecWallContour = QVector<int>(63, 100);
    wall.nMudIndex = 4;
    wall.nMudWidth = 300;
    wall.nMudDepth = 90;
    algorithm.CalcMud(wall, true, 2.0f, 0.0f, 300);
    QCOMPARE(wall.nMudIndex, 4);
    QCOMPARE(wall.nMudWidth, 300);
    QCOMPARE(wall.nMudDepth, 90);
}

void TestFrames::mudSurfaceAboveCentre_data()
{
    // Samples the surface lies above the centre; 2 mm a sample.
    QTest::addColumn<double>("above");
    QTest::newRow("at the centre") << 0.0;
    QTest::newRow("5 samples above") << 5.0;
    QTest::newRow("40 samples above") << 40.0;
}

// A pipe silted past its centre is deeper than its radius: the depth is
// the radius and the surface's height above the centre, the width the
// chord there (a diameter of 601 mm has a radius of 300). The operator's
// centre measures with the entered bore, the fitted one with the wall's.
void TestFrames::mudSurfaceAboveCentre()
{
    QFETCH(double, above);
    SyntheticPipe pipe;
    pipe.centre = QPointF(-10.0, 100.0);
    pipe.radius = 150.0;
    pipe.sediment = true;
    pipe.sedimentY = pipe.centre.y() - above;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->nPipeDiameter = 601;
    frame->CalcWallContour();
    const QPointF truth = SyntheticFrame::CentreIndex(pipe);
    frame->m_wallContourParam.ptCenterCustom = QPoint(qRound(truth.x()), qRound(truth.y()));
    const double depth = (pipe.radius + above) * 2.0;
    const double width = 2.0 * std::sqrt(pipe.radius * pipe.radius - above * above) * 2.0;
    for (bool fitted : {false, true}) {
        frame->CalcWallMud(fitted, true);
        const WallContourParam &wall = frame->m_wallContourParam;
        const QString got = QStringLiteral("%1: depth %2 (%3) width %4 (%5)")
                                .arg(fitted ? "fitted" : "operator's").arg(wall.nMudDepth).arg(depth)
                                .arg(wall.nMudWidth).arg(width);
        QVERIFY2(wall.bMudFigure && wall.nMudIndex > 0, qPrintable(got));
        // Truncated to whole mm, and a sample either way for the fit.
        QVERIFY2(std::abs(wall.nMudDepth - depth) <= (fitted ? 2.0 : 1.0), qPrintable(got));
        QVERIFY2(std::abs(wall.nMudWidth - width) <= (fitted ? 2.0 : 1.0), qPrintable(got));
    }
}

void TestFrames::mudFloorBelowDebris()
{
    // A head off to one side, debris hanging from the crown on every fifth
    // upward beam: a debris echo beside a crown echo straddles the centre's
    // vertical before the walk from beam 0 reaches the floor.
    SyntheticPipe pipe;
    pipe.centre = QPointF(40.0, 0.0);
    pipe.radius = 150.0;
    SyntheticFrame::SetSedimentDepth(pipe, 100.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    QVector<int> &contour = frame->m_wallContourParam.vecWallContour;
    CSonarAlgorithm geometry;
    for (int b = 0; b < contour.size(); b += 5) {
        if (geometry.PtFromSonarPos(b, contour[b], contour.size()).y() < -pipe.radius / 2)
            contour[b] /= 2;
    }
    const QPointF truth = SyntheticFrame::CentreIndex(pipe);
    frame->m_wallContourParam.ptCenterCustom = QPoint(qRound(truth.x()), qRound(truth.y()));
    frame->CalcWallMud(false, true);
    const WallContourParam &wall = frame->m_wallContourParam;
    const double width = SyntheticFrame::SedimentWidthMm(pipe);
    const QString got = QStringLiteral("depth %1 width %2").arg(wall.nMudDepth).arg(wall.nMudWidth);
    QVERIFY2(std::abs(wall.nMudDepth - 100) <= 3 * SyntheticFrame::MmPerSample(pipe), qPrintable(got));
    QVERIFY2(std::abs(wall.nMudWidth - width) <= 0.05 * width, qPrintable(got));
}

void TestFrames::mudFloorFromSeveralBeams_data()
{
    // What the beam straight under the centre, and the one beside it, read.
    QTest::addColumn<QString>("fault");
    QTest::newRow("no echo") << "zero";
    QTest::newRow("noise near the head") << "near";
    QTest::newRow("a ghost past the floor") << "ghost";
    QTest::newRow("the end of the range") << "end";
}

// The floor is read on several beams: one or two beams reading nothing,
// noise or a ghost under the centre change nothing, with either centre.
void TestFrames::mudFloorFromSeveralBeams()
{
    QFETCH(QString, fault);
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.centre = QPointF(20.0, -30.0);
    SyntheticFrame::SetSedimentDepth(pipe, 90.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    const QPointF truth = SyntheticFrame::CentreIndex(pipe);
    frame->m_wallContourParam.ptCenterCustom = QPoint(qRound(truth.x()), qRound(truth.y()));
    QVector<int> &contour = frame->m_wallContourParam.vecWallContour;
    // The beam that meets the floor straight below the centre.
    CSonarAlgorithm geometry;
    int under = 0;
    for (int b = 0; b < pipe.beamCount; ++b) {
        const QPointF p = geometry.PtFromSonarPos(b, contour[b], pipe.beamCount);
        const QPointF q = geometry.PtFromSonarPos(under, contour[under], pipe.beamCount);
        if (p.y() > 0 && std::fabs(p.x() - pipe.centre.x()) < std::fabs(q.x() - pipe.centre.x()))
            under = b;
    }
    for (bool fitted : {false, true}) {
        frame->CalcWallMud(fitted, true);
        const WallContourParam clean = frame->m_wallContourParam;
        QVector<int> damaged = contour;
        for (int b : {under, under + 1}) {
            int &v = damaged[b % pipe.beamCount];
            v = fault == "zero" ? 0 : fault == "near" ? 45 : fault == "ghost" ? v * 17 / 10 : pipe.sampleCount - 1;
        }
        std::swap(contour, damaged);
        frame->CalcWallMud(fitted, true);
        const WallContourParam &wall = frame->m_wallContourParam;
        const QString got = QStringLiteral("%1: depth %2 width %3, undamaged %4 and %5")
                                .arg(fitted ? "fitted" : "operator's").arg(wall.nMudDepth).arg(wall.nMudWidth)
                                .arg(clean.nMudDepth).arg(clean.nMudWidth);
        QVERIFY2(wall.bMudFigure && clean.bMudFigure, qPrintable(got));
        QVERIFY2(std::abs(clean.nMudDepth - 90.0) <= 3 * SyntheticFrame::MmPerSample(pipe), qPrintable(got));
        QVERIFY2(std::abs(wall.nMudDepth - clean.nMudDepth) <= SyntheticFrame::MmPerSample(pipe), qPrintable(got));
        QVERIFY2(std::abs(wall.nMudWidth - clean.nMudWidth) <= 2 * SyntheticFrame::MmPerSample(pipe), qPrintable(got));
        std::swap(contour, damaged);
    }
}

void TestFrames::mudAboutTheOperatorsCentre_data()
{
    // Samples the operator's centre lies right of and below the true one.
    QTest::addColumn<QPoint>("off");
    QTest::newRow("on the centre") << QPoint(0, 0);
    QTest::newRow("10 below") << QPoint(0, 10);
    QTest::newRow("10 above") << QPoint(0, -10);
    QTest::newRow("8 aside") << QPoint(8, 0);
}

// The operator's centre keeps the entered bore: the bottom lies the
// entered radius below it, so a centre set lower reads deeper sediment by
// as much, and one set aside reads the floor under itself.
void TestFrames::mudAboutTheOperatorsCentre()
{
    QFETCH(QPoint, off);
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.centre = QPointF(-15.0, -25.0);
    SyntheticFrame::SetSedimentDepth(pipe, 120.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    CSonarAlgorithm geometry;
    const QPointF centre = pipe.centre + QPointF(off);
    frame->m_wallContourParam.ptCenterCustom = geometry.SonarPosFromPt(centre, pipe.beamCount, 0.0f);
    // Where the record's whole-numbered centre puts it.
    const QPoint stored = frame->m_wallContourParam.ptCenterCustom;
    const QPointF used = geometry.PtFromSonarPos(stored.x(), stored.y(), pipe.beamCount);
    frame->CalcWallMud(false, true);
    const WallContourParam &wall = frame->m_wallContourParam;
    const double mm = SyntheticFrame::MmPerSample(pipe);
    const double depth = (used.y() + pipe.radius - pipe.sedimentY) * mm;
    const double t = pipe.sedimentY - used.y();
    const double width = 2.0 * std::sqrt(pipe.radius * pipe.radius - t * t) * mm;
    const QString got = QStringLiteral("depth %1 (%2) width %3 (%4)").arg(wall.nMudDepth).arg(depth)
                            .arg(wall.nMudWidth).arg(width);
    QVERIFY2(wall.bMudFigure, qPrintable(got));
    QVERIFY2(std::abs(wall.nMudDepth - depth) <= mm + 1, qPrintable(got));
    QVERIFY2(std::abs(wall.nMudWidth - width) <= 2 * mm + 1, qPrintable(got));
    // The beam under the centre, where the sediment lines are drawn.
    const QPointF floor = geometry.PtFromSonarPos(wall.nMudIndex, frame->m_wallContourParam.vecWallContour[wall.nMudIndex],
                                                  pipe.beamCount);
    QVERIFY2(std::fabs(floor.x() - used.x()) <= 3.0, qPrintable(got));
    QVERIFY2(floor.y() > used.y(), qPrintable(got));
}

void TestFrames::noFigureWithoutWall_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("range short of the bore") << "shortRange";
    QTest::newRow("no echo at all") << "silent";
    QTest::newRow("noise everywhere") << "noise";
    QTest::newRow("a sliver of wall") << "sliver";
    QTest::newRow("no samples") << "noSamples";
}

// A turn that shows no wall has no sediment figure: its fields hold 0, the
// record says so, and a frame stored from it stores 0. Stale figures of an
// earlier measure do not survive.
void TestFrames::noFigureWithoutWall()
{
    QFETCH(QString, kind);
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    SyntheticFrame::SetSedimentDepth(pipe, 100.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    frame->CalcWallMud(true, true);
    QVERIFY(frame->m_wallContourParam.bMudFigure);
    QVector<int> &contour = frame->m_wallContourParam.vecWallContour;
    quint32 seed = 7;
    if (kind == "shortRange") {
        // The range reaches 1000 mm from the head, the bore's radius is 1100.
        frame->nPipeDiameter = 2200;
    } else if (kind == "silent") {
        contour.fill(0);
    } else if (kind == "noise") {
        for (int &v : contour) {
            seed = seed * 1103515245u + 12345u;
            v = 40 + int((seed >> 16) % 450u);
        }
    } else if (kind == "sliver") {
        // Only a tenth of the turn sees the wall; the rest no echo.
        for (int b = pipe.beamCount / 10; b < pipe.beamCount; ++b)
            contour[b] = 0;
    } else if (kind == "noSamples") {
        QByteArray bytes = R"([{"nDataLen":0}])";
        const QVector<int> kept = contour;
        frame->Release();
        for (int b = 0; b < pipe.beamCount; ++b)
            frame->fromJsonByteArray(bytes);
        frame->m_wallContourParam.vecWallContour = kept;
    }
    for (bool fitted : {true, false}) {
        frame->CalcWallMud(fitted, true);
        const WallContourParam &wall = frame->m_wallContourParam;
        QVERIFY(!wall.bMudFigure);
        if (kind == "noSamples")
            continue;  // nothing measured: the record stays as it was
        QCOMPARE(wall.nMudIndex, 0);
        QCOMPARE(wall.nMudDepth, 0);
        QCOMPARE(wall.nMudWidth, 0);
        if (fitted && kind != "shortRange")
            QCOMPARE(wall.fWallRadiusX, 0.0f);
    }
}

// A row of samples as the head sends it: noise of a given level, the
// transducer's ring-down over the first samples, and echoes.
namespace {
QVector<qint16> headRow(int count, quint32 seed, int noise, int ringDown)
{
    QVector<qint16> row(count);
    for (int k = 0; k < count; ++k) {
        seed = seed * 1103515245u + 12345u;
        const double fall = ringDown * std::exp(-k / 12.0);
        row[k] = static_cast<qint16>(int((seed >> 16) % quint32(2 * noise + 1)) + fall);
    }
    return row;
}

void addEcho(QVector<qint16> &row, int at, int amplitude, int length = 4, double tail = 0.0)
{
    for (int k = at; k < row.size(); ++k) {
        const double v = k < at + length ? amplitude : tail * amplitude * std::exp(-(k - at - length) / 10.0);
        if (k >= at + length && v < 1.0)
            break;
        row[k] = static_cast<qint16>(row[k] + v);
    }
}

// Where the station's wall search puts the contour point of a row.
int searchedIndex(const QVector<qint16> &row, int from)
{
    CSonarWaveBeam beam(row.size(), row.constData());
    beam.ReCalc(from);
    return beam.m_nMaxIndex;
}
} // namespace

void TestFrames::echoAtContourPoint_data()
{
    QTest::addColumn<QVector<qint16>>("row");
    QTest::addColumn<bool>("heard");
    QTest::addColumn<bool>("nearer");
    const int n = 466;
    QVector<qint16> echo = headRow(n, 1, 8, 250);
    addEcho(echo, 300, 120, 4, 0.3);
    QTest::newRow("an echo") << echo << true << false;
    QTest::newRow("noise only") << headRow(n, 2, 8, 250) << false << false;
    QTest::newRow("quiet row") << QVector<qint16>(n, 0) << false << false;
    QVector<qint16> ringing = headRow(n, 3, 4, 250);
    for (int k = 0; k < n; ++k)
        ringing[k] = static_cast<qint16>(ringing[k] + 600 * std::exp(-k / 14.0));
    QTest::newRow("ring-down past the start") << ringing << false << false;
    QVector<qint16> spike = headRow(n, 4, 8, 250);
    spike[200] = static_cast<qint16>(spike[200] + 70);
    QTest::newRow("one sample of interference") << spike << false << false;
    QVector<qint16> weak = headRow(n, 5, 8, 250);
    addEcho(weak, 250, 14);
    QTest::newRow("an echo within the noise") << weak << false << false;
    // A silt surface 40 samples out, nearer than the search start: past the
    // start the row holds its tail and its multiple.
    QVector<qint16> near = headRow(n, 6, 8, 250);
    addEcho(near, 38, 150, 4, 0.4);
    addEcho(near, 78, 60, 4, 0.3);
    QTest::newRow("behind a surface nearer than the start") << near << false << true;
}

// Whether a beam holds an echo at the point the wall search took, judged
// on the beam's own samples, and whether it meets a surface nearer than
// the search start.
void TestFrames::echoAtContourPoint()
{
    QFETCH(QVector<qint16>, row);
    const int from = 50;
    const int index = searchedIndex(row, from);
    const BeamEcho echo(row.constData(), row.size(), index, from);
    QTEST(echo.Heard(), "heard");
    QTEST(echo.Nearer(), "nearer");
}

// The beams under the centre send nothing back: their rows hold noise, and
// the wall search still puts a point on each. The frame has no figure,
// with either centre, until the operator places the floor on them.
void TestFrames::floorNotHeardUnderTheCentre()
{
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.centre = QPointF(0.0, 30.0);
    SyntheticFrame::SetSedimentDepth(pipe, 100.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    frame->CalcWallMud(true, true);
    const int depth = frame->m_wallContourParam.nMudDepth;
    QVERIFY2(std::abs(depth - SyntheticFrame::SedimentDepthMm(pipe)) <= 4.0, qPrintable(QString::number(depth)));
    frame->m_wallContourParam.ptCenterCustom = frame->m_wallContourParam.ptCenter;

    // 25 degrees either side of straight down (beam 0).
    const int lost = pipe.beamCount * 25 / 360;
    QVector<int> truth;
    for (int k = -lost; k <= lost; ++k) {
        const int b = (k + pipe.beamCount) % pipe.beamCount;
        CSonarWaveBeam *beam = frame->WaveBeam(b);
        truth << beam->m_nMaxIndex;
        const QVector<qint16> noise = headRow(beam->SampleCount(), quint32(b + 11), 10, 0);
        CSonarWaveBeam quiet(noise.size(), noise.constData());
        const int from = beam->CalcFromIndex();
        beam->Copy(&quiet);
        beam->ReCalc(from);
    }
    frame->CalcWallContour();
    for (bool fitted : {true, false}) {
        frame->CalcWallMud(fitted, true);
        QVERIFY2(!frame->m_wallContourParam.bMudFigure, qPrintable(QString::number(frame->m_wallContourParam.nMudDepth)));
        QCOMPARE(frame->m_wallContourParam.nMudDepth, 0);
    }
    for (int k = -lost; k <= lost; ++k)
        frame->EditWallContour((k + pipe.beamCount) % pipe.beamCount, truth[k + lost], true, true);
    QVERIFY(frame->m_wallContourParam.bMudFigure);
    QCOMPARE(frame->m_wallContourParam.nMudDepth, depth);
}

// A wall fitted far from the entered bore is a circle on something else, or
// a pipe of another size than entered: no figure. The operator's centre
// measures with the entered bore, as before.
void TestFrames::fittedBoreOffTheEntered()
{
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    SyntheticFrame::SetSedimentDepth(pipe, 100.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    const int trueDiameter = frame->nPipeDiameter;
    frame->CalcWallContour();
    for (double share : {0.8, 1.2}) {
        frame->nPipeDiameter = int(trueDiameter * share);
        frame->CalcWallMud(true, true);
        QVERIFY2(!frame->m_wallContourParam.bMudFigure, qPrintable(QString::number(share)));
        QCOMPARE(frame->m_wallContourParam.nMudDepth, 0);
    }
    frame->nPipeDiameter = int(trueDiameter * 1.1);
    frame->CalcWallMud(true, true);
    QVERIFY(frame->m_wallContourParam.bMudFigure);
}

void TestFrames::ovalBothWays_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("ovality");
    QTest::addColumn<double>("silt");
    QTest::addColumn<double>("water");
    QTest::newRow("taller 8 %, 10 % silt") << 600.0 << -0.08 << 0.1 << 0.0;
    QTest::newRow("taller 6.5 %, 10 % silt") << 600.0 << -0.065 << 0.1 << 0.0;
    QTest::newRow("squashed 6.6 %, 40 % silt") << 800.0 << 0.066 << 0.4 << 0.0;
    QTest::newRow("squashed 6.6 %, clean") << 500.0 << 0.066 << 0.0 << 0.0;
    QTest::newRow("taller 4 %, clean") << 500.0 << -0.04 << 0.0 << 0.0;
    QTest::newRow("squashed 8 %, under water over silt") << 600.0 << 0.08 << 0.25 << 0.7;
    QTest::newRow("taller 8 %, under water over silt") << 600.0 << -0.08 << 0.25 << 0.7;
}

// An oval bore read right whether it is wider or taller than round, with
// its invert under silt, and under water over silt where its crown and its
// invert are both hidden: the curve of the side arcs tells the shape.
void TestFrames::ovalBothWays()
{
    QFETCH(double, diameter);
    QFETCH(double, ovality);
    QFETCH(double, silt);
    QFETCH(double, water);
    SewerTurnShape shape;
    shape.diameter = diameter;
    shape.ovality = ovality;
    shape.sedimentMm = silt * diameter;
    shape.waterMm = water * diameter;
    shape.roll = 12.0f;
    SewerTurnFaults faults;
    faults.jitter = 1;
    const SewerTurn turn(shape, faults);
    std::unique_ptr<CSonarFrame> frame = turn.Build();
    frame->CalcWallMud(true, true);
    const SewerVerdict verdict(frame->m_wallContourParam, turn, SewerSurvey::Tolerance(QString()));
    QVERIFY2(verdict.Right(), qPrintable(verdict.Text()));
}

// ----------------------------------------------------------------- frame

void TestFrames::frameDefaults()
{
    CSonarFrame frame;
    QCOMPARE(frame.WaveBeamCount(), 0);
    QCOMPARE(frame.nPipeDiameter, 800);
    QCOMPARE(frame.nClearWallContourD, 80);
    QCOMPARE(frame.nScanRadius, 1100);
    QCOMPARE(frame.nSonicVelocity, 1500);
    QCOMPARE(frame.nAdjustScanLen, 12);
    QCOMPARE(frame.m_fImageRadius, 100.0f);
    QCOMPARE(frame.m_defectParam.DefectName, -1);
    QCOMPARE(frame.toJsonByteArray(), QByteArray("[]"));
    frame.CalcWallMud(true, true);
    QVERIFY(!frame.m_wallContourParam.bMudFigure);
    QCOMPARE(frame.m_wallContourParam.nMudDepth, 0);
    QCOMPARE(frame.MmPerSample(), 1.0f);
}

void TestFrames::frameCopy()
{
    SyntheticPipe pipe;
    pipe.beamCount = 180;
    std::unique_ptr<CSonarFrame> source(SyntheticFrame::Build(pipe));
    source->nFrameIndex = 9;
    source->fDistance = 3.25f;
    source->fProbeDip = -2.0f;
    source->nPipeDiameter = 640;
    source->nClearWallContourD = 70;
    source->nSonicVelocity = 1450;
    source->nAdjustScanLen = 15;
    source->m_fImageRadius = 333.0f;
    source->m_defectParam.SetDefectName(11);
    source->CalcWallContour();

    CSonarFrame copy;
    copy.Copy(source.get());
    QCOMPARE(copy.WaveBeamCount(), 180);
    QCOMPARE(copy.nWaveBeamCount, 180);
    QVERIFY(copy.WaveBeam(0) != source->WaveBeam(0));
    QCOMPARE(samplesOf(*copy.WaveBeam(77)), samplesOf(*source->WaveBeam(77)));
    QCOMPARE(copy.nFrameIndex, 9);
    QCOMPARE(copy.fDistance, 3.25f);
    QCOMPARE(copy.fProbeDip, -2.0f);
    QCOMPARE(copy.nScanRadius, pipe.scanRadius);
    QCOMPARE(copy.nPipeDiameter, 640);
    QCOMPARE(copy.nClearWallContourD, 70);
    QCOMPARE(copy.nSonicVelocity, 1450);
    QCOMPARE(copy.nAdjustScanLen, 15);
    QCOMPARE(copy.m_fImageRadius, 100.0f);
    QCOMPARE(copy.m_defectParam.DefectName, 11);
    QCOMPARE(copy.m_wallContourParam.vecWallContour, source->m_wallContourParam.vecWallContour);

    // Same count: the beam objects stay, their contents follow the source.
    CSonarWaveBeam *kept = copy.WaveBeam(5);
    source->WaveBeam(5)->ReCalc(0);
    pipe.centre = QPointF(10, 10);
    std::unique_ptr<CSonarFrame> moved(SyntheticFrame::Build(pipe));
    moved->fDistance = 3.25f;
    copy.Copy(moved.get());
    QCOMPARE(copy.WaveBeam(5), kept);
    QCOMPARE(samplesOf(*kept), samplesOf(*moved->WaveBeam(5)));

    copy.Copy(nullptr);
    QCOMPARE(copy.WaveBeamCount(), 0);
    QCOMPARE(copy.m_defectParam.DefectName, -1);
    QCOMPARE(copy.fDistance, 3.25f);
}

void TestFrames::frameBeamAccess()
{
    SyntheticPipe pipe;
    pipe.beamCount = 4;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    QVERIFY(!frame->WaveBeam(-1));
    QVERIFY(!frame->WaveBeam(4));
    QCOMPARE(frame->WaveBeamValue(-1, 0), qint16(0));
    QCOMPARE(frame->WaveBeamValue(4, 0), qint16(0));
    QCOMPARE(frame->WaveBeamValue(0, pipe.sampleCount), qint16(0));
    frame->InsertWaveBeam(nullptr);
    QCOMPARE(frame->WaveBeamCount(), 4);

    frame->WaveBeam(1)->m_nMaxIndex = -1;
    frame->CalcWallContour();
    const QVector<int> &contour = frame->m_wallContourParam.vecWallContour;
    QCOMPARE(contour.size(), 4);
    QCOMPARE(contour.at(1), 0);
    QCOMPARE(frame->GetWallContourValue(0), qint16(pipe.echo));
    QCOMPARE(frame->GetWallContourValue(1), qint16(pipe.background));
    QCOMPARE(frame->GetWallContourValue(4), qint16(0));
    QCOMPARE(frame->m_wallContourParam.nWallContourMax, int(pipe.echo));
    QCOMPARE(frame->m_wallContourParam.nWallContourMin, int(pipe.background));
}

void TestFrames::frameContourEdits()
{
    SyntheticPipe pipe;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    const QVector<int> before = frame->m_wallContourParam.vecWallContour;
    QVERIFY(!frame->EditWallContour(3, pipe.sampleCount, true, true));
    QVERIFY(!frame->EditWallContour(3, -1, true, true));
    QVERIFY(!frame->EditWallContour(pipe.beamCount, 10, true, true));
    QCOMPARE(frame->m_wallContourParam.vecWallContour, before);
    QVERIFY(frame->EditWallContour(3, pipe.sampleCount - 1, true, true));
    QCOMPARE(frame->m_wallContourParam.vecWallContour.at(3), pipe.sampleCount - 1);

    SyntheticPipe bigger = pipe;
    bigger.beamCount = 400;
    std::unique_ptr<CSonarFrame> other(SyntheticFrame::Build(bigger));
    other->m_wallContourParam.nMudDepth = 55;
    other->m_wallContourParam.ptCenterCustom = QPoint(8, 9);
    QVERIFY(!frame->SetWallContourParam(other.get()));
    QVERIFY(!frame->SetWallContourParam(nullptr));
    QVERIFY(other->SetWallContourParam(frame.get()));
    QCOMPARE(other->m_wallContourParam.vecWallContour, frame->m_wallContourParam.vecWallContour);
    other->m_wallContourParam.ptCenterCustom = QPoint(8, 9);
    QVERIFY(!frame->SetWallCustomCenter(nullptr));
    QVERIFY(frame->SetWallCustomCenter(other.get()));
    QCOMPARE(frame->m_wallContourParam.ptCenterCustom, QPoint(8, 9));
}

void TestFrames::frameXmlRoundTrip()
{
    CSonarFrame frame;
    frame.fDistance = 12.345678f;
    frame.fProbeCorner = -3.5f;
    frame.fProbeDip = 1.25f;
    frame.nScanRadius = 3100;
    frame.nSonicVelocity = 1480;
    frame.nAdjustScanLen = 9;
    QString text = frame.toXMLString();
    QDomDocument doc;
    const QDomElement root = parse(doc, text);
    QCOMPARE(root.tagName(), QStringLiteral("SonarFrameParam"));
    QCOMPARE(childNames(root), QStringList({"fDistance", "fProbeCorner", "fProbeDip", "nScanRadius",
                                            "nSonicVelocity", "nAdjustScanLen"}));
    QCOMPARE(root.firstChildElement("fDistance").text(), QStringLiteral("12.3457"));

    CSonarFrame back;
    QVERIFY(back.fromXMLString(text));
    QCOMPARE(back.fDistance, 12.3457f);
    QCOMPARE(back.fProbeCorner, -3.5f);
    QCOMPARE(back.fProbeDip, 1.25f);
    QCOMPARE(back.nScanRadius, 3100);
    QCOMPARE(back.nSonicVelocity, 1480);
    QCOMPARE(back.nAdjustScanLen, 9);

    QString wrong = text;
    wrong.replace(QStringLiteral("SonarFrameParam"), QStringLiteral("FrameParam"));
    CSonarFrame untouched;
    QVERIFY(!untouched.fromXMLString(wrong));
    QCOMPARE(untouched.nScanRadius, 1100);
    QCOMPARE(untouched.fDistance, 0.0f);
}

void TestFrames::frameXmlReadAsTheParserReadsIt_data()
{
    QTest::addColumn<QString>("text");
    CSonarFrame frame;
    frame.fDistance = 12.5f;
    frame.fProbeCorner = -3.5f;
    frame.nScanRadius = 3100;
    const QString written = frame.toXMLString();
    RecordXmlText::AddLayoutRows(written, "SonarFrameParam", "SonarFrameParam", "fProbeDip");
    RecordXmlText::AddValueRows(written, "fDistance");
    RecordXmlText::AddValueRows(written, "nScanRadius");
}

// Frame texts as written are read straight off the text; every text must
// give what the XML parser gives.
void TestFrames::frameXmlReadAsTheParserReadsIt()
{
    QFETCH(QString, text);
    const auto start = [](CSonarFrame &f) {
        f.fDistance = 99.0f;
        f.fProbeCorner = 98.0f;
        f.fProbeDip = 97.0f;
        f.nScanRadius = 96;
        f.nSonicVelocity = 95;
        f.nAdjustScanLen = 94;
    };
    CSonarFrame quick, parsed;
    start(quick);
    start(parsed);
    // Without its declaration line the text is no longer as written.
    QString undeclared = text.mid(text.indexOf('\n') + 1);
    QCOMPARE(quick.fromXMLString(text), parsed.fromXMLString(undeclared));
    QCOMPARE(quick.fDistance, parsed.fDistance);
    QCOMPARE(quick.fProbeCorner, parsed.fProbeCorner);
    QCOMPARE(quick.fProbeDip, parsed.fProbeDip);
    QCOMPARE(quick.nScanRadius, parsed.nScanRadius);
    QCOMPARE(quick.nSonicVelocity, parsed.nSonicVelocity);
    QCOMPARE(quick.nAdjustScanLen, parsed.nAdjustScanLen);
}

void TestFrames::frameBeamJsonRoundTrip()
{
    SyntheticPipe pipe;
    pipe.beamCount = 200;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    QByteArray bytes = frame->toJsonByteArray();
    QVERIFY(!bytes.contains(' '));
    QVERIFY(!bytes.contains('\n'));
    QVERIFY(bytes.startsWith("[{\"Data\":["));

    CSonarFrame back;
    back.nScanRadius = pipe.scanRadius;
    QVERIFY(back.fromJsonByteArray(bytes));
    QCOMPARE(back.WaveBeamCount(), 200);
    QCOMPARE(back.nWaveBeamCount, 200);
    for (int b = 0; b < 200; ++b) {
        QCOMPARE(samplesOf(*back.WaveBeam(b)), samplesOf(*frame->WaveBeam(b)));
        QCOMPARE(back.WaveBeam(b)->m_nMaxIndex, frame->WaveBeam(b)->m_nMaxIndex);
        QCOMPARE(back.WaveBeam(b)->nWaveBeamIndex, b);
    }
    QCOMPARE(back.toJsonByteArray(), bytes);

    // Beams join those already held.
    QVERIFY(back.fromJsonByteArray(bytes));
    QCOMPARE(back.WaveBeamCount(), 400);

    // The text is the one the JSON types write, empty beams and extreme
    // values included.
    frame->InsertWaveBeam(new CSonarWaveBeam());
    auto *odd = new CSonarWaveBeam(3, QVector<qint16>({-32768, 32767, 0}).constData());
    odd->m_nMaxIndex = -2147483647 - 1;
    odd->m_nMinIndex = 2147483647;
    odd->nSampleInterval = -1;
    odd->nWaveBeamDip = 1000000;
    frame->InsertWaveBeam(odd);
    QJsonArray beams;
    for (int b = 0; b < frame->WaveBeamCount(); ++b)
        beams.append(frame->WaveBeam(b)->toJson());
    QCOMPARE(frame->toJsonByteArray(), QJsonDocument(beams).toJson(QJsonDocument::Compact));
}

void TestFrames::frameBeamJsonMalformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("beams");

    QTest::newRow("not JSON") << QByteArray("[{\"Data\":[1,2") << 2000 << false << 3;
    QTest::newRow("empty bytes") << QByteArray() << 2000 << false << 3;
    QTest::newRow("an object") << QByteArray(R"({"nDataLen":3})") << 2000 << true << 3;
    // Beams that cannot be read whole are not taken: the frame keeps the
    // beams it held.
    QTest::newRow("not objects") << QByteArray(R"([1,"two",null,[3]])") << 2000 << false << 3;
    QTest::newRow("no Data") << QByteArray(R"([{"nDataLen":500,"m_nMaxIndex":120,"m_nMinIndex":60}])") << 2000
                             << false << 3;
    QTest::newRow("range 0") << QByteArray(R"([{"Data":[1,2,3],"m_nMaxIndex":0,"m_nMinIndex":0,"nDataLen":3,)"
                                           R"("nSampleInterval":0,"nWaveBeamDip":0,"nWaveBeamIndex":0}])")
                             << 0 << true << 4;
    QTest::newRow("huge values")
        << QByteArray(R"([{"nDataLen":1e30,"m_nMaxIndex":1e30,"m_nMinIndex":-1e30,"nWaveBeamDip":1e99,"Data":[1e30,-1e30,7]}])")
        << 2000 << false << 3;
    QTest::newRow("wrong types")
        << QByteArray(R"([{"nDataLen":"500","Data":{"a":1}},{"nDataLen":true,"Data":[1]},{"nDataLen":2,"Data":["x",[1]]}])")
        << 2000 << false << 3;
}

void TestFrames::frameBeamJsonMalformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, range);
    SyntheticPipe pipe;
    pipe.beamCount = 3;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->nScanRadius = range;
    QTEST(frame->fromJsonByteArray(bytes), "result");
    QTEST(frame->WaveBeamCount(), "beams");

    // The frame stays usable whatever was read into it.
    frame->CalcWallContour();
    frame->CalcWallMud(true, true);
    frame->CalcWallMud(false, false);
    for (int b = 0; b < frame->WaveBeamCount(); ++b)
        frame->GetWallContourValue(b);
    CSonarFrame copy;
    copy.Copy(frame.get());
    QCOMPARE(copy.WaveBeamCount(), frame->WaveBeamCount());
    QVERIFY(QJsonDocument::fromJson(frame->toJsonByteArray()).isArray());
}

void TestFrames::frameUploadJson()
{
    SyntheticPipe pipe;
    pipe.beamCount = 2;
    pipe.sampleCount = 8;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->nFrameIndex = 4;
    frame->fDistance = 2.5f;
    frame->fProbeCorner = -1.5f;
    frame->fProbeDip = 0.25f;
    QString text = frame->toJson(QStringLiteral("f-4"));
    QCOMPARE(jsonKeysInTextOrder(text),
             QStringList({"bNormal", "fDistance", "fProbeCorner", "fProbeDip", "frameData", "nAdjustScanLen",
                          "nFrameIndex", "nScanRadius", "nSonicVelocity", "uuid"}));
    QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(o.value("bNormal").toString(), QStringLiteral("true"));
    QCOMPARE(o.value("fDistance").toDouble(), 2.5);
    QCOMPARE(o.value("fProbeCorner").toDouble(), -1.5);
    QCOMPARE(o.value("fProbeDip").toDouble(), 0.25);
    QCOMPARE(o.value("nFrameIndex").toDouble(), 4.0);
    QCOMPARE(o.value("nScanRadius").toDouble(), double(pipe.scanRadius));
    QCOMPARE(o.value("nSonicVelocity").toDouble(), 1500.0);
    QCOMPARE(o.value("nAdjustScanLen").toDouble(), 12.0);
    QCOMPARE(o.value("uuid").toString(), QStringLiteral("f-4"));
    QCOMPARE(o.value("frameData").toArray().size(), 2);
    QCOMPARE(o.value("frameData").toArray().at(1).toObject().value("nWaveBeamIndex").toInt(), 1);

    frame->m_defectParam.SetDefectName(0);
    o = QJsonDocument::fromJson(frame->toJson(QString()).toUtf8()).object();
    QCOMPARE(o.value("bNormal").toString(), QStringLiteral("false"));
}

void TestFrames::frameUploadTextAsTheDocumentWritesIt_data()
{
    QTest::addColumn<int>("frameCase");
    QTest::addColumn<QString>("uuid");
    QTest::newRow("a pipe") << 0 << "城东-Y01-Y02";
    QTest::newRow("no beams") << 1 << "";
    QTest::newRow("a beam without samples") << 2 << "u";
    QTest::newRow("negative and extreme samples") << 3 << "u";
    QTest::newRow("samples without a count") << 4 << "u";
    QTest::newRow("not a number and odd angles") << 5 << "u";
    QTest::newRow("judged defect, escaped uuid") << 6 << "a\"b\\c\n\t\u0001 é";
    QTest::newRow("one sample per beam") << 7 << "u";
}

// The upload text is written directly; it must be byte for byte what the
// JSON document writes for the frame's members: key order, indentation,
// numbers, null for what is not a number, escapes.
void TestFrames::frameUploadTextAsTheDocumentWritesIt()
{
    QFETCH(int, frameCase);
    QFETCH(QString, uuid);
    SyntheticPipe pipe;
    pipe.beamCount = 6;
    pipe.sampleCount = 40;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->nFrameIndex = 17;
    frame->fDistance = 12.34f;
    frame->fProbeCorner = -0.1f;
    frame->fProbeDip = 3.0f;
    switch (frameCase) {
    case 1:
        frame->Release();
        break;
    case 2:
        frame->WaveBeam(3)->Release();
        break;
    case 3: {
        const QVector<qint16> extremes = {-32768, 32767, -1, 0, 9, -10, 100, -999, 1000, 10000};
        frame->WaveBeam(1)->Copy(std::make_unique<CSonarWaveBeam>(extremes.size(), extremes.constData()).get());
        frame->WaveBeam(1)->m_nMaxIndex = -2147483647 - 1;
        frame->WaveBeam(1)->nSampleInterval = 2147483647;
        break;
    }
    case 4: {
        // A damaged text announces samples it does not hold.
        QByteArray text = R"([{"Data":{},"m_nMaxIndex":1,"m_nMinIndex":1,"nDataLen":9,"nSampleInterval":0,"nWaveBeamDip":0,"nWaveBeamIndex":0}])";
        frame->ReadBeamText(text);
        break;
    }
    case 5:
        frame->fDistance = std::numeric_limits<float>::quiet_NaN();
        frame->fProbeCorner = std::numeric_limits<float>::infinity();
        frame->fProbeDip = -0.0f;
        frame->nScanRadius = -2147483647 - 1;
        break;
    case 6:
        frame->m_defectParam.SetDefectName(5);
        frame->fDistance = 1e-7f;
        frame->fProbeDip = 123456792.0f;
        break;
    case 7: {
        SyntheticPipe thin;
        thin.beamCount = 3;
        thin.sampleCount = 1;
        frame.reset(SyntheticFrame::Build(thin));
        break;
    }
    }

    QJsonArray beams;
    for (int b = 0; b < frame->WaveBeamCount(); ++b)
        beams.append(frame->WaveBeam(b)->toJson());
    QJsonObject object;
    object.insert("nFrameIndex", frame->nFrameIndex);
    object.insert("uuid", uuid);
    object.insert("bNormal", frame->m_defectParam.bNormal() ? "true" : "false");
    object.insert("fDistance", double(frame->fDistance));
    object.insert("fProbeCorner", double(frame->fProbeCorner));
    object.insert("fProbeDip", double(frame->fProbeDip));
    object.insert("nScanRadius", frame->nScanRadius);
    object.insert("nSonicVelocity", frame->nSonicVelocity);
    object.insert("nAdjustScanLen", frame->nAdjustScanLen);
    object.insert("frameData", beams);
    const QString expected = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    const QString text = frame->toJson(uuid);
    if (text != expected) {
        int at = 0;
        while (at < text.size() && at < expected.size() && text[at] == expected[at])
            ++at;
        QFAIL(qPrintable(QStringLiteral("differs at %1: [%2] against [%3]")
                             .arg(at)
                             .arg(text.mid(std::max(0, at - 40), 80), expected.mid(std::max(0, at - 40), 80))));
    }
}

void TestFrames::compactReaderAgrees_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("compact");
    const int taken = CompactBeamJson::Taken;
    const int notCompact = CompactBeamJson::NotCompact;

    SyntheticPipe pipe;
    pipe.beamCount = 24;
    pipe.sampleCount = 90;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->InsertWaveBeam(new CSonarWaveBeam());
    QTest::newRow("as written") << frame->toJsonByteArray() << pipe.scanRadius << taken;
    QTest::newRow("as written, range 0") << frame->toJsonByteArray() << 0 << taken;
    QTest::newRow("empty") << QByteArray("[]") << 2000 << taken;
    const QByteArray beam = R"("m_nMaxIndex":0,"m_nMinIndex":3,"nDataLen":6,"nSampleInterval":2,"nWaveBeamDip":-7,"nWaveBeamIndex":9})";
    QTest::newRow("stored wall 0") << QByteArray(R"([{"Data":[1,9,3,4,5,6,7,8,2,1],)") + beam + "]" << 200 << taken;
    // A beam that would load emptied is left to the general reader, which
    // does not take it.
    QTest::newRow("count 0") << QByteArray(R"([{"Data":[1,2],"m_nMaxIndex":1,"m_nMinIndex":1,"nDataLen":0,"nSampleInterval":0,"nWaveBeamDip":0,"nWaveBeamIndex":0}])")
                             << 200 << notCompact;
    QTest::newRow("no samples") << QByteArray(R"([{"Data":[],)") + beam + "]" << 200 << notCompact;
    QTest::newRow("beyond 16 bits") << QByteArray(R"([{"Data":[70000,-70000,-0,5,5,5,5,5],)") + beam + "]" << 200 << taken;
    QTest::newRow("extreme ints") << QByteArray(R"([{"Data":[2147483647,-2147483648],"m_nMaxIndex":-2147483648,"m_nMinIndex":2147483647,"nDataLen":2147483647,"nSampleInterval":0,"nWaveBeamDip":0,"nWaveBeamIndex":0}])")
                                  << 2147483647 << taken;
    QTest::newRow("past int") << QByteArray(R"([{"Data":[1],"m_nMaxIndex":2147483648,"m_nMinIndex":0,"nDataLen":1,"nSampleInterval":0,"nWaveBeamDip":0,"nWaveBeamIndex":0}])")
                              << 200 << notCompact;
    QTest::newRow("fraction") << QByteArray(R"([{"Data":[1.5,2,3,4,5,6,7,8],)") + beam + "]" << 200 << notCompact;
    QTest::newRow("exponent") << QByteArray(R"([{"Data":[1e2,2,3,4,5,6,7,8],)") + beam + "]" << 200 << notCompact;
    QTest::newRow("keys reordered") << QByteArray(R"([{"nDataLen":3,"Data":[4,5,6]}])") << 200 << notCompact;
    QTest::newRow("leading zero") << QByteArray(R"([{"Data":[01],)") + beam + "]" << 200 << notCompact;
    QTest::newRow("cut short") << QByteArray(R"([{"Data":[1,2,3],"m_nMaxIndex":1)") << 200 << notCompact;
    QTest::newRow("trailing bytes") << QByteArray("[]]") << 200 << notCompact;
    // Up to four digits are read eight bytes at a time, longer ones and
    // signed ones digit by digit.
    QTest::newRow("every length of number")
        << QByteArray(R"([{"Data":[0,7,10,99,100,999,1000,9999,10000,32767,32768,65535,-1,-0,-32768,1234567890],)")
               + beam + "]"
        << 200 << taken;
    QTest::newRow("zero before digits") << QByteArray(R"([{"Data":[5,0012,3,4,5,6,7,8],)") + beam + "]" << 200
                                        << notCompact;
    QTest::newRow("cut in the samples") << QByteArray(R"([{"Data":[1,2,3)") << 200 << notCompact;
    QTest::newRow("letter among the samples") << QByteArray(R"([{"Data":[1,2x,3,4,5,6,7,8],)") + beam + "]"
                                              << 200 << notCompact;

    // Long runs of samples are read in blocks of bytes: a sample that no
    // block may take (signed, five digits, a leading zero, a stray byte)
    // is put at every place around the blocks' seams, and must read as
    // one sample at a time reads it, or be refused as that refuses it.
    const auto shortSamples = [](int count) {
        QByteArrayList numbers;
        quint32 seed = 7;
        for (int k = 0; k < count; ++k) {
            seed = seed * 1103515245u + 12345u;
            const int digits = 1 + int((seed >> 16) % 4);
            numbers << QByteArray::number(int((seed >> 8) % 9000 + 1000) / int(std::pow(10, 4 - digits)));
        }
        return numbers.join(',');
    };
    const QByteArray run = shortSamples(120);
    const struct
    {
        const char *name;
        QByteArray sample;
        int compact;
    } strangers[] = {{"-1", "-1", taken},         {"-32768", "-32768", taken}, {"32767", "32767", taken},
                     {"10000", "10000", taken},   {"0", "0", taken},           {"9999", "9999", taken},
                     {"07", "07", notCompact},    {"x", "7x", notCompact},     {"blank", "5, 6", notCompact},
                     {"two commas", "5,,6", notCompact}, {"1.5", "1.5", notCompact}};
    for (const auto &stranger : strangers) {
        for (int place : {0, 2, 3, 15, 16, 17, 62, 63, 64, 65, 126, 127, 128, 129, -1}) {
            // Short samples before it fill exactly `place` bytes; -1: the
            // stranger is the last sample.
            QByteArray samples;
            if (place < 0) {
                samples = run + ',' + stranger.sample;
            } else {
                const QByteArray filler = (place % 2 ? QByteArray("12,") : QByteArray())
                                          + QByteArray("1,").repeated((place - 3 * (place % 2)) / 2);
                samples = filler + stranger.sample + ',' + run;
            }
            QTest::addRow("%s at byte %d", stranger.name, place)
                << QByteArray(R"([{"Data":[)") + samples + "]," + beam + "]" << 200 << stranger.compact;
        }
    }
    QTest::newRow("short samples, two beams")
        << QByteArray(R"([{"Data":[)") + run + "]," + beam + R"(,{"Data":[)" + shortSamples(333) + "]," + beam + "]"
        << 200 << taken;

    // No turn of the head holds more; reading stops at the first beyond.
    const QByteArray empty = "{}";
    const auto beams = [](int n, const QByteArray &one) {
        QByteArrayList list;
        for (int b = 0; b < n; ++b)
            list << one;
        return "[" + list.join(',') + "]";
    };
    const auto samples = [](int n) {
        return QByteArray(R"({"Data":[)") + QByteArray("7,").repeated(n - 1)
               + R"(7],"m_nMaxIndex":1,"m_nMinIndex":2,"nDataLen":3,"nSampleInterval":0,"nWaveBeamDip":0,"nWaveBeamIndex":0})";
    };
    QTest::newRow("most beams") << beams(CSonarFrame::kMaxBeams, empty) << 200 << taken;
    QTest::newRow("a beam too many") << beams(CSonarFrame::kMaxBeams + 1, empty) << 200
                                     << int(CompactBeamJson::TooManyBeams);
    QTest::newRow("most samples") << beams(2, samples(CSonarFrame::kMaxSamplesPerBeam)) << 200 << taken;
    QTest::newRow("a sample too many") << beams(2, samples(CSonarFrame::kMaxSamplesPerBeam + 1)) << 200
                                       << int(CompactBeamJson::TooManySamples);
    // A damaged number before the limit makes it no beam text at all.
    QByteArray damaged = samples(CSonarFrame::kMaxSamplesPerBeam + 1);
    damaged.replace(12, 1, "x");
    QTest::newRow("too many, damaged early") << beams(2, damaged) << 200 << notCompact;
}

void TestFrames::compactReaderAgrees()
{
    // The quick reader must give exactly what the general one gives; a
    // leading blank is valid JSON that only the general reader takes.
    QFETCH(QByteArray, bytes);
    QFETCH(int, range);
    const CompactBeamJson::Limits limits{CSonarFrame::kMaxBeams, CSonarFrame::kMaxSamplesPerBeam};
    std::vector<BeamJsonFields> fields;
    QTEST(int(CompactBeamJson::Read(bytes, fields, limits)), "compact");
    QCOMPARE(CompactBeamJson::Read(" " + bytes, fields, limits), CompactBeamJson::NotCompact);
    // Read one sample at a time, as without the processor's means, and in
    // blocks every way this processor has: the same beams to the last
    // sample.
    for (const ShortNumberBlocks::Way way :
         {ShortNumberBlocks::None, ShortNumberBlocks::Shuffles, ShortNumberBlocks::Permutes}) {
        if (way != ShortNumberBlocks::None && !ShortNumberBlocks::Has(way))
            continue;
        std::vector<BeamJsonFields> other;
        QTEST(int(CompactBeamJson::Read(bytes, other, limits, way)), "compact");
        QCOMPARE(other.size(), fields.size());
        for (size_t b = 0; b < fields.size(); ++b) {
            QCOMPARE(other[b].sampleCount, fields[b].sampleCount);
            for (int k = 0; k < fields[b].sampleCount; ++k)
                QCOMPARE(other[b].samples[size_t(k)], fields[b].samples[size_t(k)]);
        }
    }

    CSonarFrame quick, general;
    quick.nScanRadius = general.nScanRadius = range;
    const QByteArray spaced = " " + bytes;
    const CSonarFrame::BeamText quickResult = quick.ReadBeamText(bytes);
    QVERIFY(general.ReadBeamText(spaced) == quickResult);
    QCOMPARE(quick.WaveBeamCount(), general.WaveBeamCount());
    for (int b = 0; b < quick.WaveBeamCount(); ++b) {
        const CSonarWaveBeam *q = quick.WaveBeam(b);
        const CSonarWaveBeam *g = general.WaveBeam(b);
        QCOMPARE(samplesOf(*q), samplesOf(*g));
        QCOMPARE(q->nDataLen, g->nDataLen);
        QCOMPARE(q->m_nMaxIndex, g->m_nMaxIndex);
        QCOMPARE(q->m_nMinIndex, g->m_nMinIndex);
        QCOMPARE(q->CalcFromIndex(), g->CalcFromIndex());
        QCOMPARE(q->nSampleInterval, g->nSampleInterval);
        QCOMPARE(q->nWaveBeamDip, g->nWaveBeamDip);
        QCOMPARE(q->nWaveBeamIndex, g->nWaveBeamIndex);
    }
}

void TestFrames::sampleBlocksStayInTheirRoom_data()
{
    QTest::addColumn<QByteArray>("numbers");
    // One and two digits: up to 32 numbers a block, windows with none.
    QTest::newRow("one digit") << QByteArray("7,").repeated(100);
    QTest::newRow("two digits") << QByteArray("42,").repeated(100);
    QTest::newRow("four digits") << QByteArray("9999,").repeated(100);
}

// The block reader writes no sample past the room it is given, whatever
// the room, and reads the numbers it counts (under the address sanitizer
// a write past the room is caught: the room is exactly allocated).
void TestFrames::sampleBlocksStayInTheirRoom()
{
    QFETCH(QByteArray, numbers);
    const QByteArray text = "[" + numbers + "]" + QByteArray(100, ' ');
    const QList<QByteArray> values = numbers.split(',');
    for (const ShortNumberBlocks::Way way : {ShortNumberBlocks::Shuffles, ShortNumberBlocks::Permutes}) {
        for (int room = 0; room <= 110; ++room) {
            std::unique_ptr<qint16[]> out(new qint16[size_t(std::max(room, 1))]);
            const char *p = text.constData() + 1;
            const int read = ShortNumberBlocks::Read(p, text.constData() + text.size() - 100,
                                                     text.constData() + text.size(), out.get(), room, way);
            QVERIFY(read <= room);
            QVERIFY(!ShortNumberBlocks::Has(way) || read > 0 || room == 0);
            for (int k = 0; k < read; ++k)
                QCOMPARE(int(out[size_t(k)]), values.at(k).toInt());
            const QByteArray consumed = QByteArray(text.constData() + 1, int(p - text.constData() - 1));
            QCOMPARE(consumed.count(','), read);
        }
    }
}

// ------------------------------------------------ fit and sediment accuracy

void TestFrames::pipeFit_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("beams");
    QTest::addColumn<float>("roll");
    QTest::newRow("up left") << QPointF(-30, 40) << 150.0 << 360 << 0.0f;
    QTest::newRow("right") << QPointF(60, -5) << 180.0 << 360 << 0.0f;
    QTest::newRow("far below") << QPointF(10, -80) << 200.0 << 360 << 0.0f;
    QTest::newRow("rolled") << QPointF(-45, -25) << 160.0 << 360 << 7.5f;
    QTest::newRow("400 beams") << QPointF(35, 35) << 170.0 << 400 << 0.0f;
    QTest::newRow("short turn") << QPointF(-20, 20) << 120.0 << 128 << 0.0f;
}

void TestFrames::pipeFit()
{
    SyntheticPipe pipe;
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    QFETCH(int, beams);
    QFETCH(float, roll);
    pipe.centre = centre;
    pipe.radius = radius;
    pipe.beamCount = beams;
    pipe.roll = roll;
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    for (int b = 0; b < beams; ++b)
        QVERIFY(std::abs(frame->m_wallContourParam.vecWallContour[b] - SyntheticFrame::WallDistance(pipe, b)) <= 0.5);
    frame->CalcCirle(true);
    const QPoint fitted = frame->m_wallContourParam.ptCenter;
    const QPointF truth = SyntheticFrame::CentreIndex(pipe);
    const QString where = QStringLiteral("fitted %1,%2 true %3,%4")
                              .arg(fitted.x()).arg(fitted.y()).arg(truth.x()).arg(truth.y());
    QVERIFY2(beamDistance(fitted.x(), truth.x(), beams) <= 1.0, qPrintable(where));
    QVERIFY2(std::abs(fitted.y() - truth.y()) <= 1.0, qPrintable(where));
}

void TestFrames::sediment_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("depthMm");
    QTest::newRow("100 mm, up left") << QPointF(-30, 40) << 150.0 << 100.0;
    QTest::newRow("150 mm, up left") << QPointF(-30, 40) << 150.0 << 150.0;
    QTest::newRow("250 mm, right") << QPointF(40, 20) << 175.0 << 250.0;
    QTest::newRow("120 mm, below head") << QPointF(15, -60) << 200.0 << 120.0;
    // A level head on the pipe's vertical centreline: beam 0 looks at the
    // bottom, and the bottom is where the sediment lies.
    QTest::newRow("150 mm, head on the centreline") << QPointF(0, 40) << 150.0 << 150.0;
    QTest::newRow("150 mm, centre a little to one side") << QPointF(0.4, 40) << 150.0 << 150.0;
    QTest::newRow("150 mm, centre a little to the other") << QPointF(-0.4, 40) << 150.0 << 150.0;
    QTest::newRow("120 mm, head on the centreline below") << QPointF(0, -60) << 200.0 << 120.0;
}

void TestFrames::sediment()
{
    SyntheticPipe pipe;
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    QFETCH(double, depthMm);
    pipe.centre = centre;
    pipe.radius = radius;
    SyntheticFrame::SetSedimentDepth(pipe, depthMm);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();

    // The operator's centre, set on the true pipe centre, and the centre
    // fitted to the wall measure alike: the flat surface inside the wall
    // does not move the fitted one.
    const QPointF truth = SyntheticFrame::CentreIndex(pipe);
    frame->m_wallContourParam.ptCenterCustom = QPoint(qRound(truth.x()), qRound(truth.y()));
    const double mm = SyntheticFrame::MmPerSample(pipe);
    const double exactDepth = SyntheticFrame::SedimentDepthMm(pipe);
    const double exactWidth = SyntheticFrame::SedimentWidthMm(pipe);
    for (bool fitted : {false, true}) {
        frame->CalcWallMud(fitted, true);
        const WallContourParam &wall = frame->m_wallContourParam;
        const QString got = QStringLiteral("%1 centre: index %2 depth %3 (exact %4) width %5 (exact %6)")
                                .arg(fitted ? "fitted" : "operator's").arg(wall.nMudIndex).arg(wall.nMudDepth)
                                .arg(exactDepth).arg(wall.nMudWidth).arg(exactWidth);
        QVERIFY2(wall.nMudIndex > 0, qPrintable(got));
        QVERIFY2(std::abs(wall.nMudDepth - exactDepth) <= 3 * mm, qPrintable(got));
        QVERIFY2(std::abs(wall.nMudWidth - exactWidth) <= 0.05 * exactWidth, qPrintable(got));
    }
}

void TestFrames::sedimentPastOpenings_data()
{
    // Where the beams see past the wall (plane angle, 0 to the right, 90
    // down, 270 up), over how many degrees, and how far: this many times
    // the wall, 0 for no echo before the end of the range.
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("factor");
    QTest::newRow("manhole shaft above") << 270.0 << 10.0 << 0.0;
    QTest::newRow("wide shaft above") << 265.0 << 25.0 << 0.0;
    QTest::newRow("lateral to the right") << 0.0 << 6.0 << 0.0;
    QTest::newRow("lateral to the left") << 175.0 << 8.0 << 0.0;
    QTest::newRow("lateral low on the right") << 40.0 << 6.0 << 0.0;
    QTest::newRow("crown joint reading 1.1 times") << 270.0 << 10.0 << 1.1;
    QTest::newRow("crown opening reading 1.3 times") << 270.0 << 10.0 << 1.3;
    QTest::newRow("lateral at 2 o'clock reading 1.4 times") << 300.0 << 15.0 << 1.4;
    QTest::newRow("wide lateral reading 1.2 times") << 200.0 << 30.0 << 1.2;
    QTest::newRow("shaft reading 2.5 times") << 260.0 << 20.0 << 2.5;
}

// Beams that look into a lateral, up a manhole shaft or through an open
// joint read past the wall: a little past it, or to the end of their
// range. They are no wall, and the pipe circle and the sediment stay where
// the wall and the floor are.
void TestFrames::sedimentPastOpenings()
{
    QFETCH(double, angle);
    QFETCH(double, width);
    QFETCH(double, factor);
    SyntheticPipe pipe;
    pipe.centre = QPointF(30, -20);
    SyntheticFrame::SetSedimentDepth(pipe, 90.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    QVector<int> &contour = frame->m_wallContourParam.vecWallContour;
    const int n = contour.size();
    for (int b = 0; b < n; ++b) {
        const double planeAngle = std::fmod(b * 360.0 / n + 90.0 - pipe.roll + 720.0, 360.0);
        if (std::fmod(planeAngle - angle + 720.0, 360.0) < width)
            contour[b] = factor > 0.0 ? std::min(pipe.sampleCount - 1, int(std::lround(contour[b] * factor)))
                                      : pipe.sampleCount - 1;
    }

    frame->CalcWallMud(true, true);
    const WallContourParam &wall = frame->m_wallContourParam;
    CSonarAlgorithm geometry;
    geometry.rotation = -pipe.roll;
    const QPointF fitted = geometry.PtFromSonarPos(wall.ptCenter.x(), wall.ptCenter.y(), n);
    const double mm = SyntheticFrame::MmPerSample(pipe);
    const double exactDepth = SyntheticFrame::SedimentDepthMm(pipe);
    const QString got = QStringLiteral("centre %1,%2 (true %3,%4) depth %5 (exact %6)")
                            .arg(fitted.x(), 0, 'f', 1).arg(fitted.y(), 0, 'f', 1)
                            .arg(pipe.centre.x()).arg(pipe.centre.y()).arg(wall.nMudDepth).arg(exactDepth);
    QVERIFY2(wall.bMudFigure, qPrintable(got));
    QVERIFY2(std::hypot(fitted.x() - pipe.centre.x(), fitted.y() - pipe.centre.y()) <= 2.0, qPrintable(got));
    QVERIFY2(std::abs(wall.nMudDepth - exactDepth) <= 3 * mm, qPrintable(got));
}

void TestFrames::sedimentSurvey_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("index");
    for (const QString &family : SewerSurvey::Families()) {
        const QVector<SewerCase> cases = SewerSurvey::Family(family);
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(qPrintable(cases[i].name)) << family << i;
    }
}

// The turns a surveyor meets, ray-cast from known geometry with a sewer's
// faults, each measured with the fitted centre against the truth of its
// geometry alone (tests/common/SewerSurvey holds the families):
// - grid: bores of 300 to 1500 mm, silted 0 to 40 %, the head on the axis,
//   a quarter radius below it or aside, dry or under water at 70 %,
//   rolled 0, +30 or -45 degrees, every wall index a sample off at random
//   and debris on four upward beams;
// - clean: the same drawn at random; and on top of it, one fault each:
//   openings (a lateral, shaft or joint over 5 to 30 degrees of the upper
//   half or the sides, its beams reading 1.1 to 2.5 times the wall),
//   ghosts (runs of 1 to 6 beams at 1.3 to 2 times, 5 to 20 % of the turn),
//   lost echoes (5 to 20 % of the beams, read as noise anywhere in range
//   or as 0), silted past half (60 or 70 %, the head above the surface),
//   oval (3 to 8 %), bore entered off (2 to 6 % either way), a field mix
//   (ovality up to 3 %, a slope up to 5 degrees, water in half, 5 % lost,
//   3 % ghosts, an opening in half), heavy jitter (5 samples), a sloping
//   surface (up to 15 degrees), the head 0.6 to 0.8 of the radius off the
//   axis, the head under water (55 to 90 %), bores of 300 mm and of 1500
//   to 2000 mm;
// - wall hidden: water high above and silt deep below the head leave less
//   than 75 degrees of wall: no figure, or the right one;
// - short range: the range does not reach the bore: no figure.
// Each is held to the same tolerance: depth and centre within the larger
// of 5 samples and 1.5 % of the diameter, width within 5 % from 10 % depth
// on. Beyond the method, and left out: a surface within the 80 mm the wall
// search skips (or a head buried in silt); a turn showing less than 120
// degrees of wall (water above and silt below hide the rest); an oval bore
// under water over silt, whose crown and invert are both hidden, so that
// its height is not seen; a mound's width (surfaces are flat).
void TestFrames::sedimentSurvey()
{
    QFETCH(QString, family);
    QFETCH(int, index);
    static QHash<QString, QVector<SewerCase>> families;
    if (!families.contains(family))
        families.insert(family, SewerSurvey::Family(family));
    const SewerCase &c = families.value(family).at(index);
    const SewerTurn turn(c.shape, c.faults);
    std::unique_ptr<CSonarFrame> frame = turn.Build();
    frame->CalcWallMud(true, true);
    const WallContourParam &wall = frame->m_wallContourParam;

    const double mm = turn.MmPerSample();
    CSonarAlgorithm geometry;
    geometry.rotation = -c.shape.roll;
    const QPointF fitted = geometry.PtFromSonarPos(wall.ptCenter.x(), wall.ptCenter.y(), c.shape.beamCount) * mm;
    const QString got = QStringLiteral("figure %1 depth %2 (true %3) width %4 (true %5) centre %6,%7 mm (true %8,%9)")
                            .arg(wall.bMudFigure).arg(wall.nMudDepth).arg(turn.DepthMm(), 0, 'f', 0)
                            .arg(wall.nMudWidth).arg(turn.WidthMm(), 0, 'f', 0).arg(fitted.x(), 0, 'f', 0)
                            .arg(fitted.y(), 0, 'f', 0).arg(turn.CentreMm().x(), 0, 'f', 0)
                            .arg(turn.CentreMm().y(), 0, 'f', 0);
    if (c.expect == SewerCase::Expect::NoFigure || (c.expect == SewerCase::Expect::NoWrongFigure && !wall.bMudFigure)) {
        QVERIFY2(!wall.bMudFigure, qPrintable(got));
        QCOMPARE(wall.nMudDepth, 0);
        QCOMPARE(wall.nMudWidth, 0);
        return;
    }
    QVERIFY2(wall.bMudFigure, qPrintable(got));
    const SewerTolerance t = SewerSurvey::Tolerance(family);
    const double tolerance = std::max(t.depthSamples * mm + t.depthMm, t.depthShare * c.shape.diameter);
    QVERIFY2(std::abs(wall.nMudDepth - turn.DepthMm()) <= tolerance, qPrintable(got));
    // The pipe circle is drawn around the fitted centre: on the wall.
    const QPointF off = fitted - turn.CentreMm();
    QVERIFY2(std::hypot(off.x(), off.y()) <= tolerance, qPrintable(got));
    if (turn.DepthMm() >= 0.1 * c.shape.diameter)
        QVERIFY2(std::abs(wall.nMudWidth - turn.WidthMm()) <= t.widthShare * turn.WidthMm() + t.widthSamples * mm,
                 qPrintable(got));
}

void TestFrames::sedimentRows_data()
{
    QTest::addColumn<QString>("family");
    for (const QString &family : SewerRowSurvey::Families())
        QTest::newRow(qPrintable(family)) << family;
}

// Turns ray-cast as whole sample rows (tests/common/SewerRows: ring-down,
// echo and tail, falling with range and slant, multiples, noise) and run
// through the station's own path, each beam's wall search, the contour and
// the measure, against the truth of their geometry: a clean survey with
// the head's 466 samples and one fault each: the floor sending nothing
// back within 10 to 35 degrees of straight down; an opening whose far side
// lies past the range, in the upper half or at a clean invert; a bore 1.2
// to 1.7 times wider than entered, at the range set for the entered one;
// the silt 30 to 75 mm under the head, inside the 80 mm the wall search
// skips; bores of 150 to 300 mm; ovals of 2 to 8 %, wider or taller, under
// 0 to 45 % of silt; the head under water over silt; interference on the
// 3 to 7 beams under the centre; and a field mix of these with ovals up to
// 3 % and water. Every turn shows the right figure or
// none, never a wrong one; of the turns that show their floor beyond the
// 80 mm, at least four in five show the figure, but for the wider bore,
// which is no bore to measure from. The log has a line per family: how
// many are right, show "—" or are wrong, and the worst errors.
void TestFrames::sedimentRows()
{
    QFETCH(QString, family);
    int right = 0, none = 0, seen = 0, seenRight = 0;
    double worstDepth = 0.0, worstCentre = 0.0;
    QStringList wrong, copiesDiffer;
    const QVector<SewerRowCase> cases = SewerRowSurvey::Family(family);
    // The measure writes debug lines for every turn.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    for (const SewerRowCase &c : cases) {
        const SewerTurn turn(c.shape, c.faults);
        const SewerRows rows(turn, c.rows);
        std::unique_ptr<CSonarFrame> frame = rows.Build();
        frame->CalcWallContour();
        frame->CalcWallMud(true, true);
        const SewerVerdict verdict(frame->m_wallContourParam, turn, SewerSurvey::Tolerance(family));
        right += verdict.Right();
        none += !verdict.Figure() && !verdict.Wrong();
        seen += rows.FloorSeen();
        seenRight += rows.FloorSeen() && verdict.Right();
        if (verdict.Figure()) {
            worstDepth = std::max(worstDepth, std::fabs(verdict.DepthErrorMm()));
            worstCentre = std::max(worstCentre, verdict.CentreErrorMm());
        }
        if (verdict.Wrong())
            wrong << c.name + QStringLiteral(": ") + verdict.Text();
        // The live picture and an opened recording measure a copy, whose
        // beams do not carry where their wall search started.
        CSonarFrame shown;
        shown.Copy(frame.get());
        shown.CalcWallMud(true, true);
        const WallContourParam &a = frame->m_wallContourParam, &b = shown.m_wallContourParam;
        if (a.bMudFigure != b.bMudFigure || a.nMudDepth != b.nMudDepth || a.nMudWidth != b.nMudWidth)
            copiesDiffer << c.name;
    }
    QLoggingCategory::setFilterRules(QString());
    qInfo("%s: %d turns, %d right, %d \"—\", %d wrong; worst depth %.0f mm, centre %.0f mm; floor seen on %d, "
          "%d of them right",
          qPrintable(family), int(cases.size()), right, none, int(wrong.size()), worstDepth, worstCentre, seen,
          seenRight);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 5).join(QLatin1Char('\n'))));
    QVERIFY2(copiesDiffer.isEmpty(), qPrintable(copiesDiffer.mid(0, 5).join(QLatin1Char('\n'))));
    if (SewerRowSurvey::FloorSeenMostlyRight(family))
        QVERIFY2(5 * seenRight >= 4 * seen, qPrintable(QStringLiteral("%1 of %2 right").arg(seenRight).arg(seen)));
}

void TestFrames::degenerateFrames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("range 0") << "range0";
    QTest::newRow("negative range") << "rangeNegative";
    QTest::newRow("all-zero contour") << "zeroContour";
    QTest::newRow("contour longer than the beams") << "longContour";
    QTest::newRow("centre past the end") << "farCentre";
    QTest::newRow("huge contour values") << "hugeContour";
    QTest::newRow("count without samples") << "hollowBeams";
    QTest::newRow("pipe diameter 0") << "noPipe";
    QTest::newRow("bore minute against the range") << "minuteBore";
}

void TestFrames::degenerateFrames()
{
    QFETCH(QString, kind);
    SyntheticPipe pipe;
    SyntheticFrame::SetSedimentDepth(pipe, 120.0);
    std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
    frame->CalcWallContour();
    WallContourParam &wall = frame->m_wallContourParam;
    bool expectNoMud = true;

    if (kind == "range0") {
        frame->nScanRadius = 0;
    } else if (kind == "rangeNegative") {
        frame->nScanRadius = -2000;
    } else if (kind == "zeroContour") {
        wall.vecWallContour.fill(0);
    } else if (kind == "longContour") {
        wall.vecWallContour.resize(pipe.beamCount * 3);
        wall.nMudIndex = pipe.beamCount * 5;
        expectNoMud = false;
    } else if (kind == "farCentre") {
        wall.ptCenterCustom = QPoint(100000, 2000000000);
    } else if (kind == "hugeContour") {
        for (int b = 0; b < wall.vecWallContour.size(); b += 3)
            wall.vecWallContour[b] = b % 2 ? 2147483647 : -2147483647;
        expectNoMud = false;
    } else if (kind == "hollowBeams") {
        // A recording's text of such beams is not taken; a beam read from
        // one object still announces samples it does not hold.
        frame->Release();
        for (int i = 0; i < 200; ++i) {
            QJsonObject object{{"nDataLen", 500}, {"m_nMaxIndex", 120}, {"m_nMinIndex", 60}};
            auto *beam = new CSonarWaveBeam();
            beam->fromJson(object, frame->nScanRadius);
            frame->InsertWaveBeam(beam);
        }
        frame->CalcWallContour();
        expectNoMud = false;
    } else if (kind == "noPipe") {
        frame->nPipeDiameter = 0;
    } else if (kind == "minuteBore") {
        // A millimetre's bore in a range of 2,000 km: every circle the fit
        // draws lies billions of shares of the bore off it.
        frame->nPipeDiameter = 1;
        frame->nScanRadius = 2000000000;
        expectNoMud = false;
    }

    frame->CalcCirle(true);
    frame->CalcWallMud(false, true);
    if (expectNoMud) {
        QCOMPARE(wall.nMudWidth, 0);
        QCOMPARE(wall.nMudDepth, 0);
    }
    frame->CalcWallMud(true, false);
    QVERIFY(wall.nMudWidth >= 0);
    QVERIFY(wall.nMudDepth >= 0);
    for (int i = -1; i <= wall.vecWallContour.size(); ++i)
        frame->GetWallContourValue(i);
    frame->EditWallContour(0, 10, true, true);
    QString xml = wall.toXMLString();
    WallContourParam back;
    QVERIFY(back.fromXMLString(xml));
    QCOMPARE(back.vecWallContour, wall.vecWallContour);
}

void TestFrames::assembleReleaseCycles()
{
    // What live preview does every turn: assemble, show a copy, drop it.
    SyntheticPipe pipe;
    pipe.beamCount = 60;
    pipe.sampleCount = 200;
    pipe.radius = 100;
    CSonarFrame assembling;
    CSonarFrame live;
    CSonarVideo video;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        SyntheticFrame::Fill(assembling, pipe);
        assembling.fDistance = cycle * 0.01f;
        assembling.CalcWallContour();
        live.Copy(&assembling);
        if (cycle % 10 == 0)
            video.InsertFrame(&assembling, true);
        assembling.Release();
        if (cycle % 100 == 99)
            video.Release();
    }
    QCOMPARE(assembling.WaveBeamCount(), 0);
    QCOMPARE(live.WaveBeamCount(), 60);
    QCOMPARE(video.SonarFrameCount(), 0);
    auto *owned = SyntheticFrame::Build(pipe);
    video.InsertFrame(owned, false);
    video.InsertFrame(owned, false);
    QCOMPARE(video.SonarFrameCount(), 1);
}

// ------------------------------------------------------------ frame list

void TestFrames::videoDistances_data()
{
    QTest::addColumn<QVector<float>>("distances");
    QTest::addColumn<float>("first");
    QTest::addColumn<float>("last");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<float>("tested");
    QTest::newRow("empty") << QVector<float>() << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f;
    QTest::newRow("wandering") << QVector<float>({5.0f, 7.5f, 6.0f}) << 5.0f << 6.0f << 0.0f << 7.5f << 7.5f;
    QTest::newRow("behind the start") << QVector<float>({1.0f, -2.0f, 0.5f}) << 1.0f << 0.5f << -2.0f << 1.0f
                                      << 3.0f;
    QTest::newRow("backwards") << QVector<float>({-1.0f, -9.0f}) << -1.0f << -9.0f << -9.0f << 0.0f << 9.0f;
}

void TestFrames::videoDistances()
{
    QFETCH(QVector<float>, distances);
    CSonarVideo video;
    CSonarFrame frame;
    for (float d : distances) {
        frame.fDistance = d;
        video.InsertFrame(&frame, true);
    }
    QCOMPARE(video.SonarFrameCount(), distances.size());
    QTEST(video.GetFirstDistance(), "first");
    QTEST(video.GetLastDistance(), "last");
    QTEST(video.GetMinDistance(), "minimum");
    QTEST(video.GetMaxDistance(), "maximum");
    QTEST(video.GetTestDistance(), "tested");
    video.Release();
    QCOMPARE(video.GetMinDistance(), 0.0f);
    QCOMPARE(video.GetMaxDistance(), 0.0f);
}

void TestFrames::videoInsertOwnership()
{
    CSonarVideo video;
    video.InsertFrame(nullptr, true);
    video.InsertFrame(nullptr, false);
    QCOMPARE(video.SonarFrameCount(), 0);
    QVERIFY(!video.SonarFrame(0));

    CSonarFrame mine;
    mine.fDistance = 1.0f;
    video.InsertFrame(&mine, true);
    mine.fDistance = 2.0f;
    QVERIFY(video.SonarFrame(0) != &mine);
    QCOMPARE(video.SonarFrame(0)->fDistance, 1.0f);

    auto *given = new CSonarFrame();
    video.InsertFrame(given, false);
    given->fDistance = 4.0f;
    QCOMPARE(video.SonarFrame(1), given);
    QCOMPARE(video.GetLastDistance(), 4.0f);
    QVERIFY(!video.SonarFrame(-1));
    QVERIFY(!video.SonarFrame(2));
}

void TestFrames::videoContourOperations()
{
    CSonarVideo video;
    QVERIFY(video.GetDefectsList().isEmpty());
    QVERIFY(!video.SaveWallContourToAllFrame(nullptr));

    SyntheticPipe pipe;
    pipe.beamCount = 130;
    const int codes[] = {-1, 10, -1, 2};
    for (int code : codes) {
        std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(pipe));
        frame->m_defectParam.SetDefectName(code);
        frame->m_wallContourParam.ptCenter = QPoint(3, 4);
        video.InsertFrame(frame.get(), true);
    }
    QCOMPARE(video.GetDefectsList(), QVector<int>({-1, 10, -1, 2}));

    CSonarFrame source;
    QVERIFY(!video.SaveWallContourToAllFrame(nullptr));
    source.m_wallContourParam.ptCenterCustom = QPoint(21, 43);
    source.m_wallContourParam.ptCenter = QPoint(99, 99);
    QVERIFY(video.SaveWallContourToAllFrame(&source));
    // Each contour found anew is measured anew: the fitted centre and the
    // figure are the new contour's, as a frame measured alone has them.
    std::unique_ptr<CSonarFrame> alone(SyntheticFrame::Build(pipe));
    alone->CalcWallContour();
    alone->CalcWallMud(true, true);
    QVERIFY(alone->m_wallContourParam.ptCenter != QPoint(3, 4));
    video.CalcWallContour();
    for (int i = 0; i < video.SonarFrameCount(); ++i) {
        const WallContourParam &wall = video.SonarFrame(i)->m_wallContourParam;
        QCOMPARE(wall.ptCenterCustom, QPoint(21, 43));
        QCOMPARE(wall.ptCenter, alone->m_wallContourParam.ptCenter);
        QCOMPARE(wall.bMudFigure, alone->m_wallContourParam.bMudFigure);
        QCOMPARE(wall.nMudDepth, alone->m_wallContourParam.nMudDepth);
        QCOMPARE(wall.vecWallContour.size(), 130);
    }
}

QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
