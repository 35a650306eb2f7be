#include "SonarDefectsFoundDlg.h"

#include "ui_SonarDefectsFoundDlg.h"

namespace {

// Grade texts are broken at this many characters, so the longest still fits
// the combo box's width; translated ones between words, at about the same
// width: a Chinese character is as wide as two latin letters.
const int kGradeTextWidth = 30;
const int kTranslatedGradeTextWidth = 2 * kGradeTextWidth;

QString WordWrap(const QString &text, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

SonarDefectsFoundDlg::SonarDefectsFoundDlg(int mode, QWidget *parent)
    : QDialog(parent)
    , m_pForm(new Ui::SonarDefectsFoundDlg)
    , m_nMode(mode)
{
    m_pForm->setupUi(this);
    InitDefectsInfo();
}

SonarDefectsFoundDlg::~SonarDefectsFoundDlg()
{
    delete m_pForm;
}

// Item i of DefectName carries its defect code: the normal state first,
// then the offered codes in their order.
void SonarDefectsFoundDlg::InitDefectsInfo()
{
    const QStringList descriptions = m_DefectParam.DefectDecriptionList();
    m_pForm->DefectName->clear();
    for (int i = 0; i < descriptions.size(); ++i) {
        const int code = i == 0 ? SonarDefectParam::kNormal : m_DefectParam.vecDefectNameIndex.at(i - 1);
        m_pForm->DefectName->addItem(SonarDefectParam::Shown(descriptions.at(i)), code);
    }
    FillDefectLevel();
}

void SonarDefectsFoundDlg::SetDefectParam(SonarDefectParam &param)
{
    m_DefectParam = param;
    SetInfo();
}

void SonarDefectsFoundDlg::SetInfo()
{
    // Choosing the kind refills the grades and resets the grade index.
    const int grade = m_DefectParam.DefectLevel;
    const int index = DefectNameIndex(m_DefectParam.DefectName);
    if (m_pForm->DefectName->currentIndex() != index)
        m_pForm->DefectName->setCurrentIndex(index);
    else
        FillDefectLevel();  // the kind shown may stand for another code now
    m_pForm->DefectLevel->setCurrentIndex(grade);
    m_pForm->RingStart->setValue(m_DefectParam.nRingStart);
    m_pForm->RingEnd->setValue(m_DefectParam.nRingEnd);
    ShowRemark();
}

void SonarDefectsFoundDlg::GetInfo()
{
    m_DefectParam.nRingStart = m_pForm->RingStart->value();
    m_DefectParam.nRingEnd = m_pForm->RingEnd->value();
    // The remark is shown in the interface's language; one left as shown
    // keeps the words it is stored in.
    const QString remark = m_pForm->strRemark->toPlainText();
    if (remark != SonarDefectParam::ShownRemark(m_DefectParam.strRemark))
        m_DefectParam.strRemark = remark;
}

void SonarDefectsFoundDlg::ShowRemark()
{
    m_pForm->strRemark->setPlainText(SonarDefectParam::ShownRemark(m_DefectParam.strRemark));
}

QString SonarDefectsFoundDlg::LineWrap(QString &text, int width)
{
    if (width < 1)
        return text;
    // Each break inserted lengthens the text by one character.
    for (int pos = width; text.size() > pos; pos += width + 1)
        text.insert(pos, QLatin1Char('\n'));
    return text;
}

// The item that stands for code. A frame judged with a code the list does
// not offer (a recording made with another list) gets an item of its own
// after the offered ones, so its judgement is shown and kept, not shown as
// normal.
int SonarDefectsFoundDlg::DefectNameIndex(int code)
{
    QComboBox *names = m_pForm->DefectName;
    const int offered = names->findData(code);
    if (offered >= 0 || code < 0 || code >= SonarDefectParam::kDefectCodeCount)
        return qMax(offered, 0);
    const int extra = m_DefectParam.vecDefectNameIndex.size() + 1;
    if (names->count() <= extra)
        names->addItem(QString(), code);
    names->setItemText(extra, SonarDefectParam::Shown(SonarDefectParam::strDefectDecription(code)));
    names->setItemData(extra, code);
    return extra;
}

void SonarDefectsFoundDlg::FillDefectLevel()
{
    // Clearing sets the grade index to -1 through the slot; the first item
    // added makes it 0. A normal frame has no grades.
    m_pForm->DefectLevel->clear();
    const QStringList stored = SonarDefectParam::strDefectLevelFromName(m_DefectParam.DefectName);
    const QStringList shown = SonarDefectParam::ShownDefectLevels(m_DefectParam.DefectName);
    for (int i = 0; i < shown.size(); ++i) {
        QString grade = shown.at(i);
        m_pForm->DefectLevel->addItem(grade == stored.at(i) ? LineWrap(grade, kGradeTextWidth)
                                                            : WordWrap(grade, kTranslatedGradeTextWidth));
    }
}

void SonarDefectsFoundDlg::on_DefectName_currentIndexChanged(int i)
{
    if (i < 0)
        return;
    m_DefectParam.SetDefectName(m_pForm->DefectName->itemData(i).toInt());
    FillDefectLevel();
    ShowRemark();
}

void SonarDefectsFoundDlg::on_DefectLevel_currentIndexChanged(int i)
{
    m_DefectParam.DefectLevel = i;
}

void SonarDefectsFoundDlg::on_OKBTN_clicked()
{
    GetInfo();
    accept();
}

void SonarDefectsFoundDlg::on_CANCELBTN_clicked()
{
    reject();
}
