#ifndef CSONARDOCUPLOADSOURCE_H
#define CSONARDOCUPLOADSOURCE_H

#include "ISonarUploadSource.h"

class CSonarModelDoc;

// The upload's texts taken from a document: its project and pipeline
// records and the frames of its frame list with their defect judgements.
// It only reads the document.
//
// The upload runs on the GUI thread while the sonar link may be appending
// recorded frames, so the frame list is read only under the document's
// frame-list lock: the count on its own, and each frame by a copy taken
// under one hold of it. The frame's texts are rendered from that copy
// after the lock is let go, which keeps the link thread waiting only for
// the copy, not for the JSON text.
class CSonarDocUploadSource : public ISonarUploadSource
{
public:
    // The document must outlive the source.
    explicit CSonarDocUploadSource(const CSonarModelDoc &doc);

    QString GetUploadUUID() const override;
    QString ProjectJson(const QString &uuid) const override;
    QString PipelineJson(const QString &uuid) const override;
    int SonarFrameCount() const override;
    bool SonarFrameJson(int i, const QString &uuid,
                        QString &frameJson, QString &defectJson) const override;

private:
    const CSonarModelDoc &m_Doc;
};

#endif // CSONARDOCUPLOADSOURCE_H
