/*
 * Holds one frame's defect judgement (code, property, grade, position, ring span, remark, image
 * paths) and the fixed vocabulary of sixteen defect codes with their names, descriptions and grade
 * texts. The vocabulary is kept as untranslated source texts marked for translation; the str…
 * methods return those source texts, and the Shown… methods translate them for display.
 * SetDefectName keeps the property and the stock remark in step with the code. A record travels as
 * its own XML text through RecordText, with fromXMLString resetting to defaults before reading and
 * after any rejected text, and as upload JSON.
 */
#include "SonarDefectParam.h"

#include "RecordText.h"
#include "UnparsedNumbers.h"
#include "xmlHelper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomNodeList>
#include <QJsonObject>
#include <QObject>

#include <iterator>

namespace {
// This is the element name, which differs from the class name that the load log prints.
const QString kTag = QStringLiteral("DefectParam");
const int kDefectCodeCount = SonarDefectParam::kDefectCodeCount;
// The number of columns in the grade table; a nullptr ends a shorter list.
const int kMaxGrades = 4;
// Codes from this one on get DefectProperty 1, and lower codes get 0.
const int kFirstFunctionalCode = 10;

// Index = defect code; the names carry the two-letter abbreviation of the code.
const char *const kDefectNames[kDefectCodeCount] = {
    QT_TRANSLATE_NOOP("QObject", "（PL）破裂"),
    QT_TRANSLATE_NOOP("QObject", "（BX）变形"),
    QT_TRANSLATE_NOOP("QObject", "（FS）腐蚀"),
    QT_TRANSLATE_NOOP("QObject", "（CK）错口"),
    QT_TRANSLATE_NOOP("QObject", "（QF）起伏"),
    QT_TRANSLATE_NOOP("QObject", "（TJ）脱节"),
    QT_TRANSLATE_NOOP("QObject", "（TL）接口材料脱落"),
    QT_TRANSLATE_NOOP("QObject", "（AJ）支管暗接"),
    QT_TRANSLATE_NOOP("QObject", "（CR）异物穿入"),
    QT_TRANSLATE_NOOP("QObject", "（SL）渗漏"),
    QT_TRANSLATE_NOOP("QObject", "（CJ）沉积"),
    QT_TRANSLATE_NOOP("QObject", "（JG）结垢"),
    QT_TRANSLATE_NOOP("QObject", "（ZW）障碍物"),
    QT_TRANSLATE_NOOP("QObject", "（CQ）残墙、坝根"),
    QT_TRANSLATE_NOOP("QObject", "（SG）树根"),
    QT_TRANSLATE_NOOP("QObject", "（FZ）浮渣"),
};

// Normal has no index in the tables, so its name and description stand apart.
const char *const kNormalName = QT_TRANSLATE_NOOP("QObject", "正常");
const char *const kNormalDescription = QT_TRANSLATE_NOOP("QObject", "正常：未发现缺陷，管道状态良好。");

// Index = defect code, as with the names; strDefectDecription falls back to the normal description
// for any code outside them.
const char *const kDefectDescriptions[kDefectCodeCount] = {
    QT_TRANSLATE_NOOP("QObject", "破裂：管道的外部压力超过自身的承受力致使管子发生破裂。"),
    QT_TRANSLATE_NOOP("QObject", "变形：管道受外力挤压造成形状变异。"),
    QT_TRANSLATE_NOOP("QObject", "腐蚀：管道内壁受侵蚀而流失或剥落，出现麻面或露出钢筋。"),
    QT_TRANSLATE_NOOP("QObject", "错口：同一接口的两个管口产生横向偏差，未处于管道的正确位置。"),
    QT_TRANSLATE_NOOP("QObject", "起伏：接口位置偏移，管道竖向位置发生变化，在低处形成洼水。"),
    QT_TRANSLATE_NOOP("QObject", "脱节：两根管道的端部未充分接合或接口脱离。"),
    QT_TRANSLATE_NOOP("QObject", "接口材料脱落：橡胶圈、沥青、水泥等类似的接口材料进入管道。"),
    QT_TRANSLATE_NOOP("QObject", "支管暗接：支管未通过检查井直接侧向接入主管。"),
    QT_TRANSLATE_NOOP("QObject", "异物穿入：非管道系统附属设施的物体穿透管壁进入管内。"),
    QT_TRANSLATE_NOOP("QObject", "渗漏：管外的水流入管道。"),
    QT_TRANSLATE_NOOP("QObject", "沉积：杂质在管道底部沉淀淤积。"),
    QT_TRANSLATE_NOOP("QObject", "结垢：管道内壁上的附着物。"),
    QT_TRANSLATE_NOOP("QObject", "障碍物：管道内影响过流的阻挡物。"),
    QT_TRANSLATE_NOOP("QObject", "残墙、坝根：管道闭水试验时砌筑的临时砖墙封堵，试验后未拆除或拆除不彻底的遗留物。"),
    QT_TRANSLATE_NOOP("QObject", "树根：单根树根或是树根群自然生长进入管道。"),
    QT_TRANSLATE_NOOP("QObject", "浮渣：管道内水面上的漂浮物（该缺陷需记入检测记录表，不参与计算）。"),
};

// Grade texts, mildest first; a code offers as many grades as it has texts.
const char *const kDefectGrades[kDefectCodeCount][kMaxGrades] = {
    {QT_TRANSLATE_NOOP("QObject", "在管壁上由细裂缝处冒出少量沉积物"), QT_TRANSLATE_NOOP("QObject", "破裂处形成明显间隙，但管道的形状未受影响且破裂无脱落"), QT_TRANSLATE_NOOP("QObject", "管壁破裂或脱落处所剩碎片的环向覆盖范围不大于弧长60 º"), QT_TRANSLATE_NOOP("QObject", "管壁材料发生脱落的环向范围大于弧长60º")},
    {QT_TRANSLATE_NOOP("QObject", "变形不大于管道直径的5％ "), QT_TRANSLATE_NOOP("QObject", "变形为管道直径的5%~15% "), QT_TRANSLATE_NOOP("QObject", "变形为管道直径的15%~25%"), QT_TRANSLATE_NOOP("QObject", "变形大于管道直径的25％")},
    {QT_TRANSLATE_NOOP("QObject", "轻度腐蚀—表面轻微剥落，管壁出现凹凸面"), QT_TRANSLATE_NOOP("QObject", "中度腐蚀—表面剥落显露粗骨料或钢筋"), QT_TRANSLATE_NOOP("QObject", "重度腐蚀—粗骨料或钢筋完全显露"), nullptr},
    {QT_TRANSLATE_NOOP("QObject", "轻度错口"), QT_TRANSLATE_NOOP("QObject", "中度错口"), QT_TRANSLATE_NOOP("QObject", "重度错口"), QT_TRANSLATE_NOOP("QObject", "严重错口")},
    {QT_TRANSLATE_NOOP("QObject", "起伏高/管径≤20% "), QT_TRANSLATE_NOOP("QObject", "20%<起伏高/管径≤35%"), QT_TRANSLATE_NOOP("QObject", "35%<起伏高/管径≤50%"), QT_TRANSLATE_NOOP("QObject", "起伏高/管径>50%")},
    {QT_TRANSLATE_NOOP("QObject", "轻度脱节—管道端部有少量泥土挤入"), QT_TRANSLATE_NOOP("QObject", "重度脱节—两根管道的端部接口完全脱离，露出管外土体"), nullptr, nullptr},
    {QT_TRANSLATE_NOOP("QObject", "接口材料在管道内水平方向中心线上部可见"), QT_TRANSLATE_NOOP("QObject", "接口材料在管道内水平方向中心线下部可见"), nullptr, nullptr},
    {QT_TRANSLATE_NOOP("QObject", "支管进入主管内的长度不大于主管直径10% "), QT_TRANSLATE_NOOP("QObject", "支管进入主管内的长度在主管直径10％~20%"), QT_TRANSLATE_NOOP("QObject", "支管进入主管内的长度大于主管直径20%"), nullptr},
    {QT_TRANSLATE_NOOP("QObject", "异物在管道内且占用过水断面面积不大于10%"), QT_TRANSLATE_NOOP("QObject", "异物在管道内且占用过水断面面积为10％~30%"), QT_TRANSLATE_NOOP("QObject", "异物在管道内且占用过水断面面积大于30％"), nullptr},
    {QT_TRANSLATE_NOOP("QObject", "滴漏—水持续从缺陷点滴出，沿管壁流动"), QT_TRANSLATE_NOOP("QObject", "线漏—水持续从缺陷点流出，并脱离管壁流动"), QT_TRANSLATE_NOOP("QObject", "涌漏—水从缺陷点涌出，涌漏水面的面积不大于管道断面的1/3"), QT_TRANSLATE_NOOP("QObject", "喷漏—水从缺陷点大量涌出或喷出，涌漏水面的面积大于管道断面的1/3")},
    {QT_TRANSLATE_NOOP("QObject", "沉积物厚度为管径的20%~30%"), QT_TRANSLATE_NOOP("QObject", "沉积物厚度在管径的30%~40%"), QT_TRANSLATE_NOOP("QObject", "沉积物厚度在管径的40%~50%"), QT_TRANSLATE_NOOP("QObject", "沉积物厚度大于管径的50% ")},
    {QT_TRANSLATE_NOOP("QObject", "硬质结垢造成的过水断面损失不大于15％"), QT_TRANSLATE_NOOP("QObject", "硬质结垢造成的过水断面损失在15％~25％"), QT_TRANSLATE_NOOP("QObject", "硬质结垢造成的过水断面损失在25％~50%"), QT_TRANSLATE_NOOP("QObject", "硬质结垢造成的过水断面损失大于50%")},
    {QT_TRANSLATE_NOOP("QObject", "过水断面损失不大于15%"), QT_TRANSLATE_NOOP("QObject", "过水断面损失在15%~25%"), QT_TRANSLATE_NOOP("QObject", "过水断面损失在25%~50%"), QT_TRANSLATE_NOOP("QObject", "过水断面损失大于50%")},
    {QT_TRANSLATE_NOOP("QObject", "过水断面损失不大于15%"), QT_TRANSLATE_NOOP("QObject", "过水断面损失为在15%~25%之间"), QT_TRANSLATE_NOOP("QObject", "过水断面损失在25%~50%之间"), QT_TRANSLATE_NOOP("QObject", "过水断面损失大于50%")},
    {QT_TRANSLATE_NOOP("QObject", "过水断面损失不大于15%"), QT_TRANSLATE_NOOP("QObject", "过水断面损失在15%~25%"), QT_TRANSLATE_NOOP("QObject", "过水断面损失在25%~50%"), QT_TRANSLATE_NOOP("QObject", "过水断面损失大于50%")},
    {QT_TRANSLATE_NOOP("QObject", "零星的漂浮物，漂浮物占水面面积不大于30%"), QT_TRANSLATE_NOOP("QObject", "较多的漂浮物，漂浮物占水面面积为30%~60%"), QT_TRANSLATE_NOOP("QObject", "大量的漂浮物，漂浮物占水面面积大于60%"), nullptr},
};

// Offered for selection, in this order: the defects a sonar picture shows.
const int kOfferedCodes[] = {10, 11, 2, 7, 1, 0};

bool IsDefectCode(int code)
{
    // The valid table indexes run from 0 to kDefectCodeCount - 1.
    return code >= 0 && code < kDefectCodeCount;
}

// The grade word of the vocabulary's grade texts.
const char *const kGradeWord = "级";
// How a window shows a grade: the number, the grade word and the text.
const char *const kShownGrade = QT_TRANSLATE_NOOP("QObject", "%1级:%2");

// Every frame holds a defect record, and a recording holds many thousands
// of frames: the records share one copy of the names instead of holding
// sixteen each.
const QStringList &VocabularyNames()
{
    // Built once on first call (static initialisation is thread-safe in C++11) from the
    // untranslated source texts.
    static const QStringList names = [] {
        QStringList list;
        for (const char *name : kDefectNames)
            list << QString::fromUtf8(name);
        return list;
    }();
    return names;
}
} // namespace

SonarDefectParam::SonarDefectParam()
{
    SetDefault();
}

void SonarDefectParam::SetDefault()
{
    m_strOrgImgPath.clear();
    m_strDefectImgPath.clear();
    // A record starts as normal, with property 0 and the normal description as its remark.
    DefectName = kNormal;
    DefectProperty = 0;
    DefectLevel = 0;
    fDistance = 0.0f;
    fLength = 0.0f;
    nRingStart = 0;
    nRingEnd = 0;
    // Both statics are built once; the remark is the untranslated description, so it does not go
    // stale when the language changes.
    static const QVector<int> offered(std::begin(kOfferedCodes), std::end(kOfferedCodes));
    static const QString normalRemark = strDefectDecription(kNormal);
    strRemark = normalRemark;
    strOtherInfo.clear();
    // Each record gets the shared lists: selection index i names code offered[i], so index 0 is
    // code 10 and index 5 is code 0.
    strListDefectName = VocabularyNames();
    vecDefectNameIndex = offered;
}

void SonarDefectParam::SetDefectName(int code)
{
    // Only a change of code replaces the remark, so an edited remark
    // survives choosing the same defect again.
    if (code == DefectName)
        return;
    // There is no range check: a code outside the tables is stored as given and takes the normal
    // description as its remark.
    DefectName = code;
    // Example: code 11 gives property 1 and the code-11 description; code 2 gives property 0.
    DefectProperty = code >= kFirstFunctionalCode ? 1 : 0;
    // The remark is the untranslated source text; ShownRemark translates it for display.
    strRemark = strDefectDecription(code);
}

// Maps a selection index to its code; a negative index is passed on as the code itself, and an
// index past the end of the list changes nothing.
void SonarDefectParam::SetDefectNameFromIndex(int i)
{
    if (i >= 0 && i < vecDefectNameIndex.size())
        SetDefectName(vecDefectNameIndex.at(i));
    else if (i < 0)
        SetDefectName(i);
}

int SonarDefectParam::indexFromName(int code) const
{
    // The reverse of the selection map, giving -1 for a code that is not offered: code 10 gives 0,
    // and code 3 gives -1.
    return vecDefectNameIndex.indexOf(code);
}

bool SonarDefectParam::bNormal() const
{
    return DefectName == kNormal;
}

QString SonarDefectParam::strDefectName(int code) const
{
    // Returns the untranslated source text, or "NULL" for a code that is neither normal nor within
    // the name list.
    if (code == kNormal)
        return QString::fromUtf8(kNormalName);
    if (code >= 0 && code < strListDefectName.size())
        return strListDefectName.at(code);
    return QStringLiteral("NULL");
}

QString SonarDefectParam::strDefectName() const
{
    return strDefectName(DefectName);
}

QStringList SonarDefectParam::DefectNameList() const
{
    // Names come in selection order without the normal entry, so entry i matches
    // SetDefectNameFromIndex(i).
    QStringList names;
    for (int code : vecDefectNameIndex)
        names << strDefectName(code);
    return names;
}

QString SonarDefectParam::strDefectDecription(int code)
{
    if (!IsDefectCode(code))
        return QString::fromUtf8(kNormalDescription);
    return QString::fromUtf8(kDefectDescriptions[code]);
}

QStringList SonarDefectParam::DefectDecriptionList() const
{
    QStringList descriptions;
    // Normal comes first, so this list is one longer than DefectNameList, and entry i + 1
    // describes selection index i.
    descriptions << strDefectDecription(kNormal);
    for (int code : vecDefectNameIndex)
        descriptions << strDefectDecription(code);
    return descriptions;
}

QStringList SonarDefectParam::strDefectLevelFromName(int code)
{
    QStringList levels;
    // Empty for a code outside the tables.
    if (!IsDefectCode(code))
        return levels;
    // Stops at the first nullptr: code 5 gives only "1级:…" and "2级:…", and these texts stay
    // untranslated.
    for (int grade = 0; grade < kMaxGrades && kDefectGrades[code][grade]; ++grade)
        levels << QString::number(grade + 1) + QString::fromUtf8(kGradeWord) + QStringLiteral(":")
                      + QString::fromUtf8(kDefectGrades[code][grade]);
    return levels;
}

QString SonarDefectParam::Shown(const QString &vocabularyText)
{
    // translate takes the source as UTF-8 bytes and returns it unchanged when the catalogue has no
    // entry for it, so a text outside the vocabulary passes through as it is.
    return QCoreApplication::translate("QObject", vocabularyText.toUtf8().constData());
}

QString SonarDefectParam::ShownRemark(const QString &remark)
{
    // Only a remark equal to a stock description is translated; a remark the operator edited is
    // shown as stored. Any code in this loop that lies outside the tables compares against the
    // normal description.
    for (int code = kNormal; code < kDefectCodeCount; ++code) {
        if (remark == strDefectDecription(code))
            return Shown(remark);
    }
    return remark;
}

QStringList SonarDefectParam::ShownDefectLevels(int code)
{
    QStringList levels;
    if (!IsDefectCode(code))
        return levels;
    // Unlike in strDefectLevelFromName, the "%1级:%2" pattern is translated too, so a translation
    // can reorder the number and the text.
    for (int grade = 0; grade < kMaxGrades && kDefectGrades[code][grade]; ++grade)
        levels << QCoreApplication::translate("QObject", kShownGrade)
                      .arg(QString::number(grade + 1), QCoreApplication::translate("QObject", kDefectGrades[code][grade]));
    return levels;
}

void SonarDefectParam::SaveToXml(QDomDocument &doc, QDomElement &parent) const
{
    // Writes ten fields; the offered lists and strOtherInfo are not stored, so a loaded record
    // keeps the ones it already had.
    QDomElement record = doc.createElement(kTag);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("DefectName"), DefectName);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("DefectProperty"), DefectProperty);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("DefectLevel"), DefectLevel);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("fDistance"), fDistance);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("fLength"), fLength);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("nRingStart"), nRingStart);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("nRingEnd"), nRingEnd);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("strRemark"), strRemark);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("m_strOrgImgPath"), m_strOrgImgPath);
    xmlHelper::SetTextElement(doc, record, QStringLiteral("m_strDefectImgPath"), m_strDefectImgPath);
    parent.appendChild(record);
}

bool SonarDefectParam::LoadFromXml(QDomElement &parent)
{
    // Logged under the class name, not the element's: that is the line the
    // station has always written for a frame without a judgement.
    const QDomNodeList found = parent.elementsByTagName(kTag);
    // Without the element nothing is read, and every field stays as it was.
    if (found.isEmpty()) {
        qDebug() << "no tag SonarDefectParam";
        return false;
    }
    // Takes the first matching descendant in document order, at whatever depth it sits.
    QDomElement record = found.at(0).toElement();
    xmlHelper::GetTextElement(record, QStringLiteral("DefectName"), DefectName);
    xmlHelper::GetTextElement(record, QStringLiteral("DefectProperty"), DefectProperty);
    xmlHelper::GetTextElement(record, QStringLiteral("DefectLevel"), DefectLevel);
    xmlHelper::GetTextElement(record, QStringLiteral("fDistance"), fDistance);
    xmlHelper::GetTextElement(record, QStringLiteral("fLength"), fLength);
    xmlHelper::GetTextElement(record, QStringLiteral("nRingStart"), nRingStart);
    xmlHelper::GetTextElement(record, QStringLiteral("nRingEnd"), nRingEnd);
    xmlHelper::GetTextElement(record, QStringLiteral("strRemark"), strRemark);
    xmlHelper::GetTextElement(record, QStringLiteral("m_strOrgImgPath"), m_strOrgImgPath);
    xmlHelper::GetTextElement(record, QStringLiteral("m_strDefectImgPath"), m_strDefectImgPath);
    return true;
}

// The text goes through RecordXml::DeclaredText, so it starts with the GB2312 declaration, and
// characters GBK lacks become references.
QString SonarDefectParam::toXMLString() const
{
    // The record element sits inside a root of the same name.
    return RecordText::Write(*this, kTag);
}

bool SonarDefectParam::fromXMLString(QString &text, QStringList *unparsed)
{
    // Resets first, so any field the text lacks keeps its default rather than a value from the
    // previous frame.
    SetDefault();
    UnparsedNumbers watch;
    // A judgement cut short is none: read up to the cut it would pass for
    // whole, with a grade or a remark it never had. One whose code is no
    // number would read as code 0, a defect the frame never had.
    const bool read = RecordText::ReadWhole(*this, text, kTag);
    // This is filled whether or not the read succeeds.
    if (unparsed)
        *unparsed = watch.Keys();
    // Success needs both a whole text with the right root and no number left unparsed.
    if (read && !watch.Any())
        return true;
    // A rejected text leaves the record at its defaults rather than half read.
    SetDefault();
    return false;
}

// The upload form holds the uuid and seven fields; DefectProperty, the image paths and
// strOtherInfo are left out. The floats go in as doubles, the number type QJsonObject stores.
QString SonarDefectParam::toJson(QString uuid) const
{
    QJsonObject object;
    object.insert(QStringLiteral("uuid"), uuid);
    object.insert(QStringLiteral("DefectName"), DefectName);
    object.insert(QStringLiteral("DefectLevel"), DefectLevel);
    object.insert(QStringLiteral("fDistance"), static_cast<double>(fDistance));
    object.insert(QStringLiteral("fLength"), static_cast<double>(fLength));
    object.insert(QStringLiteral("nRingStart"), nRingStart);
    object.insert(QStringLiteral("nRingEnd"), nRingEnd);
    object.insert(QStringLiteral("strRemark"), strRemark);
    return RecordXml::JsonText(object);
}
