#ifndef MEDIAPLAYER_H
#define MEDIAPLAYER_H

#include <QString>
#include <QStringList>

// Hands an exported video to a media player and waits until the operator
// has closed it. The player is the program named by ARDVANE_MEDIA_PLAYER,
// else the first of mpv, vlc and ffplay on the PATH, each told to exit when
// the video ends; without any, the desktop's handler for the file.
class MediaPlayer
{
public:
    struct Command
    {
        QString program;
        QStringList arguments;
        bool isEmpty() const { return program.isEmpty(); }
    };

    // The player's command for a video; empty when no player is found.
    static Command PlayerFor(const QString &videoPath);

    // Blocks until the player exits; true when a player took the video
    // (whatever it then made of it), false when none could be started and
    // the desktop had no handler for it. The desktop's handler returns at
    // once.
    static bool Play(const QString &videoPath);

private:
    MediaPlayer() = delete;
};

#endif // MEDIAPLAYER_H
