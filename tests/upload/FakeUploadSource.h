#ifndef FAKEUPLOADSOURCE_H
#define FAKEUPLOADSOURCE_H

#include <QSet>
#include <QString>

#include "ISonarUploadSource.h"

// A recording made up in code: texts with Chinese and markup characters, a
// frame list with optional holes, and a list that can grow while frames are
// being sent, as it does when an upload runs during acquisition.
class FakeUploadSource : public ISonarUploadSource
{
public:
    explicit FakeUploadSource(int nFrames);

    // Positions that hold no frame.
    void SetMissing(const QSet<int> &positions) { m_Missing = positions; }
    // Once frame nAt has been read, the list holds nTotal frames.
    void GrowAfter(int nAt, int nTotal);

    QString GetUploadUUID() const override;
    QString ProjectJson(const QString &uuid) const override;
    QString PipelineJson(const QString &uuid) const override;
    int SonarFrameCount() const override;
    bool SonarFrameJson(int i, const QString &uuid,
                        QString &frameJson, QString &defectJson) const override;

    QString FrameJson(int i, const QString &uuid) const;
    QString DefectJson(int i, const QString &uuid) const;

private:
    mutable int m_nFrames;
    QSet<int> m_Missing;
    int m_nGrowAt = -1;
    int m_nGrowTo = 0;
};

#endif // FAKEUPLOADSOURCE_H
