/*
 * Keeps one pipe section's record and moves it between an XML element, a stored text, the upload
 * JSON and a recording's pipeline row. Saving, FieldTexts and toJson all walk VisitSharedFields,
 * so their keys and order agree, while loading reads the same keys by hand but leaves the defect
 * lists and version alone. ReadRow resets the record, works out how far the row's text could be
 * read, fills rowState with the unread keys and their stored texts, and ends with ShownAsLoaded.
 * Later calls compare FieldTexts against that snapshot to decide what TextToStore writes back and
 * whether the row counts as changed.
 */
#include "SonarPipelineParam.h"

#include "RecordText.h"
#include "RecordXml.h"
#include "UnparsedNumbers.h"
#include "xmlHelper.h"

#include <QJsonObject>
#include <QObject>

// Tag names the record element and RootName the document root that toXMLString, fromXMLString,
// ReadWellDefects and ReadRow expect.
const QString SonarPipelineParam::Tag = QStringLiteral("PipelineParam");
const QString SonarPipelineParam::RootName = QStringLiteral("ZEK_CONFIG");

namespace {
const QString ListSeparator = QStringLiteral(",");
// Matches the element name written for fTestLen, so storedTexts and FieldTexts use the same key
// for the tested length.
const QString kTestLenKey = QStringLiteral("fTestLen");
// A tested length at or below this is none: the frames give it.
const float kNoTestLen = 0.0001f;

// text starts empty, so the result stays empty unless GetTextElement writes to it.
QString ElementText(QDomElement &record, const QString &key)
{
    QString text;
    xmlHelper::GetTextElement(record, key, text);
    return text;
}

// Every child node of the first key element is removed before one text node is added, so the kept
// text replaces the saved value rather than joining it; a key with no element leaves the record
// untouched.
void ReplaceText(QDomDocument &doc, QDomElement &record, const QString &key, const QString &text)
{
    QDomElement element = record.firstChildElement(key);
    if (element.isNull())
        return;
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    element.appendChild(doc.createTextNode(text));
}
} // namespace

SonarPipelineParam::SonarPipelineParam()
{
    SetDefault();
}

void SonarPipelineParam::SetDefault()
{
    // LoadFromXml never reads strVersion, so the value set here, or the one ReadRow carries
    // across, is what every saved record holds.
    strVersion = QStringLiteral("1.0.00708");
    startWell.SetDefault();
    endWell.SetDefault();
    strPipeType = QObject::tr("雨水管道");
    strPipeMaterial = QObject::tr("混凝土管");
    nAreaShape = 0;
    nPipeDiameter = 600;
    fPipeLen = 0;
    fStartBuriedDepth = 0;
    fEndBuriedDepth = 10.0f;
    fTestLen = 0;
    nTestDirction = 0;
    strOwnUnit = QObject::tr("Kestrova");
    strBuildDate = QStringLiteral("2018-04-27");
    strRemark.clear();
}

// A key added here reaches the file, the FieldTexts snapshot in rowState and the upload together;
// LoadFromXml must be extended by hand.
template <typename Sink>
void SonarPipelineParam::VisitSharedFields(Sink sink) const
{
    sink("start_strID", startWell.strID);
    sink("start_strType", startWell.strType);
    sink("start_strWellMaterial", startWell.strWellMaterial);
    sink("start_strLidMaterial", startWell.strLidMaterial);
    sink("start_strListDefect", startWell.strListDefect.join(ListSeparator));
    sink("start_fElevation", startWell.fElevation);
    sink("start_fLatitude", startWell.fLatitude);
    sink("start_fLongitude", startWell.fLongitude);
    sink("end_strID", endWell.strID);
    sink("end_strType", endWell.strType);
    sink("end_strWellMaterial", endWell.strWellMaterial);
    sink("end_strLidMaterial", endWell.strLidMaterial);
    sink("end_strListDefect", endWell.strListDefect.join(ListSeparator));
    sink("strPipeType", strPipeType);
    sink("strPipeMaterial", strPipeMaterial);
    sink("nAreaShape", nAreaShape);
    sink("nPipeDiameter", nPipeDiameter);
    sink("fPipeLen", fPipeLen);
    sink("fTestLen", fTestLen);
    sink("fStartBuriedDepth", fStartBuriedDepth);
    sink("fEndBuriedDepth", fEndBuriedDepth);
    sink("nTestDirction", nTestDirction);
    sink("strOwnUnit", strOwnUnit);
    sink("strBuildDate", strBuildDate);
    sink("strRemark", strRemark);
}

bool SonarPipelineParam::LoadFromXml(QDomElement &parent)
{
    QDomElement record;
    // Returns false before any field changes when parent has no Tag record.
    if (!RecordXml::FindRecord(parent, Tag, record))
        return false;
    xmlHelper::GetTextElement(record, "start_strID", startWell.strID);
    xmlHelper::GetTextElement(record, "start_strType", startWell.strType);
    xmlHelper::GetTextElement(record, "start_strWellMaterial", startWell.strWellMaterial);
    xmlHelper::GetTextElement(record, "start_strLidMaterial", startWell.strLidMaterial);
    xmlHelper::GetTextElement(record, "start_fElevation", startWell.fElevation);
    xmlHelper::GetTextElement(record, "start_fLatitude", startWell.fLatitude);
    xmlHelper::GetTextElement(record, "start_fLongitude", startWell.fLongitude);
    xmlHelper::GetTextElement(record, "end_strID", endWell.strID);
    xmlHelper::GetTextElement(record, "end_strType", endWell.strType);
    xmlHelper::GetTextElement(record, "end_strWellMaterial", endWell.strWellMaterial);
    xmlHelper::GetTextElement(record, "end_strLidMaterial", endWell.strLidMaterial);
    xmlHelper::GetTextElement(record, "strPipeType", strPipeType);
    xmlHelper::GetTextElement(record, "strPipeMaterial", strPipeMaterial);
    xmlHelper::GetTextElement(record, "nAreaShape", nAreaShape);
    xmlHelper::GetTextElement(record, "nPipeDiameter", nPipeDiameter);
    xmlHelper::GetTextElement(record, "fPipeLen", fPipeLen);
    xmlHelper::GetTextElement(record, "fTestLen", fTestLen);
    xmlHelper::GetTextElement(record, "fStartBuriedDepth", fStartBuriedDepth);
    xmlHelper::GetTextElement(record, "fEndBuriedDepth", fEndBuriedDepth);
    xmlHelper::GetTextElement(record, "nTestDirction", nTestDirction);
    xmlHelper::GetTextElement(record, "strOwnUnit", strOwnUnit);
    xmlHelper::GetTextElement(record, "strBuildDate", strBuildDate);
    xmlHelper::GetTextElement(record, "strRemark", strRemark);
    return true;
}

void SonarPipelineParam::SaveToXml(QDomDocument &doc, QDomElement &parent) const
{
    QDomElement record = doc.createElement(Tag);
    VisitSharedFields([&](const char *key, const auto &value) { xmlHelper::SetTextElement(doc, record, key, value); });
    // strVersion comes after the shared fields, so it is the record's last element; it shows up in
    // FieldTexts but is not part of the upload.
    xmlHelper::SetTextElement(doc, record, "strVersion", strVersion);
    parent.appendChild(record);
}

QString SonarPipelineParam::toXMLString() const
{
    return RecordText::Write(*this, RootName);
}

bool SonarPipelineParam::fromXMLString(QString &text)
{
    return RecordText::Read(*this, text, RootName);
}

void SonarPipelineParam::ReadWellDefects(const QString &text)
{
    QString start, end;
    QDomDocument doc;
    QDomElement root, record;
    if (RecordXml::ParseRoot(text, RootName, doc, root) && RecordXml::FindRecord(root, Tag, record)) {
        xmlHelper::GetTextElement(record, "start_strListDefect", start);
        xmlHelper::GetTextElement(record, "end_strListDefect", end);
    }
    // Splitting an empty text would give one empty name.
    startWell.strListDefect = start.isEmpty() ? QStringList() : start.split(ListSeparator);
    endWell.strListDefect = end.isEmpty() ? QStringList() : end.split(ListSeparator);
}

void SonarPipelineParam::ReadRow(const QString &startId, const QString &endId, const QString &text,
                                 PipelineRowState::Damage columnsDamage)
{
    // SetDefault would overwrite strVersion, so the version held before is carried across it;
    // rowState is reset so nothing from an earlier row survives.
    const QString version = strVersion;
    SetDefault();
    strVersion = version;
    rowState = PipelineRowState();
    // Null means the column could not be read; an empty but non-null id still replaces the
    // default.
    if (!startId.isNull())
        startWell.strID = startId;
    if (!endId.isNull())
        endWell.strID = endId;

    // Damage can only get worse across these checks. Damaged columns skip parsing, a failed parse
    // gives NotWhole, and a wrong root or a missing Tag child gives NotPipelineRecord.
    PipelineRowState::Damage damage = columnsDamage;
    QDomDocument doc;
    QDomElement root, record;
    // Parse refuses a text declaring entities that expand beyond any record.
    if (damage == PipelineRowState::Readable && !RecordXml::Parse(text, doc))
        damage = PipelineRowState::NotWhole;
    if (damage == PipelineRowState::Readable) {
        root = doc.documentElement();
        if (root.tagName() != RootName || root.firstChildElement(Tag).isNull())
            damage = PipelineRowState::NotPipelineRecord;
    }
    rowState.damage = damage;
    if (damage == PipelineRowState::Readable) {
        // unparsed is constructed before LoadFromXml and its Keys are read after it. Each key it
        // reports is kept with the element's stored text, so TextToStore can write that text back.
        UnparsedNumbers unparsed;
        LoadFromXml(root);
        RecordXml::FindRecord(root, Tag, record);
        rowState.unparsedKeys = unparsed.Keys();
        for (const QString &key : unparsed.Keys())
            rowState.storedTexts.insert(key, ElementText(record, key));
        // Parses text a second time to get the defect lists that LoadFromXml skips.
        ReadWellDefects(text);
    } else {
        // An unread row gets empty defect lists, not those of the record held before.
        ClearWellDefect();
    }
    // A row without a tested length of its own has the frames'; the row
    // keeps holding none.
    if (fTestLen <= kNoTestLen && !rowState.storedTexts.contains(kTestLenKey)) {
        // With no record (a damaged row) or an empty element, the kept text is "0". Example: a
        // stored "0" loads as 0, which is at or below kNoTestLen, so storedTexts gets "0"; a
        // stored "12.5" inserts nothing.
        const QString stored = record.isNull() ? QString() : ElementText(record, kTestLenKey);
        rowState.storedTexts.insert(kTestLenKey, stored.isEmpty() ? QStringLiteral("0") : stored);
    }
    // Taken last, after every field and defect list is set, so later comparisons start from
    // exactly what is shown.
    ShownAsLoaded();
}

void SonarPipelineParam::TakeTestLenFromFrames(float length)
{
    fTestLen = length;
    // True only when storedTexts holds an fTestLen text, which ReadRow puts there for a row with
    // no length of its own or one whose number did not parse.
    rowState.lengthFromFrames = rowState.storedTexts.contains(kTestLenKey);
}

bool SonarPipelineParam::FollowFramesTestLen(float length)
{
    // Reshown records the new text as the shown one, so taking the frames' length alone does not
    // count as an operator change.
    if (!rowState.lengthFromFrames || !rowState.KeptAsShown(kTestLenKey, FieldTexts()))
        return false;
    fTestLen = length;
    rowState.Reshown(kTestLenKey, FieldTexts().value(kTestLenKey));
    return true;
}

void SonarPipelineParam::ShownAsLoaded()
{
    rowState.ShownAs(FieldTexts());
}

QMap<QString, QString> SonarPipelineParam::FieldTexts() const
{
    // A throwaway document. SaveToXml builds the record under root, and the keys gathered include
    // strVersion and the comma-joined defect lists.
    QDomDocument doc;
    QDomElement root = doc.createElement(RootName);
    SaveToXml(doc, root);
    QMap<QString, QString> texts;
    for (QDomElement e = root.firstChildElement(Tag).firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        texts.insert(e.tagName(), e.text());
    return texts;
}

QString SonarPipelineParam::TextToStore() const
{
    // kept maps each key to the stored text to restore; when it is empty, the record is written as
    // it stands.
    const QMap<QString, QString> kept = rowState.TextsToKeep(FieldTexts());
    if (kept.isEmpty())
        return toXMLString();
    QDomDocument doc;
    QDomElement root = doc.createElement(RootName);
    doc.appendChild(root);
    SaveToXml(doc, root);
    // Only the kept keys are overwritten in place, so element order and every other value stay as
    // SaveToXml wrote them.
    QDomElement record = root.firstChildElement(Tag);
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        ReplaceText(doc, record, it.key(), it.value());
    return RecordXml::DeclaredText(doc);
}

bool SonarPipelineParam::UnchangedSinceLoad() const
{
    return rowState.Unchanged(FieldTexts());
}

bool SonarPipelineParam::ReplacesUnreadRow() const
{
    // True only for a damaged row from a recording whose field texts now differ from those shown
    // at load.
    return rowState.damage != PipelineRowState::Readable && rowState.FromRecording() && !UnchangedSinceLoad();
}

bool SonarPipelineParam::Unread(const QString &key) const
{
    return rowState.FromRecording() && rowState.Unread(key, FieldTexts());
}

int SonarPipelineParam::MeasuringDiameter() const
{
    // Also called while the document is built, before this file's
    // constants are.
    return Unread(QStringLiteral("nPipeDiameter")) ? 0 : nPipeDiameter;
}

QString SonarPipelineParam::toJson(QString uuid) const
{
    QJsonObject object;
    // uuid goes first; strVersion is not sent, since only SaveToXml adds it.
    object.insert("uuid", uuid);
    // Floats widen to double; the doubles keep their full precision here.
    VisitSharedFields([&](const char *key, const auto &value) { object.insert(key, value); });
    return RecordXml::JsonText(object);
}

QString SonarPipelineParam::GetStrWellID() const
{
    return startWell.strID + QLatin1Char('-') + endWell.strID;
}

QString SonarPipelineParam::GetStrAreaShap() const
{
    // Any value other than 0 gives the rectangle text; AreaShapStringList holds the same two texts
    // at indexes 0 and 1.
    return nAreaShape == 0 ? QObject::tr("圆形") : QObject::tr("矩形");
}

QStringList SonarPipelineParam::AreaShapStringList()
{
    return {QObject::tr("圆形"), QObject::tr("矩形")};
}

QString SonarPipelineParam::GetStrTestDirction() const
{
    // Likewise, any nTestDirction other than 0 reads as against the flow.
    return nTestDirction == 0 ? QObject::tr("顺流") : QObject::tr("逆流");
}

QStringList SonarPipelineParam::TestDirctionStringList()
{
    return {QObject::tr("顺流"), QObject::tr("逆流")};
}

void SonarPipelineParam::ClearWellDefect()
{
    startWell.strListDefect.clear();
    endWell.strListDefect.clear();
}
