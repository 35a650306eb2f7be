// The inspection report of a recording, written through the DOCX server
// from the report's own templates, and checked where it lands: in the
// written document, and in what LibreOffice makes of it.
#include "AutomationRegistry.h"
#include "CModelReport.h"
#include "CReportValueDictionary.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CjkFontAliases.h"
#include "DocxApplication.h"
#include "DocxChart.h"
#include "DocxDocument.h"
#include "DocxPackage.h"
#include "DocxTables.h"
#include "EnglishTranslation.h"
#include "FailingAllocation.h"
#include "LibreOfficeLayout.h"
#include "MergeFileDlg.h"
#include "ModalAnswerer.h"
#include "MyImageUnitConverter.h"
#include "OfficeCheck.h"
#include "PicturePixels.h"
#include "ParallelWork.h"
#include "QDrawMudImages.h"
#include "RecordingFixture.h"
#include "ReportSurvey.h"
#include "WordXml.h"
#include "ZipArchive.h"
#include "ZipFixture.h"
#include "frmMessageBox.h"
#include "myHelper.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTranslator>
#include <QtMath>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

const float kMissing = -1.0e9f; // a null entry of a frame list
const float kNoDistance = std::numeric_limits<float>::quiet_NaN();

// The sediment of the whole-report survey: none before 10 m and after 35 m,
// a bank rising to 200 mm between.
double SedimentAt(float distance)
{
    if (distance < 10.0f || distance > 35.0f)
        return 0.0;
    return 40.0 + 160.0 * qSin(M_PI * (distance - 10.0) / 25.0);
}

// The cross-section of a sediment of height h in a pipe of diameter d, in
// m², from the chord: r² acos((r - h) / r) - (r - h) sqrt(2rh - h²).
double SegmentArea(double d, double h)
{
    const double r = d / 2.0;
    h = qBound(0.0, h, d);
    return (r * r * qAcos((r - h) / r) - (r - h) * qSqrt(2.0 * r * h - h * h)) * 1e-6;
}

// A frame list with nulls where kMissing stands and the given stored depths;
// the frames at the indexes withoutFigure have no sediment figure, their
// depths then being what was stored before.
struct FrameList
{
    QVector<CSonarFrame *> frames;
    std::vector<std::unique_ptr<CSonarFrame>> owned;

    FrameList(const QVector<float> &distances, const QVector<int> &depths, const QVector<int> &withoutFigure = {})
    {
        for (int i = 0; i < distances.size(); ++i) {
            if (distances.at(i) == kMissing) {
                frames << nullptr;
                continue;
            }
            owned.emplace_back(new CSonarFrame());
            owned.back()->fDistance = distances.at(i);
            owned.back()->m_wallContourParam.nMudDepth = depths.value(i, 0);
            owned.back()->m_wallContourParam.bMudFigure = !withoutFigure.contains(i);
            frames << owned.back().get();
        }
    }
};

// Distances from start, step apart, up to end (within a hundredth of a step).
QVector<float> Stretch(double start, double end, double step)
{
    QVector<float> distances;
    for (int k = 0; start + k * step <= end + step / 100.0; ++k)
        distances << float(start + k * step);
    return distances;
}

// Every text the report asks to be translated comes back changed, as with
// the English translation installed.
class EveryTextTranslated : public QTranslator
{
public:
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QStringLiteral("«%1»").arg(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }
};

// Answers the modal boxes of the widget kit as they come, noting each.
class BoxAnswer : public QObject
{
public:
    explicit BoxAnswer(bool confirm = true)
        : m_confirm(confirm)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswer::look);
        m_timer.start(20);
    }
    QStringList seen;

private:
    void look()
    {
        auto *box = qobject_cast<frmMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen << box->findChild<QLabel *>("labInfo")->text();
        box->findChild<QPushButton *>(m_confirm ? "btnOk" : "btnCancel")->click();
    }

    QTimer m_timer;
    bool m_confirm;
};

QString flat(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Each picture in a PDF as pdfimages lists it: "width x height" in pixels,
// and the pixels per inch it is drawn at across and down.
struct PdfPicture
{
    QString size;
    int xPpi = 0;
    int yPpi = 0;
};

QVector<PdfPicture> pdfPictures(const QString &pdf)
{
    QVector<PdfPicture> pictures;
    for (const QString &line : run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n')) {
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        const QStringList columns = line.simplified().split(' ');
        if (columns.size() > 13 && columns.at(2) == QLatin1String("image"))
            pictures.append({columns.at(3) + 'x' + columns.at(4), columns.at(12).toInt(), columns.at(13).toInt()});
    }
    return pictures;
}

// One page's text, white space taken out.
QString pdfPageText(const QString &pdf, int page)
{
    return flat(run(QStringLiteral("pdftotext"), {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"}));
}

// The page the sediment table stands on (the contents name its section
// too, but only its own page holds the table); 0 when none does.
int SedimentPage(const RenderedDocument &rendered)
{
    for (int page = 1; page <= rendered.pages; ++page) {
        const QString text = pdfPageText(rendered.pdf, page);
        if (text.startsWith(QStringLiteral("3淤积状况")) && text.contains(QStringLiteral("平均淤积深度(mm)")))
            return page;
    }
    return 0;
}

QStringList pdfPictureSizes(const QString &pdf)
{
    QStringList sizes;
    for (const PdfPicture &picture : pdfPictures(pdf))
        sizes << picture.size;
    return sizes;
}

// REPORT_SHOTS=<folder> keeps the pictures and pages the tests make, to look at.
void keep(const QImage &image, const QString &name)
{
    const QString shots = qEnvironmentVariable("REPORT_SHOTS");
    if (!shots.isEmpty())
        image.save(QStringLiteral("%1/%2.png").arg(shots, name));
}

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

// How many allocations the GUI thread had made when the report logged that
// it refreshes its contents and that it saved.
struct AllocationMarks
{
    long contents = -1;
    long saved = -1;
};
AllocationMarks g_marks;
QtMessageHandler g_unmarkedHandler = nullptr;

void markAllocations(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("UpdateContents......"))
        g_marks.contents = FailingAllocation::Made();
    else if (message == QLatin1String("save Done."))
        g_marks.saved = FailingAllocation::Made();
    const FailingAllocation::Paused paused;
    g_unmarkedHandler(type, context, message);
}

} // namespace

class tst_Report : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unitConverter_data();
    void unitConverter();
    void dictionaryValues_data();
    void dictionaryValues();
    void defectLevelString_data();
    void defectLevelString();
    void sedimentMeasures_data();
    void sedimentMeasures();
    void mergedPassCountsEachMetreOnce_data();
    void mergedPassCountsEachMetreOnce();
    void sedimentPictures_data();
    void sedimentPictures();
    void mudTablePicture();
    void mudCurvePicture();
    void mudCurveGaps_data();
    void mudCurveGaps();
    void mudTableWithoutFigure();
    void pictureFontsHaveEveryGlyph_data();
    void pictureFontsHaveEveryGlyph();
    void temporaryPictures();
    void reportEdgeCases_data();
    void reportEdgeCases();
    void reportSediment_data();
    void reportSediment();
    void templateMissing_data();
    void templateMissing();
    void templateRefused_data();
    void templateRefused();
    void reportNotWritten_data();
    void reportNotWritten();
    void reportOutOfMemory_data();
    void reportOutOfMemory();
    void openWord_data();
    void openWord();
    void defectPicturesInFrameOrder();
    void reportAfterMergeCoversMergedPipe();
    void wholeReport();

public slots:
    void openedUrl(const QUrl &url) { m_openedUrls << url; }

private:
    QString path(const QString &name) const { return m_folder.filePath(name); }
    QString picture(const QString &name, int width, int height, const QColor &colour);
    std::unique_ptr<DocxDocument> reopen(const QString &file);
    static QString cell(const DocxDocument &document, int table, int row, int column);
    static QStringList row(const DocxDocument &document, int table, int row, int from, int to);
    void smallSurvey(int diameter, float length, const QVector<float> &distances);
    void withoutOffice();

    QTemporaryDir m_folder;
    QList<QUrl> m_openedUrls;
};

void tst_Report::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QCOMPARE(MyImageUnitConverter::ScreenLogicalDpiY(), 96); // QT_FONT_DPI=96 from the test's environment
    QVERIFY(CjkFontAliases::Install());
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedUrl");
}

void tst_Report::init()
{
    AutomationRegistry::instance().restoreDefaults();
    AutomationRegistry::instance().resetUnknownMembers();
}

// LibreOffice only for the whole report: without it the page numbers are
// estimated (the contents refresh and the page count each say so), and the
// report is written all the same.
void tst_Report::withoutOffice()
{
    qputenv("ARDVANE_SOFFICE", path("no-office-here").toUtf8());
    for (int i = 0; i < 2; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^docx: no layout pass")));
}

void tst_Report::cleanup()
{
    ReportSurvey::Clear();
    g_SonarDoc.m_VideoParam.SetDefault();
    qunsetenv("ARDVANE_SOFFICE");
    QCOMPARE(AutomationRegistry::instance().unknownMembers(), QStringList());
}

QString tst_Report::picture(const QString &name, int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 8));
    painter.drawEllipse(QRect(width / 8, height / 8, width * 3 / 4, height * 3 / 4));
    painter.end();
    const QString file = path(name);
    return image.save(file, "PNG") ? file : QString();
}

std::unique_ptr<DocxDocument> tst_Report::reopen(const QString &file)
{
    auto document = std::make_unique<DocxDocument>();
    QString error;
    if (!document->open(file, &error)) {
        qWarning() << "reopen" << file << error;
        return nullptr;
    }
    return document;
}

QString tst_Report::cell(const DocxDocument &document, int table, int row, int column)
{
    return WordXml::text(DocxTables::cell(document.tables().value(table - 1), row, column));
}

QStringList tst_Report::row(const DocxDocument &document, int table, int row, int from, int to)
{
    QStringList texts;
    for (int column = from; column <= to; ++column)
        texts << cell(document, table, row, column);
    return texts;
}

// Frames at the distances (kMissing: none there is not possible in the
// document's list), each with 300 mm of sediment stored.
void tst_Report::smallSurvey(int diameter, float length, const QVector<float> &distances)
{
    ReportSurvey::SetRecords(diameter, length);
    QVector<CSonarFrame *> frames;
    for (float distance : distances)
        frames << ReportSurvey::StoredFrame(distance, 300);
    ReportSurvey::Insert(frames);
}

// --- unit converter ------------------------------------------------------------------

void tst_Report::unitConverter_data()
{
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("expected");

    QTest::newRow("1 cm in points") << "cm-pt" << 1.0 << 28.35;
    QTest::newRow("0 cm in points") << "cm-pt" << 0.0 << 0.0;
    QTest::newRow("1 cm in pixels") << "cm-px" << 1.0 << 38.0;
    QTest::newRow("sampling row 0.6 cm") << "cm-px" << 0.6 << 23.0;
    QTest::newRow("table cell 1.6 cm") << "cm-px" << 1.6 << 60.0;
    QTest::newRow("defect picture 11.64 cm") << "cm-px" << 11.64 << 440.0;
    QTest::newRow("curve 21.94 cm") << "cm-px" << 21.94 << 829.0;
    QTest::newRow("curve 5.29 cm") << "cm-px" << 5.29 << 200.0;
    QTest::newRow("table 22.58 cm") << "cm-px" << 22.58 << 854.0;
    QTest::newRow("table 6.46 cm") << "cm-px" << 6.46 << 244.0;
    QTest::newRow("0 cm in pixels") << "cm-px" << 0.0 << 0.0;
    QTest::newRow("72 pt in pixels") << "pt-px" << 72.0 << 96.0;
    QTest::newRow("96 px in points") << "px-pt" << 96.0 << 72.0;
    QTest::newRow("100 px in points") << "px-pt" << 100.0 << 75.0;
    QTest::newRow("440 px in points") << "px-pt" << 440.0 << 330.0;
    QTest::newRow("0 px in points") << "px-pt" << 0.0 << 0.0;
    // Fractions of an inch count (they were dropped: 95 px gave 0 cm).
    QTest::newRow("150 px in cm") << "px-cm" << 150.0 << 3.97;
    QTest::newRow("95 px in cm") << "px-cm" << 95.0 << 2.51;
    QTest::newRow("96 px in cm") << "px-cm" << 96.0 << 2.54;
    QTest::newRow("0 px in cm") << "px-cm" << 0.0 << 0.0;
}

void tst_Report::unitConverter()
{
    QFETCH(QString, conversion);
    QFETCH(double, input);
    QFETCH(double, expected);
    double result = 0.0;
    if (conversion == "cm-pt")
        result = MyImageUnitConverter::CentimetersToPoints(float(input));
    else if (conversion == "cm-px")
        result = MyImageUnitConverter::CentimetersToPixel(float(input));
    else if (conversion == "pt-px")
        result = MyImageUnitConverter::PointsToPixel(float(input));
    else if (conversion == "px-pt")
        result = MyImageUnitConverter::PixelToPoints(int(input));
    else
        result = MyImageUnitConverter::PixelToCentimeters(int(input));
    QVERIFY2(qAbs(result - expected) < 1e-4, qPrintable(QString::number(result)));
    QCOMPARE(MyImageUnitConverter::ScreenLogicalDpiX(), 96);
}

// --- value dictionary --------------------------------------------------------------------

void tst_Report::dictionaryValues_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");

    QTest::newRow("project") << "工程名称" << ReportSurvey::kProjectName;
    QTest::newRow("site") << "工程地点" << ReportSurvey::kTestSite;
    QTest::newRow("unit") << "检测单位" << ReportSurvey::kTestUnit;
    QTest::newRow("date") << "检测日期" << ReportSurvey::kTestDate;
    QTest::newRow("tester") << "检测人员" << ReportSurvey::kTester;
    QTest::newRow("built") << "建设日期" << "2010-06-01";
    QTest::newRow("section") << "管段编号" << "Y01-Y02";
    QTest::newRow("type") << "管道类型" << QStringLiteral("污水管");
    QTest::newRow("material") << "管道材质" << QStringLiteral("钢筋混凝土");
    // The end well's burial depth, kept in millimetres by the record.
    QTest::newRow("burial depth") << "埋设深度" << "1500mm";
    QTest::newRow("burial depth, sediment table") << "管道埋深" << "1500mm";
    QTest::newRow("diameter") << "管道直径" << "600mm";
    QTest::newRow("pipe length") << "管段长度" << "62.50m";
    QTest::newRow("tested length") << "检测长度" << "60.00m";
    QTest::newRow("owner") << "权属单位" << QStringLiteral("市排水公司");
    QTest::newRow("position") << "井口坐标" << QStringLiteral("经度:120.12346，纬度:30.76543");
    QTest::newRow("elevation") << "井口高程" << "5.50m";
    QTest::newRow("no such caption") << "检测方向" << "(default)";
}

void tst_Report::dictionaryValues()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);
    ReportSurvey::SetRecords(600, 60.0f);
    CReportValueDictionary dictionary;
    QCOMPARE(dictionary.FindValue(caption, "(default)"), QStringLiteral("(default)"));
    dictionary.FillDictionary();
    QCOMPARE(dictionary.FindValue(caption, "(default)"), value);

    // The report speaks its template's language whatever the station's: a
    // translation changes none of its texts.
    EveryTextTranslated translation;
    QCoreApplication::installTranslator(&translation);
    dictionary.FillDictionary();
    const QString translated = dictionary.FindValue(caption, "(default)");
    QCoreApplication::removeTranslator(&translation);
    QCOMPARE(translated, value);

    // A damaged record gives no "nan" or "inf".
    g_SonarDoc.m_PipelineParam.fTestLen = qQNaN();
    g_SonarDoc.m_PipelineParam.fPipeLen = qInf();
    g_SonarDoc.m_PipelineParam.fEndBuriedDepth = qQNaN();
    g_SonarDoc.m_PipelineParam.startWell.fElevation = -qInf();
    g_SonarDoc.m_PipelineParam.startWell.fLatitude = qQNaN();
    dictionary.FillDictionary();
    QVERIFY(!dictionary.FindValue(caption, "").contains("nan", Qt::CaseInsensitive));
    QVERIFY(!dictionary.FindValue(caption, "").contains("inf", Qt::CaseInsensitive));
}

void tst_Report::defectLevelString_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("grade");
    QTest::addColumn<QString>("text");

    QTest::newRow("sediment, grade 1") << 10 << 0 << QStringLiteral("1级:沉积物厚度为管径的20%~30%");
    QTest::newRow("fracture, grade 4") << 0 << 3 << QStringLiteral("4级:管壁材料发生脱落的环向范围大于弧长60º");
    QTest::newRow("corrosion has three grades") << 2 << 3 << "";
    QTest::newRow("grade -1") << 10 << -1 << "";
    QTest::newRow("grade 4") << 10 << 4 << "";
    QTest::newRow("normal") << -1 << 0 << "";
    QTest::newRow("code 16") << 16 << 0 << "";
}

void tst_Report::defectLevelString()
{
    QFETCH(int, code);
    QFETCH(int, grade);
    QFETCH(QString, text);
    QCOMPARE(CReportValueDictionary::DefectLevelString(code, grade), text);
}

// --- sediment measures ---------------------------------------------------------------------

void tst_Report::sedimentMeasures_data()
{
    QTest::addColumn<QVector<float>>("distances");
    QTest::addColumn<QVector<int>>("depths");
    QTest::addColumn<QVector<int>>("withoutFigure"); // indexes of frames without a sediment figure
    QTest::addColumn<int>("diameter");
    QTest::addColumn<float>("length");
    QTest::addColumn<double>("volume"); // m³
    QTest::addColumn<double>("average"); // mm

    const QVector<int> all;
    const double half = M_PI * 300.0 * 300.0 * 1e-6 / 2.0; // 300 mm in a 600 mm pipe
    const double tenth = SegmentArea(600, 100);             // 100 mm in a 600 mm pipe
    QTest::newRow("two frames, 1 m") << QVector<float>{0, 1} << QVector<int>{300, 300} << all << 600 << 1.0f << half
                                     << 300.0;
    QTest::newRow("last span to the tested length")
        << QVector<float>{0, 1} << QVector<int>{300, 300} << all << 600 << 3.0f << 3 * half << 300.0;
    // A frame left out is bridged: the span before it runs on to the next.
    QTest::newRow("missing frame in the middle")
        << QVector<float>{0, 1, kMissing, 3, 4} << QVector<int>{300, 300, 0, 300, 300} << all << 600 << 5.0f
        << 5 * half << 300.0;
    QTest::newRow("frame at no distance") << QVector<float>{0, 1, kNoDistance, 3, 4}
                                         << QVector<int>{300, 300, 300, 300, 300} << all << 600 << 5.0f << 5 * half
                                         << 300.0;
    // Spans that would run backwards cover no pipe.
    QTest::newRow("not starting at 0 m")
        << QVector<float>{5, 6, 7} << QVector<int>{300, 300, 300} << all << 600 << 2.0f << 2 * half << 300.0;
    // In order of distance: 0-1, 1-2, 2-3, each metre once.
    QTest::newRow("distances out of order")
        << QVector<float>{0, 2, 1, 3} << QVector<int>{300, 300, 300, 300} << all << 600 << 3.0f << 3 * half << 300.0;
    QTest::newRow("tested length not a number")
        << QVector<float>{0, 1} << QVector<int>{300, 300} << all << 600 << kNoDistance << half << 300.0;
    QTest::newRow("no sediment") << QVector<float>{0, 1} << QVector<int>{0, 0} << all << 600 << 2.0f << 0.0 << 0.0;
    QTest::newRow("full pipe and beyond") << QVector<float>{0, 1} << QVector<int>{600, 900} << all << 600 << 2.0f
                                          << 2 * 2 * half << 750.0;
    QTest::newRow("negative depth") << QVector<float>{0, 1} << QVector<int>{-50, 300} << all << 600 << 2.0f << half
                                    << 125.0;
    QTest::newRow("no diameter") << QVector<float>{0, 1} << QVector<int>{300, 300} << all << 0 << 2.0f << 0.0
                                 << 300.0;
    QTest::newRow("no frames") << QVector<float>{} << QVector<int>{} << all << 600 << 2.0f << 0.0 << 0.0;
    QTest::newRow("only missing frames") << QVector<float>{kMissing, kMissing} << QVector<int>{} << all << 600 << 2.0f
                                         << 0.0 << 0.0;

    // Frames without a figure: neither what was stored before nor 0 is read.
    // The frame before them spans on to the next measured one.
    QTest::newRow("without a figure, stale depths") << QVector<float>{0, 1, 2, 3, 4} << QVector<int>{300, 300, 550, 480, 300}
                                                    << QVector<int>{2, 3} << 600 << 5.0f << 5 * half << 300.0;
    QTest::newRow("without a figure, depths 0") << QVector<float>{0, 1, 2, 3, 4} << QVector<int>{300, 300, 0, 0, 300}
                                                << QVector<int>{2, 3} << 600 << 5.0f << 5 * half << 300.0;
    // The last measured frame reaches the tested length; nothing measured
    // before the first one covers the pipe up to it.
    QTest::newRow("without a figure at both ends")
        << QVector<float>{0, 1, 2, 3} << QVector<int>{550, 300, 300, 0} << QVector<int>{0, 3} << 600 << 4.0f
        << 3 * half << 300.0;
    QTest::newRow("no frame with a figure") << QVector<float>{0, 1} << QVector<int>{300, 0} << QVector<int>{0, 1}
                                            << 600 << 2.0f << 0.0 << 0.0;
    QTest::newRow("clean pipe measured") << QVector<float>{0, 1, 2} << QVector<int>{0, 300, 0} << QVector<int>{1}
                                         << 600 << 3.0f << 0.0 << 0.0;

    // A second pass merged after the first over the same stretch counts
    // each metre once. Frames at one distance share its span: the mean of
    // their sections.
    QTest::newRow("second pass at the same distances")
        << QVector<float>{0, 1, 2, 3, 0, 1, 2, 3} << QVector<int>{300, 300, 300, 300, 100, 100, 100, 100} << all << 600
        << 4.0f << 4 * (half + tenth) / 2 << 200.0;
    QTest::newRow("second pass between the first's distances")
        << QVector<float>{0, 1, 2, 3, 0.5f, 1.5f, 2.5f, 3.5f} << QVector<int>{300, 300, 300, 300, 300, 300, 300, 300}
        << all << 600 << 4.0f << 4 * half << 300.0;
    QTest::newRow("second pass over part of the first")
        << QVector<float>{0, 1, 2, 3, 1, 2} << QVector<int>{300, 300, 300, 300, 100, 100} << all << 600 << 4.0f
        << 2 * half + 2 * (half + tenth) / 2 << 700.0 / 3;
    QTest::newRow("second pass with a frame without a figure")
        << QVector<float>{0, 1, 2, 3, 0, 1, 2, 3} << QVector<int>{300, 300, 300, 300, 300, 550, 300, 300}
        << QVector<int>{5} << 600 << 4.0f << 4 * half << 300.0;
}

void tst_Report::sedimentMeasures()
{
    QFETCH(QVector<float>, distances);
    QFETCH(QVector<int>, depths);
    QFETCH(QVector<int>, withoutFigure);
    QFETCH(int, diameter);
    QFETCH(float, length);
    QFETCH(double, volume);
    QFETCH(double, average);
    const FrameList list(distances, depths, withoutFigure);
    const float measured = CReportValueDictionary::CalculateMudVolume(list.frames, diameter, length);
    QVERIFY2(qAbs(measured - volume) < 1e-5, qPrintable(QStringLiteral("%1 m³, not %2").arg(measured).arg(volume)));
    QVERIFY(qAbs(CReportValueDictionary::CalculateAvgMud(list.frames) - average) < 1e-9);
    for (int depth : {-10, 0, 1, 150, 300, 451, 600, 601}) {
        const double area = CReportValueDictionary::CalculateArea(diameter, depth);
        QVERIFY(qIsFinite(area));
        QVERIFY(qAbs(area - (diameter > 0 ? SegmentArea(diameter, depth) : 0.0)) < 1e-6);
    }
}

// A survey 0-4.2 m with a second one over the same 4.2 m merged after it:
// the volume is that of either pass alone, at every spacing and however
// far the second pass's frames fall between the first's.
void tst_Report::mergedPassCountsEachMetreOnce_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("offset"); // of the second pass's frames, in steps
    QTest::newRow("0.1 m, same distances") << 0.1 << 0.0;
    QTest::newRow("0.1 m, halfway between") << 0.1 << 0.5;
    QTest::newRow("0.05 m, a fifth along") << 0.05 << 0.2;
    QTest::newRow("0.3 m, nine tenths along") << 0.3 << 0.9;
}

void tst_Report::mergedPassCountsEachMetreOnce()
{
    QFETCH(double, step);
    QFETCH(double, offset);
    const float length = 4.2f;
    const QVector<float> first = Stretch(0.0, length, step);
    const QVector<float> second = Stretch(offset * step, length - step + offset * step, step);
    const FrameList alone(first, QVector<int>(first.size(), 150));
    const FrameList merged(first + second, QVector<int>(first.size() + second.size(), 150));
    const double truth = length * SegmentArea(600, 150);
    const float single = CReportValueDictionary::CalculateMudVolume(alone.frames, 600, length);
    const float both = CReportValueDictionary::CalculateMudVolume(merged.frames, 600, length);
    QVERIFY2(qAbs(single - truth) < 1e-4, qPrintable(QString::number(single)));
    QVERIFY2(qAbs(both - single) < 1e-4, qPrintable(QStringLiteral("%1 m³ merged, %2 alone").arg(both).arg(single)));
}

// --- sediment pictures ---------------------------------------------------------------------

void tst_Report::sedimentPictures_data()
{
    QTest::addColumn<QVector<float>>("distances");
    QTest::addColumn<int>("diameter");
    QTest::addColumn<float>("length");
    QTest::addColumn<double>("pixelsPerMetre");
    QTest::addColumn<bool>("curve");
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("rows");

    // 23 px of sampling row at 92 px/m: frames more than 0.25 m apart.
    const QVector<float> everyTenth{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    QTest::newRow("every 0.1 m, gap 0.25 m") << everyTenth << 600 << 1.0f << 92.0 << true << true << 3;
    QTest::newRow("two frames 1 m apart") << QVector<float>{0, 1} << 600 << 1.0f << 854.0 << true << true << 1;
    QTest::newRow("one frame") << QVector<float>{0} << 600 << 1.0f << 854.0 << false << true << 0;
    QTest::newRow("none beyond the gap") << QVector<float>{0, 0.1f, 0.2f} << 600 << 1.0f << 92.0 << false << true
                                         << 0;
    QTest::newRow("missing frame in the middle")
        << QVector<float>{0, kMissing, 0.6f, 0.9f} << 600 << 1.0f << 92.0 << true << true << 2;
    QTest::newRow("distances out of order") << QVector<float>{0, 0.6f, 0.3f, 0.9f} << 600 << 1.0f << 92.0 << true
                                            << true << 2;
    // Damaged recordings: no picture, and no crash.
    QTest::newRow("no frames") << QVector<float>{} << 600 << 1.0f << 92.0 << false << false << 0;
    QTest::newRow("missing frame 0") << QVector<float>{kMissing, 0.5f, 1.0f} << 600 << 1.0f << 92.0 << false << false
                                     << 0;
    QTest::newRow("frame 0 at no distance") << QVector<float>{kNoDistance, 0.5f, 1.0f} << 600 << 1.0f << 92.0 << false
                                            << false << 0;
    QTest::newRow("no diameter") << QVector<float>{0, 0.5f, 1.0f} << 0 << 1.0f << 92.0 << false << false << 2;
    QTest::newRow("tested length not a number")
        << QVector<float>{0, 0.5f, 1.0f} << 600 << kNoDistance << 92.0 << true << false << 2;
    // A scale running backwards must not keep answering the same frame.
    QTest::newRow("negative scale") << QVector<float>{0, 0.1f, 0.2f} << 600 << -1.0f << -92.0 << true << true << 2;
}

void tst_Report::sedimentPictures()
{
    QFETCH(QVector<float>, distances);
    QFETCH(int, diameter);
    QFETCH(float, length);
    QFETCH(double, pixelsPerMetre);
    QFETCH(bool, curve);
    QFETCH(bool, table);
    QFETCH(int, rows);
    const FrameList list(distances, QVector<int>(distances.size(), 120));
    const QString curvePath = QDrawMudImages::GenerateMudCurve(list.frames, diameter, length, 829, 200, pixelsPerMetre);
    const QString tablePath =
        QDrawMudImages::GenerateMudTableGraph(list.frames, diameter, length, 854, 244, pixelsPerMetre);
    QCOMPARE(!curvePath.isEmpty(), curve);
    QCOMPARE(!tablePath.isEmpty(), table);
    QCOMPARE(QDrawMudImages::MudTableRowsCount(list.frames, pixelsPerMetre), rows);
    if (curve) {
        QVERIFY(curvePath.endsWith("-MudCurve.png"));
        QCOMPARE(QImage(curvePath).size(), QSize(829, 200));
    }
    if (table) {
        QVERIFY(tablePath.endsWith("-MudTable.png"));
        QCOMPARE(QImage(tablePath).size(), QSize(854, 244));
    }
}

// Frames at 0 m and 1 m of a 2 m pipe at 427 px/m: two bands of the table
// turned by 90 degrees, the first closed by a solid line at column 427.
void tst_Report::mudTablePicture()
{
    const FrameList list({0.0f, 1.0f}, {150, 300});
    const QImage image(QDrawMudImages::GenerateMudTableGraph(list.frames, 600, 2.0f, 854, 244, 427.0));
    QVERIFY(!image.isNull());
    keep(image, "mud-table-two-bands");
    const int cell = 60; // 1.6 cm
    // The band boundary: solid from row 1 to the bottom.
    for (int y = 1; y < image.height(); ++y)
        QVERIFY2(isDark(image.pixel(427, y)), qPrintable(QString::number(y)));
    // Row lines at rows 1, 1 + cell, ... across the picture; none closes
    // the fourth text row.
    for (int k = 0; k < 4; ++k) {
        for (int x = 1; x < image.width() - 1; x += 7)
            QVERIFY2(isDark(image.pixel(x, 1 + k * cell)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(k)));
    }
    QVERIFY(!isDark(image.pixel(300, 1 + 4 * cell)));
    // Each band carries four texts, one per row cell, centred in it.
    for (const int band : {213, 640}) {
        for (int k = 0; k < 4; ++k) {
            int dark = 0;
            for (int y = 1 + k * cell + 3; y < (k + 1) * cell - 2; ++y) {
                for (int x = band - 20; x <= band + 20; ++x)
                    dark += isDark(image.pixel(x, y)) ? 1 : 0;
            }
            QVERIFY2(dark > 20, qPrintable(QStringLiteral("band %1 row %2: %3").arg(band).arg(k).arg(dark)));
        }
    }
    // The first column of pixels before the first band stays background.
    QCOMPARE(image.pixel(0, 100), qRgb(245, 245, 245));
}

// Frames every 0.1 m with growing sediment at 92 px/m (gap 0.25 m): the
// guide lines, the curve through the samples and their drop lines.
void tst_Report::mudCurvePicture()
{
    QVector<float> distances;
    QVector<int> depths;
    for (int i = 0; i <= 10; ++i) {
        distances << i * 0.1f;
        depths << 30 * i;
    }
    const FrameList list(distances, depths);
    const QImage image(QDrawMudImages::GenerateMudCurve(list.frames, 600, 1.0f, 829, 200, 92.0));
    QVERIFY(!image.isNull());
    keep(image, "mud-curve-every-tenth");
    const int h = image.height();
    // Water level at 80 % of the pipe, pale blue, across the picture (the
    // labels stand at the left).
    for (int x = 300; x < image.width(); x += 50)
        QCOMPARE(image.pixel(x, h / 5), qRgb(197, 225, 240));
    // The allowed sediment at 20 %: a dotted line, dark and light in turn.
    int dark = 0;
    for (int x = 300; x < 400; ++x)
        dark += isDark(image.pixel(x, 4 * h / 5)) ? 1 : 0;
    QVERIFY2(dark > 20 && dark < 80, qPrintable(QString::number(dark)));
    // Samples 6 and 9: drop lines from the curve to the bottom edge. The
    // first sample (3) sits on frame 0's point, left of the picture.
    for (const int i : {6, 9}) {
        const int x = int((distances[i] - 0.25) * 92.0);
        const int y = qRound(h - depths[i] * h / 600.0);
        int onLine = 0;
        for (int yy = y + 2; yy < h; ++yy)
            onLine += isDark(image.pixel(x, yy)) || isDark(image.pixel(x + 1, yy)) ? 1 : 0;
        QVERIFY2(onLine > (h - y - 2) / 4, qPrintable(QStringLiteral("sample %1: %2").arg(i).arg(onLine)));
    }
    // Frame 10 is no sample: its column holds the curve but no drop line.
    const int x10 = int((1.0 - 0.25) * 92.0);
    int below = 0;
    for (int yy = h - 20; yy < h - 1; ++yy)
        below += isDark(image.pixel(x10, yy)) ? 1 : 0;
    QVERIFY(below < 5);
}

// Frames every 0.1 m over 2 m at 400 px/m (gap 0.0575 m: every frame a
// sample), 300 mm in a 600 mm pipe (y = 100): where frames have no figure
// the curve has a gap, with neither a dip to the floor nor a line across
// it, and no drop line; a second pass merged after the first is not joined
// to it.
void tst_Report::mudCurveGaps_data()
{
    QTest::addColumn<QVector<float>>("distances");
    QTest::addColumn<QVector<int>>("depths");
    QTest::addColumn<QVector<int>>("withoutFigure");
    QTest::addColumn<QRect>("empty");          // holds no dark pixel
    QTest::addColumn<QVector<QPoint>>("curve"); // on the curve, within 2 px down or up

    const QVector<float> pass = Stretch(0.0, 2.0, 0.1);
    // Frames 10 and 11 (1.0 and 1.1 m) without a figure: frame 9 sits at
    // x = 337, frame 12 at x = 457.
    QVector<int> stale(pass.size(), 300);
    stale[10] = 550;
    stale[11] = 480;
    QVector<int> zero(pass.size(), 300);
    zero[10] = 0;
    zero[11] = 0;
    const QRect between(QPoint(341, 0), QPoint(453, 199));
    const QVector<QPoint> around{{300, 100}, {336, 100}, {458, 100}, {500, 100}};
    QTest::newRow("without a figure, stale depths") << pass << stale << QVector<int>{10, 11} << between << around;
    QTest::newRow("without a figure, depths 0") << pass << zero << QVector<int>{10, 11} << between << around;
    // The second pass at 450 mm (y = 50); the first pass's drop lines run
    // below it, so between the two lines nothing is drawn.
    QVector<int> twoPasses(pass.size(), 300);
    twoPasses += QVector<int>(pass.size(), 450);
    QTest::newRow("second pass merged after the first")
        << pass + pass << twoPasses << QVector<int>{} << QRect(QPoint(250, 58), QPoint(700, 92))
        << QVector<QPoint>{{300, 100}, {700, 100}, {300, 50}, {700, 50}};
}

void tst_Report::mudCurveGaps()
{
    QFETCH(QVector<float>, distances);
    QFETCH(QVector<int>, depths);
    QFETCH(QVector<int>, withoutFigure);
    QFETCH(QRect, empty);
    QFETCH(QVector<QPoint>, curve);
    const FrameList list(distances, depths, withoutFigure);
    const QImage image(QDrawMudImages::GenerateMudCurve(list.frames, 600, 2.0f, 829, 200, 400.0));
    QVERIFY(!image.isNull());
    keep(image, QStringLiteral("mud-curve-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    const int allowed = 4 * image.height() / 5; // the dotted guide line crosses every column
    for (int y = empty.top(); y <= empty.bottom(); ++y) {
        if (qAbs(y - allowed) <= 1)
            continue;
        for (int x = empty.left(); x <= empty.right(); ++x)
            QVERIFY2(!isDark(image.pixel(x, y)), qPrintable(QStringLiteral("drawn at %1,%2").arg(x).arg(y)));
    }
    for (const QPoint &point : curve) {
        const int dark = PicturePixels::CountPixels(image, QRect(point.x(), point.y() - 2, 1, 5),
                                                    [](QRgb pixel) { return isDark(pixel); });
        QVERIFY2(dark > 0, qPrintable(QStringLiteral("no curve at %1,%2").arg(point.x()).arg(point.y())));
    }
}

// Frames at 0 m and 1 m of a 2 m pipe at 427 px/m, the second without a
// figure: its band (around column 640) reads "—" for depth and share,
// whatever its fields hold, and still its spacing and distance.
void tst_Report::mudTableWithoutFigure()
{
    auto table = [](int depth, bool figure) {
        const FrameList list({0.0f, 1.0f}, {150, depth}, figure ? QVector<int>{} : QVector<int>{1});
        return QImage(QDrawMudImages::GenerateMudTableGraph(list.frames, 600, 2.0f, 854, 244, 427.0));
    };
    const QImage stale = table(250, false);
    const QImage zero = table(0, false);
    const QImage clean = table(0, true);
    QVERIFY(!stale.isNull() && !zero.isNull() && !clean.isNull());
    keep(stale, "mud-table-without-figure");
    QVERIFY2(stale == zero, "the band of a frame without a figure shows what its fields hold");
    const int cell = 60; // 1.6 cm
    const QRect band(600, 0, 81, 4 * cell);
    auto cellOf = [&band, cell](int row) { return QRect(band.left(), 2 + row * cell, band.width(), cell - 3); };
    auto darkIn = [](const QImage &image, const QRect &area) {
        QRect drawn;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (isDark(image.pixel(x, y)))
                    drawn |= QRect(x, y, 1, 1);
        return drawn;
    };
    // Depth and share: a dash lying level across its band, as in the
    // report's other tables, where the numbers turned with the table stand
    // upright: a dash turned too would read as "|" or a 1. It stands in the
    // middle of its cell, as the numbers do.
    for (int row : {0, 1}) {
        const QRect dash = darkIn(stale, cellOf(row));
        QVERIFY2(!dash.isEmpty() && dash.height() <= 3 && dash.width() >= 6,
                 qPrintable(QStringLiteral("row %1: %2x%3").arg(row).arg(dash.width()).arg(dash.height())));
        const QRect number = darkIn(clean, cellOf(row));
        QVERIFY(number.height() > 3);
        QVERIFY2(qAbs(dash.center().y() - number.center().y()) <= 2 && qAbs(dash.center().x() - number.center().x()) <= 3,
                 qPrintable(QStringLiteral("row %1: dash centred at %2,%3, the number at %4,%5")
                                .arg(row).arg(dash.center().x()).arg(dash.center().y())
                                .arg(number.center().x()).arg(number.center().y())));
    }
    // Spacing and distance are the frame's place, and stay.
    for (int row : {2, 3})
        QCOMPARE(darkIn(stale, cellOf(row)), darkIn(clean, cellOf(row)));
    QVERIFY(darkIn(stale, cellOf(3)).width() > 3);
    // The band of frame 0 is the same in all three.
    const QRect first(150, 0, 130, 4 * cell);
    QCOMPARE(stale.copy(first), clean.copy(first));
}

// --- fonts --------------------------------------------------------------------------------

void tst_Report::pictureFontsHaveEveryGlyph_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("resolved"); // "" for any

    QTest::newRow("curve labels") << QStringLiteral("微软雅黑") << 9 << "WenQuanYi Micro Hei";
    QTest::newRow("frame drawing") << QStringLiteral("黑体") << 12 << "WenQuanYi Micro Hei";
    QTest::newRow("table (painter default)") << QString() << 0 << "";
}

// Every character the report's pictures write is in a font that has it:
// no box for a missing glyph.
void tst_Report::pictureFontsHaveEveryGlyph()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(QString, resolved);
    const QFont font = family.isEmpty() ? QFont() : QFont(family, points);
    if (!resolved.isEmpty())
        QCOMPARE(QFontInfo(font).family(), resolved);
    const QStringList texts = {QStringLiteral("(管底线)"), QStringLiteral("(管顶线)"), QStringLiteral("(管内水位线)"),
                               QStringLiteral("(允许淤积深度线)"), QStringLiteral("120 20.00 2.07 33.00"),
                               QStringLiteral("距离 12.5m 方位角 36°")};
    for (const QString &text : texts) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun &glyphRun : layout.glyphRuns()) {
            QVERIFY2(!glyphRun.glyphIndexes().contains(0u),
                     qPrintable(text + " in " + glyphRun.rawFont().familyName()));
            glyphs += glyphRun.glyphIndexes().size();
        }
        QCOMPARE(glyphs, text.size());
    }
}

// --- temporary pictures -------------------------------------------------------------------

void tst_Report::temporaryPictures()
{
    const QString picturePath = QDrawMudImages::GetPicPath("-MudCurve.png");
    const QString folder = QFileInfo(picturePath).absolutePath();
    // Not beside the program, whose folder may be read-only.
    QVERIFY(folder.startsWith(QDir::tempPath()));
    QVERIFY(!folder.startsWith(QCoreApplication::applicationDirPath()));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(QFileInfo(picturePath).fileName().contains(QRegularExpression("^\\d{6}-MudCurve\\.png$")));

    // Something of the operator's that a link in the folder points to.
    QDir(m_folder.path()).mkpath("keep/inner");
    QFile kept(path("keep/inner/notes.txt"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("survey notes");
    kept.close();
    QVERIFY(QFile::link(path("keep"), folder + "/linked-folder"));
    QVERIFY(QFile::link(path("keep/inner/notes.txt"), folder + "/linked-file"));
    QVERIFY(QFile::link(path("gone"), folder + "/dangling"));
    QDir(folder).mkpath("sub/deeper");
    QFile(folder + "/sub/deeper/a.png").open(QIODevice::WriteOnly);
    QImage(10, 10, QImage::Format_RGB32).save(picturePath);

    QDrawMudImages::EmptyTempDirectory();
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(QFileInfo::exists(path("keep/inner/notes.txt")));

    QVERIFY(!QDrawMudImages::DeleteDirectory(QString(), true));
    QVERIFY(QDrawMudImages::DeleteDirectory(path("no-such-folder"), true));
}

// --- reports of the edge cases (written, then read back) ------------------------------------

enum Survey { NoDefects, EmptyList, NoDiameter, NoLength, NotFromZero, Damaged, GradeBeyond, Translated };

void tst_Report::reportEdgeCases_data()
{
    QTest::addColumn<int>("survey");
    QTest::addColumn<bool>("word");
    QTest::addColumn<QString>("name");       // home page and table 1
    QTest::addColumn<QString>("section");    // table 3 (1, 2)
    QTest::addColumn<QString>("testLength"); // table 1 (12, 4)
    QTest::addColumn<QStringList>("totals"); // table 2 row 9
    QTest::addColumn<int>("pictures");       // floating in table 3
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("spacing"); // (9, 4); "" = as in the template
    QTest::addColumn<QString>("length");  // (10, 4)
    QTest::addColumn<QString>("detailDistance");

    const QString name = ReportSurvey::kProjectName;
    const QStringList none{"0", "0", "0", "0", "0"};
    // Four frames 1 m apart with 300 mm in a 600 mm pipe over 4 m: 0.57 m³,
    // samples at 1, 2 and 3 m.
    QTest::newRow("no defects (Word)") << int(NoDefects) << true << name << "Y01-Y02" << "4.00m" << none << 2
                                       << QStringLiteral("淤积量：0.57") << "300" << "50.00" << "1.33" << "4.00" << "";
    QTest::newRow("no defects (WPS)") << int(NoDefects) << false << name << "Y01-Y02" << "4.00m" << none << 2
                                      << QStringLiteral("淤积量：0.57") << "300" << "50.00" << "1.33" << "4.00" << "";
    // Nothing in the dictionary; table 1 keeps its "/" fillers.
    QTest::newRow("empty frame list") << int(EmptyList) << true << "" << "" << "" << none << 0
                                      << QStringLiteral("淤积量：0.00") << "0" << "0.00" << "/" << "4.00" << "";
    QTest::newRow("diameter 0") << int(NoDiameter) << true << name << "Y01-Y02" << "4.00m" << none << 0
                                << QStringLiteral("淤积量：0.00") << "300" << "/" << "" << "" << "";
    QTest::newRow("tested length 0") << int(NoLength) << true << name << "Y01-Y02" << "0.00m" << none << 0
                                     << QStringLiteral("淤积量：0.42") << "300" << "50.00" << "" << "" << "";
    QTest::newRow("not starting at 0 m") << int(NotFromZero) << true << name << "Y01-Y02" << "4.00m" << none << 2
                                         << QStringLiteral("淤积量：0.42") << "300" << "50.00" << "1.33" << "4.00"
                                         << "";
    // Frame 1 at no distance is bridged from 0 to 2 m; the last frame has
    // no tested length to reach: 3 m.
    QTest::newRow("damaged geometry") << int(Damaged) << true << name << "Y01-Y02" << "" << QStringList{"1", "0", "0", "0", "1"}
                                      << 0 << QStringLiteral("淤积量：0.42") << "300" << "50.00" << "" << "" << "/";
    QTest::newRow("grade beyond the scale") << int(GradeBeyond) << true << name << "Y01-Y02" << "4.00m"
                                            << QStringList{"0", "0", "0", "0", "1"} << 2 << QStringLiteral("淤积量：0.57")
                                            << "300" << "50.00" << "1.33" << "4.00" << "1.00";
    QTest::newRow("translation installed") << int(Translated) << true << name << "Y01-Y02" << "4.00m" << none << 2
                                           << QStringLiteral("淤积量：%1").arg("0.57") << "300" << "50.00" << "1.33"
                                           << "4.00" << "";
}

void tst_Report::reportEdgeCases()
{
    QFETCH(int, survey);
    QFETCH(bool, word);
    QFETCH(QString, name);
    QFETCH(QString, section);
    QFETCH(QString, testLength);
    QFETCH(QStringList, totals);
    QFETCH(int, pictures);
    QFETCH(QString, volume);
    QFETCH(QString, average);
    QFETCH(QString, percent);
    QFETCH(QString, spacing);
    QFETCH(QString, length);
    QFETCH(QString, detailDistance);

    switch (survey) {
    case EmptyList:
        ReportSurvey::SetRecords(600, 4.0f);
        break;
    case NoDiameter:
        smallSurvey(0, 4.0f, {0, 1, 2, 3});
        break;
    case NoLength:
        smallSurvey(600, 0.0f, {0, 1, 2, 3});
        break;
    case NotFromZero:
        smallSurvey(600, 4.0f, {5, 6, 7, 8});
        break;
    case Damaged:
        smallSurvey(600, kNoDistance, {0, kNoDistance, 2, 3});
        ReportSurvey::Judge(ReportSurvey::Frames().at(1), {1, 10, 0, 3, 9});
        break;
    case GradeBeyond:
        smallSurvey(600, 4.0f, {0, 1, 2, 3});
        ReportSurvey::Judge(ReportSurvey::Frames().at(1), {1, 11, 6, 3, 9});
        break;
    default:
        smallSurvey(600, 4.0f, {0, 1, 2, 3});
    }
    withoutOffice();
    if (!word) {
        AutomationRegistry::instance().registerApplication(QStringLiteral("Kwps.Application"),
                                                           &DocxApplication::create);
    }
    EveryTextTranslated translation;
    if (survey == Translated)
        QCoreApplication::installTranslator(&translation);
    const QString report = path(QStringLiteral("edge-%1.doc").arg(QTest::currentDataTag()).replace(' ', '-'));
    CModelReport builder;
    const bool made = builder.GenerateReport(report, QString(), path("no-such-3d.png"));
    QCoreApplication::removeTranslator(&translation);
    QVERIFY(made);

    auto document = reopen(report);
    QVERIFY(document);
    QCOMPARE(document->text(DocxRange::ofBookmark("lbProjectName")), name);
    QCOMPARE(cell(*document, 1, 1, 2), name);
    QCOMPARE(cell(*document, 1, 3, 2), QStringLiteral("/"));
    QCOMPARE(cell(*document, 1, 9, 4), QStringLiteral("/"));
    QCOMPARE(cell(*document, 1, 12, 4), testLength);
    QCOMPARE(cell(*document, 3, 1, 2), section);
    QCOMPARE(row(*document, 2, 9, 2, 6), totals);
    for (int r = 3; r <= 8; ++r) {
        const bool counted = totals.last() != "0" && r == (survey == GradeBeyond ? 4 : 3);
        QCOMPARE(row(*document, 2, r, 2, 6).last(), QString(counted ? "1" : "0"));
    }
    const QDomElement sediment = document->tables().at(2);
    QCOMPARE(WordXml::descendants(sediment, "wp:anchor").size(), pictures);
    QCOMPARE(cell(*document, 3, 4, 3), volume);
    QCOMPARE(cell(*document, 3, 7, 4), average);
    QCOMPARE(cell(*document, 3, 8, 4), percent);
    QCOMPARE(cell(*document, 3, 9, 4), spacing);
    QCOMPARE(cell(*document, 3, 10, 4), length);
    // One detail table, filled only when there is a defect.
    QCOMPARE(document->tables().size(), 4);
    QCOMPARE(cell(*document, 4, 2, 3), detailDistance);
    QCOMPARE(WordXml::descendants(document->tables().at(3), "wp:inline").size(), detailDistance.isEmpty() ? 0 : 1);
    // No overview picture was there to place: the bookmarks keep the template's text.
    QCOMPARE(document->text(DocxRange::ofBookmark("bmpExpand3D")), QStringLiteral("（管道三维模拟图）"));
    // Without defects the chart is handed nothing and stays as empty as the template's.
    if (totals.last() == "0") {
        DocxPackage package;
        QVERIFY(package.load(report, nullptr));
        DocxChart chart;
        QVERIFY(chart.load(package, "word/charts/chart1.xml"));
        QCOMPARE(chart.categories(), QStringList());
        QCOMPARE(chart.values(), QStringList());
    }
    QCOMPARE(QDir(QDrawMudImages::TempDirectory()).entryList(QDir::Files), QStringList());
}

// --- the sediment section of a report with frames left out ------------------------------------

enum SedimentSurvey { WithoutFigure, NoneWithFigure, SecondPass, CleanPipe };

void tst_Report::reportSediment_data()
{
    QTest::addColumn<int>("survey");
    QTest::addColumn<int>("stale");   // what the frames without a figure hold
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("office"); // laid out by LibreOffice, and looked at
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("leftOut");

    // Six frames 1 m apart, 300 mm in a 600 mm pipe, over 6 m; frames 2
    // and 3 without a figure, frame 2 and frame 4 judged: 6 m of a half
    // pipe, 0.85 m³.
    const QString two = QStringLiteral("2帧无淤积数据（未见管壁或未能完整读取），未计入淤积量、平均淤积深度和淤积曲线。");
    QTest::newRow("without a figure, stale figures") << int(WithoutFigure) << 550 << false << true
                                                     << QStringLiteral("淤积量：0.85") << "300" << "50.00" << two;
    QTest::newRow("without a figure, zeros") << int(WithoutFigure) << 0 << false << false
                                             << QStringLiteral("淤积量：0.85") << "300" << "50.00" << two;
    // The report stays Chinese under the English station, the note too.
    QTest::newRow("without a figure, English station")
        << int(WithoutFigure) << 550 << true << true << QStringLiteral("淤积量：0.85") << "300" << "50.00" << two;
    // No frame has a figure (a range too short to reach the wall): no
    // measure at all, rather than the 0 of a clean pipe.
    QTest::newRow("no frame with a figure")
        << int(NoneWithFigure) << 550 << false << false << QStringLiteral("淤积量：—") << "—" << "—"
        << QStringLiteral("6帧无淤积数据（未见管壁或未能完整读取），未计入淤积量、平均淤积深度和淤积曲线。");
    // 0-4.2 m every 0.1 m, 150 mm, and a second pass over the same 4.2 m
    // merged after it: 4.2 m of 150 mm, 0.23 m³, as the first pass alone.
    QTest::newRow("second pass merged over the same stretch") << int(SecondPass) << 0 << false << false
                                                              << QStringLiteral("淤积量：0.23") << "150" << "25.00" << "";
    QTest::newRow("clean pipe") << int(CleanPipe) << 0 << false << false << QStringLiteral("淤积量：0.00") << "0"
                                << "0.00" << "";
}

void tst_Report::reportSediment()
{
    QFETCH(int, survey);
    QFETCH(int, stale);
    QFETCH(bool, english);
    QFETCH(bool, office);
    QFETCH(QString, volume);
    QFETCH(QString, average);
    QFETCH(QString, percent);
    QFETCH(QString, leftOut);

    if (survey == SecondPass) {
        const QVector<float> pass = Stretch(0.0, 4.2, 0.1);
        ReportSurvey::SetRecords(600, 4.2f);
        QVector<CSonarFrame *> frames;
        for (float distance : pass + pass)
            frames << ReportSurvey::StoredFrame(distance, 150);
        ReportSurvey::Insert(frames);
    } else {
        smallSurvey(600, 6.0f, {0, 1, 2, 3, 4, 5});
    }
    const QVector<CSonarFrame *> frames = ReportSurvey::Frames();
    if (survey == CleanPipe) {
        for (CSonarFrame *frame : frames)
            frame->m_wallContourParam.nMudDepth = 0;
    }
    if (survey == WithoutFigure || survey == NoneWithFigure) {
        // As a frame loads that could not be read whole: its stored
        // figures kept, none of them a figure, and drawing it for its
        // defect picture measures nothing.
        for (int i : survey == WithoutFigure ? QVector<int>{2, 3} : QVector<int>{0, 1, 2, 3, 4, 5}) {
            frames[i]->bReadWhole = false;
            frames[i]->m_wallContourParam.bMudFigure = false;
            frames[i]->m_wallContourParam.nMudDepth = stale;
            frames[i]->m_wallContourParam.nMudWidth = stale > 0 ? 590 : 0;
        }
        ReportSurvey::Judge(frames[2], {2, 10, 1, 4, 8});
        ReportSurvey::Judge(frames[4], {4, 10, 0, 5, 7});
    }
    if (!office)
        withoutOffice();
    QTranslator translation;
    if (english) {
        QVERIFY(EnglishTranslation::Load(translation));
        QCoreApplication::installTranslator(&translation);
    }
    const QString report = path(QStringLiteral("sediment-%1.doc").arg(QTest::currentDataTag()).replace(' ', '-'));
    CModelReport builder;
    const bool made = builder.GenerateReport(report, QString(), QString());
    QCoreApplication::removeTranslator(&translation);
    QVERIFY(made);

    auto document = reopen(report);
    QVERIFY(document);
    QCOMPARE(cell(*document, 3, 4, 3), volume);
    QCOMPARE(cell(*document, 3, 7, 4), average);
    QCOMPARE(cell(*document, 3, 8, 4), percent);
    QCOMPARE(document->text(DocxRange::ofBookmark("lbMudLeftOut")), leftOut);
    QCOMPARE(WordXml::descendants(document->tables().at(2), "wp:anchor").size(), 2);
    if (survey == WithoutFigure || survey == NoneWithFigure) {
        // The judged frame without a figure: "—" where its stored figures
        // were; one with a figure, measured again as it was drawn.
        QCOMPARE(document->tables().size(), 5);
        QCOMPARE(row(*document, 4, 6, 3, 3) + row(*document, 4, 7, 3, 3), (QStringList{"—", "—"}));
        const WallContourParam &measured = frames[4]->m_wallContourParam;
        QCOMPARE(measured.bMudFigure, survey == WithoutFigure);
        const QStringList figures = measured.bMudFigure ? QStringList{QString::number(measured.nMudWidth),
                                                                      QString::number(measured.nMudDepth)}
                                                        : QStringList{"—", "—"};
        QCOMPARE(row(*document, 5, 6, 3, 3) + row(*document, 5, 7, 3, 3), figures);
    }
    if (!office)
        return;
    // The note stands on the sediment page, under its table, and the wall
    // plan's page follows right after it: no page of its own for the note.
    QDir(m_folder.path()).mkpath("pdf-sediment");
    const RenderedDocument rendered = OfficeCheck::render({report}, path("pdf-sediment")).value(0);
    QVERIFY(rendered.converted);
    const int sedimentPage = SedimentPage(rendered);
    QVERIFY(sedimentPage > 0);
    const QString text = pdfPageText(rendered.pdf, sedimentPage);
    QVERIFY2(text.contains(flat(leftOut)), qPrintable(text));
    QVERIFY(text.indexOf(QStringLiteral("检测长度(m)")) < text.indexOf(flat(leftOut)));
    QVERIFY(pdfPageText(rendered.pdf, sedimentPage + 1).startsWith(QStringLiteral("4管道展开图")));
    const QString shots = qEnvironmentVariable("REPORT_SHOTS");
    if (!shots.isEmpty())
        OfficeCheck::pagePicture(rendered.pdf, sedimentPage,
                                 shots + (english ? "/sediment-page-left-out-en" : "/sediment-page-left-out"));
}

// --- reports that cannot be made ---------------------------------------------------------------

void tst_Report::reportNotWritten_data()
{
    QTest::addColumn<bool>("wordProcessor");
    QTest::addColumn<QString>("reportPath");
    QTest::addColumn<QString>("message");

    QTest::newRow("no word processor") << false << "report.doc"
                                       << "Please to check that the word or wps is installed !";
    QTest::newRow("folder gone") << true << "gone/report.doc" << "No such file or directory";
    QTest::newRow("name of a folder") << true << "." << "";
}

void tst_Report::templateMissing_data()
{
    QTest::addColumn<bool>("word");
    QTest::addColumn<QString>("missing");
    QTest::newRow("Word, its template gone") << true << "Report-Sonar.dot";
    QTest::newRow("WPS, its template gone") << false << "Report-Sonar_wps.dot";
    QTest::newRow("Word, the whole folder gone") << true << "";
}

// The word processor that answers finds no template: the operator is told
// which file is missing, and offered nothing.
void tst_Report::templateMissing()
{
    QFETCH(bool, word);
    QFETCH(QString, missing);
    smallSurvey(600, 4.0f, {0, 1, 2, 3});
    if (!word)
        AutomationRegistry::instance().registerApplication(QStringLiteral("Kwps.Application"), &DocxApplication::create);
    const QDir folder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Report-Modal")));
    const QString gone = missing.isEmpty() ? folder.path() : folder.filePath(missing);
    // Beside it: a folder moves only within its file system.
    const QString moved = gone + QStringLiteral(".away");
    // Put back by the guard whatever the test's outcome.
    struct PutBack
    {
        QString from, to;
        ~PutBack() { QFile::rename(from, to); }
    } putBack{moved, gone};
    QVERIFY(QFile::rename(gone, moved));
    const QString expected = missing.isEmpty()
                                 ? folder.filePath(QStringLiteral("Report-Sonar.dot"))
                                 : gone;

    QTest::ignoreMessage(QtDebugMsg, "Open Word Failed");
    BoxAnswer answer;
    CModelReport builder;
    const QString report = path(QStringLiteral("no-template.doc"));
    QVERIFY(!builder.GenerateReport(report, QString(), QString()));
    QTRY_COMPARE(answer.seen, QStringList{QStringLiteral("报告模板不存在：") + QDir::toNativeSeparators(expected)});
    QVERIFY(!QFileInfo::exists(report));
    QCOMPARE(QDir(QDrawMudImages::TempDirectory()).entryList(QDir::Files), QStringList());
}

void tst_Report::templateRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");  // in the log
    QTest::addColumn<QString>("told");    // in the box, before the template's path
    QTest::newRow("zip64 size past 2^32") << "claim" << "word/document.xml claims 4294967312 bytes"
                                          << QStringLiteral("报告模板太大，无法使用：");
    QTest::newRow("cut inside an entry") << "cut" << "Not a zip archive" << QStringLiteral("报告模板已损坏，无法读取：");
    // Three entries of 200 MiB zeros, each under the entry cap: a zip bomb
    // of some 600 kB, refused before anything is inflated.
    QTest::newRow("deflated zeros past the package cap") << "bomb" << "a package may hold"
                                                         << QStringLiteral("报告模板太大，无法使用：");
}

// The installed template damaged or too large: its package is refused, the
// report is not made, the operator is told which template and why (the
// reason in detail goes to the log), and nothing is left behind.
void tst_Report::templateRefused()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QFETCH(QString, told);
    smallSurvey(600, 4.0f, {0, 1, 2, 3});
    const QString dot = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Report-Modal/Report-Sonar.dot"));
    QFile original(dot);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray sound = original.readAll();
    original.close();
    // Put back by the guard whatever the test's outcome.
    const auto putBack = qScopeGuard([dot, sound] {
        QFile file(dot);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(sound);
    });
    QByteArray damaged;
    if (damage == "cut") {
        damaged = sound.left(sound.indexOf("word/document.xml") + 100);
    } else {
        ZipArchive::Entries parts;
        QVERIFY(ZipArchive::readBytes(sound, parts, nullptr));
        QVector<ZipFixture::Entry> entries;
        for (const auto &part : parts) {
            const bool document = damage == "claim" && part.first == QLatin1String("word/document.xml");
            entries.append({part.first, part.second, document ? (Q_INT64_C(1) << 32) + 16 : -1, document});
        }
        for (int i = 1; damage == "bomb" && i <= 3; ++i) {
            ZipFixture::Entry zeros{QStringLiteral("word/media/zeros%1.bin").arg(i), {}};
            zeros.zeros = Q_INT64_C(200) << 20;
            entries.append(zeros);
        }
        damaged = ZipFixture::Package(entries);
    }
    QVERIFY(damaged.size() < 2 * sound.size() + (1 << 20));
    QFile file(dot);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(damaged), qint64(damaged.size()));
    file.close();

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^docx: template .*Report-Sonar\\.dot not opened: .*")
                                            + QRegularExpression::escape(reason)));
    QTest::ignoreMessage(QtDebugMsg, "Open Word Failed");
    BoxAnswer answer;
    CModelReport builder;
    const QString report = path(QStringLiteral("damaged-template.doc"));
    QVERIFY(!builder.GenerateReport(report, QString(), QString()));
    QTRY_COMPARE(answer.seen, QStringList{told + QDir::toNativeSeparators(dot)});
    QVERIFY(!QFileInfo::exists(report));
    QCOMPARE(QDir(QDrawMudImages::TempDirectory()).entryList(QDir::Files), QStringList());
}

void tst_Report::reportOutOfMemory_data()
{
    // Where the one allocation that fails falls, as a share of those a
    // report makes on its thread up to logging that it saved; closing: of
    // those from refreshing its contents on (the contents, the page count,
    // the saving). 1 is the last.
    QTest::addColumn<bool>("closing");
    QTest::addColumn<double>("share");
    QTest::newRow("first") << false << 0.0;
    QTest::newRow("a tenth in") << false << 0.1;
    QTest::newRow("a third in") << false << 0.33;
    QTest::newRow("halfway") << false << 0.5;
    QTest::newRow("two thirds in") << false << 0.67;
    QTest::newRow("nine tenths in") << false << 0.9;
    QTest::newRow("closing, a third in") << true << 0.33;
    QTest::newRow("closing, two thirds in") << true << 0.67;
    QTest::newRow("closing, nine tenths in") << true << 0.9;
    QTest::newRow("the last, once saved") << false << 1.0;
}

// The memory runs out somewhere in a report: the report fails as a whole,
// the operator is told, no file is left at the report's path (a report
// saved whole just before stands), the temporary pictures are gone, and
// the next report is made as usual.
void tst_Report::reportOutOfMemory()
{
    QFETCH(bool, closing);
    QFETCH(double, share);
    smallSurvey(600, 4.0f, {0, 1, 2, 3});
    ReportSurvey::Judge(ReportSurvey::Frames().at(2), {2, 10, 1, 3, 9});
    // No layout pass: a process started or not would change the count.
    qputenv("ARDVANE_SOFFICE", path("no-office-here").toUtf8());
    g_marks = AllocationMarks();
    g_unmarkedHandler = qInstallMessageHandler(markAllocations);
    const auto unmark = qScopeGuard([] {
        FailingAllocation::Stop();
        qInstallMessageHandler(g_unmarkedHandler);
    });
    // Allocations counted, or failing, from the report's start on.
    const auto generate = [this](const QString &name, long failing) {
        CModelReport builder;
        const QString report = path(name);
        if (failing > 0)
            FailingAllocation::FailNth(failing);
        else
            FailingAllocation::Count();
        const bool made = builder.GenerateReport(report, QString(), QString());
        FailingAllocation::Stop();
        return made;
    };

    QVERIFY(generate(QStringLiteral("counted.doc"), 0));
    QVERIFY(g_marks.contents > 0 && g_marks.saved > g_marks.contents);
    const long from = closing ? g_marks.contents : 0;
    const long failing = std::max(1L, from + long(share * (g_marks.saved - from)));
    const long beforeContents = g_marks.contents;

    BoxAnswer answer;
    const QString name = QStringLiteral("starved-%1.doc").arg(failing);
    const bool made = generate(name, failing);
    QCOMPARE(FailingAllocation::Failed(), 1L);
    qInfo("allocation %ld of %ld failed (contents at %ld): %s", failing, g_marks.saved, beforeContents,
          made ? "made" : "not made");
    QVERIFY(made || failing <= g_marks.saved);
    QVERIFY(!made || failing > beforeContents);
    const QString report = path(name);
    if (made) {
        QVERIFY(reopen(report));
        QTest::qWait(100);
        QCOMPARE(answer.seen, QStringList());
    } else {
        QTRY_COMPARE(answer.seen,
                     QStringList{QStringLiteral("可用内存不足，报告未能生成：\n") + QDir::toNativeSeparators(report)});
        QVERIFY(!QFileInfo::exists(report));
    }
    QCOMPARE(QDir(QDrawMudImages::TempDirectory()).entryList(QDir::Files), QStringList());

    QVERIFY(generate(QStringLiteral("after.doc"), 0));
    QVERIFY(reopen(path(QStringLiteral("after.doc"))));
}

void tst_Report::reportNotWritten()
{
    QFETCH(bool, wordProcessor);
    QFETCH(QString, reportPath);
    QFETCH(QString, message);
    smallSurvey(600, 4.0f, {0, 1, 2, 3});
    if (wordProcessor) {
        withoutOffice();
    } else {
        AutomationRegistry::instance().unregisterApplication(QStringLiteral("word.Application"));
        QTest::ignoreMessage(QtDebugMsg, "Open Word Failed");
    }
    const QString report = reportPath == "." ? m_folder.path() : path(reportPath);
    BoxAnswer answer;
    CModelReport builder;
    QVERIFY(!builder.GenerateReport(report, QString(), QString()));
    QTRY_COMPARE(answer.seen.size(), 1);
    QVERIFY2(answer.seen.first().contains(message), qPrintable(answer.seen.first()));
    if (wordProcessor) {
        // The operator learns which file and why; nothing is left behind.
        QVERIFY(answer.seen.first().startsWith(QStringLiteral("报告保存失败：") + QDir::toNativeSeparators(report)));
        QCOMPARE(QDir(QDrawMudImages::TempDirectory()).entryList(QDir::Files), QStringList());
    }
    if (reportPath != ".")
        QVERIFY(!QFileInfo::exists(report));
}

// --- offer to open ------------------------------------------------------------------------------

void tst_Report::openWord_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("launcher");     // whether Qt finds a way to hand the file over
    QTest::addColumn<QString>("xdgMime");   // the desktop's answer for the kind; null: no xdg-mime
    QTest::addColumn<bool>("opened");
    const QString writer = QStringLiteral("libreoffice-writer.desktop");
    QTest::newRow("open it") << true << true << writer << true;
    QTest::newRow("not now") << false << true << writer << false;
    QTest::newRow("open it, nothing on the desktop opens it") << true << false << QString() << false;
    QTest::newRow("not now, nothing on the desktop opens it") << false << false << QString() << false;
    // xdg-open would start, and then find nothing to open the document with.
    QTest::newRow("open it, no application for the kind") << true << true << QStringLiteral("") << false;
}

// Without an application for the document the operator is shown where it
// is.
void tst_Report::openWord()
{
    QFETCH(bool, confirm);
    QFETCH(bool, launcher);
    QFETCH(QString, xdgMime);
    QFETCH(bool, opened);
    m_openedUrls.clear();
    const QString report = path(QStringLiteral("20240518-101500-Y01-Y02-声纳检测报告.doc"));
    // The only programs the station finds: the desktop's xdg-mime, or none.
    QTemporaryDir programsHere;
    if (!xdgMime.isNull()) {
        QFile script(programsHere.filePath(QStringLiteral("xdg-mime")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n[ \"$1 $2 $3\" = \"query default application/msword\" ] && echo '"
                     + xdgMime.toUtf8() + "'\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QByteArray programs = qgetenv("PATH");
    // Put back however the test ends: later tests open documents.
    const auto restore = qScopeGuard([this, programs] {
        qputenv("PATH", programs);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedUrl");
    });
    qputenv("PATH", programsHere.path().toUtf8());
    if (!launcher)
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    BoxAnswer answer(confirm);
    CModelReport::OpenWord(report);

    QStringList seen{QStringLiteral("导出报告成功，您是否需要打开它?")};
    if (confirm && !opened)
        seen << QStringLiteral("无法打开报告，请手动打开：\n") + QDir::toNativeSeparators(report);
    QTRY_COMPARE(answer.seen, seen);
    QCOMPARE(m_openedUrls, opened ? QList<QUrl>{QUrl::fromLocalFile(report)} : QList<QUrl>());
}

// --- many defects ---------------------------------------------------------------------------------

// More defects than the cores that encode their pictures side by side:
// every detail table holds its own frame's picture, pixel for pixel as the
// frame draws alone, and its own frame's texts, in frame order.
void tst_Report::defectPicturesInFrameOrder()
{
    withoutOffice();
    const int defects = 2 * ParallelWork::Threads() + 3;
    ReportSurvey::SetRecords(600, float(defects));
    QVector<CSonarFrame *> frames;
    for (int i = 0; i < defects; ++i) {
        CSonarFrame *frame = ReportSurvey::MeasuredFrame(float(i), 40.0 + 5.0 * i);
        frame->fProbeCorner = -30.0f + 7.5f * i; // every picture its own compass
        ReportSurvey::Judge(frame, {i, 10, i % 4, 1 + i % 12, 1 + (i + 5) % 12});
        frames << frame;
    }
    ReportSurvey::Insert(frames);
    const QString report = path(QStringLiteral("many-defects.doc"));
    CModelReport builder;
    QVERIFY(builder.GenerateReport(report, QString(), QString()));

    auto document = reopen(report);
    QVERIFY(document);
    QCOMPARE(document->tables().size(), 3 + defects);
    const int side = MyImageUnitConverter::CentimetersToPixel(CModelReport::kDefectPictureCm);
    for (int i = 0; i < defects; ++i) {
        const int table = 4 + i;
        QCOMPARE(cell(*document, table, 1, 3), QString::number(i + 1));
        QCOMPARE(cell(*document, table, 2, 3), QStringLiteral("%1.00").arg(i));
        const QList<QDomElement> blips =
            WordXml::descendants(DocxTables::cell(document->tables().at(table - 1), 1, 1), "a:blip");
        QCOMPARE(blips.size(), 1);
        const QString media = document->package().relationshipTarget(document->package().mainPartName(),
                                                                       blips.first().attribute("r:embed"));
        const QImage placed = QImage::fromData(document->package().part(media), "PNG");
        const QImage alone = QDrawMudImages::DrawDefectImage(frames.at(i), side, side);
        QCOMPARE(placed.size(), QSize(side, side));
        QVERIFY2(placed.convertToFormat(QImage::Format_RGB32) == alone.convertToFormat(QImage::Format_RGB32),
                 qPrintable(QStringLiteral("table %1").arg(table)));
    }
}

// --- a report right after a merge --------------------------------------------------------------

// Opened as the player opens it: 0-4.2 m with 150 mm of sediment, storing
// no tested length; 4.5-7.8 m with 300 mm merged into it through the merge
// dialog, and the report made right after. 检测长度 is the merged pipe's,
// and the sediment curve's scale covers it: at 90 % of its width, 7 m
// along, it reads the merged frames' sediment (with the first recording's
// 4.2 m it read the first frames' there, and stopped at 4.2 m).
void tst_Report::reportAfterMergeCoversMergedPipe()
{
    ReportSurvey::SetRecords(600, 0.0f);
    const QString first = path(QStringLiteral("merge-first.snr"));
    const QString second = path(QStringLiteral("merge-second.snr"));
    QVERIFY(RecordingFixture::Write(first, Stretch(0.0, 4.2, 0.3), ReportSurvey::Pipe(150.0), g_SonarDoc.m_ProjectParam,
                                    g_SonarDoc.m_PipelineParam));
    QVERIFY(RecordingFixture::Write(second, Stretch(4.5, 7.8, 0.3), ReportSurvey::Pipe(300.0),
                                    g_SonarDoc.m_ProjectParam, g_SonarDoc.m_PipelineParam));
    QVERIFY(g_SonarDoc.LoadSNRFile(first));
    g_SonarDoc.m_VideoParam.nCurVideoState = 1;
    QCOMPARE(g_SonarDoc.m_PipelineParam.fTestLen, 4.2f);
    {
        ModalAnswerer answerer;
        MergeFileDlg dialog;
        dialog.ChooseMergeFile(second);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OKBtn")), Qt::LeftButton);
        QVERIFY2(answerer.Seen().contains(QStringLiteral("tip:合并完成")), qPrintable(answerer.Seen().join('\n')));
    }

    withoutOffice();
    const QString report = path(QStringLiteral("after-merge.doc"));
    CModelReport builder;
    QVERIFY(builder.GenerateReport(report, QString(), QString()));
    auto document = reopen(report);
    QVERIFY(document);
    QCOMPARE(cell(*document, 1, 12, 4), QStringLiteral("7.80m"));
    QCOMPARE(cell(*document, 3, 2, 6), QStringLiteral("7.80m"));
    QCOMPARE(cell(*document, 3, 10, 4), QStringLiteral("7.80"));

    const QList<QDomElement> blips =
        WordXml::descendants(DocxTables::cell(document->tables().at(2), 5, 2), "a:blip");
    QCOMPARE(blips.size(), 1);
    const QString media =
        document->package().relationshipTarget(document->package().mainPartName(), blips.first().attribute("r:embed"));
    const QImage curve = QImage::fromData(document->package().part(media), "PNG");
    QVERIFY(!curve.isNull());
    keep(curve, "curve-after-merge");
    // The curve is the topmost dark line of a column; the guide lines are
    // pale, or below the curve.
    const auto curveDepthMm = [&curve](int x) {
        for (int y = 0; y < curve.height(); ++y) {
            if (isDark(curve.pixel(x, y)))
                return (curve.height() - y) * 600.0 / curve.height();
        }
        return 0.0;
    };
    const QVector<CSonarFrame *> frames = ReportSurvey::Frames();
    const int openedMm = frames.first()->m_wallContourParam.nMudDepth;
    const int mergedMm = frames.last()->m_wallContourParam.nMudDepth;
    QVERIFY2(mergedMm - openedMm > 50, qPrintable(QStringLiteral("%1 %2").arg(openedMm).arg(mergedMm)));
    const double merged = curveDepthMm(curve.width() * 9 / 10);
    const double opened = curveDepthMm(curve.width() * 3 / 10);
    QVERIFY2(std::abs(merged - mergedMm) < 10.0, qPrintable(QStringLiteral("%1 %2").arg(merged).arg(mergedMm)));
    QVERIFY2(std::abs(opened - openedMm) < 10.0, qPrintable(QStringLiteral("%1 %2").arg(opened).arg(openedMm)));
}

// --- the whole report, looked at through LibreOffice ------------------------------------------------

// 60 frames a metre apart, sediment from 10 to 35 m, four defects of two
// codes and three grades, and one judged with a code the report does not
// count; the report made once with LibreOffice's layout pass and checked in
// the document and in the PDF LibreOffice makes of it.
void tst_Report::wholeReport()
{
    ReportSurvey::SetRecords(600, 60.0f);
    QVector<CSonarFrame *> frames;
    for (int i = 0; i < 60; ++i)
        frames << ReportSurvey::MeasuredFrame(float(i), SedimentAt(float(i)));
    const QVector<Judgement> defects = {{12, 10, 0, 4, 8}, {24, 10, 1, 3, 9}, {33, 0, 1, 1, 11}, {50, 0, 2, 12, 2}};
    for (const Judgement &defect : defects)
        ReportSurvey::Judge(frames[defect.frame], defect);
    ReportSurvey::Judge(frames[40], {40, 3, 2, 6, 6}); // 错口: not among the offered types
    ReportSurvey::Insert(frames);

    double expectedVolume = 0.0;
    for (int i = 0; i < 60; ++i)
        expectedVolume += 1.0 * SegmentArea(600, frames[i]->m_wallContourParam.nMudDepth);
    const double average = CReportValueDictionary::CalculateAvgMud(frames);
    const float volume = CReportValueDictionary::CalculateMudVolume(frames, 600, 60.0f);
    QVERIFY(qAbs(volume - expectedVolume) < 1e-3);
    QVERIFY(volume > 0.5f);

    const QString plan = picture("WallPlanGraph.png", 600, 1600, QColor(0, 110, 220));
    const QString model = picture("Pipe3DPic.png", 1024, 768, QColor(0, 150, 80));
    const QString report = path(QStringLiteral("20240518-101500-Y01-Y02-声纳检测报告.doc"));
    // Ticks of a clock like the wait box's: the office's layout pass must
    // let the window paint while it runs.
    int ticks = 0;
    QTimer clock;
    connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    clock.start(40);
    QElapsedTimer timer;
    timer.start();
    CModelReport builder;
    QVERIFY(builder.GenerateReport(report, plan, model));
    const qint64 made = timer.elapsed();
    clock.stop();
    qInfo().noquote() << "report of 60 frames and 4 defects made in" << made << "ms," << ticks << "clock ticks";
    if (!LibreOfficeLayout::officeProgram().isEmpty())
        QVERIFY2(ticks > 10, qPrintable(QString::number(ticks)));
    QCOMPARE(AutomationRegistry::instance().unknownMemberCount(), 0);
    QCOMPARE(QDir(QDrawMudImages::TempDirectory()).entryList(QDir::Files), QStringList());

    auto document = reopen(report);
    QVERIFY(document);
    // Home page.
    const QString section = QStringLiteral("Y01-Y02");
    const QStringList home = {"lbProjectName", "lbProjectSN", "lbProjectAddress", "lbEntrustUnit", "lbDetectUnit",
                              "lbProjectDate", "lbReportSN", "lbOperators", "lbReportWriter"};
    const QStringList homeTexts = {ReportSurvey::kProjectName, section, ReportSurvey::kTestSite, "",
                                   ReportSurvey::kTestUnit, ReportSurvey::kTestDate, "", ReportSurvey::kTester, ""};
    for (int i = 0; i < home.size(); ++i)
        QCOMPARE(document->text(DocxRange::ofBookmark(home.at(i))), homeTexts.at(i));
    const int pages = document->text(DocxRange::ofBookmark("lbReportPageCount")).toInt();
    QVERIFY(pages >= 8);
    // Table 1.
    QCOMPARE(cell(*document, 1, 1, 2), ReportSurvey::kProjectName);
    QCOMPARE(cell(*document, 1, 2, 2), ReportSurvey::kTestSite);
    QCOMPARE(row(*document, 1, 9, 2, 4), (QStringList{section, QStringLiteral("检测方向"), "/"}));
    QCOMPARE(row(*document, 1, 11, 2, 4), (QStringList{"1500mm", QStringLiteral("管道直径"), "600mm"}));
    QCOMPARE(row(*document, 1, 15, 2, 4),
             (QStringList{QStringLiteral("经度:120.12346，纬度:30.76543"), QStringLiteral("井口高程"), "5.50m"}));
    // Table 2: 沉积 grades 1 and 2, 破裂 grades 2 and 3.
    QCOMPARE(row(*document, 2, 3, 1, 6), (QStringList{QStringLiteral("（CJ）沉积"), "1", "1", "0", "0", "2"}));
    for (int r = 4; r <= 7; ++r)
        QCOMPARE(row(*document, 2, r, 2, 6), (QStringList{"0", "0", "0", "0", "0"}));
    QCOMPARE(row(*document, 2, 8, 1, 6), (QStringList{QStringLiteral("（PL）破裂"), "0", "1", "1", "0", "2"}));
    QCOMPARE(row(*document, 2, 9, 2, 6), (QStringList{"1", "2", "1", "0", "4"}));
    // The chart: the two counted types.
    {
        DocxPackage package;
        QVERIFY(package.load(report, nullptr));
        DocxChart chart;
        QVERIFY(chart.load(package, "word/charts/chart1.xml"));
        QCOMPARE(chart.categories(), (QStringList{QStringLiteral("（CJ）沉积"), QStringLiteral("（PL）破裂")}));
        QCOMPARE(chart.values(), (QStringList{"2", "2"}));
    }
    // Table 3: 60 m at 14.2 px/m samples every 2 m: 29 rows.
    const QString volumeText = QStringLiteral("%1").arg(volume, 0, 'f', 2);
    const QString averageText = QStringLiteral("%1").arg(average, 0, 'f', 0);
    QCOMPARE(row(*document, 3, 1, 2, 2), QStringList{section});
    QCOMPARE(cell(*document, 3, 2, 4), QStringLiteral("1500mm"));
    QCOMPARE(cell(*document, 3, 3, 8), ReportSurvey::kTestSite);
    QCOMPARE(cell(*document, 3, 4, 3), QStringLiteral("淤积量：") + volumeText);
    QCOMPARE(cell(*document, 3, 6, 1), QStringLiteral("Y01"));
    QCOMPARE(cell(*document, 3, 6, 3), QStringLiteral("Y02"));
    QCOMPARE(cell(*document, 3, 7, 4), averageText);
    QCOMPARE(cell(*document, 3, 8, 4), QStringLiteral("%1").arg(average / 600 * 100.0, 0, 'f', 2));
    QCOMPARE(cell(*document, 3, 9, 4), QStringLiteral("2.07"));
    QCOMPARE(cell(*document, 3, 10, 4), QStringLiteral("60.00"));
    const QDomElement sediment = document->tables().at(2);
    QCOMPARE(WordXml::descendants(DocxTables::cell(sediment, 5, 2), "wp:anchor").size(), 1);
    QCOMPARE(WordXml::descendants(DocxTables::cell(sediment, 7, 2), "wp:anchor").size(), 1);
    // Detail tables 4 to 7, in frame order.
    QCOMPARE(document->tables().size(), 7);
    for (int k = 0; k < defects.size(); ++k) {
        const Judgement &defect = defects.at(k);
        const CSonarFrame *frame = ReportSurvey::Frames().at(defect.frame);
        const int table = 4 + k;
        QCOMPARE(WordXml::descendants(DocxTables::cell(document->tables().at(table - 1), 1, 1), "wp:inline").size(), 1);
        QCOMPARE(row(*document, table, 1, 3, 3), QStringList{QString::number(defect.frame + 1)});
        QCOMPARE(cell(*document, table, 2, 3), QStringLiteral("%1.00").arg(defect.frame));
        QCOMPARE(cell(*document, table, 3, 3), SonarDefectParam::strDefectDecription(defect.code));
        QCOMPARE(cell(*document, table, 4, 3), CReportValueDictionary::DefectLevelString(defect.code, defect.grade));
        QCOMPARE(cell(*document, table, 5, 3),
                 QStringLiteral("%1-%2").arg(defect.ringStart, 2, 10, QChar('0')).arg(defect.ringEnd, 2, 10, QChar('0')));
        QCOMPARE(cell(*document, table, 6, 3), QString::number(frame->m_wallContourParam.nMudWidth));
        QCOMPARE(cell(*document, table, 7, 3), QString::number(frame->m_wallContourParam.nMudDepth));
    }
    QCOMPARE(cell(*document, 7, 5, 3), QStringLiteral("12-02"));

    // What LibreOffice makes of it.
    QDir(m_folder.path()).mkpath("pdf");
    timer.restart();
    const RenderedDocument rendered = OfficeCheck::render({report}, path("pdf")).value(0);
    qInfo().noquote() << "converted to PDF in" << timer.elapsed() << "ms";
    QVERIFY(rendered.converted);
    const QString text = flat(rendered.text);
    for (const QString &expected :
         {ReportSurvey::kProjectName, section, QStringLiteral("（CJ）沉积11002"), QStringLiteral("（PL）破裂01102"),
          QStringLiteral("合计12104"), QStringLiteral("淤积量：") + volumeText,
          QStringLiteral("平均淤积深度(mm)") + averageText, QStringLiteral("本报告共%1页").arg(pages),
          flat(SonarDefectParam::strDefectDecription(0))})
        QVERIFY2(text.contains(flat(expected)), qPrintable(expected + " not in " + text.left(600)));
    QCOMPARE(rendered.pages, pages);
    // The wall plan's page follows the sediment table's: the empty note
    // under the table takes no page of its own.
    const int sedimentPage = SedimentPage(rendered);
    QVERIFY(sedimentPage > 0);
    QVERIFY(!pdfPageText(rendered.pdf, sedimentPage).contains(QStringLiteral("帧无淤积数据")));
    QVERIFY(pdfPageText(rendered.pdf, sedimentPage + 1).startsWith(QStringLiteral("4管道展开图")));
    // Wall plan, 3D, curve, table and the four defect pictures; the chart
    // is drawn, not a picture.
    QStringList sizes = pdfPictureSizes(rendered.pdf);
    sizes.sort();
    QCOMPARE(sizes, (QStringList{"1024x768", "440x440", "440x440", "440x440", "440x440", "600x1600", "829x200",
                                 "854x244"}));
    // The wall plan and the 3D picture keep their proportions: as many
    // pixels to the inch across as down, and 395 points high.
    for (const PdfPicture &picture : pdfPictures(rendered.pdf)) {
        const int height = picture.size.section('x', 1).toInt();
        if (picture.size != QLatin1String("600x1600") && picture.size != QLatin1String("1024x768"))
            continue;
        QVERIFY2(picture.xPpi == picture.yPpi,
                 qPrintable(QStringLiteral("%1 at %2 x %3 ppi").arg(picture.size).arg(picture.xPpi).arg(picture.yPpi)));
        QVERIFY2(qAbs(picture.yPpi - height * 72.0 / 395) <= 1,
                 qPrintable(QStringLiteral("%1 at %2 ppi down").arg(picture.size).arg(picture.yPpi)));
    }

    const QString shots = qEnvironmentVariable("REPORT_SHOTS");
    if (!shots.isEmpty()) {
        QFile::remove(shots + "/report.pdf");
        QFile::copy(rendered.pdf, shots + "/report.pdf");
    }
    for (int page = 1; !shots.isEmpty() && page <= rendered.pages; ++page)
        OfficeCheck::pagePicture(rendered.pdf, page, QStringLiteral("%1/report-page-%2").arg(shots).arg(page));
}

QTEST_MAIN(tst_Report)
#include "tst_report.moc"
