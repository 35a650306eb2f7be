#ifndef CSONARMODELDOC_H
#define CSONARMODELDOC_H

#include "CFileSNR.h"
#include "CRecordingFiles.h"
#include "CSonarCtrl.h"
#include "CSonarFrame.h"
#include "CSonarVideo.h"
#include "ColorMapParam.h"
#include "SonarControlParam.h"
#include "SonarDefectParam.h"
#include "SonarPipelineParam.h"
#include "SonarProjectParam.h"
#include "SonarSysConfigParam.h"
#include "SonarVideoParam.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

// The program's document: every record, the frames of the open or growing
// recording, the turn being assembled from the head's beams, the live
// frame, the colour map, both device links and the recording file.
//
// Threads. Frame assembly runs on the sonar link's thread; everything else
// runs on the GUI thread. The GUI never reads what the link thread writes
// without a lock:
//  - the turn being assembled belongs to the link thread alone;
//  - a completed turn is copied, under a lock, into a hand-over frame, and
//    GetCurShowFrame() copies that into m_ShowSonarFrame on the GUI thread,
//    so the live frame the GUI holds is never rewritten behind its back;
//  - the frame list grows on the link thread under m_SonarVideoLock: while
//    a recording may be growing, walk m_SonarVideo only inside
//    LockSonarVideo() (frames already in the list are never rewritten by
//    the link thread, so a frame pointer stays good until the list is
//    released);
//  - the link thread reads the settings it needs (range, velocity, sampling
//    state, record step, pipe diameter, distance) from a copy that
//    SonarIOCtrlChanged() and WinchStateChanged() publish under a lock,
//    never from the records the GUI edits.
class CSonarModelDoc : public QObject
{
    Q_OBJECT
public:
    explicit CSonarModelDoc(QObject *parent = nullptr);
    ~CSonarModelDoc() override;

    QString AppTitle() const;
    QString Version() const;
    QString HardVersion() const;

    // GUI thread: the live frame while acquiring (refreshed from the last
    // completed turn), else the frame list's current frame; null when the
    // list has no such frame.
    CSonarFrame *GetCurShowFrame();

    // GUI thread: the scan settings into the sonar command.
    void SonarIOCtrlChanged();
    // Sonar link thread: the link's last accepted beam packet into the turn
    // being assembled; true when a turn was completed while previewing or
    // recording. The link hands each packet to the second form directly.
    bool SonarStateChanged();
    bool SonarStateChanged(const SonarBeamPacket &packet);
    // GUI thread: the winch link's last status packet into the distance;
    // true when the distance moved by more than 1 cm.
    bool WinchStateChanged();
    bool WinchStateChanged(const WinchStatusPacket &packet);

    int OpenINIFile();
    // Text defaults pass through the translation installed when they are
    // set: after start-up installs one, every record starts again from its
    // defaults and the settings files are read over them.
    int ReopenINIFileWithDefaults();
    // On failure, error (when given) names each file not written and why.
    int SaveINIFile(QString *error = nullptr);
    int OpenDectionParamINIFile(QString path);
    // On failure, error (when given) names the file and why it was not written.
    int SaveDectionParamINIFile(QString path, QString *error = nullptr);

    // Views that any thread may take while the links run.
    float GetCurDistance() const;  // m, the distance frames are stamped with
    int SonarFrameCount() const;
    // Copies frame i of the list; false when there is none.
    bool CopySonarFrame(int i, CSonarFrame &out) const;
    // Hold while walking m_SonarVideo during a recording, or releasing it.
    std::unique_lock<std::mutex> LockSonarVideo() const;

    // Recording names, work folders and snapshot names; creating, writing
    // back and loading recordings (see CRecordingFiles).
    bool CreateWorkSpace();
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
    bool LoadSNRFile(QString path);
    CRecordingFiles &RecordingFiles();

    // Copies, on the GUI thread, what frame assembly reads of the records:
    // the distance, the display range and nAdjustScanLen, the sound
    // velocity, the sampling state, the record step and the pipe diameter.
    // Every operation of the document that changes one of these publishes.
    // Every live frame the GUI takes (GetCurShowFrame) publishes the
    // settings too, so a record edited directly (the pipe diameter by the
    // parameter panel) reaches assembly within one turn even when its editor
    // did not publish; the distance is left to the operations that move it
    // (WinchStateChanged, CreateSNRFile).
    void PublishAssemblyInput();

    // GUI thread. The play state (SonarVideoParam::SetCurVideoState; 0 and
    // 3 also end sampling) and the sampling state, published at once.
    void SetVideoState(int state);
    void SetSampleState(int state);
    // GUI thread, with the recording file just created: every turn completed
    // from now on goes into the emptied frame list and the file, numbered
    // from 1.
    void BeginRecording();
    // GUI thread. No turn completed after this returns goes into the list or
    // the file: sampling state 0 is published first, then, once a turn being
    // assembled has finished, the file is closed and the list released.
    void EndRecording();

    // Fewer beams before the index falls back are no turn yet.
    static constexpr int kMinBeamsPerFrame = CSonarFrame::kMinBeams;

    SonarProjectParam m_ProjectParam;
    SonarPipelineParam m_PipelineParam;
    SonarDefectParam m_DefectParam;
    SonarSysConfigParam m_SysConfigParam;
    SonarControlParam m_ControlParam;
    SonarVideoParam m_VideoParam;
    CSonarVideo m_SonarVideo;
    CSonarFrame m_SonarFrame;      // turn being assembled (link thread)
    CSonarFrame m_ShowSonarFrame;  // live frame (GUI thread)
    ColorMapParam m_ColorMapParam;
    int m_nLastWaveBeamIndex;      // link thread
    QString m_strWorkSpacePath;    // ends with "/"
    QString m_strVideoPathName;
    QString m_strVersion;
    CSonarCtrl m_SonarCtrl;
    CSonarCtrl m_WinchCtrl;
    CFileSNR m_FileSNR;

private:
    struct AssemblyInput
    {
        float fDistance = 0;           // m
        int nScanRadius = 0;           // mm, display range
        int nAdjustScanLen = 0;        // mm
        int nSonicVelocity = 1500;     // m/s
        int nCurSampleState = 0;
        int nStepDistanceToRecord = 0; // mm
        int nPipeDiameter = 0;         // mm, the pipeline record's
    };

    void SetRecordDefaults();
    void FollowPipelineDiameter();
    AssemblyInput CurrentInput() const;
    // Everything assembly reads but the distance.
    AssemblyInput SettingsInput() const;
    void PublishSettings();
    void UpdateDistance();
    CSonarWaveBeam *BuildBeam(const SonarBeamPacket &packet, const AssemblyInput &input) const;
    bool CompleteTurn(int beamsPerTurn, float roll, float dip, const AssemblyInput &input);
    bool HeadScansAtCommandedRange() const;
    void TrackTurnRange(const AssemblyInput &input);
    void RecordFrame(const AssemblyInput &input);
    void PublishLiveFrame();
    void SetLiveScanRadius(int radius);
    static void StampLiveRange(CSonarFrame &live, int radius);

    mutable std::mutex m_InputLock;
    AssemblyInput m_Input;

    // Serialises frame assembly: one link thread in the product, any number
    // of feeders in tests.
    std::mutex m_AssemblyLock;
    // Link thread. A turn is whole only when every beam in it was taken at
    // the display range it started with, after the head had that range.
    int m_nTurnScanRadius = 0;     // mm
    bool m_bTurnAtOneRange = true;

    mutable std::mutex m_SonarVideoLock;

    mutable std::mutex m_LiveLock;
    CSonarFrame m_LiveHandOver;
    std::atomic<quint64> m_nLiveSerial;
    quint64 m_nShownLiveSerial;  // GUI thread

    CRecordingFiles m_RecordingFiles{{m_ProjectParam, m_PipelineParam, m_SysConfigParam,
                                      m_ControlParam, m_VideoParam, m_SonarVideo, m_FileSNR,
                                      m_strWorkSpacePath, m_strVideoPathName,
                                      [this] { return LockSonarVideo(); }}};
};

extern CSonarModelDoc g_SonarDoc;

#endif
