#include "DetectionParamConfigDlg.h"
#include "ui_DetectionParamConfigDlg.h"

#include "CSonarModelDoc.h"
#include "DamagedRecordsNotice.h"
#include "WellDefectOptionsDlg.h"
#include "myHelper.h"

#include <QAbstractItemDelegate>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QStandardItemModel>
#include <QTimer>

#include <cfloat>
#include <climits>
#include <cmath>

namespace {
const QColor kMandatoryBackground(241, 231, 230);
const QColor kMandatoryForeground(225, 0, 0);
const long kTipMs = 800;
const int kKeyColumnWidth = 200;        // px
const int kPipelineTablesHeight = 800;  // px: all 24 rows, scrolled in the area
const int kScrollBarRoom = 2;           // px: the area's vertical bar
const float kTestLenTolerance = 0.00001f;  // m

enum ProjectRow { kTestDateRow, kTesterRow, kTestUnitRow, kTestSiteRow, kProjectNameRow, kProjectRowCount };
const int kLabelColumn = 0;
const int kValueColumn = 1;

enum PipelineRow {
    kStartIDRow,
    kStartTypeRow,
    kStartWellMaterialRow,
    kStartLidMaterialRow,
    kStartDefectRow,
    kStartLongitudeRow,
    kStartLatitudeRow,
    kStartElevationRow,
    kEndIDRow,
    kEndTypeRow,
    kEndWellMaterialRow,
    kEndLidMaterialRow,
    kEndDefectRow,
    kPipeTypeRow,
    kAreaShapeRow,
    kPipeMaterialRow,
    kPipeDiameterRow,
    kStartBuriedDepthRow,
    kEndBuriedDepthRow,
    kPipeLenRow,
    kTestLenRow,
    kTestDirctionRow,
    kBuildDateRow,
    kOwnUnitRow
};
// The rows of a well's own fields, counted from its number row.
const int kWellTypeOffset = 1;
const int kWellMaterialOffset = 2;
const int kLidMaterialOffset = 3;
const int kWellDefectOffset = 4;

// Rows offering an option list of the settings (GetCustomStringList index).
struct OptionListRow
{
    int row;
    int list;
};
const OptionListRow kOptionListRows[] = {
    {kStartTypeRow, 0}, {kStartWellMaterialRow, 1}, {kStartLidMaterialRow, 2},
    {kEndTypeRow, 0},   {kEndWellMaterialRow, 1},   {kEndLidMaterialRow, 2},
    {kPipeTypeRow, 3},  {kPipeMaterialRow, 4},
};

const QChar kDefectSeparator = QLatin1Char(',');

void SetCell(QStandardItemModel *model, int row, int column, const QString &text)
{
    model->setData(model->index(row, column), text, Qt::EditRole);
}

QString Cell(const QStandardItemModel *model, int row, int column)
{
    return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

void MarkMandatory(QStandardItemModel *model, int row, int column)
{
    QStandardItem *item = model->item(row, column);
    if (!item) {
        item = new QStandardItem;
        model->setItem(row, column, item);
    }
    item->setBackground(QBrush(kMandatoryBackground));
    item->setForeground(QBrush(kMandatoryForeground));
}

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// What the operator typed into a number cell. Anything that is not a
// finite number in range reads as 0, so a slip of the keyboard can neither
// store "inf" in the files nor overflow a conversion.
double ToDouble(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

float ToFloat(const QString &text)
{
    const double value = ToDouble(text);
    return std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 0.0f;
}

// A number cell reads back as the operator typed it; one left as shown
// keeps the value behind it, which the cell shows rounded: saving must not
// round a stored value nobody touched.
void ReadDoubleCell(const QString &text, int decimals, double &value)
{
    if (text != Fixed(value, decimals))
        value = ToDouble(text);
}

void ReadFloatCell(const QString &text, int decimals, float &value)
{
    if (text != Fixed(value, decimals))
        value = ToFloat(text);
}

// Through float and truncated toward zero: "600.9" mm is 600.
int ToTruncatedInt(const QString &text)
{
    const double value = std::trunc(static_cast<double>(ToFloat(text)));
    return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : 0;
}

// A choice stored as its position in a fixed list. The combo only offers
// the list's texts; a text that is not among them (a translation changed
// under the table) keeps the stored choice rather than storing -1.
int PositionIn(const QStringList &choices, const QString &text, int current)
{
    const int position = choices.indexOf(text);
    return position >= 0 ? position : current;
}

void WriteWell(QStandardItemModel *model, int firstRow, const WellParam &well)
{
    SetCell(model, firstRow, 0, well.strID);
    SetCell(model, firstRow + kWellTypeOffset, 0, well.strType);
    SetCell(model, firstRow + kWellMaterialOffset, 0, well.strWellMaterial);
    SetCell(model, firstRow + kLidMaterialOffset, 0, well.strLidMaterial);
    SetCell(model, firstRow + kWellDefectOffset, 0, well.strListDefect.join(kDefectSeparator));
}

void ReadWell(const QStandardItemModel *model, int firstRow, WellParam &well)
{
    well.strID = Cell(model, firstRow, 0);
    well.strType = Cell(model, firstRow + kWellTypeOffset, 0);
    well.strWellMaterial = Cell(model, firstRow + kWellMaterialOffset, 0);
    well.strLidMaterial = Cell(model, firstRow + kLidMaterialOffset, 0);
    // Empty parts are names too: an empty cell is one empty name.
    well.strListDefect = Cell(model, firstRow + kWellDefectOffset, 0).split(kDefectSeparator, Qt::KeepEmptyParts);
}
} // namespace

DetectionParamConfigDlg::DetectionParamConfigDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::DetectionParamConfigDlg)
{
    ui->setupUi(this);
    // The full-width comma in the elevation label belongs to the label.
    m_strPipelineKey = tr("起始井编号*,起始井类型,起始井材质,起始井盖材,起始井缺陷,起始井经度,起始井纬度,"
                          "起始井高程(海拔，米),结束井编号*,结束井类型,结束井材质,结束井盖材,结束井缺陷,"
                          "管段类型,截面形状,管段材质,管段直径(mm),起点埋深(mm),终点埋深(mm),管段长度(m),"
                          "检测长度(m),检测方向,敷设年代,权属单位");
    InitPipelineParamKeyTableView();
    InitProjectParamTableView();
    InitPipelineParamTableView();
    UpdateProjectParamTableView();
    UpdatePipelineParamTableView();
    ui->SaveAsTemplateBtn->setVisible(false);
    // A diameter the station could not read stays unread (no sediment
    // figure) until the operator enters one, even the default shown.
    connect(ui->PipelineParamTableView->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this] {
        if (ui->PipelineParamTableView->currentIndex().row() == kPipeDiameterRow)
            m_PipelineParam.rowState.Entered(QStringLiteral("nPipeDiameter"));
    });
}

DetectionParamConfigDlg::~DetectionParamConfigDlg()
{
    delete ui;
}

void DetectionParamConfigDlg::SetSysParam(const SonarSysConfigParam &param)
{
    m_SysParam = param;
    ResetPipelineParamTableView();
    UpdateParamTableView();
}

void DetectionParamConfigDlg::UpdateParamTableView()
{
    UpdateProjectParamTableView();
    UpdatePipelineParamTableView();
}

void DetectionParamConfigDlg::InitProjectParamTableView()
{
    const QStringList labels = {tr("检测日期"), tr("检测人员"), tr("检测单位"), tr("检测地点"),
                                tr("工程名称") + QStringLiteral("*")};
    m_ProjectModel = new QStandardItemModel(kProjectRowCount, 2, this);
    QCustomTableView *view = ui->ProjectParamTableView;
    view->setModel(m_ProjectModel);
    view->setItemReadOnlyForCol(kLabelColumn);
    for (int row = 0; row < labels.size(); ++row)
        SetCell(m_ProjectModel, row, kLabelColumn, labels.at(row));
    // The date is set when a recording starts, not by hand.
    view->setItemReadOnlyForRow(kTestDateRow);
    MarkMandatory(m_ProjectModel, kProjectNameRow, kLabelColumn);
}

void DetectionParamConfigDlg::InitPipelineParamKeyTableView()
{
    const QStringList labels = m_strPipelineKey.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    m_PipelineKeyModel = new QStandardItemModel(labels.size(), 1, this);
    QCustomTableView *view = ui->PipelineParamTableView_Key;
    view->setModel(m_PipelineKeyModel);
    view->setItemReadOnlyForCol(0);
    for (int row = 0; row < labels.size(); ++row)
        SetCell(m_PipelineKeyModel, row, 0, labels.at(row));
    view->setColumnWidth(0, kKeyColumnWidth);
    MarkMandatory(m_PipelineKeyModel, kStartIDRow, 0);
    MarkMandatory(m_PipelineKeyModel, kEndIDRow, 0);
}

void DetectionParamConfigDlg::InitPipelineParamTableView()
{
    m_PipelineModel = new QStandardItemModel(m_PipelineKeyModel->rowCount(), 1, this);
    QCustomTableView *view = ui->PipelineParamTableView;
    view->setModel(m_PipelineModel);
    for (const OptionListRow &option : kOptionListRows)
        view->setItemWithComboForRow(option.row, m_SysParam.GetCustomStringList(option.list));
    view->setItemWithComboForRow(kAreaShapeRow, SonarPipelineParam::AreaShapStringList());
    view->setItemWithComboForRow(kTestDirctionRow, SonarPipelineParam::TestDirctionStringList());
    view->setItemWithDateForRow(kBuildDateRow);
}

// The direction row keeps its fixed list: the settings do not hold it.
void DetectionParamConfigDlg::ResetPipelineParamTableView()
{
    QCustomTableView *view = ui->PipelineParamTableView;
    for (const OptionListRow &option : kOptionListRows)
        view->ChangeItemWithComboForRow(option.row, m_SysParam.GetCustomStringList(option.list));
    view->ChangeItemWithComboForRow(kAreaShapeRow, SonarPipelineParam::AreaShapStringList());
}

void DetectionParamConfigDlg::UpdateProjectParamTableView()
{
    SetCell(m_ProjectModel, kTestDateRow, kValueColumn, m_ProjectParam.strTestDate);
    SetCell(m_ProjectModel, kTesterRow, kValueColumn, m_ProjectParam.strTester);
    SetCell(m_ProjectModel, kTestUnitRow, kValueColumn, m_ProjectParam.strTestUnit);
    SetCell(m_ProjectModel, kTestSiteRow, kValueColumn, m_ProjectParam.strTestSite);
    SetCell(m_ProjectModel, kProjectNameRow, kValueColumn, m_ProjectParam.strProjectName);
    MarkMandatory(m_ProjectModel, kProjectNameRow, kValueColumn);
}

void DetectionParamConfigDlg::UpdatePipelineParamTableView()
{
    const SonarPipelineParam &p = m_PipelineParam;
    QStandardItemModel *model = m_PipelineModel;
    WriteWell(model, kStartIDRow, p.startWell);
    SetCell(model, kStartLongitudeRow, 0, Fixed(p.startWell.fLongitude, 4));
    SetCell(model, kStartLatitudeRow, 0, Fixed(p.startWell.fLatitude, 4));
    SetCell(model, kStartElevationRow, 0, Fixed(p.startWell.fElevation, 2));
    WriteWell(model, kEndIDRow, p.endWell);
    SetCell(model, kPipeTypeRow, 0, p.strPipeType);
    SetCell(model, kAreaShapeRow, 0, p.GetStrAreaShap());
    SetCell(model, kPipeMaterialRow, 0, p.strPipeMaterial);
    SetCell(model, kPipeDiameterRow, 0, QString::number(p.nPipeDiameter));
    SetCell(model, kStartBuriedDepthRow, 0, Fixed(p.fStartBuriedDepth, 2));
    SetCell(model, kEndBuriedDepthRow, 0, Fixed(p.fEndBuriedDepth, 2));
    SetCell(model, kPipeLenRow, 0, Fixed(p.fPipeLen, 2));
    SetCell(model, kTestLenRow, 0, Fixed(p.fTestLen, 2));
    SetCell(model, kTestDirctionRow, 0, p.GetStrTestDirction());
    SetCell(model, kBuildDateRow, 0, p.strBuildDate);
    SetCell(model, kOwnUnitRow, 0, p.strOwnUnit);
    MarkMandatory(model, kStartIDRow, 0);
    MarkMandatory(model, kEndIDRow, 0);
}

// The test date is not read back: it is the document's to set.
void DetectionParamConfigDlg::GetProjectParamTableView()
{
    m_ProjectParam.strTester = Cell(m_ProjectModel, kTesterRow, kValueColumn);
    m_ProjectParam.strTestUnit = Cell(m_ProjectModel, kTestUnitRow, kValueColumn);
    m_ProjectParam.strTestSite = Cell(m_ProjectModel, kTestSiteRow, kValueColumn);
    m_ProjectParam.strProjectName = Cell(m_ProjectModel, kProjectNameRow, kValueColumn);
}

void DetectionParamConfigDlg::GetPipelineParamTableView()
{
    SonarPipelineParam &p = m_PipelineParam;
    const QStandardItemModel *model = m_PipelineModel;
    ReadWell(model, kStartIDRow, p.startWell);
    ReadDoubleCell(Cell(model, kStartLongitudeRow, 0), 4, p.startWell.fLongitude);
    ReadDoubleCell(Cell(model, kStartLatitudeRow, 0), 4, p.startWell.fLatitude);
    ReadFloatCell(Cell(model, kStartElevationRow, 0), 2, p.startWell.fElevation);
    ReadWell(model, kEndIDRow, p.endWell);
    p.strPipeType = Cell(model, kPipeTypeRow, 0);
    p.nAreaShape = PositionIn(SonarPipelineParam::AreaShapStringList(), Cell(model, kAreaShapeRow, 0), p.nAreaShape);
    p.strPipeMaterial = Cell(model, kPipeMaterialRow, 0);
    p.nPipeDiameter = ToTruncatedInt(Cell(model, kPipeDiameterRow, 0));
    ReadFloatCell(Cell(model, kStartBuriedDepthRow, 0), 2, p.fStartBuriedDepth);
    ReadFloatCell(Cell(model, kEndBuriedDepthRow, 0), 2, p.fEndBuriedDepth);
    ReadFloatCell(Cell(model, kPipeLenRow, 0), 2, p.fPipeLen);
    ReadFloatCell(Cell(model, kTestLenRow, 0), 2, p.fTestLen);
    p.nTestDirction =
        PositionIn(SonarPipelineParam::TestDirctionStringList(), Cell(model, kTestDirctionRow, 0), p.nTestDirction);
    p.strBuildDate = Cell(model, kBuildDateRow, 0);
    p.strOwnUnit = Cell(model, kOwnUnitRow, 0);
    qDebug() << "m_PipelineParam.nTestDirction:" << p.nTestDirction;
}

int DetectionParamConfigDlg::CheckParam()
{
    if (m_ProjectParam.strProjectName.trimmed().isEmpty() || m_ProjectParam.strTestSite.trimmed().isEmpty()) {
        myHelper::ShowTipView(tr("工程名称、检测地点不能为空!"), kTipMs);
        return 0;
    }
    if (m_PipelineParam.startWell.strID.trimmed().isEmpty() || m_PipelineParam.endWell.strID.trimmed().isEmpty()) {
        myHelper::ShowTipView(tr("井号不能为空!"), kTipMs);
        return 0;
    }
    return 1;
}

bool DetectionParamConfigDlg::SaveChanges()
{
    GetProjectParamTableView();
    GetPipelineParamTableView();
    if (CheckParam() <= 0)
        return false;
    const bool written = SaveRecordsToFile(QString());
    g_SonarDoc.m_VideoParam.nPipeDiameter = m_PipelineParam.MeasuringDiameter();
    return written;
}

// A pipeline row that could not be read whole cannot keep its stored
// values once the operator changed the record: the operator says whether
// the record shown replaces it. Nothing is saved when not.
bool DetectionParamConfigDlg::ConfirmReplacingUnreadRow()
{
    GetPipelineParamTableView();
    const QString question = DamagedRecordsNotice::ReplaceQuestion(m_PipelineParam);
    return question.isEmpty() || myHelper::ShowMessageBoxQuesion(question) == QDialog::Accepted;
}

void DetectionParamConfigDlg::TakeMergedTestLen(const SonarPipelineParam &pipeline)
{
    if (!m_PipelineModel)
        return;
    m_PipelineParam.fTestLen = pipeline.fTestLen;
    m_PipelineParam.rowState = pipeline.rowState;
    SetCell(m_PipelineModel, kTestLenRow, 0, Fixed(pipeline.fTestLen, 2));
}

// The document takes the copies whether or not the file can be written:
// the inspection goes on with what the operator entered, and the operator
// learns that the file beside the program is out of date.
bool DetectionParamConfigDlg::SaveRecordsToFile(const QString &path)
{
    g_SonarDoc.m_ProjectParam = m_ProjectParam;
    g_SonarDoc.m_PipelineParam = m_PipelineParam;
    QString error;
    if (g_SonarDoc.SaveDectionParamINIFile(path, &error) > 0)
        return true;
    qDebug() << "SaveDectionParamINIFile failed:" << error;
    myHelper::ShowMessageBoxInfo(tr("检测参数文件保存失败:\n%1").arg(error));
    return false;
}

// While a recording is open its parameter rows follow the document's
// records, also when the check refused the edits.
void DetectionParamConfigDlg::on_SaveChangesBtn_clicked()
{
    const int state = g_SonarDoc.m_VideoParam.nCurVideoState;
    const bool recordingOpen = state == 1 || state == 2;
    if (recordingOpen && !ConfirmReplacingUnreadRow())
        return;
    SaveChanges();
    if (!recordingOpen)
        return;
    const bool written = g_SonarDoc.UpdateParamToSNRFile();
    // The rows now hold what was written, which decides what the next save
    // keeps as stored.
    m_ProjectParam.rowState = g_SonarDoc.m_ProjectParam.rowState;
    m_PipelineParam.rowState = g_SonarDoc.m_PipelineParam.rowState;
    // A diameter entered in place of one that could not be read gives the
    // frames their sediment figures.
    g_SonarDoc.RecordingFiles().MeasureWithRecordBore();
    if (written)
        return;
    const QString error = g_SonarDoc.m_FileSNR.GetLastErrorInfo();
    qDebug() << "UpdateParamToSNRFile failed:" << error;
    myHelper::ShowMessageBoxInfo(tr("记录文件保存失败:\n%1\n%2")
                                     .arg(QDir::toNativeSeparators(g_SonarDoc.m_VideoParam.strSNRFilePath), error));
}

void DetectionParamConfigDlg::on_SaveAsTemplateBtn_clicked()
{
    GetProjectParamTableView();
    GetPipelineParamTableView();
    if (CheckParam() <= 0)
        return;
    // Templates start in the operator's own folder (the C: drive's root on
    // the station's first platform).
    const QString path = QFileDialog::getSaveFileName(this, tr("模块文件"), QDir::homePath(),
                                                      tr("Param Template Files (*.xml *.XML)"));
    if (path.isEmpty())
        return;
    SaveRecordsToFile(path);
}

void DetectionParamConfigDlg::on_PipelineParamTableView_Key_clicked(const QModelIndex &index)
{
    ui->PipelineParamTableView->selectRow(index.row());
}

// The table reports a click at the press and again at the release. The
// dialog opens once per click, after the view has finished with the press,
// so its modal loop never runs inside the view's mouse handling.
void DetectionParamConfigDlg::on_PipelineParamTableView_clicked(const QModelIndex &index)
{
    ui->PipelineParamTableView_Key->selectRow(index.row());
    const bool defectRow = index.row() == kStartDefectRow || index.row() == kEndDefectRow;
    if (!defectRow || m_nClickedDefectRow >= 0)
        return;
    m_nClickedDefectRow = index.row();
    QTimer::singleShot(0, this, &DetectionParamConfigDlg::EditClickedWellDefects);
}

// The dialog starts from the copy's list; on OK the other rows are read
// first so that their unsaved edits survive the refresh.
void DetectionParamConfigDlg::EditClickedWellDefects()
{
    const bool startWell = m_nClickedDefectRow == kStartDefectRow;
    WellParam &well = startWell ? m_PipelineParam.startWell : m_PipelineParam.endWell;
    QStringList defects = well.strListDefect;
    if (PickWellDefects(defects)) {
        GetPipelineParamTableView();
        well.strListDefect = defects;
        UpdatePipelineParamTableView();
    }
    m_nClickedDefectRow = -1;
}

void DetectionParamConfigDlg::OnOptionBtnClicked()
{
    PickWellDefects(m_PipelineParam.startWell.strListDefect);
}

// True, with the ticked names in defects, when the operator pressed OK.
bool DetectionParamConfigDlg::PickWellDefects(QStringList &defects)
{
    WellDefectOptionsDlg dialog(m_SysParam, defects);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    defects = dialog.m_strListDefect;
    return true;
}

void DetectionParamConfigDlg::UpdateTestLen(float length)
{
    if (!m_PipelineModel)
        return;
    if (std::fabs(m_PipelineParam.fTestLen - length) <= kTestLenTolerance)
        return;
    m_PipelineParam.fTestLen = length;
    SetCell(m_PipelineModel, kTestLenRow, 0, Fixed(length, 2));
}

// The pipeline tables are as high as all their rows and as wide as the
// area less its scroll bar; the area scrolls them vertically.
void DetectionParamConfigDlg::resizeEvent(QResizeEvent *)
{
    QRect rect = ui->scrollArea->rect();
    rect.setHeight(kPipelineTablesHeight);
    ui->scrollAreaWidgetContents->resize(rect.size());
    rect.setRight(rect.right() - kScrollBarRoom);
    ui->PipelineTV_Widget->setGeometry(rect);
}
