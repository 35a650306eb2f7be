#ifndef IWALLCONTOURPLAYER_H
#define IWALLCONTOURPLAYER_H

// What the wall-contour panel drives of the player: pausing and resuming
// playback around a judgement, redrawing the image after a switch, saving
// the contour edited on the image, and the defect strip. The player lives
// in the main window's library, which builds on this one; the panel knows
// it only through this, so the libraries depend one way.
class IWallContourPlayer
{
public:
    virtual ~IWallContourPlayer() = default;

    // Resumes a paused playback; otherwise nothing.
    virtual void PlayVideo() = 0;
    // Pauses a running playback; otherwise nothing.
    virtual void PauseVideo() = 0;
    // Hands the image a fresh copy of the display state; repaints when asked.
    virtual void UpdateSonarVideoParam(bool repaint) = 0;
    // The image takes the shown frame again: whole (contour edits not yet
    // saved are lost) or only its distance and angles.
    virtual void UpdateSonarVideo(bool whole) = 0;
    // Redraws the defect strip under the image.
    virtual void UpdateDefectsMark() = 0;
    // The contour edited on the image goes into the shown frame.
    virtual void SaveWallContourEdit() = 0;
    // The edited frame's custom centre goes into every frame, and the
    // recording is rewritten.
    virtual void SaveWallContourEditToAllFrame() = 0;

protected:
    IWallContourPlayer() = default;
    IWallContourPlayer(const IWallContourPlayer &) = default;
    IWallContourPlayer &operator=(const IWallContourPlayer &) = default;
};

#endif
