#ifndef CRECORDINGFILES_H
#define CRECORDINGFILES_H

#include <QString>

#include <functional>
#include <mutex>

class CFileSNR;
class CSonarVideo;
class SonarControlParam;
class SonarPipelineParam;
class SonarProjectParam;
class SonarSysConfigParam;
class SonarVideoParam;

// Where recordings and snapshots go and under which names, creating the
// recording file when a recording starts, writing edits back into a loaded
// recording and loading one. These are the document's operations; the
// document owns every record and object named here and lends them.
//
// Names typed by the operator or read from a recording (project, site,
// well ids) become parts of folder and file names only after CleanNamePart,
// so no name can lead outside the video folder. The upload key keeps them
// as they are.
class CRecordingFiles
{
public:
    struct Parts
    {
        SonarProjectParam &project;
        SonarPipelineParam &pipeline;
        SonarSysConfigParam &system;
        SonarControlParam &control;
        SonarVideoParam &display;
        CSonarVideo &frames;
        CFileSNR &file;
        QString &workSpace;      // ends with "/"
        QString &videoPathName;  // the ".mp4" name of the recording being made
        // Held while a loaded recording replaces the frames, when other
        // threads may read the list.
        std::function<std::unique_lock<std::mutex>()> lockFrames;
    };

    explicit CRecordingFiles(const Parts &parts);

    bool CreateWorkSpace();
    // Names the recording about to start, in a work folder made for it, and
    // starts its record afresh: the project's date and time are now, the
    // pipeline's tested length is 0.
    QString SetVideoPathName();
    QString WorkSpacePath() const;
    QString GetVideoPathName() const;
    QString GetCatchPicPathName() const;
    QString GetUploadUUID() const;
    bool IsDEBUG() const;

    bool CreateSNRFile();
    bool UpdateParamToSNRFile();
    bool UpdateCurFrameToSNRFile();
    bool UpdateAllFrameToSNRFile();

    // Reads a whole recording into new records and a new frame list and
    // hands them over only when everything read; a failure leaves the open
    // recording as it was. Failures are reported with the file's error
    // text: in a question box when called on the GUI thread, otherwise by
    // the caller (LoadFileThread) through LastLoadError. A recording too
    // large for the memory to be had fails so too.
    bool LoadSNRFile(QString path);
    QString LastLoadError() const;
    // Set when the recording loaded without some damaged frames, or with
    // some frames without their beams, which it names; shown in an
    // information box like a failure.
    QString LastLoadNotice() const;

    // The loaded recording's frames measure their sediment with the bore its
    // pipeline record gives now (none while the diameter is unread); a
    // frame measured with another is measured again.
    void MeasureWithRecordBore();
    // Frames were merged into the loaded recording: they measure with its
    // bore, and a tested length the station took from the frames covers
    // the merged list (not one the recording stores as entered).
    void FramesMerged();

    // A name part safe as one folder or file name: path separators, ':'
    // and control characters become '_', and the names "." and ".." become
    // "_" and "__". Anything else is kept exactly.
    static QString CleanNamePart(const QString &name);
    // The recording file of a video path name: its final ".mp4" becomes ".snr".
    static QString SnrPathFor(const QString &videoPathName);

private:
    QString FreeVideoPathName(const QString &stem) const;
    bool ClaimNewFile(QString &path);
    bool WriteBack(const char *debugLine, const std::function<bool(CFileSNR &)> &write);
    bool LoadWholeFile(const QString &path);
    bool FailLoad(const QString &error);
    QString LoadFailure(const QString &noRow) const;
    void NoticeLoad(const QString &notice);

    Parts m_parts;
    QString m_strLoadError;
    QString m_strLoadNotice;
};

#endif
