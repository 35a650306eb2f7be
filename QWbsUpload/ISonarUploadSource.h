#ifndef ISONARUPLOADSOURCE_H
#define ISONARUPLOADSOURCE_H

#include <QString>

// Where the upload client takes its texts from: the open recording's records
// and frames, each already rendered as JSON. The client only sends; the
// document (or a test) decides what the texts hold.
class ISonarUploadSource
{
public:
    virtual ~ISonarUploadSource() = default;

    // The key that ties the messages of one upload together; taken once at
    // the start of every send operation.
    virtual QString GetUploadUUID() const = 0;

    virtual QString ProjectJson(const QString &uuid) const = 0;
    virtual QString PipelineJson(const QString &uuid) const = 0;

    // The frame list may grow while a recording runs. The client reads the
    // count again before every frame, and an implementation backed by a
    // shared frame list must take its lock inside both calls, so that each
    // answer is consistent on its own and frames added meanwhile are sent.
    virtual int SonarFrameCount() const = 0;

    // Frame i's text and its defect judgement's text, both from what one
    // hold of that lock read of the frame. False when position i holds no
    // frame: the client skips it.
    virtual bool SonarFrameJson(int i, const QString &uuid,
                                QString &frameJson, QString &defectJson) const = 0;
};

#endif // ISONARUPLOADSOURCE_H
