#ifndef QMAIN_H
#define QMAIN_H

// The station's start-up: the process-wide look, text encoding, settings
// and language, then the main window, maximised, until it closes. The
// arguments go to the application object only; there are no options.
// Returns the event loop's result as the process exit code.
int qMain(int argc, char *argv[]);

// The start-up's steps before the main window is built: style, text
// encoding, the settings files and the interface's language (the English
// translation when the configuration's nLanguage is 1, else Qt's own texts
// in Chinese). Needs the application object; runs once per process.
void PrepareStation();

#endif
