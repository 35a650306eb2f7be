/*
 * Builds recordings from RollingSurvey frames. Write generates each frame afresh, inserts it
 * through CFileSNR into a .part file and renames that into place. Kept names the file after the
 * row texts of the first and last frames, so a file made when those texts differed is not reused.
 */
#include "RollingHeadRecording.h"

#include "BenchFolder.h"
#include "CFileSNR.h"
#include "CSonarFrame.h"
#include "RollingHead.h"
#include "RollingSurvey.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {
std::unique_ptr<CSonarFrame> Frame(int n)
{
    return std::unique_ptr<CSonarFrame>(RollingSurvey::Frame(n, RollingHead::kBeams, RollingHead::kSamples));
}

// The texts of frame n's row, as the recording code writes them.
QByteArray RowTexts(int n)
{
    const std::unique_ptr<CSonarFrame> frame = Frame(n);
    // Every text a row is written from, so that a change to any of them changes the name Kept
    // gives.
    return frame->toXMLString().toUtf8() + frame->m_defectParam.toXMLString().toUtf8() + frame->toJsonByteArray()
           + frame->m_wallContourParam.toXMLString().toUtf8() + QByteArray::number(frame->nPipeDiameter);
}
} // namespace

bool RollingHeadRecording::Write(const QString &path, int first, int count, float offset)
{
    const QString part = path + QStringLiteral(".part");
    // Clears what a cut-short run left, so nothing of it is carried into this file.
    QFile::remove(part);
    bool ok = true;
    {
        // In its own scope, so the file object is destroyed before the rename below.
        CFileSNR file;
        ok = file.CreateNewFile(part) && file.CreateTable() && file.UpdateProjectParam();
        // The pipeline row takes the pipe diameter of the first frame written.
        file.m_PipelineParam.nPipeDiameter = Frame(first)->nPipeDiameter;
        ok = ok && file.UpdatePipelineParam();
        for (int n = 0; ok && n < count; ++n) {
            const std::unique_ptr<CSonarFrame> frame = Frame(first + n);
            frame->fDistance += offset;
            // Rows are numbered from 1, and the first failed insert ends the loop.
            ok = file.InsertSonarFrame(n + 1, frame.get());
        }
        // Closed even after a failure, with CloseFile called first so that a false ok cannot skip
        // it.
        ok = file.CloseFile() && ok;
    }
    // QFile::rename does not replace an existing file, so any older recording goes first.
    QFile::remove(path);
    return ok && QFile::rename(part, path);
}

QString RollingHeadRecording::Kept(const char *environmentVariable, const QString &stem, int count)
{
    // The first and the last row stand for the frames and how they are
    // written.
    const QString path =
        BenchFolder::KeptFile(environmentVariable, stem, RowTexts(0) + RowTexts(count - 1), QStringLiteral(".snr"));
    // A file already at the hashed path is taken as it is, and only a missing one is written.
    return QFileInfo::exists(path) || Write(path, 0, count) ? path : QString();
}
