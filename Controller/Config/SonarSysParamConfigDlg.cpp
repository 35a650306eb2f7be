/*
 * A dialog that edits a copy of the system settings held in m_SysConfigParam. The left list picks
 * one of five option lists (m_nCurList) and the right list shows that list's entries (m_nCurItem).
 * Each button changes the copy through a SonarSysConfigParam call and then calls UpdateListView,
 * which rebuilds the right list and the edit field from the copy. Folder buttons write straight
 * into the copy, the calibration dialog replaces the factor, and OK reads the spin boxes last.
 * m_bFillingLists keeps the row-change signals raised by these refills from feeding back into the
 * selection.
 */
#include "SonarSysParamConfigDlg.h"
#include "ui_SonarSysParamConfigDlg.h"

#include "IconHelper.h"
#include "SonarDistanceCorrectionConfig.h"

#include <QDebug>
#include <QFileDialog>

namespace {
constexpr int kGlyphSize = 18;

// Each caption's position is the list index that m_nCurList takes and passes to
// GetCustomStringList. The strings are only marked for translation here; Init translates them with
// tr().
const char *const OptionListCaptions[SonarSysParamConfigDlg::kOptionListCount] = {
    QT_TRANSLATE_NOOP("SonarSysParamConfigDlg", "检查井类型"),
    QT_TRANSLATE_NOOP("SonarSysParamConfigDlg", "检查井材质"),
    QT_TRANSLATE_NOOP("SonarSysParamConfigDlg", "井盖材质"),
    QT_TRANSLATE_NOOP("SonarSysParamConfigDlg", "管道类型"),
    QT_TRANSLATE_NOOP("SonarSysParamConfigDlg", "管道材质"),
};
} // namespace

SonarSysParamConfigDlg::SonarSysParamConfigDlg(SonarSysConfigParam settings, bool, QWidget *parent)
    : QDialog(parent), ui(new Ui::SonarSysParamConfigDlg)
{
    ui->setupUi(this);
    // Centres the dialog over its parent. For example, a parent at x 100 and width 800 with a
    // dialog 400 wide gives x = 100 + 400 - 200 = 300.
    if (parent) {
        const QRect p = parent->geometry();
        move(p.x() + p.width() / 2 - width() / 2, p.y() + p.height() / 2 - height() / 2);
    }
    m_SysConfigParam = settings;

    IconHelper *icons = IconHelper::Instance();
    icons->SetIcon(ui->MoveUpBtn, QChar(0xE72B), kGlyphSize);
    icons->SetIcon(ui->MoveDownBtn, QChar(0xE733), kGlyphSize);
    icons->SetIcon(ui->AddBtn, QChar(0xE645), kGlyphSize);
    icons->SetIcon(ui->DelBtn, QChar(0xE644), kGlyphSize);
    icons->SetIcon(ui->EditValueOkBtn, QChar(0xE62F), kGlyphSize);

    // Arrow keys move the highlight as a click does; the buttons must act
    // on the entry the operator sees highlighted, however it got there.
    connect(ui->listWidget_key, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 arrives when a list has no current row, so it selects nothing.
        if (!m_bFillingLists && row >= 0)
            SelectList(row);
    });
    connect(ui->listWidget_value, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_bFillingLists && row >= 0)
            SelectEntry(row);
    });

    Init();
    SetInfo();
}

SonarSysParamConfigDlg::~SonarSysParamConfigDlg()
{
    delete ui;
}

void SonarSysParamConfigDlg::Init()
{
    // Without the flag, setCurrentRow would call SelectList and refill the entries while the
    // captions are still being added. UpdateListView then runs once, after the fill.
    m_bFillingLists = true;
    ui->listWidget_key->clear();
    for (const char *caption : OptionListCaptions)
        ui->listWidget_key->addItem(tr(caption));
    ui->listWidget_key->setCurrentRow(m_nCurList);
    m_bFillingLists = false;
    UpdateListView();
}

void SonarSysParamConfigDlg::SetInfo()
{
    ui->strCatchPicPath->setText(m_SysConfigParam.strCatchPicPath);
    ui->strVideoPath->setText(m_SysConfigParam.strVideoPath);
    ui->nStepDistanceToRecord->setValue(m_SysConfigParam.nStepDistanceToRecord);
    ui->nAlarmAngle->setValue(m_SysConfigParam.nAlarmAngle);
}

void SonarSysParamConfigDlg::GetInfo()
{
    // Clamps the record step to the range 0 to 5000, so 7000 is stored as 5000. The paths are not
    // read here, because ChangeFolder already stored them in the copy.
    m_SysConfigParam.nStepDistanceToRecord =
        qBound(0, ui->nStepDistanceToRecord->value(), kMaxStepDistanceToRecord);
    m_SysConfigParam.nAlarmAngle = ui->nAlarmAngle->value();
}

QStringList &SonarSysParamConfigDlg::CurrentList()
{
    // Returns a reference into the copy, so it changes whenever the copy is edited.
    return m_SysConfigParam.GetCustomStringList(m_nCurList);
}

void SonarSysParamConfigDlg::UpdateListView()
{
    const QStringList &entries = CurrentList();
    m_bFillingLists = true;
    ui->listWidget_value->clear();
    ui->listWidget_value->addItems(entries);
    // The entry index falls back to 0 when it is past the end. This happens after a switch to a
    // shorter list, or after the last entry is deleted: index 2 in a list left with 2 entries
    // becomes 0.
    if (m_nCurItem >= entries.size())
        m_nCurItem = 0;
    // An emptied list has no entry to select: the edit field is left empty
    // for a new one, and Edit and Delete find nothing to act on.
    if (entries.isEmpty()) {
        ui->lineEdit_value->clear();
    } else {
        ui->listWidget_value->setCurrentRow(m_nCurItem);
        ui->lineEdit_value->setText(entries.at(m_nCurItem));
    }
    m_bFillingLists = false;
}

void SonarSysParamConfigDlg::SelectList(int row)
{
    // The entry index is kept from the previous list and is reset only when UpdateListView finds
    // it out of range.
    m_nCurList = row;
    UpdateListView();
}

void SonarSysParamConfigDlg::SelectEntry(int row)
{
    m_nCurItem = row;
    // currentItem is null when the list is empty, so the field keeps its text.
    if (QListWidgetItem *item = ui->listWidget_value->currentItem())
        ui->lineEdit_value->setText(item->text());
}

void SonarSysParamConfigDlg::on_listWidget_key_clicked(const QModelIndex &index)
{
    SelectList(index.row());
}

void SonarSysParamConfigDlg::on_listWidget_value_clicked(const QModelIndex &index)
{
    SelectEntry(index.row());
}

QString SonarSysParamConfigDlg::EntryText() const
{
    const QString text = ui->lineEdit_value->text();
    // An entry containing a comma is refused as if it were blank, so Add and Edit both do nothing
    // with it.
    return text.contains(QLatin1Char(',')) ? QString() : text;
}

void SonarSysParamConfigDlg::on_AddBtn_clicked()
{
    const QString text = EntryText();
    // When AddItemStrList returns false, the view is not refilled.
    if (!text.isEmpty() && m_SysConfigParam.AddItemStrList(m_nCurList, text))
        UpdateListView();
}

void SonarSysParamConfigDlg::on_EditValueOkBtn_clicked()
{
    const QString text = EntryText();
    // With an empty list, m_nCurItem points at no entry to overwrite.
    if (text.isEmpty() || CurrentList().isEmpty())
        return;
    m_SysConfigParam.EditStrListValue(m_nCurList, m_nCurItem, text);
    UpdateListView();
}

void SonarSysParamConfigDlg::on_DelBtn_clicked()
{
    if (CurrentList().isEmpty())
        return;
    m_SysConfigParam.DeleteItemStrList(m_nCurList, m_nCurItem);
    UpdateListView();
}

void SonarSysParamConfigDlg::on_MoveUpBtn_clicked()
{
    // The index follows the moved entry, so the highlight stays on it. MoveUpStrList returning
    // false leaves both the index and the view unchanged.
    if (!m_SysConfigParam.MoveUpStrList(m_nCurList, m_nCurItem))
        return;
    --m_nCurItem;
    UpdateListView();
}

void SonarSysParamConfigDlg::on_MoveDownBtn_clicked()
{
    if (!m_SysConfigParam.MoveDownStrList(m_nCurList, m_nCurItem))
        return;
    ++m_nCurItem;
    UpdateListView();
}

void SonarSysParamConfigDlg::ChangeFolder(const QString &title, QString &folder, QLineEdit *shown)
{
    const QString dir = QFileDialog::getExistingDirectory(
        this, title, folder, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    qDebug() << "dir:" << dir;
    if (dir.isEmpty())  // cancelled: the folder stays
        return;
    folder = dir;
    shown->setText(dir);
}

void SonarSysParamConfigDlg::on_VideoPathChangeBtn_clicked()
{
    ChangeFolder(tr("视频保存路径"), m_SysConfigParam.strVideoPath, ui->strVideoPath);
}

void SonarSysParamConfigDlg::on_CatchPicPathChangeBtn_clicked()
{
    ChangeFolder(tr("截图保存路径"), m_SysConfigParam.strCatchPicPath, ui->strCatchPicPath);
}

void SonarSysParamConfigDlg::on_DistanceCorrectionConfig_clicked()
{
    // The calibration starts from the factor in force, and that factor is replaced only when the
    // calibration is accepted.
    SonarDistanceCorrectionConfig calibration(m_SysConfigParam.fDistanceCorrectionFactor, this);
    if (calibration.exec() == QDialog::Accepted)
        m_SysConfigParam.fDistanceCorrectionFactor = calibration.DistanceCorrectionFactor();
}

void SonarSysParamConfigDlg::on_OKBtn_clicked()
{
    // The lists, folders and factor are already in the copy, so only the spin boxes remain to be
    // read.
    GetInfo();
    qDebug() << " OK:" << m_SysConfigParam.nWheelSize;
    accept();
}

void SonarSysParamConfigDlg::on_CANCELBtn_clicked()
{
    reject();
}

// Ignores its argument and changes nothing.
void SonarSysParamConfigDlg::OnSegmentChanged(int)
{
}
