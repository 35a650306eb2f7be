/*
 * Keeps the station's settings: single values plus nine option lists, saved to and loaded from one
 * XML record. VisitSingleFields and the OptionLists table fix the file order for both directions,
 * so load and save stay in step. The list-editing methods reach five of the lists through
 * GetCustomStringList. They refuse items that are empty, contain a comma or repeat one already
 * listed, so joining with commas and splitting again gives back the same items.
 */
#include "SonarSysConfigParam.h"

#include "HomeFolder.h"
#include "RecordXml.h"
#include "xmlHelper.h"

#include <QObject>

const QString SonarSysConfigParam::Tag = QStringLiteral("SonarSysConfigParam");

namespace {
const QString ListSeparator = QStringLiteral(",");

// Each default list is one translatable text, so a translation replaces the
// whole list at once. The defaults are set while the global document is
// built, before statics of this file may exist, so no QString static here.
QStringList SplitList(const QString &joined)
{
    // Empty parts are kept: "a,,b" gives three items, the middle one empty.
    return joined.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

struct OptionList
{
    const char *key;
    QStringList SonarSysConfigParam::*member;
};

// File order of the lists, after the single values.
const OptionList OptionLists[] = {
    {"strListWellType", &SonarSysConfigParam::strListWellType},
    {"strListWellMaterial", &SonarSysConfigParam::strListWellMaterial},
    {"strListLidMateria", &SonarSysConfigParam::strListLidMateria},
    {"strListPipeType", &SonarSysConfigParam::strListPipeType},
    {"strListPipeMaterial", &SonarSysConfigParam::strListPipeMaterial},
    {"strListOuterWellDefect", &SonarSysConfigParam::strListOuterWellDefect},
    {"strListInnerWellDefect", &SonarSysConfigParam::strListInnerWellDefect},
    {"strListOuterInletDefect", &SonarSysConfigParam::strListOuterInletDefect},
    {"strListInnerInletDefect", &SonarSysConfigParam::strListInnerInletDefect},
};

bool IsItemIndex(const QStringList &list, int j)
{
    // Valid indexes run from 0 to size-1; -1 and size are both rejected.
    return j >= 0 && j < list.size();
}
} // namespace

SonarSysConfigParam::SonarSysConfigParam()
{
    SetDefault();
}

void SonarSysConfigParam::SetDefault()
{
    bDEBUG = false;
    nLanguage = 0;
    strListWellType = SplitList(QObject::tr("雨水井,检查井,连接暗井,溢流井,跌水井,水封井,冲洗井,沉泥井,闸门井,潮门井,倒虹管,其它"));
    strListWellMaterial = SplitList(QObject::tr("砖砌,塑料,钢筋混凝土"));
    strListLidMateria = SplitList(QObject::tr("铸铁,钢筋混凝土,塑料"));
    strListPipeType = SplitList(QObject::tr("雨水管道,污水管道,雨污合流管道"));
    strListPipeMaterial = SplitList(QObject::tr("玻璃钢管,钢管,钢筋混凝土管,双壁波纹管,混凝土管,塑料管,石棉水泥管,陶瓷管,陶土管,"
                                      "砖石沟,铸铁管,PVCU加筋管"));
    strListOuterWellDefect = SplitList(QObject::tr("井盖埋没,井盖丢失,井盖破损,井框破损,盖框间隙,盖框高差,盖框突出或凹陷,跳动和声响,"
                                         "周边路面破损、沉降,井盖标示错误,重型井盖(道路上)"));
    strListInnerWellDefect = SplitList(QObject::tr("链条或锁具,爬梯松锈蚀或缺损,井壁泥垢,井壁裂缝,井壁渗漏,抹面脱落,管口孔洞,流槽破损,"
                                         "井底积泥、杂物,水流不畅,浮渣"));
    strListOuterInletDefect = SplitList(QObject::tr("雨水箅丢失,雨水箅破损,雨水口框破损,盖框间隙,盖框高差,孔眼堵塞,雨水口框突出,异臭,"
                                          "路面沉降或积水"));
    strListInnerInletDefect = SplitList(QObject::tr("铰或链条损坏,裂缝或渗漏,抹面剥落,积泥或杂物,水流受阻,私接连管,井体倾斜,连管异常,"
                                          "防坠网"));
    nStepDistanceToRecord = 100;
    nAlarmAngle = 0;
    fDistanceCorrectionFactor = 1.0f;
    bShowProInfo = true;
    bShowZoom = true;
    bShowState = true;
    bShowDateTime = true;
    bShowAlarmSound = true;
    bShowAlarmInfo = true;
    bEnabledClutch = false;
    nWheelSize = 4;
    bAlarmDistance = false;
    fAlarmDistance = 50.0f;
    fSetStartDistance = 0;
    strVideoPath = HomeFolder::Root();
    strCatchPicPath = HomeFolder::Root();
    CatchPicType = 1;
    fAlarmMinBaro = 1.2f;
    fAlarmMaxBaro = 1.5f;
    nAzimuthType = 0;
}

namespace {
// The single values in file order (not member order); the lists follow them.
template <typename Record, typename Visit>
void VisitSingleFields(Record &record, Visit visit)
{
    // Record is deduced as const when saving and non-const when loading, so one key list serves
    // both directions.
    visit("bDEBUG", record.bDEBUG);
    visit("nLanguage", record.nLanguage);
    visit("bShowProInfo", record.bShowProInfo);
    visit("bShowZoom", record.bShowZoom);
    visit("bShowState", record.bShowState);
    visit("bShowDateTime", record.bShowDateTime);
    visit("bEnabledClutch", record.bEnabledClutch);
    visit("bShowAlarmSound", record.bShowAlarmSound);
    visit("bShowAlarmInfo", record.bShowAlarmInfo);
    visit("nWheelSize", record.nWheelSize);
    visit("bAlarmDistance", record.bAlarmDistance);
    visit("fAlarmDistance", record.fAlarmDistance);
    visit("fSetStartDistance", record.fSetStartDistance);
    visit("strVideoPath", record.strVideoPath);
    visit("strCatchPicPath", record.strCatchPicPath);
    visit("CatchPicType", record.CatchPicType);
    visit("nAlarmAngle", record.nAlarmAngle);
    visit("fAlarmMinBaro", record.fAlarmMinBaro);
    visit("fAlarmMaxBaro", record.fAlarmMaxBaro);
    visit("nAzimuthType", record.nAzimuthType);
    visit("nStepDistanceToRecord", record.nStepDistanceToRecord);
    visit("fDistanceCorrectionFactor", record.fDistanceCorrectionFactor);
}
} // namespace

bool SonarSysConfigParam::LoadFromXml(QDomElement &parent)
{
    QDomElement record;
    if (!RecordXml::FindRecord(parent, Tag, record))
        return false;
    VisitSingleFields(*this, [&](const char *key, auto &value) { xmlHelper::GetTextElement(record, key, value); });
    for (const OptionList &list : OptionLists) {
        // An empty text (a list whose items were all deleted) leaves the list
        // as it is, which at start-up means its default items.
        QString joined;
        xmlHelper::GetTextElement(record, list.key, joined);
        if (!joined.isEmpty())
            this->*list.member = SplitList(joined);
    }
    return true;
}

void SonarSysConfigParam::SaveToXml(QDomDocument &doc, QDomElement &parent) const
{
    QDomElement record = doc.createElement(Tag);
    VisitSingleFields(*this, [&](const char *key, const auto &value) {
        xmlHelper::SetTextElement(doc, record, key, value);
    });
    for (const OptionList &list : OptionLists)
        xmlHelper::SetTextElement(doc, record, list.key, (this->*list.member).join(ListSeparator));
    parent.appendChild(record);
}

QStringList &SonarSysConfigParam::GetCustomStringList(int i)
{
    // Only 1 to 4 pick their own lists; 0 and every other value, including -1, fall through to
    // strListWellType, and the four defect lists cannot be reached here.
    switch (i) {
    case 1: return strListWellMaterial;
    case 2: return strListLidMateria;
    case 3: return strListPipeType;
    case 4: return strListPipeMaterial;
    default: return strListWellType;
    }
}

bool SonarSysConfigParam::IsNewItem(const QStringList &list, const QString &text)
{
    // A comma is refused because lists are stored comma-joined: "a,b" would load back as two
    // items. Matching is case-sensitive, so "Brick" and "brick" can both be listed.
    return !text.isEmpty() && !text.contains(ListSeparator) && !list.contains(text, Qt::CaseSensitive);
}

bool SonarSysConfigParam::AddItemStrList(int i, QString text)
{
    QStringList &list = GetCustomStringList(i);
    if (!IsNewItem(list, text))
        return false;
    list.append(text);
    return true;
}

bool SonarSysConfigParam::EditStrListValue(int i, int j, QString text)
{
    QStringList &list = GetCustomStringList(i);
    // An unselected row arrives as -1.
    if (!IsItemIndex(list, j) || !IsNewItem(list, text))
        return false;
    // Re-entering an item's current text fails the duplicate check, so an unchanged edit returns
    // false.
    list[j] = text;
    return true;
}

bool SonarSysConfigParam::DeleteItemStrList(int i, int j)
{
    QStringList &list = GetCustomStringList(i);
    if (IsItemIndex(list, j))
        list.removeAt(j);
    // Returns true even when j is out of range and nothing is removed.
    return true;
}

bool SonarSysConfigParam::MoveUpStrList(int i, int j)
{
    QStringList &list = GetCustomStringList(i);
    // Row j swaps with j-1, so j must run from 1 to size-1; the first row cannot move up.
    if (j < 1 || j >= list.size())
        return false;
    list.swapItemsAt(j - 1, j);
    return true;
}

bool SonarSysConfigParam::MoveDownStrList(int i, int j)
{
    QStringList &list = GetCustomStringList(i);
    // Row j swaps with j+1, so j must run from 0 to size-2; for a list of 3, j = 2 returns false.
    if (j < 0 || j >= list.size() - 1)
        return false;
    list.swapItemsAt(j, j + 1);
    return true;
}
