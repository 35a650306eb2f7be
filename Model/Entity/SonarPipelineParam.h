#ifndef SONARPIPELINEPARAM_H
#define SONARPIPELINEPARAM_H

#include "PipelineRowState.h"
#include "WellParam.h"

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>
#include <QStringList>

// The pipe section between a start well and an end well, with its pipe data.
class SonarPipelineParam
{
public:
    SonarPipelineParam();

    void SetDefault();

    // Loading keeps the wells' defect lists and the version held before: the
    // defects belong to the inspection under way, not to the stored text.
    bool LoadFromXml(QDomElement &parent);
    void SaveToXml(QDomDocument &doc, QDomElement &parent) const;
    QString toXMLString() const;
    bool fromXMLString(QString &text);
    // The wells' defect lists as a stored text holds them, in place of those
    // held: a recording's defects are its own, while loading a text keeps the
    // lists of the inspection under way. A list the text leaves empty or
    // out, or a text that cannot be read, gives an empty list.
    void ReadWellDefects(const QString &text);
    QString toJson(QString uuid) const;

    // Reads the record from a recording's pipeline row, starting from the
    // defaults (the version kept). A text that cannot be read whole leaves
    // every value of it unread, shown as its default, and a number that does
    // not parse leaves its field so; rowState says which, and what was shown.
    // startId and endId are the row's well columns, null where unreadable;
    // columnsDamage is NotUtf8 when a column's bytes are no UTF-8 text.
    void ReadRow(const QString &startId, const QString &endId, const QString &text,
                 PipelineRowState::Damage columnsDamage);
    // The tested length shown is the frames' because the row holds none.
    void TakeTestLenFromFrames(float length);
    // Frames were added (a merge): a tested length taken from the frames
    // becomes theirs, still shown as loaded. False, the length as it was,
    // when the row holds a length of its own (one the operator entered).
    bool FollowFramesTestLen(float length);
    // What the station now shows is what it loaded: saving it unchanged
    // leaves the row as stored.
    void ShownAsLoaded();
    // Each element's text as the record writes it, by key.
    QMap<QString, QString> FieldTexts() const;
    // The text to store in the row: the record's own, but with each value
    // it could not read, and the operator left as shown, as the row held it.
    QString TextToStore() const;
    bool UnchangedSinceLoad() const;
    // Saving the record would replace a stored row it could not read whole.
    bool ReplacesUnreadRow() const;
    bool Unread(const QString &key) const;
    // The bore the frames are measured with: 0 (no sediment figure) while
    // the diameter shown is one the station could not read.
    int MeasuringDiameter() const;

    // Section name: start well number, "-", end well number.
    QString GetStrWellID() const;
    QString GetStrAreaShap() const;
    static QStringList AreaShapStringList();
    QString GetStrTestDirction() const;
    static QStringList TestDirctionStringList();
    void ClearWellDefect();

    static const QString Tag;
    static const QString RootName;

    QString strVersion;
    WellParam startWell;
    WellParam endWell;
    QString strPipeType;
    QString strPipeMaterial;
    int nAreaShape = 0;           // 0 circle, 1 rectangle
    int nPipeDiameter = 0;        // mm
    float fPipeLen = 0;           // m
    float fStartBuriedDepth = 0;  // mm
    float fEndBuriedDepth = 0;    // mm
    float fTestLen = 0;           // m inspected so far
    int nTestDirction = 0;        // 0 with the flow, 1 against it
    QString strOwnUnit;
    QString strBuildDate;         // "yyyy-MM-dd"
    QString strRemark;

    // Not part of the record's texts: how it was read from a recording.
    PipelineRowState rowState;

private:
    // Hands the fields shared by the file and the upload text to sink(key,
    // value), in file order; the defect lists as one comma-joined text.
    template <typename Sink>
    void VisitSharedFields(Sink sink) const;
};

#endif
