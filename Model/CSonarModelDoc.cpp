#include "CSonarModelDoc.h"

#include "DeviceAddress.h"
#include "SettingsFile.h"
#include "SonarWire.h"
#include "myHelper.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const QString kConfigFileName = QStringLiteral("/VELMAR_CONFIG.INI");
const QString kDectionParamFileName = QStringLiteral("/Velmat_DectionParam.INI");
const QString kConfigRoot = QStringLiteral("ZEK_CONFIG");
const QString kDectionParamRoot = QStringLiteral("ZEK_DectionParam");

const float kCountsPerMetre = 25000.0f;
const float kDistanceChangeMetres = 0.01f;

// Sound speed the head's sample spacing is made for; faster water shortens
// the distance one sample covers, so fewer samples span the range.
const float kReferenceVelocity = 1400.0f;
const int kMinVelocity = 1400;
const int kMaxVelocity = 1600;
const int kWallSearchStartMm = 80;
// See CSonarCtrl::WritesOfHeldScanRange: from the third write of a range
// on, every beam read was sent at it.
const int kWritesUntilBeamsAtRange = 3;

// Only the configuration file names its missing root in the log.
bool OpenSettingsFile(const QString &path, const QString &rootName, QDomDocument &doc, QDomElement &root)
{
    switch (SettingsFile::Read(path, rootName, doc, root)) {
    case SettingsFile::NotOpened:
        qDebug() << "open ini failed";
        return false;
    case SettingsFile::NotXml:
        qDebug() << "set content failed";
        return false;
    case SettingsFile::WrongRoot:
        if (rootName == kConfigRoot)
            qDebug().noquote() << QStringLiteral("no tag ") + kConfigRoot;
        return false;
    case SettingsFile::ReadOk:
        break;
    }
    return true;
}
} // namespace

CSonarModelDoc::CSonarModelDoc(QObject *parent)
    : QObject(parent), m_nLastWaveBeamIndex(0), m_nLiveSerial(0), m_nShownLiveSerial(0)
{
    SetRecordDefaults();

    m_strVersion = QStringLiteral("V1.0.220705");
    m_nLastWaveBeamIndex = 0;
    const DeviceAddress head = DeviceAddress::SonarHead();
    const DeviceAddress winch = DeviceAddress::Winch();
    m_SonarCtrl.Init(CSonarCtrl::SonarLink, head.strHost, head.nPort);
    m_WinchCtrl.Init(CSonarCtrl::WinchLink, winch.strHost, winch.nPort);
    m_SonarCtrl.SetBeamHandler([this](const SonarBeamPacket &packet) { return SonarStateChanged(packet); });
    m_strWorkSpacePath.clear();
    PublishAssemblyInput();
}

CSonarModelDoc::~CSonarModelDoc()
{
    m_SonarCtrl.TFinish();
    m_WinchCtrl.TFinish();
    m_SonarCtrl.wait(1000);
    m_WinchCtrl.wait(1000);
    // A link blocked in a connection attempt can outlast that wait. Its
    // thread still calls into this document, so it must have ended before
    // any member (the recording file first) goes away.
    m_SonarCtrl.wait();
    m_WinchCtrl.wait();
}

QString CSonarModelDoc::AppTitle() const
{
    return QStringLiteral("ZEK-SNR ") + tr("管道声纳检测系统");
}

QString CSonarModelDoc::Version() const
{
    return m_strVersion;
}

QString CSonarModelDoc::HardVersion() const
{
    return m_SonarCtrl.HardVersion();
}

CSonarFrame *CSonarModelDoc::GetCurShowFrame()
{
    if (m_VideoParam.nCurVideoState == 3) {
        PublishSettings();
        const quint64 serial = m_nLiveSerial.load();
        if (serial != m_nShownLiveSerial) {
            std::lock_guard<std::mutex> lock(m_LiveLock);
            m_ShowSonarFrame.Copy(&m_LiveHandOver);
            m_nShownLiveSerial = m_nLiveSerial.load();
        }
        return &m_ShowSonarFrame;
    }
    std::lock_guard<std::mutex> lock(m_SonarVideoLock);
    return m_SonarVideo.SonarFrame(m_VideoParam.nCurFrameIndex);
}

float CSonarModelDoc::GetCurDistance() const
{
    std::lock_guard<std::mutex> lock(m_InputLock);
    return m_Input.fDistance;
}

int CSonarModelDoc::SonarFrameCount() const
{
    std::lock_guard<std::mutex> lock(m_SonarVideoLock);
    return m_SonarVideo.SonarFrameCount();
}

bool CSonarModelDoc::CopySonarFrame(int i, CSonarFrame &out) const
{
    std::lock_guard<std::mutex> lock(m_SonarVideoLock);
    CSonarFrame *frame = m_SonarVideo.SonarFrame(i);
    if (!frame)
        return false;
    out.Copy(frame);
    return true;
}

std::unique_lock<std::mutex> CSonarModelDoc::LockSonarVideo() const
{
    return std::unique_lock<std::mutex>(m_SonarVideoLock);
}

CSonarModelDoc::AssemblyInput CSonarModelDoc::SettingsInput() const
{
    AssemblyInput input;
    input.nScanRadius = m_VideoParam.nScanRadius;
    input.nAdjustScanLen = m_VideoParam.nAdjustScanLen;
    input.nSonicVelocity = m_ControlParam.nSonicVelocity;
    input.nCurSampleState = m_VideoParam.nCurSampleState;
    input.nStepDistanceToRecord = m_SysConfigParam.nStepDistanceToRecord;
    input.nPipeDiameter = m_PipelineParam.MeasuringDiameter();
    return input;
}

void CSonarModelDoc::PublishAssemblyInput()
{
    AssemblyInput input = SettingsInput();
    input.fDistance = m_ControlParam.fDistance;
    std::lock_guard<std::mutex> lock(m_InputLock);
    m_Input = input;
}

void CSonarModelDoc::PublishSettings()
{
    AssemblyInput input = SettingsInput();
    std::lock_guard<std::mutex> lock(m_InputLock);
    input.fDistance = m_Input.fDistance;
    m_Input = input;
}

void CSonarModelDoc::SetVideoState(int state)
{
    m_VideoParam.SetCurVideoState(state);
    PublishAssemblyInput();
}

void CSonarModelDoc::SetSampleState(int state)
{
    m_VideoParam.nCurSampleState = state;
    PublishAssemblyInput();
}

void CSonarModelDoc::BeginRecording()
{
    {
        // A list left from a loaded recording would number the new
        // recording's frames after its own.
        std::lock_guard<std::mutex> assembly(m_AssemblyLock);
        std::lock_guard<std::mutex> list(m_SonarVideoLock);
        m_SonarVideo.Release();
    }
    SetSampleState(2);
}

void CSonarModelDoc::EndRecording()
{
    SetSampleState(0);
    // A turn whose assembly began before the publish still records under the
    // old state; it must be in the file before the file closes, and the list
    // must be released after it, or the next recording would count from 2.
    std::lock_guard<std::mutex> assembly(m_AssemblyLock);
    m_FileSNR.CloseFile();
    std::lock_guard<std::mutex> list(m_SonarVideoLock);
    m_SonarVideo.Release();
}

CSonarModelDoc::AssemblyInput CSonarModelDoc::CurrentInput() const
{
    std::lock_guard<std::mutex> lock(m_InputLock);
    return m_Input;
}

void CSonarModelDoc::SonarIOCtrlChanged()
{
    // The link commands an old head (or one not heard yet) 6100 mm at most.
    m_SonarCtrl.SetScanCommand(m_VideoParam.nCurSampleState != 0, m_ControlParam.nScanRadius,
                               m_ControlParam.nPulseWidth, m_ControlParam.nSignalGain);
    m_VideoParam.nScanRadius = m_ControlParam.nScanRadius;
    PublishAssemblyInput();
    if (m_VideoParam.nCurVideoState != 1 && m_VideoParam.nCurVideoState != 2)
        SetLiveScanRadius(m_ControlParam.nScanRadius);
}

void CSonarModelDoc::SetLiveScanRadius(int radius)
{
    // The live frame is drawn at once at the range just chosen, until the
    // first whole turn at it comes; its beams were taken at another, so
    // its sediment's scale is not known meanwhile and it has no figure.
    StampLiveRange(m_ShowSonarFrame, radius);
    // A turn completed but not yet shown is the live frame already.
    std::lock_guard<std::mutex> lock(m_LiveLock);
    StampLiveRange(m_LiveHandOver, radius);
}

void CSonarModelDoc::StampLiveRange(CSonarFrame &live, int radius)
{
    if (live.nScanRadius != radius && live.WaveBeamCount() > 0)
        live.bReadWhole = false;
    live.nScanRadius = radius;
}

CSonarWaveBeam *CSonarModelDoc::BuildBeam(const SonarBeamPacket &packet, const AssemblyInput &input) const
{
    const int velocity = std::clamp(input.nSonicVelocity, kMinVelocity, kMaxVelocity);
    const float factor = kReferenceVelocity / static_cast<float>(velocity);
    // The link has already cut the count to what the packet holds.
    const int scaled = static_cast<int>(static_cast<float>(packet.SampleCount()) * factor);
    if (scaled < 1)
        return nullptr;

    const int range = input.nScanRadius;
    long long fill = 0;
    // An old head scans 6100 mm at most; the rest of a longer display
    // range stays empty so that the samples keep their scale.
    if (SonarWire::IsOldHead(packet.HeadVersion()) && range > SonarWire::OldHeadMaxScanRadius)
        fill = static_cast<long long>(range) * scaled / SonarWire::OldHeadMaxScanRadius - scaled;

    thread_local std::vector<qint16> samples;
    samples.assign(static_cast<size_t>(scaled + fill), 0);
    const uchar *amplitudes = packet.Samples();
    for (int k = 0; k < scaled; ++k)
        samples[static_cast<size_t>(k)] = amplitudes[k];

    auto *beam = new CSonarWaveBeam(static_cast<int>(samples.size()), samples.data());
    // A display range of 0 (a recording's settings can leave one) gives no
    // scale for the wall search: the beam keeps its samples unsearched.
    if (range != 0)
        beam->ReCalc(2 * ((scaled * kWallSearchStartMm) / range));
    beam->nSampleInterval = packet.SampleInterval();
    beam->nWaveBeamDip = packet.BeamAngle();
    beam->nWaveBeamIndex = packet.BeamIndex();
    return beam;
}

bool CSonarModelDoc::SonarStateChanged()
{
    return SonarStateChanged(m_SonarCtrl.LastSonarPacket());
}

bool CSonarModelDoc::SonarStateChanged(const SonarBeamPacket &packet)
{
    // The settings are read under the assembly lock, so that a change the
    // GUI published and then waited for on this lock (EndRecording) holds
    // for every turn completed afterwards.
    std::lock_guard<std::mutex> assembly(m_AssemblyLock);
    const AssemblyInput input = CurrentInput();
    const float roll = packet.RollAngle();
    const float dip = packet.DipAngle();
    const int beamIndex = packet.BeamIndex();

    m_SonarFrame.fProbeCorner = roll;
    m_SonarFrame.fProbeDip = dip;
    m_SonarFrame.nScanRadius = input.nScanRadius;
    m_SonarFrame.fDistance = input.fDistance;
    m_SonarFrame.nAdjustScanLen = input.nAdjustScanLen;

    CSonarWaveBeam *beam = BuildBeam(packet, input);
    if (!beam)
        return false;

    bool result = false;
    if (beamIndex < m_nLastWaveBeamIndex && m_SonarFrame.WaveBeamCount() >= kMinBeamsPerFrame) {
        // The completed frame is stamped with this packet's range: a turn
        // taken at another is dropped, so that no frame mixes two scales
        // or is drawn and measured at a range it was not taken at.
        if (m_bTurnAtOneRange && input.nScanRadius == m_nTurnScanRadius)
            result = CompleteTurn(packet.BeamsPerTurn(), roll, dip, input);
        else
            m_SonarFrame.Release();
    }

    // No turn has more beams; a head whose index never falls would otherwise
    // grow the turn without end.
    if (m_SonarFrame.WaveBeamCount() < SonarWire::MaxBeamsPerTurn) {
        TrackTurnRange(input);
        m_SonarFrame.InsertWaveBeam(beam);
    } else {
        delete beam;
    }
    m_nLastWaveBeamIndex = beamIndex;
    return result;
}

void CSonarModelDoc::TrackTurnRange(const AssemblyInput &input)
{
    const bool atRange = HeadScansAtCommandedRange();
    if (m_SonarFrame.WaveBeamCount() == 0) {
        m_nTurnScanRadius = input.nScanRadius;
        m_bTurnAtOneRange = atRange;
    } else if (!atRange || input.nScanRadius != m_nTurnScanRadius) {
        m_bTurnAtOneRange = false;
    }
}

bool CSonarModelDoc::HeadScansAtCommandedRange() const
{
    // Beams handed in without the link running (a replay, a test feeding
    // packets) carry no sign of the head's range: they are taken at the
    // display range.
    if (m_SonarCtrl.ThreadState() != CSonarCtrl::Running)
        return true;
    return m_SonarCtrl.WritesOfHeldScanRange() >= kWritesUntilBeamsAtRange;
}

bool CSonarModelDoc::CompleteTurn(int beamsPerTurn, float roll, float dip, const AssemblyInput &input)
{
    if (m_SonarFrame.WaveBeamCount() < beamsPerTurn - 1)
        qDebug() << "totoal wave beam:" << m_SonarFrame.WaveBeamCount();
    // The live image measures the sediment from the contour, with the pipe
    // the operator entered; a recording then holds the contour loading
    // would find in the same beams.
    m_SonarFrame.nPipeDiameter = input.nPipeDiameter;
    m_SonarFrame.CalcWallContour();
    bool result = false;
    if (input.nCurSampleState == 2) {
        RecordFrame(input);
        result = true;
    } else if (input.nCurSampleState == 1) {
        result = true;
    }
    m_SonarFrame.fProbeCorner = roll;
    m_SonarFrame.fProbeDip = dip;
    PublishLiveFrame();
    m_SonarFrame.Release();
    return result;
}

void CSonarModelDoc::RecordFrame(const AssemblyInput &input)
{
    int frameNo = 0;
    {
        std::lock_guard<std::mutex> lock(m_SonarVideoLock);
        // Measured from the last recorded frame: a probe standing still
        // records nothing new.
        const float moved = std::fabs(m_SonarFrame.fDistance - m_SonarVideo.GetLastDistance()) * 1000.0f;
        if (input.nStepDistanceToRecord > 0 && !(moved > input.nStepDistanceToRecord))
            return;
        m_SonarVideo.InsertFrame(&m_SonarFrame, true);
        frameNo = m_SonarVideo.SonarFrameCount();
    }
    // The file keeps the failure for the operator to be told.
    m_FileSNR.InsertSonarFrame(frameNo, &m_SonarFrame);
}

void CSonarModelDoc::PublishLiveFrame()
{
    std::lock_guard<std::mutex> lock(m_LiveLock);
    m_LiveHandOver.Copy(&m_SonarFrame);
    ++m_nLiveSerial;
}

bool CSonarModelDoc::WinchStateChanged()
{
    return WinchStateChanged(m_WinchCtrl.LastWinchPacket());
}

bool CSonarModelDoc::WinchStateChanged(const WinchStatusPacket &packet)
{
    float cable = packet.Counter() / kCountsPerMetre;
    if (m_SysConfigParam.fDistanceCorrectionFactor > 0)
        cable = cable * m_SysConfigParam.fDistanceCorrectionFactor;
    m_ControlParam.fCableDistance = cable;
    UpdateDistance();
    m_PipelineParam.startWell.fLatitude = packet.Latitude();
    m_PipelineParam.startWell.fLongitude = packet.Longitude();
    PublishAssemblyInput();

    if (std::fabs(m_VideoParam.fDistance - m_ControlParam.fDistance) > kDistanceChangeMetres) {
        m_VideoParam.fDistance = m_ControlParam.fDistance;
        return true;
    }
    return false;
}

void CSonarModelDoc::UpdateDistance()
{
    m_ControlParam.fDistance =
        m_ControlParam.fCableDistance - m_ControlParam.fZeroDistance + m_SysConfigParam.fSetStartDistance;
}

void CSonarModelDoc::SetRecordDefaults()
{
    m_PipelineParam.SetDefault();
    m_ProjectParam.SetDefault();
    m_SysConfigParam.SetDefault();
    m_ControlParam.SetDefault();
    m_DefectParam.SetDefault();
    m_ColorMapParam.SetDefault();
    m_VideoParam.SetDefault();
    FollowPipelineDiameter();
}

void CSonarModelDoc::FollowPipelineDiameter()
{
    // The live image draws the pipe circle with the display's diameter and
    // measures with the pipeline record's: from the start they are one.
    m_VideoParam.nPipeDiameter = m_PipelineParam.MeasuringDiameter();
}

int CSonarModelDoc::ReopenINIFileWithDefaults()
{
    SetRecordDefaults();
    PublishAssemblyInput();
    return OpenINIFile();
}

int CSonarModelDoc::OpenINIFile()
{
    OpenDectionParamINIFile(QString());
    FollowPipelineDiameter();
    qDebug() << "app path:" << myHelper::GetAppFilePath();

    QDomDocument doc;
    QDomElement root;
    if (!OpenSettingsFile(myHelper::GetAppFilePath() + kConfigFileName, kConfigRoot, doc, root))
        return 0;
    m_SysConfigParam.LoadFromXml(root);
    m_ControlParam.LoadFromXml(root);
    m_ColorMapParam.LoadFromXml(root);
    m_VideoParam.LoadFromXml(root);
    m_strVideoPathName = m_SysConfigParam.strVideoPath;
    PublishAssemblyInput();
    return 1;
}

int CSonarModelDoc::SaveINIFile(QString *error)
{
    // Saved settings are accepted ones (the record step among them).
    PublishAssemblyInput();
    QString paramError;
    SaveDectionParamINIFile(QString(), &paramError);
    const QString path = myHelper::GetAppFilePath() + kConfigFileName;
    QString reason;
    const bool written = SettingsFile::Write(
        path, kConfigRoot,
        [this](QDomDocument &doc, QDomElement &root) {
            m_SysConfigParam.SaveToXml(doc, root);
            m_ControlParam.SaveToXml(doc, root);
            m_ColorMapParam.SaveToXml(doc, root);
            m_VideoParam.SaveToXml(doc, root);
        },
        &reason);
    if (error) {
        QStringList failures;
        if (!written)
            failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
        if (!paramError.isEmpty())
            failures << paramError;
        *error = failures.join(QLatin1Char('\n'));
    }
    return written ? 1 : 0;
}

int CSonarModelDoc::OpenDectionParamINIFile(QString path)
{
    if (path.isEmpty())
        path = myHelper::GetAppFilePath() + kDectionParamFileName;
    QDomDocument doc;
    QDomElement root;
    if (!OpenSettingsFile(path, kDectionParamRoot, doc, root))
        return 0;
    m_ProjectParam.LoadFromXml(root);
    m_PipelineParam.LoadFromXml(root);
    // A new inspection is dated when the station starts, not when the
    // template was saved.
    const QDateTime now = QDateTime::currentDateTime();
    m_ProjectParam.strTestDate = now.toString(QStringLiteral("yyyy-MM-dd"));
    m_ProjectParam.strTestTime = now.toString(QStringLiteral("hh:mm:ss"));
    return 1;
}

int CSonarModelDoc::SaveDectionParamINIFile(QString path, QString *error)
{
    if (path.isEmpty())
        path = myHelper::GetAppFilePath() + kDectionParamFileName;
    QString reason;
    const bool written = SettingsFile::Write(
        path, kDectionParamRoot,
        [this](QDomDocument &doc, QDomElement &root) {
            m_ProjectParam.SaveToXml(doc, root);
            m_PipelineParam.SaveToXml(doc, root);
        },
        &reason);
    if (!written && error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return written ? 1 : 0;
}

// Built before main runs, like the station itself: the records take their
// defaults and the links are set up but not started.
CSonarModelDoc g_SonarDoc;
