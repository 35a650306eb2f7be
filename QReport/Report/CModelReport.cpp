#include "CModelReport.h"

#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CjkFontAliases.h"
#include "DesktopHandler.h"
#include "MyImageUnitConverter.h"
#include "ParallelWork.h"
#include "QDrawMudImages.h"
#include "myHelper.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <deque>
#include <new>

namespace {
// Picture sizes as the template's cells are laid out.
const float kMudCurveWidthCm = 21.94f;
const float kMudCurveHeightCm = 5.29f;
const float kMudTableWidthCm = 22.58f;
const float kMudTableHeightCm = 6.46f;
const int kOverviewWidthPt = 739;
const int kOverviewHeightPt = 395;

// Why a report file cannot be written, in the words of the file system: the
// engine writes through QSaveFile too, so a second try meets the same refusal.
QString WriteError(const QString &path)
{
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    probe.cancelWriting();
    return QObject::tr("写入失败");
}
} // namespace

const QString CModelReport::kLeftOutBookmark = QStringLiteral("lbMudLeftOut");

CModelReport::CModelReport(QObject *parent)
    : QObject(parent)
    , m_strNoValue(QStringLiteral("/"))
    , m_strEmptyValue(QString())
{
    CjkFontAliases::Install();
    EmptyDefectCountDatas();
}

bool CModelReport::GenerateReport(const QString &strReportPath, const QString &strWallPlanGraphPath,
                                  const QString &strPipe3DPicPath)
{
    // Out of memory anywhere in the report, the report fails as a whole: the
    // document is dropped unsaved, and the report file, only ever written
    // whole, is not there (or is as it was). The program goes on.
    try {
        return WriteReport(strReportPath, strWallPlanGraphPath, strPipe3DPicPath);
    } catch (const std::bad_alloc &) {
        qWarning() << "report: out of memory";
    }
    CloseAndTidy();
    // Written whole just before the memory ran out: the report stands.
    if (!strReportPath.isEmpty() && m_wordEngine.Saved())
        return true;
    TellOutOfMemory(strReportPath);
    return false;
}

void CModelReport::TellOutOfMemory(const QString &strReportPath)
{
    myHelper::ShowMessageBoxInfo(
        tr("可用内存不足，报告未能生成：\n%1").arg(QDir::toNativeSeparators(strReportPath)));
}

bool CModelReport::WriteReport(const QString &strReportPath, const QString &strWallPlanGraphPath,
                               const QString &strPipe3DPicPath)
{
    QString strWordDot;
    QString strWpsDot;
    GetDotPath(strWordDot, strWpsDot);
    if (!m_wordEngine.Open(strWordDot, strWpsDot, false)) {
        qDebug() << "Open Word Failed";
        return false;
    }
    m_strWallPlanGraphPath = strWallPlanGraphPath;
    m_strPipe3DPicPath = strPipe3DPicPath;
    PrepareDatas();

    m_nTableIndex = 1;
    m_nShapeIndex = 1;
    WriteHomePage();
    WriteProjectInfoTable(m_nTableIndex);
    m_nTableIndex = 2;
    WritePipelineDefectCountTable(m_nTableIndex);
    m_nTableIndex = 3;
    qDebug() << m_nShapeIndex << "WritePipelineDefectCountChart";
    WritePipelineDefectCountChart(m_nShapeIndex);
    m_nShapeIndex = 2;
    qDebug() << m_nTableIndex << "WritePipelineMudDepthProfileDiagram";
    WritePipelineMudProfileDiagram(m_nTableIndex);
    m_nTableIndex = 4;
    WritePipeShellPanoramaExpand();
    WritePipeline3DSimulatedDiagram();
    WritePipelineDefectDetailsTable(m_nTableIndex);
    qDebug() << "UpdateContents......";
    UpdateContents();

    // Without a path the document stays open in the word processor.
    if (strReportPath.isEmpty()) {
        QDrawMudImages::EmptyTempDirectory();
        return true;
    }
    const bool saved = m_wordEngine.save(strReportPath);
    // The report is whole now, or not written: what follows only tidies up
    // and cannot make a written report a failed one.
    CloseAndTidy();
    if (!saved) {
        myHelper::ShowMessageBoxInfo(
            tr("报告保存失败：%1\n%2").arg(QDir::toNativeSeparators(strReportPath), WriteError(strReportPath)));
    }
    return saved;
}

void CModelReport::CloseAndTidy()
{
    try {
        m_wordEngine.close(false);
        QDrawMudImages::EmptyTempDirectory();
    } catch (const std::bad_alloc &) {
        qWarning() << "report: out of memory while closing the document";
    }
}

void CModelReport::OpenWord(const QString &strReportPath)
{
    if (myHelper::ShowMessageBoxQuesion(tr("导出报告成功，您是否需要打开它?")) == 0)
        return;
    // Without an application for the document the operator is told where
    // the report is, to open it by hand.
    if (!DesktopHandler::Open(strReportPath))
        myHelper::ShowMessageBoxInfo(tr("无法打开报告，请手动打开：\n%1").arg(QDir::toNativeSeparators(strReportPath)));
}

void CModelReport::PrepareDatas()
{
    EmptyDefectCountDatas();
    const QVector<CSonarFrame *> frames = Frames();
    if (frames.size() < 1)
        return;
    const SonarVideoParam &video = g_SonarDoc.m_VideoParam;
    m_valueDictionary.ResetAllFramesMudDepth(frames, g_SonarDoc.m_PipelineParam.nPipeDiameter,
                                             video.bCorrectImageFromCorner, video.fCorrectPerAngle);
    for (int i = 0; i < frames.size(); ++i) {
        const CSonarFrame *frame = frames.at(i);
        if (!frame)
            continue;
        // Only the offered defect types are counted; a normal frame or one
        // judged with another code is left out of the report's counts.
        const SonarDefectParam &defect = frame->m_defectParam;
        const int type = defect.indexFromName(defect.DefectName);
        if (type < 0 || type >= kTypeCount)
            continue;
        m_vecDefectFrameIndex.append(i);
        ++m_nTypeCount[type];
        ++m_nDefectTotal;
        const int level = defect.DefectLevel;
        if (level >= 0 && level < kLevelCount) {
            ++m_nDefectCount[type][level];
            ++m_nLevelCount[level];
        }
    }
    m_valueDictionary.FillDictionary();
}

void CModelReport::EmptyDefectCountDatas()
{
    m_nDefectTotal = 0;
    for (int type = 0; type < kTypeCount; ++type) {
        m_nTypeCount[type] = 0;
        for (int level = 0; level < kLevelCount; ++level)
            m_nDefectCount[type][level] = 0;
    }
    for (int level = 0; level < kLevelCount; ++level)
        m_nLevelCount[level] = 0;
    m_vecDefectFrameIndex.clear();
}

bool CModelReport::GetDotPath(QString &strWordDot, QString &strWpsDot)
{
    const QDir folder(QDir(myHelper::GetAppFilePath()).filePath(QStringLiteral("Report-Modal")));
    strWordDot = folder.filePath(QStringLiteral("Report-Sonar.dot"));
    strWpsDot = folder.filePath(QStringLiteral("Report-Sonar_wps.dot"));
    return true;
}

void CModelReport::WriteHomePage()
{
    m_wordEngine.replaceText(QStringLiteral("lbProjectName"), Value(QStringLiteral("工程名称")));
    m_wordEngine.replaceText(QStringLiteral("lbProjectSN"), Value(QStringLiteral("管段编号")));
    m_wordEngine.replaceText(QStringLiteral("lbProjectAddress"), Value(QStringLiteral("工程地点")));
    m_wordEngine.replaceText(QStringLiteral("lbEntrustUnit"), m_strEmptyValue);
    m_wordEngine.replaceText(QStringLiteral("lbDetectUnit"), Value(QStringLiteral("检测单位")));
    m_wordEngine.replaceText(QStringLiteral("lbProjectDate"), Value(QStringLiteral("检测日期")));
    m_wordEngine.replaceText(QStringLiteral("lbReportSN"), m_strEmptyValue);
    m_wordEngine.replaceText(QStringLiteral("lbOperators"), Value(QStringLiteral("检测人员")));
    m_wordEngine.replaceText(QStringLiteral("lbReportWriter"), m_strEmptyValue);
    m_wordEngine.replaceText(QStringLiteral("lbOrgAddress"), m_strEmptyValue);
    m_wordEngine.replaceText(QStringLiteral("lbOrgZipCode"), m_strEmptyValue);
    m_wordEngine.replaceText(QStringLiteral("lbOrgTelephone"), m_strEmptyValue);
    m_wordEngine.replaceText(QStringLiteral("lbOrgContacter"), m_strEmptyValue);
}

void CModelReport::UpdateContents()
{
    // The count is taken after the contents were refreshed: refreshing can
    // change the number of pages.
    m_wordEngine.UpdateContent(QStringLiteral("contents"));
    const int pages = m_wordEngine.GetTotalPages();
    m_wordEngine.replaceText(QStringLiteral("lbReportPageCount"), QString::number(pages));
}

// --- tables --------------------------------------------------------------------

void CModelReport::WriteProjectInfoTable(int nTable)
{
    m_wordEngine.SetTableCellString(nTable, 1, 2, Value(QStringLiteral("工程名称")));
    m_wordEngine.SetTableCellString(nTable, 2, 2, Value(QStringLiteral("工程地点")));
    // Builder, designer, supervisor, contractor and client: the recording
    // knows none of them.
    for (int row = 3; row <= 7; ++row)
        m_wordEngine.SetTableCellString(nTable, row, 2, m_strNoValue);
    const QString pairs[][2] = {{QStringLiteral("管段编号"), QString()},
                                {QStringLiteral("管道类型"), QStringLiteral("管道材质")},
                                {QStringLiteral("埋设深度"), QStringLiteral("管道直径")},
                                {QStringLiteral("管段长度"), QStringLiteral("检测长度")},
                                {QStringLiteral("权属单位"), QStringLiteral("检测单位")},
                                {QStringLiteral("建设日期"), QStringLiteral("检测日期")},
                                {QStringLiteral("井口坐标"), QStringLiteral("井口高程")}};
    int row = 9;
    for (const auto &pair : pairs) {
        m_wordEngine.SetTableCellString(nTable, row, 2, Value(pair[0]));
        m_wordEngine.SetTableCellString(nTable, row, 4, pair[1].isEmpty() ? m_strNoValue : Value(pair[1]));
        ++row;
    }
}

void CModelReport::WritePipelineDefectCountTable(int nTable)
{
    // Rows 3 to 8 carry the offered types in offered order, row 9 the
    // totals; columns 2 to 5 the grades, column 6 the sum.
    for (int type = 0, row = 3; type < kTypeCount && row <= 8; ++type, ++row) {
        for (int level = 0; level < kLevelCount; ++level)
            m_wordEngine.SetTableCellString(nTable, row, 2 + level, QString::number(m_nDefectCount[type][level]));
        m_wordEngine.SetTableCellString(nTable, row, 6, QString::number(m_nTypeCount[type]));
    }
    for (int level = 0; level < kLevelCount; ++level)
        m_wordEngine.SetTableCellString(nTable, 9, 2 + level, QString::number(m_nLevelCount[level]));
    m_wordEngine.SetTableCellString(nTable, 9, 6, QString::number(m_nDefectTotal));
}

void CModelReport::WritePipelineDefectCountChart(int nShape)
{
    const QStringList names = g_SonarDoc.m_DefectParam.DefectNameList();
    QStringList categories;
    QStringList values;
    for (int type = 0; type < kTypeCount; ++type) {
        if (m_nTypeCount[type] != 0 && type < names.size()) {
            categories << names.at(type);
            values << QString::number(m_nTypeCount[type]);
        }
    }
    m_wordEngine.SetChartData(nShape, categories, values);
}

void CModelReport::WritePipelineDefectDetailsTable(int nFirstTable)
{
    if (m_nDefectTotal <= 0)
        return;
    const int count = m_vecDefectFrameIndex.size();
    if (count > 1)
        m_wordEngine.CopyTableFromBookmark(QStringLiteral("tbDefectDetail"), count - 1);
    const QVector<CSonarFrame *> frames = Frames();
    // Each picture is drawn here and encoded on a thread of its own while
    // the next ones are drawn; a table is filled once its picture is ready,
    // in frame order, so the document is the same as when each picture
    // was drawn, saved and placed in turn.
    const int ahead = std::max(1, ParallelWork::Threads() - 1);
    std::deque<DefectDetail> drawn;
    int table = nFirstTable;
    for (int index : m_vecDefectFrameIndex) {
        if (index < 0 || index >= frames.size())
            continue;
        drawn.push_back(DrawDefectDetail(table, index, frames.at(index)));
        ++table;
        if (int(drawn.size()) > ahead) {
            WriteDefectDetail(drawn.front());
            drawn.pop_front();
        }
    }
    for (DefectDetail &detail : drawn)
        WriteDefectDetail(detail);
}

CModelReport::DefectDetail CModelReport::DrawDefectDetail(int nTable, int nFrameIndex, CSonarFrame *pFrame)
{
    DefectDetail detail{nTable, nFrameIndex, pFrame, {}};
    if (!pFrame)
        return detail;
    // The picture shows the frame as the player shows it; drawing it
    // measures the sediment again with these settings, so rows 6 and 7 are
    // written after it.
    pFrame->nPipeDiameter = g_SonarDoc.m_VideoParam.nPipeDiameter;
    pFrame->nClearWallContourD = g_SonarDoc.m_VideoParam.nClearWallContourD;
    const int side = MyImageUnitConverter::CentimetersToPixel(kDefectPictureCm);
    const QImage picture = QDrawMudImages::DrawDefectImage(pFrame, side, side);
    if (picture.isNull())
        return detail;
    detail.png = ParallelWork::Started([picture] { return QDrawMudImages::EncodePicture(picture); });
    return detail;
}

void CModelReport::WriteDefectDetail(DefectDetail &detail)
{
    CSonarFrame *pFrame = detail.frame;
    if (!pFrame)
        return;
    const int nTable = detail.table;
    const QString picture = detail.png.valid()
                                ? QDrawMudImages::SavePicture(detail.png.get(), QDrawMudImages::DefectPictureSuffix())
                                : QString();
    if (!picture.isEmpty()) {
        const int side = MyImageUnitConverter::CentimetersToPixel(kDefectPictureCm);
        const int points = MyImageUnitConverter::PixelToPoints(side);
        m_wordEngine.SetTableCellPic(nTable, 1, 1, picture, points, points);
    }
    const SonarDefectParam &defect = pFrame->m_defectParam;
    const WallContourParam &wall = pFrame->m_wallContourParam;
    const QChar zero(QLatin1Char('0'));
    m_wordEngine.SetTableCellString(nTable, 1, 3, QString::number(detail.frameIndex + 1));
    m_wordEngine.SetTableCellString(nTable, 2, 3, Number(pFrame->fDistance, 2));
    m_wordEngine.SetTableCellString(nTable, 3, 3, SonarDefectParam::strDefectDecription(defect.DefectName));
    m_wordEngine.SetTableCellString(nTable, 4, 3,
                                    CReportValueDictionary::DefectLevelString(defect.DefectName, defect.DefectLevel));
    m_wordEngine.SetTableCellString(
        nTable, 5, 3, QStringLiteral("%1-%2").arg(defect.nRingStart, 2, 10, zero).arg(defect.nRingEnd, 2, 10, zero));
    // Without a figure the fields hold 0 or what was stored before, and
    // neither is this frame's sediment.
    const QString none = CReportValueDictionary::NoFigureText();
    m_wordEngine.SetTableCellString(nTable, 6, 3, wall.bMudFigure ? QString::number(wall.nMudWidth) : none);
    m_wordEngine.SetTableCellString(nTable, 7, 3, wall.bMudFigure ? QString::number(wall.nMudDepth) : none);
}

// --- sediment section and overview pictures ---------------------------------------

QStringList CModelReport::GetMudDepthTableHeaderValues() const
{
    QStringList values;
    for (const char *caption : {"管段编号", "管道直径", "管段长度", "权属单位", "管道类型", "管道埋深", "检测长度",
                                "检测单位", "管道材质", "检测人员", "检测日期", "工程地点"})
        values << Value(QString::fromUtf8(caption));
    return values;
}

void CModelReport::WritePipelineMudProfileDiagram(int nTable)
{
    const QStringList header = GetMudDepthTableHeaderValues();
    for (int k = 0; k < header.size(); ++k)
        m_wordEngine.SetTableCellString(nTable, 1 + k / 4, 2 + 2 * (k % 4), header.at(k));

    const SonarPipelineParam &pipeline = g_SonarDoc.m_PipelineParam;
    const QVector<CSonarFrame *> frames = Frames();
    const int diameter = pipeline.nPipeDiameter;
    // A recording none of whose frames has a sediment figure has no
    // measure at all, where 0 would read as a clean pipe.
    const bool noFigure = !frames.isEmpty() && CReportValueDictionary::CountLeftOutFrames(frames) == frames.size();
    auto measure = [this, noFigure](double value, int decimals) {
        return noFigure ? CReportValueDictionary::NoFigureText() : Number(value, decimals);
    };
    const float volume = CReportValueDictionary::CalculateMudVolume(frames, diameter, pipeline.fTestLen);
    // Document text, in the template's language whatever the station's.
    m_wordEngine.SetTableCellString(nTable, 4, 3, QStringLiteral("淤积量：%1").arg(measure(volume, 2)));
    m_wordEngine.SetTableCellString(nTable, 6, 1, pipeline.startWell.strID);
    m_wordEngine.SetTableCellString(nTable, 6, 3, pipeline.endWell.strID);
    InsertMudGraphsToCell(nTable, 5, 2);
    const double average = CReportValueDictionary::CalculateAvgMud(frames);
    m_wordEngine.SetTableCellString(nTable, 7, 4, measure(average, 0));
    m_wordEngine.SetTableCellString(nTable, 8, 4, measure(average / diameter * 100.0, 2));
    WriteLeftOutFrames(frames);
}

void CModelReport::WriteLeftOutFrames(const QVector<CSonarFrame *> &frames)
{
    // Under the sediment table, so that a reader knows the mean, the volume
    // and the curve stand on fewer frames than the recording holds. In the
    // report's own words, like every text around it: the report stays
    // Chinese whatever the station's language.
    const int leftOut = CReportValueDictionary::CountLeftOutFrames(frames);
    if (leftOut > 0) {
        m_wordEngine.replaceText(
            kLeftOutBookmark,
            QStringLiteral("%1帧无淤积数据（未见管壁或未能完整读取），未计入淤积量、平均淤积深度和淤积曲线。").arg(leftOut));
    }
}

void CModelReport::InsertMudGraphsToCell(int nTable, int nRow, int nColumn)
{
    // Both pictures scale the tested length to the table picture's width;
    // without a pipe or a length to scale by there is nothing to draw.
    const int diameter = g_SonarDoc.m_PipelineParam.nPipeDiameter;
    const float length = g_SonarDoc.m_PipelineParam.fTestLen;
    if (diameter <= 0 || !qIsFinite(length) || length <= 1e-6f)
        return;
    const QVector<CSonarFrame *> frames = Frames();
    const int tableWidth = MyImageUnitConverter::CentimetersToPixel(kMudTableWidthCm);
    const int tableHeight = MyImageUnitConverter::CentimetersToPixel(kMudTableHeightCm);
    const double pixelsPerMetre = tableWidth / static_cast<double>(length);

    const QString curve = QDrawMudImages::GenerateMudCurve(
        frames, diameter, length, MyImageUnitConverter::CentimetersToPixel(kMudCurveWidthCm),
        MyImageUnitConverter::CentimetersToPixel(kMudCurveHeightCm), pixelsPerMetre);
    if (!curve.isEmpty()) {
        m_wordEngine.SetCellPictureWrapFront(nTable, nRow, nColumn, curve,
                                             int(MyImageUnitConverter::CentimetersToPoints(kMudCurveWidthCm)),
                                             int(MyImageUnitConverter::CentimetersToPoints(kMudCurveHeightCm)));
    }
    const QString table =
        QDrawMudImages::GenerateMudTableGraph(frames, diameter, length, tableWidth, tableHeight, pixelsPerMetre);
    if (!table.isEmpty()) {
        m_wordEngine.SetCellPictureWrapFront(nTable, nRow + 2, nColumn, table,
                                             int(MyImageUnitConverter::CentimetersToPoints(kMudTableWidthCm)),
                                             int(MyImageUnitConverter::CentimetersToPoints(kMudTableHeightCm)));
    }
    const int rows = QDrawMudImages::MudTableRowsCount(frames, pixelsPerMetre);
    qDebug() << "MudTableRowsCount:" << rows;
    // No sample beyond the first gives no mean spacing: "/" rather than "inf".
    m_wordEngine.SetTableCellString(nTable, nRow + 4, 4, Number(rows > 0 ? length / rows : qQNaN(), 2));
    m_wordEngine.SetTableCellString(nTable, nRow + 5, 4, Number(length, 2));
}

void CModelReport::WritePipeShellPanoramaExpand()
{
    InsertOverviewPicture(QStringLiteral("bmpExpand2D"), m_strWallPlanGraphPath, "m_strWallPlanGraphPath:");
}

void CModelReport::WritePipeline3DSimulatedDiagram()
{
    InsertOverviewPicture(QStringLiteral("bmpExpand3D"), m_strPipe3DPicPath, "m_strPipe3DPicPath:");
}

void CModelReport::InsertOverviewPicture(const QString &strBookmark, const QString &strPath, const char *logName)
{
    if (strPath.isEmpty())
        return;
    if (!QFileInfo::exists(strPath)) {
        qDebug() << logName << strPath << "isn't exist!!!";
        return;
    }
    m_wordEngine.InsertPictureOnBookMark(strBookmark, strPath, kOverviewWidthPt, kOverviewHeightPt);
}

// --- helpers -------------------------------------------------------------------------

QString CModelReport::Value(const QString &strCaption) const
{
    return m_valueDictionary.FindValue(strCaption, QString());
}

QString CModelReport::Number(double value, int decimals) const
{
    const QString text = CReportValueDictionary::FixedText(value, decimals);
    return text.isEmpty() ? m_strNoValue : text;
}

QVector<CSonarFrame *> CModelReport::Frames()
{
    // The frame list is only read here; the lock keeps a growing recording
    // from moving it while the pointers are copied.
    QVector<CSonarFrame *> frames;
    auto lock = g_SonarDoc.LockSonarVideo();
    const int count = g_SonarDoc.m_SonarVideo.SonarFrameCount();
    frames.reserve(count);
    for (int i = 0; i < count; ++i)
        frames << g_SonarDoc.m_SonarVideo.SonarFrame(i);
    return frames;
}
