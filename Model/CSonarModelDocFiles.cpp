// The document's recording, work-folder and snapshot operations; the work
// itself is CRecordingFiles', on the document's own records.
#include "CSonarModelDoc.h"

bool CSonarModelDoc::CreateWorkSpace()
{
    return m_RecordingFiles.CreateWorkSpace();
}

QString CSonarModelDoc::SetVideoPathName()
{
    return m_RecordingFiles.SetVideoPathName();
}

QString CSonarModelDoc::WorkSpacePath() const
{
    return m_RecordingFiles.WorkSpacePath();
}

QString CSonarModelDoc::GetVideoPathName() const
{
    return m_RecordingFiles.GetVideoPathName();
}

QString CSonarModelDoc::GetCatchPicPathName() const
{
    return m_RecordingFiles.GetCatchPicPathName();
}

QString CSonarModelDoc::GetUploadUUID() const
{
    return m_RecordingFiles.GetUploadUUID();
}

bool CSonarModelDoc::IsDEBUG() const
{
    return m_RecordingFiles.IsDEBUG();
}

bool CSonarModelDoc::CreateSNRFile()
{
    if (!m_RecordingFiles.CreateSNRFile())
        return false;
    // The distance restarts from the start distance with the new zero; the
    // recording's first frames must not wait for the winch to say so.
    UpdateDistance();
    PublishAssemblyInput();
    return true;
}

bool CSonarModelDoc::UpdateParamToSNRFile()
{
    return m_RecordingFiles.UpdateParamToSNRFile();
}

bool CSonarModelDoc::UpdateCurFrameToSNRFile()
{
    return m_RecordingFiles.UpdateCurFrameToSNRFile();
}

bool CSonarModelDoc::UpdateAllFrameToSNRFile()
{
    return m_RecordingFiles.UpdateAllFrameToSNRFile();
}

bool CSonarModelDoc::LoadSNRFile(QString path)
{
    return m_RecordingFiles.LoadSNRFile(path);
}

CRecordingFiles &CSonarModelDoc::RecordingFiles()
{
    return m_RecordingFiles;
}
