#include "CFileSNR.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "DamagedRecording.h"
#include "DetectionParamConfigDlg.h"
#include "MergeFileDlg.h"
#include "ModalAnswerer.h"
#include "RecordingFixture.h"
#include "SyntheticFrame.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

namespace {

// How each recording below is damaged after it was written whole.
enum Damage {
    PipelineCutShort,     // the pipeline text ends inside 管段直径's value (stored 1000)
    PipelineOtherRoot,    // a whole text, but of another record
    PipelineEntityBomb,   // declares entities that expand beyond any record
    PipelineInGbk,        // the pipeline text's bytes are GBK, no UTF-8
    DiameterNotANumber,   // <nPipeDiameter>abc</nPipeDiameter>
    ElevationOutOfRange,  // <start_fElevation>1e999</start_fElevation>
    TesterInGbk,          // the project row's tester is 李工 in GBK
    ProjectNameInGbk      // and its project name
};

const int kStoredDiameter = 1000;
const float kElevation = 3.25f;
const QString kOwnUnit = QStringLiteral("市政公司");
const QString kTester = QStringLiteral("李工");
const QString kProjectName = QStringLiteral("二期工程");

// The notice's words for what the station shows and keeps.
QString WholeRowLine(const QString &reason)
{
    return QStringLiteral("管段属性无法读取（%1）：显示默认值，记录文件中的管段属性保持原样。"
                          "输入管段直径之前，各帧不显示积深和积宽")
        .arg(reason);
}

// A 1000 mm bore seen at 5 mm a sample, 200 mm of sediment on its floor.
SyntheticPipe Bore()
{
    SyntheticPipe pipe;
    pipe.beamCount = 128;
    pipe.sampleCount = 200;
    pipe.scanRadius = 2000;
    pipe.centre = QPointF(-5.0, 6.0);
    pipe.radius = 100.0;
    SyntheticFrame::SetSedimentDepth(pipe, 200.0);
    return pipe;
}

SonarProjectParam Project()
{
    SonarProjectParam project;
    project.strTester = kTester;
    project.strTestUnit = QStringLiteral("市政检测");
    project.strTestSite = QStringLiteral("长宁路");
    project.strTestDate = QStringLiteral("2024-05-06");
    project.strProjectName = kProjectName;
    return project;
}

SonarPipelineParam Pipeline(float testLength = 0.0f)
{
    SonarPipelineParam pipeline;
    pipeline.startWell.strID = QStringLiteral("YS-01");
    pipeline.endWell.strID = QStringLiteral("YS-02");
    pipeline.startWell.fElevation = kElevation;
    pipeline.nPipeDiameter = kStoredDiameter;
    pipeline.strOwnUnit = kOwnUnit;
    pipeline.fPipeLen = 45.5f;
    pipeline.fTestLen = testLength;
    return pipeline;
}

QByteArray Gbk(const QString &text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// Entities nested five deep: 10^5 characters from a text of a few hundred.
QString EntityBomb()
{
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE ZEK_CONFIG [\n<!ENTITY a \"aaaaaaaaaa\">\n");
    const QString names = QStringLiteral("abcde");
    for (int i = 1; i < names.size(); ++i)
        text += QStringLiteral("<!ENTITY %1 \"%2\">\n").arg(names[i]).arg(QStringLiteral("&%1;").arg(names[i - 1]).repeated(10));
    return text + QStringLiteral("]>\n<ZEK_CONFIG><PipelineParam><strRemark>&e;</strRemark>"
                                 "<nPipeDiameter>1000</nPipeDiameter></PipelineParam></ZEK_CONFIG>\n");
}

bool Spoil(const QString &path, Damage damage)
{
    const auto replace = [&](const char *from, const char *to) {
        return DamagedRecording::Execute(path, {QStringLiteral("UPDATE PipelineParam SET strParam = replace(strParam, '%1', '%2')")
                                                    .arg(QLatin1String(from), QLatin1String(to))});
    };
    switch (damage) {
    case PipelineCutShort:
        return DamagedRecording::Execute(
            path, {"UPDATE PipelineParam SET strParam = substr(strParam, 1, instr(strParam, '<nPipeDiameter>') + 16)"});
    case PipelineOtherRoot:
        return replace("ZEK_CONFIG", "ZEK_DectionParam");
    case PipelineEntityBomb:
        return DamagedRecording::Execute(path, {"UPDATE PipelineParam SET strParam = ?"}, {EntityBomb()});
    case PipelineInGbk:
        return DamagedRecording::Execute(path, {"UPDATE PipelineParam SET strParam = CAST(? AS TEXT)"},
                                         {Gbk(Pipeline().toXMLString())});
    case DiameterNotANumber:
        return replace("<nPipeDiameter>1000<", "<nPipeDiameter>abc<");
    case ElevationOutOfRange:
        return replace("<start_fElevation>3.25<", "<start_fElevation>1e999<");
    case TesterInGbk:
        return DamagedRecording::Execute(path, {"UPDATE ProjectParam SET strTester = CAST(? AS TEXT)"}, {Gbk(kTester)});
    case ProjectNameInGbk:
        return DamagedRecording::Execute(path, {"UPDATE ProjectParam SET strProjectName = CAST(? AS TEXT)"},
                                         {Gbk(kProjectName)});
    }
    return false;
}

// Both parameter rows exactly as stored: every column's type and bytes.
QString StoredParameterRows(const QString &path)
{
    QStringList project;
    for (const QString &column : SonarProjectParam::RowColumns())
        project << QStringLiteral("typeof(%1) || ':' || hex(%1)").arg(column);
    return RecordingFixture::Sqlite(
        path, QStringLiteral("select %1 from ProjectParam; select hex(strStartWellID), hex(strEndWellID), "
                             "typeof(strParam), hex(strParam) from PipelineParam")
                  .arg(project.join(QStringLiteral(" || '|' || "))));
}

QString StoredPipelineText(const QString &path)
{
    return RecordingFixture::Sqlite(path, QStringLiteral("select strParam from PipelineParam"));
}

template <typename T>
T *Child(const QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// The parameter panel as the main dialog keeps it: copies of the
// document's records, shown.
class Panel
{
public:
    Panel()
    {
        panel.m_ProjectParam = g_SonarDoc.m_ProjectParam;
        panel.m_PipelineParam = g_SonarDoc.m_PipelineParam;
        panel.UpdateParamTableView();
    }
    void Type(int row, const QString &text)
    {
        QAbstractItemModel *model = Child<QTableView>(&panel, "PipelineParamTableView")->model();
        model->setData(model->index(row, 0), text);
    }
    QString Shown(int row) const
    {
        const QAbstractItemModel *model = Child<QTableView>(&panel, "PipelineParamTableView")->model();
        return model->index(row, 0).data().toString();
    }
    void TypeProject(int row, const QString &text)
    {
        QAbstractItemModel *model = Child<QTableView>(&panel, "ProjectParamTableView")->model();
        model->setData(model->index(row, 1), text);
    }
    // Typed into the cell's editor and confirmed with Enter, as the operator does.
    void Enter(int row, const QString &text)
    {
        auto *view = Child<QTableView>(&panel, "PipelineParamTableView");
        const QModelIndex index = view->model()->index(row, 0);
        view->setCurrentIndex(index);
        QTest::keyClick(view, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(index));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        // Return commits the editor on the next turn of the event loop.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void Save() { QTest::mouseClick(Child<QPushButton>(&panel, "SaveChangesBtn"), Qt::LeftButton); }

    DetectionParamConfigDlg panel;
};

const int kPipeMaterialRow = 15;
const int kDiameterRow = 16;
const int kTestLenRow = 20;
const int kTestUnitRow = 2;

} // namespace

class TestStoredRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namedAtLoadAndKeptAsStored_data();
    void namedAtLoadAndKeptAsStored();
    void changedRecordOverUnreadRowAsksFirst_data();
    void changedRecordOverUnreadRowAsksFirst();
    void unparsedValueKeptWhenOthersChange();
    void enteredDiameterGivesSedimentFigures_data();
    void enteredDiameterGivesSedimentFigures();
    void projectRowWrittenColumnByColumn();
    void mergeBringsTestedLengthUp_data();
    void mergeBringsTestedLengthUp();

private:
    QString Write(const QString &name, const QVector<float> &distances, float testLength = 0.0f);
    bool Open(const QString &path);
    void Merge(const QString &second);

    std::unique_ptr<QTemporaryDir> m_folder;  // one for each test
    QString m_strNotice;
};

void TestStoredRecords::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_strNotice.clear();
}

void TestStoredRecords::cleanup()
{
    {
        auto lock = g_SonarDoc.LockSonarVideo();
        g_SonarDoc.m_SonarVideo.Release();
    }
    g_SonarDoc.m_VideoParam.SetDefault();
    g_SonarDoc.m_ProjectParam = SonarProjectParam();
    g_SonarDoc.m_PipelineParam = SonarPipelineParam();
}

QString TestStoredRecords::Write(const QString &name, const QVector<float> &distances, float testLength)
{
    const QString path = m_folder->filePath(name);
    return RecordingFixture::Write(path, distances, Bore(), Project(), Pipeline(testLength)) ? path : QString();
}

// Opened as the player opens a recording, then played.
bool TestStoredRecords::Open(const QString &path)
{
    ModalAnswerer answerer;
    const bool loaded = g_SonarDoc.LoadSNRFile(path);
    m_strNotice = g_SonarDoc.RecordingFiles().LastLoadNotice();
    g_SonarDoc.m_VideoParam.nCurVideoState = 1;
    return loaded;
}

// Through the merge dialog, as the operator merges.
void TestStoredRecords::Merge(const QString &second)
{
    ModalAnswerer answerer;
    MergeFileDlg dialog;
    dialog.ChooseMergeFile(second);
    QTest::mouseClick(Child<QPushButton>(&dialog, "OKBtn"), Qt::LeftButton);
    QVERIFY2(answerer.Seen().contains(QStringLiteral("tip:合并完成")), qPrintable(answerer.Seen().join('\n')));
}

void TestStoredRecords::namedAtLoadAndKeptAsStored_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("diameterRead");
    QTest::addColumn<bool>("othersRead");  // the pipeline's values the damage left whole

    QTest::newRow("pipeline cut short") << int(PipelineCutShort) << WholeRowLine("文本不完整或已损坏") << false << false;
    QTest::newRow("pipeline of another root")
        << int(PipelineOtherRoot) << WholeRowLine("文本不是管段属性记录") << false << false;
    QTest::newRow("pipeline entity bomb") << int(PipelineEntityBomb) << WholeRowLine("文本不完整或已损坏") << false
                                          << false;
    QTest::newRow("pipeline in GBK") << int(PipelineInGbk) << WholeRowLine("文本不是UTF-8编码") << false << false;
    QTest::newRow("diameter not a number")
        << int(DiameterNotANumber)
        << QStringLiteral("管段属性管段直径的存储值“abc”不是数值，无法读取：显示“600”，记录文件中的值保持原样。"
                          "输入管段直径之前，各帧不显示积深和积宽")
        << false << true;
    QTest::newRow("elevation out of range")
        << int(ElevationOutOfRange)
        << QStringLiteral("管段属性起始井高程的存储值“1e999”不是数值，无法读取：显示“0”，记录文件中的值保持原样") << true
        << true;
    QTest::newRow("tester in GBK") << int(TesterInGbk)
                                   << QStringLiteral("工程信息检测人员不是UTF-8文本，无法读取：显示“Tester”，记录文件中的值保持原样")
                                   << true << true;
    QTest::newRow("project name in GBK")
        << int(ProjectNameInGbk)
        << QStringLiteral("工程信息工程名称不是UTF-8文本，无法读取：显示“Project-1”，记录文件中的值保持原样") << true
        << true;
}

// Each damage named once at load, what is shown in its place, and both
// rows byte for byte as stored after every write-back the station makes
// into a recording: 保存修改 with nothing changed, judging a frame,
// applying a contour to every frame, and a merge.
void TestStoredRecords::namedAtLoadAndKeptAsStored()
{
    QFETCH(int, damage);
    QFETCH(QString, notice);
    QFETCH(bool, diameterRead);
    QFETCH(bool, othersRead);

    const QString path = Write("damaged.snr", {1.0f, 2.0f, 3.0f, 4.0f});
    const QString second = Write("second.snr", {5.0f, 6.0f});
    QVERIFY(!path.isEmpty() && !second.isEmpty());
    QVERIFY(Spoil(path, Damage(damage)));
    const QString stored = StoredParameterRows(path);
    QVERIFY(!stored.isEmpty());

    QVERIFY(Open(path));
    QCOMPARE(m_strNotice, notice);
    const SonarPipelineParam &pipeline = g_SonarDoc.m_PipelineParam;
    QCOMPARE(pipeline.nPipeDiameter, diameterRead ? kStoredDiameter : SonarPipelineParam().nPipeDiameter);
    QCOMPARE(pipeline.strOwnUnit, othersRead ? kOwnUnit : SonarPipelineParam().strOwnUnit);
    // The well numbers have columns of their own.
    QCOMPARE(pipeline.startWell.strID, QStringLiteral("YS-01"));
    QCOMPARE(pipeline.startWell.fElevation, othersRead && damage != ElevationOutOfRange ? kElevation : 0.0f);
    QCOMPARE(g_SonarDoc.m_ProjectParam.strTester, damage == TesterInGbk ? QStringLiteral("Tester") : kTester);
    // Without the bore no frame has a sediment figure, rather than one
    // measured against the default 600 mm.
    QCOMPARE(g_SonarDoc.m_VideoParam.nPipeDiameter, diameterRead ? kStoredDiameter : 0);
    for (int i = 0; i < g_SonarDoc.m_SonarVideo.SonarFrameCount(); ++i)
        QCOMPARE(g_SonarDoc.m_SonarVideo.SonarFrame(i)->m_wallContourParam.bMudFigure, diameterRead);

    {
        Panel panel;
        ModalAnswerer answerer;
        panel.Save();
        QCOMPARE(answerer.Seen(), QStringList());
        QCOMPARE(StoredParameterRows(path), stored);
    }

    CSonarFrame *judged = g_SonarDoc.m_SonarVideo.SonarFrame(1);
    judged->m_defectParam.SetDefectName(2);
    g_SonarDoc.m_VideoParam.nCurFrameIndex = 1;
    QVERIFY(g_SonarDoc.UpdateCurFrameToSNRFile());
    QCOMPARE(StoredParameterRows(path), stored);

    QVERIFY(g_SonarDoc.m_SonarVideo.SaveWallContourToAllFrame(g_SonarDoc.m_SonarVideo.SonarFrame(0)));
    QVERIFY(g_SonarDoc.UpdateAllFrameToSNRFile());
    QCOMPARE(StoredParameterRows(path), stored);

    Merge(second);
    QCOMPARE(g_SonarDoc.m_SonarVideo.SonarFrameCount(), 6);
    QCOMPARE(StoredParameterRows(path), stored);
    // The merged frames measure with the recording's bore, none either.
    for (int i = 4; i < 6; ++i)
        QCOMPARE(g_SonarDoc.m_SonarVideo.SonarFrame(i)->m_wallContourParam.bMudFigure, diameterRead);

    // And 保存修改 after all of it, still with nothing changed.
    Panel panel;
    panel.Save();
    QCOMPARE(StoredParameterRows(path), stored);
}

void TestStoredRecords::changedRecordOverUnreadRowAsksFirst_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("declined") << false;
    QTest::newRow("confirmed") << true;
}

// A pipeline row that could not be read whole cannot keep its values once
// the operator changes the record: the station says so, and writes the
// record it shows only when told to.
void TestStoredRecords::changedRecordOverUnreadRowAsksFirst()
{
    QFETCH(bool, confirmed);
    const QString path = Write("cut.snr", {1.0f, 2.0f});
    QVERIFY(Spoil(path, PipelineCutShort));
    const QString stored = StoredParameterRows(path);
    QVERIFY(Open(path));

    Panel panel;
    panel.Type(kPipeMaterialRow, QStringLiteral("塑料管"));
    panel.Type(kDiameterRow, QStringLiteral("1000"));
    ModalAnswerer answerer;
    answerer.AnswerQuestions({confirmed});
    panel.Save();
    QCOMPARE(answerer.Seen(),
             QStringList{QStringLiteral("question:记录文件中的管段属性无法读取（文本不完整或已损坏），其中存储的值都无法保留。\n"
                                        "保存将以当前显示的管段属性写入新的记录，是否保存？")});
    if (!confirmed) {
        QCOMPARE(StoredParameterRows(path), stored);
        QCOMPARE(g_SonarDoc.m_PipelineParam.strPipeMaterial, SonarPipelineParam().strPipeMaterial);
        return;
    }
    QCOMPARE(g_SonarDoc.m_PipelineParam.MeasuringDiameter(), kStoredDiameter);
    // The row is a whole record now, read back without a word, the tested
    // length still the frames' (none stored).
    QVERIFY(Open(path));
    QCOMPARE(m_strNotice, QString());
    QCOMPARE(g_SonarDoc.m_PipelineParam.strPipeMaterial, QStringLiteral("塑料管"));
    QCOMPARE(g_SonarDoc.m_PipelineParam.nPipeDiameter, kStoredDiameter);
    QVERIFY(StoredPipelineText(path).contains(QStringLiteral("<fTestLen>0</fTestLen>")));
}

// A value that does not parse goes back as stored when the operator
// changes another one: no question, nothing lost.
void TestStoredRecords::unparsedValueKeptWhenOthersChange()
{
    const QString path = Write("abc.snr", {1.0f, 2.0f});
    QVERIFY(Spoil(path, DiameterNotANumber));
    QVERIFY(Open(path));

    Panel panel;
    panel.Type(kPipeMaterialRow, QStringLiteral("塑料管"));
    ModalAnswerer answerer;
    panel.Save();
    QCOMPARE(answerer.Seen(), QStringList());
    const QString text = StoredPipelineText(path);
    QVERIFY2(text.contains(QStringLiteral("<nPipeDiameter>abc</nPipeDiameter>")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("<strPipeMaterial>塑料管</strPipeMaterial>")));

    QVERIFY(Open(path));
    QVERIFY2(m_strNotice.startsWith(QStringLiteral("管段属性管段直径的存储值“abc”")), qPrintable(m_strNotice));
    QCOMPARE(g_SonarDoc.m_PipelineParam.strPipeMaterial, QStringLiteral("塑料管"));
}

// Entered by the operator, the diameter is read: the frames measure their
// sediment with it, and the row stores it. The default shown counts too
// once the operator enters it.
void TestStoredRecords::enteredDiameterGivesSedimentFigures_data()
{
    QTest::addColumn<int>("entered");
    QTest::addColumn<bool>("onTheWall");
    QTest::newRow("the pipe's") << kStoredDiameter << true;
    // Entered, and so measured with, but a 600 mm circle is not this
    // 1000 mm pipe's wall: no figure rather than one made from it.
    QTest::newRow("the default shown") << SonarPipelineParam().nPipeDiameter << false;
}

void TestStoredRecords::enteredDiameterGivesSedimentFigures()
{
    QFETCH(int, entered);
    QFETCH(bool, onTheWall);
    const QString path = Write("abc.snr", {1.0f, 2.0f, 3.0f});
    QVERIFY(Spoil(path, DiameterNotANumber));
    QVERIFY(Open(path));
    QVERIFY(!g_SonarDoc.m_SonarVideo.SonarFrame(0)->m_wallContourParam.bMudFigure);

    Panel panel;
    panel.panel.show();
    panel.Enter(kDiameterRow, QString::number(entered));
    QCOMPARE(panel.Shown(kDiameterRow), QString::number(entered));
    panel.Save();
    QCOMPARE(g_SonarDoc.m_VideoParam.nPipeDiameter, entered);
    const double expected = SyntheticFrame::SedimentDepthMm(Bore());
    for (int i = 0; i < 3; ++i) {
        const WallContourParam &wall = g_SonarDoc.m_SonarVideo.SonarFrame(i)->m_wallContourParam;
        QCOMPARE(wall.bMudFigure, onTheWall);
        if (onTheWall)
            QVERIFY2(std::abs(wall.nMudDepth - expected) <= 15.0, qPrintable(QString::number(wall.nMudDepth)));
    }
    QVERIFY(StoredPipelineText(path).contains(QStringLiteral("<nPipeDiameter>%1</nPipeDiameter>").arg(entered)));
    QVERIFY(Open(path));
    QCOMPARE(m_strNotice, QString());
}

// Only the columns the operator changed are written: a column that is no
// UTF-8 keeps its bytes beside them.
void TestStoredRecords::projectRowWrittenColumnByColumn()
{
    const QString path = Write("gbk.snr", {1.0f, 2.0f});
    QVERIFY(Spoil(path, TesterInGbk));
    QVERIFY(Open(path));

    Panel panel;
    panel.TypeProject(kTestUnitRow, QStringLiteral("二队"));
    panel.Save();
    QCOMPARE(RecordingFixture::Sqlite(path, "select hex(strTester), strTestUnit, strProjectName from ProjectParam"),
             QStringLiteral("%1|二队|%2").arg(QString::fromLatin1(Gbk(kTester).toHex().toUpper()), kProjectName));
    QVERIFY(Open(path));
    QCOMPARE(g_SonarDoc.m_ProjectParam.strTestUnit, QStringLiteral("二队"));
    QVERIFY(m_strNotice.startsWith(QStringLiteral("工程信息检测人员不是UTF-8文本")));
}

void TestStoredRecords::mergeBringsTestedLengthUp_data()
{
    QTest::addColumn<float>("storedLength");
    QTest::addColumn<float>("mergedLength");
    // Frames 0-4.2 m, then 4.3-7.78 m merged.
    QTest::newRow("none stored: the frames'") << 0.0f << 7.78f;
    QTest::newRow("entered by the operator") << 5.5f << 5.5f;
}

// After a merge the tested length is the merged list's, in the document
// and in the 检测信息 table, unless the recording stores one the operator
// entered; saving it unchanged still stores none.
void TestStoredRecords::mergeBringsTestedLengthUp()
{
    QFETCH(float, storedLength);
    QFETCH(float, mergedLength);
    const QString path = Write("first.snr", {0.0f, 1.4f, 2.8f, 4.2f}, storedLength);
    const QString second = Write("second.snr", {4.3f, 6.0f, 7.78f});
    QVERIFY(Open(path));
    QCOMPARE(g_SonarDoc.m_PipelineParam.fTestLen, storedLength > 0.0f ? storedLength : 4.2f);
    const QString stored = StoredParameterRows(path);

    Panel panel;
    Merge(second);
    panel.panel.TakeMergedTestLen(g_SonarDoc.m_PipelineParam);
    QCOMPARE(g_SonarDoc.m_PipelineParam.fTestLen, mergedLength);
    QCOMPARE(panel.Shown(kTestLenRow), QString::number(mergedLength, 'f', 2));

    panel.Save();
    QCOMPARE(StoredParameterRows(path), stored);
    QCOMPARE(g_SonarDoc.m_PipelineParam.fTestLen, mergedLength);
}

QTEST_MAIN(TestStoredRecords)
#include "tst_storedrecords.moc"
