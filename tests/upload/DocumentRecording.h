#ifndef DOCUMENTRECORDING_H
#define DOCUMENTRECORDING_H

#include <QString>
#include <QStringList>

class CSonarFrame;

// A recording held in g_SonarDoc for the length of one test: project and
// pipeline records with Chinese and markup characters, and frames built in
// code, each with its own place, roll and defect judgement. Frames are
// appended under the document's frame-list lock, as the sonar link appends
// them while recording. The destructor leaves the document empty again.
class DocumentRecording
{
public:
    DocumentRecording();
    ~DocumentRecording();
    DocumentRecording(const DocumentRecording &) = delete;
    DocumentRecording &operator=(const DocumentRecording &) = delete;

    // A new frame (the caller owns it) for list position i.
    static CSonarFrame *BuildFrame(int i);
    // Appends frames for the next n positions.
    void Append(int n);

    // The document's own texts, as they stand now.
    struct Texts
    {
        QString project;
        QString pipeline;
        QStringList frames;
        QStringList defects;
        bool operator==(const Texts &other) const;
    };
    static Texts DocumentTexts(const QString &uuid);
};

#endif // DOCUMENTRECORDING_H
