#include "MediaPlayer.h"

#include "DesktopHandler.h"

#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
struct KnownPlayer
{
    const char *program;
    const char *option;  // makes the player exit at the end, so the wait ends
};

// What QProcess::execute returns for a program it could not start.
const int kNotStarted = -2;

const KnownPlayer kKnownPlayers[] = {
    {"mpv", nullptr},
    {"vlc", "--play-and-exit"},
    {"ffplay", "-autoexit"},
};
} // namespace

MediaPlayer::Command MediaPlayer::PlayerFor(const QString &videoPath)
{
    // An absolute path never starts with "-", so no player can take the
    // file name for an option.
    const QString file = QFileInfo(videoPath).absoluteFilePath();
    Command command;
    const QString configured = qEnvironmentVariable("ARDVANE_MEDIA_PLAYER");
    if (!configured.isEmpty()) {
        command.program = configured;
        command.arguments << file;
        return command;
    }
    for (const KnownPlayer &player : kKnownPlayers) {
        const QString program = QStandardPaths::findExecutable(player.program);
        if (program.isEmpty())
            continue;
        command.program = program;
        if (player.option)
            command.arguments << player.option;
        command.arguments << file;
        return command;
    }
    return command;
}

bool MediaPlayer::Play(const QString &videoPath)
{
    const Command command = PlayerFor(videoPath);
    if (command.isEmpty()) {
        const bool opened = DesktopHandler::Open(videoPath);
        qDebug() << "strCmd:" << "desktop handler" << videoPath << opened;
        return opened;
    }
    // An argument list, never a command line: nothing in the file name is
    // read by a shell.
    const int status = QProcess::execute(command.program, command.arguments);
    qDebug() << "strCmd:" << command.program << command.arguments << status;
    // A player that started has shown the operator whatever it had to say.
    return status != kNotStarted;
}
